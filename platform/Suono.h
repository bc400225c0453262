#pragma once
// Sound: wave files and the beep. The siren plays a file once or over and over until it is
// stopped, asks whether a sound is playing, and is told when a sound that does not repeat
// comes to its end (so that a later event may sound again). A file that cannot be played
// is refused at once where that can be told from the file (missing, unreadable, not a wave
// file); the caller then beeps instead.
//
// Backends: QSoundEffect, and a silent one chosen when the setting `Audio` is "0" or the
// machine has no audio output. The silent backend still "plays" a file for as long as it
// lasts, so the siren behaves the same with or without speakers.
#include "platform/Esito.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QSoundEffect;

namespace korb {

class Impostazioni;

class Suono {
public:
    enum class Fine {
        Completato,        // a sound that does not repeat played to its end
        NonRiproducibile,  // the player could not play the file after all
    };
    using GestoreFine = std::function<void(Fine)>;

    virtual ~Suono() = default;

    // Plays `file` from its start, once or (ripeti) until Ferma; a sound playing is stopped
    // first. An error when the file cannot be played: nothing then plays.
    virtual Esito Suona(const QString& file, bool ripeti) = 0;
    // Stops the sound playing; no end is reported for it.
    virtual void Ferma() = 0;
    virtual bool InCorso() const = 0;
    virtual void Beep() = 0;
    virtual bool silenzioso() const = 0;

    // Called at the end of a non-repeating sound, and for a sound the player gave up on.
    void impostaGestoreFine(GestoreFine g) { gestoreFine_ = std::move(g); }

protected:
    void notificaFine(Fine f) {
        if (gestoreFine_) gestoreFine_(f);
    }

private:
    GestoreFine gestoreFine_;
};

// The length in milliseconds of a PCM wave file, or nothing when `file` is not a readable
// wave file.
std::optional<int64_t> DurataWave(const QString& file);

// The backend for this machine: silent when audio is off in the settings or there is no
// audio output, else QSoundEffect.
std::unique_ptr<Suono> CreaSuono(const Impostazioni& impostazioni);

// No sound and no beep; a file "plays" for its length.
class SuonoSilenzioso : public Suono {
public:
    SuonoSilenzioso();
    Esito Suona(const QString& file, bool ripeti) override;
    void Ferma() override;
    bool InCorso() const override { return inCorso_; }
    void Beep() override {}
    bool silenzioso() const override { return true; }

private:
    QTimer timer_;
    bool inCorso_ = false;
};

// Wave files through QSoundEffect, the beep through QApplication::beep.
class SuonoQt : public Suono {
public:
    SuonoQt();
    ~SuonoQt() override;
    Esito Suona(const QString& file, bool ripeti) override;
    void Ferma() override;
    bool InCorso() const override { return inCorso_; }
    void Beep() override;
    bool silenzioso() const override { return false; }

private:
    void cambioRiproduzione();
    void cambioStato();

    std::unique_ptr<QSoundEffect> effetto_;
    bool inCorso_ = false;
    bool ripeti_ = false;
    bool avviato_ = false;   // the player has started the current sound
};

// A recording stand-in for tests of the sound's users: every call is noted in `chiamate`
// ("Suona <file> <0|1>", "Ferma", "Beep"); files listed in `nonRiproducibili` are refused,
// and concludi() ends the sound playing as the player would.
class SuonoFinto : public Suono {
public:
    Esito Suona(const QString& file, bool ripeti) override;
    void Ferma() override;
    bool InCorso() const override { return inCorso_; }
    void Beep() override { chiamate << QStringLiteral("Beep"); }
    bool silenzioso() const override { return false; }

    // The sound playing ends by itself: a non-repeating one reports its end, a repeating one
    // starts again.
    void concludi();

    QStringList chiamate;
    QStringList nonRiproducibili;

private:
    bool inCorso_ = false;
    bool ripeti_ = false;
};

} // namespace korb
