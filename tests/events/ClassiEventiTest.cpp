/*
 * Checks the grouping of event types and the queries on a key's state against tables written out
 * by hand. The first test sweeps whole ranges of type numbers, so types that belong to no group
 * are checked along with the listed ones. The second sets fields of a key or a panel and repeats
 * the queries. The yes/no functions answer -1 for yes and 0 for no.
 */
#include "events/ClassiEventi.h"

#include "events/StatiChiavi.h"
#include "peripherals/Periferica.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

TEST(ClassiEventi, TypesByClass) {
    std::map<int, int> attese;
    for (int t : {1, 2, 3, 4, 5, 6, 7, 8, 24, 25, 26, 27, 29, 30, 31, 33, 34, 35, 36, 43, 44, 45, 46, 47, 48, 49}) attese[t] = 0;
    for (int t : {9, 10, 11, 13, 15, 16, 17, 18, 20, 21, 32, 37, 39, 40, 42, 50}) attese[t] = 1;
    for (int t : {12, 14, 19, 22, 23, 28}) attese[t] = 2;
    // Asking count first keeps the lookup from inserting a 0 for an unlisted type; 38, for one,
    // must give -1.
    for (int t = -1; t <= 60; ++t) EXPECT_EQ(GetClasseEvento(t), attese.count(t) ? attese[t] : -1) << t;
    const std::set<int> centrale{9, 15, 17, 18, 19, 21, 22, 23, 24, 25, 26, 42, 51};
    for (int t = 0; t <= 56; ++t) {
        EXPECT_EQ(IsEventoDiCentrale(t), centrale.count(t) ? -1 : 0) << t;
        EXPECT_EQ(IsEsitoChiamata(t), t >= 51 && t <= 55 ? -1 : 0) << t;
        // Type 51 is in both groups, so a normal event is one found in neither.
        EXPECT_EQ(IsEventoNormale(t), !centrale.count(t) && !(t >= 51 && t <= 55) ? -1 : 0) << t;
    }
}

TEST(ClassiEventi, KeyQueries) {
    StatoChiave k;
    EXPECT_EQ(IsAperta(k), 0);
    EXPECT_EQ(IsAllarme(k), 0);
    EXPECT_EQ(IsStatoPendente(k), 0);
    k.Ausiliario27[0] = -1;   // entry 0 is not an input
    EXPECT_EQ(IsAperta(k), 0);
    k.Ausiliario27[5] = -1;
    k.Ausiliario28[1] = -1;
    EXPECT_EQ(IsAperta(k), -1);
    EXPECT_EQ(IsAllarme(k), -1);
    using C = StatoChiave;
    for (int16_t C::*campo :
         {&C::Conferma4, &C::Conferma5, &C::Conferma6, &C::Conferma7, &C::Conferma20, &C::Evento13, &C::MemoriaAllarme}) {
        StatoChiave c;
        // A fresh key each time shows that one field alone makes the state pending, whether it
        // holds 1 or -1.
        c.*campo = (campo == &C::Evento13 || campo == &C::MemoriaAllarme) ? -1 : 1;
        EXPECT_EQ(IsStatoPendente(c), -1);
    }

    Periferica P;
    for (int16_t tipo = 0; tipo <= 6; ++tipo) {
        P.Tipo = tipo;
        EXPECT_EQ(GetTipoCentrale(P), tipo == 3 || tipo == 5 || tipo == 6 ? -1 : 0) << tipo;
    }
    P.Ausiliario[2].Risposta = 0;
    P.Ausiliario[2].NumTelecomando = 4;
    P.Ausiliario[3].Risposta = -1;
    P.Ausiliario[3].NumTelecomando = 5;
    EXPECT_EQ(GetTelecomandoRisposta(2, P), 0);   // names an output but does not answer it
    EXPECT_EQ(GetTelecomandoRisposta(3, P), 5);
    EXPECT_EQ(GetTelecomandoRisposta(6, P), 0);
}

} // namespace
} // namespace korb
