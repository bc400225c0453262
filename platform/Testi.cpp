/*
 * Loads the text and font tables from tab-separated files and answers lookups by number in the
 * current language, with fallbacks. Both loaders read through leggiTsv, build their table in local
 * variables and replace the member only at the end, so a file that cannot be used leaves the
 * previous table in place. Init must run before lookups give more than empty texts and default
 * fonts. It also remembers the path of cfg.MDB, which SetLingua later uses to store the choice.
 */
#include "platform/Testi.h"

#include "platform/Database.h"
#include "platform/Log.h"
#include "platform/Numeri.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

// The text tables are compiled into the platform library; a static library needs the
// resource registered by name, or the linker leaves it out.
static void registraRisorseTesti() { Q_INIT_RESOURCE(testi); }

namespace korb {

namespace {

const QString FileTesti = QStringLiteral(":/testi/testi.tsv");
const QString FileLingue = QStringLiteral(":/testi/lingue.tsv");
const QString FontPredefinito = QStringLiteral("Sans Serif");
const QString FontFissoPredefinito = QStringLiteral("Monospace");

// "\n", "\t" and "\\" become a new line, a tab and a backslash; any other backslash stays.
QString togliEscape(const QString& s) {
    if (!s.contains(QLatin1Char('\\'))) return s;
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // One pass from left to right, so an escaped backslash followed by n gives a backslash and
        // an n, not a new line. A backslash at the very end has no partner and is kept.
        if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar d = s[i + 1];
            if (d == QLatin1Char('n')) { r += QLatin1Char('\n'); ++i; continue; }
            if (d == QLatin1Char('t')) { r += QLatin1Char('\t'); ++i; continue; }
            if (d == QLatin1Char('\\')) { r += QLatin1Char('\\'); ++i; continue; }
        }
        r += c;
    }
    return r;
}

struct RigaTsv {
    int numero;          // line number in the file, for reports
    QStringList celle;
};

// Reads a tab-separated table whose first line is its header: '#' then the column names.
// Comment and empty lines are skipped.
Esito leggiTsv(const QString& percorso, QStringList& intestazione, QVector<RigaTsv>& righe) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return Esito::errore(codici::FileNonTrovato, QStringLiteral("%1: %2").arg(percorso, f.errorString()));
    QString testo = QString::fromUtf8(f.readAll());
    // A byte order mark left in place would hide the '#' that the header line must start with.
    if (testo.startsWith(QChar(0xFEFF))) testo.remove(0, 1);
    const QStringList linee = testo.split(QLatin1Char('\n'));
    intestazione.clear();
    righe.clear();
    for (int i = 0; i < linee.size(); ++i) {
        QString linea = linee[i];
        // Files with CR LF line ends would otherwise carry the CR into the last cell, where it
        // would become part of a text.
        if (linea.endsWith(QLatin1Char('\r'))) linea.chop(1);
        if (i == 0) {
            if (!linea.startsWith(QLatin1Char('#')))
                return Esito::errore(codici::ImpostazioniNonValide, QStringLiteral("%1: no header line").arg(percorso));
            intestazione = linea.mid(1).split(QLatin1Char('\t'));
            continue;
        }
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#'))) continue;
        // Splitting a non-empty line gives at least one cell, so the loaders can read celle[0]
        // without a check. The line number is 1-based and counts skipped lines too.
        righe.push_back({i + 1, linea.split(QLatin1Char('\t'))});
    }
    if (intestazione.isEmpty())
        return Esito::errore(codici::ImpostazioniNonValide, QStringLiteral("%1: no header line").arg(percorso));
    return {};
}

// A number of 1..32767 written alone in a cell, else 0.
int16_t numeroCella(const QString& cella) {
    bool ok = false;
    const int n = cella.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 32767 ? int16_t(n) : int16_t(0);
}

// cfg.MDB of the configuration folder, found as the databases are; empty when there is none.
QString trovaCfg(const QString& cartella) {
    if (cartella.isEmpty()) return {};
    const QString p = TrovaFile(cartella, QStringLiteral("cfg.MDB"));
    // Only an existing file gives a path; elsewhere an empty path means that there is nowhere to
    // store settings.
    return QFileInfo(p).isFile() ? p : QString();
}

void registra(const QString& procedura, const Esito& e) {
    Log::istanza().Scrivi(0, 0, e.numero, procedura + QStringLiteral(": ") + e.descrizione);
}

} // namespace

Testi& Testi::istanza() {
    static Testi testi;
    return testi;
}

Testi::Testi() { registraRisorseTesti(); }

void Testi::Init(int16_t conta, const QString& PercorsoConfig) {
    Q_UNUSED(conta);
    // A failed load is logged and start-up goes on, with whatever the tables then hold.
    if (const Esito e = caricaTesti(FileTesti); !e) registra(QStringLiteral("Testi.Init"), e);
    if (const Esito e = caricaLingue(FileLingue); !e) registra(QStringLiteral("Testi.Init"), e);

    // Starts from fresh settings, so nothing from an earlier Init survives when the new folder has
    // no cfg.MDB.
    impostazioni_ = Impostazioni();
    fileCfg_ = trovaCfg(PercorsoConfig);
    if (!fileCfg_.isEmpty())
        if (const Esito e = impostazioni_.carica(fileCfg_); !e) registra(QStringLiteral("Testi.Init"), e);
    const auto n = ValInt16(impostazioni_.valore(QStringLiteral("Lingua")));
    // A value that is no number or is below 1 gives English. A language without a text column is
    // accepted, since Testo falls back for each text.
    lingua_ = n && *n >= 1 ? *n : int16_t(1);
}

