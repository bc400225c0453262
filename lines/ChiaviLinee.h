#pragma once
// The key look-ups of the lines over the key table and the panel lists of peripherals/: as
// the line service sees them, and as the command records and the receiver-bus handler see them.
#include "lines/ComandiDiretti.h"
#include "lines/ServiziLinee.h"

namespace korb {

class ListePeriferiche;
class TabellaChiavi;
class VistaLinee;

class ChiaviLinee : public AccessoChiaviLinee, public ServiziRicevitore {
public:
    ChiaviLinee(TabellaChiavi& chiavi, const ListePeriferiche& liste, const VistaLinee& linee)
        : chiavi_(chiavi), liste_(liste), linee_(linee) {}

    QByteArray GetCodUsoKey(int16_t chiave) const override;
    int16_t GetKeyDaServPer(int16_t ServId, int16_t CodPeriferica, int16_t subunit) const override;
    int16_t GetKeyPAD(int16_t linea, int16_t codScheda, int16_t subunit) const override;
    const Periferica* PerifericaOnLine(int16_t chiave) const override;

    int16_t NumChiavi() const override;
    // Key k; nullptr, without a log entry, when k is no key.
    const Chiave* chiave(int16_t k) const override;
    const Periferica* PerifericaChiave(int16_t k) const override { return PerifericaOnLine(k); }
    int16_t IdSchedaChiave(int16_t k) const override;

private:
    TabellaChiavi& chiavi_;
    const ListePeriferiche& liste_;
    const VistaLinee& linee_;
};

} // namespace korb
