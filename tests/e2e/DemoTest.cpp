// The demo workstation of scripts/run with its simulators: the demo configuration, written by
// the same call as the demo's, started as start-up does, with the simulated receiver on a
// pseudo-terminal reached through the link in the folder and the TCP panels dialling in over
// the real network link. The scenario is stepped by the test; the line timers and the main
// tick run as in the program.
#include "app/Postazione.h"
#include "events/CodaAck.h"
#include "events/ListeEventi.h"
#include "events/Ricezione.h"
#include "lines/ComandiDiretti.h"
#include "lines/FrmComm.h"
#include "peripherals/ListaChiavi.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/SimulatoriDemo.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"

#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::aspetta;

class Demo : public ::testing::Test {
protected:
    void SetUp() override {
        const int scostamento = test::ScostamentoLibero({1011, 1012});
        ASSERT_GT(scostamento, 0);
        c = test::ConfigurazioneDemo(scostamento, test::DispositivoRicevitoreDemo(dir.percorso()));
        ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
        sim = std::make_unique<test::SimulatoriDemo>(c);
        ASSERT_TRUE(sim->aperto());
        ASSERT_TRUE(sim->collegaDispositivo(dir.percorso(test::LinkRicevitoreDemo)).ok());
        sim->diario = [this](const QString& r) { diario << r; };

        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        sim->avvia(0);   // the receiver and the dialling; the test steps the scenario
        ASSERT_TRUE(aspetta([&] { return sim->stazioniCollegate() == 2; }, 10000)) << log.riassunto().toStdString();
    }

    // The active events as "type panel-description" texts.
    QStringList lista() const {
        QStringList l;
        const ListeEventi& e = o().eventi.ricezione->Eventi();
        for (int i = 0; i < e.NumRighe(); ++i) l << e.ListaEventi(i);
        return l;
    }
    // Steps the scenario `n` times, each step held until the line has polled every board
    // twice, then waits for `fatto`.
    void passi(int n, const std::function<bool()>& fatto) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(sim->passo());
            const int prima = sim->frameLetti();
            ASSERT_TRUE(aspetta([&] { return sim->frameLetti() >= prima + 6; }, 5000));
        }
        ASSERT_TRUE(aspetta(fatto, 20000)) << lista().join(" / ").toStdString() << "\n"
                                           << diario.join("\n").toStdString() << "\n"
                                           << log.riassunto().toStdString();
    }
    // The events rows of type `tipo`.
    int righeDiTipo(const QString& tipo) const {
        return int(test::RigheEventi(dir.percorso("ekorb.mdb"), {"TipoEvento"}, "TipoEvento = " + tipo).size());
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    test::ConfigurazioneProva c;
    std::unique_ptr<test::SimulatoriDemo> sim;
    // The owners of the workstation.
    test::Proprietari o() const { return test::Di(*p); }
    std::unique_ptr<Postazione> p;
    QStringList diario;
};

TEST_F(Demo, TheFolderLinkPointsAtTheReceiversPseudoTerminal) {
    const QFileInfo link(dir.percorso(test::LinkRicevitoreDemo));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), sim->dispositivo());
    // A second start replaces the link of the first.
    EXPECT_TRUE(sim->collegaDispositivo(dir.percorso(test::LinkRicevitoreDemo)).ok());
    // A file of the site's own is never replaced.
    EXPECT_FALSE(sim->collegaDispositivo(dir.percorso("cfg.MDB")).ok());
    EXPECT_TRUE(QFileInfo(dir.percorso("cfg.MDB")).isFile());
}

// One cycle of the scenario on all five panels: the alarms reach the archive, the active-event
// list (raising the reception window) and, for the panel whose zones ask for it, the
// acknowledgement queue; their restores clear the list; then the faults and their restores.
TEST_F(Demo, AlarmsAndFaultsOfEveryPanelReachTheListAndTheirRestoresClearIt) {
    ASSERT_NO_FATAL_FAILURE(passi(5, [&] { return lista().size() == 5; }));
    EXPECT_EQ(righeDiTipo("12"), 5);
    EXPECT_TRUE(o().eventi.ricezione->RicezioneAperta);
    for (const char* nome : {"Banca centrale", "Ufficio postale", "Museo civico", "Filiale nord", "Magazzino porto"})
        EXPECT_EQ(lista().filter(QString::fromLatin1(nome)).size(), 1) << nome << ": " << lista().join(" / ").toStdString();
    EXPECT_TRUE(o().eventi.codaAck->Conta() == 1 || o().eventi.codaAck->AckAperto());

    // The restores; a receiver-bus panel drops its alarm memory first (archived), and its reset
    // at the next step ends both.
    ASSERT_NO_FATAL_FAILURE(passi(5, [&] { return lista().isEmpty(); }));
    EXPECT_EQ(righeDiTipo("13"), 3);
    EXPECT_EQ(righeDiTipo("12"), 5);

    // The faults: the TCP panels send a panel fault, the receiver-bus boards fall silent.
    ASSERT_NO_FATAL_FAILURE(passi(5, [&] { return lista().size() == 5; }));
    EXPECT_EQ(righeDiTipo("9"), 2);
    EXPECT_EQ(righeDiTipo("21"), 3);
    ASSERT_NO_FATAL_FAILURE(passi(5, [&] { return lista().isEmpty(); }));

    // The next cycle raises its alarms at the next zone.
    ASSERT_NO_FATAL_FAILURE(passi(1, [&] { return lista().size() == 1; }));
    EXPECT_EQ(diario.last(), "Banca centrale: alarm at zone 2");
    EXPECT_EQ(righeDiTipo("12"), 6);
}

// A command for a TCP panel reaches its simulator, which writes the record it received to
// the diary (the demo's log), as it came: the "@" command of "Filiale nord".
TEST_F(Demo, ATcpPanelWritesEachRecordItReceivesToTheDiary) {
    const int16_t k = o().periferiche.chiavi->GetKeyPAD(2, 11, 0);
    ASSERT_GE(k, 1);
    o().linee.comandi->InviaComandoAt(k);
    ASSERT_TRUE(aspetta([&] { return !diario.filter("record received").isEmpty(); }, 5000)) << log.riassunto().toStdString();
    EXPECT_EQ(diario.filter("record received"), QStringList{"Filiale nord: record received \"05826p\""});
}

} // namespace
} // namespace korb
