#include "archive/ModuloArchivio.h"

#include "archive/OperazioniDb.h"
#include "base/RegErrore.h"
#include "base/RegistroDatabase.h"
#include "platform/Orologio.h"
#include "platform/Recordset.h"

#include <QFile>

namespace korb {

void ModuloArchivio::DichiaraDatabase(RegistroDatabase& r) {
    r.Dichiara({{DatabaseEventi::NomeFile, Durata::CartellaDati, DatabaseEventi::schema(), {}},
                {TravasoStorico::FileStorico, Durata::CartellaDati, DatabaseEventi::schema(), {}}});
}

void ModuloArchivio::Collega(Collegamenti c) {
    c_.emplace(c);
    storico = std::make_unique<StoricoAutomatico>(c.cfg, c.orologio, c.stato);
}

Esito ModuloArchivio::InitDbEventi(const QString& PercorsoDb, int16_t tipoWKS, int16_t IdWKS) {
    PercorsoDb_ = PercorsoDb;
    eventi = std::make_unique<DatabaseEventi>(PercorsoDb, tipoWKS, IdWKS);
    operazioni = std::make_unique<OperazioniDb>(PercorsoDb);
    if (c_ && storico)
        travaso = std::make_unique<TravasoStorico>(
            TravasoStorico::Collegamenti{*operazioni, *eventi, *storico, c_->avanzamento});
    return eventi->InitDbEventi();
}

void ModuloArchivio::InitDatiStorico() {
    if (storico) storico->InitDatiStorico();
}

void ModuloArchivio::SalvaRigheInUscita() {
    if (eventi) eventi->SalvaRigheInUscita();
}

// One attempt per tick, which stores the waiting rows together (nothing when none waits).
void ModuloArchivio::RiprovaRigheEventi() {
    if (eventi) eventi->RiprovaRighe();
}

Esito ModuloArchivio::ControllaArchivioAuto() {
    if (travaso) travaso->ControllaArchivioAuto();
    return {};
}

Esito ModuloArchivio::CreaStoricoOra() {
    if (travaso) travaso->CreaStoricoOra();
    return {};
}

Esito ModuloArchivio::TravasaOra() {
    if (travaso) travaso->TravasaOra();
    return {};
}

Esito ModuloArchivio::CancellaArchivioEventi() {
    if (!eventi || !c_) return Esito::errore(codici::DatabaseNonAperto, QStringLiteral("events database not set up"));
    Passi p(QStringLiteral("CancellaArchivioEventi"));
    OperazioniDb op(PercorsoDb_);
    const QString archivio = NomeArchivioChiuso(PercorsoDb_, c_->orologio.adesso().date());
    eventi->ChiudiDbEventi();
    Esito esito;
    // A new file only: should another archive take the name meanwhile, nothing is replaced.
    if (!op.CopiaDb(DatabaseEventi::NomeFile, archivio, true))
        esito = Esito::errore(codici::ErroreIO, op.UltimoErrore());
    if (esito.ok()) {
        esito = svuotaCopiati(op.percorso(DatabaseEventi::NomeFile), op.percorso(archivio));
        // Nothing was deleted: the new archive goes, so that the rows are kept once.
        if (!esito.ok())
            for (const char* suffisso : {"", "-journal"}) QFile::remove(op.percorso(archivio) + QLatin1String(suffisso));
    }
    // The rows are in the archive by now: a compaction that fails (another workstation
    // reading the file) only leaves the file its size, and is logged.
    if (esito.ok()) op.CompattaDb(DatabaseEventi::NomeFile);
    // Opened again where the role keeps it open; a failure leaves the rows waiting, tried again
    // on every tick.
    if (!eventi->apreAdOgniScrittura()) p.passo([&] { return eventi->ApriDbEventi(); });
    return esito;
}

Esito ModuloArchivio::svuotaCopiati(const QString& file, const QString& copia) {
    int32_t righe = 0;
    qint64 ultima = 0;
    {
        Database a;
        Recordset rs;
        Esito e = a.apri(copia, Durata::CartellaDati);
        if (e.ok())
            e = rs.apriSnapshot(a, QStringLiteral("SELECT count(*) AS n, coalesce(max(rowid), 0) AS m FROM eventi"));
        if (!e.ok()) return e;
        righe = rs.lungo(QStringLiteral("n"));
        ultima = rs.valore(QStringLiteral("m")).toLongLong();
    }
    if (righe == 0) return {};
    const Schema s = DatabaseEventi::schema();
    Database db;
    Esito e = db.apri(file, Durata::CartellaDati, &s, OperazioniDb::AttesaBloccoMs);
    if (e.ok()) e = db.iniziaTransazione();
    if (!e.ok()) return e;
    // Rows that another workstation appended after the copy have later rowids and stay.
    Recordset rs;
    e = rs.apriSnapshot(db, QStringLiteral("SELECT count(*) AS n FROM eventi WHERE rowid <= ?"), {ultima});
    if (e.ok() && rs.lungo(QStringLiteral("n")) != righe)
        e = Esito::errore(codici::ErroreSql, QStringLiteral("%1 changed while it was copied to %2: nothing deleted").arg(file, copia));
    if (e.ok()) e = db.esegui(QStringLiteral("DELETE FROM eventi WHERE rowid <= ?"), {ultima});
    if (e.ok()) e = db.confermaTransazione();
    if (!e.ok()) db.annullaTransazione();
    return e;
}

} // namespace korb
