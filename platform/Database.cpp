#include "platform/Database.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QTime>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace korb {

namespace {

QString barre(QString s) { return s.replace(QLatin1Char('\\'), QLatin1Char('/')); }

QString nuovoNomeConnessione() {
    static std::atomic<quint64> contatore{0};
    return QStringLiteral("korb-db-%1").arg(++contatore);
}

// Opens `percorso` on a new connection; `modo` is the URI mode: "rw" never creates the file.
// A statement that meets a lock waits up to `attesaBloccoMs` for it.
QSqlDatabase apriSqlite(const QString& nome, const QString& percorso, const char* modo,
                        int attesaBloccoMs = Database::AttesaBloccoMs) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(std::max(attesaBloccoMs, 0)));
    db.setDatabaseName(QUrl::fromLocalFile(percorso).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=") +
                       QLatin1String(modo));
    db.open();
    return db;
}

void rimuoviConnessione(const QString& nome) {
    {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// A SQLite 3 file starts with this header; an empty file would be taken as an empty database.
bool intestazioneSqlite(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3", 16);
}

Esito controllaFileEsistente(const QString& percorso) {
    const QFileInfo fi(percorso);
    if (!fi.exists()) return Esito::errore(codici::FileNonTrovato, QStringLiteral("file not found: %1").arg(percorso));
    if (!fi.isFile()) return Esito::errore(codici::DatabaseNonValido, QStringLiteral("not a file: %1").arg(percorso));
    // A file that cannot be read is not thereby damaged.
    if (QFile f(percorso); !f.open(QIODevice::ReadOnly))
        return Esito::errore(codici::ErroreIO, QStringLiteral("cannot read %1: %2").arg(percorso, f.errorString()));
    if (!intestazioneSqlite(percorso))
        return Esito::errore(codici::DatabaseNonValido, QStringLiteral("not a database: %1").arg(percorso));
    return {};
}

// VACUUM INTO does not flush the new file; a copy or compaction must survive a power cut.
void scriviSuDisco(const QString& percorso) {
    const QByteArray p = QFile::encodeName(percorso);
    if (const int fd = ::open(p.constData(), O_RDONLY); fd >= 0) { ::fsync(fd); ::close(fd); }
    const QByteArray c = QFile::encodeName(QFileInfo(percorso).absolutePath());
    if (const int fd = ::open(c.constData(), O_RDONLY | O_DIRECTORY); fd >= 0) { ::fsync(fd); ::close(fd); }
}

void rimuoviFileDatabase(const QString& percorso) {
    for (const char* suffisso : {"", "-journal", "-wal", "-shm"}) QFile::remove(percorso + QLatin1String(suffisso));
}

Esito vacuumInto(const QString& nomeConnessione, const QString& destinazione) {
    if (QFileInfo::exists(destinazione))
        return Esito::errore(codici::FileEsistente, QStringLiteral("file exists: %1").arg(destinazione));
    Esito e;
    {
        QSqlQuery q(QSqlDatabase::database(nomeConnessione, false));
        e = detail::esegui(q, QStringLiteral("VACUUM INTO ?"), {destinazione});
    }
    if (!e.ok()) {
        rimuoviFileDatabase(destinazione);   // refused above, so anything there is a partial copy of ours
        return e;
    }
    scriviSuDisco(destinazione);
    return {};
}

// A connection of the engine's own, for the backup, closed with the object.
struct ConnessioneSqlite {
    sqlite3* db = nullptr;
    ConnessioneSqlite() = default;
    ConnessioneSqlite(const ConnessioneSqlite&) = delete;
    ConnessioneSqlite& operator=(const ConnessioneSqlite&) = delete;
    ~ConnessioneSqlite() { chiudi(); }
    void chiudi() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
};

// The outcome of an engine error `rc` met while copying: the Esito numbers of EsitoSql, and
// the system error only for the codes that come from a file operation.
EsitoCopia erroreCopia(int rc, int sistema, const QString& testo) {
    int32_t numero = codici::ErroreSql;
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: numero = codici::RecordBloccato; break;
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN: numero = codici::ErroreIO; break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: numero = codici::DatabaseNonValido; break;
    default: break;
    }
    const bool daFile = (rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_FULL;
    return {Esito::errore(numero, testo), rc, daFile ? sistema : 0};
}

// The error `rc` of connection `db`, with the system error the engine kept for it (else the
// one seen right after the failing call).
EsitoCopia erroreConnessione(sqlite3* db, int rc, int sistemaVisto, const QString& cosa) {
    const int sistema = db && sqlite3_system_errno(db) ? sqlite3_system_errno(db) : sistemaVisto;
    const QString messaggio = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return erroreCopia(rc, sistema, QStringLiteral("%1: %2").arg(cosa, messaggio));
}

} // namespace

void Parametri::vincola(QSqlQuery& q) const {
    for (const auto& v : posizionali_) q.addBindValue(ValoreSql(v));
    for (auto it = nominati_.cbegin(); it != nominati_.cend(); ++it) {
        const QString nome = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        q.bindValue(nome, ValoreSql(it.value()));
    }
}

QVariant ValoreSql(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return QVariant(qint64(v.toBool() ? -1 : 0));
    case QMetaType::QDate: return QVariant(v.toDate().toString(Qt::ISODate));
    case QMetaType::QTime: return QVariant(v.toTime().toString(QStringLiteral("hh:mm")));
    // The driver binds a null QString or QByteArray as Null, which reads back as "not
    // stored"; an empty text is stored empty.
    case QMetaType::QString: return v.toString().isNull() ? QVariant(QStringLiteral("")) : v;
    case QMetaType::QByteArray: return v.toByteArray().isNull() ? QVariant(QByteArray("")) : v;
    default: return v;
    }
}

