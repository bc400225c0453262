// What a workstation started as the program starts it shows of its lines: the receiver
// indicators, the receiver-bus warnings in the pop-up, the panel of the active window for the
// key table, the panel-family component's start, and no terminal forwarding queued for nobody.
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "events/DispatchEventi.h"
#include "events/ListeEventi.h"
#include "events/StringaEvento.h"
#include "events/finestre/frmMsg.h"
#include "lines/FrmComm.h"
#include "lines/RicevitorePAL.h"
#include "platform/LinkTalvane.h"
#include "platform/PortaSerialeReale.h"
#include "platform/Testi.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace korb {
namespace {

class AvvisiPostazione : public ::testing::Test {
protected:
    // Server 1 with receiver-bus line 7 on `pty`: board 3 is panel 12 "Banca centrale".
    // Serial ports 2..6 lead nowhere.
    void SetUp() override {
        ASSERT_TRUE(pty.aperto());
        c.descrizione = "Centrale nord";
        c.ricevitori.push_back({7, pty.dispositivo(), {{3, {12, 0, 8, "Banca centrale"}}}});
        for (int n = 2; n <= 6; ++n)
            c.impostazioni[QStringLiteral("PortaSeriale%1").arg(n)] = dir.percorso(QStringLiteral("nessuna%1").arg(n));
    }
    void scrivi() {
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    // One more line, after those of the configuration.
    void linea(const QString& tipo, int id, int porta) {
        const Esito e = test::EseguiSql(
            dir.percorso(), "Links.mdb",
            "INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, Baude, Parita, DataBit, StopBit, TimeOut) "
            "VALUES (?, ?, ?, ?, '9600', 'n', '8', '1', 5)",
            {tipo, tipo + QStringLiteral(" line"), id, porta});
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    std::unique_ptr<Postazione> crea() {
        auto p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        EXPECT_TRUE(p->Avvia());
        return p;
    }
    int voci(const QString& inizio) const {
        int n = 0;
        for (const VoceLog& v : log.voci()) n += v.testo.startsWith(inizio);
        return n;
    }

    test::CartellaTemporanea dir;
    test::PseudoTerminale pty;
    test::ConfigurazioneProva c;
    test::CatturaLog log;
};

TEST_F(AvvisiPostazione, TheIndicatorsOfTheConfiguredLinesShowWhichLinesWork) {
    c.ricevitori.push_back({8, dir.percorso("nessuna2"), {}, QStringLiteral("Ricevitore spento"), 2});
    scrivi();
    linea("PAD", 9, 3);   // no handler for X.28 PAD lines yet
    linea("MON", 10, 0);  // nor the workstation network
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    const frmbase& f = *o.principale;

    const int16_t attese[] = {indicatore::PAL, indicatore::Spento, indicatore::Spento, indicatore::Spento};
    for (int n = 1; n <= frmbase::NumRicevitori; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(!f.ImgRicevitore(n)->isHidden(), n <= 4);
        EXPECT_EQ(!f.LblRicevitore(n)->isHidden(), n <= 4);
        EXPECT_EQ(f.ImmagineRicevitore(n), n <= 4 ? attese[n - 1] : indicatore::Spento);
    }
    // The pictures differ: the working line does not look like the ones that are down.
    EXPECT_NE(f.ImgRicevitore(1)->pixmap().toImage(), f.ImgRicevitore(2)->pixmap().toImage());
    EXPECT_EQ(f.ImgRicevitore(2)->pixmap().toImage(), f.ImgRicevitore(3)->pixmap().toImage());

    // The lines that nothing serves stay closed and are logged once; the one whose port did
    // not open is logged as such.
    EXPECT_EQ(voci("OpenMultiCom: line 3 (PAD) is not served, no handler"), 1) << log.riassunto().toStdString();
    EXPECT_EQ(voci("OpenMultiCom: line 4 (MON) is not served, the workstation network"), 1) << log.riassunto().toStdString();
    EXPECT_EQ(voci("OpenMultiCom: line 1"), 0);
    EXPECT_EQ(o.linee.comm->StatoSeriali[3].pronta, 0);
    EXPECT_EQ(o.linee.comm->Comunicazione(3), nullptr);
    EXPECT_EQ(o.linee.comm->TimerTick(3), nullptr);
    EXPECT_EQ(o.linee.comm->StatoSeriali[1].pronta, -1);
}

// A line whose port does not open receives nothing: besides the log, the operator is told
// at start, in one message with one paragraph per such line, in line order; the lines that
// work, and those that nothing serves, are not named.
TEST_F(AvvisiPostazione, TheOperatorIsToldOnceOfEachLineWhosePortDoesNotOpen) {
    test::PseudoTerminale tenuto;   // a port another program holds
    ASSERT_TRUE(tenuto.aperto());
    Impostazioni altro;
    altro.imposta(QStringLiteral("PortaSeriale1"), tenuto.dispositivo());
    PortaSerialeReale occupante(1, altro);
    ASSERT_TRUE(occupante.apri());
    c.impostazioni[QStringLiteral("PortaSeriale3")] = tenuto.dispositivo();
    c.ricevitori.push_back({8, dir.percorso("nessuna2"), {}, QStringLiteral("Ricevitore spento"), 2});
    c.ricevitori.push_back({9, tenuto.dispositivo(), {}, QStringLiteral("Ricevitore conteso"), 3});
    scrivi();
    linea("TLV", 11, 5);  // the panel-family component opens its own port
    linea("PAD", 12, 6);  // not served: no word about its port

    Postazione::Opzioni op = test::OpzioniProva(dir.percorso());
    QStringList avvisi;
    op.avviso = [&](const QString& m) { avvisi << m; };
    Postazione p(op);
    ASSERT_TRUE(p.Avvia());
    const Testi& t = Testi::istanza();
    const QStringList attesi{
        t.Testo(FrmComm::TestoPortaNonAperta).arg("8", "Ricevitore spento", "2", dir.percorso("nessuna2")),
        t.Testo(FrmComm::TestoPortaOccupata).arg("9", "Ricevitore conteso", "3", tenuto.dispositivo()),
        t.Testo(FrmComm::TestoPortaNonAperta).arg("11", "TLV line", "5", dir.percorso("nessuna5")),
    };
    EXPECT_EQ(avvisi, QStringList{attesi.join("\n\n")}) << log.riassunto().toStdString();
    for (const QString& a : attesi) EXPECT_FALSE(a.contains('%')) << a.toStdString();
    EXPECT_TRUE(attesi[0].contains("PortaSeriale2")) << attesi[0].toStdString();

    // The start timer and the ticks that follow add no message.
    p.start_Timer();
    test::Di(p).tickPrincipale.Tick();
    EXPECT_EQ(avvisi.size(), 1);
}

TEST_F(AvvisiPostazione, ABadAnswerSevenTimesInARowShowsItsWarningInThePopUp) {
    scrivi();
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_GE(o.periferiche.chiavi->GetKeyPAD(1, 3, 0), 1);
    StatoSeriale& st = o.linee.comm->StatoSeriali[1];
    o.linee.pal->Linea(1).frameRicevuto = test::B({254, 0x03, 0, 2, 0x18, 0x18, 0, 0, 0x33, 255});   // two records announced, one sent
    for (int i = 1; i <= 6; ++i) o.linee.pal->DecodificaRispostaPAL(1);
    EXPECT_FALSE(o.finestreEventi.Popup().caricato());
    o.linee.pal->DecodificaRispostaPAL(1);
    frmMsg& msg = o.finestreEventi.Popup();
    EXPECT_TRUE(msg.caricato());
    EXPECT_TRUE(msg.isVisible());
    EXPECT_EQ(msg.findChild<QLabel*>("Label1")->text(), Testi::istanza().Testo(515));
    EXPECT_EQ(msg.findChild<QLabel*>("Label2")->text(), "Banca centrale");
    EXPECT_EQ(st.codaRicevuti.NumVoci, 0);   // nothing of a bad answer is decoded
    msg.hide();
}

TEST_F(AvvisiPostazione, TheKeyTableSeesThePanelOfTheTopWindow) {
    scrivi();
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1);
    EXPECT_EQ(o.periferiche.chiavi->GetKeyFinestraAttiva(), -1);   // the main window alone shows no panel
    o.eventi.ricezione->PerifericaEvento = k;
    o.eventi.ricezione->Mostra();
    EXPECT_EQ(o.pila.id(o.pila.conta()), finestre::Ricezione);
    EXPECT_EQ(o.periferiche.chiavi->GetKeyFinestraAttiva(), k);
    o.eventi.ricezione->PerifericaEvento = -1;   // the stack reads the window's key as it is now
    EXPECT_EQ(o.periferiche.chiavi->GetKeyFinestraAttiva(), -1);
    o.eventi.ricezione->PerifericaEvento = k;
    o.eventi.ricezione->ChiudiButton_Click();
    EXPECT_NE(o.pila.id(o.pila.conta()), finestre::Ricezione);
    EXPECT_EQ(o.periferiche.chiavi->GetKeyFinestraAttiva(), -1);
}

TEST_F(AvvisiPostazione, APanelFamilyLineStartsOnTheComponentInitialisedAtStart) {
    test::PseudoTerminale filo;
    ASSERT_TRUE(filo.aperto());
    c.impostazioni[QStringLiteral("PortaSeriale4")] = filo.dispositivo();
    scrivi();
    {
        auto senza = crea();   // no panel-family line: the component is left alone
        EXPECT_FALSE(test::Di(*senza).linee.LinkTalvane->Inizializzato());
    }
    linea("TLV", 9, 4);
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    EXPECT_TRUE(o.linee.LinkTalvane->Inizializzato());
    EXPECT_EQ(o.principale->ImmagineRicevitore(2), indicatore::TLV);
    EXPECT_EQ(o.linee.linee.Seriali[2].connessa, -1);
    EXPECT_EQ(voci("clsLinkTalvane.AvviaLink"), 0) << log.riassunto().toStdString();
}

TEST_F(AvvisiPostazione, AServerWithATerminalLineQueuesTheForwardingAndTheMainTickDrainsIt) {
    scrivi();
    linea("TER", 9, 0);
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(o.linee.comm->PresenzaTER);
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1);
    for (int i = 0; i < 3; ++i) {
        const auto s = StringaEvento('N', 12, k, 3 + i, 0, QDateTime(QDate(2026, 3, 14), QTime(10, 15)));
        ASSERT_TRUE(s);
        o.eventi.codaEventi.Metti(*s);
        o.eventi.dispatch->PescaEvento();
    }
    EXPECT_EQ(o.eventi.listeEventi->NumRighe(), 3);
    EXPECT_EQ(o.eventi.dispatch->CodaTerminali.Conta(), 3);
    // The main tick's turn with no event waiting forwards them.
    ASSERT_EQ(o.eventi.codaEventi.NumVoci(), 0);
    o.tickPrincipale.Tick();
    EXPECT_EQ(o.eventi.dispatch->CodaTerminali.Conta(), 0);
}

} // namespace
} // namespace korb
