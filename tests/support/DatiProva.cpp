/*
 * Runs SQL on a test's database files. EseguiSql goes through the program's own Database class,
 * while InterrogaFile uses a plain Qt connection that lasts for one call; RigheEventi builds a
 * query on top of it.
 */
#include "tests/support/DatiProva.h"

#include <QDir>
#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace korb::test {

Esito EseguiSql(const QString& cartella, const QString& file, const QString& istruzione, const Parametri& parametri) {
    Database db;
    if (Esito e = db.apri(QDir(cartella).filePath(file), Durata::CartellaConfigurazione); !e.ok()) return e;
    return db.esegui(istruzione, parametri);
}

bool InterrogaFile(const QString& file, const QString& sql, const std::function<void(QSqlQuery&)>& leggi) {
    // The name is fixed, so `leggi` must not call InterrogaFile again while its own query is open.
    const QString nome = QStringLiteral("lettura_prova");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            // `leggi` runs only after a successful statement and must take its rows now, since the
            // query ends with this block.
            if (ok) leggi(q);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

QStringList RigheEventi(const QString& file, const QStringList& campi, const QString& dove, QChar separatore) {
    QString sql = QStringLiteral("SELECT ") + campi.join(QStringLiteral(", ")) + QStringLiteral(" FROM eventi");
    if (!dove.isEmpty()) sql += QStringLiteral(" WHERE ") + dove;
    sql += QStringLiteral(" ORDER BY rowid");
    QStringList righe;
    const bool letto = InterrogaFile(file, sql, [&](QSqlQuery& q) {
        while (q.next()) {
            QStringList valori;
            for (int i = 0; i < campi.size(); ++i) valori << q.value(i).toString();
            righe << valori.join(separatore);
        }
    });
    // A failed query also returns an empty list; this check keeps it from passing for a table
    // without rows.
    EXPECT_TRUE(letto) << sql.toStdString();
    return righe;
}

} // namespace korb::test
