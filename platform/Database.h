#pragma once
// One open database file: a SQLite 3 file under the name the system gives it, opened through
// QtSql (QSQLITE) on a connection of its own. Opening never creates a file: a missing file or
// one that is not a database fails with an Esito and leaves nothing behind; only
// creaDatabase writes a new file. Statements bind every value as a parameter.
//
// Durability: files of the data folder, which other workstations may open, use the rollback
// journal with synchronous=FULL; files of the configuration folder, opened by this
// workstation only, use WAL with synchronous=NORMAL. A lock held by another connection is
// waited for briefly (AttesaBloccoMs per statement, or what the opener chose) and then reported
// as codici::RecordBloccato, which UpdateRecordset retries.
//
// A file of the configuration folder that cannot be written (a read-only file or folder, a
// full disk) is opened read-only rather than not at all: a WAL file needs its shared-memory
// file beside it even to be read, so one that cannot get it is read as it stands on disk
// (SQLite's immutable mode), unless a write-ahead log with changes not yet in the file lies
// beside it, which only a writable folder lets the engine read. solaLettura() tells; the
// schema is then left as it is and every write fails with codici::ErroreIO.
#include "platform/Esito.h"
#include "platform/Schema.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>

class QSqlQuery;

class QSqlError;
class QSqlQuery;

namespace korb {

enum class Durata {
    CartellaDati,            // rollback journal, synchronous=FULL
    CartellaConfigurazione,  // WAL, synchronous=NORMAL
};

// Who may read a database file that creaDatabase writes.
enum class Accesso {
    Comune,        // as the process's umask allows
    Proprietario,  // its owner only: the files that hold link keys and the site's key
};

// Values bound to a statement: positional ("?") or named (":nome", the colon optional).
// Booleans are bound as -1/0, dates as 'YYYY-MM-DD', times as 'hh:mm'; a text is stored as
// text even when it is a null QString. Only QVariant() stores Null.
class Parametri {
public:
    Parametri() = default;
    Parametri(std::initializer_list<QVariant> valori) : posizionali_(valori) {}
    Parametri(QVariantList valori) : posizionali_(std::move(valori)) {}
    Parametri(QVariantMap nominati) : nominati_(std::move(nominati)) {}

    void vincola(QSqlQuery& q) const;

private:
    QVariantList posizionali_;
    QVariantMap nominati_;
};

// The stored form of a value (bool -1/0, QDate ISO text, QTime "hh:mm", null text as "").
QVariant ValoreSql(const QVariant& v);

// The Esito of an engine error: busy or locked is RecordBloccato, I/O errors ErroreIO, a file
// that is not a database DatabaseNonValido, anything else ErroreSql.
Esito EsitoSql(const QSqlError& e);

// The path of `nome` inside `cartella`: the exact name when it exists, else an entry whose
// name differs only in case (each part of a relative name is looked up so), else the plain
// joined path. "\" in either is read as "/".
QString TrovaFile(const QString& cartella, const QString& nome);

namespace detail {
struct Preparata;   // a recordset statement with the columns of its last rows (Recordset.cpp)
struct Connessione {
    QString nome;   // QSqlDatabase connection name
    // The recordsets' statements by their text, prepared once and kept while the connection is
    // open (a load of many panels runs the same few queries for each one).
    mutable QHash<QString, std::shared_ptr<Preparata>> preparate;
};
// Prepares `sql` on `q`, binds `p` and executes it.
Esito esegui(QSqlQuery& q, const QString& sql, const Parametri& p);
} // namespace detail

class Database {
public:
    static constexpr int AttesaBloccoMs = 25;

    Database() = default;
    ~Database() { chiudi(); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&& altro) noexcept = default;
    Database& operator=(Database&& altro) noexcept;

    // Opens an existing file (found as TrovaFile finds it); an open database is closed first.
    // With a schema, its tables, columns and indexes missing from the file are added, data kept.
    // Each statement waits up to `attesaBloccoMs` for a lock another connection holds.
    Esito apri(const QString& percorso, Durata durata, const Schema* schema = nullptr,
               int attesaBloccoMs = AttesaBloccoMs);
    // Closes the connection; recordsets opened on it stop working (their operations fail).
    void chiudi();
    bool aperto() const { return bool(connessione_); }
    // Open for reading only: a configuration file that could not be written.
    bool solaLettura() const { return solaLettura_; }
    const QString& percorso() const { return percorso_; }

