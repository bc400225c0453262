// The workstation program. The configuration folder is the current folder at start; there
// is no command line, environment variable or registry setting.
#include "app/Postazione.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication a(argc, argv);
    a.setQuitOnLastWindowClosed(false);   // the program ends through its exit, never by a closed window

    korb::Postazione::Opzioni o;
    o.PercorsoConfig = QDir::currentPath();
    o.erroreFatale = [](const QString& m) { QMessageBox::critical(nullptr, QStringLiteral("K-orb"), m); };
    o.termina = [] { QCoreApplication::exit(0); };
    korb::Postazione postazione(o);
    if (!postazione.Avvia()) return 1;
    return a.exec();
}
