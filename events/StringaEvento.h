#pragma once
// The event string: the fixed 27-character text in which every event travels from the
// decoders to dispatch, acknowledgement, printing and the terminals, and the queue
// `CodaEventi` that holds the strings until the main tick takes them, one per tick.
//
//   1     kind: "N" new, "R" restore, "U" update of an event already listed
//   2-3   event type 01..55 (00 in "R" strings: every event of the key)
//   4-6   key index in the key table
//   7-11  zone code (see ScomponiCodiceZona)
//   12-13 auxiliary number (remote-control output, acknowledged type, repeated zone, or 00)
//   14-18 time "hh:mm";  19-20 day;  21-22 month;  23-26 year;  27 "1"
//
// A value that does not fit its field is refused with a log entry naming the routine, and no
// string is queued: readers take fixed positions, so a wider field would shift every later one.
#include "lines/CodaStringhe.h"
#include "platform/Orologio.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace korb {

constexpr int LunghezzaStringaEvento = 27;

// The time and date of a 13-character text "hh:mm" + day + month + year, or of the
// 12-character form without the colon; a day and month that form no date are tried the other
// way round. Nothing for any other text, or when the time or the date cannot be read.
std::optional<QDateTime> LeggiOraeData(QByteArrayView testo);
// As above, each part the text does not give taken from the clock: a time that is no time
// keeps the text's date, a date that is no date (either way round) keeps its time. A text of
// another length, the empty one included, is the current time and date; a 12- or
// 13-character text that lacked a part is logged once. The event string takes the same
// parts without logging.
QDateTime GetOraeData(QByteArrayView testo, const Orologio& orologio);
// The 13-character text of a time and date.
QByteArray GetOraeDataCorrente(const QDateTime& quando);

// The event string, or nothing when a value does not fit its field (kind must be one letter).
std::optional<QByteArray> StringaEvento(char tipo, int tipoEvento, int chiave, int codiceZona, int ausiliario,
                                        const QDateTime& quando);

struct CampiStringaEvento {
    char tipo = 0;
    int16_t tipoEvento = 0, chiave = 0;
    int32_t codiceZona = 0;
    int16_t ausiliario = 0;
    QByteArray oraData;   // positions 14-26
};
// The fields of an event string; nothing when it is not 27 characters of the layout.
std::optional<CampiStringaEvento> LeggiStringaEvento(QByteArrayView s);

// Splits a zone code: slot = d2, line = d1, module = d3 (+1 when slot and line are set), and
// the zone within its group (d3d4d5, or d4d5 for a slot).
void ScomponiCodiceZona(int16_t& codiceZona, int16_t& slot, int16_t& linea, int16_t& modulo);

// The event queue of the event engine. It never drops a string: past its capacity of 1000 it
// grows, with one log entry (the line drain holds back while fewer than 100 slots are free).
class CodaEventi {
public:
    static constexpr int Capacita = 1000;

    explicit CodaEventi(const Orologio& orologio = Orologio::sistema());

    // Builds and queues one string; false (logged) when a value does not fit.
    bool AddEventoInCoda(QByteArrayView oraData, char tipo, int chiave, int tipoEvento, int codiceZona, int ausiliario);
    bool NuovoEvento(QByteArrayView oraData, int chiave, int tipoEvento, int codiceZona, int ausiliario) {
        return AddEventoInCoda(oraData, 'N', chiave, tipoEvento, codiceZona, ausiliario);
    }
    bool AggiornaEvento(QByteArrayView oraData, int chiave, int tipoEvento, int codiceZona, int ausiliario) {
        return AddEventoInCoda(oraData, 'U', chiave, tipoEvento, codiceZona, ausiliario);
    }
    // Restores always carry the current time.
    bool RipristinoEvento(int chiave, int tipoEvento, int codiceZona = 0, int ausiliario = 0) {
        return AddEventoInCoda({}, 'R', chiave, tipoEvento, codiceZona, ausiliario);
    }
    // A ready-made string (the event replay).
    void Metti(const QByteArray& s);
    QByteArray Pesca();

    // Strings waiting for the key (its number in positions 4-6), counted as they come and go.
    int InAttesa(int16_t chiave) const;
    // Calls f(string) for each string waiting, oldest first.
    template <class F> void PerOgniStringa(F&& f) const {
        const int slot = int(coda_.Voci.size());
        for (int i = 0; i < coda_.NumVoci; ++i) f(coda_.Voci[size_t((coda_.IndiceLettura - 1 + i) % slot)]);
    }

    int NumVoci() const { return coda_.NumVoci; }
    int PostiLiberi() const { return korb::PostiLiberi(coda_); }
    const CodaStringhe& coda() const { return coda_; }
    void svuota();

private:
    void contaChiave(const QByteArray& s, int delta);

    const Orologio& orologio_;
    CodaStringhe coda_;
    std::unordered_map<int16_t, int> inAttesa_;
};

} // namespace korb
