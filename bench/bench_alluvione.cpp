// A flood of alarms through a workstation that runs as the program runs it: its own timers in
// the event loop (the demo's parameters: receiver-bus tick 20 ms, main tick 100 ms), windows
// shown offscreen, the TCP stations' records arriving over the real encrypted link on loopback.
// 2000 alarms, 40 zones on each of 50 panels (two TCP lines of 25 stations), are sent at once
// by the stations, which run in a child process (this program started again with
// "stazioni"), so that the workstation's thread does nothing but its own work. Measured from
// the moment the stations start sending: the seconds until the last alarm is archived in
// ekorb.mdb and until the last is listed in the reception window's active-event list.
#include "bench/ServerBanco.h"

#include "app/Postazione.h"
#include "events/ListeEventi.h"
#include "platform/LinkRete.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/StazioneTcpFinta.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace korb;

constexpr int Stazioni = 50, Zone = 40, Allarmi = Stazioni * Zone;
constexpr int16_t PrimaScheda = 11;

QByteArray RecordAllarme(int scheda, int zona) {
    return QByteArray::number(scheda).rightJustified(3, '0') + "0E012" + QByteArray::number(zona).rightJustified(3, '0') +
           "14:0519122026";
}

// The child: dials every station, says "pronto" once all are encrypted, sends every alarm
// when the parent writes a line, and serves the links until its input closes.
int Stazioni_(int scostamento, const QString& chiave) {
    QTextStream out(stdout);
    std::vector<std::unique_ptr<test::StazioneTcpFinta>> s;
    for (int i = 0; i < Stazioni; ++i) {
        const int16_t scheda = int16_t(PrimaScheda + i);
        s.push_back(std::make_unique<test::StazioneTcpFinta>(IdentitaStazionePannello(scheda), chiave));
        s.back()->collega(quint16(1000 + scheda + scostamento));
    }
    const bool pronte = test::aspetta([&] {
        for (auto& x : s)
            if (!x->cifrata()) return false;
        return true;
    }, 60000);
    if (!pronte) return 1;
    out << "pronto" << Qt::endl;
    // A line on our input starts the flood; the end of our input ends the child. The sockets
    // are served by the event loop meanwhile.
    QSocketNotifier ingresso(0, QSocketNotifier::Read);
    bool inviato = false;
    QObject::connect(&ingresso, &QSocketNotifier::activated, [&] {
        char b[64];
        if (::read(0, b, sizeof b) <= 0) {
            ingresso.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        if (inviato) return;
        inviato = true;
        for (int z = 1; z <= Zone; ++z)
            for (int i = 0; i < Stazioni; ++i) s[size_t(i)]->invia(RecordAllarme(PrimaScheda + i, z));
    });
    return QCoreApplication::exec();
}

int ContaRighe(const QString& file) {
    static int n = 0;
    const QString nome = QStringLiteral("alluvione-%1").arg(++n);
    int righe = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM eventi WHERE TipoEvento = 12")) && q.next())
                righe = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return righe;
}

void BM_Alluvione(benchmark::State& state) {
    for (auto _ : state) {
        test::CartellaTemporanea dir;
        test::ConfigurazioneProva c;
        std::vector<int> porte;
        for (int l = 0; l < 2; ++l) c.tcp.push_back({int16_t(1 + l), {}, QStringLiteral("Rete %1").arg(l + 1)});
        for (int i = 0; i < Stazioni; ++i) {
            const int16_t scheda = int16_t(PrimaScheda + i);
            c.tcp[size_t(i % 2)].stazioni.push_back(
                {scheda, {int16_t(100 + i), 0, Zone, QStringLiteral("Filiale %1").arg(i + 1)}, {}});
            porte.push_back(1000 + scheda);
        }
        c.scostamentoPorte = test::ScostamentoLibero(porte);
        c.parametri = {{1, 20}, {8, 100}};   // the demo's
        c.chiaveLink = QStringLiteral("chiave della centrale demo");
        c.audio = false;
        if (const Esito e = test::ScriviConfigurazione(c, dir.percorso()); !e.ok()) {
            state.SkipWithError(e.descrizione.toStdString().c_str());
            return;
        }
        auto p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso(), true));
        if (!p->Avvia()) {
            state.SkipWithError("the workstation did not start");
            return;
        }

        QProcess figlio;
        figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        figlio.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("stazioni"), QString::number(c.scostamentoPorte), c.chiaveLink});
        const bool pronto = test::aspetta([&] { return figlio.canReadLine() && figlio.readLine().startsWith("pronto"); },
                                          60000);
        if (!pronto) {
            figlio.kill();
            figlio.waitForFinished();
            state.SkipWithError("the stations did not connect");
            return;
        }

        const QString ekorb = dir.percorso("ekorb.mdb");
        QElapsedTimer t;
        double archiviati = -1, listati = -1;
        t.start();
        figlio.write("via\n");
        test::aspetta([&] {
            if (listati < 0 && test::Di(*p).eventi.listeEventi->NumRighe() >= Allarmi) listati = double(t.elapsed()) / 1000.0;
            if (archiviati < 0 && ContaRighe(ekorb) >= Allarmi) archiviati = double(t.elapsed()) / 1000.0;
            return listati >= 0 && archiviati >= 0;
        }, 900000);
        figlio.closeWriteChannel();
        if (!figlio.waitForFinished(10000)) figlio.kill();
        state.SetIterationTime(listati >= 0 ? listati : double(t.elapsed()) / 1000.0);
        if (listati < 0 || archiviati < 0) {
            state.SkipWithError("not every alarm was archived and listed");
            return;
        }
        state.counters["archivio_s"] = archiviati;
        state.counters["lista_s"] = listati;
        p.reset();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Alluvione)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && QByteArray(argv[1]) == "stazioni") {
        QCoreApplication app(argc, argv);
        return Stazioni_(QByteArray(argv[2]).toInt(), QString::fromUtf8(argv[3]));
    }
    return korb::bench::EseguiBenchmark<QApplication>(argc, argv);
}
