// The workstation program asked to end by the system (SIGTERM, as at logout or shutdown) while
// another workstation holds ekorb.mdb and alarms wait to be archived. The real program runs as
// a child process in a configuration folder written by the test writer, with one TCP line
// whose station the test dials on loopback. The program must end by itself, in order, with
// the waiting rows in its recovery file; started again with the file free, it must archive
// them in their order, each once.
#include "platform/Database.h"
#include "platform/LinkRete.h"
#include "platform/Recordset.h"
#include "tests/e2e/ProgrammaKorb.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/StazioneTcpFinta.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::aspetta;

constexpr int16_t SchedaProva = 11, PannelloProva = 101;

QByteArray Allarme(int zona) {
    return QByteArray::number(SchedaProva).rightJustified(3, '0') + "0E012" +
           QByteArray::number(zona).rightJustified(3, '0') + "14:0519122026";
}

class UscitaOrdinata : public ::testing::Test {
protected:
    void SetUp() override {
        c.tcp = {{1, {{SchedaProva, {PannelloProva, 0, 20, QStringLiteral("Filiale")}, {}}}}};
        c.scostamentoPorte = test::ScostamentoLibero({1000 + SchedaProva});
        ASSERT_GT(c.scostamentoPorte, 0);
        c.parametri = {{1, 20}, {8, 10}};
        c.popup = false;
        c.stampa = false;
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    void avvia() {
        ASSERT_NO_FATAL_FAILURE(korb.avvia(dir.percorso()));
        stazione = std::make_unique<test::StazioneTcpFinta>(IdentitaStazionePannello(SchedaProva), c.chiaveLink);
        QElapsedTimer t;
        t.start();
        while (!stazione->cifrata()) {
            ASSERT_LT(t.elapsed(), 30000) << "the station never linked\n" << uscita();
            ASSERT_EQ(korb.state(), QProcess::Running) << uscita();
            stazione->collega(quint16(test::PortaStazione(c, SchedaProva)));
            stazione->aspettaCifrata(1000);
        }
    }
    // SIGTERM, and the program's own end.
    void termina() {
        korb.terminate();
        ASSERT_TRUE(korb.waitForFinished(20000)) << uscita();
        EXPECT_EQ(korb.exitStatus(), QProcess::NormalExit) << uscita();
        EXPECT_EQ(korb.exitCode(), 0) << uscita();
        stazione.reset();
    }
    std::string uscita() {
        testo += QString::fromLocal8Bit(korb.readAll());
        return testo.right(4000).toStdString();
    }
    // The zones of the alarm rows of `file`, in table order.
    QStringList allarmi(const QString& file) { return test::RigheEventi(file, {"NumZona"}, "TipoEvento = 12"); }
    // The program's log of today, as text.
    QString registro() {
        QFile f(dir.percorso(QStringLiteral("korb-%1.log").arg(QDate::currentDate().toString("yyyyMMdd"))));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    test::CartellaTemporanea dir;
    test::ConfigurazioneProva c;
    test::ProgrammaKorb korb;
    QString testo;
    std::unique_ptr<test::StazioneTcpFinta> stazione;
};

TEST_F(UscitaOrdinata, ASigtermWithRowsWaitingEndsInOrderAndTheNextStartArchivesThem) {
    const QString eventi = dir.percorso("ekorb.mdb");
    const QString recupero = dir.percorso("ekorb-recupero-0102.mdb");
    ASSERT_NO_FATAL_FAILURE(avvia());
    stazione->invia(Allarme(1));
    ASSERT_TRUE(aspetta([&] { return allarmi(eventi) == QStringList{"1"}; }, 10000)) << uscita();

    // Another workstation takes the file; four alarms come meanwhile and wait.
    Database altro;
    ASSERT_TRUE(altro.apri(eventi, Durata::CartellaDati).ok());
    ASSERT_TRUE(altro.esegui("BEGIN EXCLUSIVE").ok());
    for (int z = 2; z <= 5; ++z) {
        stazione->invia(Allarme(z));
        aspetta([] { return false; }, 100);
    }
    ASSERT_TRUE(aspetta([&] { return registro().contains("righe in attesa eventi"); }, 10000)) << uscita();
    aspetta([] { return false; }, 1000);   // the last of them decoded too

    ASSERT_NO_FATAL_FAILURE(termina());
    EXPECT_EQ(allarmi(recupero), (QStringList{"2", "3", "4", "5"}));
    EXPECT_TRUE(registro().contains("righe in recupero eventi: " + QDir(dir.percorso()).filePath("ekorb-recupero-0102.mdb")))
        << registro().toStdString();
    {
        Recordset r;   // read through the connection that holds the file
        ASSERT_TRUE(r.apriSnapshot(altro, "SELECT NumZona FROM eventi WHERE TipoEvento = 12").ok());
        EXPECT_EQ(r.RecordCount(), 1);
    }
    altro.esegui("ROLLBACK");
    altro.chiudi();

    // Started again with the file free: the waiting alarms go in first, in order, then a new one.
    ASSERT_NO_FATAL_FAILURE(avvia());
    EXPECT_TRUE(aspetta([&] { return !QFile::exists(recupero); }, 10000)) << uscita();
    EXPECT_EQ(allarmi(eventi), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(registro().contains("righe recuperate eventi")) << registro().toStdString();
    stazione->invia(Allarme(6));
    EXPECT_TRUE(aspetta([&] { return allarmi(eventi).size() == 6; }, 10000)) << uscita();
    ASSERT_NO_FATAL_FAILURE(termina());
    EXPECT_EQ(allarmi(eventi), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_FALSE(QFile::exists(recupero));
}

} // namespace
} // namespace korb
