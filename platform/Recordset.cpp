#include "platform/Recordset.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <limits>
#include <optional>

namespace korb {

namespace {

const QString ColonnaRowid = QStringLiteral("korb_rowid");

bool nullo(const QVariant& v) { return !v.isValid() || v.isNull(); }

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

QString testoDi(const QVariant& v) {
    return v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray()) : v.toString();
}

std::optional<double> comeReale(const QVariant& v) {
    if (nullo(v)) return std::nullopt;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
    bool ok = false;
    const double d = numerico(v) ? v.toDouble(&ok) : testoDi(v).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<qint64> comeIntero(const QVariant& v) {
    if (nullo(v)) return std::nullopt;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
    if (numerico(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float) return v.toLongLong();
    if (!numerico(v)) {
        bool ok = false;
        const qint64 n = testoDi(v).trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    const auto d = comeReale(v);
    if (!d || std::fabs(*d) >= 9.2e18) return std::nullopt;
    return std::llround(*d);
}

template <class T>
std::optional<T> inIntervallo(std::optional<qint64> n) {
    if (!n || *n < std::numeric_limits<T>::min() || *n > std::numeric_limits<T>::max()) return std::nullopt;
    return T(*n);
}

bool uguali(const QVariant& campo, const QVariant& criterio) {
    const QVariant c = ValoreSql(criterio);
    if (nullo(c)) return nullo(campo);
    if (nullo(campo)) return false;
    if (numerico(c)) {
        if (c.typeId() != QMetaType::Double && c.typeId() != QMetaType::Float) {
            const auto n = comeIntero(campo);
            const auto d = comeReale(campo);
            return n && d && double(*n) == *d && *n == c.toLongLong();
        }
        const auto d = comeReale(campo);
        return d && *d == c.toDouble();
    }
    return testoDi(campo).compare(testoDi(c), Qt::CaseInsensitive) == 0;
}

Esito nonAperto() { return Esito::errore(codici::DatabaseNonAperto, QStringLiteral("recordset not open")); }
Esito nessunRecord() { return Esito::errore(codici::NessunRecordCorrente, QStringLiteral("no current record")); }

} // namespace

Esito Recordset::apriSnapshot(Database& db, const QString& sql, const Parametri& p) {
    return carica(db, Tipo::Snapshot, QString(), sql, p);
}

Esito Recordset::apriDynaset(Database& db, const QString& tabella, const QString& dove, const Parametri& p,
                             const QString& ordine) {
    QString sql = QStringLiteral("SELECT rowid AS %1, * FROM %2").arg(ColonnaRowid, NomeSql(tabella));
    if (!dove.isEmpty()) sql += QStringLiteral(" WHERE ") + dove;
    sql += QStringLiteral(" ORDER BY ") + (ordine.isEmpty() ? QStringLiteral("rowid") : ordine);
    return carica(db, Tipo::Dynaset, tabella, sql, p);
}

Esito Recordset::apriSoloAggiunta(Database& db, const QString& tabella) {
    return carica(db, Tipo::SoloAggiunta, tabella,
                  QStringLiteral("SELECT rowid AS %1, * FROM %2 WHERE 0").arg(ColonnaRowid, NomeSql(tabella)), {});
}

Esito Recordset::carica(Database& db, Tipo tipo, const QString& tabella, const QString& sql, const Parametri& p) {
    chiudi();
    const auto conn = db.connessione();
    if (!conn) return Esito::errore(codici::DatabaseNonAperto, QStringLiteral("database not open"));
    const int primo = tipo == Tipo::Snapshot ? 0 : 1;
    QStringList colonne;
    QVector<Riga> righe;
    {
        constexpr int MaxPreparate = 32;
        std::shared_ptr<QSqlQuery> preparata = conn->preparate.value(sql);
        if (!preparata) {
            preparata = std::make_shared<QSqlQuery>(QSqlDatabase::database(conn->nome, false));
            preparata->setForwardOnly(true);
            if (!preparata->prepare(sql)) return EsitoSql(preparata->lastError());
            if (conn->preparate.size() < MaxPreparate) conn->preparate.insert(sql, preparata);
        }
        QSqlQuery& q = *preparata;
        p.vincola(q);
        if (!q.exec()) {
            conn->preparate.remove(sql);
            return EsitoSql(q.lastError());
        }
        const QSqlRecord rec = q.record();
        for (int i = primo; i < rec.count(); ++i) colonne << rec.fieldName(i);
        while (q.next()) {
            Riga r;
            if (primo) r.rowid = q.value(0).toLongLong();
            r.valori.reserve(colonne.size());
            for (int i = primo; i < rec.count(); ++i) r.valori << q.value(i);
            righe << std::move(r);
        }
        const QSqlError errore = q.lastError();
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
    for (int i = 0; i < colonne_.size(); ++i)
        if (!indici_.contains(colonne_[i].toLower())) indici_.insert(colonne_[i].toLower(), i);
    righe_ = std::move(righe);
    return {};
}

void Recordset::chiudi() {
    *this = Recordset();
}

int Recordset::indice(const QString& nome) const {
    if (const auto it = richiesti_.constFind(nome); it != richiesti_.cend()) return *it;
    const int i = indici_.value(nome.toLower(), -1);
    richiesti_.insert(nome, i);
    return i;
}

bool Recordset::rigaCorrente() const { return !cancellata_ && pos_ >= 0 && pos_ < righe_.size(); }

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
    if (pos_ < righe_.size()) ++pos_;
}

void Recordset::MoveLast() {
    CancelUpdate();
    cancellata_ = false;
    pos_ = righe_.isEmpty() ? 0 : int(righe_.size()) - 1;
}

bool Recordset::cerca(int da, const Campi& criteri) {
    CancelUpdate();
    QVector<int> colonne;
    for (const auto& c : criteri) {
        const int i = indice(c.first);
        if (i < 0) return false;
        colonne << i;
    }
    for (int r = std::max(da, 0); r < righe_.size(); ++r) {
        bool tutti = true;
        for (int k = 0; k < criteri.size() && tutti; ++k) tutti = uguali(righe_[r].valori[colonne[k]], criteri[k].second);
        if (tutti) {
            pos_ = r;
            cancellata_ = false;
            return true;
        }
    }
    return false;
}

bool Recordset::FindFirst(const Campi& criteri) { return cerca(0, criteri); }

bool Recordset::FindNext(const Campi& criteri) { return cerca(cancellata_ ? pos_ : pos_ + 1, criteri); }

const QVariant* Recordset::cella(const QString& nome) const {
    const int i = indice(nome);
    if (i < 0) return nullptr;
    if (modo_ != Modo::Nessuno) return &nuovo_[i];
    if (rigaCorrente()) return &righe_[pos_].valori[i];
    return nullptr;
}

QVariant Recordset::valore(const QString& nome) const {
    const QVariant* v = cella(nome);
    return v ? *v : QVariant();
}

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
    return v && !nullo(*v) ? testoDi(*v) : predefinito;
}

QByteArray Recordset::bytes(const QString& nome, const QByteArray& predefinito) const {
    const QVariant* v = cella(nome);
    if (!v || nullo(*v)) return predefinito;
    return v->typeId() == QMetaType::QByteArray ? v->toByteArray() : v->toString().toLatin1();
}

QDate Recordset::data(const QString& nome, const QDate& predefinito) const {
    const QVariant* v = cella(nome);
    if (!v || nullo(*v)) return predefinito;
    if (v->typeId() == QMetaType::QDate) return v->toDate();
    const QDate d = QDate::fromString(testoDi(*v).left(10), Qt::ISODate);
    return d.isValid() ? d : predefinito;
}

bool Recordset::siNo(const QString& nome, bool predefinito) const {
    const QVariant* v = cella(nome);
    if (!v) return predefinito;
    const auto n = comeIntero(*v);
    return n ? *n != 0 : predefinito;
}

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
    nuovo_ = QVector<QVariant>(colonne_.size());
    impostato_ = QVector<bool>(colonne_.size(), false);
    modo_ = Modo::Nuovo;
    return {};
}

Esito Recordset::Edit() {
    if (Esito e = controllaScrittura(); !e.ok()) return e;
    CancelUpdate();
    if (!rigaCorrente()) return nessunRecord();
    nuovo_ = righe_[pos_].valori;
    impostato_ = QVector<bool>(colonne_.size(), false);
    modo_ = Modo::Modifica;
    return {};
}

Esito Recordset::imposta(const QString& nome, const QVariant& valore) {
    if (modo_ == Modo::Nessuno) return Esito::errore(codici::SenzaModifica, QStringLiteral("no AddNew or Edit"));
    const int i = indice(nome);
    if (i < 0) return Esito::errore(codici::CampoNonTrovato, QStringLiteral("no field %1 in %2").arg(nome, tabella_));
    nuovo_[i] = ValoreSql(valore);
    impostato_[i] = true;
    return {};
}

void Recordset::CancelUpdate() {
    modo_ = Modo::Nessuno;
    nuovo_.clear();
    impostato_.clear();
}

Esito Recordset::Update() {
    if (modo_ == Modo::Nessuno) return Esito::errore(codici::SenzaModifica, QStringLiteral("no AddNew or Edit"));
    if (Esito e = controllaScrittura(); !e.ok()) return e;
    const auto conn = connessione_.lock();
    QStringList nomi;
    QVariantList valori;
    for (int i = 0; i < colonne_.size(); ++i) {
        if (!impostato_[i]) continue;
        nomi << NomeSql(colonne_[i]);
        valori << nuovo_[i];
    }
    QSqlQuery q(QSqlDatabase::database(conn->nome, false));
    if (modo_ == Modo::Nuovo) {
        const QString sql = nomi.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(NomeSql(tabella_))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(NomeSql(tabella_), nomi.join(QStringLiteral(", ")),
                       QStringList(nomi.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        if (Esito e = detail::esegui(q, sql, valori); !e.ok()) return e;
        const qint64 rowid = q.lastInsertId().toLongLong();
        q.finish();
        if (tipo_ == Tipo::Dynaset) ricaricaRiga(rowid);
        CancelUpdate();
        return {};
    }
    if (!nomi.isEmpty()) {
        QStringList assegna;
        for (const auto& n : nomi) assegna << n + QStringLiteral(" = ?");
        valori << righe_[pos_].rowid;
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                .arg(NomeSql(tabella_), assegna.join(QStringLiteral(", ")));
        if (Esito e = detail::esegui(q, sql, valori); !e.ok()) return e;
        if (q.numRowsAffected() == 0)
            return Esito::errore(codici::NessunRecordCorrente, QStringLiteral("the row is no longer in %1").arg(tabella_));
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
        if (detail::esegui(q, sql, {rowid}).ok() && q.next() && q.record().count() == colonne_.size())
            for (int i = 0; i < colonne_.size(); ++i) r.valori << q.value(i);
    }
    if (r.valori.isEmpty()) r.valori = nuovo_;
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
    righe_.remove(pos_);
    cancellata_ = true;
    return {};
}

} // namespace korb
