#pragma once
// operator.mdb, in the data folder: the operators (table `operatori`, one row per operator)
// and their flags on single panels (table `alcune`, one row per operator and panel, read in
// table order, the first row of a panel counting). Every routine opens the file, does its
// work and closes it; codes are bound values compared without regard to case. Opening never
// creates the file; tables and columns it lacks are added.
//
//   operatori  CodOperatore, Cognome, Nome, Indirizzo, Cap, Citta, Provincia, Telefono (text,
//              Null read as ""), Password (the stored form), Accessi, Nessuna (Operatore.h)
//   alcune     CodOperatore, ServId, CodPeriferica, NORL
//
// Failures: each routine logs once with its own text and returns the error; what it read
// before the failure stays in the record. A save or a deletion writes its rows in one
// transaction, so a failure leaves the file as it was. The file holds password digests and
// personal data: the set-up tool writes it readable by its owner only.
#include "operators/ListaOperatori.h"
#include "operators/Operatore.h"
#include "platform/Esito.h"
#include "platform/Schema.h"

#include <QString>
#include <QVector>

namespace korb {

class Database;

class DatabaseOperatori {
public:
    static inline const QString NomeFile = QStringLiteral("operator.mdb");
    static Schema schema();

    // The file in `PercorsoDb`, the data folder.
    explicit DatabaseOperatori(QString PercorsoDb) : PercorsoDb_(std::move(PercorsoDb)) {}

    // The operator of `codice` into `op`, cleared first. "0000" reads no row and keeps the
    // cleared rights. A code without a row reads as its code for surname; without rights
    // (printing) it keeps the cleared rights, with rights it holds none, and so does a record
    // whose file could not be read. With rights, Accessi Null grants nothing, Nessuna Null
    // keeps the cleared levels, and a level 2 anywhere reads the per-panel flags.
    // `trovato` (when given) tells whether the row exists.
    Esito LoadOperatore(const QString& codice, Operatore& op, bool conDiritti, bool* trovato = nullptr) const;
    // The per-panel flags of op's code: rows with a Null ServId, CodPeriferica or NORL, or a
    // number that does not fit, are skipped.
    Esito LoadAlcune(Operatore& op) const;

    // The rows of the operator index, in table order.
    Esito LeggiIndice(QVector<ListaOperatori::Voce>& voci) const;

    // Writes the operator's row (a new one, or the existing row of its code, which must be
    // there) and a row per per-panel entry (edited when the panel has one, else added; rows of
    // panels no longer in the list stay), in one transaction.
    Esito SalvaOperatore(const Operatore& op, bool nuovo) const;
    // Deletes the code's row and its per-panel rows, in one transaction.
    Esito DelOperatore(const QString& codice) const;

    QString PercorsoFile() const;

private:
    Esito apri(Database& db) const;
    Esito leggiAlcune(Database& db, Operatore& op) const;

    QString PercorsoDb_;
};

} // namespace korb
