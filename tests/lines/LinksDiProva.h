#pragma once
// A Links.mdb in a temporary configuration folder, filled row by row as a site's tool would,
// and read back as plain values.
#include "lines/ConfigurazioneLinee.h"
#include "lines/SchemaLinks.h"
#include "platform/Database.h"
#include "platform/Impostazioni.h"
#include "platform/Recordset.h"
#include "tests/support/Supporto.h"

#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

namespace korb::test {

class LinksDiProva {
public:
    explicit LinksDiProva(bool crea = true) {
        if (crea) {
            EXPECT_TRUE(creaDatabase(file(), SchemaLinks::schema(), Durata::CartellaConfigurazione).ok());
        }
    }

    QString cartella() const { return dir_.percorso(); }
    QString file() const { return dir_.percorso(SchemaLinks::NomeFile); }

    // INSERT of the given columns; QVariant() stores Null.
    void riga(const QString& tabella, const Campi& campi) {
        QStringList nomi, segni;
        QVariantList valori;
        for (const auto& [nome, valore] : campi) {
            nomi << NomeSql(nome);
            segni << QStringLiteral("?");
            valori << valore;
        }
        eseguiSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(NomeSql(tabella), nomi.join(','), segni.join(',')),
                  Parametri(valori));
    }

    void eseguiSql(const QString& sql, const Parametri& p = {}) {
        Database db;
        ASSERT_TRUE(db.apri(file(), Durata::CartellaConfigurazione).ok());
        const Esito e = db.esegui(sql, p);
        EXPECT_TRUE(e.ok()) << sql.toStdString() << ": " << e.descrizione.toStdString();
    }

    // The rows of a query, each as its values joined by "|" (Null as "NULL").
    QStringList righe(const QString& sql) {
        QStringList out;
        Database db;
        Recordset rs;
        if (!db.apri(file(), Durata::CartellaConfigurazione).ok() || !rs.apriSnapshot(db, sql).ok()) {
            ADD_FAILURE() << "cannot read " << sql.toStdString();
            return out;
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList parti;
            for (const QString& c : rs.campi()) {
                const QVariant v = rs.valore(c);
                parti << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            out << parti.join('|');
        }
        return out;
    }

    Impostazioni impostazioni;

private:
    CartellaTemporanea dir_;
};

} // namespace korb::test
