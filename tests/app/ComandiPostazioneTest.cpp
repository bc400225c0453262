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
    // line 8 (run-time line 2), a line kind without a sender for commands yet.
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

    test::CartellaTemporanea dir;
    test::CatturaLog log;
};

TEST_F(ComandiPostazione, DallaRicezioneAlComandoSullaLinea) {
    auto p = crea();
    ASSERT_TRUE(p->modelloComandi && p->comandiInCoda && p->finestraComandi());
    const int16_t k = p->chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1) << log.riassunto().toStdString();

    p->ricezione->PerifericaEvento = k;
    p->ricezione->ComandiButton_Click();
    ASSERT_TRUE(p->modelloComandi->ComandiAperto());
    EXPECT_TRUE(p->finestraComandi()->isVisible());
    EXPECT_EQ(p->modelloComandi->PerifericaComandi(), k);
    EXPECT_EQ(p->pila.id(p->pila.conta()), finestre::Comandi);
    EXPECT_EQ(p->pila.chiave(p->pila.conta()), k);
    EXPECT_FALSE(p->stato.NessunDialogo);

    const int prima = p->pila.conta();
    p->modelloComandi->ComandoButton_Click(2);   // arm type 2: command 3, nobody logged, workstation 1-02
    EXPECT_FALSE(p->modelloComandi->ComandiAperto());
    EXPECT_FALSE(p->finestraComandi()->isVisible());
    EXPECT_LT(p->pila.conta(), prima);   // off the stack (hidden windows below are dropped as well)
    EXPECT_TRUE(p->stato.NessunDialogo);
    StatoSeriale& st = p->comm->StatoSeriali[1];
    ASSERT_EQ(st.codaComandi.NumVoci, 1);
    const QByteArray atteso = "C" + QByteArray::number(k).rightJustified(3, '0') + "030001" "0000" "0102";
    EXPECT_EQ(st.codaComandi.Voci[size_t(st.codaComandi.IndiceLettura - 1)], atteso);
    EXPECT_EQ(p->statiRicevitore.Attesa(k, 5), AzioniComandi::SendPendenti);

    p->comm->AttivaComandi();
    EXPECT_EQ(st.codaComandi.NumVoci, 0);
    ASSERT_EQ(st.codaRecord.NumVoci, 1);
    const QByteArray r = PescaDaCoda(st.codaRecord);
    ASSERT_EQ(r.size(), 9);
    EXPECT_EQ(uint8_t(r[1]), 3);   // the station's board
    EXPECT_EQ(uint8_t(r[7]), 3);   // command 3
}

TEST_F(ComandiPostazione, UnEventoDellaChiaveAggiornaLaFinestraAperta) {
    auto p = crea();
    p->Tick().impostaIntervallo(0);   // ticks by hand
    const int16_t k = p->chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1);
    p->modelloComandi->CaricaComandi(k);
    ASSERT_TRUE(p->modelloComandi->bottone(1).abilitato);
    p->flag->SetEvento2("10:1502032024", k);   // the panel reports not ready
    EXPECT_TRUE(p->modelloComandi->bottone(1).abilitato);   // not before the event is dispatched
    for (int i = 0; i < 5 && p->codaEventi.NumVoci() > 0; ++i) p->tickPrincipale().Tick();
    EXPECT_EQ(p->codaEventi.NumVoci(), 0);
    for (int b : {1, 2, 3, 6}) EXPECT_FALSE(p->modelloComandi->bottone(b).abilitato) << b;
    EXPECT_TRUE(p->modelloComandi->bottone(0).abilitato);
    EXPECT_TRUE(p->finestraComandi()->isVisible());
}

TEST_F(ComandiPostazione, ConOperatoriDefinitiENessunoCollegatoNessunComandoParte) {
    auto p = crea();
    const int16_t k = p->chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1);
    p->diritti.operatoriDefiniti = true;
    p->modelloComandi->CaricaComandi(k);
    for (int i = 0; i < ModelloComandi::NumBottoni; ++i)
        EXPECT_FALSE(p->modelloComandi->bottone(i).abilitato && p->modelloComandi->bottone(i).visibile) << i;
    p->modelloComandi->ComandoButton_Click(9);   // the walk test too
    p->modelloComandi->ComandoButton_Click(0);
    EXPECT_EQ(p->comm->StatoSeriali[1].codaComandi.NumVoci, 0);

    p->diritti.operatoriDefiniti = false;   // a new installation: nobody holds every right
    p->modelloComandi->ComandoButton_Click(9);
    EXPECT_EQ(p->comm->StatoSeriali[1].codaComandi.NumVoci, 1);
}

TEST_F(ComandiPostazione, EsclusioniInAttesaFinoAlTimerDellaRicezione) {
    auto p = crea();
    const int16_t k = p->chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1);
    ComandiInCoda& c = *p->comandiInCoda;
    EXPECT_TRUE(c.NuovaEsclusioneInCoda(k, 15, true, "0000", 102));
    EXPECT_EQ(c.TimerEsclusioni().intervallo(), 10000);   // parameter 11 by default
    c.TimerEsclusioni().scatta();
    EXPECT_EQ(c.TimerEsclusioni().intervallo(), 0);
    EXPECT_EQ(p->comm->StatoSeriali[1].codaComandi.NumVoci, 2);   // zone 0, then zone 15
}

