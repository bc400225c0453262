/*
 * Runs the relay service's start from the stored tables to the ports of simulated cards. Collega
 * has to come first, as the start reports the menu through the Intorno given there. AvviaRelay
 * then loads cards, relays and rules, initialises the cards, switches their outputs off and starts
 * a timer per card, and the tests read the results from the module, the simulated cards and the
 * counters in Intorno.
 */
#include "devices/ModuloDispositivi.h"

#include "tests/support/DatiProva.h"
#include "tests/support/InstallaModulo.h"
#include "tests/support/Supporto.h"

#include <QFile>
#include <gtest/gtest.h>

namespace korb {
namespace {

// What the module tells the rest of the workstation.
struct Intorno : MenuRelay, ServiziVideo, EsecutoreRegole, AzioniTelecomando {
    void MostraMenuRelay() override { ++menu; }
    // The comma counts the call and then returns false, so a test can check both that the call
    // arrived and that its answer was passed on.
    bool AvviaVideoCamera() override { return ++video, false; }
    bool AvviaVideoTape() override { return ++video, false; }
    int16_t NumNodi() const override { return 0; }
    Esito Esegui(int16_t, int16_t, int16_t, int16_t, int16_t) override { return {}; }
    Esito AzioneTelecomando(int16_t, int16_t, int16_t) override { return {}; }
    int menu = 0, video = 0;
};

// The same object serves all five roles. The first function gives the own server's number, 4,
// which rules without a server take.
ModuloDispositivi::Collegamenti Collegamenti(Intorno& i) {
    return {i, i, i, i, i, [] { return int16_t(4); }, [] { return int16_t(1); }, {}};
}

class AvvioRelay : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloDispositivi>(dir.percorso()))
            ASSERT_TRUE(esito.ok()) << file.toStdString();
        m.Collega(Collegamenti(intorno));
    }
    void sql(const QString& istruzione, const Parametri& p = {}) {
        const Esito e = test::EseguiSql(dir.percorso(), "Relay.MDB", istruzione, p);
        ASSERT_TRUE(e.ok()) << istruzione.toStdString() << ": " << e.descrizione.toStdString();
    }
    // The pointer is followed unchecked, so tipo must be a type the driver has a simulated card
    // for.
    SchedaIOSimulata& sim(int16_t tipo) { return *m.driver.Simulata(tipo); }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    Intorno intorno;
    ModuloDispositivi m{dir.percorso()};
};

TEST_F(AvvioRelay, AnEmptyCardTableShowsNoMenuAndStartsNoTimer) {
    EXPECT_TRUE(m.AvviaRelay());
    EXPECT_EQ(m.schede.NumSchedeIO(), 0);
    EXPECT_EQ(intorno.menu, 0);
    EXPECT_EQ(m.NumNodi(Dispositivo::Relay), 0);
    // Without a card there is no timer object to ask for, hence the null pointer.
    EXPECT_EQ(m.uscite.tim.TimInput(1), nullptr);
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

TEST_F(AvvioRelay, TheCardsAreLoadedInitialisedSwitchedOffAndReadBack) {
    sql("INSERT INTO Relvo (idrelvo, Tipo, AddrLed, Irq, Card_Index) VALUES (1, 1, '&H300', 5, 0), (2, 3, '&H310', 7, 1)");
    sql("INSERT INTO Relays (idrelvo, NumRelay, abilitato, TLed, SLed, BLed, FLed, DisAuto, Descrizione) "
        "VALUES (2, 144, -1, -1, 3, 0, 0, 0, 'Sirena')");
    sql("INSERT INTO Relay (idrelvo, NumRelay, TipoEvento, CodPeriferica, Settore, NumSensore) VALUES (2, 144, 12, 7, 0, 0)");
    // What the cards held before the start.
    sim(1).impostaPorta(0, 2, 0x5A);
    // Type 3 ports are numbered as group * 256 + port: 1281 is 5 * 256 + 1, port 1 of the last
    // group. The start has to clear this far for the loop below to pass.
    sim(3).impostaPorta(1, 1281, 0xFF);
    EXPECT_TRUE(m.AvviaRelay());
    ASSERT_EQ(m.schede.NumSchedeIO(), 2);
    EXPECT_EQ(intorno.menu, 1);
    EXPECT_EQ(m.NumNodi(Dispositivo::Relay), 1);   // the enabled relay's one rule
    const PuntoRelay& P = m.schede.ListaSchedeIO[2].Punti[144];
    EXPECT_EQ(P.Descrizione, "Sirena");
    ASSERT_EQ(P.NumRegole, 1);
    EXPECT_EQ(P.Regole[1].ServId, 4);   // a row without ServId is the own server's
    EXPECT_EQ(sim(1).inizializzate().count(0), 1u);
    EXPECT_EQ(sim(3).inizializzate().count(1), 1u);
    for (int32_t porta : {0, 1, 2}) EXPECT_EQ(sim(1).porta(0, porta), 0);
    // Six groups of three ports make 18 ports, and at eight relays a port that covers the card's
    // 144.
    for (int32_t g = 0; g < 6; ++g)
        for (int32_t porta : {0, 1, 2}) EXPECT_EQ(sim(3).porta(1, g * 256 + porta), 0);
    for (int16_t c : {1, 2}) EXPECT_EQ(m.uscite.tim.TimInput(c)->intervallo(), 1000);

    // A saved relay is registered whole: its row, its rules, the rule tree.
    PuntoRelay& Q = m.schede.ListaSchedeIO[1].Punti[2];
    Q.Descrizione = "Luci";
    Q.abilitato = -1;
    // Server 0 stands for the own server: the second module reads this rule back with 4.
    Q.Regole.aggiungi({13, 0, 9, 0, 0});
    Q.NumRegole = 1;
    EXPECT_TRUE(m.RegRelay(1, 2).ok());
    EXPECT_EQ(m.NumNodi(Dispositivo::Relay), 2);
    // A second module on the same folder starts from the files, so it sees what RegRelay stored
    // and not what m holds in memory.
    ModuloDispositivi riletto{dir.percorso()};
    Intorno altro;
    riletto.Collega(Collegamenti(altro));
    riletto.AvviaRelay();
    EXPECT_EQ(riletto.schede.ListaSchedeIO[1].Punti[2].Descrizione, "Luci");
    EXPECT_EQ(riletto.schede.ListaSchedeIO[1].Punti[2].Regole.valore(1), (RegolaAuto{13, 4, 9, 0, 0}));

    // Card 1 is of type 1 and ends at relay 24, so 25 is refused with one log entry.
    EXPECT_FALSE(m.RegRelay(1, 25).ok());
    EXPECT_EQ(log.conta("Error reg. relay "), 1) << log.riassunto().toStdString();
}

TEST_F(AvvioRelay, WithoutItsFileTheServiceRunsWithNoCardAndOneLogEntry) {
    ASSERT_TRUE(QFile::remove(dir.percorso("Relay.MDB")));
    // The start still reports success: a lost file counts as a workstation without cards, so no
    // menu is shown.
    EXPECT_TRUE(m.AvviaRelay());
    EXPECT_EQ(m.schede.NumSchedeIO(), 0);
    EXPECT_EQ(intorno.menu, 0);
    EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    EXPECT_FALSE(dir.esiste("Relay.MDB"));
}

TEST_F(AvvioRelay, TheCameraAndTapeServicesAreTheirStandIns) {
    EXPECT_FALSE(m.AvviaVideoCamera());
    EXPECT_FALSE(m.AvviaVideoTape());
    EXPECT_EQ(intorno.video, 2);
}

} // namespace
} // namespace korb
