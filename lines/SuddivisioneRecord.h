#pragma once
// Cutting received records into fields at fixed positions, for the decoder. PAD lines queue
// board(3) + record; the other kinds queue what their link component delivered. Positions
// count from 1; a number is read with the classic rule (Val) as a 16-bit value; a time stamp
// is handed over as text, 12 bytes (hhmmDDMMYYYY) or 13 (hh:mmDDMMYYYY), empty meaning "now".
//
// Every field is cut on its own: a field beyond the end of a short record reads as 0 or empty
// and the others are still cut. A record shorter than the least its layout needs to carry an
// event (board, subunit, kind letter and event code) cannot be read at all: the routines that
// check the length refuse it with a log entry, and the decoder goes on with the next record.

#include <QByteArray>
#include <QDateTime>
#include <array>
#include <cstdint>

namespace korb {

// "PAD" and "TCP" records: board(3) subunit(1) kind(1) code(3) [zone(3)] [time].
struct EventoCorto {
    int16_t scheda = 0;
    int16_t subunit = 0;
    QByteArray lettera;
    int16_t codice = 0;
    int16_t zona = 0;
    QByteArray oraData;
};
EventoCorto DecodificaEventoCorto(QByteArrayView testo);
// The record cut into `fuori`; false (logged) when it is too short to be read.
bool DecodificaEventoCorto(QByteArrayView record, EventoCorto& fuori);

// "DIR" and "MON" records, first part: letter(1) ServId(2) CodPeriferica(3) . subunit(1).
struct EventoPAD {
    QByteArray testo;       // the whole record, for the second part
    QByteArray lettera;
    int16_t ServId = 0;
    int16_t CodPeriferica = 0;
    int16_t subunit = 0;
};
EventoPAD DecodificaEventoPAD(QByteArrayView testo);
bool DecodificaEventoPAD(QByteArrayView record, EventoPAD& fuori);

// Second parts of "DIR" and "MON" records.
struct EventoLungo {
    QByteArray lettera;
    int16_t codice = 0;
    int16_t zona = 0;
    QByteArray oraData;
};
EventoLungo DecodificaEventoPerLunghezza(QByteArrayView testo);
// Kind "H" of "MON" records: the zone takes digits 7 and 8 as ten-thousands and thousands;
// a record that is not 28 bytes long carries the current time (`adesso`).
EventoLungo DecodificaDataOra28(QByteArrayView testo, const QDateTime& adesso);

// Kind "S" of "MON" records: four status bytes and a zone in hexadecimal.
struct ValoreAnalogico {
    std::array<uint8_t, 4> ByteStato{};   // ByteStato1..ByteStato4
    int16_t NumeroZona = 0;
    int16_t zonaEstesa = 0;
    QByteArray oraData;
};
ValoreAnalogico DecodificaValoreAnalogicoHex(QByteArrayView testo);

// "TLV" and "TTV" records: letter(1) CodPeriferica(3) line(1) slot(1) kind(1) code(3)
// zone(3), then on "TTV" hhmmDDMMYYYY; the rest is the zone text. The ServId is always this
// workstation's; "TLV" records carry the current time.
struct EventoTLV {
    QByteArray primaLettera;
    int16_t ServId = 0;
    int16_t CodPeriferica = 0;
    QByteArray lettera;
    int16_t codice = 0;
    int16_t zona = 0;
    QByteArray testoZona;
    QByteArray oraData;
};
EventoTLV DecodificaEventoTLV(QByteArrayView testo, bool ttv, int16_t propriServId, const QDateTime& adesso);
bool DecodificaEventoTLV(QByteArrayView record, bool ttv, int16_t propriServId, const QDateTime& adesso,
                         EventoTLV& fuori);

// The least length of each layout (below it a record cannot be read at all).
inline constexpr int MinimoEventoCorto = 8;
inline constexpr int MinimoEventoPAD = 12;   // through the event code of the second part
inline constexpr int MinimoEventoTLV = 10;

// "hh:mmDDMMYYYY" of a moment.
QByteArray OraDataCorrente(const QDateTime& adesso);

} // namespace korb
