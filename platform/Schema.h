#pragma once
// The schema of one database file, defined in code: its tables, their columns with a type
// and an optional default, each table's primary key and its other indexes. The set-up tool
// writes new files from it, and opening a file with its schema adds the tables, columns and
// indexes an older file lacks (existing data is kept, nothing is removed or retyped).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace korb {

// Yes/No columns are Intero holding -1/0; Data is ISO 'YYYY-MM-DD' text.
enum class TipoCampo { Intero, Testo, Reale, Data };

struct SchemaCampo {
    SchemaCampo(QString n, TipoCampo t, QVariant p = {}) : nome(std::move(n)), tipo(t), predefinito(std::move(p)) {}

    QString nome;
    TipoCampo tipo;
    QVariant predefinito;   // DEFAULT of the column; invalid for none
};

// A non-unique index: it changes no row or table order, only how fast rows are found.
struct SchemaIndice {
    QString nome;           // unique in its file
    QStringList colonne;
};

struct SchemaTabella {
    QString nome;
    QList<SchemaCampo> campi;
    QStringList chiave;     // primary key columns, empty for none
    QList<SchemaIndice> indici = {};

    const SchemaCampo* campo(const QString& nome) const;   // without regard to case
    QString sqlCrea() const;                                // CREATE TABLE statement
    QString sqlCreaIndice(const SchemaIndice& indice) const;   // CREATE INDEX IF NOT EXISTS
};

struct Schema {
    QList<SchemaTabella> tabelle;

    const SchemaTabella* tabella(const QString& nome) const;   // without regard to case
};

// The SQL type, the quoted identifier and the column definition used in DDL.
QString TipoSql(TipoCampo tipo);
QString NomeSql(const QString& identificatore);
QString DefinizioneCampoSql(const SchemaCampo& campo);

} // namespace korb
