#pragma once
// The siren: which sound the workstation is making and the rule that lets a new one start.
// A slot is 1..20 of the sound table, 0 the plain beep, -1 silence. A sound starts only when
// its slot is above the one sounding: a beep only from silence, a file sound over a beep or a
// lower file sound (which it stops first). While the beep is the sound, the main tick beeps
// on every 10th cycle. Silence comes back with SpegniSirena and when a sound that does not
// repeat comes to its end. A slot without a file, a file the player refuses and a file the
// player gives up on are a beep. Nothing here writes back into the event filters.
//
// The player commands go through the siren player (SirenaFrm.h), created the first time the
// siren is used (at start-up, when it is first switched off) and kept for the whole run.
// Single thread.
#include "platform/Suono.h"

#include <cstdint>
#include <memory>

namespace korb {

class SirenaFrm;
class Suoni;

// The repeated beep as the main tick sounds it: asked on every tick with the cycle counter.
class SegnaleCiclico {
public:
    virtual ~SegnaleCiclico() = default;
    virtual void CicloPrincipale(int contatoreCicli) = 0;
};

class Sirena : public SegnaleCiclico {
public:
    static constexpr int16_t Silenzio = -1;
    static constexpr int16_t SlotBeep = 0;

    // `suono` and `suoni` outlive the siren.
    Sirena(Suono& suono, const Suoni& suoni);
    ~Sirena();
    Sirena(const Sirena&) = delete;
    Sirena& operator=(const Sirena&) = delete;

    // Starts slot `n` (its file played once, or until switched off when `ripeti` is non-zero)
    // when it is above the sound in progress. `tipo` is the slot whose sound type applies.
    void AvviaSirena(int16_t n, int16_t tipo, int16_t ripeti);
    // Silence: the state is reset first, then the sound playing is stopped.
    void SpegniSirena();
    // Called by the main tick with its cycle counter: one beep on every 10th cycle while the
    // beep is the sound in progress.
    void CicloPrincipale(int contatoreCicli) override;

    int16_t SuonoInCorso() const { return suonoInCorso_; }
    int16_t BeepRipetuto() const { return beepRipetuto_; }   // -1 repeated beep, 0 none

    // The siren player, created on first use.
    SirenaFrm& finestra();
    bool finestraCreata() const { return finestra_ != nullptr; }

private:
    void avviaBeep();
    void fineSuono(Suono::Fine fine);

    Suono& suono_;
    const Suoni& suoni_;
    std::unique_ptr<SirenaFrm> finestra_;
    int16_t suonoInCorso_ = Silenzio;
    int16_t beepRipetuto_ = 0;
};

} // namespace korb
