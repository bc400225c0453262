#include "network/MessaggioServizio.h"

#include "platform/Numeri.h"

namespace korb {

namespace {

// The field at 1-based positions da..a; what the message lacks of it is not there.
int16_t Campo(QByteArrayView m, int da, int a) {
    if (m.size() < da) return 0;
    // Two or three characters never hold a number beyond 16 bits.
    return int16_t(Val(m.sliced(da - 1, std::min<qsizetype>(a - da + 1, m.size() - (da - 1)))));
}

} // namespace

MessaggioServizio LeggiMessaggioServizio(QByteArrayView m) {
    MessaggioServizio r;
    r.servId = Campo(m, 2, 3);
    r.numero = Campo(m, 4, 5);
    r.codice = Campo(m, 6, 8);
    r.primo = Campo(m, 9, 10);
    r.secondo = Campo(m, 11, 13);
    if (m.size() > 13) r.dati = m.sliced(13).toByteArray();
    return r;
}

} // namespace korb
