#pragma once
// The panel download: the whole configuration of one panel sent to another workstation as a
// run of service messages, one field per message, so that the station can rebuild the panel
// record in its own total list. The workstation network decides when a panel is sent (and to
// which terminal: only one the panel is assigned to); the operator download sends its own
// codes through DownLoadDato.
//
// A message is the 13-byte header "Q" + own server (2) + own workstation (2) + code (3) +
// panel ServId (2) + CodPeriferica (3), then the index digits of the code, then the value,
// which runs to the end of the message. Values: texts as they are (Latin-1); integers at a
// minimum width of 1, 2 or 3 digits that keep their sign (-1 at width 2 is "-01"); floats in
// the one locale-independent form of TestoFloat (platform/Numeri.h). Index digits have fixed
// widths: slot, line, device list and the small numbers n one digit, zone two, list position
// three.
//
// Order: 202; 204..212; 253, 254, 213; remote controls 214 n; sectors 1..8 each 216..221;
// 222; auxiliary inputs 1..5 each 223..226; then a modular panel's slots 0..NumSlot, or a
// plain panel's 252 and its zones from the last to the first; 203. A slot: 227..230, 231 1
// and 2, 232, for each line 233..236, 237 per zone 1..MaxZona, per device list 238 and its
// devices from the last to the first; then its eight direct lines. A zone (sensor), after its
// six-digit prefix (slot, line, list, position): 239..247, map places 1..4 each 248..250, 251
// 1..5. The panel and its sectors send their place top before left, the map places left before
// top.
//
// Nothing half-formed is sent. A panel whose header numbers do not fit (ServId outside 1..99,
// CodPeriferica outside 1..999, own numbers above 99) or whose station has no link that takes
// messages now is refused whole with one log entry ("errore DownLoadPeriferica"). Entries whose index does not fit its
// digits (a list count above 999, zones above 99, slots above 7) are skipped, and the run ends
// with one "errore DownLoadPeriferica". A message that cannot be formed or sent is dropped with
// "errore DownLoadDato" and the run goes on; a zone whose floats or prefix cannot be written
// logs "error downloadsensore". Nothing is retried, paced or awaited.
#include "peripherals/Periferica.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace korb {

// What the download needs of the lines: this workstation's identity and one send of one
// message on the network link of a station. Lines implement it.
class InvioStazioni {
public:
    virtual ~InvioStazioni() = default;

    virtual int16_t IdHiProprio() const = 0;   // this workstation's server number
    virtual int16_t IdLoProprio() const = 0;   // and its number within the server
    // Whether station `stazione` of line `linea` (0: the line's own object, a MON line) exists
    // and has a network link that would take a message now.
    virtual bool AccettaMessaggi(int16_t linea, int16_t stazione) = 0;
    // Sends `messaggio` as one message on that link; false when there is no such link or the
    // link did not take the message (the link logs its own refusals).
    virtual bool InviaMessaggio(int16_t linea, int16_t stazione, const QByteArray& messaggio) = 0;
};

class DownloadPeriferica {
public:
    explicit DownloadPeriferica(InvioStazioni& invio) : invio_(invio) {}

    // Sends the whole record P to station `stazione` of line `linea`; false when anything was
    // refused, skipped or not sent.
    bool DownLoadPeriferica(int16_t linea, int16_t stazione, const Periferica& P);
    // Writes `codice` as three digits into bytes 6..8 of the caller's `testata` (which is
    // changed in place) and sends `testata` followed by `valore`. A header shorter than 13
    // bytes or a code outside 0..999 is refused; a refusal or a failed send logs
    // "errore DownLoadDato" and returns false.
    bool DownLoadDato(int16_t linea, int16_t stazione, int16_t codice, QByteArray& testata, QByteArrayView valore);
    // One slot; `prefisso` is the 13-byte header followed by the slot digit. It logs nothing of
    // its own: false when an entry was skipped or a message not sent, which the caller reports.
    bool downloadslot(int16_t linea, int16_t stazione, const QByteArray& prefisso, const Slot& S);
    // One zone, codes 239..251; `prefisso` is the header followed by the six-digit prefix.
    bool downloadsensore(int16_t linea, int16_t stazione, const QByteArray& prefisso, const Sensore& S);

private:
    // The message `testata` + `indice` + `valore` with the code in place, sent; no log of its
    // own beyond DownLoadDato's.
    bool invia(int16_t linea, int16_t stazione, int16_t codice, QByteArray& testata, QByteArrayView indice,
               QByteArrayView valore);

    InvioStazioni& invio_;
    QByteArray messaggio_;   // reused for every message
    bool saltato_ = false;   // a slot skipped an entry whose index does not fit
};

} // namespace korb
