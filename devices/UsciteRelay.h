#pragma once
// The relays' output modes and the cards' timers. A relay is switched on in its mode: steady
// (it stays on), blinking (on at once, then following its card's blink phase, one second on
// and one off) or timed (on at once, off again after SLed ticks of its card's timed-relay
// timer). Every card has three timers, held by FrmTimRelvo by card position: the read-back
// (TimInput, every second from the start), the blink (TimBlink) and the timed switch-off
// (TimRelvo), which run only while some relay of the card needs them. A timer that runs is
// never restarted, so a relay switched on meanwhile joins its rhythm. Interval 0 is stopped.
//
// The timers' handlers are plain member functions: tests call them tick by tick.
#include "devices/SchedeIO.h"
#include "platform/Temporizzatore.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace korb {

class FrmTimRelvo {
public:
    static constexpr int Intervallo = 1000;

    explicit FrmTimRelvo(SchedeIO& schede) : schede_(schede) {}

    // Element `scheda` of each array, nullptr while it is not created (element 0 never is).
    Temporizzatore* TimInput(int16_t scheda) const { return elemento(timInput_, scheda); }
    Temporizzatore* TimBlink(int16_t scheda) const { return elemento(timBlink_, scheda); }
    Temporizzatore* TimRelvo(int16_t scheda) const { return elemento(timRelvo_, scheda); }
    // Creates the card's three timers, stopped (kept when they exist).
    void CreaTimer(int16_t scheda);

    // Read-back: every point's Stato takes the bit its output port holds.
    void TimInput_Timer(int16_t scheda);
    // Blink: the card's phase is inverted and every blinking relay follows it; with no relay
    // blinking the timer stops.
    void TimBlink_Timer(int16_t scheda);
    // Timed relays: every counting relay counts one second and goes off once its count is
    // past its seconds (a negative SLed counts as 0); when the last one goes off the timer
    // stops. Relays that do not count are left alone.
    void TimRelvo_Timer(int16_t scheda);

private:
    static Temporizzatore* elemento(const std::vector<std::unique_ptr<Temporizzatore>>& v, int16_t scheda) {
        return scheda > 0 && size_t(scheda) < v.size() ? v[size_t(scheda)].get() : nullptr;
    }

    SchedeIO& schede_;
    std::vector<std::unique_ptr<Temporizzatore>> timInput_, timBlink_, timRelvo_;
};

class UsciteRelay {
public:
    explicit UsciteRelay(SchedeIO& schede) : tim(schede), schede_(schede) {}

    FrmTimRelvo tim;

    // Switches the relay on in its mode; a timed relay's time starts again when it counts.
    void AccendiRelay(int16_t scheda, int16_t relay);
    // Switches the relay off and ends its blinking or counting.
    void SpegniRelay(int16_t scheda, int16_t relay);
    // At the relays' start, for every card in order and past every failure: its
    // initialisation, every output on and then off (all relays end off), its timers, and its
    // read-back every second, stopped for a card whose ports could not be written (and for a
    // card without a driver). A failure of the writes is logged once at the end
    // ("Error InitRelvo").
    void InitRelvo();

private:
    SchedeIO& schede_;
};

} // namespace korb
