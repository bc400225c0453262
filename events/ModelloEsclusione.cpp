/*
 * Lists the zones of one key's panel, tracks the selected rows and queues one exclusion command
 * for them all. The command itself carries 0 as its parameter; the zone numbers are handed over
 * separately by PrendiZoneSelezionate. Scarica empties the selection, so the request has to be
 * queued before the window is unloaded. selezione_ runs parallel to the rows of zone_, and the two
 * are filled and cleared together.
 */
#include "events/ModelloEsclusione.h"

#include "base/RegErrore.h"
#include "base/ServiziDiritti.h"
#include "base/StatoPostazione.h"
#include "events/AzioniComandi.h"
#include "events/ServiziFinestre.h"
#include "lines/ConfigurazioneLinee.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/Periferica.h"
#include "platform/Testi.h"

#include <algorithm>

namespace korb {

ModelloEsclusione::ModelloEsclusione(Collegamenti c) : c_(c) {
    cambioDiritti_ = QObject::connect(&c_.diritti.Notifiche(), &NotificheDiritti::dirittiCambiati, [this] {
        if (EsclusioneAperta && vista_) vista_->AggiornaDiritti();
    });
}

// The connection has no receiver object that would end it, and its lambda holds `this`, so it must
// be cut before the model goes.
ModelloEsclusione::~ModelloEsclusione() { QObject::disconnect(cambioDiritti_); }

bool ModelloEsclusione::AzionePermessa() const { return ClassePermessa(c_.diritti, PerifericaEsclusione, 0); }

QString ModelloEsclusione::Titolo() const {
    const int16_t k = PerifericaEsclusione;
    const Chiave* C = k > 0 && c_.chiavi.lista().valido(k) ? &c_.chiavi.lista()[k] : nullptr;
    return Testi::istanza().Testo(TestoTitolo) + QLatin1Char(' ') + (C ? C->Descrizione : QString());
}

bool ModelloEsclusione::Carica() {
    Passi p(QStringLiteral("FrmEsclusione.Form_Load"));
    // The push and the flag belong to the first load only; a repeated one just reloads the zones,
    // which also drops the selection.
    if (EsclusioneAperta == 0) {
        EsclusioneAperta = -1;
        p.passo([&] { c_.stato.NessunDialogo = false; });
        p.passo([&] { PerifericaEsclusione = c_.pila.PushFinestra(IdFinestra, PerifericaEsclusione); });
    }
    p.passo([&] { caricaZone(); });
    p.passo([&] {
        if (vista_) vista_->Mostra();
    });
    return true;
}

void ModelloEsclusione::caricaZone() {
    zone_.Svuota();
    selezione_.clear();
    const int16_t k = PerifericaEsclusione;
    const Chiave* C = k > 0 && c_.chiavi.lista().valido(k) ? &c_.chiavi.lista()[k] : nullptr;
    if (!C || C->CodPeriferica == -1 || !c_.liste.ListaPerOnLine.valido(C->IdxPerOnLine)) return;
    // The key's own panel: its zone numbers are the ones the request excludes.
    const Periferica& P = c_.liste.ListaPerOnLine[C->IdxPerOnLine];
    // The lowest of three limits wins: a kind 2 panel declaring 200 zones and holding 150 entries
    // stops at 128, another kind with 40 stops at 40.
    const int limite = std::min<int>({P.NumSensori, P.Sensori.Num(), P.Tipo == 2 ? 128 : 99});
    const bool settori = IsCentraleASettori(P.Tipo) != 0;
    for (int16_t i = 1; i <= limite; ++i) {
        const Sensore& S = P.Sensori[i];
        // Skipped zones leave gaps, so a row is not a zone number: with zones 1 and 3 present, row
        // 1 is zone 3. The number is therefore stored with the row.
        if (S.NTipo == -1 || (settori && S.Settore != C->Settore)) continue;
        zone_.Aggiungi(QLatin1Char(' ') + QString::number(i) + QLatin1Char(' ') + S.Descrizione, i);
    }
    selezione_.assign(size_t(zone_.Num()), false);
}

void ModelloEsclusione::Seleziona(int riga, bool si) {
    // A row outside the list is ignored, which covers a late call after the rows were cleared.
    if (riga >= 0 && riga < int(selezione_.size())) selezione_[size_t(riga)] = si;
}

bool ModelloEsclusione::Selezionata(int riga) const {
    return riga >= 0 && riga < int(selezione_.size()) && selezione_[size_t(riga)];
}

std::vector<int16_t> ModelloEsclusione::PrendiZoneSelezionate() {
    std::vector<int16_t> r;
    for (int i = 0; i < int(selezione_.size()); ++i)
        if (selezione_[size_t(i)]) r.push_back(zone_.Zona(i));
    // Taking the selection uses it up, so a second call returns an empty list until rows are
    // selected again.
    std::fill(selezione_.begin(), selezione_.end(), false);
    return r;
}

bool ModelloEsclusione::EscludiButton_Click() {
    if (EsclusioneAperta == 0) return false;
    const int16_t k = PerifericaEsclusione;
    // With nothing selected the button just closes the window: no command, no check of the rights,
    // and false as the result.
    if (std::find(selezione_.begin(), selezione_.end(), true) == selezione_.end()) {
        Scarica();
        return false;
    }
    // The right is the one in force now: it may have gone since the window opened.
    if (!ClassePermessa(c_.diritti, k, 0)) {
        RegErrore(0, 0, 0, QStringLiteral("EscludiButton_Click: class 0 is not permitted, key %1").arg(k));
        c_.avvisi.Beep();
        return false;
    }
    // Both parts of the workstation number go into one value: IdHi 2 and IdLo 5 give 205.
    const int16_t postazione = int16_t(c_.wks.IdHi * 100 + c_.wks.IdLo);
    const bool fatto = c_.coda.NuovoComandoInCoda(k, ComandoEsclusione, 0, true, c_.diritti.CodiceOperatore(), postazione);
    // The window closes even when the queue refused the command; the caller learns of that from
    // the result.
    Scarica();
    return fatto;
}

void ModelloEsclusione::Scarica() {
    if (EsclusioneAperta == 0) return;
    Passi p(QStringLiteral("FrmEsclusione.Form_Unload"));
    // Cleared first, so that a repeated call stops at the test above and the stack is popped once
    // per load.
    EsclusioneAperta = 0;
    c_.stato.NessunDialogo = true;
    p.passo([&] {
        if (vista_) vista_->Nascondi();
    });
    p.passo([&] { c_.pila.PopFinestra(); });
    zone_.Svuota();
    selezione_.clear();
}

} // namespace korb
