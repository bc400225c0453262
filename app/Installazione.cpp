#include "app/Installazione.h"

#include "archive/DatabaseEventi.h"
#include "platform/Impostazioni.h"

#include <QDir>

namespace korb {

QList<DatabaseInstallazione> DatabaseNuovaInstallazione() {
    return {
        {QStringLiteral("cfg.MDB"), Durata::CartellaConfigurazione, Schema{{Impostazioni::tabella()}}},
        {DatabaseEventi::NomeFile, Durata::CartellaDati, DatabaseEventi::schema()},
    };
}

QList<QPair<QString, Esito>> InstallaDatabase(const QString& cartella) {
    QList<QPair<QString, Esito>> esiti;
    const bool pronta = QDir().mkpath(cartella);
    for (const auto& d : DatabaseNuovaInstallazione()) {
        Esito e = pronta ? creaDatabase(QDir(cartella).filePath(d.file), d.schema, d.durata)
                         : Esito::errore(codici::PercorsoNonValido, QStringLiteral("cannot create folder %1").arg(cartella));
        esiti.append({d.file, e});
    }
    return esiti;
}

} // namespace korb
