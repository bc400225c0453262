#pragma once
// The panels on the far end of an interface-bus line: several boards on one bus behind the
// master side of a pseudo-terminal. It reads the frames the line writes, records them, and
// answers those addressed to a board it simulates, as that board's failure mode says:
//   poll "?"            -> a data answer in the receiver-bus binary layout: S, BCD board,
//                          status byte 1, n, the n 4-byte records, checksum, E
//   repeat request "#"  -> the last answer again
//   announce "!"        -> ">"        data frame -> ">" (the frame is recorded as accepted)
//   end of transfer "." -> "="
// Short answers are S, the raw board byte, the answer character, checksum, E; so boards above
// 9 differ between short answers (raw) and data answers (BCD). A frame with a bad checksum is
// answered "#" and counted. Checksums are computed here, with the peer's own code.
#include "tests/peers/DispositivoBus.h"

#include <QByteArray>
#include <QList>
#include <map>

namespace korb::test {

class PseudoTerminale;

class PannelloSCHSimulato : public DispositivoBus {
public:
    enum class Modo {
        Risponde,          // as above
        Muto,              // never answers
        SempreRipeti,      // answers every frame "#"
        RifiutaAnnuncio,   // answers an announce "<"
        RifiutaDato,       // answers its `nRifiutato`-th data frame "<" (counted from 1, once)
        ChecksumErrato,    // every answer with a wrong checksum
        Spazzatura,        // sends `spazzatura` in place of every answer
        InRitardo,         // holds every answer back until rilascia()
    };

    struct Scheda {
        uint8_t stato1 = 0;          // status byte 1 of the data answer
        QList<QByteArray> record;    // one 4-byte record per subunit 1..n
        Modo modo = Modo::Risponde;
        int nRifiutato = 1;
        QByteArray spazzatura;
        // What the board saw: data frames accepted, in order, and data frames in all.
        QList<QByteArray> accettati;
        int datiVisti = 0;
        QByteArray ultima;           // the last answer, for a repeat request
    };

    explicit PannelloSCHSimulato(PseudoTerminale& filo, CodiciFrame codici = {}) : DispositivoBus(filo, codici) {}

    Scheda& scheda(int codScheda) { return schede_[codScheda]; }

    // The frames as the panel frames them.
    QByteArray rispostaDati(int codScheda) const;
    QByteArray corta(int codScheda, char codice) const;
    // Start code + body + checksum + end code, with the peer's own checksum rule: the XOR of
    // every byte after the start code, seeded with the start code; 1 where that is the start
    // or end code, 13 or 16.
    QByteArray incornicia(const QByteArray& corpo) const;
    bool checksumGiusto(const QByteArray& frame) const;

    int checksumErrati = 0;       // frames read whose checksum was wrong

private:
    void rispondi(const QByteArray& frame) override;
    void invia(Scheda& s, QByteArray risposta);

    std::map<int, Scheda> schede_;
};

} // namespace korb::test
