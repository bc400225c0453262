#pragma once
// The siren player: a plain object (no window) that holds the sound player and plays the
// files of the sound table. The siren (Sirena.h) keeps the rule of which sound may start;
// this object carries out the player commands and keeps the repeat flag of the sound set
// last. At the end of a play it starts the same file again when the repeat flag is set and
// the play ended normally; any other end is handed to `allaFine`, which resets the sound
// state (a normal end) or turns the sound into a beep (a file the player gave up on).
//
// The player repeats a repeating sound by itself without a gap; the end rule still restarts
// a repeating sound whose play was reported as ended. Single thread.
#include "platform/Esito.h"
#include "platform/Suono.h"

#include <QString>
#include <QObject>
#include <cstdint>
#include <functional>

namespace korb {

class SirenaFrm : public QObject {
    Q_OBJECT
public:
    enum class Modo { Fermo, InRiproduzione };

    // Registers itself as the end handler of `suono`, which outlives the window.
    explicit SirenaFrm(Suono& suono, QObject* parent = nullptr);
    ~SirenaFrm() override;

    // The player's current mode.
    Modo CheckSirena() const;
    // Player command "Close": the sound playing stops.
    void ChiudiSirena();
    // Close, open and play: the file set last is played from its start. An error when the
    // player cannot play it; nothing then plays.
    Esito PlaySirena();
    // Stop and close.
    void StopSirena();
    // The file of the next play, its sound type and the repeat flag (non-zero: play it again
    // each time it ends). Type 0 makes the device "WaveAudio"; other types leave the device
    // as it was.
    void SetSirena(const QString& File, int16_t tipo, int16_t Ripeti);

    // The end of a play that is not started again.
    std::function<void(Suono::Fine)> allaFine;

    // The player's settings, as set last.
    const QString& FileName() const { return file_; }
    const QString& DeviceType() const { return tipoDispositivo_; }
    int16_t Ripeti() const { return ripeti_; }

private:
    void Sirena_Done(Suono::Fine fine);

    Suono& suono_;
    QString file_;
    QString tipoDispositivo_;
    int16_t ripeti_ = 0;
};

} // namespace korb