Esito Testi::caricaTesti(const QString& percorso) {
    QStringList intestazione;
    QVector<RigaTsv> righe;
    if (Esito e = leggiTsv(percorso, intestazione, righe); !e) return e;

    // Entry k belongs to header cell k + 1, because cell 0 names the number column. The text
    // vectors of testi_ use the same index, so the two members must be replaced together.
    QVector<int16_t> colonne;
    for (int c = 1; c < intestazione.size(); ++c) {
        const int16_t lingua = numeroCella(intestazione[c]);
        if (lingua == 0)
            return Esito::errore(codici::ImpostazioniNonValide,
                                 QStringLiteral("%1: column %2 is not a language number").arg(percorso).arg(c + 1));
        colonne.push_back(lingua);
    }

    QHash<int16_t, QVector<QString>> testi;
    QStringList scartate;
    for (const RigaTsv& r : righe) {
        const int16_t n = numeroCella(r.celle[0]);
        // Of lines with the same number the first one wins; the later ones are listed as skipped.
        if (n == 0 || testi.contains(n)) {
            scartate << QString::number(r.numero);
            continue;
        }
        // Sized by the header, so missing cells stay empty and surplus cells are dropped. With
        // columns 1 and 2, a line holding 7 and "Alarm" gives "Alarm" and an empty text, and
        // Testo(7) in Italian answers "Alarm".
        QVector<QString> celle(colonne.size());
        for (int c = 0; c < colonne.size() && c + 1 < r.celle.size(); ++c) celle[c] = togliEscape(r.celle[c + 1]);
        testi.insert(n, celle);
    }
    colonne_ = colonne;
    testi_ = std::move(testi);
    // The table is already replaced here: this error reports skipped lines, not a failed load.
    if (!scartate.isEmpty())
        return Esito::errore(codici::ImpostazioniNonValide,
                             QStringLiteral("%1: lines skipped (bad or repeated number): %2").arg(percorso, scartate.join(',')));
    return {};
}

Esito Testi::caricaLingue(const QString& percorso) {
    QStringList intestazione;
    QVector<RigaTsv> righe;
    if (Esito e = leggiTsv(percorso, intestazione, righe); !e) return e;

    QHash<int16_t, Font> font;
    QStringList scartate;
    for (const RigaTsv& r : righe) {
        const int16_t n = numeroCella(r.celle[0]);
        if (n == 0 || font.contains(n)) {
            scartate << QString::number(r.numero);
            continue;
        }
        // A line may stop early; a missing cell reads as empty, and the font lookups then try the
        // next language.
        const auto cella = [&](int c) { return c < r.celle.size() ? r.celle[c].trimmed() : QString(); };
        font.insert(n, Font{cella(1), cella(2), cella(3)});
    }
    font_ = std::move(font);
    if (!scartate.isEmpty())
        return Esito::errore(codici::ImpostazioniNonValide,
                             QStringLiteral("%1: lines skipped (bad or repeated number): %2").arg(percorso, scartate.join(',')));
    return {};
}

QString Testi::Testo(int16_t n) const {
    const auto it = testi_.constFind(n);
    if (it == testi_.constEnd()) return {};
    // For language 5 without a column, indexOf gives -1 and the search moves on to 1, then 2. An
    // empty cell is passed over in the same way.
    for (const int16_t lingua : {lingua_, int16_t(1), int16_t(2)}) {
        const qsizetype c = colonne_.indexOf(lingua);
        if (c >= 0 && c < it->size() && !(*it)[c].isEmpty()) return (*it)[c];
    }
    return {};
}

QString Testi::FontName() const {
    // The fallback is decided for each font separately, so a language may supply its own caption
    // font and still take the fixed one from English.
    for (const int16_t lingua : {lingua_, int16_t(1), int16_t(2)}) {
        const auto it = font_.constFind(lingua);
        if (it != font_.constEnd() && !it->font.isEmpty()) return it->font;
    }
    return FontPredefinito;
}

QString Testi::FontFisso() const {
    for (const int16_t lingua : {lingua_, int16_t(1), int16_t(2)}) {
        const auto it = font_.constFind(lingua);
        if (it != font_.constEnd() && !it->fisso.isEmpty()) return it->fisso;
    }
    return FontFissoPredefinito;
}

void Testi::SetLingua(int16_t lingua) {
    if (lingua < 1) {
        Log::istanza().Scrivi(0, 0, lingua, QStringLiteral("Testi.SetLingua"));
        return;
    }
    // Takes effect before anything is stored, so a failed write does not undo the change.
    lingua_ = lingua;
    const QString valore = QString::number(lingua);
    if (fileCfg_.isEmpty()) {
        impostazioni_.imposta(QStringLiteral("Lingua"), valore);
        return;
    }
    // Kept in memory also when it cannot be stored.
    if (const Esito e = impostazioni_.salva(fileCfg_, QStringLiteral("Lingua"), valore); !e)
        registra(QStringLiteral("Testi.SetLingua"), e);
}

} // namespace korb
