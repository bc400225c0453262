/*
 * Reads and writes cfg.MDB, opening the database anew for each load or store and keeping only the
 * parameters and print settings in memory. The loads and stores all pass through ApriCfg, which
 * gives a row its own schedule text before that text is read or changed. Settings packed one
 * character per position are written through ImpostaPosizioni, which merges the new characters
 * with those in force, so that writers of different positions keep each other's values. Loads
 * start from zeros or defaults, which stay wherever nothing could be read.
 */
#include "base/Configurazione.h"

#include "base/RegErrore.h"
#include "base/UpdateRecordset.h"
#include "platform/Impostazioni.h"
#include "platform/Numeri.h"
#include "platform/Recordset.h"

#include <algorithm>

namespace korb {

namespace {

const QString CampoOptions = QStringLiteral("Options");
const QString CampoOpzioniStorico = QStringLiteral("OpzioniStorico");

// The numeric value of one character: its digit, 0 for anything else.
int16_t Cifra(QChar c) { return int16_t(Val(QString(c))); }

// A recordset's integer field: nothing when it is Null or not an integer of 32 bits (the
// getter then answers with each of two different defaults).
std::optional<int32_t> Intero32(const Recordset& rs, const QString& campo) {
    // A stored 0 answers 0 both times; a Null answers 0, then 1, and so counts as no value.
    const int32_t n = rs.lungo(campo, 0);
    if (n != rs.lungo(campo, 1)) return std::nullopt;
    return n;
}

} // namespace

const StrutturaOpzioni& StrutturaOptions() {
    static const StrutturaOpzioni s = [] {
        // The defaults are taken from OpzioniStampa, so a padded text reads back as the same
        // settings LoadCfgPrint starts from. They make 4 + 4 * 2 + 1 = 13 characters, and soglie
        // needs one entry for each.
        const OpzioniStampa d;
        StrutturaOpzioni r;
        r.predefiniti += QChar(u'0' + d.FormatoOra);
        r.predefiniti += QChar(u'0' + d.FormatoData);
        r.predefiniti += QChar(u'0' + d.UsaSeparatore);
        r.predefiniti += d.SeparatoreCampi;
        for (int i = 0; i < 4; ++i) {
            r.predefiniti += QChar(u'0' + d.ColonneStampa[size_t(i)]);
            r.predefiniti += QChar(char16_t(d.LarghezzeStampa[size_t(i)]));   // the width is the character's code
        }
        r.predefiniti += QLatin1Char('0');   // icon size
        r.soglie = QVector<int>(12, 11);
        r.soglie << 12;
        return r;
    }();
    return s;
}

const StrutturaOpzioni& StrutturaOpzioniStorico() {
    static const StrutturaOpzioni s{QStringLiteral("011"), {2, 2, 2}};
    return s;
}

std::optional<QString> ImpostaPosizioni(const QString& attuale, int posizione, const QString& testo,
                                        const StrutturaOpzioni& struttura) {
    const int fine = posizione + int(testo.size()) - 1;
    // This must precede the use of soglie[fine - 1], which exists only for positions within the
    // layout.
    if (testo.isEmpty() || posizione < 1 || fine > struttura.posizioni()) return std::nullopt;
    QString r = attuale;
    // Long enough for the written positions to be read.
    const int lunghezza = std::max({int(attuale.size()), fine, struttura.soglie[fine - 1] + 1});
    if (r.size() < lunghezza) r.resize(lunghezza, QLatin1Char(' '));
    // The test uses the length of attuale, since r has already been padded. Writing "2" at
    // position 2 of a schedule text "1" gives "021": one character does not exceed the threshold
    // 2, so the old "1" was not in force and positions 1 and 3 take their defaults. A 12-character
    // Options that gets an icon size at 13 keeps its twelve, as 12 exceeds 11.
    for (int i = 1; i <= std::min(lunghezza, struttura.posizioni()); ++i) {
        if (i >= posizione && i <= fine) r[i - 1] = testo[i - posizione];
        else if (attuale.size() <= struttura.soglie[i - 1]) r[i - 1] = struttura.predefiniti[i - 1];
    }
    return r;
}

Schema Configurazione::schema() {
    const auto testo = [](const char* nome) { return SchemaCampo(QString::fromLatin1(nome), TipoCampo::Testo); };
    SchemaTabella parametri{TabellaParametri,
                            {{QStringLiteral("id"), TipoCampo::Intero}, {QStringLiteral("valore"), TipoCampo::Intero}},
                            {}};
    // No default for OpzioniStorico: Null marks a row whose schedule is still in Options.
    SchemaTabella config{TabellaConfig,
                         {testo("Options"), testo("OpzioniStorico"), testo("AttivaEv"), testo("BeepEv"),
                          testo("MessEv"), testo("StampaEv"), testo("SuonoEv"), testo("RipetiSuono")},
                         {}};
    return Schema{{parametri, config, Impostazioni::tabella()}};
}

// PercorsoDb copies the member, not the argument already moved from, which relies on
// PercorsoConfig being declared first in the class.
Configurazione::Configurazione(QString percorsoConfig)
    : PercorsoConfig(std::move(percorsoConfig)), PercorsoDb(PercorsoConfig) {
    Parametri.ridimensiona(NumParametri);
}

QString Configurazione::FileCfg() const { return TrovaFile(PercorsoConfig, NomeFile); }

Esito Configurazione::ApriCfg(Database& db) const {
    static const Schema s = schema();
    if (Esito e = db.apri(FileCfg(), Durata::CartellaConfigurazione, &s); !e.ok()) return e;
    if (!avvisoPermessi_ && LeggibileDaAltri(db.percorso())) {
        avvisoPermessi_ = true;
        RegErrore(0, 0, 0, QStringLiteral("%1 is readable by other users: it holds the site's link key and needs mode 0600")
                               .arg(db.percorso()));
    }
    // Looked at first, so that a file already copied is opened without a write.
    Recordset rs;
    const QString conta = QStringLiteral("SELECT count(*) AS n FROM config WHERE OpzioniStorico IS NULL");
    if (Esito e = rs.apriSnapshot(db, conta); !e.ok()) return e;
    if (rs.lungo(QStringLiteral("n")) == 0) return {};
    // The coalesce turns a Null Options into an empty text; without it such a row would stay Null
    // and be written again at each opening.
    return db.esegui(QStringLiteral("UPDATE config SET OpzioniStorico = substr(coalesce(Options, ''), 1, 3) "
                                    "WHERE OpzioniStorico IS NULL"));
}

Esito Configurazione::LoadParametri() {
    for (auto& v : Parametri) v = 0;
    Passi p(QStringLiteral("Error loading Parametri"));
    Database db;
    Recordset rs;
    int32_t ultimoId = 0;
    p.passo([&] { return ApriCfg(db); });
    // ApriCfg can return an error with the database open, when only the schedule copy failed, so
    // this tests the database and not the result.
    if (db.aperto())
        p.passo([&] { return rs.apriSnapshot(db, QStringLiteral("SELECT id, valore FROM Parametri ORDER BY rowid")); });
    if (rs.aperto()) {
        if (rs.RecordCount() == 0) RegErrore(0, 0, 0, QStringLiteral("Config.mdb empty!"));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const auto id = Intero32(rs, QStringLiteral("id"));
            const auto valore = Intero32(rs, QStringLiteral("valore"));
            ultimoId = id.value_or(0);
            if (!id || !valore) {
                p.errore(Esito::errore(codici::ImpostazioniNonValide, QStringLiteral("row without id or value")));
                continue;
            }
            // Of two rows with the same id the later one wins. An id outside 1..18 is dropped but
            // still counts as the last one read, so a table ending with 19 gets the closing log
            // entry.
            if (*id > 0 && *id <= NumParametri) Parametri[*id] = *valore;
        }
    }
    rs.chiudi();
    db.chiudi();
    // A missing row, a failed read and a stored 0 look alike here, so neither of these two
    // parameters can be set to 0.
    if (Parametri[ParametroEsclusioni] == 0) Parametri[ParametroEsclusioni] = 10000;
    if (Parametri[ParametroZoneAperte] == 0) Parametri[ParametroZoneAperte] = 60000;
    const Esito esito = p.ultimo();
    // A table that does not end with id 18 is reported although every value was read.
    if (!p.fallito() && ultimoId != NumParametri) RegErrore(0, 0, 0, QStringLiteral("Error loading Parametri"));
    // A wrong last id is only logged; it does not turn the result into a failure.
    return esito;
}