Esito EsitoSql(const QSqlError& e) {
    if (e.type() == QSqlError::NoError) return {};
    const QString testo = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    bool ok = false;
    const int codice = e.nativeErrorCode().toInt(&ok) & 0xff;   // primary code of an extended one
    if (!ok) return Esito::errore(codici::ErroreSql, testo);
    switch (codice) {
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
        return Esito::errore(codici::RecordBloccato, testo);
    case 8:   // SQLITE_READONLY
    case 10:  // SQLITE_IOERR
    case 13:  // SQLITE_FULL
    case 14:  // SQLITE_CANTOPEN
        return Esito::errore(codici::ErroreIO, testo);
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        return Esito::errore(codici::DatabaseNonValido, testo);
    default:
        return Esito::errore(codici::ErroreSql, testo);
    }
}

QString TrovaFile(const QString& cartella, const QString& nome) {
    const QString c = barre(cartella);
    const QString n = barre(nome);
    const QString diretto = QDir::cleanPath(QDir(c).filePath(n));
    if (QFileInfo::exists(diretto)) return diretto;

    QString base = QDir::isAbsolutePath(n) ? QStringLiteral("/") : c;
    for (const QString& parte : n.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString esatto = QDir(base).filePath(parte);
        if (parte == QLatin1String(".") || parte == QLatin1String("..") || QFileInfo::exists(esatto)) {
            base = esatto;
            continue;
        }
        const QStringList voci = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        auto it = std::find_if(voci.begin(), voci.end(),
                               [&](const QString& v) { return v.compare(parte, Qt::CaseInsensitive) == 0; });
        if (it == voci.end()) return diretto;
        base = QDir(base).filePath(*it);
    }
    return QDir::cleanPath(base);
}

Esito detail::esegui(QSqlQuery& q, const QString& sql, const Parametri& p) {
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return EsitoSql(q.lastError());
    p.vincola(q);
    if (!q.exec()) return EsitoSql(q.lastError());
    return {};
}

Database& Database::operator=(Database&& altro) noexcept {
    if (this != &altro) {
        chiudi();
        connessione_ = std::move(altro.connessione_);
        percorso_ = std::move(altro.percorso_);
        solaLettura_ = std::exchange(altro.solaLettura_, false);
    }
    return *this;
}

Esito Database::apri(const QString& percorso, Durata durata, const Schema* schema, int attesaBloccoMs) {
    chiudi();
    const QFileInfo fi(barre(percorso));
    const QString trovato = TrovaFile(fi.path(), fi.fileName());
    if (Esito e = controllaFileEsistente(trovato); !e.ok()) return e;
    const bool configurazione = durata == Durata::CartellaConfigurazione;
    Esito e = apriConnessione(trovato, durata, attesaBloccoMs);
    if (e.ok() && configurazione && apertoInLettura()) {
        chiudi();
        e = Esito::errore(codici::ErroreIO, QStringLiteral("%1 is write-protected").arg(trovato));
    }
    if (e.ok() && schema) {
        e = aggiornaSchema(*schema);
        if (!e.ok()) chiudi();
    }
    // A configuration file that cannot be written (the engine's read-only and I/O errors: a
    // read-only file or folder, a full disk) is still read.
    if (!e.ok() && configurazione && e.numero == codici::ErroreIO) {
        const Esito lettura = apriSolaLettura(trovato, attesaBloccoMs);
        if (lettura.ok()) return {};
        return Esito::errore(e.numero, QStringLiteral("%1; read-only: %2").arg(e.descrizione, lettura.descrizione));
    }
    return e;
}

