#pragma once
// Cards built in memory on the simulated drivers, for the tests of card access, output modes
// and timers: a card is added with its type, AddrLed text and driver number, its relays get
// their defaults. Header only.
#include "devices/SchedeIO.h"
#include "devices/UsciteRelay.h"
#include "platform/SchedaIOSimulata.h"

#include <QString>
#include <cstdint>

namespace korb::test {

struct BancoSchede {
    DriverSimulati driver;
    SchedeIO schede{driver};
    UsciteRelay uscite{schede};

    // Adds a card; its position.
    int16_t scheda(int16_t tipo, const QString& AddrLed = QStringLiteral("&H300"), int32_t cardIndex = 0, int32_t irq = 5) {
        SchedaIO S;
        S.idrelvo = int16_t(schede.NumSchedeIO() + 1);
        S.Tipo = tipo;
        S.NumPunti = NumPuntiTipo(tipo);
        S.AddrLed = AddrLed;
        S.Card_Index = cardIndex;
        S.Irq = irq;
        ClearPuntiRelay(S);
        return int16_t(schede.ListaSchedeIO.aggiungi(std::move(S)));
    }
    SchedaIO& S(int16_t c) { return schede.ListaSchedeIO[c]; }
    PuntoRelay& P(int16_t c, int16_t r) { return S(c).Punti[r]; }
    SchedaIOSimulata& sim(int16_t tipo) { return *driver.Simulata(tipo); }
    SchedaIOSimulata& simDi(int16_t c) { return sim(S(c).Tipo); }
    // Whether the card holds output point `r` on, as its ports say.
    bool acceso(int16_t c, int16_t r) {
        const PosizionePunto p = PosizioneDi(r);
        return (simDi(c).porta(S(c).Card_Index, p.indirizzo()) >> p.bit) & 1;
    }
    // Every port of every card at 0.
    bool tuttoSpento() {
        for (int16_t c = 1; c <= schede.NumSchedeIO(); ++c)
            for (int16_t r = 1; r <= S(c).NumPunti; ++r)
                if (acceso(c, r)) return false;
        return true;
    }
};

} // namespace korb::test
