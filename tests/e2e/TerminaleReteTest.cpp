// A server and its local terminal in two processes over the real encrypted link on loopback:
// the workstation program runs as server 01-00 in a child process, in a folder written by the
// test writer with a receiver-bus line (the simulated receiver on a pseudo-terminal, served by
// this process) and a terminal line whose station for terminal 01-02 has the receiver's panel
// assigned. This process is the terminal: its monitoring line's link answers the handshake and
// records what the server sends.
#include "events/StringaEvento.h"
#include "tests/e2e/ProgrammaKorb.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/RicevitoreSimulato.h"
#include "tests/peers/TerminaleSimulato.h"
#include "tests/support/DatiProva.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

namespace korb {
namespace {

constexpr int16_t Scheda = 3, Pannello = 7, Terminale = 2;

class TerminaleRete : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.aperto());
        c.servId = 1;
        c.numero = 0;
        c.tipoWKS = 1;
        c.ricevitori = {{1, pty.dispositivo(), {{Scheda, {Pannello, 0, 8, "Banca centrale"}}}}};
        c.ter = {{2, {{Terminale, QStringLiteral("Sala controllo"), {Pannello}}}}};
        c.parametri = {{1, 20}, {8, 20}};   // receiver-bus tick and main tick, ms
        c.popup = false;
        c.stampa = false;
        c.scostamentoPorte = test::ScostamentoLibero({1500 + Terminale});
        ASSERT_GT(c.scostamentoPorte, 0);
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
        // The board answers at rest until the test raises its alarm.
        ricevitore.scheda(Scheda).record = {test::B({0x08, 0x00, 0x00, 0x00})};
    }
    // Serves the receiver and the terminal until the terminal holds `n` messages, or `ms`.
    bool finoA(int n, int ms) {
        QElapsedTimer t;
        t.start();
        while (terminale_->ricevuti.size() < n && t.elapsed() < ms && korb.state() == QProcess::Running) {
            ricevitore.servi(0);
            terminale_->servi(5);
        }
        return terminale_->ricevuti.size() >= n;
    }
    std::string stato() {
        QString s = QStringLiteral("received:");
        for (const QByteArray& m : terminale_->ricevuti) s += QLatin1Char(' ') + QString::fromLatin1(m);
        return (s + QStringLiteral("\nserver output:\n") + QString::fromLocal8Bit(korb.readAll()).right(3000)).toStdString();
    }
    // The time and date of the archived row of type `tipo` as the 13 characters of an event.
    QByteArray oraArchiviata(int tipo) {
        QByteArray r;
        test::InterrogaFile(dir.percorso("ekorb.mdb"),
                            QStringLiteral("SELECT oraEvento, dataEvento FROM eventi WHERE TipoEvento = %1").arg(tipo), [&](QSqlQuery& q) {
                                if (q.next())
                                    r = q.value(0).toString().toLatin1() + q.value(1).toDate().toString(QStringLiteral("ddMMyyyy")).toLatin1();
                            });
        return r;
    }

    test::CartellaTemporanea dir;
    test::ConfigurazioneProva c;
    test::PseudoTerminale pty;
    test::RicevitoreSimulato ricevitore{pty};
    std::unique_ptr<test::TerminaleSimulato> terminale_;
    test::ProgrammaKorb korb;   // killed first, when it still runs
};

TEST_F(TerminaleRete, TheTerminalIsOfferedTheLinkGetsItsListAndThePanelsAlarmAndRestore) {
    // The panel's change stamp, as a save would have left it.
    const QByteArray timbro = "14:0519122026";
    ASSERT_TRUE(test::EseguiSql(dir.percorso(), "Modifica.mdb",
                                "UPDATE Periferiche SET UltimaModifica = ? WHERE ServId = 1 AND codPeriferica = ?",
                                {QString::fromLatin1(timbro), Pannello})
                    .ok());

    ASSERT_NO_FATAL_FAILURE(korb.avvia(dir.percorso()));
    terminale_ = std::make_unique<test::TerminaleSimulato>(1, Terminale, 1500 + Terminale, c.scostamentoPorte, c.chiaveLink);
    test::TerminaleSimulato& terminale = *terminale_;
    ASSERT_TRUE(terminale.avvia());

    // The link offered at start (116), nothing for the terminal's own request (104) that finds
    // the station already waiting, then for its ready message (114): accepted, and the list.
    ASSERT_TRUE(finoA(5, 30000)) << stato();
    EXPECT_EQ(terminale.ricevuti.mid(0, 5),
              (QList<QByteArray>{"Q010011600000", "Q010014200000", "L091", "L09201007" + timbro, "L093"}))
        << stato();
    EXPECT_EQ(terminale.inviati, (QList<QByteArray>{"Q010210400000", "Q010211400000"}));
    terminale.servi(500);
    ASSERT_EQ(terminale.ricevuti.size(), 5) << stato();

    // Zone 5 in alarm, then at rest with the memory dropped, then the panel reset.
    const QDateTime prima = QDateTime::currentDateTime();
    ricevitore.scheda(Scheda).record = {test::B({0x0B, 0x00, 0x07, 0x05})};
    ASSERT_TRUE(finoA(6, 10000)) << stato();
    ricevitore.scheda(Scheda).record = {test::B({0x08, 0x00, 0x00, 0x00})};
    ASSERT_TRUE(finoA(7, 10000)) << stato();
    ricevitore.scheda(Scheda).record = {test::B({0x08, 0x00, 0x01, 0x00})};
    ASSERT_TRUE(finoA(9, 10000)) << stato();
    terminale.servi(500);
    const QDateTime dopo = QDateTime::currentDateTime();
    const QList<QByteArray> testi = terminale.ricevuti.mid(5);
    ASSERT_EQ(testi.size(), 4) << stato();
    EXPECT_EQ(testi[0], "P0100700E012005" + oraArchiviata(12));
    EXPECT_EQ(testi[1], "P0100700E013000" + oraArchiviata(13));
    // Restores carry the time they were decoded at.
    const QList<QByteArray> ore{GetOraeDataCorrente(prima), GetOraeDataCorrente(dopo)};
    for (int i = 2; i < 4; ++i) {
        const QByteArray atteso = i == 2 ? "P0100700R012000" : "P0100700R013000";
        EXPECT_EQ(testi[i].left(15), atteso) << testi[i].constData();
        EXPECT_TRUE(ore.contains(testi[i].mid(15))) << testi[i].constData();
        EXPECT_EQ(testi[i].size(), 28);
    }
}

} // namespace
} // namespace korb
