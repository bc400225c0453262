#pragma once
// The empty databases of a new installation, each written from its schema by the set-up tool
// (korb-setup). A subsystem whose database a new installation needs adds one entry to the
// list in Installazione.cpp.
#include "platform/Database.h"
#include "platform/Schema.h"

#include <QList>
#include <QPair>
#include <QString>

namespace korb {

struct DatabaseInstallazione {
    QString file;     // the file name the system opens it by
    Durata durata;    // the folder it belongs in decides its journal mode
    Schema schema;
    Accesso accesso = Accesso::Comune;   // Proprietario for a file that holds keys
};

QList<DatabaseInstallazione> DatabaseNuovaInstallazione();

// Writes every database of the list into `cartella` (created when missing). A file that
// already exists is refused and left as it is; the others are still written. One Esito per
// file, in the list's order.
QList<QPair<QString, Esito>> InstallaDatabase(const QString& cartella);

} // namespace korb
