#pragma once
// A receiver on the far end of a receiver-bus line: it sits on the master side of a
// pseudo-terminal, reads the polls and command records the line writes, records them, and
// answers each frame addressed to a board it simulates with that board's status records.
// Per board a test can make it stay silent, hold its answers back until released (a late
// answer), or send given bytes instead of the answer.
#include "lines/CodiciFrame.h"

#include <QByteArray>
#include <QList>
#include <map>

namespace korb::test {

class PseudoTerminale;

class RicevitoreSimulato {
public:
    enum class Modo { Risponde, Muto, Trattiene, Spazzatura };

    struct Scheda {
        uint8_t stato1 = 0;          // status byte 1 of every answer
        QList<QByteArray> record;    // one 4-byte record per subunit 1..n
        Modo modo = Modo::Risponde;
        QByteArray spazzatura;       // sent in place of the answer in Modo::Spazzatura
    };

    explicit RicevitoreSimulato(PseudoTerminale& filo, CodiciFrame codici = {}) : filo_(filo), codici_(codici) {}

    Scheda& scheda(int codScheda) { return schede_[codScheda]; }

    // Reads what the line wrote, waiting up to `ms` for a first complete frame, and answers
    // every complete frame. The number of frames read.
    int servi(int ms = 0);
    // Sends the answers held back, oldest first.
    void rilascia();
    bool inviaGrezzo(const QByteArray& byte);

    // The answer of a board as the receiver frames it (binary, or hexadecimal in brace mode).
    QByteArray risposta(int codScheda) const;

    QList<QByteArray> ricevuti;   // every frame read, in order
    int risposte = 0;             // writes of answers (or of the bytes sent in their place)

private:
    void rispondi(const QByteArray& frame);

    PseudoTerminale& filo_;
    CodiciFrame codici_;
    std::map<int, Scheda> schede_;
    QByteArray acc_;
    bool inFrame_ = false;
    QList<QByteArray> trattenute_;
};

} // namespace korb::test
