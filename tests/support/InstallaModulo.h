#pragma once
// The databases one module declares, written into a test's folder as the set-up tool writes
// them: a test of a lower folder installs what the modules it tests own, and nothing of the
// workstation. Header only.
#include "base/RegistroDatabase.h"

#include <QList>
#include <QPair>
#include <QString>

namespace korb::test {

// One Esito per file, in the order the module declares them.
template <class Modulo>
QList<QPair<QString, Esito>> InstallaDatabaseDi(const QString& cartella) {
    RegistroDatabase r;
    Modulo::DichiaraDatabase(r);
    return r.Installa(cartella);
}

} // namespace korb::test
