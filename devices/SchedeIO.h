#pragma once
// The I/O cards of the workstation and the access to their output ports: the card table
// (ListaSchedeIO, filled by the relay store) and the routines that initialise and select a
// card, switch one output bit and read the ports back into the relays' Stato. A card is
// named by its position in ListaSchedeIO; its driver is the one of its type, and a card of a
// type without a driver gets no call at all.
//
// Cards are told apart by their AddrLed text: a card is made current in its driver only when
// the text differs from that of the card selected last, so two cards with one text count as
// one. A port is written only when a bit really changes.
//
// The routines return the error of the driver call that ended them and log nothing (but the
// initialisation, which logs its own failure); their callers report a failing card through
// Segnala, once while it keeps failing.
#include "base/TabellaUno.h"
#include "devices/PuntiRelay.h"
#include "platform/Esito.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

namespace korb {

class DriverSchedaIO;
class DriverSchedeIO;

class SchedeIO {
public:
    explicit SchedeIO(DriverSchedeIO& driver) : driver_(driver) {}

    TabellaUno<SchedaIO> ListaSchedeIO;
    int16_t NumSchedeIO() const { return int16_t(ListaSchedeIO.Num()); }
    // The AddrLed text of the card last selected in a driver; none before the first
    // selection (so that a card whose text is empty is selected all the same).
    std::optional<QString> UltimaSchedaSelezionata;

    // Initialises the card once per AddrLed text: its driver's initialisation with the card's
    // number, the base address of the text (IndirizzoBase) and its interrupt. A failure is
    // logged ("Error loading serial settings") and returned.
    Esito InizializzaSchedaIO(int16_t scheda, const QString& AddrLed);
    // Makes the card current in its driver unless its text is the one selected last.
    Esito SelezionaSchedaIO(int16_t scheda, const QString& AddrLed);
    // Switches output point `punto` on or off: the port is read back and written only when
    // the bit changes, so the other seven points of the port keep what the card holds.
    Esito SetBitRelay(int16_t scheda, const QString& AddrLed, int16_t punto);
    Esito ClearBitRelay(int16_t scheda, const QString& AddrLed, int16_t punto);
    // Reads back every port of the card into its points' Stato (-1 on, 0 off).
    Esito LeggiSchedaIO(int16_t scheda);
    // 255 to the ports of group 0 (type 1) or groups 0 and 1 (the other types).
    Esito AccendiUsciteSchedaIO(int16_t scheda, const QString& AddrLed);
    // 0 to every port of every group of the card.
    Esito SpegniUsciteSchedaIO(int16_t scheda, const QString& AddrLed);

    // The relay's defaults, then the stored relay copied over them; only the defaults when
    // the card has no such relay.
    void GetPuntoRelay(int16_t scheda, int16_t relay, PuntoRelay& destinazione) const;

    // The two kinds of access to a card after its start.
    enum class Accesso { Uscite, Lettura };   // switching outputs, reading them back
    // Reports the outcome of `routine`, an access of kind `a`, on a card: the first failure is
    // logged with the card and the error; further failures of that kind on the card are not,
    // until one of that kind succeeds again.
    void Segnala(int16_t scheda, Accesso a, const Esito& e, const QString& routine);
    // Marks a card's failures as reported already (the start logged them).
    void SegnaGuasta(int16_t scheda) {
        guaste_.insert({scheda, Accesso::Uscite});
        guaste_.insert({scheda, Accesso::Lettura});
    }

private:
    DriverSchedaIO* driver(const SchedaIO& S) const;
    Esito cambiaBit(int16_t scheda, const QString& AddrLed, int16_t punto, bool acceso, const char* chi);

    DriverSchedeIO& driver_;
    std::set<std::pair<int16_t, Accesso>> guaste_;
};

} // namespace korb
