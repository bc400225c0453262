// The keys' event state follows the key table, and the receiver bus reads it through its view.
#include "events/StatiChiavi.h"
#include "tests/events/Banco.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

TEST(StatiChiavi, FollowsTheKeyTableThroughItsNotices) {
    test::Banco b;
    ASSERT_EQ(b.chiavi.NumChiavi(), 5);
    EXPECT_EQ(b.stati.NumChiavi(), 5);
    {
        test::CatturaLog log;
        EXPECT_EQ(b.stati.stato(6), nullptr);
        EXPECT_EQ(b.stati.stato(0), nullptr);
        EXPECT_EQ(log.totale(), 2);
    }
    // A deleted key, both its event state and what the receiver bus kept of it, starts again.
    b.S(3).Evento12 = b.S(3).Allarme = -1;
    b.S(3).PrimoStato = 0;
    b.statiRicevitore.stato(3)->UltimoStato = "prima";
    b.statiRicevitore.AvviaAttesa(3, 5, 4);
    b.S(2).Evento9 = -1;
    b.chiavi.DelKey(1, 2, 2);
    EXPECT_TRUE(b.S(3) == StatoChiave{});
    EXPECT_EQ(b.S(3).PrimoStato, -1);
    EXPECT_TRUE(*b.statiRicevitore.stato(3) == StatoChiaveRicevitore{});
    EXPECT_EQ(b.S(2).Evento9, -1);   // the other keys keep theirs
    // A new key appends its entry in the reset state.
    const Periferica P = b.pannello(1, 40, 0);
    b.linee.aggiungiLinea(TipoLinea::PAL, 1);
    b.chiavi.NewKey(3, 1, 0, P);
    EXPECT_EQ(b.stati.NumChiavi(), 6);
    EXPECT_TRUE(b.S(6) == StatoChiave{});
    // The table is emptied with the key table (the stations carry no panel here: none comes back).
    b.chiavi.LoadSchede();
    EXPECT_EQ(b.chiavi.NumChiavi(), 0);
    EXPECT_EQ(b.stati.NumChiavi(), 0);
}

TEST(StatiChiavi, TheReceiverBusReadsArmingRestoreCountAndPendingStates) {
    test::Banco b;
    VistaEventiChiavi& v = b.stati;
    for (int16_t tipo : {4, 5, 6, 7}) {
        EXPECT_FALSE(v.EventoAttivo(1, tipo)) << tipo;
        int16_t StatoChiave::*f = tipo == 4 ? &StatoChiave::Evento4 : tipo == 5 ? &StatoChiave::Evento5
                                : tipo == 6 ? &StatoChiave::Evento6 : &StatoChiave::Evento7;
        b.S(1).*f = -1;
        EXPECT_TRUE(v.EventoAttivo(1, tipo)) << tipo;
    }
    b.S(1).Evento20 = -1;
    EXPECT_FALSE(v.EventoAttivo(1, 20));   // only the armed states are asked for
    b.S(2).ContaRipristino10 = 2;
    EXPECT_EQ(v.ContaRipristino10(2), 2);
    EXPECT_FALSE(v.StatoPendente(2));
    b.S(2).Conferma5 = 1;
    EXPECT_TRUE(v.StatoPendente(2));
    // A key the table does not hold reads as neutral and logs nothing.
    test::CatturaLog log;
    EXPECT_FALSE(v.EventoAttivo(9, 4));
    EXPECT_EQ(v.ContaRipristino10(9), 0);
    EXPECT_FALSE(v.StatoPendente(9));
    v.StatoDaRileggere(9);
    EXPECT_EQ(log.totale(), 0);
    // A link fault: the last status decoded becomes one no panel sends.
    b.S(2).UltimoStato2 = "12345";
    v.StatoDaRileggere(2);
    EXPECT_EQ(b.S(2).UltimoStato2, "yyyyy");
}

} // namespace
} // namespace korb
