/*
 * Lets the operator choose a slot, one of its lines and then zones, sensors or modules of that
 * line, and queues one command per selected item. The choices form a chain: a new slot reloads the
 * lines, a new line or item kind reloads the items, and each reload drops the selection. This
 * keeps the selected items matched to the slot, line and kind that go into the command parameter.
 * Carica resets the chain, and Scarica empties the items and gives back the window stack entry and
 * the dialog flag.
 */
#include "events/ModelloPEsclusione.h"

#include "base/RegErrore.h"
#include "base/ServiziDiritti.h"
#include "base/StatoPostazione.h"
#include "events/AzioniComandi.h"
#include "events/ComandiInCoda.h"
#include "events/ServiziFinestre.h"
#include "lines/ConfigurazioneLinee.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/Periferica.h"
#include "platform/Numeri.h"
#include "platform/Testi.h"

#include <algorithm>

namespace korb {

namespace {

QString DueCifre(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

std::optional<int32_t> ModelloPEsclusione::Parametro(int16_t linea, int16_t slot, Voce voce, int16_t numero) {
    if (linea < 1 || linea > 9 || slot < 1 || slot > 9 || numero < 0 || numero > 99) {
        RegErrore(0, 0, 0, QStringLiteral("PEscludiButton_Click: line %1, slot %2, item %3 do not fit the parameter")
                               .arg(linea)
                               .arg(slot)
                               .arg(numero));
        return std::nullopt;
    }
    const int tipo = voce == Voce::Zona ? 2 : voce == Voce::Sensore ? 0 : 1;
    return int32_t(linea) * 10000 + int32_t(slot) * 1000 + tipo * 100 + numero;
}

ModelloPEsclusione::ModelloPEsclusione(Collegamenti c) : c_(c) {
    cambioDiritti_ = QObject::connect(&c_.diritti.Notifiche(), &NotificheDiritti::dirittiCambiati, [this] {
        if (PEsclusioneAperta && vista_) vista_->AggiornaDiritti();
    });
}

// The lambda holds `this` and no receiver object ends the connection, so it is cut here.
ModelloPEsclusione::~ModelloPEsclusione() { QObject::disconnect(cambioDiritti_); }

bool ModelloPEsclusione::AzionePermessa() const { return ClassePermessa(c_.diritti, PerifericaPEsclusione, 0); }

// Null when the index held since the last load is not valid in the panel list; callers must test
// it.
const Periferica* ModelloPEsclusione::periferica() const {
    return c_.liste.ListaPerOnLine.valido(indice_) ? &c_.liste.ListaPerOnLine[indice_] : nullptr;
}

const Slot* ModelloPEsclusione::slotScelto() const {
    const Periferica* P = periferica();
    // Slots are numbered from 1 and element 0 is not offered, hence size less one: with 5 elements
    // and NumSlot 8, slots 1 to 4 can be chosen.
    if (!P || sceltoSlot_ < 1 || sceltoSlot_ > std::min<int>(P->NumSlot, int(P->Slot.size()) - 1)) return nullptr;
    return &P->Slot[size_t(sceltoSlot_)];
}

void ModelloPEsclusione::aggiorna() {
    if (vista_) vista_->Aggiorna();
}

// Items, selection and current row go together, so that no selected row outlives the item it stood
// for.
void ModelloPEsclusione::svuotaZone() {
    zone_.Svuota();
    selezione_.clear();
    correnteZone_ = -1;
}

QString ModelloPEsclusione::Titolo() const {
    const int16_t k = PerifericaPEsclusione;
    const Chiave* C = k > 0 && c_.chiavi.lista().valido(k) ? &c_.chiavi.lista()[k] : nullptr;
    return Testi::istanza().Testo(includi_ ? TestoTitoloIncludi : TestoTitoloEscludi) + QLatin1Char(' ') +
           (C ? C->Descrizione : QString());
}

QString ModelloPEsclusione::TestoAzione() const { return Testi::istanza().Testo(includi_ ? TestoIncludi : TestoEscludi); }

bool ModelloPEsclusione::Carica() {
    Passi p(QStringLiteral("FrmPEsclusione.Form_Load"));
    // A load while the window is open skips the push, since Scarica pops once, but still resets
    // the choices below.
    if (PEsclusioneAperta == 0) {
        PEsclusioneAperta = -1;
        p.passo([&] { c_.stato.NessunDialogo = false; });
        p.passo([&] { PerifericaPEsclusione = c_.pila.PushFinestra(IdFinestra, PerifericaPEsclusione); });
    }
    // Every load starts as the window is drawn: only the slot list may show, sensors chosen.
    const int16_t k = PerifericaPEsclusione;
    const Chiave* C = k > 0 && c_.chiavi.lista().valido(k) ? &c_.chiavi.lista()[k] : nullptr;
    // The panel index is taken once per load, and the slot, line and item lists all go through it.
    // Index 0 stands for a key without a panel.
    indice_ = C && C->CodPeriferica != -1 ? C->IdxPerOnLine : int16_t(0);
    sceltoSlot_ = sceltaLinea_ = 0;
    scelta_ = Voce::Sensore;
    slotVisibile_ = lineeVisibili_ = false;
    // LoadListaSlot returns early when the panel has no line slot and then leaves the lines and
    // items alone, so they are emptied here.
    linee_.Svuota();
    rigaLinea_ = -1;
    svuotaZone();
    p.passo([&] { LoadListaSlot(); });
    p.passo([&] {
        if (vista_) vista_->Mostra();
    });
    return true;
}

void ModelloPEsclusione::LoadListaSlot() {
    slot_.Svuota();
    rigaSlot_ = -1;
    if (const Periferica* P = periferica()) {
        const int n = std::min<int>(P->NumSlot, int(P->Slot.size()) - 1);
        for (int16_t s = 1; s <= n; ++s) {
            const Slot& S = P->Slot[size_t(s)];
            // Slots of other types are left out, so rows and slot numbers differ: if slots 2 and 4
            // carry lines, row 0 is slot 2. The number is kept with the row.
            if (S.Tipo != SlotLinee) continue;
            const QString nome = S.Descrizione.isEmpty() ? QStringLiteral("Slot %1").arg(s) : S.Descrizione;
            slot_.Aggiungi(S.CodEprom + QLatin1Char(' ') + nome, s);
        }
    }
    slotVisibile_ = slot_.Num() > 0;
    if (!slotVisibile_) {
        aggiorna();
        return;
    }
    // The first slot is chosen at once and its lines follow, so the window opens with a complete
    // choice and not with slot 0.
    rigaSlot_ = 0;
    sceltoSlot_ = slot_.Zona(0);
    LoadListaLinee();
}

void ModelloPEsclusione::ListaSlot_Click(int riga) {
    if (riga < 0 || riga >= slot_.Num()) return;
    rigaSlot_ = riga;
    sceltoSlot_ = slot_.Zona(riga);
    LoadListaLinee();
}

void ModelloPEsclusione::LoadListaLinee() {
    linee_.Svuota();
    rigaLinea_ = -1;
    const Slot* S = slotScelto();
    if (!S || S->Tipo != SlotLinee) {
        // Nothing left to choose from: the item list goes with the lines, so that no item of
        // another line can be sent with line 0.
        lineeVisibili_ = false;
        sceltaLinea_ = 0;
        svuotaZone();
        aggiorna();
        return;
    }
    lineeVisibili_ = true;
    // All the lines are listed, unnamed ones under a made-up name, so there are no gaps in the
    // numbers.
    for (int16_t l = 1; l <= NumLineeSlot; ++l) {
        const QString& nome = S->LineaSlot[size_t(l)].Descrizione;
        linee_.Aggiungi(nome.isEmpty() ? QStringLiteral("Linea %1").arg(l) : nome, l);
    }
    rigaLinea_ = 0;
    sceltaLinea_ = 1;
    LoadListaZMS();
}

void ModelloPEsclusione::ListaLinee_Click(int riga) {
    if (riga < 0 || riga >= linee_.Num()) return;
    rigaLinea_ = riga;
    sceltaLinea_ = int16_t(riga + 1);
    LoadListaZMS();
}

// The items are reloaded even if the kind is unchanged, which clears the selection. Numbers picked
// as sensors can thus not be sent with the kind digit of modules.
void ModelloPEsclusione::ZMS_Click(Voce v) {
    scelta_ = v;
    LoadListaZMS();
}

void ModelloPEsclusione::LoadListaZMS() {
    switch (scelta_) {
    case Voce::Zona: LoadListaZone(); break;
    // Sensors and modules are the two device lists of a line, 1 and 2; zones are built by number
    // instead.
    case Voce::Sensore: LoadListaSensoriSlot(1); break;
    case Voce::Modulo: LoadListaSensoriSlot(2); break;
    }
}

void ModelloPEsclusione::LoadListaZone() {
    svuotaZone();
    const Slot* S = slotScelto();
    if (S && S->Tipo == SlotLinee && sceltaLinea_ >= 1 && sceltaLinea_ <= NumLineeSlot) {
        const LineaSlot& L = S->LineaSlot[size_t(sceltaLinea_)];
        // Limits which names are used, not which zones are listed. With a limit of 20, zone 21
        // still appears, under the general zone text and its number. The clamp comes before the
        // narrowing to int, so a huge value cannot wrap.
        const int massimo = int(std::clamp<int64_t>(Val(L.MaxZona), 0, MaxZonaLinea));
        const QString zona = Testi::istanza().Testo(TestoZona);
        for (int16_t z = 1; z <= MaxZonaLinea; ++z) {
            QString nome = z <= massimo && L.NomiZone.valido(z) ? L.NomiZone[z] : QString();
            if (nome.isEmpty()) nome = zona + QLatin1Char(' ') + DueCifre(z);
            zone_.Aggiungi(nome, z);
        }
    }
    // The selection is sized after the rows are in, one flag for each. Unlike the device lists,
    // the zones start with no current row.
    selezione_.assign(size_t(zone_.Num()), false);
    aggiorna();
}

void ModelloPEsclusione::LoadListaSensoriSlot(int16_t indice) {
    Passi p(QStringLiteral("error LoadListaSensoriSlot"));
    svuotaZone();
    const Slot* S = slotScelto();
    if (S && S->Tipo == SlotLinee && sceltaLinea_ >= 1 && sceltaLinea_ <= NumLineeSlot) {
        // An index outside the device lists is reported as a failed step and leaves the item list
        // empty; the view is still refreshed below.
        if (indice < 1 || indice > NumModuliLinea) {
            p.passo([&] { return Esito::errore(-1, QStringLiteral("device list %1").arg(indice)); });
        } else {
            const ModuloLinea& M = S->LineaSlot[size_t(sceltaLinea_)].ModuloLinea[size_t(indice)];
            const int n = std::min<int>(M.NumSensori, MaxZonaLinea);
            for (int16_t i = 1; i <= n; ++i) {
                if (!M.Sensori.valido(i)) {
                    p.passo([&] { return Esito::errore(-1, QStringLiteral("device %1 of list %2 missing").arg(i).arg(indice)); });
                    // One missing entry is reported and skipped, and the devices after it are
                    // still listed.
                    continue;
                }
                const Sensore& s = M.Sensori[i];
                // Absent devices leave gaps, so the device number is stored with the row: if 2 is
                // absent, row 1 is device 3.
                if (s.NTipo == -1) continue;
                zone_.Aggiungi(DueCifre(i) + QLatin1Char(' ') + s.Descrizione, i);
            }
        }
    }
    // The first device becomes the current row, but it is not selected: the flags below all start
    // false.
    correnteZone_ = zone_.Num() > 0 ? 0 : -1;
    selezione_.assign(size_t(zone_.Num()), false);
    aggiorna();
}

void ModelloPEsclusione::Seleziona(int riga, bool si) {
    if (riga >= 0 && riga < int(selezione_.size())) selezione_[size_t(riga)] = si;
}

bool ModelloPEsclusione::Selezionata(int riga) const {
    return riga >= 0 && riga < int(selezione_.size()) && selezione_[size_t(riga)];
}

bool ModelloPEsclusione::PEscludiButton_Click() {
    if (PEsclusioneAperta == 0) return false;
    const int16_t k = PerifericaPEsclusione;
    std::vector<int16_t> voci;
    // Rows are turned into item numbers here, before Scarica can empty the list.
    for (int r = 0; r < int(selezione_.size()); ++r)
        if (selezione_[size_t(r)]) voci.push_back(zone_.Zona(r));
    // With nothing selected the button closes the window like the close button, before the rights
    // are looked at.
    if (voci.empty()) {
        Scarica();
        return false;
    }
    // The right is the one in force now: it may have gone since the window opened.
    if (!ClassePermessa(c_.diritti, k, 0)) {
        RegErrore(0, 0, 0, QStringLiteral("PEscludiButton_Click: class 0 is not permitted, key %1").arg(k));
        c_.avvisi.Beep();
        return false;
    }
    const int16_t codice = includi_ ? CodiceIncludi : CodiceEscludi;
    const QByteArray operatore = c_.diritti.CodiceOperatore();
    const int16_t postazione = int16_t(c_.wks.IdHi * 100 + c_.wks.IdLo);
    bool tutti = true;
    for (int16_t n : voci) {
        const auto parametro = Parametro(sceltaLinea_, sceltoSlot_, scelta_, n);
        // The queue call stands before `tutti` on purpose: with `tutti` first, one refusal would
        // keep the remaining items from being sent. If the second of three is refused, the first
        // and third are still queued and the result is false. An item without a valid parameter
        // never reaches the queue.
        tutti = parametro && c_.coda.NuovoComandoInCoda(k, codice, *parametro, true, operatore, postazione) && tutti;
    }
    // Unloads after the loop whatever the outcome; a partial failure shows only in the result.
    Scarica();
    return tutti;
}

void ModelloPEsclusione::Scarica() {
    if (PEsclusioneAperta == 0) return;
    Passi p(QStringLiteral("FrmPEsclusione.Form_Unload"));
    // Cleared before the view and the stack are touched, so a nested or repeated call does nothing
    // and the pop stays single.
    PEsclusioneAperta = 0;
    c_.stato.NessunDialogo = true;
    p.passo([&] {
        if (vista_) vista_->Nascondi();
    });
    p.passo([&] { c_.pila.PopFinestra(); });
    // Only the items are emptied; the slot and line lists stay as they were until the next Carica
    // rebuilds them.
    svuotaZone();
}

} // namespace korb
