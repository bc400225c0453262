#pragma once
// The run-time record of one line, parallel to its `Seriale`, and the run-time entries of the
// panels a line serves. FrmComm owns the table of them (StatoSeriali) for the whole run; the
// line handlers work on the record of their line and on their own state, nothing else.
//
// Strings are bytes (frames, records and queue entries go to and from the wire unchanged).
// Flags are -1/0 as the handlers compare them.
#include "base/TabellaUno.h"
#include "lines/CodaStringhe.h"

#include <QByteArray>
#include <cstdint>

namespace korb {

// One panel of a line at run time.
struct PerifericaSeriale {
    int16_t subunit = 0;      // first subunit 0..8 of the station that has a key
    int16_t codScheda = 0;    // board code: the station's IdScheda
    int16_t chiave = 0;       // key index of that subunit
    QByteArray codice;        // the key's user code, four characters of value 0..9
    CodaStringhe coda;        // the panel's own record queue (receiver-bus, interface-bus, PAD)
    // The PAD frame exchange of the panel (they go with the PAD handler's state once it is built).
    QByteArray copiaFrame;    // copy of the last data frame built for the panel
    int16_t reinvio = 0;      // resend countdown of that frame
    int16_t risposto = -1;    // -1 when the panel has answered
};

// What every line kind shares. The protocol state of a line kind is its handler's own
// (receiver bus: StatoLineaPAL); the PAD frame exchange, built before its dialogue, still keeps
// the panel served and the frame to send here.
struct StatoSeriale {
    int16_t IdSeriale = 0;
    TabellaUno<PerifericaSeriale> perif;   // 1..numPerif on TCP, PAL, PAD and SCH lines
    int16_t numPerif = 0;                  // panels served; a line with none is never ticked
    CodaStringhe codaPoll;                 // poll frames
    CodaStringhe codaRecord;               // low-level command records (100)
    CodaStringhe codaRicevuti;             // received records (200), never dropping one
    CodaStringhe codaComandi;              // high-level command strings (300)
    int16_t pronta = 0;                    // handlers do nothing while it is 0
    int16_t libera = -1;                   // 0 while a handler tick runs
    int16_t perifCorrente = 0;             // PAD: the panel of the call
    QByteArray frameDaInviare;             // PAD: the data frame to send
};

// Capacities of the queues.
inline constexpr int CapacitaCodaRecord = 100;
inline constexpr int CapacitaCodaRicevuti = 200;
inline constexpr int CapacitaCodaComandi = 300;
inline constexpr int CapacitaCodaPerif = 130;

// Records one exchange can bring: a line holds back before an exchange while its receive
// queue has fewer free places than these, so that no record is cut from an exchange.
inline constexpr int RecordPerScambioBus = 9;    // receiver-bus and interface-bus lines
inline constexpr int RecordPerScambioPAD = 50;

// -1 when the one character of a received frame at the 1-based position equals `testo`.
int16_t CarattereFrameRicevuto(QByteArrayView frame, int posizione, QByteArrayView testo);

} // namespace korb
