/*
 * Holds the panel being edited and applies the settings windows' rules to it. A panel is reset or
 * copied into the buffer, its zones are numbered, filled from window controls or freed there, and
 * Registra finally stores it through the panel lists, the key table and the events table. A zone
 * with NTipo -1 is free: it stays in the table but has no row in the zone list, and its number can
 * be given out again. The zone list and the number limit follow TipoScelto, the option chosen in
 * the window, so that must be set before the list is loaded or a number proposed.
 */
#include "peripherals/ModificaPeriferica.h"

#include "base/RegErrore.h"
#include "base/Routine.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/ModifichePeriferiche.h"
#include "platform/Impostazioni.h"
#include "platform/Numeri.h"
#include "platform/Orologio.h"
#include "platform/Suono.h"
#include "platform/Testi.h"

#include <algorithm>

namespace korb {

namespace {

QString testo(int n) { return Testi::istanza().Testo(int16_t(n)); }

// The zone lists sort by the code units of their texts, whatever the locale.
bool primaDi(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; }

} // namespace

// Zone numbers just above 140 stand for auxiliary inputs: 143 reads Ausiliario[3]. The range test
// also keeps the array index within bounds.
int16_t IsSensoreAusComeZona(int n, const Periferica& P) {
    if (n < 141 || n > 140 + NumAusiliari) return 0;
    return P.Ausiliario[size_t(n - 140)].ComeZona ? -1 : 0;
}

int16_t MaxNumSensore(int16_t Tipo) { return Tipo == 2 ? 128 : 99; }

void LoadListaTipiSensori(CampiSensore& c, int16_t indice, const NomiTipiSensore& nomi) {
    Passi p(QStringLiteral("error LoadListaTipiSensori"));
    c.tiposensore.clear();
    // Entries are added in type order from 0, so a position in the choice is the type number
    // itself and can be stored in NTipo unchanged.
    for (int16_t t = 0; t <= NomiTipiSensore::MaxTipoSensore; ++t) c.tiposensore << nomi.NomeTipoSensore(t);
    // An index of -1 is accepted and means nothing is selected; other values outside the choice
    // are reported and also end as -1.
    if (indice < -1 || indice >= c.tiposensore.size()) {
        p.errore(380);   // not an entry of the choice
        c.TipoSensore = -1;
        return;
    }
    c.TipoSensore = indice;
}

// Adding is possible until the zone has NumMappeSensore maps; the other three buttons need at
// least one map to act on.
void UpdateBottoniMappe(CampiSensore& c) {
    const qsizetype n = c.ListaMappe.size();
    c.AggiungiMappaButton = n < NumMappeSensore;
    c.ApriMappaButton = c.TogliMappaButton = c.CambiaMappaButton = n > 0;
}

// Resets the item numbers along with the buffer, so no window goes on pointing at a zone or slot
// of the previous panel. TipoScelto and PerSettore are left alone.
void ModificaPeriferica::NuovaPeriferica(int16_t n) {
    clearperiferica(c_.ServIdProprio, n, PerInModifica, c_.impostazioni);
    SensoreCorrente = SensoreNuovo = AusiliarioCorrente = 0;
    IdxSlotInModifica = LineaCorrente = SottoLineaCorrente = SettoreCorrente = 0;
    listaSensori_.clear();
    if (listaSensoriCambiata) listaSensoriCambiata();
}

bool ModificaPeriferica::CaricaPeriferica(int16_t n) {
    bool trovata = false;
    for (const Periferica& P : c_.liste.ListaTotalePeriferiche)
        if (P.ServId == c_.ServIdProprio && P.CodPeriferica == n) {
            // The loop does not stop at a match, so with duplicate entries the last one stays in
            // the buffer.
            CopyPeriferica(P, PerInModifica);
            trovata = true;
        }
    // Leaving before the resets keeps the item numbers valid for the panel still in the buffer.
    // The zone list is not refilled here; that takes a call to LoadListaSensori.
    if (!trovata) return false;
    SensoreCorrente = SensoreNuovo = AusiliarioCorrente = 0;
    IdxSlotInModifica = LineaCorrente = SottoLineaCorrente = SettoreCorrente = 0;
    return true;
}

void ModificaPeriferica::CambiaTipo(int16_t k) {
    PerInModifica.Tipo = k;
    // Only modular kinds dictate a slot count; for the others NumSlot keeps its value.
    if (IsTalvane(k)) PerInModifica.NumSlot = GetNumSlot(k);
}

QStringList ModificaPeriferica::ListaSlots() const {
    QStringList righe;
    // The clamp keeps a slot count out of range from indexing past the slot array, whose entry 0
    // is not used.
    for (int i = 1; i <= std::clamp<int>(PerInModifica.NumSlot, 0, MaxSlot); ++i) {
        const Slot& S = PerInModifica.Slot[size_t(i)];
        righe << S.CodEprom + QLatin1Char(' ') + (S.Descrizione.isEmpty() ? QStringLiteral("Slot %1").arg(i) : S.Descrizione);
    }
    return righe;
}

void ModificaPeriferica::LoadListaSensori(const Periferica& P) {
    Passi p(QStringLiteral("error LoadListaSensori"));
    listaSensori_.clear();
    const int limite = LimiteSensori();
    // Leading zeros make text order follow number order: without them zone 10 would sort before
    // zone 9.
    const int cifre = TipoScelto == 2 ? 3 : 2;
    const bool settori = TipoScelto == 1 || TipoScelto == 2;
    p.passo([&] {
        for (int i = 1; i <= std::min<int>(limite, P.NumSensori); ++i) {
            const Sensore* S = P.Sensori.at(i, "error LoadListaSensori");
            if (!S) {
                p.errore(9);
                return;
            }
            if (S->NTipo == -1) continue;
            // Zone 7 of sector 2 named Porta gives " 07 Porta" for kinds without sectors, " 07 -2
            // Porta" by number and "2 - 07 Porta" by sector.
            const QString numero = QLatin1Char(' ') + QStringLiteral("%1").arg(i, cifre, 10, QLatin1Char('0'));
            const QString settore = QString::number(S->Settore);
            QString riga;
            if (!settori)
                riga = numero + QLatin1Char(' ') + S->Descrizione;
            else if (!PerSettore)
                riga = numero + QStringLiteral(" -") + settore + QLatin1Char(' ') + S->Descrizione;
            else
                riga = settore + QStringLiteral(" -") + numero + QLatin1Char(' ') + S->Descrizione;
            // Each row goes straight to its sorted place, so the list is in order after every
            // insertion.
            const auto dove = std::upper_bound(listaSensori_.begin(), listaSensori_.end(), riga,
                                               [](const QString& t, const RigaLista& r) { return primaDi(t, r.testo); });
            listaSensori_.insert(dove, RigaLista{riga, int16_t(i)});
        }
    });
    // Runs even when a zone could not be read, so the window shows the rows gathered so far.
    if (listaSensoriCambiata) listaSensoriCambiata();
}

int16_t ModificaPeriferica::NuovoNumSensore() {
    Passi p(QStringLiteral("error NuovoNumSensore"));
    // The last row is the last in text order, which in the by-sector view need not be the highest
    // zone. The result is only a proposal; AccettaNumeroSensore checks that it is free.
    SensoreCorrente = listaSensori_.empty() ? int16_t(1) : int16_t(listaSensori_.back().dato + 1);
    const int16_t limite = LimiteSensori();
    // With limit 99 and zone 99 in the last row the proposal is 100, so the search starts: if zone
    // 12 was freed it gives 12, and if no number is free it gives 100, which AggiungiSensore
    // refuses.
    if (SensoreCorrente > limite) {
        int16_t n = int16_t(limite + 1);
        for (int16_t i = 1; i <= limite; ++i) {
            // Numbers beyond the zone count are missing and so free. The tests run in this order
            // so that the entry is read only once it is known to exist.
            if (i > PerInModifica.NumSensori || !PerInModifica.Sensori.valido(i) || PerInModifica.Sensori[i].NTipo == -1) {
                n = i;
                break;
            }
        }
        SensoreCorrente = n;
    }
    return SensoreCorrente;
}

bool ModificaPeriferica::AggiungiSensore() {
    if (NuovoNumSensore() > LimiteSensori()) {
        Beep();
        return false;
    }
    SensoreNuovo = -1;
    return true;
}

bool ModificaPeriferica::CancellaSensore(int riga) {
    if (riga < 0 || riga >= int(listaSensori_.size())) return false;
    // The zone number is read before the erase, which invalidates the row. The zone table keeps
    // its length, so the other zones keep their numbers.
    const int16_t n = listaSensori_[size_t(riga)].dato;
    listaSensori_.erase(listaSensori_.begin() + riga);
    if (Sensore* S = PerInModifica.Sensori.at(n, "CancellaSensore")) {
        S->NTipo = -1;
        clearsensore(n, *S);
        S->NumSensore = -1;   // its stored row goes at the next store
    }
    if (listaSensoriCambiata) listaSensoriCambiata();
    return true;
}

bool ModificaPeriferica::SensoreDiModulo() const { return IsTalvane(PerInModifica.Tipo) != 0; }

QString ModificaPeriferica::TestoNumeroProposto() const {
    return QStringLiteral("%1").arg(SensoreCorrente, CifreNumeroSensore(), 10, QLatin1Char('0'));
}

bool ModificaPeriferica::AccettaNumeroSensore(int64_t n) {
    // The range is tested on the 64-bit value before it is narrowed; otherwise 65537 would turn
    // into zone 1.
    if (n > 0 && n <= MassimoNumeroSensore()) {
        const int16_t numero = int16_t(n);
        // On a modular panel a number counts within the current module only, so the same number
        // may be in use in another module.
        if (SensoreDiModulo()) {
            const int s = IdxSlotInModifica, l = LineaCorrente, m = SottoLineaCorrente;
            if (s >= 1 && s <= MaxSlot && l >= 1 && l <= NumLineeSlot && m >= 1 && m <= NumModuliLinea) {
                ModuloLinea& M = PerInModifica.Slot[size_t(s)].LineaSlot[size_t(l)].ModuloLinea[size_t(m)];
                if (M.NumSensori < numero) NewSensoreAna(numero, PerInModifica, s, l, m);
                // The count is tested again after the growth, so a table that did not reach the
                // number ends in the beep instead of an access past its end.
                if (numero <= M.NumSensori && M.Sensori.valido(numero) && M.Sensori[numero].NTipo == -1) {
                    SensoreCorrente = numero;
                    return true;
                }
            } else {
                // Without a valid slot, line and module there is no table to number in; this is
                // logged and then refused like a number in use.
                RegErrore(0, 0, 9,
                          QStringLiteral("error FrmNmSensore: slot %1, line %2, module %3").arg(s).arg(l).arg(m));
            }
        } else {
            if (PerInModifica.NumSensori < numero) NewSensore(numero, PerInModifica);
            if (numero <= PerInModifica.NumSensori && PerInModifica.Sensori.valido(numero) &&
                PerInModifica.Sensori[numero].NTipo == -1) {
                SensoreCorrente = numero;
                return true;
            }
        }
    }
    Beep();
    return false;
}

// Fills only the controls; the panel is not touched until the window is stored. The proposed name
// is a text followed by the auxiliary input's or the zone's number.
void ModificaPeriferica::addsensore(CampiSensore& c, bool ausiliariVisibile, const NomiTipiSensore& nomi) const {
    Passi p(QStringLiteral("error addsensore"));
    p.passo([&] {
        c.DescrSensore = ausiliariVisibile ? testo(423) + QStringLiteral("  ") + QString::number(AusiliarioCorrente)
                                           : testo(118) + QLatin1Char(' ') + QString::number(SensoreCorrente);
    });
    c.ImgSens = 0;
    c.ListaMappe.clear();
    c.settore = QStringLiteral("1");
    c.Livello = 0;
    c.RichiestoAck = false;
    c.Azione1.clear();
    c.Azione2.clear();
    // Has to follow the clearing of the map list, since the buttons are set from its length.
    UpdateBottoniMappe(c);
    LoadListaTipiSensori(c, 0, nomi);
}

bool ModificaPeriferica::scriviSensore(int16_t n, Periferica& P, const CampiSensore& c) {
    // A zone the panel does not have is refused before anything is written; this function never
    // grows the table.
    if (n < 1 || n > P.NumSensori || !P.Sensori.valido(n)) return false;
    Sensore& S = P.Sensori[n];
    S.NumSensore = n;
    S.Descrizione = c.DescrSensore;
    S.NTipo = c.TipoSensore;
    // A sector that is no 16-bit number leaves the zone's own.
    if (const int64_t settore = Val(c.settore); settore >= INT16_MIN && settore <= INT16_MAX) S.Settore = int16_t(settore);
    S.Livello = c.Livello;
    S.RichiestoAck = c.RichiestoAck ? -1 : 0;
    S.Azione1 = c.Azione1;
    S.Azione2 = c.Azione2;
    return true;
}

void ModificaPeriferica::SalvaSensoreFinestra(int16_t n, Periferica& P, const CampiSensore& c) {
    scriviSensore(n, P, c);
    // The list is rebuilt because a new name or sector changes both the row's text and its place
    // in the order.
    LoadListaSensori(P);
}

void ModificaPeriferica::SalvaAusiliareFinestra(int16_t n, Periferica& P, const CampiSensore& c) {
    scriviSensore(n, P, c);
    // The flag belongs to the auxiliary input and not to zone n, so it is indexed by
    // AusiliarioCorrente, which must be set before the store.
    if (AusiliarioCorrente >= 1 && AusiliarioCorrente <= NumAusiliari)
        P.Ausiliario[size_t(AusiliarioCorrente)].SegueCentrale = c.SegueCentrale ? -1 : 0;
}

EsitoRegistrazione ModificaPeriferica::Registra() {
    Periferica& P = PerInModifica;
    // The stamp goes into the buffer first because RegPeriferica saves it with the panel; if the
    // save is refused the buffer keeps the new stamp.
    P.UltimaModifica = TimbroModifica(c_.orologio.adesso());
    const SalvataggioPeriferica salvato = c_.liste.RegPeriferica(P);
    // Nothing stored: the lists, the keys and the events table stay as they were.
    if (!salvato.pannelloSalvato) return EsitoRegistrazione::NonRegistrata;
    // The keys take the panel as the total list now holds it (with the stamp its files hold).
    Periferica salvata;
    // RegPeriferica has already updated the total list, so this finds the panel as stored. The
    // buffer is used when the list has no entry, for example because it was full.
    if (!c_.liste.GetPerifericaDaListaTotale(P.ServId, P.CodPeriferica, salvata)) salvata = P;
    c_.chiavi.UpdateCentrale(salvata);
    // The result is not looked at, so an event row that could not be written does not change the
    // outcome returned.
    c_.liste.RegEvModifica(P.ServId, P.CodPeriferica);
    // Tested before ok(), so a missing stamp is what gets reported even if later steps failed too.
    if (!salvato.timbroSalvato) return EsitoRegistrazione::SenzaTimbro;
    return salvato.ok() ? EsitoRegistrazione::Registrata : EsitoRegistrazione::Incompleta;
}

void ModificaPeriferica::Beep() { c_.suono.Beep(); }

} // namespace korb
