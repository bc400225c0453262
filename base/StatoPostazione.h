#pragma once
// The workstation's start-up and run-time flags, -1/0 in the original and true/false here:
// one plain state object, owned by the workstation and handed by reference to the modules
// that read or set them. The start-up sequence resets them first (AzzeraAvvio).
#include <cstdint>

namespace korb {

struct StatoPostazione {
    // Beeps and event pop-ups suppressed until the first login.
    bool AvvisiSospesi = true;
    // Map editors open (the sensor map editor, the main map in edit mode); whether the map
    // tour runs is the tour's own (views/GiroMappe).
    bool EditSensoriAperto = false, ModificaMappaServer = false;
    // Archive jobs requested of the main tick, and a result list being paged; while any is
    // set the lines leave their received records queued.
    bool ControlloArchivioAuto = false, RichiestaCreaStorico = false, RichiestaTravaso = false;
    bool ElencoInCorso = false;
    // Line kinds present, copied from the line scan.
    bool PresenzaPAD = false, PresenzaTLV = false, PresenzaTTV = false;
    // Repeat threshold of status faults (parameter 6).
    int32_t SogliaEventi = 0;
    // The exit was confirmed and waits for the lines and links to close.
    bool ChiusuraInCorso = false;
    // A local or remote terminal: settings hidden, warnings at once.
    bool PostazioneTerminale = false;
    // No modal dialog is open: views may be raised by events.
    bool NessunDialogo = false;
    // The replay of recorded events runs in place of the lines' handlers.
    bool SimulazioneAttiva = false;

    // The reset at the very start of the start-up sequence.
    void AzzeraAvvio() {
        AvvisiSospesi = true;
        ControlloArchivioAuto = RichiestaCreaStorico = RichiestaTravaso = false;
        EditSensoriAperto = ModificaMappaServer = false;
        PresenzaPAD = PresenzaTLV = PresenzaTTV = false;
        SogliaEventi = 0;
        ChiusuraInCorso = false;
        PostazioneTerminale = false;
    }
};

} // namespace korb
