/*
 * Indexes the automatic rules of the panels' remote-control outputs by rule key and passes each
 * output found for an event's key to the action interface. The rebuild picks the panels and
 * outputs that qualify and files their rules through the same IndicizzaRegola as the relays. A
 * node holds the panel's position in ListaPerOnLine, so the index must be rebuilt when that list
 * changes.
 */
#include "devices/AutoTelecom.h"

#include "base/RegErrore.h"
#include "devices/AutoRelay.h"
#include "peripherals/ListePeriferiche.h"

namespace korb {

void AutoTelecom::CreaIndiceAutoTelecom(int16_t tipoWKS) {
    // Emptied before the role is tested, so that a change to another role, or a missing panel
    // list, leaves no old keys behind.
    albero_.Svuota();
    if ((tipoWKS != 0 && tipoWKS != 1) || !fonti_.liste) return;
    const TabellaUno<Periferica>& L = fonti_.liste->ListaPerOnLine;
    for (int16_t i = 1; i <= L.Num(); ++i) {
        const Periferica& P = L[i];
        if (P.ServId != fonti_.ServIdProprio || P.IdxSeriale <= 0 || P.IdxSchedino <= 0 || P.Telecomandi == 0) continue;
        for (int16_t n = 1; n <= NumTelecomandi; ++n) {
            const Telecomando& T = P.Telecomando[size_t(n)];
            if (T.Abilitato == 0) continue;
            for (int r = 1; r <= T.NumRegole && r <= T.Regole.Num(); ++r)
                if (!IndicizzaRegolaTelecom(i, n, T.Regole[r])) {
                    RegErrore(0, 0, 0, QStringLiteral("CreaIndiceAutoTelecom: more than %1 rule keys, the rest not indexed")
                                           .arg(AlberoAuto::MaxNodi));
                    return;
                }
        }
    }
}

bool AutoTelecom::IndicizzaRegolaTelecom(int16_t IdxPerOnLine, int16_t NumTelecom, const RegolaAuto& R) {
    return IndicizzaRegola(albero_, IdxPerOnLine, NumTelecom, R, fonti_.ServIdProprio);
}

bool AutoTelecom::AggiungiNodoAutoTelecom(int16_t IdxPerOnLine, int16_t NumTelecom, const QByteArray& chiave) {
    return albero_.Aggiungi(IdxPerOnLine, NumTelecom, chiave);
}

Esito AutoTelecom::ApplicaChiaveAutoTelecom(const QByteArray& chiave, int16_t on) {
    for (int16_t n = albero_.Trova(chiave); n != -1; n = albero_.Nodo(n).Seguente) {
        const NodoAuto& N = albero_.Nodo(n);
        if (!fonti_.liste || !fonti_.liste->ListaPerOnLine.valido(N.Indice) || N.Numero < 1 || N.Numero > NumTelecomandi)
            return Esito::errore(9, QStringLiteral("rule key %1: output %2 of panel on line %3 does not exist")
                                        .arg(QString::fromLatin1(chiave)).arg(N.Numero).arg(N.Indice));
        // Tested inside the loop, so a key that has no rules succeeds even when no actions were
        // set.
        if (!azioni_) return Esito::errore(9, QStringLiteral("rule key %1: no remote-control actions").arg(QString::fromLatin1(chiave)));
        // The first failing action ends the chain; the outputs before it have already been handed
        // over and are not undone.
        if (Esito e = azioni_->AzioneTelecomando(N.Indice, N.Numero, on); !e.ok()) return e;
    }
    return {};
}

} // namespace korb
