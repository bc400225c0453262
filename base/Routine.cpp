/*
 * Offers stateless helpers for picture paths, date literals, numeric tests and print titles,
 * followed by the character substitution for link keys. The substitution works from two tables
 * built together on first use and unchanged afterwards. Encoding applies the forward table and
 * decoding its inverse, so changing the constants or the fixed codes makes keys already stored
 * unreadable.
 */
#include "base/Routine.h"

#include "platform/Stampa.h"
#include "platform/Testi.h"

#include <QDir>
#include <QLocale>
#include <array>

namespace korb {

QString PathImmagine(const QString& nome, const QString& PercorsoDb) {
    if (nome.size() < 4) return {};
    if (nome.contains('/') || nome.contains('\\') || nome.contains(QLatin1String(".."))) return {};
    const QString sotto = nome.right(3).compare(QLatin1String("ico"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("icons") : QStringLiteral("map");
    const QDir cartella(QDir(PercorsoDb).filePath(sotto));
    if (!cartella.exists(nome)) {
        // The pictures came from a file system that ignores case.
        const QStringList uguali = cartella.entryList({nome}, QDir::Files);
        // Name filters are wildcard patterns, so the full comparison keeps a name containing * or
        // ? from picking another file.
        for (const QString& f : uguali)
            if (f.compare(nome, Qt::CaseInsensitive) == 0) return cartella.filePath(f);
    }
    // A picture that does not exist still yields a path here.
    return cartella.filePath(nome);
}

QString DataSQL(const QDate& d) {
    if (!d.isValid()) return {};
    return QStringLiteral("#%1/%2/%3#").arg(d.month()).arg(d.day()).arg(d.year());
}

QString DataSQL(const QString& testo) {
    const QString t = testo.trimmed();
    // The year-first form is tried before the day-first one; "3/4/2024" is read as 3 April and
    // gives #4/3/2024#.
    for (const char* formato : {"yyyy-MM-dd", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(formato));
        if (d.isValid()) return DataSQL(d);
    }
    return {};
}

QString FormatoOraSQL(const QTime& ora) { return QStringLiteral("#%1#").arg(ora.toString(QStringLiteral("hh:mm"))); }

QString DataNumerica(const QDate& oggi) {
    QString s = QLocale::system().toString(oggi, QLocale::ShortFormat);
    for (QChar& c : s)
        if (c.isDigit()) c = QLatin1Char('#');
    return s;
}

int16_t IsTalvane(int16_t modello) { return (modello == 3 || modello == 5 || modello == 6) ? -1 : 0; }

int16_t BitAttivo(int16_t valore, int n) {
    // The unsigned cast makes the sign an ordinary bit 16: -32768 becomes 32768, and fifteen
    // halvings leave 1.
    int v = uint16_t(valore);
    for (int i = 1; i < n; ++i) v /= 2;
    return int16_t(v % 2);
}

int16_t ConfrontaParte(const QString& testo, int inizio, const QString& altro) {
    if (inizio < 1 || inizio > testo.size()) return 0;
    // Exactly one character is compared, so an empty or longer `altro` never matches.
    return testo.mid(inizio - 1, 1) == altro ? -1 : 0;
}

void StampaTitolo(int16_t numeroTesto) {
    const QString titolo = Testi::istanza().Testo(numeroTesto);
    Stampa& s = Stampa::istanza();
    s.Riga(3, 0, QString(), -1);
    // A title of 20 characters starts at column 30; one longer than 80 starts at 0 instead of a
    // negative column.
    s.Riga(3, int16_t(std::max<qsizetype>(0, (80 - titolo.size()) / 2)), titolo, -1);
    s.Riga(3, 0, QString(), -1);
}

QStringList NomiEventiBase(int numTipiEvento) {
    QStringList nomi{QString()};
    for (int t = 1; t <= numTipiEvento; ++t) nomi << QStringLiteral("Evento %1").arg(t, 2, 10, QLatin1Char('0'));
    return nomi;
}

namespace {

// Codes that trimming or text storage would disturb map to themselves; the other 247 codes
// are permuted among themselves by an affine map on their rank.
bool CodiceFisso(int c) { return c == 0 || (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0; }

struct Tabelle {
    std::array<uint8_t, 256> avanti{}, indietro{};
    Tabelle() {
        // Lists the movable codes in ascending order, the index being the rank. Code 65 has rank
        // 58, and (58 * 7 + 101) % 247 is 13, the rank of code 19, so 65 is stored as 19.
        std::array<uint8_t, 256> liberi{};
        int n = 0;
        for (int c = 0; c < 256; ++c)
            if (!CodiceFisso(c)) liberi[size_t(n++)] = uint8_t(c);
        // Starting from the identity leaves the fixed codes mapped to themselves once the next
        // loop has overwritten the others.
        for (int c = 0; c < 256; ++c) avanti[size_t(c)] = uint8_t(c);
        // n = 247 = 13 * 19; 7 is coprime with it, so the map is a permutation.
        for (int i = 0; i < n; ++i) avanti[liberi[size_t(i)]] = liberi[size_t((i * 7 + 101) % n)];
        // Since the forward map is a permutation, this writes every entry of the inverse exactly
        // once.
        for (int c = 0; c < 256; ++c) indietro[avanti[size_t(c)]] = uint8_t(c);
    }
};

const Tabelle& Sostituzione() {
    static const Tabelle t;
    return t;
}

QString Applica(const QString& testo, const std::array<uint8_t, 256>& tabella) {
    QString r;
    r.reserve(testo.size());
    for (QChar ch : testo) {
        const ushort u = ch.unicode();
        r += u < 256 ? QChar(tabella[u]) : ch;   // characters outside Latin-1 are kept
    }
    return r;
}

} // namespace

QString CodificaPassword(const QString& chiaro) {
    // Outer blanks are dropped before encoding, so decoding does not bring them back.
    return Applica(chiaro.trimmed(), Sostituzione().avanti) + QChar(0);
}

QString DecodificaPassword(const QString& codificato) {
    // Code 0 is not white space, so trimming leaves the end mark in place for the check below.
    QString t = codificato.trimmed();
    // The stored form ends with code 0; a key typed in by hand without it loses nothing.
    if (!t.isEmpty() && t.back() == QChar(0)) t.chop(1);
    return Applica(t, Sostituzione().indietro);
}

} // namespace korb
