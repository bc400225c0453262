#pragma once
// The views' windows that the views module drives but that are made elsewhere: the map window
// (it draws MappaCorrente), the server map window, the panel card, the synoptic panel's panel
// pop-up and the zone pop-ups of the map. The module keeps the maps' model and the tour and
// asks these for their state and to show or refresh themselves.
#include "events/ServiziFinestre.h"

#include <cstdint>

namespace korb {

class FinestreViste {
public:
    virtual ~FinestreViste() = default;

    // Whether the window that a reception button or a map-list entry opens is there
    // (MappaServer, Mappa, Scheda).
    virtual bool VistaDisponibile(FinestraRicezione f) const = 0;

    // The map window: shown without waiting (its load draws MappaCorrente), redrawn while
    // open, and its event list and state icons refreshed for an event of its key.
    virtual void MostraMappa() = 0;
    virtual void UpdateMappaCorrente() = 0;
    virtual void AggiornaMappa() = 0;

    // The server map: whether it is open, this server's shown, and server NN's panels loaded
    // on it and shown.
    virtual bool MappaServerAperta() const = 0;
    virtual void MostraMappaServer() = 0;
    virtual void MostraMappaServerDi(int16_t servId) = 0;

    // The panel card: open, its key and the level that raised it; refreshed, closed, shown
    // for a key by an event of a level (0 when the operator opens it).
    virtual bool SchedaAperta() const = 0;
    virtual int16_t PerifericaScheda() const = 0;
    virtual int16_t LivelloScheda() const = 0;
    virtual void AggiornaScheda() = 0;
    virtual void ChiudiScheda() = 0;
    virtual void MostraScheda(int16_t chiave, int16_t livello) = 0;

    // The synoptic panel's pop-up of a clicked panel or sector.
    virtual bool PannelloAperto() const = 0;
    virtual bool PanClickPerifericaVisibile() const = 0;
    virtual int16_t PerifericaPannello() const = 0;
    virtual bool SettoreCliccato() const = 0;
    virtual void LoadEventiPannello() = 0;

    // The zone pop-ups: the clicked zone's (left click on the map) and the family panels'
    // (right click in the reception list).
    virtual bool ClickSensoreAperto() const = 0;
    virtual int16_t ZonaCliccata() const = 0;
    virtual void SetStatoClickSensore() = 0;
    virtual void ChiudiClickSensore() = 0;
    virtual void MostraDestroSensore(int16_t chiave, int32_t zona) = 0;
};

} // namespace korb
