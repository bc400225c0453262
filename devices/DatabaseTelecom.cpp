/*
 * Loads and saves the remote-control outputs of a panel and their automatic rules, working
 * directly on the Periferica it is given. Every operation goes through apri, which also gives
 * older rows without a server the own server's number; the queries rely on this because they match
 * server and panel together. ServIdProprio should therefore be set before the first load or save.
 * Saves and deletions run in one transaction each and return the last result, while the loads
 * report failures through Passi only.
 */
#include "devices/DatabaseTelecom.h"

#include "base/RegErrore.h"
#include "devices/LetturaDispositivi.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QDir>

namespace korb {

namespace {

SchemaCampo intero(const char* nome) { return SchemaCampo(QString::fromLatin1(nome), TipoCampo::Intero, 0); }
// A server column has no default: the rows of an older file get Null, given the own server.
SchemaCampo server(const char* nome) { return SchemaCampo(QString::fromLatin1(nome), TipoCampo::Intero); }

// The number is padded with zeros to three digits: output 3 becomes "Telecom 003".
QString nomeUscita(int16_t n) { return QStringLiteral("Telecom %1").arg(n, 3, 10, QLatin1Char('0')); }

} // namespace

Schema DatabaseTelecom::schema() {
    const SchemaTabella telecoms{QStringLiteral("Telecoms"),
                                 {server("ServId"), intero("CodPeriferica"), intero("NumTelecom"), intero("abilitato"),
                                  intero("DisAuto"), SchemaCampo(QStringLiteral("Descrizione"), TipoCampo::Testo)},
                                 {},
                                 {{QStringLiteral("Telecoms_panel"), {QStringLiteral("ServId"), QStringLiteral("CodPeriferica")}}}};
    // A rule row names two panels. ServIdTelecomando and CodPerifTelecomando are the panel that
    // owns the output, while ServId and CodPeriferica are the panel whose event sets the rule off.
    // The index is on the owner, by which the rules are loaded and rewritten.
    const SchemaTabella telecom{QStringLiteral("Telecom"),
                                {server("ServIdTelecomando"), intero("CodPerifTelecomando"), intero("NumTelecom"),
                                 intero("TipoEvento"), server("ServId"), intero("CodPeriferica"), intero("Settore"),
                                 intero("NumSensore")},
                                {},
                                {{QStringLiteral("Telecom_panel"),
                                  {QStringLiteral("ServIdTelecomando"), QStringLiteral("CodPerifTelecomando")}}}};
    return Schema{{telecoms, telecom}};
}

Esito DatabaseTelecom::apri(Database& db) {
    static const Schema s = schema();
    Esito e = db.apri(QDir(percorso_).filePath(NomeFile), Durata::CartellaConfigurazione, &s);
    // In SQL a comparison with = does not match Null, so rows without a server would be missed by
    // the queries below until they get a number. This waits until ServIdProprio is above 0 and is
    // done once per object.
    if (e.ok() && !migrato_ && ServIdProprio > 0) {
        for (const char* sql : {"UPDATE Telecoms SET ServId = ? WHERE ServId IS NULL",
                                "UPDATE Telecom SET ServIdTelecomando = ? WHERE ServIdTelecomando IS NULL",
                                "UPDATE Telecom SET ServId = ? WHERE ServId IS NULL"})
            if (e.ok()) e = db.esegui(QString::fromLatin1(sql), {ServIdProprio});
        // If an update fails, the flag stays false and the next open tries again. Repeating is
        // harmless, because the updates touch only rows that are still Null. The error goes back
        // to the caller, whose load or save then stops.
        migrato_ = e.ok();
    }
    return e;
}

void DatabaseTelecom::LoadListaTelecom(Periferica& P) {
    Passi p(QStringLiteral("Error loading Telecom list"));
    Database db;
    Recordset rs;
    const Esito aperto = apri(db);
    if (!aperto.ok()) {
        // A missing file is told once, not at every panel read.
        const bool mancante = aperto.numero == codici::FileNonTrovato;
        // With the file missing, the first panel read reports it and the following ones stay
        // silent. A successful open, or an error of another kind, clears the flag, so a file that
        // goes missing again is reported again.
        if (!(mancante && mancante_)) p.errore(aperto);
        mancante_ = mancante;
        return;
    }
    mancante_ = false;
    if (!p.passo([&] {
            return rs.apriSnapshot(db,
                                   QStringLiteral("SELECT rowid AS %1, * FROM Telecoms WHERE ServId = ? AND CodPeriferica = ? "
                                                  "ORDER BY rowid").arg(LetturaDispositivi::ColonnaRiga),
                                   {servDi(P), P.CodPeriferica});
        }))
        return;
    // The outputs are not reset beforehand: one without a row keeps the values that P came with.
    for (; !rs.Eof(); rs.MoveNext()) {
        LetturaDispositivi r(rs, p, NomeFile, QStringLiteral("Telecoms"));
        const int16_t n = r.intero("NumTelecom");
        if (n < 1 || n > NumTelecomandi) continue;
        Telecomando& T = P.Telecomando[size_t(n)];
        T.Abilitato = r.siNo("abilitato");
        T.DisAuto = r.siNo("DisAuto");
        // Only a description that reads as no value gets the numbered name; the fallback is built
        // from the output number in the row.
        T.Descrizione = r.testo("Descrizione").value_or(nomeUscita(n));
    }
}

void DatabaseTelecom::LoadAutoTelecom(Periferica& P) {
    Passi p(QStringLiteral("Error loading automatico list"));
    // Cleared before the open, so that on any failure below the panel has no rules instead of
    // those of an earlier load.
    for (int16_t n = 1; n <= NumTelecomandi; ++n) {
        P.Telecomando[size_t(n)].NumRegole = 0;
        P.Telecomando[size_t(n)].Regole.svuota();
    }
    Database db;
    Recordset rs;
    const Esito aperto = apri(db);
    if (!aperto.ok()) {
        if (aperto.numero != codici::FileNonTrovato) p.errore(aperto);   // a missing file: told by the outputs' load
        return;
    }
    if (!p.passo([&] {
            return rs.apriSnapshot(db,
                                   QStringLiteral("SELECT rowid AS %1, * FROM Telecom WHERE ServIdTelecomando = ? AND "
                                                  "CodPerifTelecomando = ? ORDER BY rowid").arg(LetturaDispositivi::ColonnaRiga),
                                   {servDi(P), P.CodPeriferica});
        }))
        return;
    for (; !rs.Eof(); rs.MoveNext()) {
        LetturaDispositivi r(rs, p, NomeFile, QStringLiteral("Telecom"));
        const int16_t n = r.intero("NumTelecom");
        if (n < 1 || n > NumTelecomandi) continue;
        Telecomando& T = P.Telecomando[size_t(n)];
        // The count is an int16_t and stops at 32767. Rows of the panel's other outputs may still
        // follow, so the loop goes on.
        if (T.NumRegole == INT16_MAX) continue;
        RegolaAuto R;
        R.TipoEvento = r.intero("TipoEvento");
        // Null can still turn up here when apri left the rows alone because ServIdProprio was not
        // above 0.
        R.ServId = r.nullo("ServId") ? ServIdProprio : r.intero("ServId");
        R.CodPeriferica = r.intero("CodPeriferica");
        R.Settore = r.intero("Settore");
        R.NumSensore = r.intero("NumSensore");
        T.NumRegole = int16_t(T.Regole.aggiungi(R));
    }
}

Esito DatabaseTelecom::SaveTelecom(const Periferica& P) {
    Passi p(QStringLiteral("Error save Telecom "));
    Database db;
    // Both steps come before any write: if the file does not open or the transaction does not
    // start, the stored outputs stay as they were.
    if (!p.passo([&] { return apri(db); }) || !p.passo([&] { return db.iniziaTransazione(); })) return p.ultimo();
    bool riuscito = true;
    for (int16_t n = 1; riuscito && n <= NumTelecomandi; ++n) {
        const Telecomando& T = P.Telecomando[size_t(n)];
        Recordset rs;
        // The query looks for the row of this one output. If there is none a new row is started,
        // otherwise the found one is edited, so a panel saved for the first time gets all its rows
        // here.
        riuscito = p.passo([&] {
                       return rs.apriDynaset(db, QStringLiteral("Telecoms"),
                                             QStringLiteral("ServId = ? AND CodPeriferica = ? AND NumTelecom = ?"),
                                             {servDi(P), P.CodPeriferica, n});
                   }) &&
                   p.passo([&] { return rs.Eof() ? rs.AddNew() : rs.Edit(); });
        const Campi campi{{QStringLiteral("ServId"), servDi(P)},         {QStringLiteral("CodPeriferica"), P.CodPeriferica},
                          {QStringLiteral("NumTelecom"), n},             {QStringLiteral("abilitato"), T.Abilitato},
                          {QStringLiteral("DisAuto"), T.DisAuto},        {QStringLiteral("Descrizione"), T.Descrizione}};
        // riuscito stands first, so after one failure the remaining fields are skipped, and so is
        // the Update that follows.
        for (const auto& [campo, valore] : campi)
            riuscito = riuscito && p.passo([&] { return rs.imposta(campo, valore); });
        riuscito = riuscito && p.passo([&] { return rs.Update(); });
        // Drops the row being edited before the rollback below; with riuscito false, the loop does
        // not go on to the next output.
        if (!riuscito) rs.CancelUpdate();
    }
    // The five rows or none.
    if (riuscito)
        p.passo([&] { return db.confermaTransazione(); });
    else
        db.annullaTransazione();
    return p.ultimo();
}

Esito DatabaseTelecom::SaveAutoTelecom(const Periferica& P) {
    Passi p(QStringLiteral("Error save automatico list"));
    Database db;
    if (!p.passo([&] { return apri(db); }) || !p.passo([&] { return db.iniziaTransazione(); })) return p.ultimo();
    // Removes the rules of all the panel's outputs at once, then the loops insert them output by
    // output in list order. Since the load sorts by rowid, each output gets its rules back in the
    // order they were saved in.
    bool riuscito = p.passo([&] {
        return db.esegui(QStringLiteral("DELETE FROM Telecom WHERE ServIdTelecomando = ? AND CodPerifTelecomando = ?"),
                         {servDi(P), P.CodPeriferica});
    });
    for (int16_t n = 1; riuscito && n <= NumTelecomandi; ++n) {
        const Telecomando& T = P.Telecomando[size_t(n)];
        for (int i = 1; riuscito && i <= T.NumRegole && i <= T.Regole.Num(); ++i) {
            const RegolaAuto& R = T.Regole[i];
            if (R.TipoEvento == -1) continue;   // deleted in the editor
            // ServId 0 is written as ServIdProprio, so the row can be found by server and panel
            // number when DelTelecom removes the panel that sets the rule off.
            riuscito = p.passo([&] {
                return db.esegui(QStringLiteral("INSERT INTO Telecom (ServIdTelecomando, CodPerifTelecomando, NumTelecom, "
                                                "TipoEvento, ServId, CodPeriferica, Settore, NumSensore) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {servDi(P), P.CodPeriferica, n, R.TipoEvento, R.ServId ? R.ServId : ServIdProprio,
                                  R.CodPeriferica, R.Settore, R.NumSensore});
            });
        }
    }
    if (riuscito)
        p.passo([&] { return db.confermaTransazione(); });
    else
        db.annullaTransazione();
    return p.ultimo();
}

Esito DatabaseTelecom::DelTelecom(int16_t ServId, int16_t CodPeriferica) {
    Passi p(QStringLiteral("Error DelPeriferica"));
    Database db;
    if (!p.passo([&] { return apri(db); }) || !p.passo([&] { return db.iniziaTransazione(); })) return p.ultimo();
    bool riuscito = true;
    // The first statement removes the rules on the panel's own outputs, the second the rules on
    // any panel's outputs that its events set off, the third the outputs themselves. If panel 7 is
    // deleted, a rule on an output of panel 3 that waits for an event of panel 7 goes with the
    // second. All three take the same two values in the same order, so one call serves them.
    for (const char* sql : {"DELETE FROM Telecom WHERE ServIdTelecomando = ? AND CodPerifTelecomando = ?",
                            "DELETE FROM Telecom WHERE ServId = ? AND CodPeriferica = ?",
                            "DELETE FROM Telecoms WHERE ServId = ? AND CodPeriferica = ?"})
        riuscito = riuscito && p.passo([&] { return db.esegui(QString::fromLatin1(sql), {ServId, CodPeriferica}); });
    // A failed deletion brings back the rows removed before it, so rules are not lost while the
    // panel's outputs remain.
    if (riuscito)
        p.passo([&] { return db.confermaTransazione(); });
    else
        db.annullaTransazione();
    // Covers the commit as well: if it fails, the caller gets that error even though all three
    // deletions succeeded.
    return p.ultimo();
}

} // namespace korb
