// The workstation program killed in the middle of a burst. The real program runs as a child
// process in a configuration folder written by the test writer (its current folder), under
// offscreen Qt, with one TCP line of ten stations; the test's stations dial it on loopback and
// feed alarms faster than one line tick. Just before the kill the test reads the archived
// rows; after it the events database must pass its integrity check and hold every one of
// them exactly once, also after the program was started again and archived a new alarm.
#include "platform/LinkRete.h"
#include "tests/e2e/ProgrammaKorb.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/StazioneTcpFinta.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <cstdio>

namespace korb {
namespace {

using test::aspetta;

constexpr int Stazioni = 10;
constexpr int ZoneRaffica = 100;          // alarms per station in the burst
constexpr int ZonaDopo = ZoneRaffica + 1;   // the alarm after the restart

int16_t Scheda(int i) { return int16_t(10 + i); }
int16_t Pannello(int i) { return int16_t(100 + i); }

QByteArray Allarme(int scheda, int zona) {
    return QByteArray::number(scheda).rightJustified(3, '0') + "0E012" + QByteArray::number(zona).rightJustified(3, '0') +
           "14:0519122026";
}

// Reads ekorb.mdb through a connection of its own, closed before returning, so that the
// program's locked-file probe at start never finds the test holding the file.
class LetturaEventi {
public:
    explicit LetturaEventi(QString file) : file_(std::move(file)) {}

    // The zone-alarm rows as (panel, zone) -> how many times; false when the file could not
    // be read.
    bool allarmi(QMap<QPair<int, int>, int>& righe) const {
        righe.clear();
        return esegui("SELECT CodPeriferica, NumZona FROM eventi WHERE TipoEvento = 12", [&](QSqlQuery& q) {
            while (q.next()) ++righe[{q.value(0).toInt(), q.value(1).toInt()}];
        });
    }
    int conta() const {
        int n = -1;
        esegui("SELECT COUNT(*) FROM eventi WHERE TipoEvento = 12", [&](QSqlQuery& q) {
            if (q.next()) n = q.value(0).toInt();
        });
        return n;
    }
    QString integrita() const {
        QStringList r;
        esegui("PRAGMA integrity_check", [&](QSqlQuery& q) {
            while (q.next()) r << q.value(0).toString();
        });
        return r.join(QLatin1Char(' '));
    }

private:
    bool esegui(const char* sql, const std::function<void(QSqlQuery&)>& leggi) const {
        return test::InterrogaFile(file_, QString::fromLatin1(sql), leggi);
    }
    QString file_;
};

class CrashPostazione : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<int> porte;
        for (int i = 1; i <= Stazioni; ++i) {
            c.tcp.resize(1);
            c.tcp[0].idSeriale = 1;
            c.tcp[0].stazioni.push_back({Scheda(i), {Pannello(i), 0, ZonaDopo, QStringLiteral("Filiale %1").arg(i)}, {}});
            porte.push_back(1000 + Scheda(i));
        }
        c.scostamentoPorte = test::ScostamentoLibero(porte);
        ASSERT_GT(c.scostamentoPorte, 0);
        c.parametri = {{1, 20}, {8, 1}};   // the main tick every millisecond: dispatch keeps up
        c.popup = false;
        c.stampa = false;
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    void avviaProgramma() {
        ASSERT_NO_FATAL_FAILURE(korb.avvia(dir.percorso()));
    }
    // Dials every station, again while the program is still starting and refuses.
    void collega(std::vector<std::unique_ptr<test::StazioneTcpFinta>>& s, int quante) {
        s.clear();
        for (int i = 1; i <= quante; ++i)
            s.push_back(std::make_unique<test::StazioneTcpFinta>(IdentitaStazionePannello(Scheda(i)), c.chiaveLink));
        QElapsedTimer t;
        t.start();
        for (int i = 1; i <= quante; ++i) {
            test::StazioneTcpFinta& st = *s[size_t(i - 1)];
            while (!st.cifrata()) {
                ASSERT_LT(t.elapsed(), 30000) << "station " << i << " never linked\n" << uscita().toStdString();
                ASSERT_EQ(korb.state(), QProcess::Running) << uscita().toStdString();
                st.collega(quint16(test::PortaStazione(c, Scheda(i))));
                st.aspettaCifrata(1000);
            }
        }
    }
    std::string uscitaStd() { return uscita().toStdString(); }
    QString uscita() {
        testo_ += QString::fromLocal8Bit(korb.readAll());
        return testo_.right(4000);
    }

