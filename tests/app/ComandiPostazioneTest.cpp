// The command window and the command queue in a workstation started as the program starts it:
// opened from the reception window for its key, a button queues the command on the key's
// line, and the command timer turns it into the line's record.
#include "app/Postazione.h"
#include "events/AzioniComandi.h"
#include "events/ComandiInCoda.h"
#include "events/FlagChiavi.h"
#include "events/ModelloComandi.h"
#include "events/Ricezione.h"
#include "events/finestre/frmComandi.h"
#include "events/finestre/frmMsg.h"
#include "lines/FrmComm.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/Periferica.h"
#include "platform/Database.h"
#include "platform/Testi.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"
#include "ui_frmMsg.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

class ComandiPostazione : public ::testing::Test {
protected:
    // Server 1, workstation 2: panel 12 on board 3 of receiver-bus line 7, whose port is
    // mapped inside the test's folder (it does not open), and panel 23 on station 12 of TCP
    // line 8 (run-time line 2).
    void SetUp() override {
        test::ConfigurazioneProva c;
        c.descrizione = "Centrale nord";
        c.ricevitori = {{7, dir.percorso("nessuna"), {{3, {12, 0, 0, "Banca centrale"}}}}};
        c.tcp = {{8, {{12, {23, 0, 0, "Filiale nord"}, {}}}}};
        c.scostamentoPorte = test::ScostamentoLibero({1012});
        c.parametri.clear();
        c.allarmiApronoRicezione = allarmiApronoRicezione();
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    virtual bool allarmiApronoRicezione() const { return false; }
    std::unique_ptr<Postazione> crea() {
        auto p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        EXPECT_TRUE(p->Avvia());
        return p;
    }

    void sql(const QString& istruzione, const Parametri& p = {}) {
        const Esito e = test::EseguiSql(dir.percorso(), "operator.mdb", istruzione, p);
        ASSERT_TRUE(e.ok()) << istruzione.toStdString() << ": " << e.descrizione.toStdString();
    }
    // An operator with every access right and these levels.
    void operatore(const QString& codice, const QString& nessuna) {
        sql("INSERT INTO operatori (CodOperatore, Cognome, Nome, Accessi, Nessuna) VALUES (?, 'Rossi', 'Anna', ?, ?)",
            {codice, QString(26, '1'), nessuna});
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
};

TEST_F(ComandiPostazione, DallaRicezioneAlComandoSullaLinea) {
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(o.eventi.modelloComandi && o.eventi.comandiInCoda && o.finestreEventi.finestraComandi.get());
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1) << log.riassunto().toStdString();

    o.eventi.ricezione->PerifericaEvento = k;
    o.eventi.ricezione->ComandiButton_Click();
    ASSERT_TRUE(o.eventi.modelloComandi->ComandiAperto());
    EXPECT_TRUE(o.finestreEventi.finestraComandi.get()->isVisible());
    EXPECT_EQ(o.eventi.modelloComandi->PerifericaComandi(), k);
    EXPECT_EQ(o.pila.id(o.pila.conta()), finestre::Comandi);
    EXPECT_EQ(o.pila.chiave(o.pila.conta()), k);
    EXPECT_FALSE(o.stato.NessunDialogo);

    const int prima = o.pila.conta();
    o.eventi.modelloComandi->ComandoButton_Click(2);   // arm type 2: command 3, nobody logged, workstation 1-02
    EXPECT_FALSE(o.eventi.modelloComandi->ComandiAperto());
    EXPECT_FALSE(o.finestreEventi.finestraComandi.get()->isVisible());
    EXPECT_LT(o.pila.conta(), prima);   // off the stack (hidden windows below are dropped as well)
    EXPECT_TRUE(o.stato.NessunDialogo);
    StatoSeriale& st = o.linee.comm->StatoSeriali[1];
    ASSERT_EQ(st.codaComandi.NumVoci, 1);
    const QByteArray atteso = "C" + QByteArray::number(k).rightJustified(3, '0') + "030001" "0000" "0102";
    EXPECT_EQ(st.codaComandi.Voci[size_t(st.codaComandi.IndiceLettura - 1)], atteso);
    EXPECT_EQ(o.linee.statiRicevitore.Attesa(k, 5), AzioniComandi::SendPendenti);

    o.linee.comm->AttivaComandi();
    EXPECT_EQ(st.codaComandi.NumVoci, 0);
    ASSERT_EQ(st.codaRecord.NumVoci, 1);
    const QByteArray r = PescaDaCoda(st.codaRecord);
    ASSERT_EQ(r.size(), 9);
    EXPECT_EQ(uint8_t(r[1]), 3);   // the station's board
    EXPECT_EQ(uint8_t(r[7]), 3);   // command 3
}

TEST_F(ComandiPostazione, UnEventoDellaChiaveAggiornaLaFinestraAperta) {
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    o.tick.impostaIntervallo(0);   // ticks by hand
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1);
    o.eventi.modelloComandi->CaricaComandi(k);
    ASSERT_TRUE(o.eventi.modelloComandi->bottone(1).abilitato);
    o.eventi.flag->SetEvento2("10:1502032024", k);   // the panel reports not ready
    EXPECT_TRUE(o.eventi.modelloComandi->bottone(1).abilitato);   // not before the event is dispatched
    for (int i = 0; i < 5 && o.eventi.codaEventi.NumVoci() > 0; ++i) o.tickPrincipale.Tick();
    EXPECT_EQ(o.eventi.codaEventi.NumVoci(), 0);
    for (int b : {1, 2, 3, 6}) EXPECT_FALSE(o.eventi.modelloComandi->bottone(b).abilitato) << b;
    EXPECT_TRUE(o.eventi.modelloComandi->bottone(0).abilitato);
    EXPECT_TRUE(o.finestreEventi.finestraComandi.get()->isVisible());
}

