#pragma once
// The empty databases of a new installation, as the set-up tool (korb-setup) writes them:
// every module declares the files it owns, and the registry collects them here. A subsystem
// whose database a new installation needs adds it to its own module's declaration.
#include "base/RegistroDatabase.h"

#include <QList>
#include <QPair>
#include <QString>

namespace korb {

// The databases of every module.
RegistroDatabase DatabaseNuovaInstallazione();

// Writes every database into `cartella` (created when missing). A file that already exists
// is refused and left as it is; the others are still written. One Esito per file, in the
// registry's order.
QList<QPair<QString, Esito>> InstallaDatabase(const QString& cartella);

} // namespace korb
