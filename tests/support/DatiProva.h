#pragma once
// SQL on the databases of a test's folder, through connections of the test's own: a statement
// on a configuration database, and the rows of an events database read without holding the
// file.
#include "platform/Database.h"
#include "platform/Esito.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>

namespace korb::test {

// Runs `istruzione` with `parametri` on the configuration database `file` of `cartella`.
Esito EseguiSql(const QString& cartella, const QString& file, const QString& istruzione, const Parametri& parametri = {});

// Runs `sql` on the SQLite file `file` through a connection of its own (waiting up to 5 s on
// a lock), hands the result to `leggi` and closes the connection before returning, so that
// the test never holds the file; whether the statement ran.
bool InterrogaFile(const QString& file, const QString& sql, const std::function<void(QSqlQuery&)>& leggi);

// The rows of the events table of `file` in table order, each as its fields `campi` joined by
// `separatore`; with `dove`, only the rows meeting that condition (written by the test).
QStringList RigheEventi(const QString& file, const QStringList& campi, const QString& dove = {},
                        QChar separatore = QLatin1Char(' '));

} // namespace korb::test
