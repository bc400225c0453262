#pragma once
// What the event engine asks of the supervision views (site maps, panel card, synoptic
// panel, sensor pop-ups, the main map editor), which the views implement:
//  - ServiziViste: for event dispatch, which views are open and the keys, levels and places
//    they show, their refresh for an event of their key, and the raising of a map or card;
//  - VisteRicezione: the views the reception window's buttons open.
#include "events/ServiziFinestre.h"

#include <QString>
#include <cstdint>

namespace korb {

class ServiziViste {
public:
    virtual ~ServiziViste() = default;

    // Open views, and the keys and places they show.
    virtual bool MappaAperta() const = 0;
    virtual bool SchedaAperta() const = 0;
    virtual bool PannelloAperto() const = 0;
    virtual bool MappaServerAperta() const = 0;
    virtual bool ClickSensoreAperto() const = 0;
    virtual bool PanClickPerifericaVisibile() const = 0;
    virtual int16_t PerifericaScheda() const = 0;
    virtual int16_t LivelloScheda() const = 0;
    virtual int16_t PerifericaPannello() const = 0;
    virtual bool SettoreCliccato() const = 0;
    virtual int16_t ZonaCliccata() const = 0;
    virtual int16_t ChiaveMappaCorrente() const = 0;
    virtual int16_t PrioritaMappaCorrente() const = 0;

    // Refreshes of the views that show the key of an event.
    virtual void AggiornaScheda() = 0;          // card's event list (last row selected) and icons
    virtual void LoadEventiPannello() = 0;      // the synoptic panel pop-up's event list
    virtual void AggiornaMappa() = 0;           // map's event list (last entry selected) and icons
    virtual void SetStatoClickSensore() = 0;

    // Raising a view.
    virtual QString GetMappaZona(int16_t chiave, int16_t slot, int16_t linea, int16_t modulo, int16_t zona,
                                 int16_t n) const = 0;
    virtual void AddEventoMappaGiro(int16_t chiave, int16_t slot, int16_t linea, const QString& file) = 0;
    // The map becomes current, raised by an event of level `livello`.
    virtual void SetMappaCorrente(int16_t chiave, int16_t slot, int16_t linea, const QString& file, int16_t livello) = 0;
    virtual void MostraMappa() = 0;
    virtual void ChiudiClickSensore() = 0;
    virtual void UpdateMappaCorrente() = 0;
    virtual void ChiudiScheda() = 0;
    // Shows the card of the key, raised by an event of level `livello`.
    virtual void MostraScheda(int16_t chiave, int16_t livello) = 0;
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
