#pragma once
// The forwarding of events to the terminal workstations a server serves on its first
// terminal ("TER") line: dispatch queues the event strings to forward in CodaTerminali, and
// the main tick drains at most eight of them per turn (PescaEventiTerminali), so a burst
// reaches the terminals over several ticks. Each becomes the 28-character terminal event
// text, read back on the terminal by its monitoring line's record reader:
//
//   1      "H" when the zone code names a slot (slot digit not 0), else "P"
//   2-3    the panel's ServId;  4-6 its CodPeriferica
//   7-8    "H": the zone code's line digit then its slot digit; "P": "0" then the key's sector
//   9      "E" new event, "R" restore
//   10-12  event type;  13-15 the full zone code modulo 1000;  16-28 the event's time and date
//
// A string goes to each station of that line that has the panel assigned, is enabled
// (abilitato) and has an operator logged in; a remote station gets it only when its event
// filter (FiltroEventi, one character per type, "1" forwarded, a missing position "1") lets
// the type through. The state answer to one terminal (InviaStatoAlTerminale, asked by the
// service protocol) sends the ready and not-ready state of each key of a panel and the key's
// events still in the active-event lists; there the filter holds back only new events ("E")
// of a remote station, and the station's flags are not looked at: its caller checks them.
//
// Without a TER line the strings are taken and dropped (logged once). A text whose field
// does not fit its width is not sent (logged). Single thread.
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace korb {

class Coda;
class ConfigurazioneLinee;
class LinkLinee;
class ListeEventi;
class ListePeriferiche;
class Orologio;
class StatiChiavi;
class TabellaChiavi;
struct Schedino;

// The terminal event text from its fields; empty (logged) when a field does not fit its width
// or the time and date is not 13 characters.
QByteArray TestoEventoTerminale(QByteArrayView oraData, int16_t servId, int16_t codPeriferica, int16_t settore,
                                char lettera, int16_t tipo, int16_t slot, int16_t lineaZona, int32_t zona);

// Whether a station's event filter forwards the event type.
bool FiltroInoltra(const Schedino& S, int16_t tipo);

class InoltroTerminali {
public:
    static constexpr int PerTurno = 8;   // strings forwarded per call of PescaEventiTerminali

    struct Collegamenti {
        Coda& codaTerminali;                     // filled by dispatch
        const ConfigurazioneLinee& linee;        // the TER line's stations
        LinkLinee& link;                         // the stations' links
        const TabellaChiavi& chiavi;
        const StatiChiavi& stati;                // Evento1 and Evento2 of the keys
        const ListePeriferiche& liste;           // the panel of a key (ListaPerOnLine)
        const ListeEventi& listeEventi;          // the active-event lists
        const Orologio& orologio;
    };
    explicit InoltroTerminali(Collegamenti c) : c_(c) {}

    // The text of an event of key `chiave`; empty (logged) when the key or its panel is not
    // there or a field does not fit.
    QByteArray GetTestoEventoTerminale(QByteArrayView oraData, int16_t chiave, char lettera, int16_t tipo, int16_t slot,
                                       int16_t lineaZona, int32_t zona) const;
    void PescaEventiTerminali();
    void InviaEventoATerminali(QByteArrayView oraData, int16_t chiave, char lettera, int16_t tipo, int16_t slot,
                               int16_t lineaZona, int32_t zona);
    void InviaEventoAlTerminale(int16_t linea, int16_t stazione, QByteArrayView oraData, int16_t chiave, char lettera,
                                int16_t tipo, int16_t slot, int16_t lineaZona, int32_t zona);
    void InviaStatoAlTerminale(int16_t linea, int16_t stazione, int16_t ServId, int16_t CodPeriferica);
    void InviaStatoChiave(int16_t linea, int16_t stazione, QByteArrayView oraData, bool flag, int16_t chiave, int16_t tipo);
    void InviaEventiListaAlTerminale(int16_t linea, int16_t stazione, int16_t chiave);

    // The first TER line, 0 when there is none.
    int16_t PrimaLineaTER() const;

private:
    const Schedino* stazione(int16_t linea, int16_t stazione) const;

    Collegamenti c_;
    bool senzaTerRegistrato_ = false;
};

} // namespace korb
