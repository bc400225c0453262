#pragma once
// What the controls of a zone window hold (frmSens for a zone of the panel, frmImpAux for an
// auxiliary input counted as a zone, frmLineaConv for a direct line, frmSensAna for a module zone): the value the zone windows show and edit, on which the
// routines that prepare and store them work. The windows put it on their controls.
#include "peripherals/NomiTipiSensore.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace korb {

struct CampiSensore {
    QString DescrSensore;          // frmSens: DescrSensore; frmImpAux: DescrAusiliare
    QStringList tiposensore;       // the entries of the sensor-type choice
    int16_t TipoSensore = -1;      // the entry chosen, -1 for none
    int16_t ImgSens = -1;          // the sensor type whose built-in picture is shown, -1 none
    QString settore;               // the sector field's text
    int16_t Livello = -1;          // the level entry chosen
    bool RichiestoAck = false;
    QString Azione1;
    QString Azione2;
    QStringList ListaMappe;        // the zone's maps
    bool SegueCentrale = false;    // frmImpAux: the input follows the panel
    QStringList ListaZone;         // frmSensAna: the line's zones 1..99
    int16_t ZonaScelta = -1;       // and the entry chosen
    QString Zona;                  // frmSensAna: the two-character zone field beside the list
    // The map buttons.
    bool AggiungiMappaButton = false;
    bool ApriMappaButton = false;
    bool TogliMappaButton = false;
    bool CambiaMappaButton = false;

    bool operator==(const CampiSensore&) const = default;
};

// The type choice: the 21 sensor-type names (0..20), then entry `indice` chosen.
void LoadListaTipiSensori(CampiSensore& c, int16_t indice, const NomiTipiSensore& nomi);
// Adding a map is possible below four maps; opening, removing and changing one with at least one.
void UpdateBottoniMappe(CampiSensore& c);

} // namespace korb
