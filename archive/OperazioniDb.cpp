/*
 * Carries out the copy, deletion and compaction steps of the archive jobs, and supplies the row
 * condition they share with the transfer. A bare file name is first turned into a path of the data
 * folder, the work is then done on a connection opened and closed within the call, and the outcome
 * is reduced to true or false, with the details left in the log and in ultimoErrore_. The
 * operations need no particular order among themselves; the caller chains them and stops at the
 * first false.
 */
#include "archive/OperazioniDb.h"

#include "base/RegErrore.h"
#include "platform/Recordset.h"

#include <QFileInfo>
#include <cerrno>

namespace korb {

namespace {

constexpr int SqliteFull = 13;          // SQLITE_FULL
constexpr int SqliteReadOnly = 8;       // SQLITE_READONLY
constexpr int SqliteBusy = 5, SqliteLocked = 6;

// The file error of a system error number, 0 for one without a file error of its own.
int32_t ErroreFile(int sistema) {
    // Several system errors share one number, for example a used-up quota (EDQUOT) counts as a
    // full disk, 61. The 0 of the default is not an error number: it tells TestoErroreCopia to go
    // on looking for another source.
    switch (sistema) {
    case EIO: return 57;
    case EEXIST: return 58;
    case ENOSPC:
    case EDQUOT: return 61;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return 64;
    case EMFILE:
    case ENFILE: return 67;
    case ENXIO:
    case ENODEV: return 68;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return 70;
    case ENOMEDIUM:
    case EAGAIN: return 71;
    case EISDIR:
    case ELOOP: return 75;
    case ENOENT:
    case ENOTDIR: return 76;
    default: return 0;
    }
}

QString TestoErroreFile(int32_t numero) {
    switch (numero) {
    case 57: return QStringLiteral("Device I/O error !");
    case 58: return QStringLiteral("File already exist !");
    case 61: return QStringLiteral("Disk full !");
    case 64: return QStringLiteral("Bad file Name !");
    case 67: return QStringLiteral("Too many files !");
    case 68: return QStringLiteral("Device unavailable !");
    case 70: return QStringLiteral("Write protected disk or locked file !");
    case 71: return QStringLiteral("Disk not ready !");
    case 75: return QStringLiteral("Path/file access error !");
    case 76: return QStringLiteral("Path not found !");
    default: return {};
    }
}

} // namespace

// The statement for every row has no placeholder and the other two have exactly one, matching what
// parametri() returns; a new kind of condition must keep the two in step.
QString CondizioneEventi::sql() const {
    // DopoIl is the exact complement of FinoAl, so that a transfer moves every row once: a
    // row without a date is neither moved nor deleted from the events database.
    return tipo_ == Tipo::Tutti ? QStringLiteral("DELETE FROM eventi") : QStringLiteral("DELETE FROM eventi WHERE ") + dove();
}

// Returned without the word WHERE, so that the transfer can put the same condition into its count,
// its insertion and its deletion. It is empty for every row, so a caller that writes WHERE itself
// must not use it then. The OR is not bracketed: joining it to another condition with AND needs
// parentheses around it.
QString CondizioneEventi::dove() const {
    switch (tipo_) {
    case Tipo::Tutti: return {};
    case Tipo::DopoIl: return QStringLiteral("dataEvento IS NULL OR dataEvento > ?");
    case Tipo::FinoAl: return QStringLiteral("dataEvento <= ?");
    }
    return {};
}

// ISO text sorts in date order, so comparing it as text compares days: "2024-03-31" comes before
// "2024-04-01", which day-first text would not guarantee.
Parametri CondizioneEventi::parametri() const {
    if (tipo_ == Tipo::Tutti) return {};
    return {giorno_.toString(Qt::ISODate)};
}

QString CondizioneEventi::descrizione() const {
    switch (tipo_) {
    case Tipo::Tutti: return QStringLiteral("all");
    case Tipo::DopoIl: return QStringLiteral("after ") + giorno_.toString(Qt::ISODate);
    case Tipo::FinoAl: return QStringLiteral("up to ") + giorno_.toString(Qt::ISODate);
    }
    return {};
}

ErroreCopiaDb TestoErroreCopia(const EsitoCopia& e) {
    int32_t file = 0;
    // The low byte is the primary code of an extended SQLite code: 261 & 0xff gives 5, busy, which
    // ends as file error 70. Without the mask the extended codes would match none of the
    // constants.
    const int primario = e.codiceSqlite & 0xff;
    // The sources are tried in order and the first that gives a number wins: a full database, then
    // the system error, then a read-only or locked file. Only when none applies is the engine's
    // own number reported.
    if (primario == SqliteFull) file = 61;
    if (!file && e.erroreSistema) file = ErroreFile(e.erroreSistema);
    // A file that may not be written, or one another connection holds locked.
    if (!file && (primario == SqliteReadOnly || primario == SqliteBusy || primario == SqliteLocked)) file = 70;
    if (file) return {file, TestoErroreFile(file)};
    return {e.esito.numero, QStringLiteral("Error copying database : %1").arg(e.esito.numero)};
}

QString NomeArchivioChiuso(const QString& PercorsoDb, QDate giorno) {
    const QString base = giorno.toString(QStringLiteral("ddMMyyyy"));
    QString nome = base + QStringLiteral(".mdb");
    // The plain name comes first and the counter starts at 2: for 5 March 2024 the names tried are
    // 05032024.mdb, 05032024-2.mdb, 05032024-3.mdb. The name is only found free, not reserved, so
    // the copy onto it should still ask for a new file only.
    for (int n = 2; QFileInfo::exists(TrovaFile(PercorsoDb, nome)); ++n) nome = QStringLiteral("%1-%2.mdb").arg(base).arg(n);
    return nome;
}

QString OperazioniDb::percorso(const QString& file) const {
    // Separators and the two dot names are refused, so a name cannot lead out of the data folder.
    // The empty result is the sign of a refused name, and callers test it before opening anything.
    if (file.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) ||
        file == QLatin1String(".") || file == QLatin1String(".."))
        return {};
    return TrovaFile(PercorsoDb_, file);
}

