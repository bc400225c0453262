#pragma once
// The file operations of the archive jobs on the event databases of the data folder: a copy,
// a deletion of events rows and a compaction. Each takes bare file names inside the data
// folder, never raises, logs its own failure once through RegErrore and returns whether it
// succeeded, on which the job decides its next step.
//
// Other workstations may hold these files open (a slave server or a local terminal writes
// the server's events file), so no file is ever copied over, renamed or removed to replace
// it: a copy goes through the engine's backup into the target, which keeps its name and
// inode, and a compaction is VACUUM in place, which either completes or leaves the file as
// it was.
#include "platform/Database.h"

#include <QDate>
#include <QString>

namespace korb {

// Which rows of an events table a deletion takes; the day is bound as a parameter, as ISO
// text, never written into the statement.
class CondizioneEventi {
public:
    // Every row.
    static CondizioneEventi Tutti() { return CondizioneEventi(Tipo::Tutti, {}); }
    // The rows that do not stay behind FinoAl(giorno): dated after the day, or not dated.
    static CondizioneEventi DopoIl(QDate giorno) { return CondizioneEventi(Tipo::DopoIl, giorno); }
    // The rows dated on or before the day.
    static CondizioneEventi FinoAl(QDate giorno) { return CondizioneEventi(Tipo::FinoAl, giorno); }

    // The statement and its parameters; `dove()` is its condition alone ("" for every row),
    // with the same parameters.
    QString sql() const;
    QString dove() const;
    Parametri parametri() const;
    // "all", "after YYYY-MM-DD", "up to YYYY-MM-DD", for the log.
    QString descrizione() const;

private:
    enum class Tipo { Tutti, DopoIl, FinoAl };
    CondizioneEventi(Tipo t, QDate g) : tipo_(t), giorno_(g) {}
    Tipo tipo_;
    QDate giorno_;
};

// The log text of a failed copy from the error the copy met: the file error's number (57
// device I/O error ... 76 path not found) and its text, or the engine's error number with
// "Error copying database : <number>".
struct ErroreCopiaDb {
    int32_t numero = 0;
    QString testo;
};
ErroreCopiaDb TestoErroreCopia(const EsitoCopia& e);

// The name of a closed archive of `giorno` in `PercorsoDb`: "ddmmyyyy.mdb", or, when a file
// of that name is there (in any case), "ddmmyyyy-2.mdb", "ddmmyyyy-3.mdb", ..., the first that
// is free; so no archive ever takes the place of another.
QString NomeArchivioChiuso(const QString& PercorsoDb, QDate giorno);

class OperazioniDb {
public:
    static constexpr int AttesaBloccoMs = 1000;

    explicit OperazioniDb(QString PercorsoDb) : PercorsoDb_(std::move(PercorsoDb)) {}

    // Copies `sorgente` onto `destinazione`, creating it or replacing its content; a failure
    // is logged with the text of TestoErroreCopia and leaves the target as it was. With
    // `soloNuova` an existing target is refused ("File already exist !").
    bool CopiaDb(const QString& sorgente, const QString& destinazione, bool soloNuova = false);
    // Deletes the rows of `condizione` from table "Eventi" of `file`, when it holds any; true
    // also when the table was empty and nothing ran. Logs "error DelEventiDbs <file>".
    bool DelEventiDbs(const QString& file, const CondizioneEventi& condizione);
    // VACUUM in place. Logs "Error compacting DataBase ! : <number>".
    bool CompattaDb(const QString& file);

    // The log text of the last operation that failed.
    const QString& UltimoErrore() const { return ultimoErrore_; }

    // The path of a file of the data folder; empty for a name that is not a bare file name.
    QString percorso(const QString& file) const;
    const QString& PercorsoDb() const { return PercorsoDb_; }

    // Tests: how long a lock another connection holds is waited for.
    void impostaAttesa(int ms) { attesa_ = ms; }

private:
    QString PercorsoDb_;
    int attesa_ = AttesaBloccoMs;
    QString ultimoErrore_;
};

} // namespace korb