int16_t Configurazione::Parametro16(int id, const QString& uso) const {
    const int32_t v = Parametri.valore(id, "Parametri");
    // A plain cast would turn 40000 into -25536. The 0 returned instead cannot be told from a
    // stored 0 except by the log.
    if (v >= INT16_MIN && v <= INT16_MAX) return int16_t(v);
    RegErrore(0, 0, 0, QStringLiteral("Parametri: parameter %1 = %2 does not fit 16 bits, 0 used for %3").arg(id).arg(v).arg(uso));
    return 0;
}

Esito Configurazione::LoadCfgPrint() {
    stampa = OpzioniStampa{};
    Passi p(QStringLiteral("error LoadCfgPrint"));
    QString o;
    p.passo([&] { return LeggiOptions(o); });
    // The highest index read below is 5 + 2 * 3 = 11, so a text of fewer than 12 characters is
    // ignored whole.
    if (o.size() > 11) {
        stampa.FormatoOra = Cifra(o[0]);
        stampa.FormatoData = Cifra(o[1]);
        stampa.UsaSeparatore = Cifra(o[2]);
        stampa.SeparatoreCampi = o[3];
        // Each column takes two characters, its flag and then its width as a character code:
        // column 2 has its flag at index 8 and its width at index 9, where code 14 means a width
        // of 14.
        for (int i = 0; i < 4; ++i) {
            stampa.ColonneStampa[size_t(i)] = Cifra(o[4 + 2 * i]);
            stampa.LarghezzeStampa[size_t(i)] = o[5 + 2 * i].unicode();
        }
    }
    return p.ultimo();
}

