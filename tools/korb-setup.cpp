// korb-setup <folder>: writes the empty databases of a new installation into the folder.
// Existing files are never overwritten: each is refused and reported, and the exit status
// is 1 when any file was refused or could not be written.
//
// korb-setup --password: reads one password from the first line of standard input and
// prints its stored form (for the PasswordDebug setting of cfg.MDB). The password is never
// written anywhere else; an empty one prints nothing and the exit status is 1.
#include "app/Installazione.h"
#include "operators/PasswordOperatore.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() == 2 && argomenti.at(1) == QLatin1String("--password")) {
        QTextStream in(stdin);
        const QString codificata = korb::ImprontaPassword(in.readLine());
        if (codificata.isEmpty()) {
            err << "no password read\n";
            return 1;
        }
        out << codificata << '\n';
        return 0;
    }
    if (argomenti.size() != 2) {
        err << "usage: korb-setup <folder>\n       korb-setup --password < password\n";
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
