/*
 * Checks a serial settings text field by field and manages the parameters and last error that the
 * port classes share. impostaParametri first has leggi parse the text, then lets an open port try
 * the result through applicaParametri, and keeps it in parametri_ when neither step failed. A
 * failure of either step passes through segnala, which remembers it for ultimoErrore.
 */
#include "platform/PortaSeriale.h"

#include <QStringList>

namespace korb {

namespace {

// Digits only, no sign and no blanks inside.
bool numeroSemplice(const QString& s, int64_t massimo, int64_t& valore) {
    // Ten digits at most keep v far below the int64 limit, so the range can be checked once after
    // the loop.
    if (s.isEmpty() || s.size() > 10) return false;
    int64_t v = 0;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        v = v * 10 + (c.unicode() - '0');
    }
    if (v > massimo) return false;
    valore = v;
    return true;
}

} // namespace

Esito ParametriSeriale::leggi(const QString& testo, ParametriSeriale& fuori) {
    auto rifiuto = [&](const QString& perche) {
        // One arg call fills both places, so a "%2" inside testo stays as it is; chained calls
        // would put perche there.
        return Esito::errore(codici::ImpostazioniNonValide,
                             QStringLiteral("invalid serial settings \"%1\": %2").arg(testo, perche));
    };
    const QStringList campi = testo.split(QLatin1Char(','));
    if (campi.size() != 4) return rifiuto(QStringLiteral("expected baud,parity,data bits,stop bits"));

    ParametriSeriale p;
    int64_t baud = 0;
    if (!numeroSemplice(campi[0].trimmed(), 4000000, baud) || baud == 0)
        return rifiuto(QStringLiteral("baud rate"));
    p.baud = int32_t(baud);

    const QString parita = campi[1].trimmed().toLower();
    if (parita == QLatin1String("n")) p.parita = Parita::Nessuna;
    else if (parita == QLatin1String("e")) p.parita = Parita::Pari;
    else if (parita == QLatin1String("o")) p.parita = Parita::Dispari;
    else if (parita == QLatin1String("m")) p.parita = Parita::Mark;
    else if (parita == QLatin1String("s")) p.parita = Parita::Space;
    else return rifiuto(QStringLiteral("parity"));

    int64_t bit = 0;
    if (!numeroSemplice(campi[2].trimmed(), 8, bit) || bit < 5) return rifiuto(QStringLiteral("data bits"));
    p.bitDati = int(bit);

    const QString stop = campi[3].trimmed();
    if (stop == QLatin1String("1")) p.bitStop = BitStop::Uno;
    else if (stop == QLatin1String("1.5")) p.bitStop = BitStop::UnoEMezzo;
    else if (stop == QLatin1String("2")) p.bitStop = BitStop::Due;
    else return rifiuto(QStringLiteral("stop bits"));
    // "9600,n,5,1.5" passes; "9600,n,8,1.5" and "9600,n,5,2" do not.
    if ((p.bitStop == BitStop::UnoEMezzo && p.bitDati != 5) || (p.bitStop == BitStop::Due && p.bitDati == 5))
        return rifiuto(QStringLiteral("1.5 stop bits need 5 data bits, 2 stop bits need 6 to 8"));

    fuori = p;
    return {};
}

Esito PortaSeriale::impostaParametri(const QString& testo) {
    ParametriSeriale nuovi;
    if (Esito e = ParametriSeriale::leggi(testo, nuovi); !e) return segnala(e);
    if (aperta()) {
        if (Esito e = applicaParametri(nuovi); !e) {
            // parametri_ is not touched on this path, so the next apri starts from the old
            // parameters, not the refused ones.
            chiudi();
            return segnala(e);
        }
    }
    parametri_ = nuovi;
    return {};
}

Esito PortaSeriale::impostaParametri(const QByteArray& testo) {
    return impostaParametri(QString::fromLatin1(testo));
}

Esito PortaSeriale::segnala(Esito e) {
    // A success leaves an older error in place, so a caller can run several operations and look at
    // ultimoErrore once.
    if (!e.ok()) ultimoErrore_ = e;
    return e;
}

QString PortaSeriale::nome() const {
    return QStringLiteral("serial port %1 (%2)").arg(numero_).arg(dispositivo());
}

} // namespace korb