    Esito esegui(const QString& sql, const Parametri& p = {});

    // BEGIN IMMEDIATE takes the write lock at once, so a multi-row save either runs whole or
    // fails before it changed anything.
    Esito iniziaTransazione();
    Esito confermaTransazione();
    Esito annullaTransazione();

    // Column names of a table (empty when it does not exist).
    QStringList colonne(const QString& tabella);

    // VACUUM in place: the file is never renamed or replaced.
    Esito compatta();
    // VACUUM INTO a new file; an existing destination is refused.
    Esito compattaIn(const QString& destinazione);

    std::shared_ptr<const detail::Connessione> connessione() const { return connessione_; }

private:
    friend Esito creaDatabase(const QString&, const Schema&, Durata, Accesso);
    // A new connection on `percorso` in URI mode `modo`, its catalogue read.
    Esito connetti(const QString& percorso, const char* modo, int attesaBloccoMs);
    Esito apriConnessione(const QString& percorso, Durata durata, int attesaBloccoMs = AttesaBloccoMs);
    // The read-only opening of a configuration file that cannot be written.
    Esito apriSolaLettura(const QString& percorso, int attesaBloccoMs);
    // Whether the engine opened the file read-only (a file the system does not let us write).
    bool apertoInLettura() const;
    Esito impostaDurata(Durata durata);
    Esito aggiornaSchema(const Schema& schema);
    // The statements that bring the file to `schema`: tables and columns in `struttura`, the
    // indexes of tables that exist in `indici` (those of a new table go with it).
    void modificheSchema(const Schema& schema, QStringList& struttura, QStringList& indici, Esito& esito);

    std::shared_ptr<detail::Connessione> connessione_;
    QString percorso_;
    bool solaLettura_ = false;
};

// Writes a new file holding the tables of `schema`; fails, writing nothing, when the file
// exists. A failure halfway removes what it wrote. With Accesso::Proprietario the file is
// made readable and writable by its owner only (mode 0600) from its first byte, and so are its
// journal files, which the engine creates with the file's mode.
Esito creaDatabase(const QString& percorso, const Schema& schema, Durata durata, Accesso accesso = Accesso::Comune);

// True when the group or others may read the file.
bool LeggibileDaAltri(const QString& percorso);

// A consistent copy of a database that other connections or workstations may hold open,
// taken through the engine (VACUUM INTO) and flushed to disk; never a copy of the file's bytes.
// An existing destination is refused.
Esito copiaDatabase(const QString& sorgente, const QString& destinazione);

// The outcome of a copy through the engine's backup: besides the Esito, the engine's result
// code and the system error (errno) of the file operation that failed, 0 where there was
// none, for callers that report file errors by their kind.
struct EsitoCopia {
    Esito esito;
    int codiceSqlite = 0;
    int erroreSistema = 0;
    bool ok() const { return esito.ok(); }
};

// How copiaConBackup treats a destination that exists.
enum class DestinazioneCopia {
    Sostituisci,   // its content is replaced
    SoloNuova,     // refused (EEXIST): the copy makes a new file only
};

// A consistent copy of a database that other connections or workstations may hold open and
// write, through the engine's online backup: the source is read in one read transaction.
// A missing destination is created; an existing one gets the source's content in one
// transaction on the file itself (never removed, renamed or written around), so that a
// connection holding it open reads the new rows. The destination is flushed to disk
// (synchronous=FULL). A lock on either file is waited for up to `attesaBloccoMs`. A failure
// leaves the destination as it was: an existing one keeps its content (the engine rolls its
// transaction back), one created for the copy is removed.
EsitoCopia copiaConBackup(const QString& sorgente, const QString& destinazione,
                          DestinazioneCopia modo = DestinazioneCopia::Sostituisci, int attesaBloccoMs = 1000);

} // namespace korb
