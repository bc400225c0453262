#pragma once
// The frames panels exchange on serial and PAD lines: start code, body, a one-byte checksum,
// end code. Everything here works on bytes; the codes come from CodiciFrame (254/255, or
// 123/125 in brace mode), so the same routines serve both modes.
//
//   data frame:  start "001" board(3) count ">"record ... ">9." checksum end
//                count = byte 48 + records + 1 (the closing "9." counts), 1..50 records
//   fault record (queued as a received record): board(3) "9X" fault code(3)
//   clock record: "9@" hh mm DD MM YYYY
#include "lines/CodiciFrame.h"
#include "lines/StatoSeriale.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

namespace korb {

// XOR of every byte after the first, seeded with the start code (which stands for the first
// byte); a result equal to the start or end code, 16 or 13 becomes 1.
char CalcolaChecksum(QByteArrayView testo, const CodiciFrame& codici);
// True when the second-last byte is the checksum of the bytes before it; a text of fewer
// than three bytes never passes.
bool VerificaChecksum(QByteArrayView frame, const CodiciFrame& codici);

// start + body + checksum + end.
QByteArray CreaFrame(QByteArrayView corpo, const CodiciFrame& codici);

// The fixed control frames, built once after the frame codes are chosen.
struct FrameControllo {
    QByteArray FrameAck;        // "=" acknowledgement of a good frame
    QByteArray FrameRipeti;     // "#" the frame received was bad
    QByteArray FrameFine;       // "<" the sender has nothing more
    QByteArray FrameDollaro;    // "$"
    QByteArray FrameSterlina;   // byte 163
};
FrameControllo CreaFrameControllo(const CodiciFrame& codici);
QByteArray CreaFrame0001(const CodiciFrame& codici);
bool IsFrameAck(QByteArrayView testo, const FrameControllo& controllo, const CodiciFrame& codici);

inline constexpr int MaxRecordPerFrame = 50;
inline constexpr int ReinvioFrame = 50;   // calls after which an unacknowledged frame is offered again

// Builds or re-offers the data frame of panel `p` of the line into `frameDaInviare`, driven by
// the panel's `reinvio`: above 1 it counts down and offers nothing; at 1 it offers the copy
// again; at 0 or below it builds a frame from up to 50 records of the panel's queue. True when
// `frameDaInviare` holds a frame to send. A panel index outside the line's panels, or a board
// code that does not fit three digits, offers nothing (logged).
bool CreaFrameDati(StatoSeriale& s, int p, const CodiciFrame& codici);

// The records of a received data frame that has passed its check. `scheda` is the board text
// (bytes 5..7) as it stood; `records` the records the count byte announces and the frame
// really holds, in order, the closing "9." included. Empty `records` and false for a frame of
// fewer than 12 bytes.
struct FrameDatiLetto {
    QByteArray scheda;
    QList<QByteArray> records;
};
bool ScomponiFrameDati(QByteArrayView frame, FrameDatiLetto& fuori);

// "9@" + hhmm DDMMYYYY of `adesso`.
QByteArray CreaRecordOra(const QDateTime& adesso);
// Whether the panel clock (hhmmDDMMYYYY, 12 digits) is accepted: it is when it lies from five
// minutes before the current minute up to the current minute. A text that is not 12 digits
// or no valid date is not accepted.
bool ConfrontaOra(QByteArrayView orologio, const QDateTime& adesso);

// board(3) + "9X" + code(3); empty (logged) when a value does not fit three digits.
QByteArray RecordGuasto(int16_t codScheda, int16_t codice);

} // namespace korb
