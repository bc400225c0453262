// The workstation program. The configuration folder is the current folder at start; there
// is no command line, environment variable or registry setting.
#include "app/Postazione.h"
#include "app/SegnaliUscita.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication a(argc, argv);
    a.setQuitOnLastWindowClosed(false);   // the program ends through its exit, never by a closed window

    korb::Postazione::Opzioni o;
    o.PercorsoConfig = QDir::currentPath();
    o.erroreFatale = [](const QString& m) { QMessageBox::critical(nullptr, QStringLiteral("K-orb"), m); };
    // Shown without waiting: the lines and the main tick run meanwhile.
    o.avviso = [](const QString& m) {
        auto* b = new QMessageBox(QMessageBox::Warning, QStringLiteral("K-orb"), m, QMessageBox::Ok);
        b->setAttribute(Qt::WA_DeleteOnClose);
        b->setModal(false);
        b->show();
    };
    o.termina = [] { QCoreApplication::exit(0); };
    // A signal to end (logout, shutdown) runs the orderly exit; one that comes during the
    // start is carried out once the event loop runs. The workstation goes before the handlers.
    korb::Postazione* postazione = nullptr;
    korb::SegnaliUscita segnali([&postazione] {
        if (postazione) postazione->RichiestaUscita();
    });
    korb::Postazione p(o);
    postazione = &p;
    if (!p.Avvia()) return 1;
    return a.exec();
}
