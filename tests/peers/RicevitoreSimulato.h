#pragma once
// A receiver on the far end of a receiver-bus line: it sits on the master side of a
// pseudo-terminal, reads the polls and command records the line writes, records them, and
// answers each frame addressed to a board it simulates with that board's status records.
// Per board a test can make it stay silent, hold its answers back until released (a late
// answer), or send given bytes instead of the answer.
#include "tests/peers/DispositivoBus.h"

#include <QByteArray>
#include <QList>
#include <map>

namespace korb::test {

class PseudoTerminale;

class RicevitoreSimulato : public DispositivoBus {
public:
    enum class Modo { Risponde, Muto, Trattiene, Spazzatura };

    struct Scheda {
        uint8_t stato1 = 0;          // status byte 1 of every answer
        QList<QByteArray> record;    // one 4-byte record per subunit 1..n
        Modo modo = Modo::Risponde;
        QByteArray spazzatura;       // sent in place of the answer in Modo::Spazzatura
    };

    explicit RicevitoreSimulato(PseudoTerminale& filo, CodiciFrame codici = {}) : DispositivoBus(filo, codici) {}

    Scheda& scheda(int codScheda) { return schede_[codScheda]; }

    // The answer of a board as the receiver frames it (binary, or hexadecimal in brace mode).
    QByteArray risposta(int codScheda) const;

private:
    void rispondi(const QByteArray& frame) override;

    std::map<int, Scheda> schede_;
};

} // namespace korb::test
