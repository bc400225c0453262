// korb-demo: the demo configuration and the simulated devices behind it.
//
//   korb-demo configura <folder> [<demo folder>]
//                                           writes the demo configuration into a new folder,
//                                           for use in <demo folder> (default: the same), where
//                                           it names the receiver's link by its absolute path
//   korb-demo simula <folder> [period ms]   runs the simulated receiver and TCP panels of the
//                                           folder's configuration until stopped (SIGTERM,
//                                           SIGINT); a scenario step every period (3000)
//
// `simula` makes the folder's configuration name the folder's link "ricevitore" by its
// absolute path (a folder written by an older demo, or moved, names another one), points the
// link at its pseudo-terminal, prints "ready" on its own line once that is done, and then one
// line per scenario action.
#include "platform/Impostazioni.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/SimulatoriDemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTime>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int segnali[2] = {-1, -1};

void gestore(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(segnali[1], &c, 1);
}

int Configura(const QString& cartella, const QString& cartellaDemo, QTextStream& out, QTextStream& err) {
    // The stations' ports must be free now; the demo keeps its offset afterwards.
    const int scostamento = korb::test::ScostamentoLibero({1011, 1012});
    if (scostamento <= 0) {
        err << "korb-demo: no free TCP ports for the stations\n";
        return 1;
    }
    const korb::Esito e = korb::test::ScriviConfigurazione(
        korb::test::ConfigurazioneDemo(scostamento, korb::test::DispositivoRicevitoreDemo(cartellaDemo)), cartella);
    if (!e.ok()) {
        err << "korb-demo: " << e.descrizione << '\n';
        return 1;
    }
    out << "korb-demo: demo configuration written in " << cartella << '\n';
    return 0;
}

int Simula(const QString& cartella, int periodoMs, QTextStream& out, QTextStream& err) {
    if (korb::Esito e = korb::test::PuntaRicevitoreDemo(cartella); !e.ok()) {
        err << "korb-demo: " << e.descrizione << '\n';
        return 1;
    }
    korb::Impostazioni imp;
    if (korb::Esito e = imp.carica(QDir(cartella).filePath(QStringLiteral("cfg.MDB"))); !e.ok()) {
        err << "korb-demo: " << e.descrizione << '\n';
        return 1;
    }
    korb::test::ConfigurazioneProva c =
        korb::test::ConfigurazioneDemo(imp.ScostamentoPorte(), korb::test::DispositivoRicevitoreDemo(cartella));
    c.chiaveLink = imp.ChiaveLinkPredefinita();
    korb::test::SimulatoriDemo simulatori(c);
    if (!simulatori.aperto()) {
        err << "korb-demo: no pseudo-terminal\n";
        return 1;
    }
    if (korb::Esito e = simulatori.collegaDispositivo(QDir(cartella).filePath(korb::test::LinkRicevitoreDemo)); !e.ok()) {
        err << "korb-demo: " << e.descrizione << '\n';
        return 1;
    }
    simulatori.diario = [&out](const QString& riga) {
        out << QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) << ' ' << riga << Qt::endl;
    };
    // The signals end the event loop through a socket pair, outside the signal handler.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, segnali) != 0) {
        err << "korb-demo: no socket pair\n";
        return 1;
    }
    QSocketNotifier avviso(segnali[0], QSocketNotifier::Read);
    QObject::connect(&avviso, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    std::signal(SIGTERM, gestore);
    std::signal(SIGINT, gestore);
    std::signal(SIGHUP, gestore);

    simulatori.avvia(periodoMs);
    out << "ready" << Qt::endl;
    const int stato = QCoreApplication::exec();
    simulatori.ferma();
    QFile::remove(QDir(cartella).filePath(korb::test::LinkRicevitoreDemo));
    return stato;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList a = app.arguments();
    if ((a.size() == 3 || a.size() == 4) && a[1] == QLatin1String("configura"))
        return Configura(a[2], a.size() == 4 ? a[3] : a[2], out, err);
    if ((a.size() == 3 || a.size() == 4) && a[1] == QLatin1String("simula")) {
        bool ok = true;
        const int periodo = a.size() == 4 ? a[3].toInt(&ok) : 3000;
        if (ok && periodo >= 1000) return Simula(a[2], periodo, out, err);
    }
    err << "usage: korb-demo configura <folder> [<demo folder>]\n"
           "       korb-demo simula <folder> [period ms, at least 1000]\n";
    return 2;
}
