/*
 * Computes the layout of card points on ports, parses a card's base address and resets or copies
 * relay records. PosizioneDi and PuntoDi are inverses for points from 1 up and must change
 * together.
 */
#include "devices/PuntiRelay.h"

#include <algorithm>

namespace korb {

int16_t NumPuntiTipo(int16_t tipo) {
    switch (tipo) {
    case 1: return 24;
    case 2: return 48;
    case 3: return 144;
    default: return 0;
    }
}

int NumGruppiTipo(int16_t tipo) { return NumPuntiTipo(tipo) / 24; }

PosizionePunto PosizioneDi(int punto) {
    PosizionePunto p;
    // Point 34 gives group 33 / 24 = 1, r = 10, port 9 / 8 = 1 and bit 1; PuntoDi returns 24 + 8 +
    // 1 + 1 = 34.
    p.gruppo = (punto - 1) / 24;
    const int r = punto - 24 * p.gruppo;
    p.porta = (r - 1) / 8;
    p.bit = r - 1 - 8 * p.porta;
    return p;
}

int PuntoDi(int gruppo, int porta, int bit) { return 24 * gruppo + 8 * porta + bit + 1; }

uint32_t IndirizzoBase(const QString& AddrLed) {
    auto cifra = [](QChar c) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') return int(u - u'0');
        if (u >= u'a' && u <= u'f') return int(u - u'a' + 10);
        if (u >= u'A' && u <= u'F') return int(u - u'A' + 10);
        // Higher than every base, so the digit loop stops at such a character.
        return 99;
    };
    QString t;
    for (QChar c : AddrLed)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) t += c;
    int base = 10;
    qsizetype i = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        base = 16;
        i = 2;
    } else if (t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        base = 8;
        i = 2;
    }
    uint64_t v = 0;
    for (; i < t.size() && cifra(t[i]) < base; ++i) {
        v = v * uint64_t(base) + uint64_t(cifra(t[i]));
        // Tested after each digit, so the 64-bit v cannot overflow; "&H3F8" passes through 3 and
        // 63 to 1016.
        if (v > 0xFFFFFFFFull) return 0;
    }
    return uint32_t(v);
}

QString NomeRelay(int16_t n) { return QStringLiteral("Relay %1").arg(n, 3, 10, QLatin1Char('0')); }

void ClearPuntoRelay(PuntoRelay& P, int16_t n) {
    P = PuntoRelay{};
    P.Descrizione = NomeRelay(n);
}

void ClearPuntiRelay(SchedaIO& S) {
    // NumPunti must be set before this call.
    S.Punti.ridimensiona(S.NumPunti);
    for (int16_t n = 1; n <= S.NumPunti; ++n) ClearPuntoRelay(S.Punti[n], n);
}

void CopiaPuntoRelay(PuntoRelay& destinazione, const PuntoRelay& sorgente) {
    destinazione = sorgente;
    // A negative count becomes 0, and rules beyond the count are dropped from the copy.
    destinazione.NumRegole = std::max<int16_t>(sorgente.NumRegole, 0);
    destinazione.Regole.ridimensiona(destinazione.NumRegole);
}

} // namespace korb