Esito Database::connetti(const QString& percorso, const char* modo, int attesaBloccoMs) {
    auto c = std::make_shared<detail::Connessione>();
    c->nome = nuovoNomeConnessione();
    Esito e;
    {
        QSqlDatabase db = apriSqlite(c->nome, percorso, modo, attesaBloccoMs);
        if (!db.isOpen()) e = EsitoSql(db.lastError());
    }
    if (!e.ok()) {
        rimuoviConnessione(c->nome);
        return e;
    }
    connessione_ = std::move(c);
    percorso_ = percorso;
    // Reading the catalogue is what makes the engine look at the file.
    e = esegui(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!e.ok()) chiudi();
    return e;
}

Esito Database::apriConnessione(const QString& percorso, Durata durata, int attesaBloccoMs) {
    Esito e = connetti(percorso, "rw", attesaBloccoMs);
    if (e.ok()) e = impostaDurata(durata);
    if (!e.ok()) chiudi();
    return e;
}

Esito Database::apriSolaLettura(const QString& percorso, int attesaBloccoMs) {
    Esito e = connetti(percorso, "ro", attesaBloccoMs);
    if (!e.ok() && e.numero == codici::ErroreIO) {
        // The shared-memory file of a WAL file cannot be made: the file is read as it stands,
        // which holds every change only when no write-ahead log lies beside it.
        if (const QFileInfo wal(percorso + QStringLiteral("-wal")); wal.exists() && wal.size() > 0)
            return Esito::errore(codici::ErroreIO,
                                 QStringLiteral("its latest changes are in %1, which cannot be read here").arg(wal.filePath()));
        e = connetti(percorso, "ro&immutable=1", attesaBloccoMs);
    }
    solaLettura_ = e.ok();
    return e;
}

bool Database::apertoInLettura() const {
    if (!connessione_) return false;
    const QVariant h = QSqlDatabase::database(connessione_->nome, false).driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return false;
    sqlite3* s = *static_cast<sqlite3* const*>(h.constData());
    return s && sqlite3_db_readonly(s, "main") == 1;
}

Esito Database::impostaDurata(Durata durata) {
    const bool wal = durata == Durata::CartellaConfigurazione;
    const QString voluto = wal ? QStringLiteral("wal") : QStringLiteral("delete");
    auto modo = [&](const QString& sql, QString& risposta) -> Esito {
        QSqlQuery q(QSqlDatabase::database(connessione_->nome, false));
        if (Esito e = detail::esegui(q, sql, {}); !e.ok()) return e;
        risposta = q.next() ? q.value(0).toString().toLower() : QString();
        return {};
    };
    QString attuale;
    if (Esito e = modo(QStringLiteral("PRAGMA journal_mode"), attuale); !e.ok()) return e;
    // Only a change of mode touches the file, so a file already in its mode opens even while
    // another workstation holds it.
    if (attuale != voluto) {
        if (Esito e = modo(QStringLiteral("PRAGMA journal_mode=") + voluto, attuale); !e.ok()) return e;
        if (attuale != voluto)
            return Esito::errore(codici::RecordBloccato,
                                 QStringLiteral("journal mode %1 not set on %2").arg(voluto, percorso_));
    }
    return esegui(wal ? QStringLiteral("PRAGMA synchronous=NORMAL") : QStringLiteral("PRAGMA synchronous=FULL"));
}

void Database::chiudi() {
    if (!connessione_) return;
    connessione_->preparate.clear();   // before the connection goes
    const QString nome = connessione_->nome;
    connessione_.reset();
    solaLettura_ = false;
    rimuoviConnessione(nome);
}

Esito Database::esegui(const QString& sql, const Parametri& p) {
    if (!connessione_) return Esito::errore(codici::DatabaseNonAperto, QStringLiteral("database not open"));
    QSqlQuery q(QSqlDatabase::database(connessione_->nome, false));
    return detail::esegui(q, sql, p);
}

Esito Database::iniziaTransazione() { return esegui(QStringLiteral("BEGIN IMMEDIATE")); }
Esito Database::confermaTransazione() { return esegui(QStringLiteral("COMMIT")); }
Esito Database::annullaTransazione() { return esegui(QStringLiteral("ROLLBACK")); }

QStringList Database::colonne(const QString& tabella) {
    QStringList nomi;
    if (!connessione_) return nomi;
    QSqlQuery q(QSqlDatabase::database(connessione_->nome, false));
    if (!detail::esegui(q, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabella}).ok()) return nomi;
    while (q.next()) nomi << q.value(0).toString();
    return nomi;
}

