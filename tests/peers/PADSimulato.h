#pragma once
// An X.28 PAD of an X.25 network and the panels behind it, on the master side of a
// pseudo-terminal: the line's port is the slave. It reads what the line writes, keeps a
// transcript of it, and answers as a PAD in its command mode and as the called (or calling)
// panel once a call is connected.
//
// Command mode, line -> PAD:
//   CR                      -> "PAD>"
//   "CALL " address CR      -> as scripted for the address (Chiamata): signal 2 and the call
//                              is connected; a refusal signal (20, 23, 11, 17); signal 5; or
//                              nothing. An address not scripted gets nothing.
//   "Clr" CR                -> signal 4, and a call still up is cleared
//   DLE (16), in any mode   -> "PAD>", and the PAD leaves the data phase (the call stays up
//                              until cleared)
// Signal k is "[" + the k-th text of the table the test gives (the one written into PAD.MDB)
// + "]". Other command lines are answered with nothing.
//
// Data phase, the panel of the call: it acknowledges every good data frame of the line (ACK),
// asks a repeat of a bad one (a wrong checksum: REPEAT), acknowledges the line's end (END)
// and then sends its own data frames one at a time, each until acknowledged (a REPEAT sends
// it again), and its END. In an incoming call (ChiamataEntrante: signal 8, then the panel's
// frames and END first) it then takes the line's frames and END the same way; the call lasts
// until the test clears it (ChiudiChiamata). A panel's records are given by the test as they
// go on the wire ("9E130", "9P1301200010120..."): kind "P" records with their ">" separators
// are how frames holding "P" and ">" come about.
//
// Modes: the whole PAD silent; a panel silent in a call; the next n frames of a panel with a
// bad checksum; a stray PAD text sent in a call before the panel's first frame; every answer
// dribbled over several writes (at most `goccia` bytes per call of Servi).
//
// The frames are built and checked here with a checksum of this file's own (XOR seeded with
// the start code over the bytes after it, 1 in place of the start or end code, 13 or 16).
// Nothing of the workstation's frame code is used, so a test compares two implementations.
#include "lines/CodiciFrame.h"

#include <QByteArray>
#include <QList>
#include <QMap>

namespace korb::test {

class PseudoTerminale;

class PADSimulato {
public:
    enum class Risposta { Connessa, Rifiutata, Attesa, Silenzio };

    // What a CALL to an address gets.
    struct Chiamata {
        Risposta risposta = Risposta::Connessa;
        int16_t segnale = 20;        // Rifiutata: 20, 23, 11 or 17
        int16_t codScheda = 0;       // Connessa: the panel that answers
    };

    struct Pannello {
        QList<QList<QByteArray>> frame;   // the panel's data frames, each its records (1..50)
        bool muto = false;                // answers nothing in a call
        int checksumErrati = 0;           // its next n frames go out with a wrong checksum
        QList<QList<QByteArray>> ricevuti;   // records of the line's data frames it acknowledged
    };

    // `testi`: signal 1 first, up to 28.
    PADSimulato(PseudoTerminale& filo, QList<QByteArray> testi, CodiciFrame codici = {});

    void Indirizzo(const QByteArray& indirizzo, Chiamata c) { chiamate_[indirizzo] = c; }
    Pannello& pannello(int16_t codScheda) { return pannelli_[codScheda]; }

    // Reads what the line wrote, waiting up to `ms` for a first byte, and answers it; then
    // writes what waits to go out (at most `goccia` bytes when set).
    void Servi(int ms = 0);
    // Signal 8 and the call of panel `codScheda`, which sends its frames first.
    void ChiamataEntrante(int16_t codScheda);
    // The PAD ends the call with signal k.
    void ChiudiChiamata(int16_t segnale);
    // Sends the text of signal k, or any bytes, now (they wait behind what is queued).
    void InviaSegnale(int16_t segnale);
    void InviaGrezzo(const QByteArray& byte) { uscita_ += byte; }

    // Frames built and checked as the panel does.
    QByteArray FrameDati(int16_t codScheda, const QList<QByteArray>& record, bool checksumErrato = false) const;
    QByteArray FrameControllo(char corpo, bool checksumErrato = false) const;   // '=' ACK, '#' REPEAT, '<' END
    bool ChecksumGiusto(const QByteArray& frame) const;
    QByteArray Segnale(int16_t segnale) const;

    bool muto = false;            // the PAD answers nothing
    int16_t testoVagante = 0;     // in a call, signal k goes out before the panel's first frame
    int goccia = 0;               // bytes per write; 0 all at once

    QByteArray trascrizione;      // every byte the line wrote, in order
    QList<QByteArray> comandi;    // the command lines read ("CALL 123", "Clr", "" for a CR)
    bool InChiamata() const { return chiamataAperta_; }
    bool InDati() const { return inDati_; }
    QByteArray Uscita() const { return uscita_; }   // what waits to go out

private:
    enum class Turno { Linea, Pannello, Finito };

    void byteDellaLinea(uint8_t b);
    void rigaDiComando(const QByteArray& riga);
    void frameDellaLinea(const QByteArray& frame);
    void connetti(int16_t codScheda, bool entrante);
    // Sends the panel's current frame (or its END once its frames are acknowledged).
    void inviaCorrente();
    void invia(const QByteArray& byte) { uscita_ += byte; }
    char checksum(QByteArrayView testo) const;

    PseudoTerminale& filo_;
    QList<QByteArray> testi_;
    CodiciFrame codici_;
    QMap<QByteArray, Chiamata> chiamate_;
    QMap<int16_t, Pannello> pannelli_;

    QByteArray riga_;             // command line being read
    QByteArray accFrame_;         // frame of the line being read
    bool inFrame_ = false;
    bool chiamataAperta_ = false;
    bool inDati_ = false;
    bool entrante_ = false;
    int16_t scheda_ = 0;          // the panel of the call
    Turno turno_ = Turno::Linea;
    int prossimo_ = 0;            // the panel's frame being sent (its END past the last)
    bool attesaAck_ = false;      // that frame awaits its acknowledgement
    bool primoFrame_ = true;      // no frame of the panel sent yet in this call
    QByteArray uscita_;
};

} // namespace korb::test
