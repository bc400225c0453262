#pragma once
// The module of the supervision views. Today it holds the icon catalogue (CatalogoIcone),
// which owns cfgico.mdb and provides the general state pictures and their tooltip to the
// event windows (IconeGenerali) and the sensor-type names (NomiTipiSensore), and the map list
// (ElencoMappe) with the model of the reception window's map combo. Map window, map tour,
// synoptic panel, pop-ups and panel card are not built yet: the workstation installs their
// stand-in (VisteAssenti) in their place.
#include "base/Modulo.h"
#include "views/CatalogoIcone.h"
#include "views/ElencoMappe.h"

#include <functional>
#include <optional>

namespace korb {

class Configurazione;
class FrmRicezione;
class ListePeriferiche;
class RegistroDatabase;
class Schermo;

class ModuloViste : public Modulo, public VisteChiavi, private FontiMappe {
public:
    struct Collegamenti {
        const Configurazione& cfg;
        const Schermo& schermo;
        std::function<FrmRicezione*()> ricezione;   // the reception window once made
        // The panels on line and the keys once loaded, and the workstation's role.
        std::function<const ListePeriferiche*()> liste;
        std::function<const TabellaChiavi*()> chiavi;
        std::function<int16_t()> tipoWKS;
    };

    // cfgico.mdb, in the data folder.
    static void DichiaraDatabase(RegistroDatabase& registro);

    void Collega(Collegamenti c);

    // Start-up step, after the print-line settings: the icon size, the live icon arrays, the
    // icon sets of cfgico.mdb and the reception window's state icons, in this order.
    void AvviaIcone();

    bool ProntoChiusura() override { return true; }

    // VisteChiavi: the map list rebuilt and the reception window's combo refilled.
    void UpdateListaMappe() override;

    CatalogoIcone catalogo;
    ElencoMappe mappe{*this};
    // No entry's window is there yet (map window, server map window): all are disabled.
    ModelloListaMappe modelloMappe{mappe, [](const VoceMappa&) { return false; }};

private:
    int16_t tipoWKS() const override { return c_ && c_->tipoWKS ? c_->tipoWKS() : 0; }
    const TabellaUno<Periferica>& perOnLine() const override;
    const Chiave* chiave(int16_t k) const override;
    int16_t GetKeyDaServPer(int16_t ServId, int16_t CodPeriferica, int16_t subunit) const override;

    std::optional<Collegamenti> c_;
};

} // namespace korb
