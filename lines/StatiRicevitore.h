#pragma once
// What the receiver-bus handler keeps of each key between its exchanges, by key index (a
// station's subunits have a key each, and the answers and the commands name the key):
//   - the status it last passed on and how many unchanged ones it held back since;
//   - the answers in a row that the key's sector was missing from;
//   - the pending-command counters: how many more times a command that asks the panel for a
//     state is sent again while that state has not arrived.
// The handler writes the status and answer counters and counts the pending commands down; the
// event engine starts and ends a pending command through AtteseComandi (it sends the command
// and decodes the state that confirms it). The key table resets a key's entry when the key is
// made, taken back or deleted (AzzeramentoChiavi). Single thread, no locking.
#include "peripherals/ListaChiavi.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <deque>

namespace korb {

// The event types a pending command asks for, with their commands: 20 (command 1), 4 (2),
// 5 (3), 6 (4), 7 (7).
inline constexpr std::array<int16_t, 5> TipiAttesa{20, 4, 5, 6, 7};

struct StatoChiaveRicevitore {
    QByteArray UltimoStato = QByteArrayLiteral("XXXXX");   // differs from any real status
    int16_t ContaStatiUguali = 0;
    int16_t ContaMancateRisposte = 0;
    int16_t Attesa5 = 0;
    int16_t Attesa7 = 0;
    int16_t Attesa6 = 0;
    int16_t Attesa4 = 0;
    int16_t Attesa20 = 0;

    // The pending counter of event type 20, 4, 5, 6 or 7; nullptr (0) for another type.
    int16_t* contatore(int16_t tipo);
    int16_t attesa(int16_t tipo) const;

    bool operator==(const StatoChiaveRicevitore&) const = default;
};

// The pending commands as the event engine starts and ends them.
class AtteseComandi {
public:
    virtual ~AtteseComandi() = default;
    // The command asking for event type `tipo` was queued for the key: it may be sent `invii` times.
    virtual void AvviaAttesa(int16_t chiave, int16_t tipo, int16_t invii) = 0;
    // The state arrived, or the command is no longer awaited.
    virtual void FineAttesa(int16_t chiave, int16_t tipo) = 0;
    virtual int16_t Attesa(int16_t chiave, int16_t tipo) const = 0;
};

// What the receiver bus reads of the event engine's state of a key, and the one thing it tells
// the engine. The engine implements it; nothing here writes the engine's state.
class VistaEventiChiavi {
public:
    virtual ~VistaEventiChiavi() = default;
    // The key still waits for a state to be confirmed (IsStatoPendente of the engine).
    virtual bool StatoPendente(int16_t chiave) const = 0;
    // Event `tipo` is active on the key (4..7: the panel is armed that way).
    virtual bool EventoAttivo(int16_t chiave, int16_t tipo) const = 0;
    // Statuses without the bit of event 10 counted toward its restore.
    virtual int16_t ContaRipristino10(int16_t chiave) const = 0;
    // A link fault of the key was queued: the decoder takes its next status as a change.
    virtual void StatoDaRileggere(int16_t chiave) = 0;
};

class StatiRicevitore : public AtteseComandi, public AzzeramentoChiavi {
public:
    // The entry of key k (1..MaxChiavi; the table grows to it), or nullptr (logged) outside.
    StatoChiaveRicevitore* stato(int16_t k);
    // The entry of key k as it stands; the reset state for a key without one yet.
    const StatoChiaveRicevitore& stato(int16_t k) const;

    void AvviaAttesa(int16_t chiave, int16_t tipo, int16_t invii) override;
    void FineAttesa(int16_t chiave, int16_t tipo) override;
    int16_t Attesa(int16_t chiave, int16_t tipo) const override;

    void ChiaveAzzerata(int16_t chiave) override;
    void ChiaviSvuotate() override;

private:
    std::deque<StatoChiaveRicevitore> stati_;   // by key index - 1; references stay valid as it grows
};

} // namespace korb
