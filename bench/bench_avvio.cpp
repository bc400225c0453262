// Start-up of a full workstation to its first main tick: a server with 999 panels of 99 zones
// each (the most keys a workstation holds), on 33 receiver-bus lines of up to 31 boards, each
// line on a pseudo-terminal. Timed: the workstation made, its backdrop and main window loaded
// (Avvia), the start timer's event (start_Timer) and one main tick, windows shown on the
// offscreen platform. The configuration is written once, before the timing.
#include "bench/ServerBanco.h"

#include "app/Postazione.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/PseudoTerminale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <chrono>
#include <list>

namespace {

using namespace korb;

constexpr int Pannelli = 999, Zone = 99, SchedePerLinea = 31;

struct Impianto {
    Impianto() : dir(QDir::current().filePath(QStringLiteral("bench_avvio-XXXXXX"))) {
        test::ConfigurazioneProva c;
        c.parametri[8] = 100;   // the main tick, ms
        for (int codice = 1; codice <= Pannelli; ++codice) {
            const int16_t linea = int16_t((codice - 1) / SchedePerLinea + 1);
            if (c.ricevitori.size() < linea) {
                pty.emplace_back();
                c.ricevitori.push_back({linea, pty.back().dispositivo(), {}});
            }
            const int16_t scheda = int16_t((codice - 1) % SchedePerLinea + 1);
            c.ricevitori.back().schede.push_back(
                {scheda, {int16_t(codice), 0, Zone, QStringLiteral("Centrale %1").arg(codice)}});
        }
        esito = test::ScriviConfigurazione(c, dir.path());
    }
    QTemporaryDir dir;
    std::list<test::PseudoTerminale> pty;
    Esito esito;
};

// The one configuration every benchmark here starts, written on first use.
Impianto& ImpiantoCondiviso() {
    static Impianto impianto;
    return impianto;
}

// Starts the workstation `state` times; each start's time from the workstation's making to
// the end of its first main tick.
void Avvii(benchmark::State& state) {
    Impianto& impianto = ImpiantoCondiviso();
    if (!impianto.esito.ok()) {
        state.SkipWithError(impianto.esito.descrizione.toStdString().c_str());
        return;
    }
    int16_t chiavi = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Postazione::Opzioni o;
        o.PercorsoConfig = impianto.dir.path();
        auto p = std::make_unique<Postazione>(o);
        const bool avviata = p->Avvia();
        if (avviata) {
            p->start_Timer();
            test::Di(*p).tickPrincipale.Tick();
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!avviata) {
            state.SkipWithError("the workstation did not start");
            return;
        }
        chiavi = test::Di(*p).periferiche.chiavi->NumChiavi();
        p.reset();
        QCoreApplication::processEvents();
    }
    if (chiavi != Pannelli) state.SkipWithError("not every panel has its key");
    state.counters["chiavi"] = chiavi;
}

// The first start of the process, as a site's: nothing of the workstation made before.
void BM_Avvio_Primo(benchmark::State& state) { Avvii(state); }
BENCHMARK(BM_Avvio_Primo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Starts after it, in the same process.
void BM_Avvio_Successivi(benchmark::State& state) { Avvii(state); }
BENCHMARK(BM_Avvio_Successivi)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A line of /proc/<pid>/<file> that starts with `chiave`, as its first number (0 when absent).
long long ValoreProc(qint64 pid, const char* file, const QByteArray& chiave) {
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith(chiave)) return riga.mid(chiave.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// CPU time of a process in clock ticks (user + system).
long long TempoCpu(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray s = f.readAll();
    const QList<QByteArray> campi = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return campi.size() > 12 ? campi[11].toLongLong() + campi[12].toLongLong() : -1;
}

// The resident memory of the workstation program itself after its start-up on the same
// configuration: the program runs offscreen in the configuration folder; its start-up is over
// when it has used no CPU time for a second.
void BM_Avvio_Memoria(benchmark::State& state) {
    Impianto& impianto = ImpiantoCondiviso();
    if (!impianto.esito.ok()) {
        state.SkipWithError(impianto.esito.descrizione.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        QProcess korb;
        korb.setProgram(QStringLiteral(KORB_ESEGUIBILE));
        korb.setWorkingDirectory(impianto.dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        korb.setProcessEnvironment(env);
        korb.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer t;
        t.start();
        korb.start();
        if (!korb.waitForStarted(10000)) {
            state.SkipWithError("the workstation program did not start");
            return;
        }
        long long prima = -1, ferma = 0;
        while (korb.state() == QProcess::Running && t.elapsed() < 120000 && ferma < 4) {
            QThread::msleep(250);
            const long long ora = TempoCpu(korb.processId());
            // The main tick and the line timers keep using a little CPU: "no CPU" is less than
            // a tick (10 ms) per quarter second.
            ferma = ora >= 0 && prima >= 0 && ora - prima <= 1 && t.elapsed() > 2000 ? ferma + 1 : 0;
            prima = ora;
        }
        const long long kb = ValoreProc(korb.processId(), "status", "VmRSS:");
        const double secondi = double(t.elapsed()) / 1000.0;
        korb.terminate();
        if (!korb.waitForFinished(20000)) korb.kill();
        korb.waitForFinished();
        state.SetIterationTime(secondi);
        if (kb <= 0) {
            state.SkipWithError("the workstation program ended before its memory was read");
            return;
        }
        state.counters["memoria_MB"] = double(kb) / 1024.0;
    }
}
BENCHMARK(BM_Avvio_Memoria)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // Windows are made and shown as at a real start, on a platform that needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return korb::bench::EseguiBenchmark<QApplication>(argc, argv);
}
