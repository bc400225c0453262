/*
 * Builds the DDL text for tables and indexes from the schema structures and finds tables and
 * columns by name. sqlCrea joins the column definitions, each made of a quoted name, a type and an
 * optional default, and then adds the key. The functions only return text; running it is left to
 * the caller.
 */
#include "platform/Schema.h"

#include <QDate>
#include <QTime>

namespace korb {

namespace {

// A DEFAULT clause takes a literal, not a bound parameter; the values come from the code's
// own schemas, and text is quoted with its quotes doubled all the same.
QString letterale(const QVariant& v) {
    // The lambda takes its string by value because replace() changes it in place; O'K becomes
    // 'O''K'.
    auto testo = [](QString s) { return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); };
    switch (v.typeId()) {
    // True is -1, not 1, to match the values that Yes/No columns hold.
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    case QMetaType::Double:
    // 17 significant digits are enough for a double to be read back as exactly the same value.
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate: return testo(v.toDate().toString(Qt::ISODate));
    // Seconds are dropped: 12:34:56 becomes '12:34'.
    case QMetaType::QTime: return testo(v.toTime().toString(QStringLiteral("hh:mm")));
    default: return testo(v.toString());
    }
}

} // namespace

QString TipoSql(TipoCampo tipo) {
    switch (tipo) {
    case TipoCampo::Intero: return QStringLiteral("INTEGER");
    case TipoCampo::Reale: return QStringLiteral("REAL");
    case TipoCampo::Data: return QStringLiteral("DATE");
    case TipoCampo::Testo: break;
    }
    return QStringLiteral("TEXT");
}

// Quotes inside the name are doubled, so a"b becomes "a""b" and remains one identifier.
QString NomeSql(const QString& identificatore) {
    QString s = identificatore;
    return QLatin1Char('"') + s.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString DefinizioneCampoSql(const SchemaCampo& campo) {
    QString s = NomeSql(campo.nome) + QLatin1Char(' ') + TipoSql(campo.tipo);
    // A null value counts as no default, so no DEFAULT clause is written for it. The literal's
    // form follows the value's own type, not `campo.tipo`.
    if (campo.predefinito.isValid() && !campo.predefinito.isNull())
        s += QStringLiteral(" DEFAULT ") + letterale(campo.predefinito);
    return s;
}

// The pointer refers into `campi` and holds only while that list is unchanged.
const SchemaCampo* SchemaTabella::campo(const QString& n) const {
    for (const auto& c : campi)
        if (c.nome.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// There is no IF NOT EXISTS here, unlike in sqlCreaIndice, so running the statement for a table
// that exists is an error.
QString SchemaTabella::sqlCrea() const {
    QStringList parti;
    for (const auto& c : campi) parti << DefinizioneCampoSql(c);
    if (!chiave.isEmpty()) {
        QStringList k;
        for (const auto& n : chiave) k << NomeSql(n);
        parti << QStringLiteral("PRIMARY KEY (%1)").arg(k.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(NomeSql(nome), parti.join(QStringLiteral(", ")));
}

// IF NOT EXISTS goes by the index name alone: an index already there under that name is kept even
// if its columns differ.
QString SchemaTabella::sqlCreaIndice(const SchemaIndice& indice) const {
    QStringList k;
    for (const auto& n : indice.colonne) k << NomeSql(n);
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(NomeSql(indice.nome), NomeSql(nome), k.join(QStringLiteral(", ")));
}

const SchemaTabella* Schema::tabella(const QString& n) const {
    for (const auto& t : tabelle)
        if (t.nome.compare(n, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

} // namespace korb