    test::CartellaTemporanea dir;
    test::ConfigurazioneProva c;
    test::ProgrammaKorb korb;
    QString testo_;
};

TEST_F(CrashPostazione, AKillInTheMiddleOfABurstLosesNoArchivedEventAndTheDatabaseStaysSound) {
    const LetturaEventi lettura(dir.percorso("ekorb.mdb"));
    ASSERT_NO_FATAL_FAILURE(avviaProgramma());
    std::vector<std::unique_ptr<test::StazioneTcpFinta>> stazioni;
    ASSERT_NO_FATAL_FAILURE(collega(stazioni, Stazioni));

    // The burst, paced at 10 alarms every 20 ms (one per station and zone in turn), faster
    // than a line tick; the kill comes in its middle, once half of it was sent and a third
    // archived.
    constexpr int Totale = Stazioni * ZoneRaffica;
    int inviati = 0, archiviati = 0;
    QElapsedTimer t, controllo;
    t.start();
    controllo.start();
    while (inviati < Totale / 2 || archiviati < Totale / 3) {
        ASSERT_LT(t.elapsed(), 45000) << archiviati << " archived of " << inviati << " sent\n" << uscitaStd();
        ASSERT_EQ(korb.state(), QProcess::Running) << uscitaStd();
        for (int n = 0; n < 10 && inviati < Totale; ++n, ++inviati) {
            const int i = inviati % Stazioni + 1, z = inviati / Stazioni + 1;
            stazioni[size_t(i - 1)]->invia(Allarme(Scheda(i), z));
        }
        const qint64 fine = t.elapsed() + 20;
        while (t.elapsed() < fine) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (controllo.elapsed() >= 100) {
            archiviati = std::max(lettura.conta(), 0);
            controllo.restart();
        }
    }
    // The rows archived just before the kill.
    QMap<QPair<int, int>, int> prima;
    ASSERT_TRUE(lettura.allarmi(prima));
    const qint64 durata = t.elapsed();
    korb.kill();
    ASSERT_TRUE(korb.waitForFinished(10000));
    EXPECT_EQ(korb.exitStatus(), QProcess::CrashExit);
    const bool giornale = QFile::exists(dir.percorso("ekorb.mdb-journal"));

    EXPECT_EQ(lettura.integrita(), "ok");
    QMap<QPair<int, int>, int> dopo;
    ASSERT_TRUE(lettura.allarmi(dopo));
    for (auto it = prima.cbegin(); it != prima.cend(); ++it) {
        EXPECT_EQ(it.value(), 1) << "panel " << it.key().first << " zone " << it.key().second;
        EXPECT_EQ(dopo.value(it.key()), 1) << "panel " << it.key().first << " zone " << it.key().second;
    }
    int righeDopo = 0;
    for (auto it = dopo.cbegin(); it != dopo.cend(); ++it) {
        EXPECT_EQ(it.value(), 1) << "panel " << it.key().first << " zone " << it.key().second;
        EXPECT_TRUE(it.key().first > 100 && it.key().first <= 100 + Stazioni && it.key().second >= 1 &&
                    it.key().second <= ZoneRaffica)
            << "panel " << it.key().first << " zone " << it.key().second;
        righeDopo += it.value();
    }
    // The records the stations had sent that were not archived: on their way through the
    // sockets, or accepted by the line and not yet written when the kill came.
    const int nonArchiviati = inviati - righeDopo;
    RecordProperty("Sent", inviati);
    RecordProperty("ArchivedBeforeKill", int(prima.size()));
    RecordProperty("ArchivedAfterKill", righeDopo);
    RecordProperty("SentNotArchived", nonArchiviati);
    std::printf("crash: %d alarms sent in %lld ms, %d archived when read before the kill (%.0f per second), %d in the "
                "file after it, %d sent but not archived; rollback journal left: %s\n",
                inviati, static_cast<long long>(durata), int(prima.size()),
                durata ? 1000.0 * double(prima.size()) / double(durata) : 0.0, righeDopo, nonArchiviati,
                giornale ? "yes" : "no");
    EXPECT_GE(nonArchiviati, 0);

    // Started again: the program opens the file and archives a new alarm next to the old rows.
    stazioni.clear();
    ASSERT_NO_FATAL_FAILURE(avviaProgramma());
    ASSERT_NO_FATAL_FAILURE(collega(stazioni, 1));
    stazioni[0]->invia(Allarme(Scheda(1), ZonaDopo));
    QMap<QPair<int, int>, int> riavvio;
    EXPECT_TRUE(aspetta([&] { return lettura.allarmi(riavvio) && riavvio.contains({Pannello(1), ZonaDopo}); }, 20000))
        << uscitaStd();
    stazioni.clear();
    korb.kill();
    ASSERT_TRUE(korb.waitForFinished(10000));
    EXPECT_EQ(lettura.integrita(), "ok");
    ASSERT_TRUE(lettura.allarmi(riavvio));
    QMap<QPair<int, int>, int> atteso = dopo;
    atteso[{Pannello(1), ZonaDopo}] = 1;
    EXPECT_EQ(riavvio, atteso);
}

} // namespace
} // namespace korb
