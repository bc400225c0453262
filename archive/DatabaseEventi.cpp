#include "archive/DatabaseEventi.h"

#include "base/UpdateRecordset.h"

#include <QDir>

namespace korb {

Schema DatabaseEventi::schema() {
    return Schema{{SchemaTabella{Tabella,
                                 {
                                     {QStringLiteral("CodPeriferica"), TipoCampo::Intero},
                                     {QStringLiteral("ServId"), TipoCampo::Intero},
                                     {QStringLiteral("NumSettore"), TipoCampo::Intero},
                                     {QStringLiteral("TipoEvento"), TipoCampo::Intero},
                                     {QStringLiteral("NumZona"), TipoCampo::Intero},
                                     {QStringLiteral("oraEvento"), TipoCampo::Testo},
                                     {QStringLiteral("dataEvento"), TipoCampo::Data},
                                     {QStringLiteral("stato"), TipoCampo::Intero},
                                     {QStringLiteral("EvAck"), TipoCampo::Intero},
                                     {QStringLiteral("OperatoreEvento"), TipoCampo::Testo},
                                     {QStringLiteral("Jolly"), TipoCampo::Intero},
                                 },
                                 {}}}};
}

DatabaseEventi::DatabaseEventi(QString PercorsoDb, int16_t tipoWKS)
    : PercorsoDb_(std::move(PercorsoDb)),
      tipoWKS_(tipoWKS),
      attesa_(QStringLiteral("eventi"), [this](const RigaInAttesa& r) { return scriviRiga(r); }) {}

QString DatabaseEventi::percorso() const { return QDir(PercorsoDb_).filePath(NomeFile); }

Esito DatabaseEventi::InitDbEventi() {
    if (apreAdOgniScrittura()) return {};
    return ApriDbEventi();
}

Esito DatabaseEventi::ApriDbEventi() {
    ChiudiDbEventi();
    const Schema s = schema();
    if (Esito e = db_.apri(percorso(), Durata::CartellaDati, &s); !e.ok()) return e;
    // SQLite opens a file that another program holds locked without complaint: a write
    // transaction that is begun and rolled back tells.
    Esito prova = db_.iniziaTransazione();
    if (prova.ok()) prova = db_.annullaTransazione();
    if (!prova.ok()) {
        db_.chiudi();
        return prova;
    }
    if (Esito e = DbEventi_.apriSoloAggiunta(db_, Tabella); !e.ok()) {
        db_.chiudi();
        return e;
    }
    return {};
}

void DatabaseEventi::ChiudiDbEventi() {
    DbEventi_.chiudi();
    db_.chiudi();
}

bool DatabaseEventi::scriviRiga(const RigaInAttesa& riga) {
    const bool perScrittura = apreAdOgniScrittura();
    if (perScrittura && !ApriDbEventi().ok()) return false;
    if (!aperto()) {
        // Reopen once after an archive job or a lost file; a failure leaves the row waiting.
        if (!ApriDbEventi().ok()) return false;
    }
    bool scritto = DbEventi_.AddNew().ok();
    for (const auto& [campo, valore] : riga.campi)
        if (scritto) scritto = DbEventi_.imposta(campo, valore).ok();
    if (scritto) scritto = UpdateRecordset(DbEventi_, attesaTentativo_);
    if (!scritto) DbEventi_.CancelUpdate();
    if (perScrittura) ChiudiDbEventi();
    return scritto;
}

bool DatabaseEventi::RegistraRiga(const RigaEvento& riga) {
    return attesa_.scrivi(RigaInAttesa{Tabella, riga.campi()});
}

bool DatabaseEventi::RiprovaRighe() { return attesa_.riprova(); }

} // namespace korb
