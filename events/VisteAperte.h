#pragma once
// The views' side of an event's dispatch: the open views that show the event's key are
// refreshed (the panel card, the synoptic panel's pop-up, the site map and its sensor
// pop-up), then the map or card the event's choice names is raised. A view already open
// gives way only to an event of a higher level than the one that raised it. The views
// derive from this class and give the state of their windows and their actions; the order
// of the steps and the rules stay here, one for every view implementation.
#include "events/ServiziViste.h"

#include <QString>
#include <cstdint>

namespace korb {

class ListeEventi;
class TabellaChiavi;
struct ListePeriferiche;

class VisteAperte : public ServiziViste {
public:
    VisteAperte(const ListeEventi& liste, const TabellaChiavi& chiavi) : liste_(liste), chiavi_(chiavi) {}
    void MostraEvento(const SceltaVista& scelta) final;

protected:
    // The windows open and the keys, levels and places they show.
    virtual bool MappaAperta() const = 0;
    virtual bool SchedaAperta() const = 0;
    virtual bool PannelloAperto() const = 0;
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

private:
    const ListeEventi& liste_;
    const TabellaChiavi& chiavi_;
};

} // namespace korb
