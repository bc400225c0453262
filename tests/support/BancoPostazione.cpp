#include "tests/support/BancoPostazione.h"

#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/Periferica.h"
#include "platform/Impostazioni.h"

#include <QDir>
#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace korb {

class SondaPostazione {
public:
    static test::Proprietari Di(Postazione& p) {
        return {p.stato_,  p.pila_,          p.finestre_, p.sostituti_,      p.base_,   p.periferiche_,   p.linee_,
                p.eventi_, p.finestreEventi_, p.archivio_, p.frame_,          p.frmbase_, p.start_, p.tick_,
                p.tickPrincipale_};
    }
};

namespace test {

Proprietari Di(Postazione& p) { return SondaPostazione::Di(p); }

Postazione::Opzioni OpzioniProva(const QString& cartella, bool finestre) {
    Postazione::Opzioni o;
    o.PercorsoConfig = cartella;
    o.mostraFinestre = finestre;
    o.erroreFatale = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
    return o;
}

Esito EseguiSql(const QString& cartella, const QString& file, const QString& istruzione, const Parametri& parametri) {
    Database db;
    if (Esito e = db.apri(QDir(cartella).filePath(file), Durata::CartellaConfigurazione); !e.ok()) return e;
    return db.esegui(istruzione, parametri);
}

Esito SalvaPannello(const QString& cartella, int16_t servId, int16_t codice, const QString& descrizione) {
    Impostazioni imp;
    DatabasePeriferiche db(cartella, servId, imp);
    db.GetPathDBServer(servId);
    Periferica P;
    clearperiferica(servId, codice, P, imp);
    P.Descrizione = descrizione;
    return db.SavePeriferica(P).esito;
}

bool InterrogaFile(const QString& file, const QString& sql, const std::function<void(QSqlQuery&)>& leggi) {
    const QString nome = QStringLiteral("lettura_prova");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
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
    EXPECT_TRUE(letto) << sql.toStdString();
    return righe;
}

} // namespace test
} // namespace korb