bool OperazioniDb::CopiaDb(const QString& sorgente, const QString& destinazione, bool soloNuova) {
    const QString s = percorso(sorgente), d = percorso(destinazione);
    EsitoCopia e;
    // A refused name is given the form of a failed copy with EINVAL, so it takes the same path as
    // a real failure and is logged as 64, "Bad file Name !".
    if (s.isEmpty() || d.isEmpty())
        e = {Esito::errore(codici::PercorsoNonValido, QStringLiteral("not a file name: ") + (s.isEmpty() ? sorgente : destinazione)),
             0, EINVAL};
    else
        e = copiaConBackup(s, d, soloNuova ? DestinazioneCopia::SoloNuova : DestinazioneCopia::Sostituisci, attesa_);
    if (e.ok()) return true;
    const ErroreCopiaDb t = TestoErroreCopia(e);
    ultimoErrore_ = t.testo;
    RegErrore(0, 0, t.numero, t.testo);
    return false;
}

bool OperazioniDb::DelEventiDbs(const QString& file, const CondizioneEventi& condizione) {
    Passi p(QStringLiteral("error DelEventiDbs ") + file);
    // The failure text is set before anything is tried and cleared only at the end when no step
    // failed, so each early return leaves it in place.
    ultimoErrore_ = QStringLiteral("error DelEventiDbs ") + file;
    const QString f = percorso(file);
    if (f.isEmpty()) {
        p.errore(Esito::errore(codici::PercorsoNonValido, QStringLiteral("not a file name: ") + file));
        return false;
    }
    Database db;
    // Opened without a schema: a file that lacks the table fails here and gains nothing.
    if (!p.passo([&] { return db.apri(f, Durata::CartellaDati, nullptr, attesa_); })) return false;
    bool righe = false;
    // EXISTS stops at the first row, so a large table costs no full count. If the query fails,
    // righe stays false and no deletion is tried, but the failed step still makes the method
    // return false.
    p.passo([&] {
        Recordset rs;
        const Esito e = rs.apriSnapshot(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM Eventi) AS c"));
        righe = e.ok() && rs.lungo(QStringLiteral("c")) != 0;
        return e;
    });
    if (righe) p.passo([&] { return db.esegui(condizione.sql(), condizione.parametri()); });
    db.chiudi();
    if (!p.fallito()) ultimoErrore_.clear();
    return !p.fallito();
}

bool OperazioniDb::CompattaDb(const QString& file) {
    // One result runs through the name check, the opening and the compaction: each step runs only
    // if the one before succeeded, and the first error is the one logged.
    Esito e;
    const QString f = percorso(file);
    Database db;
    if (f.isEmpty()) e = Esito::errore(codici::PercorsoNonValido, QStringLiteral("not a file name: ") + file);
    else e = db.apri(f, Durata::CartellaDati, nullptr, attesa_);
    if (e.ok()) e = db.compatta();
    db.chiudi();
    if (e.ok()) return true;
    ultimoErrore_ = QStringLiteral("Error compacting DataBase ! : %1").arg(e.numero);
    RegErrore(0, 0, e.numero, ultimoErrore_);
    return false;
}

} // namespace korb
