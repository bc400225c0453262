// korb-setup <folder>: writes the empty databases of a new installation into the folder.
// Existing files are never overwritten: each is refused and reported, and the exit status
// is 1 when any file was refused or could not be written.
#include "app/Installazione.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() != 2) {
        err << "usage: korb-setup <folder>\n";
        return 2;
    }
    int stato = 0;
    for (const auto& [file, esito] : korb::InstallaDatabase(argomenti.at(1))) {
        if (esito.ok()) {
            out << "written " << file << '\n';
        } else {
            err << "not written " << file << ": " << esito.descrizione << " (" << esito.numero << ")\n";
            stato = 1;
        }
    }
    return stato;
}
