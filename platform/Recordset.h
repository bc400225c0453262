#pragma once
// A set of rows read from one Database, with a cursor, in the three kinds the system uses:
//   snapshot     the rows of any SELECT, read-only;
//   dynaset      the rows of one table (optionally filtered), in table order (rowid order)
//                unless an ORDER BY is given, editable with AddNew/Edit/Update/Delete;
//   append-only  a dynaset that loads no rows, for a table that only grows (the events).
// Rows are read into memory when the recordset opens, so no statement or read lock is held
// between calls. Field names are compared without regard to case. The typed getters keep the
// caller's default when a column is Null, missing or cannot be converted; a value that does
// not fit the target type counts as unconvertible, never wrapped.
//
// An Update that fails (a lock: codici::RecordBloccato) leaves the pending record as it was,
// so it can be tried again; CancelUpdate drops it.
#include "platform/Database.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <memory>

namespace korb {

// Field = value pairs: the criteria of a find, the values of a row.
using Campi = QList<QPair<QString, QVariant>>;

namespace detail {
// The columns of a set of rows. The recordsets one statement gives share them while the
// statement's columns stay the same, with the look-ups made by their callers.
struct ColonneRighe {
    QStringList nomi;
    QHash<QString, int> indici;              // lower-case name -> column (the first of a name)
    // Names as the callers spell them -> column (-1 for none): a loop over the rows asks for
    // the same names on every row, and lowering each costs an allocation.
    mutable QHash<QString, int> richiesti;
    QList<QByteArray> motore;                // the names as the engine gave them
};
} // namespace detail

class Recordset {
public:
    Recordset();
    enum class Tipo { Snapshot, Dynaset, SoloAggiunta };

    Esito apriSnapshot(Database& db, const QString& sql, const Parametri& p = {});
    // `dove` is the condition after WHERE and `ordine` the list after ORDER BY, both written by
    // the code; every value goes through `p`.
    Esito apriDynaset(Database& db, const QString& tabella, const QString& dove = {}, const Parametri& p = {},
                      const QString& ordine = {});
    Esito apriSoloAggiunta(Database& db, const QString& tabella);
    void chiudi();
    bool aperto() const { return aperto_; }
    Tipo tipo() const { return tipo_; }
    const QString& tabella() const { return tabella_; }
    const QStringList& campi() const { return colonne_->nomi; }
    bool esisteCampo(const QString& nome) const { return indice(nome) >= 0; }

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MoveLast();
    int RecordCount() const { return int(righe_.size()); }

    // The first row, in the recordset's order, whose fields equal all the criteria (text
    // without regard to case, numbers by value, a Null criterion matches Null); FindNext looks
    // after the current row. Not found: false, and the cursor stays where it was.
    bool FindFirst(const Campi& criteri);
    bool FindNext(const Campi& criteri);

    // The current row's field; while an AddNew or Edit is pending, the pending record's.
    QVariant valore(const QString& nome) const;   // invalid when there is no such field or row
    int16_t intero(const QString& nome, int16_t predefinito = 0) const;
    int32_t lungo(const QString& nome, int32_t predefinito = 0) const;
    double reale(const QString& nome, double predefinito = 0) const;
    QString testo(const QString& nome, const QString& predefinito = {}) const;
    QByteArray bytes(const QString& nome, const QByteArray& predefinito = {}) const;   // text as Latin-1
    QDate data(const QString& nome, const QDate& predefinito = {}) const;
    bool siNo(const QString& nome, bool predefinito = false) const;   // -1/0 columns

    // The column of a field, -1 when there is none. A reader that goes over many rows finds
    // its columns once and reads them by column, with the same results as by name.
    int colonna(const QString& nome) const { return indice(nome); }
    bool nullo(int colonna) const;   // no value: Null, no such column or no current row
    int16_t intero(int colonna, int16_t predefinito = 0) const;
    int32_t lungo(int colonna, int32_t predefinito = 0) const;
    double reale(int colonna, double predefinito = 0) const;
    QString testo(int colonna, const QString& predefinito = {}) const;

    // AddNew starts a new record (fields not set take the column defaults); Edit starts
    // changing the current row. A pending record is dropped by a new AddNew or Edit.
    Esito AddNew();
    Esito Edit();
    Esito imposta(const QString& nome, const QVariant& valore);
    Esito Update();
    void CancelUpdate();
    bool inModifica() const { return modo_ != Modo::Nessuno; }
    // Deletes the current row; the cursor then stands before the next one (MoveNext reaches it).
    Esito Delete();

private:
    enum class Modo { Nessuno, Nuovo, Modifica };
    struct Riga {
        qint64 rowid = 0;
        QVector<QVariant> valori;
    };

    Esito carica(Database& db, Tipo tipo, const QString& tabella, const QString& sql, const Parametri& p);
    // Every row of the executed query (a leading rowid column when `conRowid`); the error
    // that stopped the reading, if any.
    static QSqlError leggiRighe(QSqlQuery& q, bool conRowid, int colonne, QVector<Riga>& righe);
    int numColonne() const { return int(colonne_->nomi.size()); }
    int indice(const QString& nome) const;
    const QVariant* cella(const QString& nome) const { return cella(indice(nome)); }
    const QVariant* cella(int colonna) const;
    bool rigaCorrente() const;
    bool cerca(int da, const Campi& criteri);
    Esito controllaScrittura() const;
    void ricaricaRiga(qint64 rowid);

    std::weak_ptr<const detail::Connessione> connessione_;
    bool aperto_ = false;
    Tipo tipo_ = Tipo::Snapshot;
    QString tabella_;
    std::shared_ptr<const detail::ColonneRighe> colonne_;   // never null
    QVector<Riga> righe_;
    int pos_ = 0;
    bool cancellata_ = false;      // the current row was deleted
    Modo modo_ = Modo::Nessuno;
    QVector<QVariant> nuovo_;      // the pending record
    QVector<bool> impostato_;
};

} // namespace korb
