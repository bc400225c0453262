/*
 * Splits the zones of one key into an enabled and a disabled list and moves single entries between
 * them. A load rebuilds both lists from the key's panel and the active-event rows, the disabled
 * ones first, because the second pass skips what the first has placed. Later moves edit the lists
 * in place, after the zone routine reports success, without reading the events again.
 * PerifericaDisabilita has to be set before Carica, since the window stack and the lists are both
 * fed from it.
 */
#include "events/ModelloDisabilita.h"

#include "base/RegErrore.h"
#include "base/StatoPostazione.h"
#include "events/DisabilitazioneZone.h"
#include "events/ListeEventi.h"
#include "events/ServiziFinestre.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/ModificaPeriferica.h"
#include "peripherals/Periferica.h"
#include "platform/Testi.h"

namespace korb {

namespace {
QString TestoZona(const Sensore& S, int z) { return S.Descrizione.isEmpty() ? QString::number(z) : S.Descrizione; }
} // namespace

QString ModelloDisabilita::Didascalia() const {
    const int16_t k = PerifericaDisabilita;
    const Chiave* C = k > 0 && c_.chiavi.lista().valido(k) ? &c_.chiavi.lista()[k] : nullptr;
    return Testi::istanza().Testo(TestoTitolo) + QStringLiteral("  ") + (C ? C->Descrizione : QString());
}

bool ModelloDisabilita::Carica() {
    Passi p(QStringLiteral("frmDisabilita"));
    // Loading a window that is already open pushes nothing again, so the single pop on closing
    // still balances. The lists are rebuilt either way.
    if (!aperto_) {
        aperto_ = true;
        p.passo([&] { c_.stato.NessunDialogo = false; });
        p.passo([&] { PerifericaDisabilita = c_.pila.PushFinestra(IdFinestra, PerifericaDisabilita); });
    }
    CaricaZoneDisabilita();
    p.passo([&] {
        if (vista_) vista_->Mostra();
    });
    return true;
}

void ModelloDisabilita::CaricaZoneDisabilita() {
    abilitate_.Svuota();
    disabilitate_.Svuota();
    const int16_t k = PerifericaDisabilita;
    const Chiave* C = k > 0 && c_.chiavi.lista().valido(k) ? &c_.chiavi.lista()[k] : nullptr;
    // Without a usable key or panel both lists stay empty, having been cleared above.
    if (!C || C->CodPeriferica == -1 || !c_.liste.ListaPerOnLine.valido(C->IdxPerOnLine)) return;
    // The key's own panel, whatever a card or map shows.
    const Periferica& P = c_.liste.ListaPerOnLine[C->IdxPerOnLine];
    // The smaller of the declared count and the number of entries held keeps the indexing below in
    // range.
    const int16_t n = int16_t(std::min<int>(P.NumSensori, P.Sensori.Num()));
    const bool settori = IsCentraleASettori(P.Tipo) != 0;

    for (int r = c_.eventi.NumRighe() - 1; r >= 0; --r) {
        if (c_.eventi.ItemData(r) != k || c_.eventi.TipoDiRiga(r) != 32) continue;
        const int32_t z = c_.eventi.ZonaDiRiga(r);
        // The Riga test drops repeated rows: two type-32 rows for zone 5 give one entry.
        if (z < 1 || z > n || P.Sensori[int(z)].NTipo == -1 || disabilitate_.Riga(int16_t(z)) >= 0) continue;
        disabilitate_.Aggiungi(TestoZona(P.Sensori[int(z)], int(z)), int16_t(z));
    }
    for (int16_t z = 1; z <= n; ++z) {
        const Sensore& S = P.Sensori[z];
        // Past the panel's limit a zone is listed only when it is an auxiliary input used as a
        // zone.
        if (z > MaxNumSensore(P.Tipo) && !IsSensoreAusComeZona(z, P)) continue;
        if (S.NTipo == -1 || (settori && S.Settore != C->Settore) || disabilitate_.Riga(z) >= 0) continue;
        abilitate_.Aggiungi(TestoZona(S, z), z);
    }
}

bool ModelloDisabilita::sposta(int riga, int da) {
    ModelloZone& sorgente = ListaAlcune(da);
    if (riga < 0 || riga >= sorgente.Num()) {
        c_.avvisi.Beep();
        return false;
    }
    const int16_t zona = sorgente.Zona(riga);
    // The routine runs before the lists are touched, so a refusal leaves the entry where it was.
    const bool fatto = da == 0 ? c_.zone.DisabilitaZona(PerifericaDisabilita, zona)
                               : c_.zone.RiabilitaZona(PerifericaDisabilita, zona);
    if (!fatto) {
        c_.avvisi.Beep();
        return false;
    }
    // The text is copied before Togli, after which `riga` no longer names this entry. 1 - da is
    // the other list: 0 gives 1, 1 gives 0.
    ListaAlcune(1 - da).Aggiungi(sorgente.Testo(riga), zona);
    sorgente.Togli(riga);
    return true;
}

bool ModelloDisabilita::DisabilitaSelezionata(int riga) { return sposta(riga, 0); }

bool ModelloDisabilita::RiabilitaSelezionata(int riga) { return sposta(riga, 1); }

void ModelloDisabilita::AnnullaButton_Click() {
    if (!aperto_) return;
    Passi p(QStringLiteral("AnnullaButton_Click"));
    // Cleared before the steps below, so a second call returns at once and cannot pop another
    // window.
    aperto_ = false;
    c_.stato.NessunDialogo = true;
    p.passo([&] {
        if (vista_) vista_->Nascondi();
    });
    p.passo([&] { c_.pila.PopFinestra(); });
    abilitate_.Svuota();
    disabilitate_.Svuota();
}

} // namespace korb
