#include "app/Installazione.h"

#include "base/Configurazione.h"
#include "base/Suoni.h"
#include "archive/DatabaseEventi.h"
#include "lines/SchemaLinks.h"
#include "peripherals/DatabasePeriferiche.h"
#include "platform/Impostazioni.h"

#include <QDir>

namespace korb {

QList<DatabaseInstallazione> DatabaseNuovaInstallazione() {
    return {
        // cfg.MDB holds the site's link key (ChiaveLinkPredefinita), Links.mdb the keys of the
        // lines and stations: both readable by their owner only.
        {Configurazione::NomeFile, Durata::CartellaConfigurazione, Configurazione::schema(), Accesso::Proprietario},
        {Suoni::NomeFile, Durata::CartellaConfigurazione, Suoni::schema()},
        {Suoni::NomeFileOriel9, Durata::CartellaConfigurazione, Suoni::schemaOriel9()},
        {SchemaLinks::NomeFile, Durata::CartellaConfigurazione, SchemaLinks::schema(), Accesso::Proprietario},
        {DatabaseEventi::NomeFile, Durata::CartellaDati, DatabaseEventi::schema()},
        {DatabasePeriferiche::NomeModello, Durata::CartellaDati, DatabasePeriferiche::schema()},
        {ModifichePeriferiche::NomeFile, Durata::CartellaDati, ModifichePeriferiche::schema()},
    };
}

QList<QPair<QString, Esito>> InstallaDatabase(const QString& cartella) {
    QList<QPair<QString, Esito>> esiti;
    const bool pronta = QDir().mkpath(cartella);
    for (const auto& d : DatabaseNuovaInstallazione()) {
        Esito e = pronta ? creaDatabase(QDir(cartella).filePath(d.file), d.schema, d.durata, d.accesso)
                         : Esito::errore(codici::PercorsoNonValido, QStringLiteral("cannot create folder %1").arg(cartella));
        esiti.append({d.file, e});
    }
    return esiti;
}

} // namespace korb
