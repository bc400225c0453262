#pragma once
// The hand-over between the zone windows and the two windows of the views that serve them: the
// picture chooser (frmFiles) in map mode, which picks a map picture for a zone, and the map
// editor (frmSensoriMappa), which places a zone's icon on one of its maps. The caller fills the
// hand-over values, disables itself (for the chooser) and asks ServiziImmagini to show one of
// them; the chosen window answers through the caller's interface, and every way out of the
// chooser enables the caller again. (The chooser's icon mode, for the sensor-type window, is
// SceltaIcona's.)
//
// Pure virtual: the zone windows implement the caller, the views implement ServiziImmagini and
// the workstation wires it.
#include <QString>
#include <cstdint>

namespace korb {

// The hand-over values. The two flags are -1 or 0: map mode when one of them is set.
struct ConsegnaImmagini {
    int16_t IndiceMappaSensore = 0;     // map place 1..4 being added or replaced (chooser) or placed (editor)
    int16_t AggiungiMappa = 0;          // -1: a map is added
    int16_t CambiaMappa = 0;            // -1: the selected map is replaced
    int16_t ChiamanteFiles = 0;         // the chooser's caller: 1 frmSens, 2 frmImpAux, 3 frmLineaConv, 7 frmSensAna
    int16_t ChiamanteMappaSensori = 0;  // the editor's caller: 1, 2, 3, 7 as above
};

// A zone window, as the chooser (map mode) and the map editor see it. The record it edits is
// the one its code names in the panel's edit buffer (ModificaPeriferica).
class ChiamanteMappe {
public:
    virtual ~ChiamanteMappe() = default;
    virtual const ConsegnaImmagini& Consegna() const = 0;
    // The chooser's choice: the map picture `nome` is added to the zone's map list, or replaces
    // entry IndiceMappaSensore, in the list and in map place IndiceMappaSensore of the record,
    // placed at 100, 100; the map buttons follow, the flags are cleared and the window is
    // enabled again. A name that is not a bare file name ("/", "\" or "..") is refused and
    // logged, and nothing changes but the enabling. False when nothing was written.
    virtual bool MappaScelta(const QString& nome) = 0;
    // The chooser was cancelled: the flags cleared, the window enabled again.
    virtual void SceltaAnnullata() = 0;
    // For the map editor: the type chosen in the window (-1 for none), its description, and
    // the entry of its map list that is selected once the editor stores or closes (0-based).
    virtual int16_t TipoSensoreScelto() const = 0;
    virtual QString DescrizioneSensore() const = 0;
    virtual void SelezionaMappa(int indice) = 0;
};

// Opens the chooser and the map editor. While they are not available the callers keep the
// buttons that open them disabled. Each Mostra* gives false when nothing was shown (the
// caller then enables itself again).
class ServiziImmagini {
public:
    virtual ~ServiziImmagini() = default;
    virtual bool ImmaginiDisponibili() const = 0;
    virtual bool MostraFiles(ChiamanteMappe& chiamante) = 0;
    virtual bool MostraSensoriMappa(ChiamanteMappe& chiamante) = 0;
};

} // namespace korb