TEST_F(ComandiPostazione, ConOperatoriDefinitiENessunoCollegatoNessunComandoParte) {
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1);
    operatore("AB12", "111111111");   // every class on every panel, but nobody logged in
    ASSERT_TRUE(o.operatori.LoadListaOperatori().ok());
    o.eventi.modelloComandi->CaricaComandi(k);
    for (int i = 0; i < ModelloComandi::NumBottoni; ++i)
        EXPECT_FALSE(o.eventi.modelloComandi->bottone(i).abilitato && o.eventi.modelloComandi->bottone(i).visibile) << i;
    o.eventi.modelloComandi->ComandoButton_Click(9);   // the walk test too
    o.eventi.modelloComandi->ComandoButton_Click(0);
    EXPECT_EQ(o.linee.comm->StatoSeriali[1].codaComandi.NumVoci, 0);

    sql("DELETE FROM operatori");   // a new installation: nobody holds every right
    ASSERT_TRUE(o.operatori.LoadListaOperatori().ok());
    o.eventi.modelloComandi->ComandoButton_Click(9);
    EXPECT_EQ(o.linee.comm->StatoSeriali[1].codaComandi.NumVoci, 1);
}

TEST_F(ComandiPostazione, EsclusioniInAttesaFinoAlTimerDellaRicezione) {
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1);
    ComandiInCoda& c = *o.eventi.comandiInCoda;
    EXPECT_TRUE(c.NuovaEsclusioneInCoda(k, 15, true, "0000", 102));
    EXPECT_EQ(c.TimerEsclusioni().intervallo(), 10000);   // parameter 11 by default
    c.TimerEsclusioni().scatta();
    EXPECT_EQ(c.TimerEsclusioni().intervallo(), 0);
    EXPECT_EQ(o.linee.comm->StatoSeriali[1].codaComandi.NumVoci, 2);   // zone 0, then zone 15
}

