#pragma once
// The key look-ups of the lines over the key table and the panel lists of peripherals/.
#include "lines/ServiziLinee.h"

namespace korb {

class ListePeriferiche;
class TabellaChiavi;

class ChiaviLinee : public AccessoChiaviLinee {
public:
    ChiaviLinee(const TabellaChiavi& chiavi, const ListePeriferiche& liste) : chiavi_(chiavi), liste_(liste) {}

    QByteArray GetCodUsoKey(int16_t chiave) const override;
    int16_t GetKeyDaServPer(int16_t ServId, int16_t CodPeriferica, int16_t subunit) const override;
    int16_t GetKeyPAD(int16_t linea, int16_t codScheda, int16_t subunit) const override;
    const Periferica* PerifericaOnLine(int16_t chiave) const override;

private:
    const TabellaChiavi& chiavi_;
    const ListePeriferiche& liste_;
};

} // namespace korb
