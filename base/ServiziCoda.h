#pragma once
// The queues the main tick serves: each owner registers its queue here with the queue's
// priority, and the tick walks the list in that order, serving the first queue that has work
// and that takes its turn; at most one per tick. Adding a queue is one registration by its
// owner.
#include <cstdint>
#include <vector>

namespace korb {

class ServizioCoda {
public:
    virtual ~ServizioCoda() = default;
    // Whether the queue wants its turn now: it holds something and its window is not open
    // (or its own condition holds). `tickInattivi` counts the main ticks since an event was
    // last taken.
    virtual bool HaLavoro(int16_t tickInattivi) const = 0;
    // Serves one turn. False when the queue could not use its turn after all (a printer that
    // is not ready): the tick goes on to the next queue in the same tick.
    virtual bool Servi() = 0;
};

// The order of the queues, lowest first.
namespace priorita {
inline constexpr int Eventi = 10;            // one event of CodaEventi
inline constexpr int Terminali = 20;         // event strings forwarded to the terminals
inline constexpr int Stampa = 30;            // the event printer
inline constexpr int Ack = 40;               // the acknowledgement window
inline constexpr int ValoriAnalogici = 50;   // the analog-value window
inline constexpr int MsgTerminali = 60;      // the received-messages window
inline constexpr int PasswordServer = 70;    // the server password window
} // namespace priorita

class RegistroCode {
public:
    struct Voce {
        int priorita = 0;
        ServizioCoda* servizio = nullptr;
        bool azzeraInattivi = false;   // serving it restarts the idle count (the event queue)
    };

    // Registers a queue; queues of equal priority keep the order they came in. The service
    // outlives the registry.
    void Registra(int priorita, ServizioCoda& servizio, bool azzeraInattivi = false);
    const std::vector<Voce>& voci() const { return voci_; }

private:
    std::vector<Voce> voci_;
};

} // namespace korb
