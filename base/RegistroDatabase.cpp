/*
 * Creates the declared databases one after another, giving each its own result even when the
 * folder cannot be made.
 */
#include "base/RegistroDatabase.h"

#include <QDir>

namespace korb {

QList<QPair<QString, Esito>> RegistroDatabase::Installa(const QString& cartella) const {
    QList<QPair<QString, Esito>> esiti;
    const bool pronta = QDir().mkpath(cartella);
    for (const auto& d : elenco_) {
        const QString percorso = QDir(cartella).filePath(d.file);
        Esito e = pronta ? creaDatabase(percorso, d.schema, d.durata, d.accesso)
                         : Esito::errore(codici::PercorsoNonValido, QStringLiteral("cannot create folder %1").arg(cartella));
        // Runs only after a successful creation, and its result replaces that of the creation.
        if (e.ok() && d.finito) e = d.finito(percorso);
        esiti.append({d.file, e});
    }
    return esiti;
}

} // namespace korb
