#pragma once
// The panel lists of the terminals a server serves on its terminal ("TER") lines, one station
// per terminal: each station's list of assigned panels (listaPerTerminale) goes to its
// terminal as list start, one entry per panel with the panel's change stamp, and list end,
// over the station's link, so that the terminal can tell which panel data it must fetch
// again. A terminal nobody is logged in on is offered the link instead (service message 116).
//
// Sent at start for every station of the first TER line, for one station when its
// assignments are saved, and when a panel leaves its lines (a deleted panel blanks its
// entries). Entries that name no panel (0 when the panel was not found at load, -1 when it
// was deleted) are left out of a list. Each routine goes on past a failing step and logs once
// ("error TrasmettiListaCodPeriferiche", "error InviaTerminalsLista").
#include <cstdint>

namespace korb {

class ConfigurazioneLinee;
class FrmComm;
class LinkLinee;
class ListePeriferiche;

class ListeTerminali {
public:
    struct Collegamenti {
        ConfigurazioneLinee& configurazione;   // the lines and stations, this workstation's ids
        FrmComm& comm;                         // the lines' run-time state and indicators
        LinkLinee& link;
        const ListePeriferiche& liste;         // the panels' change stamps (ListaTotalePeriferiche)
    };
    explicit ListeTerminali(Collegamenti c) : c_(c) {}

    // The station's list, on its link.
    void TrasmettiListaCodPeriferiche(int16_t linea, int16_t stazione);
    // For an allowed station of a TER line: with panels assigned the line is ticked from now
    // on, and the terminal gets the link offered (no operator logged in there) or its list;
    // without panels, a terminal with an operator logged in gets an empty list.
    void InviaTerminalsLista(int16_t linea, int16_t stazione);
    // At start: the first TER line's indicator off, then every station of it in order.
    void InviaTerminalsListaTutte();

private:
    Collegamenti c_;
};

} // namespace korb
