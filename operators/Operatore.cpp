/*
 * Converts an operator's rights between the arrays of the record and the fixed-length texts of the
 * table, and clears or copies whole records. Each Decodifica function fills a record supplied by
 * the caller, and its Codifica counterpart builds the text back from the same arrays. CodificaNORL
 * does this for one panel entry, setting a character at a time through SetFlagStringa. Unreadable
 * characters become level 0 or no right.
 */
#include "operators/Operatore.h"

#include "base/RegErrore.h"

namespace korb {

bool IsNessuno(const QString& codice) { return codice.compare(CodiceNessuno, Qt::CaseInsensitive) == 0; }

// Assigning a fresh record applies the struct's initialisers, so PasswordDaChiedere goes back to 0
// too, unlike in CopyOperatore.
void ClearOperatore(Operatore& op) {
    op = Operatore{};
}

bool DecodificaNessuna(const QString& testo, Operatore& op) {
    bool integro = true;
    // Only the classes the text covers are written, so the others read level 1 only if the record
    // was cleared first.
    const int n = std::min<int>(int(testo.size()), NumClassiComando);
    for (int i = 0; i < n; ++i) {
        const char16_t c = testo.at(i).unicode();
        if (c >= u'0' && c <= u'2') {
            op.Livello[size_t(i)] = int16_t(c - u'0');
            op.SoloConPassword[size_t(i)] = 0;
        } else if (c >= u':' && c <= u'<') {
            op.Livello[size_t(i)] = int16_t(c - u':');
            op.SoloConPassword[size_t(i)] = -1;
        } else {
            // A damaged row grants nothing.
            op.Livello[size_t(i)] = 0;
            op.SoloConPassword[size_t(i)] = 0;
            integro = false;
        }
    }
    if (!integro)
        RegErrore(0, 0, 0, QStringLiteral("DecodificaNessuna: operator %1, levels \"%2\" not readable, level 0 used")
                               .arg(op.CodOperatore, testo));
    return integro;
}

QString CodificaNessuna(const Operatore& op) {
    QString s(NumClassiComando, QLatin1Char('0'));
    for (int i = 0; i < NumClassiComando; ++i) {
        const int16_t livello = op.Livello[size_t(i)];
        const int l = livello >= 0 && livello <= 2 ? livello : 0;
        // Adding 10 moves a digit to its password form: level 2 with the flag set is '0' + 2 + 10,
        // which is '<'.
        s[i] = QChar(u'0' + l + (op.SoloConPassword[size_t(i)] ? 10 : 0));
    }
    return s;
}

void DecodificaAccessi(const QString& testo, Operatore& op) {
    // Every right is rewritten, so nothing the record held before survives a shorter text.
    for (int k = 0; k < NumDirittiAccesso; ++k)
        op.Accessi[size_t(k)] = k < testo.size() && testo.at(k) == QLatin1Char('1') ? int16_t(-1) : int16_t(0);
}

QString CodificaAccessi(const Operatore& op) {
    QString s(NumDirittiAccesso, QLatin1Char('0'));
    for (int k = 0; k < NumDirittiAccesso; ++k)
        if (op.Accessi[size_t(k)]) s[k] = QLatin1Char('1');
    return s;
}

QString SetFlagStringa(const QString& testo, int p, int16_t flag) {
    QString s = testo.leftJustified(NumClassiComando, QLatin1Char('0'));
    if (p >= 1 && p <= s.size()) s[p - 1] = flag ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

QString CodificaNORL(const DirittiPeriferica& d) {
    QString s = QStringLiteral("000000000");
    for (int k = 0; k < NumClassiComando; ++k) s = SetFlagStringa(s, k + 1, d.classe[size_t(k)]);
    return s;
}

void CopyOperatore(const Operatore& sorgente, Operatore& destinazione) {
    // Saved first, because the whole-record assignment below overwrites it.
    const int16_t daChiedere = destinazione.PasswordDaChiedere;
    destinazione = sorgente;
    destinazione.PasswordDaChiedere = daChiedere;
    // The list holds NumAlcune entries, none when the count is 0 or less.
    destinazione.Alcune.ridimensiona(std::max<int>(sorgente.NumAlcune, 0));
    if (destinazione.NumAlcune < 0) destinazione.NumAlcune = 0;
}

QString TestoListaOperatore(const QString& codice, const QString& cognome, const QString& nome) {
    return codice + QLatin1Char(' ') + cognome + QLatin1Char(' ') + nome;
}

} // namespace korb
