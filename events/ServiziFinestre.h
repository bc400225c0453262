#pragma once
// The windows over one key that event dispatch and the reception window reach, one seam per
// provider, and the notices to the operator:
//  - VistaRicezione: the reception window (the event engine's own), as dispatch raises it;
//  - FinestraComandi: the command window (the event engine's own);
//  - FinestraMultipli: the multiple-commands window;
//  - FinestraTelecomandi: the remote-control window of the field devices;
//  - Avvisi: the event pop-up, the screen woken where an acoustic warning sounds, the beep, a
//    message to the operator.
// An open command, multiple-commands or remote-control window keeps dispatch from raising a
// view; the command window is refreshed for every event of its key.
#include <QString>
#include <cstdint>

namespace korb {

// The reception window: whether it is visible; making it visible (RicezioneAperta set, the
// window pushed on the window stack with the key of the windows below, the top window
// activated); refreshing its state icons.
class VistaRicezione {
public:
    virtual ~VistaRicezione() = default;
    virtual bool RicezioneVisibile() const = 0;
    virtual void MostraRicezione() = 0;
    virtual void SetStatoIconeRicezione() = 0;
};

// The windows the reception window's buttons (and its map list) open.
enum class FinestraRicezione { MappaServer, Mappa, Scheda, Comandi, Telecomandi, Multipli, ListaMappe };

class FinestraComandi {
public:
    virtual ~FinestraComandi() = default;
    virtual bool ComandiDisponibile() const = 0;   // the window is there
    virtual bool ComandiAperto() const = 0;
    virtual int16_t PerifericaComandi() const = 0;
    virtual void SetBottoniComandi() = 0;
    // Opens the window for the key; false when it could not be opened.
    virtual bool CaricaComandi(int16_t chiave) = 0;
};

class FinestraMultipli {
public:
    virtual ~FinestraMultipli() = default;
    virtual bool MultipliDisponibile() const = 0;
    virtual bool MultipliAperto() const = 0;
    // Shows the window; false when it could not be shown.
    virtual bool MostraMultipli() = 0;
};

class FinestraTelecomandi {
public:
    virtual ~FinestraTelecomandi() = default;
    virtual bool TelecomandiDisponibile() const = 0;
    virtual bool TelecomandiAperto() const = 0;
    // Shows the window; false when it could not be shown.
    virtual bool MostraTelecomandi() = 0;
};

class Avvisi {
public:
    virtual ~Avvisi() = default;
    // Wakes the screen where an acoustic warning sounds.
    virtual void SvegliaSchermo() = 0;
    // The event pop-up: the key's name, the event text and the picture of the event type,
    // shown without waiting.
    virtual void MostraPopup(const QString& descrizione, const QString& testo, int16_t tipo) = 0;
    // The system beep of a refused action.
    virtual void Beep() = 0;
    // A message to the operator about a panel, shown without waiting: the text and the
    // description of the key it is about.
    virtual void AvvisaOperatore(const QString& testo, const QString& descrizione) = 0;
};

} // namespace korb
