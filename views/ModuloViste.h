#pragma once
// The module of the supervision views. It holds the icon catalogue (CatalogoIcone), which
// owns cfgico.mdb and provides the general state pictures and their tooltip to the event
// windows (IconeGenerali) and the sensor-type names (NomiTipiSensore); the map list
// (ElencoMappe) with the model of the reception window's map combo; the map shown
// (ModelloMappa) with the zone look-ups; and the map tour (GiroMappe). It provides the views'
// side of event dispatch (ServiziViste, through VisteEventi), the reception window's view
// buttons and map list (VisteRicezione) and the tour's side of the active-event lists
// (ServiziListeEventi). The windows that show these (map window, server map, panel card,
// synoptic panel, pop-ups) are reached through FinestreViste.
#include "base/Modulo.h"
#include "events/ListeEventi.h"
#include "events/ServiziViste.h"
#include "views/CatalogoIcone.h"
#include "views/ElencoMappe.h"
#include "views/FinestreViste.h"
#include "views/GiroMappe.h"
#include "views/ModelloMappa.h"
#include "views/VisteEventi.h"

#include <functional>
#include <memory>
#include <optional>

namespace korb {

class Configurazione;
class FrmRicezione;
class ListePeriferiche;
class RegistroDatabase;
class Schermo;
struct TabellaFiltri;

class ModuloViste : public Modulo,
                    public VisteChiavi,
                    public ServiziViste,
                    public VisteRicezione,
                    public ServiziListeEventi,
                    private FontiMappe {
public:
    struct Collegamenti {
        const Configurazione& cfg;
        const Schermo& schermo;
        std::function<FrmRicezione*()> ricezione;   // the reception window once made
        // The panels on line and the keys once loaded (the tour writes the keys' map counts),
        // and the workstation's role.
        std::function<const ListePeriferiche*()> liste;
        std::function<TabellaChiavi*()> chiavi;
        std::function<int16_t()> tipoWKS;
        std::function<const ListeEventi*()> listeEventi;   // the active-event lists once made
        const TabellaFiltri& filtri;                        // the view digit of each event type
        FinestreViste& finestre;
    };

    // cfgico.mdb, in the data folder.
    static void DichiaraDatabase(RegistroDatabase& registro);

    void Collega(Collegamenti c);

    // Start-up step, after the print-line settings: the icon size, the live icon arrays, the
    // icon sets of cfgico.mdb and the reception window's state icons, in this order.
    void AvviaIcone();

    // Start-up step, once the key table and the active-event lists are made: the views that
    // event dispatch reaches.
    void CreaViste();

    bool ProntoChiusura() override { return true; }

    // VisteChiavi: the map list rebuilt and the reception window's combo refilled.
    void UpdateListaMappe() override;

    // ServiziViste
    bool MappaServerAperta() const override;
    void MostraEvento(const SceltaVista& scelta) override;
    // VisteRicezione: the map list is there while one of its entries' windows is.
    bool VistaDisponibile(FinestraRicezione f) const override;
    void MostraMappaServer() override;
    void MostraMappa(int16_t chiave, int32_t zona) override;
    void MostraScheda(int16_t chiave) override;
    void MostraDestroSensore(int16_t chiave, int32_t zona) override;
    // A server entry opens that server's map; any other entry becomes the map shown.
    void ApriMappaDaLista(int16_t voce) override;
    // ServiziListeEventi: a listed event of a type whose view is the map leaves its zone's
    // place-1 map (the tour's count goes down); every map of a key leaves the tour.
    void RemZonaDaGiroMappe(int16_t chiave, int16_t tipo, int32_t zona) override;
    void RemPerifericaDaGiroMappe(int16_t chiave) override { giro.RemPerifericaDaGiroMappe(chiave); }

    CatalogoIcone catalogo;
    ElencoMappe mappe{*this};
    // An entry is enabled while its window (the map window, the server map) is there.
    ModelloListaMappe modelloMappe{mappe, [this](const VoceMappa& v) { return VoceDisponibile(v); }};
    ModelloMappa mappa{*this};
    GiroMappe giro{mappa, [this] { return c_ && c_->chiavi ? c_->chiavi() : nullptr; },
                   [this] {
                       if (c_) c_->finestre.UpdateMappaCorrente();
                   }};
    std::unique_ptr<VisteEventi> visteEventi;

private:
    bool VoceDisponibile(const VoceMappa& v) const;
    // Shows the map window over MappaCorrente, redrawn at once when it is already open.
    void mostraMappa();

    int16_t tipoWKS() const override { return c_ && c_->tipoWKS ? c_->tipoWKS() : 0; }
    const TabellaUno<Periferica>& perOnLine() const override;
    const Chiave* chiave(int16_t k) const override;
    int16_t GetKeyDaServPer(int16_t ServId, int16_t CodPeriferica, int16_t subunit) const override;

    std::optional<Collegamenti> c_;
};

} // namespace korb
