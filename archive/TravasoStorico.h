#pragma once
// The history jobs: the transfer of old events from the events database (ekorb.mdb) to the
// history database (storico.mdb), and the start of a new history archive, which saves the
// history as a closed archive named after its last day and empties it. Both run inside one
// main tick with the events database closed, show their progress, and ask nothing.
//
// The move is one transaction over both files (the history attached to the events
// database; the data folder's rollback journal commits attached files together): the old
// rows are appended to the history by name, all eleven columns, and deleted from the events
// database, or neither, whatever happens meanwhile, a killed process included. A history
// that is missing, or whose table is empty, is first made from a scratch copy of the events
// database emptied of its rows (tmp.mdb, removed at the end of every transfer); a history
// that is there but cannot be opened (locked, damaged, no table) fails the job and leaves
// both files as they were. No closed archive is ever overwritten (NomeArchivioChiuso).
#include <QDate>
#include <QString>

namespace korb {

class AvanzamentoLavoro;
class DatabaseEventi;
class OperazioniDb;
class StoricoAutomatico;

class TravasoStorico {
public:
    static inline const QString FileStorico = QStringLiteral("storico.mdb");
    static inline const QString FileScratch = QStringLiteral("tmp.mdb");

    struct Collegamenti {
        OperazioniDb& operazioni;       // the data folder's file operations
        DatabaseEventi& eventi;         // closed during a transfer, opened again after it
        StoricoAutomatico& storico;     // the schedule: periods and next dates, today
        AvanzamentoLavoro& avanzamento;
    };
    explicit TravasoStorico(Collegamenti c) : c_(c) {}

    // Moves every event dated before `taglio` to the history; true when the events database
    // was compacted after the move. No event to move gives false and touches no file. The
    // next transfer date advances whatever the outcome.
    bool travasaeventi(QDate taglio);
    // Starts a new history archive for the creation date `giorno`: the history is copied to
    // the closed archive of the day before and emptied; true when the emptied history was
    // compacted. The next creation date advances whatever the outcome.
    bool CreaNuovoStorico(QDate giorno);

    void TravasaOra();
    void CreaStoricoOra();
    void ControllaArchivioAuto();

    // How the history database stands.
    enum class StatoStorico { Assente, Vuoto, Pronto, Illeggibile };
    StatoStorico StatoDelloStorico() const;
    // True when the history cannot take rows as it is: missing, empty or unreadable.
    bool ErroreApriStorico() const { return StatoDelloStorico() != StatoStorico::Pronto; }

private:
    // The history made from the scratch copy: an empty database of the events layout.
    bool storicoDaScratch();
    // The move of the rows dated up to `ultimo`, in one transaction; the rows moved, -1 on failure.
    qint64 travasa(QDate ultimo);
    qint64 daTravasare(QDate ultimo) const;

    Collegamenti c_;
};

} // namespace korb
