#pragma once
// The hand-over between the windows that edit a zone or the sensor types and the two windows
// of the views that serve them: the picture chooser (frmFiles), which picks a map picture for
// a zone or an icon file for a sensor type, and the map editor (frmSensoriMappa), which places
// a zone's icon on one of its maps. The caller fills the hand-over values, disables itself and
// asks ServiziImmagini to show one of them; the chosen window answers through the caller's
// interface, and every way out of the chooser enables the caller again.
//
// Pure virtual: the zone windows and the sensor-type window implement the callers, the views
// implement ServiziImmagini and the workstation wires it.
#include <QString>
#include <cstdint>

namespace korb {

// The hand-over values. The two flags are -1 or 0: map mode when one of them is set.
struct ConsegnaImmagini {
    int16_t IndiceMappaSensore = 0;     // map place 1..4 being added or replaced (chooser) or placed (editor)
    int16_t AggiungiMappa = 0;          // -1: a map is added
    int16_t CambiaMappa = 0;            // -1: the selected map is replaced
    int16_t ChiamanteFiles = 0;         // the chooser's caller: 1 frmSens, 2 frmImpAux, 3 frmLineaConv, 6 sensor types, 7 frmSensAna
    int16_t ChiamanteMappaSensori = 0;  // the editor's caller: 1, 2, 3, 7 as above
    int16_t InsiemeIcone = 0;           // icon mode: the icon set of the caller (2 for the sensor types)
    int16_t SlotIconaScelta = 0;        // icon mode, set 2: the sensor type whose picture changes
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

// The sensor-type window, as the chooser sees it in icon mode.
class ChiamanteIcone {
public:
    virtual ~ChiamanteIcone() = default;
    virtual const ConsegnaImmagini& Consegna() const = 0;
    // Picture SlotIconaScelta shows file `nome` of the icons folder, and its file name field
    // takes the name; the window is enabled again.
    virtual void IconaScelta(const QString& nome) = 0;
    // The type's built-in picture (Default) and an empty file name; enabled again.
    virtual void IconaPredefinita() = 0;
    // Cancelled: enabled again.
    virtual void SceltaAnnullata() = 0;
};

// Opens the chooser and the map editor. While they are not available the callers keep the
// buttons that open them disabled. Each Mostra* gives false when nothing was shown (the
// caller then enables itself again).
class ServiziImmagini {
public:
    virtual ~ServiziImmagini() = default;
    virtual bool ImmaginiDisponibili() const = 0;
    virtual bool MostraFiles(ChiamanteMappe& chiamante) = 0;
    virtual bool MostraFiles(ChiamanteIcone& chiamante) = 0;
    virtual bool MostraSensoriMappa(ChiamanteMappe& chiamante) = 0;
};

} // namespace korb