// A remote-control output ("T") for a panel on a TCP line, which has no record for it: the
// command is refused whole when it is given (logged, the operator told, nothing queued); one
// put straight into the line's queue is refused when it is taken, logged, and neither sent
// nor archived as sent.
TEST_F(ComandiPostazione, UnTelecomandoSuUnaLineaTCPERifiutatoEDetto) {
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(2, 12, 0);
    ASSERT_GE(k, 1) << log.riassunto().toStdString();
    ASSERT_EQ(o.linee.comm->TipoDiLinea(2), TipoLinea::TCP);
    const QString righe = dir.percorso("ekorb.mdb");
    const QStringList primaRighe = test::RigheEventi(righe, {"TipoEvento", "stato"});
    StatoSeriale& st = o.linee.comm->StatoSeriali[2];
    frmMsg& m = o.finestreEventi.Popup();

    test::CatturaLog rifiuti;
    EXPECT_FALSE(o.eventi.comandiInCoda->NuovoTelecomandoInCoda(k, 3, 4, 2, 9, "0000", 102));
    EXPECT_EQ(st.codaComandi.NumVoci, 0);
    EXPECT_EQ(rifiuti.riassunto().count("NuovoTelecomandoInCoda:"), 1) << rifiuti.riassunto().toStdString();
    EXPECT_TRUE(rifiuti.riassunto().contains("line 2")) << rifiuti.riassunto().toStdString();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.ui().Label2->text(), Testi::istanza().Testo(ComandiInCoda::TestoSenzaMittente));
    EXPECT_EQ(m.ui().Label1->text(), o.periferiche.chiavi->chiave(k)->Descrizione);

    // A string that got into the line's queue all the same (as a terminal's command would).
    MettiInCoda(st.codaComandi, "T" + QByteArray::number(k).rightJustified(3, '0') + "003004002009" "0000" "0102");
    o.linee.comm->AttivaComandi();
    EXPECT_EQ(st.codaComandi.NumVoci, 0);
    EXPECT_EQ(rifiuti.riassunto().count("InviaComandoZona:"), 1) << rifiuti.riassunto().toStdString();
    EXPECT_EQ(test::RigheEventi(righe, {"TipoEvento", "stato"}), primaRighe);

    // The panel's other commands have a sender now.
    EXPECT_TRUE(o.eventi.comandiInCoda->NuovoComandoInCoda(k, 3, 0, true, "0000", 102));
}

// The reception window raised by alarms: after any button of the command window, whatever it
// did, the next alarm still raises it.
class ComandiPostazioneAllarmi : public ComandiPostazione {
protected:
    bool allarmiApronoRicezione() const override { return true; }
};

TEST_F(ComandiPostazioneAllarmi, DopoOgniBottoneUnNuovoAllarmeAlzaAncoraLaRicezione) {
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    o.start.scatta();
    o.tick.impostaIntervallo(0);   // ticks by hand
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1) << log.riassunto().toStdString();
    ASSERT_TRUE(o.stato.NessunDialogo);
    for (int i = 0; i < ModelloComandi::NumBottoni; ++i) {
        SCOPED_TRACE(i);
        o.eventi.ricezione->Mostra();
        o.eventi.ricezione->PerifericaEvento = k;
        o.eventi.ricezione->ComandiButton_Click();
        ASSERT_TRUE(o.eventi.modelloComandi->ComandiAperto());
        o.eventi.modelloComandi->ComandoButton_Click(i);
        if (o.eventi.modelloComandi->ComandiAperto()) o.eventi.modelloComandi->ChiudiComandiButton_Click();
        // A window the button opened is closed by its own close button.
        if (o.eventi.modelloEsclusione->EsclusioneAperta) o.eventi.modelloEsclusione->ChiudiEsclusioniButton_Click();
        EXPECT_TRUE(o.stato.NessunDialogo);
        EXPECT_TRUE(o.eventi.ricezione->Abilitata());
        while (o.linee.comm->StatoSeriali[1].codaComandi.NumVoci > 0) PescaDaCoda(o.linee.comm->StatoSeriali[1].codaComandi);

        o.eventi.ricezione->ChiudiButton_Click();
        ASSERT_FALSE(o.eventi.ricezione->Visibile());
        o.eventi.codaEventi.NuovoEvento("10:1502032024", k, 12, int32_t(i + 1), 0);
        for (int t = 0; t < 3 && o.eventi.codaEventi.NumVoci() > 0; ++t) o.tickPrincipale.Tick();
        EXPECT_TRUE(o.eventi.ricezione->Visibile());
    }
}

} // namespace
} // namespace korb
