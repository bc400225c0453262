#pragma once
// Ticks by hand the receiver-bus line of a workstation started by a test, against the
// simulated receiver on the line's pseudo-terminal (the line's timer stopped).
#include "app/Postazione.h"
#include "lines/FrmComm.h"
#include "lines/RicevitorePAL.h"
#include "platform/PortaSeriale.h"
#include "tests/peers/RicevitoreSimulato.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb::test {

class GuidaRicevitore {
public:
    // Line `linea` of the workstation, whose board `scheda` the receiver answers for.
    GuidaRicevitore(RicevitoreSimulato& ricevitore, int linea, int16_t scheda)
        : ricevitore_(ricevitore), linea_(linea), scheda_(scheda) {}

    // One tick of the line. When it polled, the receiver reads the frame and answers, and the
    // tick returns once the whole answer waits at the port.
    void tick(Postazione& p) {
        const StatoLineaPAL& st = test::Di(p).linee.pal->Linea(int16_t(linea_));
        const FaseScambio prima = st.stato;
        test::Di(p).linee.comm->Tick(linea_);
        if (!(prima == FaseScambio::Pronta && st.stato == FaseScambio::InAttesa)) return;
        const int risposte = ricevitore_.risposte;
        ricevitore_.servi(1000);
        if (ricevitore_.risposte == risposte) return;
        PortaSeriale* porta = test::Di(p).linee.comm->Comunicazione(linea_);
        const int lunghezza = int(ricevitore_.risposta(scheda_).size());
        ASSERT_TRUE(aspetta([&] { return porta && porta->byteInAttesa() >= lunghezza; }, 2000));
    }
    // Ticks until CodaEventi holds `n` strings, at most `massimo` ticks; whether it does.
    bool tickFinoA(Postazione& p, int n, int massimo = 60) {
        for (int i = 0; i < massimo && test::Di(p).eventi.codaEventi.NumVoci() < n; ++i) tick(p);
        return test::Di(p).eventi.codaEventi.NumVoci() >= n;
    }

private:
    RicevitoreSimulato& ricevitore_;
    int linea_;
    int16_t scheda_;
};

} // namespace korb::test
