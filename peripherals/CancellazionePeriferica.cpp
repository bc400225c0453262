/*
 * Removes a panel's rows from several database files, driven by a list that gives each file its
 * tables, the column holding the panel number and the way the table's rows name the server. A
 * single loop walks the list: it opens a file that exists, starts a transaction, builds one DELETE
 * per table from the columns found there, and commits or rolls back. `Passi` carries failures
 * across the files, so one failed file does not stop the rest but still decides the result.
 */
#include "peripherals/CancellazionePeriferica.h"

#include "base/RegErrore.h"
#include "base/UpdateRecordset.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ModifichePeriferiche.h"
#include "platform/Database.h"

#include <QFileInfo>
#include <vector>

namespace korb {

namespace {

// How a table's rows name the panel.
enum class Server {
    DelFile,       // the file is the server's: the number selects
    Colonna,       // its ServId column (Null: the own server), or the number alone without one
    SoloProprio,   // the own server's rows only: the number selects
};

struct Tabella {
    QString nome;
    QString colonna;   // the panel number
    Server server;
};

struct File {
    QString percorso;
    Durata durata;
    std::vector<Tabella> tabelle;
};

// Column names are compared without regard to case because SQL treats them so: `servid` in a file
// counts as `ServId`.
bool HaColonna(const QStringList& colonne, const QString& nome) {
    for (const QString& c : colonne)
        if (c.compare(nome, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

Esito CancellazionePeriferica::DelPeriferica(int16_t ServId, int16_t CodPeriferica) {
    Passi p(QStringLiteral("Error DelPeriferica"));
    const bool proprio = ServId == ServIdProprio_;
    const QString cod = QStringLiteral("CodPeriferica");
    const std::vector<File> files = {
        {TrovaFile(PercorsoDb_, DatabasePeriferiche::NomeFileServer(ServId)),
         Durata::CartellaDati,
         {{QStringLiteral("Periferiche"), cod, Server::DelFile},
          {QStringLiteral("Sensori"), cod, Server::DelFile},
          {QStringLiteral("Slot"), cod, Server::DelFile},
          {QStringLiteral("Linee"), cod, Server::DelFile},
          {QStringLiteral("Zone"), cod, Server::DelFile}}},
        {TrovaFile(PercorsoDb_, ModifichePeriferiche::NomeFile),
         Durata::CartellaDati,
         {{ModifichePeriferiche::NomeTabella, cod, Server::Colonna}}},
        {TrovaFile(PercorsoConfig_, FileTelecomandi),
         Durata::CartellaConfigurazione,
         {{QStringLiteral("Telecom"), QStringLiteral("CodPerifTelecomando"), Server::SoloProprio},
          {QStringLiteral("Telecom"), cod, Server::Colonna},
          {QStringLiteral("Telecoms"), cod, Server::Colonna}}},
        {TrovaFile(PercorsoConfig_, FileRelay), Durata::CartellaConfigurazione, {{QStringLiteral("Relay"), cod, Server::Colonna}}},
        {TrovaFile(PercorsoConfig_, FileVideoTape),
         Durata::CartellaConfigurazione,
         {{QStringLiteral("VideoTape"), cod, Server::Colonna}}},
        {TrovaFile(PercorsoConfig_, FileVideoCamera),
         Durata::CartellaConfigurazione,
         {{QStringLiteral("VideoCamera"), cod, Server::Colonna}}},
    };
    // The panel databases of servers outside 1..99 do not exist: NomeFileServer would name
    // server 1's.
    const bool serverValido = ServId >= 1 && ServId <= 99;

    // Position matters for the first entry only: index 0 must stay the server's panel database,
    // the one entry skipped for a server number outside 1..99.
    for (size_t f = 0; f < files.size(); ++f) {
        const File& F = files[f];
        if ((f == 0 && !serverValido) || !QFileInfo(F.percorso).isFile()) continue;   // nothing to delete
        Database db;
        if (!p.passo([&] { return db.apri(F.percorso, F.durata); })) continue;
        if (!p.passo([&] { return RiprovaSeBloccato([&] { return db.iniziaTransazione(); }); })) continue;
        bool ok = true;
        for (const Tabella& T : F.tabelle) {
            const QStringList colonne = db.colonne(T.nome);
            if (colonne.isEmpty()) continue;   // a file that predates the table
            QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(T.nome, T.colonna);
            Parametri par{int(CodPeriferica)};
            // Own server 1, panel 5, table with ServId: the condition becomes CodPeriferica = 5
            // AND (ServId = 1 OR ServId IS NULL). For server 2 it is CodPeriferica = 5 AND ServId
            // = 2, which leaves the Null rows alone. Without the column, panel 5 of server 2
            // deletes nothing.
            if (T.server == Server::SoloProprio || (T.server == Server::Colonna && !HaColonna(colonne, QStringLiteral("ServId")))) {
                if (!proprio) continue;
                // The outputs' rules name their own panel's server where the file has the column.
                if (T.server == Server::SoloProprio && HaColonna(colonne, QStringLiteral("ServIdTelecomando"))) {
                    sql += QStringLiteral(" AND (ServIdTelecomando = ? OR ServIdTelecomando IS NULL)");
                    // The parameters are replaced together with the text, since their number and
                    // order must match the question marks.
                    par = Parametri{int(CodPeriferica), int(ServId)};
                }
            } else if (T.server == Server::Colonna) {
                sql += proprio ? QStringLiteral(" AND (ServId = ? OR ServId IS NULL)") : QStringLiteral(" AND ServId = ?");
                par = Parametri{int(CodPeriferica), int(ServId)};
            }
            // The first failing statement ends this file's work; the rollback below restores rows
            // already deleted from its earlier tables.
            if (!p.passo([&] { return db.esegui(sql, par); })) {
                ok = false;
                break;
            }
        }
        // `ok` speaks for this file alone, while `p` also remembers the failures of earlier files.
        // A commit that fails falls through to the rollback as well.
        if (ok && p.passo([&] { return RiprovaSeBloccato([&] { return db.confermaTransazione(); }); })) continue;
        db.annullaTransazione();
    }
    const Esito e = p.fallito() ? p.ultimo() : Esito{};
    return e;
}

} // namespace korb
