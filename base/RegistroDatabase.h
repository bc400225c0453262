#pragma once
// The empty databases of a new installation, which the set-up tool (korb-setup) writes from
// their schemas. Each module declares the files it owns (its Database routine); the registry
// collects them, and a later subsystem adds its database in its own module, nowhere else.
#include "platform/Database.h"
#include "platform/Schema.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace korb {

struct DatabaseInstallazione {
    QString file;     // the file name the system opens it by
    Durata durata;    // the folder it belongs in decides its journal mode
    Schema schema;
    // Run on the file once it is written (Links.mdb is made readable by its owner only).
    std::function<Esito(const QString& percorso)> finito;
    Accesso accesso = Accesso::Comune;   // Proprietario for a file that holds keys
};

class RegistroDatabase {
public:
    void Dichiara(const QList<DatabaseInstallazione>& database) { elenco_ += database; }
    const QList<DatabaseInstallazione>& elenco() const { return elenco_; }

    // Writes every database into `cartella` (created when missing). A file that already
    // exists is refused and left as it is; the others are still written. One Esito per file,
    // in the order they were declared.
    QList<QPair<QString, Esito>> Installa(const QString& cartella) const;

private:
    QList<DatabaseInstallazione> elenco_;
};

} // namespace korb
