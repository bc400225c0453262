/*
 * Turns one panel record into a run of service messages and hands them one by one to the station's
 * link. Everything funnels through invia, which stamps the code into a header, joins header, index
 * and value in the shared buffer messaggio_ and sends it. DownLoadPeriferica builds the header and
 * walks the record, passing longer prefixes down to downloadslot and downloadsensore. Failures do
 * not stop the run: they travel up as false results, as errors noted in a Passi, or through
 * saltato_, which must be cleared before the slots are walked.
 */
#include "peripherals/DownloadPeriferica.h"

#include "base/MessaggiServizio.h"
#include "base/RegErrore.h"
#include "base/Routine.h"
#include "platform/Numeri.h"

#include <QString>
#include <algorithm>

namespace korb {

namespace {

constexpr int32_t ErroreValore = 6;     // a value that does not fit its field
constexpr int32_t ErroreLink = 91;      // no link to send on

// One byte per character, so the value needs no length or encoding mark; a character outside
// Latin-1 cannot be carried.
QByteArray testo(const QString& s) { return s.toLatin1(); }

// Integers with their minimum width: "0", "00", "000".
QByteArray n0(int16_t v) { return CifreMinime(v, 1); }
QByteArray n00(int16_t v) { return CifreMinime(v, 2); }
QByteArray n000(int16_t v) { return CifreMinime(v, 3); }

// One index digit 0..9: a slot, or a number of the fixed loops.
QByteArray cifra(int n) { return QByteArray(1, char('0' + n)); }

} // namespace

// The index and value are views read after messaggio_ is cleared, so neither may point into that
// buffer. With code 214, index "3" and value "Luce", bytes 6..8 become "214" and the header is
// followed by "3Luce".
bool DownloadPeriferica::invia(int16_t linea, int16_t stazione, int16_t codice, QByteArray& testata,
                               QByteArrayView indice, QByteArrayView valore) {
    const QByteArray c = CifreFisse(codice, 3);
    // Both checks come before the header is touched: a code without exactly three digits would
    // shift the fields behind it, and a short header has no room for it.
    if (c.isEmpty() || testata.size() < LunghezzaTestataServizio) {
        RegErrore(0, 0, ErroreValore, QStringLiteral("errore DownLoadDato"));
        return false;
    }
    // Three bytes replace three, so the length of the header or prefix stays the same. The code
    // stays in the caller's array even if the send fails, and the next call overwrites it.
    testata.replace(PosizioneCodiceServizio, 3, c);
    messaggio_.clear();
    messaggio_.reserve(testata.size() + indice.size() + valore.size());
    messaggio_.append(testata).append(indice).append(valore);
    if (!invio_.InviaMessaggio(linea, stazione, messaggio_)) {
        RegErrore(0, 0, ErroreLink, QStringLiteral("errore DownLoadDato"));
        return false;
    }
    return true;
}

bool DownloadPeriferica::DownLoadDato(int16_t linea, int16_t stazione, int16_t codice, QByteArray& testata,
                                      QByteArrayView valore) {
    return invia(linea, stazione, codice, testata, {}, valore);
}

// The zone's six digits are already at the end of the prefix, so the index adds only what is below
// the zone: for prefix digits "312005", map place 2 goes out as "3120052" followed by the value.
bool DownloadPeriferica::downloadsensore(int16_t linea, int16_t stazione, const QByteArray& prefisso, const Sensore& S) {
    // The prefix is the header and six digits; anything else would send zones nobody can place.
    if (prefisso.size() != LunghezzaTestataServizio + 6) {
        RegErrore(0, 0, ErroreValore, QStringLiteral("error downloadsensore"));
        return false;
    }
    Passi p(QStringLiteral("error downloadsensore"));
    bool inviati = true;
    // invia writes the code into its header, so it works on this copy and the caller's prefix
    // stays unchanged.
    QByteArray h = prefisso;
    auto dato = [&](int16_t codice, QByteArrayView indice, QByteArrayView valore) {
        if (!invia(linea, stazione, codice, h, indice, valore)) inviati = false;
    };
    // A float that has no text (an infinity or NaN) is not sent: the field keeps the
    // station's value rather than getting a wrong one.
    auto virgola = [&](int16_t codice, QByteArrayView indice, float v) {
        const QByteArray t = TestoFloat(v);
        if (t.isEmpty()) return p.errore(ErroreValore);
        dato(codice, indice, t);
    };
    dato(239, {}, n000(S.NumSensore));
    dato(240, {}, testo(S.Descrizione));
    dato(241, {}, n00(S.NTipo));
    dato(242, {}, n0(S.Settore));
    dato(243, {}, n000(S.Zona));
    dato(244, {}, n00(S.Livello));
    dato(245, {}, n00(S.RichiestoAck));
    dato(246, {}, testo(S.Azione1));
    dato(247, {}, testo(S.Azione2));
    for (int n = 1; n <= NumMappeSensore; ++n) {
        const MappaSensore& M = S.Mappe[size_t(n)];
        const QByteArray i = cifra(n);
        dato(248, i, testo(M.Mappa));
        virgola(249, i, M.MappaLeft);
        virgola(250, i, M.MappaTop);
    }
    for (int n = 1; n <= NumNORL; ++n) dato(251, cifra(n), testo(S.NORL[size_t(n)]));
    // Two kinds of failure meet here: messages not sent, and floats without text, which never
    // reached invia.
    return inviati && !p.fallito();
}

// Zones and module devices are sent through downloadsensore, whose prefix must be 19 bytes: the 14
// given here, two digits for line and list, three for the position.
bool DownloadPeriferica::downloadslot(int16_t linea, int16_t stazione, const QByteArray& prefisso, const Slot& S) {
    if (prefisso.size() != LunghezzaTestataServizio + 1) return false;
    bool riuscito = true;
    // A skip is recorded twice: riuscito makes this slot return false, while saltato_ outlives the
    // call so that DownLoadPeriferica can log one error however many entries were skipped.
    auto salta = [&] {
        saltato_ = true;
        riuscito = false;
    };
    QByteArray P = prefisso;
    auto dato = [&](int16_t codice, QByteArrayView indice, QByteArrayView valore) {
        if (!invia(linea, stazione, codice, P, indice, valore)) riuscito = false;
    };
    auto sensore = [&](QByteArrayView tre, int k, const Sensore& Z) {
        const QByteArray kkk = CifreFisse(k, 3);
        // A position above 999 has no three-digit form. With a count of 1001, positions 1001 and
        // 1000 are skipped and the run continues from 999.
        if (kkk.isEmpty()) return salta();
        QByteArray prefissoSensore = P;
        prefissoSensore.append(tre).append(kkk);
        if (!downloadsensore(linea, stazione, prefissoSensore, Z)) riuscito = false;
    };
    dato(227, {}, testo(S.Descrizione));
    dato(228, {}, testo(S.CodEprom));
    dato(229, {}, n00(S.Attivo));
    dato(230, {}, n0(S.Tipo));
    dato(231, "1", testo(S.Canale[1]));
    dato(231, "2", testo(S.Canale[2]));
    dato(232, {}, n0(S.NumLineeDirette));
    for (int j = 1; j <= NumLineeSlot; ++j) {
        const LineaSlot& L = S.LineaSlot[size_t(j)];
        const QByteArray jj = cifra(j);
        dato(233, jj, n00(L.Attiva));
        dato(234, jj, testo(L.TestoRiservato));
        dato(235, jj, testo(L.Descrizione));
        // MaxZona is text: its numeric value, refused (0) when it does not fit 16 bits.
        const std::optional<int16_t> maxZona = ValInt16(QByteArrayView(testo(L.MaxZona)));
        // Text that gives no 16-bit number counts as zero zones: 236 goes out as "00", no 237
        // follows, and the slot is reported as incomplete.
        if (!maxZona) salta();
        const int16_t zone = maxZona.value_or(0);
        dato(236, jj, n00(zone));
        // The count itself is still sent whole: for 120 zones, 236 carries "120", 237 goes out for
        // zones 1 to 99, and the slot returns false.
        if (zone > MaxZonaLinea) salta();   // zones past 99 have no two-digit number
        for (int z = 1; z <= zone && z <= MaxZonaLinea; ++z)
            dato(237, jj + CifreFisse(z, 2), L.NomiZone.valido(z) ? testo(L.NomiZone[z]) : QByteArray());
        for (int m = 1; m <= NumModuliLinea; ++m) {
            const ModuloLinea& M = L.ModuloLinea[size_t(m)];
            const QByteArray jm = jj + cifra(m);
            dato(238, jm, n000(M.NumSensori));
            // A count of zero or less sends no devices, though 238 has already told the station
            // the count.
            for (int k = M.NumSensori; k >= 1; --k) {
                if (!M.Sensori.valido(k)) {   // a list shorter than its count: the entry is free
                    Sensore libero;
                    clearsensore(int16_t(k), libero);
                    sensore(jm, k, libero);
                } else {
                    sensore(jm, k, M.Sensori[k]);
                }
            }
        }
    }
    // The digits "00" stand where a module's device has its line and list. Those are numbered from
    // 1, so a direct line cannot be mistaken for a device of the same slot.
    for (int d = 1; d <= NumSensoriDiretti; ++d) sensore("00", d, S.SensoriDiretti[size_t(d)]);
    return riuscito;
}

// The checks up to the link test send nothing, so a refusal there leaves the station without even
// the opening 202. After them the run goes on to its end, and a link lost halfway gives one failed
// send and log entry per remaining message.
bool DownloadPeriferica::DownLoadPeriferica(int16_t linea, int16_t stazione, const Periferica& P) {
    // The header: refused whole when a number does not fit it, or when there is no link.
    const int16_t idHi = invio_.IdHiProprio(), idLo = invio_.IdLoProprio();
    // The ranges follow the header's fixed widths, two digits for servers and workstations and
    // three for the panel. Zero is refused for the panel's own numbers, so an entry blanked to 0
    // and 0 cannot be sent.
    const bool numeriValidi = P.ServId >= 1 && P.ServId <= 99 && P.CodPeriferica >= 1 && P.CodPeriferica <= 999 &&
                              idHi >= 0 && idHi <= 99 && idLo >= 0 && idLo <= 99;
    // Code 0 merely holds the place; invia overwrites it before the first message leaves.
    QByteArray H = numeriValidi ? CreaMsgServizio(0, idHi, idLo, P.ServId, P.CodPeriferica, {}) : QByteArray();
    if (H.isEmpty()) {
        RegErrore(0, 0, ErroreValore, QStringLiteral("errore DownLoadPeriferica"));
        return false;
    }
    if (!invio_.AccettaMessaggi(linea, stazione)) {
        RegErrore(0, 0, ErroreLink, QStringLiteral("errore DownLoadPeriferica"));
        return false;
    }

    Passi p(QStringLiteral("errore DownLoadPeriferica"));
    bool inviati = true;
    // Cleared for each run, or a skip in an earlier panel would make this one fail.
    saltato_ = false;
    auto dato = [&](int16_t codice, QByteArrayView indice, QByteArrayView valore) {
        if (!invia(linea, stazione, codice, H, indice, valore)) inviati = false;
    };
    auto virgola = [&](int16_t codice, QByteArrayView indice, float v) {
        const QByteArray t = TestoFloat(v);
        if (t.isEmpty()) return p.errore(ErroreValore);
        dato(codice, indice, t);
    };
    auto sensore = [&](int k, const Sensore& Z) {
        const QByteArray kkk = CifreFisse(k, 3);
        if (kkk.isEmpty()) return p.errore(ErroreValore);
        if (!downloadsensore(linea, stazione, H + "000" + kkk, Z)) inviati = false;
    };

    dato(202, {}, {});
    dato(204, {}, testo(P.Descrizione));
    dato(205, {}, testo(P.Breve));
    dato(206, {}, testo(P.Locazione));
    dato(207, {}, n00(P.Tipo));
    dato(208, {}, testo(P.CodUso));
    dato(209, {}, testo(P.Note));
    dato(210, {}, testo(P.UltimaModifica));
    virgola(211, {}, P.MappaTop);
    virgola(212, {}, P.MappaLeft);
    dato(253, {}, n00(P.AbilitaReleCentrale1));
    dato(254, {}, n00(P.AbilitaReleCentrale2));
    dato(213, {}, n00(P.Telecomandi));
    for (int n = 1; n <= NumTelecomandi; ++n) dato(214, cifra(n), testo(P.Telecomando[size_t(n)].Descrizione));
    for (int n = 1; n <= NumSettori; ++n) {
        const Settore& S = P.Settore[size_t(n)];
        const QByteArray i = cifra(n);
        dato(216, i, testo(S.Descrizione));
        dato(217, i, testo(S.CodUso));
        dato(218, i, n00(S.Attivo));
        dato(219, i, testo(S.Note));
        virgola(220, i, S.MappaTop);
        virgola(221, i, S.MappaLeft);
    }
    dato(222, {}, n00(P.IngressiAusiliari));
    for (int n = 1; n <= NumAusiliari; ++n) {
        const Ausiliario& A = P.Ausiliario[size_t(n)];
        const QByteArray i = cifra(n);
        dato(223, i, n00(A.Risposta));
        dato(224, i, n00(A.ComeZona));
        dato(225, i, n00(A.SegueCentrale));
        dato(226, i, n00(A.NumTelecomando));
    }
    if (IsTalvane(P.Tipo)) {
        // Slot 0 first: it holds the defaults that travel with the panel.
        if (P.NumSlot > MaxSlot) p.errore(ErroreValore);
        // Both bounds matter: MaxSlot keeps the slot to one digit when NumSlot is larger, and the
        // slots that do fit are still sent.
        for (int s = 0; s <= P.NumSlot && s <= MaxSlot; ++s)
            if (!downloadslot(linea, stazione, H + cifra(s), P.Slot[size_t(s)])) inviati = false;
    } else {
        dato(252, {}, n000(P.NumSensori));
        if (P.NumSensori > MaxZonaPeriferica) p.errore(ErroreValore);   // positions past 999 have no number
        // The clamp keeps each position within three digits: a count of 1200 sends 252 as "1200",
        // then zones 999 down to 1, and the error noted above makes the result false.
        for (int k = std::min<int>(P.NumSensori, MaxZonaPeriferica); k >= 1; --k) {
            if (P.Sensori.valido(k)) {
                sensore(k, P.Sensori[k]);
            } else {   // a list shorter than its count: the entry is free
                Sensore libero;
                clearsensore(int16_t(k), libero);
                sensore(k, libero);
            }
        }
    }
    // Sent even when earlier messages failed, so the closing 203 does not tell the station that
    // the record is complete; the return value tells the caller.
    dato(203, {}, {});
    if (saltato_) p.errore(ErroreValore);
    return inviati && !p.fallito();
}

} // namespace korb
