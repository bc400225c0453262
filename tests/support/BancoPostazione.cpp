/*
 * Helpers for tests that run a whole workstation. Di hands out references to its private parts,
 * OpzioniProva prepares its options, and the other two supply panels: SalvaPannello writes one to
 * a database, while PannelloRicevitore adds one to a running workstation together with the line
 * that carries it.
 */
#include "tests/support/BancoPostazione.h"

#include "lines/ModuloLinee.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ModuloPeriferiche.h"
#include "peripherals/Periferica.h"
#include "platform/Impostazioni.h"

#include <gtest/gtest.h>

namespace korb {

class SondaPostazione {
public:
    // The members fill Proprietari by position, so this order has to follow the order of its
    // fields.
    static test::Proprietari Di(Postazione& p) {
        return {p.stato_,  p.pila_,          p.finestre_, p.sostituti_,      p.base_,   p.periferiche_,   p.finestrePeriferiche_, p.linee_,
                p.eventi_, p.finestreEventi_, p.operatori_, p.viste_, p.dispositivi_, p.rete_, p.archivio_, p.finestreArchivio_, p.frame_, p.frmbase_, p.start_, p.tick_,
                p.tickPrincipale_};
    }
};

namespace test {

Proprietari Di(Postazione& p) { return SondaPostazione::Di(p); }

Postazione::Opzioni OpzioniProva(const QString& cartella, bool finestre) {
    Postazione::Opzioni o;
    o.PercorsoConfig = cartella;
    o.mostraFinestre = finestre;
    o.erroreFatale = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
    return o;
}

Esito SalvaPannello(const QString& cartella, int16_t servId, int16_t codice, const QString& descrizione) {
    Impostazioni imp;
    DatabasePeriferiche db(cartella, servId, imp);
    db.GetPathDBServer(servId);
    Periferica P;
    clearperiferica(servId, codice, P, imp);
    // Set after clearperiferica, which gives the panel its defaults and would otherwise replace
    // the description.
    P.Descrizione = descrizione;
    return db.SavePeriferica(P).esito;
}

int16_t PannelloRicevitore(Postazione& p, const std::function<void(Periferica&)>& ritocco) {
    const Proprietari o = Di(p);
    Seriale L;
    L.ImpostaTipo(TipoLinea::PAL);
    // Boards are counted from 1: after resizing to one, the only board is schedini[1].
    L.schedini.ridimensiona(1);
    L.numSchedini = 1;
    L.schedini[1].IdScheda = 1;
    o.linee.linee.Seriali.aggiungi(L);
    Periferica P;
    clearperiferica(1, 10, P, o.base.impostazioni);
    P.Descrizione = QStringLiteral("Centrale 10");
    NewSensore(5, P);
    // The adjustment comes before NewKey, so the key is made from the adjusted panel; an empty
    // function is skipped.
    if (ritocco) ritocco(P);
    o.periferiche.chiavi->NewKey(int16_t(o.linee.linee.NumSeriali()), 1, 0, P);
    return o.periferiche.chiavi->NumChiavi();
}

} // namespace test
} // namespace korb
