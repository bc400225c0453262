#pragma once
// The module of the panel windows: the panel list window with its numbering window, the panel
// settings window over the edit model of the panel being edited with its zone, line, sector,
// slot and input windows, the panel listing and the sensor-type window. It registers the list
// window (the settings menu item and the toolbar key), the listing (the two listing items) and
// the sensor-type window with the main menu, makes the windows on first use, and carries out for
// the confirmation dialog what the panel windows asked it: the deletion of a panel from every
// file and list, and a panel's data sheet.
//
// The list window needs the panels right (1) and the listing the panel listing right (14), when
// they are shown and, for the list window's buttons, whenever used; the sensor-type window the
// sensor-types right (9), likewise; the rights in force are
// asked of ServiziDiritti, and the list window follows their changes.
#include "base/Modulo.h"
#include "peripherals/DispositiviPeriferica.h"
#include "peripherals/CancellazionePeriferica.h"
#include "peripherals/ConfermePeriferiche.h"
#include "peripherals/SchedaPeriferica.h"
#include "peripherals/finestre/FrmElPeriferiche.h"
#include "peripherals/finestre/FrmLPeriferiche.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace korb {

class FinestreSensori;
class FrmImpPeriferiche;
class FrmTipiSensori;
class Impostazioni;
class ModificaPeriferica;
class ModuloPeriferiche;
class RegistroFinestre;
class SceltaIcona;
class ServiziDiritti;
class ServiziImmagini;
class Suono;
class Schermo;
class SuonoSilenzioso;
class Testi;
class TipiSensori;
class VistaLinee;
struct StatoPostazione;

class ModuloFinestrePeriferiche : public Modulo,
                                  public ConfermePeriferiche,
                                  public AzioniListaPeriferiche,
                                  public AzioniElencoPeriferiche {
public:
    struct Collegamenti {
        ModuloPeriferiche& periferiche;      // the lists, the keys, the databases, the list's rows
        const VistaLinee& linee;             // the own server and the workstation's role
        const Impostazioni& impostazioni;    // the default user code of a new panel
        const StatoPostazione& stato;        // the panel-family line kinds present
        RegistroFinestre& registro;
        const ServiziDiritti& diritti;
        TipiSensori& tipiSensore;            // the sensor types: the data sheet's, and the sensor-type window's
        SceltaIcona& sceltaIcona;            // the picture chooser of the sensor-type window
        RichiesteConferma& conferma;
        LinksPeriferiche& links;             // the lines' rows of a deleted panel
        DispositiviPeriferica& dispositivi;  // the devices' rules of a deleted panel, in memory too
        QString PercorsoConfig;              // the device stores
        std::function<Suono*()> suono;       // the workstation's beep, once made
        std::function<bool()> ordineAlfabetico;   // the listing's order, as the menu item chose
        std::function<void()> abilitaPrincipale;  // the main window enabled again
        const Schermo* schermo;                   // the screen the sub-windows centre on
        ServiziImmagini& immagini;                // the zone windows' map chooser and map editor
    };

    ModuloFinestrePeriferiche();
    ~ModuloFinestrePeriferiche() override;
    ModuloFinestrePeriferiche(const ModuloFinestrePeriferiche&) = delete;
    ModuloFinestrePeriferiche& operator=(const ModuloFinestrePeriferiche&) = delete;

    // Registers the windows with the main menu.
    void Collega(Collegamenti c);

    // Start-up step, after the total list: the list window's rows, one per own-server panel.
    void LoadListaPeriferiche();
    // The list window's captions in the current language (it is made now if it is not yet).
    void Etichetta(const Testi& t);

    // The windows, made on first use; nullptr before the module is connected (and, for the
    // settings window, before the panel lists exist).
    FrmLPeriferiche* FinestraLista();
    FrmImpPeriferiche* FinestraImpostazioni();
    FrmElPeriferiche* FinestraElenco();
    FrmTipiSensori* FinestraTipiSensori();
    ModificaPeriferica* Modifica() { return modifica_.get(); }
    // The zone windows of the settings window, once it is made.
    FinestreSensori* Zone() { return zone_.get(); }

    bool ProntoChiusura() override { return true; }

    // ConfermePeriferiche. Each routine logs its own failure, so the dialog is told of none.
    int16_t PerifericaSelezionata() const override;
    int16_t ServIdProprio() const override;
    void RemPerDaListaPeriferiche(int16_t CodPeriferica) override;
    Esito DelPeriferica(int16_t ServId, int16_t CodPeriferica) override;
    Esito DelPerifericaLinks(int16_t ServId, int16_t CodPeriferica) override;
    void TogliPerDaSeriale(int16_t ServId, int16_t CodPeriferica) override;
    Esito CancellaDaListaTotale(int16_t ServId, int16_t CodPeriferica) override;
    Esito StampaSchedaPeriferica(int16_t ServId, int16_t CodPeriferica) override;
    // AzioniListaPeriferiche
    bool PeriferichePermesse() const override;
    const ListePeriferiche* ListeNumerazione() const override;
    void NuovaPeriferica(int16_t n) override;
    void ApriPeriferica() override;
    void ChiediCancellazione(const QString& riga) override;
    void ListaChiusa() override;
    void Beep() override;
    // AzioniElencoPeriferiche
    void ChiediStampaScheda(int16_t ServId, int16_t CodPeriferica, const QString& descrizione) override;
    void ElencoChiuso() override;

private:
    bool MostraLista();
    bool MostraElenco();
    bool MostraTipiSensori();
    Suono& suono();

    std::optional<Collegamenti> c_;
    std::unique_ptr<SuonoSilenzioso> senzaSuono_;
    std::unique_ptr<FrmLPeriferiche> lista_;
    std::unique_ptr<ModificaPeriferica> modifica_;
    std::unique_ptr<FinestreSensori> zone_;
    std::unique_ptr<FrmImpPeriferiche> impostazioni_;
    std::unique_ptr<FrmElPeriferiche> elenco_;
    std::unique_ptr<FrmTipiSensori> tipiSensori_;
};

} // namespace korb
