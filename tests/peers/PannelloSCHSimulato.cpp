/*
 * Plays the panel side of the interface bus: each frame read is checked, answered from the state
 * of the board it names, and the answer framed. rispondi() picks the answer and remembers it for
 * repeats, then invia() applies the board's failure mode just before sending. Outgoing answers and
 * checksum checks both go through incornicia(), so the two directions follow one rule.
 */
#include "tests/peers/PannelloSCHSimulato.h"

#include "tests/support/PseudoTerminale.h"


namespace korb::test {

QByteArray PannelloSCHSimulato::incornicia(const QByteArray& corpo) const {
    uint8_t x = codici_.CodiceInizio;
    for (char b : corpo) x ^= uint8_t(b);
    if (x == codici_.CodiceInizio || x == codici_.CodiceFine || x == 13 || x == 16) x = 1;
    QByteArray f(1, char(codici_.CodiceInizio));
    f += corpo;
    f.append(char(x)).append(char(codici_.CodiceFine));
    return f;
}

bool PannelloSCHSimulato::checksumGiusto(const QByteArray& frame) const {
    if (frame.size() < 3) return false;
    // Rebuilding the whole frame checks the start and end codes along with the checksum. The three
    // bytes taken off are start, checksum and end.
    return incornicia(frame.mid(1, frame.size() - 3)) == frame;
}

QByteArray PannelloSCHSimulato::rispostaDati(int codScheda) const {
    auto it = schede_.find(codScheda);
    if (it == schede_.end()) return {};
    const Scheda& s = it->second;
    QByteArray corpo;
    // Board 12 becomes 0x12 here, while corta() sends it as 0x0C.
    corpo.append(char((codScheda / 10 % 10) << 4 | codScheda % 10)).append(char(s.stato1)).append(char(s.record.size()));
    for (const QByteArray& r : s.record) corpo += r;
    return incornicia(corpo);
}

QByteArray PannelloSCHSimulato::corta(int codScheda, char codice) const {
    QByteArray corpo;
    corpo.append(char(uint8_t(codScheda))).append(codice);
    return incornicia(corpo);
}

void PannelloSCHSimulato::invia(Scheda& s, QByteArray r) {
    switch (s.modo) {
    // The checksum is the last byte but one, and flipping one bit makes it differ from the right
    // one. r is a copy, so the answer kept in `ultima` stays correct.
    case Modo::ChecksumErrato: r[r.size() - 2] = char(r[r.size() - 2] ^ 0x40); break;
    case Modo::Spazzatura: r = s.spazzatura; break;
    case Modo::InRitardo:
        trattieni(r);
        return;
    case Modo::Risponde:
    case Modo::Muto:
    case Modo::SempreRipeti:
    case Modo::RifiutaAnnuncio:
    case Modo::RifiutaDato: break;
    }
    scrivi(r);
}

void PannelloSCHSimulato::rispondi(const QByteArray& frame) {
    if (frame.size() < 5) return;
    const int codScheda = uint8_t(frame[1]);
    auto it = schede_.find(codScheda);
    if (it == schede_.end()) return;   // not one of its boards
    Scheda& s = it->second;
    if (s.modo == Modo::Muto) return;
    if (!checksumGiusto(frame)) {
        ++checksumErrati;
        invia(s, corta(codScheda, '#'));
        return;
    }
    if (s.modo == Modo::SempreRipeti) {
        invia(s, corta(codScheda, '#'));
        return;
    }
    QByteArray r;
    // Five bytes are start, board, character, checksum and end; a longer frame is taken as data.
    if (frame.size() == 5) {
        switch (frame[2]) {
        case '?': r = rispostaDati(codScheda); break;
        case '#': r = s.ultima.isEmpty() ? rispostaDati(codScheda) : s.ultima; break;
        case '!': r = corta(codScheda, s.modo == Modo::RifiutaAnnuncio ? '<' : '>'); break;
        case '.': r = corta(codScheda, '='); break;
        default: return;
        }
    } else {
        // A data frame: the record's start, board and body, the sequence byte, checksum, end.
        ++s.datiVisti;
        // With nRifiutato at 1 the first data frame gets "<"; the next one makes datiVisti 2 and
        // is accepted.
        if (s.modo == Modo::RifiutaDato && s.datiVisti == s.nRifiutato) {
            r = corta(codScheda, '<');
        } else {
            s.accettati << frame;
            r = corta(codScheda, '>');
        }
    }
    s.ultima = r;
    invia(s, r);
}

} // namespace korb::test
