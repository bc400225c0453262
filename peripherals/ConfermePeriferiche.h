#pragma once
// What the confirmation dialog carries out for the panel windows once the operator confirms:
// the deletion of the panel selected in the panel list window, and the data sheet of the
// panel chosen in the panel listing.
#include "platform/Esito.h"

#include <QString>
#include <cstdint>

namespace korb {

class ConfermePeriferiche {
public:
    virtual ~ConfermePeriferiche() = default;
    // The panel code of the selected row of the panel list window, -1 for none.
    virtual int16_t PerifericaSelezionata() const = 0;
    virtual int16_t ServIdProprio() const = 0;
    // The steps of the deletion, in the order the dialog runs them.
    virtual void RemPerDaListaPeriferiche(int16_t CodPeriferica) = 0;
    virtual Esito DelPeriferica(int16_t ServId, int16_t CodPeriferica) = 0;
    virtual Esito DelPerifericaLinks(int16_t ServId, int16_t CodPeriferica) = 0;
    virtual void TogliPerDaSeriale(int16_t ServId, int16_t CodPeriferica) = 0;
    virtual Esito CancellaDaListaTotale(int16_t ServId, int16_t CodPeriferica) = 0;
    // Prints the panel's data sheet on the list printer.
    virtual Esito StampaSchedaPeriferica(int16_t ServId, int16_t CodPeriferica) = 0;
};

// The confirmation dialog as the panel windows ask it: the question and the detail line of the
// deletion of the panel list's selected panel (the dialog disables the list window while it
// asks), and of the data sheet of panel (ServId, CodPeriferica), which the dialog keeps until
// it prints it (it disables the listing meanwhile).
class RichiesteConferma {
public:
    virtual ~RichiesteConferma() = default;
    virtual void ConfermaCancellazione(const QString& messaggio, const QString& cosa) = 0;
    virtual void ConfermaStampaScheda(int16_t ServId, int16_t CodPeriferica, const QString& messaggio, const QString& cosa) = 0;
};

} // namespace korb
