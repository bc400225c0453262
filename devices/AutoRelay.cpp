/*
 * Keeps the automatic rules of enabled relays in an index by rule key and switches the relays when
 * an event's key arrives. A rebuild walks cards, relays and rules and files each usable rule under
 * one or two keys. A lookup then follows the chain of nodes sharing the key and calls the outputs.
 * Nodes point to relays by card and relay number, so the index must be rebuilt after the card
 * table or its rules change.
 */
#include "devices/AutoRelay.h"

#include "base/RegErrore.h"
#include "devices/SchedeIO.h"
#include "devices/UsciteRelay.h"
#include "events/RegoleAutomatiche.h"

namespace korb {

bool IndicizzaRegola(AlberoAuto& albero, int16_t Indice, int16_t Numero, const RegolaAuto& R, int16_t ServIdProprio) {
    // A skipped rule counts as success, because the rebuilds take false as a full index and stop
    // there.
    if (R.TipoEvento == -1) return true;
    if (R.ServId != 0 && R.ServId != ServIdProprio) return true;
    if (!albero.Aggiungi(Indice, Numero, GetChiaveAuto(R.TipoEvento, R.CodPeriferica, R.Settore, R.NumSensore)))
        return false;
    // A rule for sensor 5 is filed under its key for 5 and again with SensoreChiaveBreve in the
    // sensor's place, so an event keyed either way finds it. A rule with sensor 0 gets the first
    // key only.
    if (R.NumSensore > 0 && TipoZonaRegole(R.TipoEvento))
        return albero.Aggiungi(Indice, Numero, GetChiaveAuto(R.TipoEvento, R.CodPeriferica, R.Settore, SensoreChiaveBreve));
    return true;
}

void AutoRelay::CreaIndiceAutoRelay() {
    albero_.Svuota();
    const TabellaUno<SchedaIO>& L = schede_.ListaSchedeIO;
    for (int16_t c = 1; c <= L.Num(); ++c)
        for (int16_t r = 1; r <= L[c].NumPunti && r <= L[c].Punti.Num(); ++r) {
            const PuntoRelay& P = L[c].Punti[r];
            if (P.abilitato == 0) continue;
            for (int i = 1; i <= P.NumRegole && i <= P.Regole.Num(); ++i)
                if (!IndicizzaRegolaRelay(c, r, P.Regole[i])) {
                    RegErrore(0, 0, 0, QStringLiteral("CreaIndiceAutoRelay: more than %1 rule keys, the rest not indexed")
                                           .arg(AlberoAuto::MaxNodi));
                    return;
                }
        }
}

bool AutoRelay::IndicizzaRegolaRelay(int16_t scheda, int16_t relay, const RegolaAuto& R) {
    return IndicizzaRegola(albero_, scheda, relay, R, fonti_.ServIdProprio);
}

bool AutoRelay::AggiungiNodoAutoRelay(int16_t scheda, int16_t relay, const QByteArray& chiave) {
    return albero_.Aggiungi(scheda, relay, chiave);
}

Esito AutoRelay::ApplicaChiaveAutoRelay(const QByteArray& chiave, int16_t on) {
    // A key without rules gives -1 at once, so the loop does nothing and the result is success.
    for (int16_t n = albero_.Trova(chiave); n != -1; n = albero_.Nodo(n).Seguente) {
        const NodoAuto& N = albero_.Nodo(n);
        const TabellaUno<SchedaIO>& L = schede_.ListaSchedeIO;
        if (!L.valido(N.Indice) || N.Numero < 1 || N.Numero > L[N.Indice].NumPunti || !L[N.Indice].Punti.valido(N.Numero))
            return Esito::errore(9, QStringLiteral("rule key %1: relay %2 of card %3 does not exist")
                                        .arg(QString::fromLatin1(chiave)).arg(N.Numero).arg(N.Indice));
        // Switching on has no condition. Switching off is held back while another rule holds: of
        // two rules with one still active, the relay stays on.
        if (on != 0)
            uscite_.AccendiRelay(N.Indice, N.Numero);
        else if (L[N.Indice].Punti[N.Numero].DisAuto != 0 && !RegoleAttiveRelay(N.Indice, N.Numero))
            uscite_.SpegniRelay(N.Indice, N.Numero);
    }
    return {};
}

bool AutoRelay::RegoleAttiveRelay(int16_t scheda, int16_t relay) const {
    const TabellaUno<SchedaIO>& L = schede_.ListaSchedeIO;
    if (!L.valido(scheda) || !L[scheda].Punti.valido(relay)) return false;
    const PuntoRelay& P = L[scheda].Punti[relay];
    return stato_.RegoleAttive(P.Regole, P.NumRegole);
}

} // namespace korb
