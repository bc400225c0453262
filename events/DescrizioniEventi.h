#pragma once
// Where an event happened, in words, for the printed event lines and the archive listings:
// the panel's name, the sector's (or slot's) name and the zone's (or direct line's, device's,
// channel's, remote-control output's) name, looked up in the total panel list.
#include <QString>
#include <cstdint>

namespace korb {

class ListePeriferiche;
class Suoni;
class Testi;

class DescrizioniEventi {
public:
    DescrizioniEventi(const ListePeriferiche& liste, const Suoni& suoni, const Testi& testi)
        : liste_(liste), suoni_(suoni), testi_(testi) {}

    // The panel text; `zona` and `settore` get the zone and sector texts ("" when none). A
    // server or panel number below 1 gives "SS-PPP" and no look-up; a panel not in the total
    // list gives three empty texts. A failed step is skipped and logged once.
    QString getDescrPer(int16_t ServId, int16_t CodPeriferica, int16_t numSettore, int16_t TipoEvento,
                        int32_t codiceZona, QString& zona, QString& settore) const;

private:
    const ListePeriferiche& liste_;
    const Suoni& suoni_;
    const Testi& testi_;
};

} // namespace korb