void Database::modificheSchema(const Schema& schema, QStringList& struttura, QStringList& indici, Esito& esito) {
    struttura.clear();
    indici.clear();
    esito = {};
    for (const auto& t : schema.tabelle) {
        QSet<QString> presenti;   // case-folded, as column names are compared
        {
            QSqlQuery q(QSqlDatabase::database(connessione_->nome, false));
            esito = detail::esegui(q, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t.nome});
            if (!esito.ok()) return;
            while (q.next()) presenti.insert(q.value(0).toString().toCaseFolded());
        }
        if (presenti.isEmpty()) {
            struttura << t.sqlCrea();
            for (const auto& i : t.indici) struttura << t.sqlCreaIndice(i);
            continue;
        }
        for (const auto& c : t.campi)
            if (!presenti.contains(c.nome.toCaseFolded()))
                struttura << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(NomeSql(t.nome), DefinizioneCampoSql(c));
        if (t.indici.isEmpty()) continue;
        QSet<QString> esistenti;
        {
            QSqlQuery q(QSqlDatabase::database(connessione_->nome, false));
            esito = detail::esegui(q, QStringLiteral("SELECT name FROM pragma_index_list(?)"), {t.nome});
            if (!esito.ok()) return;
            while (q.next()) esistenti.insert(q.value(0).toString().toCaseFolded());
        }
        for (const auto& i : t.indici)
            if (!esistenti.contains(i.nome.toCaseFolded())) indici << t.sqlCreaIndice(i);
    }
}

Esito Database::aggiornaSchema(const Schema& schema) {
    // Looked at without a lock first: a file that is up to date is opened without writing.
    QStringList struttura, indici;
    Esito e;
    modificheSchema(schema, struttura, indici, e);
    if (!e.ok() || (struttura.isEmpty() && indici.isEmpty())) return e;
    e = iniziaTransazione();
    if (e.ok()) {
        modificheSchema(schema, struttura, indici, e);   // again, under the write lock
        for (const auto& sql : struttura + indici) {
            if (!e.ok()) break;
            e = esegui(sql);
        }
        if (e.ok()) e = confermaTransazione();
        if (!e.ok()) annullaTransazione();
    }
    // When only indexes are missing (they make reads faster and change nothing a read
    // returns), a file that cannot take them now, read-only or held by another workstation,
    // opens without them and gets them at a later opening.
    return struttura.isEmpty() ? Esito{} : e;
}

Esito Database::compatta() { return esegui(QStringLiteral("VACUUM")); }

Esito Database::compattaIn(const QString& destinazione) {
    if (!connessione_) return Esito::errore(codici::DatabaseNonAperto, QStringLiteral("database not open"));
    const QFileInfo fi(barre(destinazione));
    return vacuumInto(connessione_->nome, TrovaFile(fi.path(), fi.fileName()));
}

