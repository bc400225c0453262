/*
 * Builds a board's status answer and sends, holds or replaces it as the board's mode says.
 * rispondi() finds the board by the raw second byte of the frame, and risposta() computes the
 * answer from the board's current state, so a change made by the test shows at the next poll.
 * Frames for unknown boards get no answer.
 */
#include "tests/peers/RicevitoreSimulato.h"

#include "tests/support/PseudoTerminale.h"


namespace korb::test {

namespace {
QByteArray Esa2(int v) { return QByteArray::number(v & 0xFF, 16).rightJustified(2, '0').toUpper(); }
} // namespace

QByteArray RicevitoreSimulato::risposta(int codScheda) const {
    auto it = schede_.find(codScheda);
    if (it == schede_.end()) return {};
    const Scheda& s = it->second;
    const int bcd = (codScheda / 10 % 10) << 4 | codScheda % 10;
    const int n = int(s.record.size());
    QByteArray corpo;   // from the board to the last record
    if (codici_.ModoGraffe != 0) {
        // Board 12 is the text "12" here and the single byte 0x12 in the other layout.
        corpo = Esa2(bcd) + Esa2(s.stato1) + Esa2(n);
        for (const QByteArray& r : s.record)
            for (char b : r) corpo += Esa2(uint8_t(b));
    } else {
        corpo.append(char(bcd)).append(char(s.stato1)).append(char(n));
        for (const QByteArray& r : s.record) corpo += r;
    }
    // The checksum runs over the body as sent, so in brace mode over the hexadecimal digits. A
    // binary body 01 00 00 gives 0xFE ^ 0x01 = 0xFF.
    uint8_t ck = 0xFE;
    for (char b : corpo) ck ^= uint8_t(b);
    if (ck == codici_.CodiceFine || ck == codici_.CodiceInizio) ck = 1;   // never cut the frame
    QByteArray f(1, char(codici_.CodiceInizio));
    f += corpo;
    f += codici_.ModoGraffe != 0 ? Esa2(ck) : QByteArray(1, char(ck));
    f.append(char(codici_.CodiceFine));
    return f;
}

void RicevitoreSimulato::rispondi(const QByteArray& frame) {
    if (frame.size() < 3) return;
    auto it = schede_.find(uint8_t(frame[1]));
    if (it == schede_.end()) return;
    // Records with "A", "B" or "D" at position 8 expect no answer.
    if (frame.size() >= 9 && (frame[7] == 'A' || frame[7] == 'B' || frame[7] == 'D')) return;
    switch (it->second.modo) {
    case Modo::Muto: break;
    case Modo::Risponde: scrivi(risposta(it->first)); break;
    // The answer is built now, so changing the board later does not alter the held one.
    case Modo::Trattiene: trattieni(risposta(it->first)); break;
    case Modo::Spazzatura: scrivi(it->second.spazzatura); break;
    }
}

} // namespace korb::test
