#pragma once
// The rules of the zone windows and of the analog line window, over the panel's edit buffer
// (ModificaPeriferica). ZonaInModifica is one zone window: which record it edits (a zone of the
// panel, the zone of an auxiliary input, a direct line of a slot or a zone of a module), how
// it fills its controls (CampiSensore), stores them and is closed, and its map places. The
// free functions below it are the analog line window's: the rows of a module's zone list, the
// number proposed for a new zone, the removal of a zone and the renaming of a line zone.
//
// Everything goes into the edit buffer; the database is written when the panel is stored. A
// map place changes as soon as it is chosen or removed, and stays so when the window is closed
// without storing. Single thread.
#include "peripherals/CampiSensore.h"
#include "peripherals/FinestreImpPeriferiche.h"
#include "peripherals/ImmaginiZone.h"
#include "peripherals/ModificaPeriferica.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace korb {

struct LineaSlot;
struct Sensore;

// The code of a zone window for the chooser and the map editor: 1 frmSens, 2 frmImpAux,
// 3 frmLineaConv, 7 frmSensAna.
int16_t CodiceFinestraZona(FinestraZona f);

// A sector text as leaving its field leaves it: a value below 1 or above 8 (an empty field
// counts as 0) becomes "1"; others stay as typed.
QString SettoreCorretto(const QString& testo);
// The two-character zone field of frmSensAna: a value outside 1..99 becomes "1".
QString ZonaCorretta(const QString& testo);

class ZonaInModifica {
public:
    ZonaInModifica(ModificaPeriferica& modifica, FinestraZona finestra) : m_(modifica), f_(finestra) {}

    FinestraZona Finestra() const { return f_; }
    // The record the window edits, null (logged) when the buffer has none at the current numbers.
    Sensore* Record();
    // The number shown in the title: zone, input 1..5 or line 1..8.
    int16_t Numero() const;
    // Language text, a blank and the number.
    QString Titolo() const;
    // Whether the sector field is shown (the kind option 1 or 2 chosen in the settings window).
    bool SettoreVisibile() const;

    // The window's load: the numbers the window works on, and the controls from the record or
    // prepared for a new zone. frmImpAux grows the panel's zones up to its zone when shorter.
    void Carica(CampiSensore& c, const NomiTipiSensore& nomi);
    // The store button: the controls into the record (the sector corrected as its field's
    // focus loss corrects it); the settings window's zone list follows for frmSens.
    void Registra(const CampiSensore& c);
    // The close button (and the title bar): a new zone of frmSens or frmSensAna is free again.
    void Chiudi();

    // The sector field changed: the map editor's sector follows.
    void SettoreCambiato(const QString& testo);
    // The map places. Removing entry `riga` (0-based) moves the later places up and clears the
    // last; false (a beep) without a selection.
    bool TogliMappa(CampiSensore& c, int riga);
    // The chooser's choice, as ChiamanteMappe::MappaScelta says, by the hand-over values.
    bool MappaScelta(CampiSensore& c, const ConsegnaImmagini& consegna, const QString& nome);

    // frmSensAna: the zone list of the line, and the chosen entry from the record's zone.
    void LoadListaZone(CampiSensore& c);

private:
    void LoadSensore(CampiSensore& c, const Sensore& S, const NomiTipiSensore& nomi);
    void addsensoreAna(CampiSensore& c, const NomiTipiSensore& nomi);

    ModificaPeriferica& m_;
    FinestraZona f_;
};

// The line LineaCorrente of slot IdxSlotInModifica of the buffer; null (logged) outside 1..7, 1..2.
LineaSlot* LineaCorrenteSlot(ModificaPeriferica& m);

// The rows of module `modulo` (1..2) of the current line: "NN - ZZ name" (zone number and
// zone), "ZZ - NN name" by zone; free entries are left out. Sorted by text; the item data is
// the zone number.
std::vector<RigaLista> ListaSensoriSlot(ModificaPeriferica& m, int modulo, bool perZona);
// The number proposed for a new zone of `modulo`, into SensoreCorrente: the last row's number
// plus 1 (1 for no rows); from 100 the first number 1..99 that is free or beyond the module's
// zones, or 100 when all are in use.
int16_t NuovoNumSensoreSlot(ModificaPeriferica& m, int modulo, const std::vector<RigaLista>& righe);
// Zone n of `modulo` removed: free, reset, and marked so that the panel store deletes its row.
bool DelSensoreSlot(ModificaPeriferica& m, int modulo, int16_t n);
// The text of line zone z (1..99) in a zone list: its name, or language text 484, a blank and
// z as two digits when it has none (or lies beyond MaxZona).
QString TestoZonaLinea(const LineaSlot& L, int z);
// Renames zone z of the line to `nome` (trimmed): nothing for an empty name or one equal to
// the entry shown now; MaxZona and the names grow up to z. True when the name was stored.
bool RinominaZona(LineaSlot& L, int z, const QString& nome, const QString& testoAttuale);

} // namespace korb
