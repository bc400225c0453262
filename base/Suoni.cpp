/*
 * Loads sound slots and special-zone texts from two databases of the configuration folder into
 * memory, where they are looked up by index. Both loaders reset their table first, then open the
 * database and the query as steps of a Passi, and read rows only while the recordset is open. A
 * failed opening therefore leaves the reset values in place, and the caller gets the Passi's last
 * result. Sound rows fill slots by position, whereas text rows are placed by their event code.
 */
#include "base/Suoni.h"

#include "base/Configurazione.h"
#include "base/RegErrore.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <optional>

namespace korb {

namespace {

// Both end codes count: 999 - 600 + 1 = 400 entries.
constexpr int NumTestiOriel9 = Suoni::UltimoCodiceOriel9 - Suoni::PrimoCodiceOriel9 + 1;

// Without leading and trailing blanks (other white space is part of the text).
QString SenzaSpazi(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' ')) ++a;
    while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
    return s.mid(a, b - a);
}

// A recordset's 32-bit integer field, or nothing when it is Null or not an integer.
std::optional<int32_t> Intero32(const Recordset& rs, const QString& campo) {
    // Reads the field twice with different defaults: a usable value comes back the same both
    // times, while a missing one gives 0 and then 1. A stored 0 is thus told apart from no value.
    const int32_t n = rs.lungo(campo, 0);
    if (n != rs.lungo(campo, 1)) return std::nullopt;
    return n;
}

} // namespace

Schema Suoni::schema() {
    return Schema{{{QStringLiteral("Suoni"),
                    {{QStringLiteral("DescrSuono"), TipoCampo::Testo},
                     {QStringLiteral("FileSuono"), TipoCampo::Testo},
                     {QStringLiteral("TipoSuono"), TipoCampo::Intero}},
                    {}}}};
}

Schema Suoni::schemaOriel9() {
    SchemaTabella evid{QStringLiteral("evid"), {{QStringLiteral("eventcode"), TipoCampo::Intero}}, {}};
    for (int l = 1; l <= 10; ++l) evid.campi.append({QStringLiteral("outputevid%1").arg(l), TipoCampo::Testo});
    return Schema{{evid}};
}

// The tables get their size before predefiniti runs, because it writes through the unchecked
// operator[].
Suoni::Suoni(const Configurazione& cfg) : cfg_(cfg), testiOriel9_(NumTestiOriel9) {
    DescrSuoni.ridimensiona(NumSuoni);
    FileSuoni.ridimensiona(NumSuoni);
    TipiSuoni.ridimensiona(NumSuoni);
    predefiniti();
}

void Suoni::predefiniti() {
    for (int n = 1; n <= NumSuoni; ++n) {
        DescrSuoni[n] = QStringLiteral("Sounds %1").arg(n);
        FileSuoni[n].clear();
        TipiSuoni[n] = 0;
    }
}

Esito Suoni::LoadSuoni() {
    predefiniti();
    Passi p(QStringLiteral("error LoadSuoni"));
    static const Schema s = schema();
    Database db;
    Recordset rs;
    p.passo([&] { return db.apri(TrovaFile(cfg_.PercorsoConfig, NomeFile), Durata::CartellaConfigurazione, &s); });
    if (db.aperto()) p.passo([&] {
        return rs.apriSnapshot(db, QStringLiteral("SELECT DescrSuono, FileSuono, TipoSuono FROM Suoni ORDER BY rowid"));
    });
    int n = 1;
    // The bound on n protects the unchecked slot access when the table holds more than 20 rows.
    for (rs.MoveFirst(); rs.aperto() && !rs.Eof() && n <= NumSuoni; rs.MoveNext(), ++n) {
        DescrSuoni[n] = rs.testo(QStringLiteral("DescrSuono"), DescrSuoni[n]);
        FileSuoni[n] = rs.testo(QStringLiteral("FileSuono"), FileSuoni[n]);
        // A Null type keeps its default silently; for other values the two reads with defaults 0
        // and 1 differ only when the value does not fit, and that is reported with its slot.
        if (!rs.valore(QStringLiteral("TipoSuono")).isNull()) {
            const int16_t tipo = rs.intero(QStringLiteral("TipoSuono"), 0);
            if (tipo == rs.intero(QStringLiteral("TipoSuono"), 1)) TipiSuoni[n] = tipo;
            else p.errore(Esito::errore(codici::ImpostazioniNonValide, QStringLiteral("TipoSuono of slot %1").arg(n)));
        }
    }
    return p.ultimo();
}

Esito Suoni::LoadOriel9(int16_t lingua) {
    testiOriel9_.fill(QString());
    Passi p(QStringLiteral("LoadOriel9"));
    static const Schema s = schemaOriel9();
    // The column name is built from a number, never from outside text.
    const QString colonna = QStringLiteral("outputevid%1").arg(lingua);
    Database db;
    Recordset rs;
    p.passo([&] { return db.apri(TrovaFile(cfg_.PercorsoConfig, NomeFileOriel9), Durata::CartellaConfigurazione, &s); });
    if (db.aperto()) p.passo([&]() -> Esito {
        // The language number has no range check of its own, so the column is looked up in the
        // real table before it enters the SQL.
        if (!db.colonne(QStringLiteral("evid")).contains(colonna, Qt::CaseInsensitive))
            return Esito::errore(codici::CampoNonTrovato, QStringLiteral("no column %1").arg(colonna));
        return rs.apriSnapshot(db, QStringLiteral("SELECT eventcode, %1 FROM evid ORDER BY rowid").arg(NomeSql(colonna)));
    });
    for (rs.MoveFirst(); rs.aperto() && !rs.Eof(); rs.MoveNext()) {
        const auto letto = Intero32(rs, QStringLiteral("eventcode"));
        if (!letto && !rs.valore(QStringLiteral("eventcode")).isNull())
            p.errore(Esito::errore(codici::ImpostazioniNonValide, QStringLiteral("eventcode not a number")));
        // A Null or unreadable code becomes 0, which lies below 600, so the range test skips the
        // row; only the unreadable one is reported.
        const int32_t codice = letto.value_or(0);
        if (codice < PrimoCodiceOriel9 || codice > UltimoCodiceOriel9) continue;
        if (rs.valore(colonna).isNull()) continue;
        // Code 742 goes to entry 142. When a code occurs twice, the later row with a text wins.
        testiOriel9_[codice - PrimoCodiceOriel9] = SenzaSpazi(rs.testo(colonna));
    }
    return p.ultimo();
}

QString Suoni::TestiEventiOriel9(int n) const {
    if (n >= 0 && n < testiOriel9_.size()) return testiOriel9_[n];
    RegErrore(0, 0, 9, QStringLiteral("TestiEventiOriel9"));
    return {};
}

} // namespace korb