Esito creaDatabase(const QString& percorso, const Schema& schema, Durata durata, Accesso accesso) {
    const QFileInfo fi(barre(percorso));
    const QString p = TrovaFile(fi.path(), fi.fileName());
    if (QFileInfo::exists(p)) return Esito::errore(codici::FileEsistente, QStringLiteral("file exists: %1").arg(p));
    {
        // NewOnly claims the name atomically, so two creators never share one file.
        QFile f(p);
        const QIODevice::OpenMode modo = QIODevice::WriteOnly | QIODevice::NewOnly;
        const bool aperto = accesso == Accesso::Proprietario ? f.open(modo, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                                                            : f.open(modo);
        if (!aperto)
            return Esito::errore(QFileInfo(fi.path()).isDir() ? codici::ErroreIO : codici::PercorsoNonValido,
                                 QStringLiteral("cannot create %1: %2").arg(p, f.errorString()));
    }
    Database db;
    Esito e = db.apriConnessione(p, durata);
    if (e.ok()) {
        e = db.iniziaTransazione();
        for (const auto& t : schema.tabelle) {
            if (e.ok()) e = db.esegui(t.sqlCrea());
            for (const auto& i : t.indici)
                if (e.ok()) e = db.esegui(t.sqlCreaIndice(i));
        }
        if (e.ok()) e = db.confermaTransazione();
    }
    db.chiudi();
    if (!e.ok()) rimuoviFileDatabase(p);
    return e;
}

bool LeggibileDaAltri(const QString& percorso) {
    return QFileInfo(percorso).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

Esito copiaDatabase(const QString& sorgente, const QString& destinazione) {
    const QFileInfo fs(barre(sorgente));
    const QString s = TrovaFile(fs.path(), fs.fileName());
    if (Esito e = controllaFileEsistente(s); !e.ok()) return e;
    const QFileInfo fd(barre(destinazione));
    const QString d = TrovaFile(fd.path(), fd.fileName());
    const QString nome = nuovoNomeConnessione();
    Esito e;
    {
        // No pragma is set here: the copy leaves the source as it is, journal mode included.
        QSqlDatabase db = apriSqlite(nome, s, "rw");
        if (!db.isOpen()) e = EsitoSql(db.lastError());
    }
    if (e.ok()) e = vacuumInto(nome, d);
    rimuoviConnessione(nome);
    return e;
}

EsitoCopia copiaConBackup(const QString& sorgente, const QString& destinazione, DestinazioneCopia modo, int attesaBloccoMs) {
    const QFileInfo fs(barre(sorgente));
    const QString s = TrovaFile(fs.path(), fs.fileName());
    if (Esito e = controllaFileEsistente(s); !e.ok()) {
        if (e.numero == codici::FileNonTrovato) return {e, SQLITE_CANTOPEN, ENOENT};
        if (e.numero == codici::ErroreIO) return {e, SQLITE_CANTOPEN, EACCES};   // a file that cannot be read
        return {e, SQLITE_NOTADB, 0};
    }
    const QFileInfo fd(barre(destinazione));
    const QString d = TrovaFile(fd.path(), fd.fileName());
    if (QFileInfo(d).exists() && QFileInfo(d).canonicalFilePath() == QFileInfo(s).canonicalFilePath())
        return {Esito::errore(codici::FileEsistente, QStringLiteral("copy of %1 onto itself").arg(s)), SQLITE_MISUSE, 0};

    // The destination is claimed first, so that a missing folder or one that may not be
    // written tells its own error, and a new file is known to be ours to remove.
    const QByteArray nomeS = QFile::encodeName(s);
    const QByteArray nomeD = QFile::encodeName(d);
    bool creata = false;
    if (const int f = ::open(nomeD.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666); f >= 0) {
        ::close(f);
        creata = true;
    } else if (const int err = errno; err != EEXIST || modo == DestinazioneCopia::SoloNuova) {
        const int32_t numero = err == EEXIST ? codici::FileEsistente
                               : err == ENOENT || err == ENOTDIR ? codici::PercorsoNonValido
                                                                  : codici::ErroreIO;
        return {Esito::errore(numero, QStringLiteral("cannot create %1: %2").arg(d, QString::fromLocal8Bit(std::strerror(err)))),
                SQLITE_CANTOPEN, err};
    }

    EsitoCopia esito;
    {
        ConnessioneSqlite src, dst;
        int rc = sqlite3_open_v2(nomeS.constData(), &src.db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) esito = erroreConnessione(src.db, rc, errno, QStringLiteral("open ") + s);
        if (esito.ok()) {
            sqlite3_busy_timeout(src.db, std::max(attesaBloccoMs, 0));
            rc = sqlite3_open_v2(nomeD.constData(), &dst.db, SQLITE_OPEN_READWRITE, nullptr);
            if (rc != SQLITE_OK) esito = erroreConnessione(dst.db, rc, errno, QStringLiteral("open ") + d);
        }
        if (esito.ok()) {
            sqlite3_busy_timeout(dst.db, std::max(attesaBloccoMs, 0));
            rc = sqlite3_exec(dst.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) esito = erroreConnessione(dst.db, rc, errno, QStringLiteral("open ") + d);
        }
        if (esito.ok()) {
            sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
            if (!b) {
                esito = erroreConnessione(dst.db, sqlite3_extended_errcode(dst.db), errno, QStringLiteral("backup to ") + d);
            } else {
                // All pages in one step, under one read transaction on the source: a writer on
                // another connection waits for it, so the copy is one consistent state.
                QElapsedTimer t;
                t.start();
                int sistema = 0;
                for (;;) {
                    rc = sqlite3_backup_step(b, -1);
                    sistema = errno;
                    if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) break;
                    if (t.elapsed() >= attesaBloccoMs) break;
                    QThread::msleep(5);
                }
                // The engine rolls the destination back when the copy did not complete.
                const int fine = sqlite3_backup_finish(b);
                if (rc == SQLITE_DONE) rc = fine;
                if (rc != SQLITE_OK && rc != SQLITE_DONE)
                    esito = erroreConnessione(dst.db, rc, sistema, QStringLiteral("copy %1 to %2").arg(s, d));
            }
        }
    }
    if (!esito.ok()) {
        if (creata) rimuoviFileDatabase(d);
        return esito;
    }
    scriviSuDisco(d);
    return esito;
}

} // namespace korb
