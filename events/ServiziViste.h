#pragma once
// What the event engine asks of the supervision views (site maps, panel card, synoptic
// panel, sensor pop-ups, the main map editor), which the views implement:
//  - ServiziViste: for event dispatch, the choice of view made for an event (SceltaVista),
//    which the views apply to the windows they have open (VisteAperte.h);
//  - VisteRicezione: the views the reception window's buttons open.
#include "events/ServiziFinestre.h"

#include <QString>
#include <cstdint>

namespace korb {

// What dispatch decided for one event, handed to the views whole: the view its type asks
// for, the event's key and place, the level of its zone, and whether the windows outside the
// views leave room for one to be raised.
struct SceltaVista {
    enum class Vista : uint8_t { Nessuna, Lista, Scheda, Mappa };
    Vista vista = Vista::Nessuna;
    int16_t chiave = -1, tipo = 0;
    int16_t slot = 0, linea = 0, modulo = 0;
    int16_t zona = 0;          // the zone as the site maps number it
    int16_t zonaSensore = 0;   // the zone as the sensor pop-up numbers it (module offset on modular panels)
    int16_t livello = 0;       // the level of the event's zone, 0 without one
    bool alzabile = false;     // no dialog, and no multiple-command, command or remote-control window open
};

class ServiziViste {
public:
    virtual ~ServiziViste() = default;

    // Whether this server's main map is open: the reception window is not raised over it.
    virtual bool MappaServerAperta() const = 0;
    // Refreshes the open views that show the event's key, and raises the map or card the
    // choice names where the open one gives way.
    virtual void MostraEvento(const SceltaVista& scelta) = 0;
};

class VisteRicezione {
public:
    virtual ~VisteRicezione() = default;
    // Whether the view a button opens is there (MappaServer, Mappa, Scheda, ListaMappe).
    virtual bool VistaDisponibile(FinestraRicezione f) const = 0;
    virtual void MostraMappaServer() = 0;                        // this server's main map
    virtual void MostraMappa(int16_t chiave, int32_t zona) = 0;  // the site map of a key and zone
    virtual void MostraScheda(int16_t chiave) = 0;               // the panel card
    virtual void MostraDestroSensore(int16_t chiave, int32_t zona) = 0;   // the sensor pop-up
    virtual void ApriMappaDaLista(int16_t voce) = 0;             // a map of the map list
};

} // namespace korb
