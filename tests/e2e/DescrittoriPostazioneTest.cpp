// The workstation program with few file descriptors left. The real program runs as a child
// process in a configuration folder written by the test writer, with one TCP line of ten
// stations, two of them linked; once it runs, the test lowers the program's descriptor limit (prlimit on the
// child) and floods the stations' ports from their own configured address with connections
// that never start their handshake. The events database and the log must keep working: an
// alarm of a linked panel is archived and the refusals reach the log file, while the program
// never uses the descriptors it keeps in reserve.
#include "platform/LinkRete.h"
#include "tests/e2e/ProgrammaKorb.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/StazioneTcpFinta.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>

namespace korb {
namespace {

using test::aspetta;

constexpr int Stazioni = 10;   // boards 11..20, panels 101..110
constexpr int16_t SchedaA = 11, SchedaB = 12;
constexpr int16_t PannelloA = 101, PannelloB = 102;

QByteArray Allarme(int scheda, int zona) {
    return QByteArray::number(scheda).rightJustified(3, '0') + "0E012" + QByteArray::number(zona).rightJustified(3, '0') +
           "14:0519122026";
}

// The descriptors the process `pid` holds open; -1 when they cannot be read.
int DescrittoriAperti(qint64 pid) {
    DIR* d = opendir(QStringLiteral("/proc/%1/fd").arg(pid).toLocal8Bit().constData());
    if (!d) return -1;
    int n = 0;
    while (const dirent* e = readdir(d))
        if (e->d_name[0] != '.') ++n;
    closedir(d);
    return n;
}

bool LimitaDescrittori(qint64 pid, rlim_t soft) {
    rlimit attuale{};
    if (prlimit(pid_t(pid), RLIMIT_NOFILE, nullptr, &attuale) != 0) return false;
    const rlimit nuovo{soft, attuale.rlim_max};
    return prlimit(pid_t(pid), RLIMIT_NOFILE, &nuovo, nullptr) == 0;
}

class DescrittoriPostazione : public ::testing::Test {
protected:
    void SetUp() override {
        c.tcp.resize(1);
        c.tcp[0].idSeriale = 1;
        std::vector<int> porte;
        for (int i = 0; i < Stazioni; ++i) {
            c.tcp[0].stazioni.push_back({int16_t(SchedaA + i), {int16_t(PannelloA + i), 0, 8, QStringLiteral("Filiale %1").arg(i)}, {}});
            porte.push_back(1000 + SchedaA + i);
        }
        c.scostamentoPorte = test::ScostamentoLibero(porte);
        ASSERT_GT(c.scostamentoPorte, 0);
        c.parametri = {{1, 20}, {8, 1}};
        c.popup = false;
        c.stampa = false;
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    void avviaProgramma() {
        ASSERT_NO_FATAL_FAILURE(korb.avvia(dir.percorso()));
    }
    // Dials until the station is linked, also while the program is still starting.
    bool collega(test::StazioneTcpFinta& st, int16_t scheda, int ms) {
        QElapsedTimer t;
        t.start();
        while (!st.cifrata() && t.elapsed() < ms && korb.state() == QProcess::Running) {
            st.collega(quint16(test::PortaStazione(c, scheda)));
            st.aspettaCifrata(1000);
        }
        return st.cifrata();
    }
    int allarmi(int pannello) {
        int n = -1;
        test::InterrogaFile(dir.percorso("ekorb.mdb"),
                            QStringLiteral("SELECT COUNT(*) FROM eventi WHERE TipoEvento = 12 AND CodPeriferica = %1").arg(pannello),
                            [&](QSqlQuery& q) {
                                if (q.next()) n = q.value(0).toInt();
                            });
        return n;
    }
    QString registro() {
        QFile f(dir.percorso(QStringLiteral("korb-%1.log").arg(QDate::currentDate().toString("yyyyMMdd"))));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    std::string uscita() {
        testo_ += QString::fromLocal8Bit(korb.readAll());
        return testo_.right(4000).toStdString();
    }

    test::CartellaTemporanea dir;
    test::ConfigurazioneProva c;
    test::ProgrammaKorb korb;
    QString testo_;
};

TEST_F(DescrittoriPostazione, AFloodWithFewDescriptorsLeftKeepsTheEventsDatabaseAndTheLogWorking) {
    ASSERT_NO_FATAL_FAILURE(avviaProgramma());
    test::StazioneTcpFinta a(IdentitaStazionePannello(SchedaA), c.chiaveLink), b(IdentitaStazionePannello(SchedaB), c.chiaveLink);
    ASSERT_TRUE(collega(a, SchedaA, 30000)) << uscita();
    ASSERT_TRUE(collega(b, SchedaB, 5000)) << uscita();
    a.invia(Allarme(SchedaA, 1));
    b.invia(Allarme(SchedaB, 1));
    ASSERT_TRUE(aspetta([&] { return allarmi(PannelloA) == 1 && allarmi(PannelloB) == 1; }, 10000)) << uscita();
    // What the first alarms start (windows, threads) settles before the descriptors are counted.
    aspetta([] { return false; }, 2000);
    const qint64 pid = korb.processId();
    const int base = DescrittoriAperti(pid);
    ASSERT_GT(base, 0);
    const rlim_t limite = rlim_t(base + clsLinkRete::RiservaDescrittori + 4);
    ASSERT_TRUE(LimitaDescrittori(pid, limite));

    // The flood, on every station's port from 127.0.0.1, which they all accept panels from:
    // enough connections to take every descriptor if they were let in, each dialled again at
    // once when it is closed.
    std::vector<std::unique_ptr<QTcpSocket>> piena(10 * Stazioni);
    int massimo = 0;
    auto tieni = [&](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            for (size_t i = 0; i < piena.size(); ++i) {
                auto& s = piena[i];
                if (s && s->state() != QAbstractSocket::UnconnectedState) continue;
                s = std::make_unique<QTcpSocket>();
                s->connectToHost(QHostAddress::LocalHost, quint16(test::PortaStazione(c, int16_t(SchedaA + i % Stazioni))));
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            massimo = std::max(massimo, DescrittoriAperti(pid));
        }
    };
    tieni(1000);
    a.invia(Allarme(SchedaA, 2));
    b.invia(Allarme(SchedaB, 3));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000 && (allarmi(PannelloA) < 2 || allarmi(PannelloB) < 2)) tieni(100);
    ASSERT_EQ(korb.state(), QProcess::Running) << uscita();
    EXPECT_EQ(allarmi(PannelloA), 2) << uscita();
    EXPECT_EQ(allarmi(PannelloB), 2) << uscita();
    // The connections in their handshake stayed within the limit less the reserve, which the
    // archive and the log drew on for a moment (the journal, its folder, the log file): the
    // program never came near the limit.
    EXPECT_LE(massimo, int(limite) - clsLinkRete::RiservaDescrittori / 2) << "base " << base;
    EXPECT_TRUE(aspetta([&] { return registro().contains(QLatin1String("refused: too few file descriptors left")); }, 3000))
        << registro().right(3000).toStdString();
    piena.clear();

    EXPECT_EQ(korb.state(), QProcess::Running) << uscita();
    EXPECT_TRUE(a.cifrata() && b.cifrata());
}

} // namespace
} // namespace korb