// A panel on a line kind without a sender: its command window offers nothing, every button
// leaves the "no dialog" flag set, and a command that reaches the queue anyway is refused
// whole (logged, the operator told, nothing queued); one put straight into the line's queue
// is neither sent nor archived as sent.
TEST_F(ComandiPostazione, UnaLineaSenzaMittenteNonPrendeComandiENonLiArchivia) {
    auto p = crea();
    const int16_t k = p->chiavi->GetKeyPAD(2, 12, 0);
    ASSERT_GE(k, 1) << log.riassunto().toStdString();
    ASSERT_EQ(p->comm->TipoDiLinea(2), TipoLinea::TCP);
    const QString righe = dir.percorso("ekorb.mdb");
    const QStringList primaRighe = test::RigheEventi(righe, {"TipoEvento", "stato"});
    StatoSeriale& st = p->comm->StatoSeriali[2];

    for (int i = 0; i < ModelloComandi::NumBottoni; ++i) {
        SCOPED_TRACE(i);
        p->ricezione->Mostra();
        p->ricezione->PerifericaEvento = k;
        p->ricezione->ComandiButton_Click();
        ASSERT_TRUE(p->modelloComandi->ComandiAperto());
        EXPECT_FALSE(p->modelloComandi->bottone(i).visibile && p->modelloComandi->bottone(i).abilitato);
        p->modelloComandi->ComandoButton_Click(i);
        if (p->modelloComandi->ComandiAperto()) p->modelloComandi->ChiudiComandiButton_Click();
        EXPECT_TRUE(p->stato.NessunDialogo);
        EXPECT_TRUE(p->ricezione->Abilitata());
        EXPECT_EQ(st.codaComandi.NumVoci, 0);
    }

    test::CatturaLog rifiuti;
    EXPECT_FALSE(p->comandiInCoda->NuovoComandoInCoda(k, 3, 0, true, "0000", 102));
    EXPECT_FALSE(p->comandiInCoda->NuovaEsclusioneInCoda(k, 5, true, "0000", 102));
    EXPECT_EQ(st.codaComandi.NumVoci, 0);
    EXPECT_EQ(p->comandiInCoda->CodaEsclusioni.Conta(), 0);
    EXPECT_EQ(rifiuti.riassunto().count("NuovoComandoInCoda:"), 1) << rifiuti.riassunto().toStdString();
    EXPECT_EQ(rifiuti.riassunto().count("NuovaEsclusioneInCoda:"), 1) << rifiuti.riassunto().toStdString();
    frmMsg& m = p->Popup();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.ui().Label2->text(), Testi::istanza().Testo(ComandiInCoda::TestoSenzaMittente));
    EXPECT_EQ(m.ui().Label1->text(), p->chiavi->chiave(k)->Descrizione);

    // A string that got into the line's queue all the same (as a terminal's command would).
    MettiInCoda(st.codaComandi, "C" + QByteArray::number(k).rightJustified(3, '0') + "030001" "0000" "0102");
    p->comm->AttivaComandi();
    EXPECT_EQ(st.codaComandi.NumVoci, 0);
    EXPECT_EQ(rifiuti.riassunto().count("InviaComandoSettore:"), 1) << rifiuti.riassunto().toStdString();
    EXPECT_EQ(test::RigheEventi(righe, {"TipoEvento", "stato"}), primaRighe);

    // The receiver-bus panel of the same workstation still takes its commands.
    const int16_t kPal = p->chiavi->GetKeyPAD(1, 3, 0);
    EXPECT_TRUE(p->comandiInCoda->NuovoComandoInCoda(kPal, 3, 0, true, "0000", 102));
}

// The reception window raised by alarms: after any button of the command window, whatever it
// did, the next alarm still raises it.
class ComandiPostazioneAllarmi : public ComandiPostazione {
protected:
    bool allarmiApronoRicezione() const override { return true; }
};

TEST_F(ComandiPostazioneAllarmi, DopoOgniBottoneUnNuovoAllarmeAlzaAncoraLaRicezione) {
    auto p = crea();
    p->start().scatta();
    p->Tick().impostaIntervallo(0);   // ticks by hand
    const int16_t k = p->chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1) << log.riassunto().toStdString();
    ASSERT_TRUE(p->stato.NessunDialogo);
    for (int i = 0; i < ModelloComandi::NumBottoni; ++i) {
        SCOPED_TRACE(i);
        p->ricezione->Mostra();
        p->ricezione->PerifericaEvento = k;
        p->ricezione->ComandiButton_Click();
        ASSERT_TRUE(p->modelloComandi->ComandiAperto());
        p->modelloComandi->ComandoButton_Click(i);
        if (p->modelloComandi->ComandiAperto()) p->modelloComandi->ChiudiComandiButton_Click();
        EXPECT_TRUE(p->stato.NessunDialogo);
        EXPECT_TRUE(p->ricezione->Abilitata());
        while (p->comm->StatoSeriali[1].codaComandi.NumVoci > 0) PescaDaCoda(p->comm->StatoSeriali[1].codaComandi);

        p->ricezione->ChiudiButton_Click();
        ASSERT_FALSE(p->ricezione->Visibile());
        p->codaEventi.NuovoEvento("10:1502032024", k, 12, int32_t(i + 1), 0);
        for (int t = 0; t < 3 && p->codaEventi.NumVoci() > 0; ++t) p->tickPrincipale().Tick();
        EXPECT_TRUE(p->ricezione->Visibile());
    }
}

} // namespace
} // namespace korb
