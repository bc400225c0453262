/*
 * Runs a query once, copies every row it returns into memory and moves a cursor over that copy.
 * The openings all go through `carica`, which keeps prepared statements in the connection under
 * their SQL text and fills the object only when the whole read has succeeded. The typed getters
 * read through `cella`, which shows the pending record between AddNew or Edit and Update, and
 * otherwise the row at `pos_`. Writes are collected in `nuovo_` and `impostato_` and reach the
 * table in Update, which, like Delete, finds an existing row by the rowid read with it. Moving,
 * searching or closing drops a pending record without writing it.
 */
#include "platform/Recordset.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>
#include <sqlite3.h>

namespace korb {

namespace {

// Alias of the extra first column that table openings select. `carica` skips that column, so it
// has no field name or index of its own.
const QString ColonnaRowid = QStringLiteral("korb_rowid");

// Covers both the invalid variant, such as a field not yet set after AddNew, and a typed Null read
// from the database.
bool senzaValore(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool numerico(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

// Bytes are read as Latin-1, one character for each byte, which `bytes` can turn back into the
// same bytes.
QString testoDi(const QVariant& v) {
    return v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray()) : v.toString();
}

std::optional<double> comeReale(const QVariant& v) {
    if (senzaValore(v)) return std::nullopt;
    // Tested before `numerico`, which also accepts Bool: the plain conversion would make true 1,
    // while here and in `comeIntero` it is -1.
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
    bool ok = false;
    const double d = numerico(v) ? v.toDouble(&ok) : testoDi(v).trimmed().toDouble(&ok);
    // Text such as "inf" or "nan" converts without error, so the finite test is what turns it into
    // no value.
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Gives the value as a 64-bit integer, rounding halves away from zero: 2.5 gives 3 and -2.5 gives
// -3. Empty, unreadable or too large values give nothing.
std::optional<qint64> comeIntero(const QVariant& v) {
    if (senzaValore(v)) return std::nullopt;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
    if (numerico(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float) return v.toLongLong();
    if (!numerico(v)) {
        bool ok = false;
        // Whole numbers in text are tried as integers first, since a double would lose the last
        // digits of long ones: "9007199254740993" stays exact. Text like "12.5" fails here and
        // goes on to `comeReale`.
        const qint64 n = testoDi(v).trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    const auto d = comeReale(v);
    // The limit lies just below the largest qint64, about 9.22e18, because `llround` has no
    // defined result beyond that range.
    if (!d || std::fabs(*d) >= 9.2e18) return std::nullopt;
    return std::llround(*d);
}

template <class T>
std::optional<T> inIntervallo(std::optional<qint64> n) {
    // A number that does not fit is refused, not cut: 40000 asked for as int16_t gives nothing,
    // and the getter then returns its default.
    if (!n || *n < std::numeric_limits<T>::min() || *n > std::numeric_limits<T>::max()) return std::nullopt;
    return T(*n);
}

// The engine's statement behind an executed query of the SQLite driver, null for another driver.
sqlite3_stmt* statementSqlite(const QSqlQuery& q) {
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

// The column as the SQLite driver gives it: INTEGER as qint64, REAL as double, BLOB as
// QByteArray, Null as a null QString variant, TEXT as QString. Plain ASCII text (nearly all
// of it) is taken as it is stored; other text goes through the engine's own UTF-16 form,
// exactly as the driver reads it. `ultimo` is the column's text in an earlier row: the same
// text shares it instead of a new copy (tables repeat their defaults row after row).
QVariant cellaSqlite(sqlite3_stmt* st, int i, QString& ultimo) {
    // The type is asked before any value is fetched, because SQLite's text conversions can change
    // what it reports afterwards.
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        // The bytes are copied, as SQLite's pointer is good only until the statement moves on.
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default: break;
    }
    const auto* t = sqlite3_column_text(st, i);
    // Asked after `sqlite3_column_text`, so that the count is that of the UTF-8 form which the
    // loop below walks.
    const int n = sqlite3_column_bytes(st, i);
    bool ascii = t != nullptr;
    for (int k = 0; ascii && k < n; ++k) ascii = t[k] < 0x80;
    if (ascii) {
        const QLatin1StringView testo(reinterpret_cast<const char*>(t), n);
        // A null QString compares equal to empty text, so the `isNull` test is needed for a first
        // value of '' to be stored as empty and not left null.
        if (ultimo.isNull() || ultimo != testo) ultimo = testo;
        return QVariant(ultimo);
    }
    const auto* u = static_cast<const QChar*>(sqlite3_column_text16(st, i));
    // The size comes in bytes and is halved to characters: "è" is two bytes of UTF-16, so one
    // QChar.
    return QVariant(QString(u, sqlite3_column_bytes16(st, i) / qsizetype(sizeof(QChar))));
}

// A find criterion made ready once for every row it is compared with: its stored form, and
// its number or text.
struct Criterio {
    // `ValoreSql` comes first so that the criterion is compared in the form in which values are
    // written. Integers are kept apart from reals, because a large qint64 would lose digits as a
    // double.
    explicit Criterio(const QVariant& criterio) : valore(ValoreSql(criterio)) {
        if (senzaValore(valore)) {
            tipo = Nullo;
        } else if (!numerico(valore)) {
            tipo = Testo;
            testo = testoDi(valore);
        } else if (valore.typeId() != QMetaType::Double && valore.typeId() != QMetaType::Float) {
            tipo = Intero;
            intero = valore.toLongLong();
        } else {
            tipo = Reale;
            reale = valore.toDouble();
        }
    }
    QVariant valore;
    // Has no initial value; each branch of the constructor must set it.
    enum { Nullo, Intero, Reale, Testo } tipo;
    qint64 intero = 0;
    double reale = 0;
    QString testo;
};

// Whether a field equals a criterion: text without regard to case, numbers by value, Null
// only Null.
bool uguali(const QVariant& campo, const Criterio& c) {
    if (c.tipo == Criterio::Nullo) return senzaValore(campo);
    if (senzaValore(campo)) return false;
    switch (c.tipo) {
    case Criterio::Intero: {
        if (campo.typeId() == QMetaType::LongLong) return campo.toLongLong() == c.intero;   // the usual stored integer
        const auto n = comeIntero(campo);
        const auto d = comeReale(campo);
        // `comeIntero` rounds, so the real value is checked too: a field of 12.5 rounds to 13 but
        // does not equal the criterion 13. Text that reads as a number does match, so "05" equals
        // 5.
        return n && d && double(*n) == *d && *n == c.intero;
    }
    case Criterio::Reale: {
        const auto d = comeReale(campo);
        return d && *d == c.reale;
    }
    // A text criterion compares written forms, not values: a stored integer 5 matches "5" but not
    // "05".
    default: return testoDi(campo).compare(c.testo, Qt::CaseInsensitive) == 0;
    }
}

Esito nonAperto() { return Esito::errore(codici::DatabaseNonAperto, QStringLiteral("recordset not open")); }
Esito nessunRecord() { return Esito::errore(codici::NessunRecordCorrente, QStringLiteral("no current record")); }

} // namespace

namespace detail {
// A statement kept for reuse with the columns of its last run, which `colonneDi` compares with the
// next run to avoid building the name tables again.
struct Preparata {
    explicit Preparata(const QSqlDatabase& db) : query(db) {}
    QSqlQuery query;
    std::shared_ptr<const ColonneRighe> colonne;   // of its last rows
};
} // namespace detail

namespace {

// One shared empty set for closed recordsets, so that `colonne_` is never null and `indice` can
// use it without a check.
const std::shared_ptr<const detail::ColonneRighe>& nessunaColonna() {
    static const auto vuote = std::make_shared<const detail::ColonneRighe>();
    return vuote;
}

// The columns of the executed query from `primo` on: those of its earlier rows when the
// engine names the same columns, else made anew.
std::shared_ptr<const detail::ColonneRighe> colonneDi(const QSqlQuery& q, int primo,
                                                     const std::shared_ptr<const detail::ColonneRighe>& prima) {
    const QSqlRecord rec = q.record();
    sqlite3_stmt* st = statementSqlite(q);
    // A kept "SELECT *" can return other columns once the table has changed, so the count and then
    // each name are compared before the earlier set is reused. Reuse also keeps the lookups
    // already stored in `richiesti`.
    if (st && prima && prima->motore.size() == rec.count() - primo && sqlite3_column_count(st) == rec.count()) {
        bool uguali = true;
        for (int i = primo; uguali && i < rec.count(); ++i)
            uguali = qstrcmp(prima->motore[i - primo].constData(), sqlite3_column_name(st, i)) == 0;
        if (uguali) return prima;
    }
    auto c = std::make_shared<detail::ColonneRighe>();
    for (int i = primo; i < rec.count(); ++i) {
        c->nomi << rec.fieldName(i);
        const QString basso = c->nomi.back().toLower();
        // When a join returns the same name twice, the first column keeps it; the later one can be
        // reached only by its index.
        if (!c->indici.contains(basso)) c->indici.insert(basso, i - primo);
        if (st) c->motore << QByteArray(sqlite3_column_name(st, i));
    }
    return c;
}

} // namespace

Recordset::Recordset() : colonne_(nessunaColonna()) {}

Esito Recordset::apriSnapshot(Database& db, const QString& sql, const Parametri& p) {
    return carica(db, Tipo::Snapshot, QString(), sql, p);
}

// `dove` and `ordine` go into the SQL as they are written; values belong in `p`, which also lets
// openings with different values share one prepared statement. Without `ordine` the rows come in
// rowid order.
Esito Recordset::apriDynaset(Database& db, const QString& tabella, const QString& dove, const Parametri& p,
                             const QString& ordine) {
    QString sql = QStringLiteral("SELECT rowid AS %1, * FROM %2").arg(ColonnaRowid, NomeSql(tabella));
    if (!dove.isEmpty()) sql += QStringLiteral(" WHERE ") + dove;
    sql += QStringLiteral(" ORDER BY ") + (ordine.isEmpty() ? QStringLiteral("rowid") : ordine);
    return carica(db, Tipo::Dynaset, tabella, sql, p);
}

// The false condition returns no rows but still gives the column names, which `imposta` needs to
// find its fields.
Esito Recordset::apriSoloAggiunta(Database& db, const QString& tabella) {
    return carica(db, Tipo::SoloAggiunta, tabella,
                  QStringLiteral("SELECT rowid AS %1, * FROM %2 WHERE 0").arg(ColonnaRowid, NomeSql(tabella)), {});
}

Esito Recordset::carica(Database& db, Tipo tipo, const QString& tabella, const QString& sql, const Parametri& p) {
    // The old content goes first, so a failed opening leaves the recordset closed and empty, not
    // on its former rows.
    chiudi();
    const auto conn = db.connessione();
    if (!conn) return Esito::errore(codici::DatabaseNonAperto, QStringLiteral("database not open"));
    // Number of leading columns that are not fields: the rowid for table openings, none for a
    // snapshot.
    const int primo = tipo == Tipo::Snapshot ? 0 : 1;
    std::shared_ptr<const detail::ColonneRighe> colonne;
    QVector<Riga> righe;
    {
        constexpr int MaxPreparate = 32;
        std::shared_ptr<detail::Preparata> preparata = conn->preparate.value(sql);
        if (!preparata) {
            preparata = std::make_shared<detail::Preparata>(QSqlDatabase::database(conn->nome, false));
            preparata->query.setForwardOnly(true);
            if (!preparata->query.prepare(sql)) return EsitoSql(preparata->query.lastError());
            // When 32 statements are kept, a further one serves this opening only; none is thrown
            // out to make room.
            if (conn->preparate.size() < MaxPreparate) conn->preparate.insert(sql, preparata);
        }
        QSqlQuery& q = preparata->query;
        p.vincola(q);
        if (!q.exec()) {
            // A statement that failed is not kept, so the next opening prepares it anew.
            // `preparata` still holds it here, so its error can be read.
            conn->preparate.remove(sql);
            return EsitoSql(q.lastError());
        }
        colonne = colonneDi(q, primo, preparata->colonne);
        preparata->colonne = colonne;
        // `leggiRighe` counts the rowid as well: a dynaset of 3 fields passes 3 + 1 = 4.
        const QSqlError errore = leggiRighe(q, primo == 1, int(colonne->nomi.size()) + primo, righe);
        q.finish();   // the statement lets go of the file until it runs again
        if (errore.type() != QSqlError::NoError) {
            conn->preparate.remove(sql);
            return EsitoSql(errore);
        }
    }
    connessione_ = conn;
    aperto_ = true;
    tipo_ = tipo;
    tabella_ = tabella;
    colonne_ = std::move(colonne);
    righe_ = std::move(righe);
    return {};
}

// With the SQLite driver the first row comes through the query and the others straight from
// the engine's statement, which stands on the row the query gave: the same values, without the
// copies of every cell that the driver's row cache makes.
QSqlError Recordset::leggiRighe(QSqlQuery& q, bool conRowid, int colonne, QVector<Riga>& righe) {
    const int primo = conRowid ? 1 : 0;
    // Builds one row through whichever cell reader it is given. With a rowid, query column 1
    // becomes field 0, so `valori` lines up with `nomi`.
    auto aggiungi = [&](auto&& valore) {
        Riga r;
        if (conRowid) r.rowid = valore(0).toLongLong();
        r.valori.reserve(colonne - primo);
        for (int i = primo; i < colonne; ++i) r.valori << valore(i);
        righe << std::move(r);
    };
    // False means either no rows or a failure; `lastError` tells them apart, as it holds no error
    // at a plain end.
    if (!q.next()) return q.lastError();
    aggiungi([&](int i) { return q.value(i); });
    sqlite3_stmt* st = statementSqlite(q);
    // Direct reading needs the statement to stand on a row of the expected width; otherwise the
    // remaining rows come through the driver.
    if (!st || sqlite3_data_count(st) != colonne) {
        while (q.next()) aggiungi([&](int i) { return q.value(i); });
        return q.lastError();
    }
    // The last text seen in each column, handed to `cellaSqlite` so that equal texts in
    // consecutive rows share one string.
    std::vector<QString> ultimi(static_cast<size_t>(colonne));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) aggiungi([&](int i) { return cellaSqlite(st, i, ultimi[size_t(i)]); });
    if (rc == SQLITE_DONE) return {};
    // As the driver reports a failed step: the generic error's own code comes from the reset.
    const bool generico = rc == SQLITE_ERROR;
    if (generico) rc = sqlite3_reset(st);
    const QSqlError errore(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
                           QString(static_cast<const QChar*>(sqlite3_errmsg16(sqlite3_db_handle(st)))),
                           QSqlError::ConnectionError, QString::number(rc));
    // For the other errors the message is read before the reset, and their code is already in
    // `rc`.
    if (!generico) sqlite3_reset(st);
    return errore;
}

void Recordset::chiudi() {
    *this = Recordset();
}

// Finds a field without regard to case, or gives -1. The exact spelling asked for is remembered,
// misses included, so repeated lookups skip the lower-casing: "Nome" and "NOME" take two entries
// with the same index.
int Recordset::indice(const QString& nome) const {
    const detail::ColonneRighe& c = *colonne_;
    if (const auto it = c.richiesti.constFind(nome); it != c.richiesti.cend()) return *it;
    const int i = c.indici.value(nome.toLower(), -1);
    c.richiesti.insert(nome, i);
    return i;
}

// After a Delete `pos_` already stands on the following row, but `cancellata_` keeps that row from
// being current until the cursor moves.
bool Recordset::rigaCorrente() const { return !cancellata_ && pos_ >= 0 && pos_ < righe_.size(); }

// An empty recordset is at both ends at once. Deleting the last of 3 rows leaves `pos_` 2 and size
// 2, so Eof is true straight away.
bool Recordset::Eof() const { return righe_.isEmpty() || pos_ >= righe_.size(); }
bool Recordset::Bof() const { return righe_.isEmpty() || pos_ < 0; }

void Recordset::MoveFirst() {
    CancelUpdate();
    cancellata_ = false;
    pos_ = 0;
}

void Recordset::MoveNext() {
    CancelUpdate();
    if (cancellata_) {
        cancellata_ = false;   // the row after the deleted one already stands at pos_
        return;
    }
    // Stops one past the last row, so further calls at Eof change nothing.
    if (pos_ < righe_.size()) ++pos_;
}

void Recordset::MoveLast() {
    CancelUpdate();
    cancellata_ = false;
    pos_ = righe_.isEmpty() ? 0 : int(righe_.size()) - 1;
}

// Compares rows in order from `da` and stops at the first that meets all criteria. Without a
// match, or with an unknown field, the position stays where it was, but a pending record is
// dropped in any case. An empty list of criteria matches the first row looked at.
bool Recordset::cerca(int da, const Campi& criteri) {
    CancelUpdate();
    QVector<int> colonne;
    std::vector<Criterio> pronti;
    pronti.reserve(size_t(criteri.size()));
    for (const auto& c : criteri) {
        const int i = indice(c.first);
        if (i < 0) return false;
        colonne << i;
        pronti.emplace_back(c.second);
    }
    for (int r = std::max(da, 0); r < righe_.size(); ++r) {
        bool tutti = true;
        for (int k = 0; k < criteri.size() && tutti; ++k) tutti = uguali(righe_[r].valori[colonne[k]], pronti[size_t(k)]);
        if (tutti) {
            pos_ = r;
            cancellata_ = false;
            return true;
        }
    }
    return false;
}

bool Recordset::FindFirst(const Campi& criteri) { return cerca(0, criteri); }

// After a Delete the row at `pos_` has not been looked at yet, so the search starts there and not
// one further.
bool Recordset::FindNext(const Campi& criteri) { return cerca(cancellata_ ? pos_ : pos_ + 1, criteri); }

// A pending record hides the current row, so getters return values set by `imposta` before Update
// writes them. The pointer goes stale when the rows or the pending record change.
const QVariant* Recordset::cella(int i) const {
    if (i < 0 || i >= numColonne()) return nullptr;
    if (modo_ != Modo::Nessuno) return &nuovo_[i];
    if (rigaCorrente()) return &righe_[pos_].valori[i];
    return nullptr;
}

QVariant Recordset::valore(const QString& nome) const {
    const QVariant* v = cella(nome);
    return v ? *v : QVariant();
}

// The default stands in for a missing field, no current row, Null, unreadable text and a number
// outside the range of the type.
int16_t Recordset::intero(const QString& nome, int16_t predefinito) const {
    const QVariant* v = cella(nome);
    return v ? inIntervallo<int16_t>(comeIntero(*v)).value_or(predefinito) : predefinito;
}

int32_t Recordset::lungo(const QString& nome, int32_t predefinito) const {
    const QVariant* v = cella(nome);
    return v ? inIntervallo<int32_t>(comeIntero(*v)).value_or(predefinito) : predefinito;
}

double Recordset::reale(const QString& nome, double predefinito) const {
    const QVariant* v = cella(nome);
    return v ? comeReale(*v).value_or(predefinito) : predefinito;
}

QString Recordset::testo(const QString& nome, const QString& predefinito) const {
    const QVariant* v = cella(nome);
    return v && !senzaValore(*v) ? testoDi(*v) : predefinito;
}

QByteArray Recordset::bytes(const QString& nome, const QByteArray& predefinito) const {
    const QVariant* v = cella(nome);
    if (!v || senzaValore(*v)) return predefinito;
    // Text is turned back to one byte for each character, the reverse of `testoDi`; characters
    // outside Latin-1 do not survive.
    return v->typeId() == QMetaType::QByteArray ? v->toByteArray() : v->toString().toLatin1();
}

QDate Recordset::data(const QString& nome, const QDate& predefinito) const {
    const QVariant* v = cella(nome);
    if (!v || senzaValore(*v)) return predefinito;
    if (v->typeId() == QMetaType::QDate) return v->toDate();
    // Only the first ten characters are read, so a stored "YYYY-MM-DD hh:mm:ss" gives its date and
    // the time is ignored.
    const QDate d = QDate::fromString(testoDi(*v).left(10), Qt::ISODate);
    return d.isValid() ? d : predefinito;
}

bool Recordset::siNo(const QString& nome, bool predefinito) const {
    const QVariant* v = cella(nome);
    if (!v) return predefinito;
    const auto n = comeIntero(*v);
    // Any number other than 0 after rounding is true, so 1 and -1 both are, while 0.4 is false.
    // Text such as "true" is no number and gives the default.
    return n ? *n != 0 : predefinito;
}

// Also true when the column does not exist or there is no current row.
bool Recordset::nullo(int colonna) const {
    const QVariant* v = cella(colonna);
    return !v || senzaValore(*v);
}

// The overloads by index count fields from 0 without the rowid and skip the name lookup.
int16_t Recordset::intero(int colonna, int16_t predefinito) const {
    const QVariant* v = cella(colonna);
    return v ? inIntervallo<int16_t>(comeIntero(*v)).value_or(predefinito) : predefinito;
}

int32_t Recordset::lungo(int colonna, int32_t predefinito) const {
    const QVariant* v = cella(colonna);
    return v ? inIntervallo<int32_t>(comeIntero(*v)).value_or(predefinito) : predefinito;
}

double Recordset::reale(int colonna, double predefinito) const {
    const QVariant* v = cella(colonna);
    return v ? comeReale(*v).value_or(predefinito) : predefinito;
}

QString Recordset::testo(int colonna, const QString& predefinito) const {
    const QVariant* v = cella(colonna);
    return v && !senzaValore(*v) ? testoDi(*v) : predefinito;
}

// Must pass before any write: Update and Delete then use `connessione_.lock()` without testing it
// again.
Esito Recordset::controllaScrittura() const {
    if (!aperto_) return nonAperto();
    if (tipo_ == Tipo::Snapshot) return Esito::errore(codici::SoloLettura, QStringLiteral("a snapshot cannot be changed"));
    const auto conn = connessione_.lock();
    if (!conn || !QSqlDatabase::database(conn->nome, false).isOpen())
        return Esito::errore(codici::DatabaseNonAperto, QStringLiteral("database closed"));
    return {};
}

Esito Recordset::AddNew() {
    if (Esito e = controllaScrittura(); !e.ok()) return e;
    // The fields start out invalid, not Null, and unmarked, so Update leaves them out and the
    // engine fills in their defaults. The cursor does not move.
    nuovo_ = QVector<QVariant>(numColonne());
    impostato_ = QVector<bool>(numColonne(), false);
    modo_ = Modo::Nuovo;
    return {};
}

Esito Recordset::Edit() {
    if (Esito e = controllaScrittura(); !e.ok()) return e;
    CancelUpdate();
    if (!rigaCorrente()) return nessunRecord();
    nuovo_ = righe_[pos_].valori;
    // The values start as a copy of the row but none is marked, so Update writes only the fields
    // set after this.
    impostato_ = QVector<bool>(numColonne(), false);
    modo_ = Modo::Modifica;
    return {};
}

Esito Recordset::imposta(const QString& nome, const QVariant& valore) {
    if (modo_ == Modo::Nessuno) return Esito::errore(codici::SenzaModifica, QStringLiteral("no AddNew or Edit"));
    const int i = indice(nome);
    if (i < 0) return Esito::errore(codici::CampoNonTrovato, QStringLiteral("no field %1 in %2").arg(nome, tabella_));
    nuovo_[i] = ValoreSql(valore);
    // Kept apart from the value so that a field set to Null is written as Null, while one never
    // set is left out.
    impostato_[i] = true;
    return {};
}

void Recordset::CancelUpdate() {
    modo_ = Modo::Nessuno;
    nuovo_.clear();
    impostato_.clear();
}

// Writes the marked fields. When it fails, the pending record stays, so the caller can correct it
// and try again or call CancelUpdate.
Esito Recordset::Update() {
    if (modo_ == Modo::Nessuno) return Esito::errore(codici::SenzaModifica, QStringLiteral("no AddNew or Edit"));
    if (Esito e = controllaScrittura(); !e.ok()) return e;
    const auto conn = connessione_.lock();
    QStringList nomi;
    QVariantList valori;
    for (int i = 0; i < numColonne(); ++i) {
        if (!impostato_[i]) continue;
        // Names and values are collected in the same order, which ties each one to its "?": with A
        // and C set out of A, B and C, the insert names A, C and binds two values.
        nomi << NomeSql(colonne_->nomi[i]);
        valori << nuovo_[i];
    }
    QSqlQuery q(QSqlDatabase::database(conn->nome, false));
    if (modo_ == Modo::Nuovo) {
        // SQL does not accept an empty column list, so a record with no field set needs its own
        // form.
        const QString sql = nomi.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(NomeSql(tabella_))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(NomeSql(tabella_), nomi.join(QStringLiteral(", ")),
                       QStringList(nomi.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        if (Esito e = detail::esegui(q, sql, valori); !e.ok()) return e;
        const qint64 rowid = q.lastInsertId().toLongLong();
        q.finish();
        // Comes before CancelUpdate, because `ricaricaRiga` falls back on `nuovo_`. An add-only
        // recordset keeps no rows and skips this.
        if (tipo_ == Tipo::Dynaset) ricaricaRiga(rowid);
        CancelUpdate();
        return {};
    }
    if (!nomi.isEmpty()) {
        QStringList assegna;
        for (const auto& n : nomi) assegna << n + QStringLiteral(" = ?");
        // Added last, to match the "?" of the WHERE clause that follows the assignments.
        valori << righe_[pos_].rowid;
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                .arg(NomeSql(tabella_), assegna.join(QStringLiteral(", ")));
        if (Esito e = detail::esegui(q, sql, valori); !e.ok()) return e;
        // No row changed means the row has left the table since it was read; the memory copy is
        // then left untouched.
        if (q.numRowsAffected() == 0)
            return Esito::errore(codici::NessunRecordCorrente, QStringLiteral("the row is no longer in %1").arg(tabella_));
        // The copy takes the values as sent and is not read again, so changes made by a trigger do
        // not show.
        righe_[pos_].valori = nuovo_;
    }
    CancelUpdate();
    return {};
}

// The stored row of a new record, with the defaults the engine gave it; when it cannot be
// read back, the values that were written.
void Recordset::ricaricaRiga(qint64 rowid) {
    Riga r;
    r.rowid = rowid;
    if (const auto conn = connessione_.lock()) {
        QSqlQuery q(QSqlDatabase::database(conn->nome, false));
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(NomeSql(tabella_));
        // The column count is checked so that a table altered since the opening cannot give a row
        // that no longer fits the field indexes.
        if (detail::esegui(q, sql, {rowid}).ok() && q.next() && q.record().count() == numColonne())
            for (int i = 0; i < numColonne(); ++i) r.valori << q.value(i);
    }
    if (r.valori.isEmpty()) r.valori = nuovo_;
    // A cursor at Eof must stay there: with 3 rows and `pos_` 3, the append would make the new row
    // current, so `pos_` becomes 4. The row goes to the end whatever the order or condition of the
    // opening.
    const bool eraEof = pos_ >= righe_.size();
    righe_ << std::move(r);
    if (eraEof) pos_ = int(righe_.size());
}

Esito Recordset::Delete() {
    if (Esito e = controllaScrittura(); !e.ok()) return e;
    CancelUpdate();
    if (!rigaCorrente()) return nessunRecord();
    const auto conn = connessione_.lock();
    {
        QSqlQuery q(QSqlDatabase::database(conn->nome, false));
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(NomeSql(tabella_));
        if (Esito e = detail::esegui(q, sql, {righe_[pos_].rowid}); !e.ok()) return e;
    }
    // Removed from memory only after the table accepted the deletion. The next row slides to
    // `pos_`, which is why MoveNext then only clears the flag: deleting B from A, B, C leaves
    // `pos_` 1 on C.
    righe_.remove(pos_);
    cancellata_ = true;
    return {};
}

} // namespace korb
