// The relays of a workstation started as the program starts it: a relay line starts them,
// the cards and relays come from Relay.MDB as the test configuration writer wrote it, every
// output is switched off, and the relay items of the main window show, disabled while their
// windows are not there.
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "lines/ServiziLinee.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"
#include "ui_frmbase.h"

#include <QAction>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace korb {
namespace {

class RelayPostazione : public ::testing::Test {
protected:
    void SetUp() override {
        c.servId = 2;
        test::SchedaRelayProva a{4, 1, "&H300", 5, 0, {{3, "Sirena", true, 0, false, false, {{12, 7}, {13, 7, 1, 2}}}}};
        test::SchedaRelayProva b{9, 2, "&H310", 7, 1, {{48, "", true, 20, false, false, {}}}};
        c.schedeRelay = {a, b};
    }
    std::unique_ptr<Postazione> avvia() {
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        EXPECT_TRUE(e.ok()) << e.descrizione.toStdString();
        auto p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        EXPECT_TRUE(p->Avvia()) << log.riassunto().toStdString();
        return p;
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    test::ConfigurazioneProva c;
};

TEST_F(RelayPostazione, ARelayLineStartsTheCardsWithEveryOutputOffAndShowsTheRelayItemsDisabled) {
    c.lineaRelay = 3;
    auto p = avvia();
    const test::Proprietari o = test::Di(*p);
    ModuloDispositivi& d = o.dispositivi;
    ASSERT_EQ(d.schede.NumSchedeIO(), 2);

    const SchedaIO& a = d.schede.ListaSchedeIO[1];
    EXPECT_EQ(a.idrelvo, 4);
    EXPECT_EQ(a.Punti[3].Descrizione, "Sirena");
    ASSERT_EQ(a.Punti[3].NumRegole, 2);
    EXPECT_EQ(a.Punti[3].Regole[2], (RegolaAuto{13, 2, 7, 1, 2}));
    EXPECT_EQ(a.Punti[4].Descrizione, "Relay 004");
    const SchedaIO& b = d.schede.ListaSchedeIO[2];
    EXPECT_EQ(b.Punti[48].TLed, -1);
    EXPECT_EQ(b.Punti[48].SLed, 20);
    EXPECT_EQ(b.Punti[48].Descrizione, "Relay 048");

    // Both initialised at their base addresses, every output written off, read back each second.
    SchedaIOSimulata& s1 = *d.driver.Simulata(1);
    SchedaIOSimulata& s2 = *d.driver.Simulata(2);
    ASSERT_EQ(s1.inizializzate().count(0), 1u);
    EXPECT_EQ(s1.inizializzate().at(0).indirizzoBase, 768u);
    ASSERT_EQ(s2.inizializzate().count(1), 1u);
    EXPECT_EQ(s2.inizializzate().at(1).indirizzoBase, 784u);
    EXPECT_EQ(s1.chiamate().filter(QRegularExpression("^ScriviPorta \\d+ 0$")).size(), 3);
    EXPECT_EQ(s2.chiamate().filter(QRegularExpression("^ScriviPorta \\d+ 0$")).size(), 6);
    for (int32_t porta : {0, 1, 2}) EXPECT_EQ(s1.porta(0, porta), 0);
    for (int32_t porta : {0, 1, 2, 256, 257, 258}) EXPECT_EQ(s2.porta(1, porta), 0);
    for (int16_t k : {1, 2}) EXPECT_EQ(d.uscite.tim.TimInput(k)->intervallo(), 1000);

    const Ui::frmbase& u = o.principale->ui();
    for (QAction* v : {u.relaymnu, u.LedMnu}) {
        EXPECT_TRUE(v->isVisible()) << v->objectName().toStdString();
        EXPECT_FALSE(v->isEnabled()) << v->objectName().toStdString();
    }
    EXPECT_EQ(o.principale->ImmagineRicevitore(1), indicatore::REL);
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();

    // A relay switched on from the card table reaches the card, and the read-back shows it.
    d.uscite.AccendiRelay(2, 48);
    EXPECT_EQ(s2.porta(1, 258), 128);
    d.uscite.tim.TimInput(2)->scatta();
    EXPECT_EQ(b.Punti[48].Stato, -1);
}

TEST_F(RelayPostazione, WithoutARelayLineTheCardsAreNotStarted) {
    auto p = avvia();
    const test::Proprietari o = test::Di(*p);
    EXPECT_EQ(o.dispositivi.schede.NumSchedeIO(), 0);
    EXPECT_TRUE(o.dispositivi.driver.Simulata(1)->chiamate().isEmpty());
    EXPECT_FALSE(o.principale->ui().relaymnu->isVisible());
    EXPECT_FALSE(o.principale->ui().LedMnu->isVisible());
}

} // namespace
} // namespace korb
