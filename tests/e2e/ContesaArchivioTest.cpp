// The events database under contention, in a whole workstation running on its own timers: a
// server polls six boards of the simulated receiver over a pseudo-terminal, with its main tick
// running, while a second connection (another workstation's archive job, a compaction, a long
// transfer) holds ekorb.mdb in an exclusive transaction for seconds. The receiver raises an
// alarm on one board after another meanwhile. The lines must go on polling at their pace and
// the alarms reach the reception lists at once; once the file is free the rows must be there
// in the order the alarms came, each once.
#include "app/Postazione.h"
#include "events/ListeEventi.h"
#include "lines/FrmComm.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/RicevitoreSimulato.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::B;

constexpr int Schede = 6;
int16_t Scheda(int i) { return int16_t(2 + i); }       // boards 3..8
int16_t Pannello(int i) { return int16_t(20 + i); }    // panels 21..26

// The gaps between consecutive polls, in ms.
struct Passo {
    QList<qint64> intervalli;
    qint64 massimo() const { return intervalli.isEmpty() ? 0 : *std::max_element(intervalli.begin(), intervalli.end()); }
    double medio() const {
        if (intervalli.isEmpty()) return 0;
        qint64 somma = 0;
        for (qint64 v : intervalli) somma += v;
        return double(somma) / double(intervalli.size());
    }
};

class ContesaArchivio : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.aperto());
        test::ConfigurazioneProva c;
        test::LineaRicevitoreProva linea{1, pty.dispositivo(), {}};
        for (int i = 1; i <= Schede; ++i)
            linea.schede.push_back({Scheda(i), {Pannello(i), 0, 8, QStringLiteral("Filiale %1").arg(i)}});
        c.ricevitori = {linea};
        c.parametri = {{1, 20}, {8, 10}};   // the line ticks every 20 ms, the main tick every 10 ms
        c.popup = false;
        c.stampa = false;
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
        for (int i = 1; i <= Schede; ++i) ricevitore.scheda(Scheda(i)).record = {B({0x08, 0x00, 0x00, 0x00})};
    }

    // Runs the event loop for `ms`, the receiver answering every poll at once; the gaps between
    // the polls it read go into `passo`, and `ogni` runs on every turn.
    void gira(int ms, Passo* passo = nullptr, const std::function<void()>& ogni = {}) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const int prima = int(ricevitore.ricevuti.size());
            ricevitore.servi(0);
            if (int(ricevitore.ricevuti.size()) > prima) {
                const qint64 adesso = orologio.elapsed();
                if (passo && ultimoPoll >= 0) passo->intervalli << adesso - ultimoPoll;
                ultimoPoll = adesso;
            }
            if (ogni) ogni();
            QThread::usleep(200);
        }
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    test::PseudoTerminale pty;
    test::RicevitoreSimulato ricevitore{pty};
    QElapsedTimer orologio;
    qint64 ultimoPoll = -1;
};

TEST_F(ContesaArchivio, AnExclusiveLockForSecondsNeitherSlowsThePollingNorLosesOrDoublesARow) {
    auto p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(p->Avvia());
    ASSERT_TRUE(o.linee.comm && o.eventi.listeEventi);
    orologio.start();
    gira(300);   // the start timer starts the main tick; the lines settle
    ASSERT_TRUE(o.tick.attivo());
    ASSERT_GT(ricevitore.ricevuti.size(), 3) << log.riassunto().toStdString();

    Passo libero, bloccato;
    gira(1500, &libero);

    Database altro;
    ASSERT_TRUE(altro.apri(dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
    ASSERT_TRUE(altro.esegui("BEGIN EXCLUSIVE").ok());
    ASSERT_TRUE(altro.esegui("INSERT INTO eventi (TipoEvento, NumZona) VALUES (99, 0)").ok());

    // An alarm every 400 ms, zone 5 of the next board; each must reach the lists soon after.
    QElapsedTimer t;
    t.start();
    int allarmi = 0;
    const int righeLista = o.eventi.listeEventi->NumRighe();
    QList<qint64> ritardi;   // from the alarm to its row in the reception lists
    qint64 allarmeDa = 0;
    gira(3000, &bloccato, [&] {
        if (allarmi > int(ritardi.size()) && o.eventi.listeEventi->NumRighe() >= righeLista + allarmi)
            ritardi << t.elapsed() - allarmeDa;
        if (allarmi < Schede && t.elapsed() >= 200 + 400 * allarmi && allarmi == int(ritardi.size())) {
            ++allarmi;
            ricevitore.scheda(Scheda(allarmi)).record = {B({0x0B, 0x00, 0x07, 0x05})};
            allarmeDa = t.elapsed();
        }
    });
    EXPECT_EQ(allarmi, Schede);
    EXPECT_EQ(o.archivio.eventi->righeInAttesa(), Schede);
    {
        Recordset passate;   // read through the connection that holds the file
        ASSERT_TRUE(passate.apriSnapshot(altro, "SELECT * FROM eventi WHERE TipoEvento = 12").ok());
        EXPECT_EQ(passate.RecordCount(), 0) << "nothing got past the lock";
    }
    altro.esegui("ROLLBACK");
    altro.chiudi();
    gira(500);

    std::printf("contention: polls every %.1f ms (longest gap %lld ms) with the file free, every %.1f ms (longest "
                "%lld ms) while it was held; alarms in the lists after %s ms\n",
                libero.medio(), static_cast<long long>(libero.massimo()), bloccato.medio(),
                static_cast<long long>(bloccato.massimo()),
                [&] {
                    QStringList r;
                    for (qint64 v : ritardi) r << QString::number(v);
                    return r.join(QLatin1Char(' ')).toStdString();
                }()
                    .c_str());
    RecordProperty("PollGapFreeMs", int(libero.medio()));
    RecordProperty("PollGapHeldMs", int(bloccato.medio()));
    RecordProperty("LongestPollGapHeldMs", int(bloccato.massimo()));

    // The polling kept its pace: as many polls in a second, and no stall beyond the one spell
    // of retries of the first row that met the lock (a few ms) and the usual jitter. The longest
    // gap allows a scheduling hiccup of a loaded machine (up to a few tenths of a second); a
    // write that waited on the lock would stall the polling for its seconds.
    ASSERT_GT(libero.intervalli.size(), 10);
    ASSERT_GT(bloccato.intervalli.size(), 10);
    EXPECT_LT(bloccato.medio(), libero.medio() * 1.25 + 2);
    EXPECT_LT(bloccato.massimo(), libero.massimo() + 250);
    ASSERT_EQ(ritardi.size(), Schede);
    for (qint64 r : ritardi) EXPECT_LT(r, 500);

    // The rows, in the order of the alarms, each once; the log tells the spell once.
    QStringList attese;
    for (int i = 1; i <= Schede; ++i) attese << QStringLiteral("%1 12 5").arg(Pannello(i));
    EXPECT_EQ(test::RigheEventi(dir.percorso("ekorb.mdb"), {"CodPeriferica", "TipoEvento", "NumZona"}), attese);
    EXPECT_EQ(o.archivio.eventi->righeInAttesa(), 0);
    EXPECT_EQ(log.conta("righe in attesa eventi"), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.conta("righe scritte eventi"), 1) << log.riassunto().toStdString();
}

} // namespace
} // namespace korb
