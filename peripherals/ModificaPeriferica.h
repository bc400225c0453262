#pragma once
// The panel being edited in the settings windows, and the rules those windows follow. It
// owns the edit buffers that the panel settings window, its zone, sector, slot and line
// windows, the map placement editor and the picture chooser share: the panel PerInModifica
// with its zones (SensoriInModifica) and slots (SlotInModifica), and the numbers of the item
// each window works on (SensoreCorrente, LineaCorrente, ...). It also holds the two choices of
// the settings window that the zone rules read (the kind option chosen, the by-sector box)
// and the rows of its zone list, kept sorted by binary text comparison.
//
// Storing goes through the panel lists (database, total list, panel list row, network
// announcement), the key table (on-line record and keys) and the events table; a store whose
// database write failed stops there and changes nothing else. Single thread.
#include "peripherals/CampiSensore.h"
#include "peripherals/Periferica.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace korb {

class Impostazioni;
class ListePeriferiche;
class Orologio;
class Suono;
class TabellaChiavi;

// One row of a list with item data.
struct RigaLista {
    QString testo;
    int16_t dato = 0;

    bool operator==(const RigaLista&) const = default;
};

// -1 when n is 141..145 and auxiliary input n - 140 of P counts as a zone, else 0.
int16_t IsSensoreAusComeZona(int n, const Periferica& P);
// The highest zone number of a panel kind: 128 for kind 2, 99 for the others.
int16_t MaxNumSensore(int16_t Tipo);

// How a store ended.
enum class EsitoRegistrazione {
    Registrata,      // everything stored
    NonRegistrata,   // the panel's database refused it: nothing changed, the buffer is kept
    SenzaTimbro,     // the panel is stored, its change stamp is not
    Incompleta,      // the panel and its stamp are stored, something after them failed (logged)
};

class ModificaPeriferica {
public:
    struct Collegamenti {
        ListePeriferiche& liste;
        TabellaChiavi& chiavi;
        const Impostazioni& impostazioni;   // the default user code of a new panel
        const Orologio& orologio;           // the change stamp
        Suono& suono;                       // the beep
        int16_t ServIdProprio;
    };

    explicit ModificaPeriferica(Collegamenti c) : c_(c) {}
    ModificaPeriferica(const ModificaPeriferica&) = delete;
    ModificaPeriferica& operator=(const ModificaPeriferica&) = delete;

    // The edit buffers.
    Periferica PerInModifica;
    TabellaUno<Sensore>& SensoriInModifica() { return PerInModifica.Sensori; }
    int16_t NumSensoriInModifica() const { return PerInModifica.NumSensori; }
    std::array<Slot, 9>& SlotInModifica() { return PerInModifica.Slot; }
    int16_t IdxSlotInModifica = 0;     // slot 1..NumSlot of the slot window
    int16_t SensoreCorrente = 0;       // zone of the numbering or zone window
    int16_t SensoreNuovo = 0;          // -1 while a new zone is being numbered and set up
    int16_t AusiliarioCorrente = 0;    // auxiliary input 1..5 of frmImpAux
    int16_t LineaCorrente = 0;         // line 1..2 of a slot
    int16_t SottoLineaCorrente = 0;    // module 1..2 of that line
    int16_t SettoreCorrente = 0;       // sector whose zones the map editor shows

    // The settings window's kind option chosen and its by-sector box.
    int16_t TipoScelto = 0;
    bool PerSettore = false;

    // The rows of the settings window's zone list (ListaSensori), sorted by text; the item
    // data is the zone number. Told after every refill and removal.
    const std::vector<RigaLista>& ListaSensori() const { return listaSensori_; }
    std::function<void()> listaSensoriCambiata;

    int16_t ServIdProprio() const { return c_.ServIdProprio; }

    // A new panel n of the own server: the buffer reset to its defaults, the zone list emptied.
    void NuovaPeriferica(int16_t n);
    // Panel n of the own server into the buffer, from the total list (each record of it, in
    // order). False, the buffer unchanged, when the list has none.
    bool CaricaPeriferica(int16_t n);

    // The kind option k clicked: the buffer's kind, and a modular kind's slot count.
    void CambiaTipo(int16_t k);
    // The rows of the slot list: each slot's EPROM code, a blank and its name, or "Slot n".
    QStringList ListaSlots() const;

    // The zone list of P (the buffer) as the kind option chosen and the by-sector box show it;
    // the window selects its first row.
    void LoadListaSensori(const Periferica& P);
    // 128 when kind option 2 is chosen, else 99.
    int16_t LimiteSensori() const { return TipoScelto == 2 ? 128 : 99; }
    // The number proposed for a new zone, into SensoreCorrente: the last row's plus 1 (1 for an
    // empty list); past the limit the first free or missing number, or the limit plus 1.
    int16_t NuovoNumSensore();
    // The add-zone button: a proposal past the limit beeps and gives false; otherwise
    // SensoreNuovo is set and the numbering window is to open.
    bool AggiungiSensore();
    // The delete button on row `riga`: the zone is freed, its row removed, and it is marked
    // so that the next store deletes its row. False for no such row.
    bool CancellaSensore(int riga);

    // The zone numbering window.
    // Whether the new zone is a module's (the panel is modular).
    bool SensoreDiModulo() const;
    // The highest number it takes (128 with kind 2 chosen, else 99) and the digits of its field.
    int16_t MassimoNumeroSensore() const { return LimiteSensori(); }
    int CifreNumeroSensore() const { return TipoScelto == 2 ? 3 : 2; }
    // The proposal as the field shows it at load, with leading zeros.
    QString TestoNumeroProposto() const;
    // Number n typed and confirmed. The zone list (the panel's, or the current module's)
    // grows to n first; a free n becomes SensoreCorrente and true is returned. A number
    // outside 1..top, or in use, beeps and gives false.
    bool AccettaNumeroSensore(int64_t n);
    // Cancelled: nothing is being added.
    void AnnullaNumeroSensore() { SensoreNuovo = 0; }

    // The zone windows. The controls of a window for a new zone: an auxiliary input (when
    // the auxiliary-inputs window is showing) or a zone of the panel.
    void addsensore(CampiSensore& c, bool ausiliariVisibile, const NomiTipiSensore& nomi) const;
    // The store buttons of frmSens and frmImpAux: the controls into zone n of P; frmSens then
    // refills the zone list.
    void SalvaSensoreFinestra(int16_t n, Periferica& P, const CampiSensore& c);
    void SalvaAusiliareFinestra(int16_t n, Periferica& P, const CampiSensore& c);

    // The store of the settings window, once its controls are in the buffer: the change
    // stamp, the panel lists and database, the keys, and the programming-changed event. When
    // the database refused the panel nothing else runs and the buffer stays as it is.
    EsitoRegistrazione Registra();

    void Beep();

private:
    // Writes the controls into zone n of P: false for a zone P does not have.
    bool scriviSensore(int16_t n, Periferica& P, const CampiSensore& c);

    Collegamenti c_;
    std::vector<RigaLista> listaSensori_;
};

} // namespace korb
