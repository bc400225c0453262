#pragma once
// The module of the supervision views. Today it holds the icon catalogue (CatalogoIcone),
// which owns cfgico.mdb and provides the general state pictures and their tooltip to the
// event windows (IconeGenerali) and the sensor-type names (NomiTipiSensore). Maps, map tour,
// synoptic panel, pop-ups and panel card are not built yet: the workstation installs their
// stand-in (VisteAssenti) in their place.
#include "base/Modulo.h"
#include "views/CatalogoIcone.h"

#include <functional>

namespace korb {

class Configurazione;
class FrmRicezione;
class RegistroDatabase;
class Schermo;

class ModuloViste : public Modulo {
public:
    struct Collegamenti {
        const Configurazione& cfg;
        const Schermo& schermo;
        std::function<FrmRicezione*()> ricezione;   // the reception window once made
    };

    // cfgico.mdb, in the data folder.
    static void DichiaraDatabase(RegistroDatabase& registro);

    void Collega(Collegamenti c);

    // Start-up step, after the print-line settings: the icon size, the live icon arrays, the
    // icon sets of cfgico.mdb and the reception window's state icons, in this order.
    void AvviaIcone();

    bool ProntoChiusura() override { return true; }

    CatalogoIcone catalogo;
};

} // namespace korb