Esito Configurazione::leggiCampo(const QString& campo, QString& testo) const {
    testo.clear();
    Database db;
    const Esito apertura = ApriCfg(db);   // a failed copy of the schedule still lets the row be read
    if (!db.aperto()) return apertura;
    Recordset rs;
    if (Esito e = rs.apriSnapshot(db, QStringLiteral("SELECT %1 FROM config ORDER BY rowid LIMIT 1").arg(NomeSql(campo)));
        !e.ok())
        return e;
    if (!rs.Eof()) testo = rs.testo(campo);
    // After a failed schedule copy the caller gets that error together with the text that was
    // read.
    return apertura;
}

Esito Configurazione::LeggiOptions(QString& testo) const { return leggiCampo(CampoOptions, testo); }
Esito Configurazione::LeggiOpzioniStorico(QString& testo) const { return leggiCampo(CampoOpzioniStorico, testo); }

Esito Configurazione::scriviPosizioni(const QString& campo, const StrutturaOpzioni& struttura, int posizione,
                                      const QString& testo, SenzaRiga senzaRiga) const {
    // A trial on an empty text: acceptance depends on the position, the new text and the layout,
    // not on the stored text. A refusal thus comes before the database is opened, and the later
    // call with the same arguments has a value.
    if (!ImpostaPosizioni(QString(), posizione, testo, struttura))
        return Esito::errore(codici::ImpostazioniNonValide,
                             QStringLiteral("position %1 of %2 outside the layout").arg(posizione).arg(campo));
    Database db;
    // Unlike reading, writing stops when the schedule copy failed. With OpzioniStorico still Null,
    // new print characters at 1..3 of Options would be taken for the schedule at the next opening.
    if (Esito e = ApriCfg(db); !e.ok()) return e;
    Recordset rs;
    if (Esito e = rs.apriDynaset(db, TabellaConfig); !e.ok()) return e;
    Esito e;
    if (rs.Eof() && senzaRiga == SenzaRiga::NonScrive) return {};
    if (rs.Eof()) {
        e = rs.AddNew();
        // A new row's schedule is its own from the start, never copied from Options.
        if (e.ok() && campo != CampoOpzioniStorico) e = rs.imposta(CampoOpzioniStorico, QString());
    } else {
        rs.MoveFirst();
        e = rs.Edit();
    }
    if (!e.ok()) return e;
    // The merge starts from the text of the row being edited, so positions outside the written
    // range carry over.
    const QString nuovo = *ImpostaPosizioni(rs.testo(campo), posizione, testo, struttura);
    if (e = rs.imposta(campo, nuovo); !e.ok()) return e;
    if (!UpdateRecordset(rs))
        return Esito::errore(codici::RecordBloccato, QStringLiteral("%1 not stored").arg(campo));
    return {};
}

Esito Configurazione::ScriviOptions(int posizione, const QString& testo, SenzaRiga senzaRiga) const {
    return scriviPosizioni(CampoOptions, StrutturaOptions(), posizione, testo, senzaRiga);
}

// A text shorter than three characters changes only the first positions: "1" over "022" stores
// "122". Four characters end beyond the layout and are refused.
Esito Configurazione::ScriviOpzioniStorico(const QString& testo) const {
    return scriviPosizioni(CampoOpzioniStorico, StrutturaOpzioniStorico(), 1, testo);
}

} // namespace korb
