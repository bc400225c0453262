#include "events/FlagChiavi.h"
#include "tests/events/Banco.h"

#include <gtest/gtest.h>
#include <functional>

namespace korb {
namespace {

using test::OraBanco;

// Sets the flags of a key without emitting anything: the state a panel is found in.
void imposta(StatoChiave& c, std::initializer_list<int16_t StatoChiave::*> flag) {
    for (auto f : flag) c.*f = -1;
}

TEST(FlagChiavi, CascadesEmitTheirStringsInOrder) {
    using Passo = std::function<void(FlagChiavi&, test::Banco&)>;
    struct Caso {
        const char* nome;
        Passo prima;     // the state before; its strings are not checked
        Passo azione;
        QStringList attese;
        std::function<void(test::Banco&)> verifica;
    } casi[] = {
        {"an open zone on a ready panel raises not ready once; not ready waits for the last open zone",
         [](FlagChiavi& f, test::Banco&) { f.SetEvento1(OraBanco, 1); },
         [](FlagChiavi& f, test::Banco&) {
             f.SetEvento3(OraBanco, 1, 7);
             f.SetEvento3(OraBanco, 1, 9);
             f.ResetEvento2(1);
             f.ResetEvento3(1);
         },
         {"N030010000700", "N020010000000", "N030010000900", "R030010000000", "R020010000000"},
         [](test::Banco& b) {
             EXPECT_EQ(b.S(1).Evento2, 0);
             EXPECT_EQ(b.ricezione.chiamate.join(' ').toStdString(), "+1/1 -1/1");
         }},
        {"arming a ready panel ends ready before the armed string",
         [](FlagChiavi& f, test::Banco&) { f.SetEvento1(OraBanco, 1); },
         [](FlagChiavi& f, test::Banco&) { f.SetEvento4(OraBanco, 1); },
         {"R010010000000", "N040010000000"},
         [](test::Banco& b) { EXPECT_EQ(b.ricezione.chiamate.join(' ').toStdString(), "+2/1 -0/1"); }},
        {"arming kind 5 over kind 4, as the decoder does it: kind 4 ends, the panel stays armed",
         [](FlagChiavi& f, test::Banco&) { f.SetEvento4(OraBanco, 1); },
         [](FlagChiavi& f, test::Banco&) {
             f.SetEvento5(OraBanco, 1);
             f.ResetEvento4(1);
             f.ResetEvento7(1);
             f.ResetEvento6(1);
         },
         {"N050010000000", "R040010000000"},
         [](test::Banco& b) {
             EXPECT_EQ(b.S(1).Inserita, -1);
             EXPECT_EQ(b.S(1).Evento5, -1);
             EXPECT_EQ(b.S(1).Evento4, 0);
         }},
        {"entering programming restores ready, not ready, open zone, arming, faults, alarms, exclusion",
         [](FlagChiavi&, test::Banco& b) {
             using C = StatoChiave;
             imposta(b.S(1), {&C::Evento1, &C::Evento2, &C::Evento3, &C::Evento4, &C::Inserita, &C::Evento20,
                              &C::Evento21, &C::GuastoPAD, &C::Evento9, &C::Evento11, &C::Guasto, &C::Evento12,
                              &C::Allarme, &C::MemoriaAllarme, &C::Evento13, &C::Evento10, &C::Evento8});
         },
         [](FlagChiavi& f, test::Banco&) { f.SetEvento17(OraBanco, 1); },
         {"N170010000000", "R010010000000", "R210010000000", "R510010000000", "R520010000000", "R530010000000",
          "R540010000000", "R550010000000", "R030010000000", "R020010000000", "R040010000000", "R200010000000",
          "R090010000000", "R110010000000", "R120010000000", "R130010000000", "R100010000000", "R080010000000"},
         [](test::Banco& b) {
             EXPECT_EQ(b.S(1).Evento17, -1);
             using C = StatoChiave;
             for (auto f : {&C::Evento1, &C::Evento2, &C::Evento3, &C::Evento4, &C::Inserita, &C::Evento20,
                            &C::Evento21, &C::GuastoPAD, &C::Evento9, &C::Evento11, &C::Guasto, &C::Evento12,
                            &C::Allarme, &C::MemoriaAllarme, &C::Evento13, &C::Evento10, &C::Evento8})
                 EXPECT_EQ(b.S(1).*f, 0);
             EXPECT_EQ(b.ricezione.chiamate.value(0), "+6/1");
         }},
        {"a fault on a sector panel is one string and a flag on every sector key",
         nullptr,
         [](FlagChiavi& f, test::Banco&) { f.SetEvento9(OraBanco, 3); },
         {"N090030000000"},
         [](test::Banco& b) {
             for (int k : {2, 3, 4}) {
                 EXPECT_EQ(b.S(k).Evento9, -1) << k;
                 EXPECT_EQ(b.S(k).Guasto, -1) << k;
             }
             EXPECT_EQ(b.S(1).Guasto, 0);
         }},
        {"its restore is one string and clears every sector key",
         [](FlagChiavi& f, test::Banco& b) {
             f.SetEvento9(OraBanco, 3);
             b.S(2).Ripetuti9 = 4;
         },
         [](FlagChiavi& f, test::Banco&) { f.ResetEvento9(3); },
         {"R090030000000"},
         [](test::Banco& b) {
             for (int k : {2, 3, 4}) {
                 EXPECT_EQ(b.S(k).Evento9, 0) << k;
                 EXPECT_EQ(b.S(k).Guasto, 0) << k;
                 EXPECT_EQ(b.S(k).Ripetuti9, 0) << k;
             }
         }},
        {"no answer raises the fault summary without being a member of it",
         [](FlagChiavi& f, test::Banco&) {
             f.SetEvento21(OraBanco, 1);
             f.SetEvento9(OraBanco, 1);
         },
         [](FlagChiavi& f, test::Banco&) { f.ResetEvento9(1); },
         {"R090010000000"},
         [](test::Banco& b) {
             EXPECT_EQ(b.S(1).Guasto, 0);
             EXPECT_EQ(b.S(1).Evento21, -1);
         }},
        {"not ready ends alarms, memory events and faults 15 and 11",
         [](FlagChiavi& f, test::Banco&) {
             f.SetEvento12(OraBanco, 1, 4);
             f.SetEvento14(OraBanco, 1, 5);
             f.SetEvento16(OraBanco, 1);
             f.SetEvento11(OraBanco, 1, 6);
             f.SetEvento15(OraBanco, 1);
         },
         [](FlagChiavi& f, test::Banco&) { f.SetEvento2(OraBanco, 1); },
         {"N020010000000", "R150010000000", "R110010000000", "R140010000000", "R160010000000", "R120010000000"},
         [](test::Banco& b) {
             EXPECT_EQ(b.S(1).Allarme, 0);
             EXPECT_EQ(b.S(1).Guasto, 0);
             EXPECT_EQ(b.S(1).MemoriaAllarme, 0);
         }},
        {"including the last excluded zone ends the exclusion of the key",
         [](FlagChiavi& f, test::Banco& b) {
             f.SetEvento10(OraBanco, 1, 7);
             b.eventi.AddEventoInLista(OraBanco, 1, 10, 7, 0);
         },
         [](FlagChiavi& f, test::Banco&) { f.SetEvento50(OraBanco, 1, 7); },
         {"N500010000700", "R100010000707", "R100010000000"},
         [](test::Banco& b) {
             EXPECT_EQ(b.S(1).Evento10, 0);
             EXPECT_TRUE(b.ricezione.chiamate.contains("-5/1"));
         }},
        {"including one of two excluded zones keeps the exclusion; a zone above 99 restores with 00",
         [](FlagChiavi& f, test::Banco& b) {
             f.SetEvento10(OraBanco, 1, 120);
             f.SetEvento10(OraBanco, 1, 9);
             b.eventi.AddEventoInLista(OraBanco, 1, 10, 120, 0);
             b.eventi.AddEventoInLista(OraBanco, 1, 10, 9, 0);
         },
         [](FlagChiavi& f, test::Banco&) { f.SetEvento50(OraBanco, 1, 120); },
         {"N500010012000", "R100010012000"},
         [](test::Banco& b) { EXPECT_EQ(b.S(1).Evento10, -1); }},
        {"a remote-control output of a sector panel: the output in the two-digit field, flag on every sector",
         nullptr,
         [](FlagChiavi& f, test::Banco&) {
             f.SetEvento24(OraBanco, 3, 3);
             f.SetEvento24(OraBanco, 2, 3);
             f.ResetEvento24(4, 3);
         },
         {"N240030000003", "R240040000303"},
         [](test::Banco& b) {
             for (int k : {2, 3, 4}) EXPECT_EQ(b.S(k).Evento24[3], 0) << k;
         }},
        {"a second zone alarm is a new string without touching the summary",
         [](FlagChiavi& f, test::Banco&) { f.SetEvento12(OraBanco, 1, 4); },
         [](FlagChiavi& f, test::Banco&) { f.SetEvento12(OraBanco, 1, 8); },
         {"N120010000800"},
         [](test::Banco& b) { EXPECT_TRUE(b.ricezione.chiamate.isEmpty()); }},
        {"a deleted key ends every event of its own; repeat counters go to every sector key",
         nullptr,
         [](FlagChiavi& f, test::Banco&) {
             f.RipristinoLinea(1);
             f.IncrRipetutiSettori(3, 18);
             f.IncrRipetutiSettori(3, 18);
         },
         {"R000010000000"},
         [](test::Banco& b) {
             for (int k : {2, 3, 4}) EXPECT_EQ(b.S(k).Ripetuti18, 2) << k;
         }},
        {"auxiliary inputs travel as zone 140 + n; their alarm ends the alarm summary",
         nullptr,
         [](FlagChiavi& f, test::Banco&) {
             f.SetEvento28(OraBanco, 1, 3);
             f.SetEvento27(OraBanco, 1, 2);
             f.ResetEvento28(1, 3);
             f.ResetEvento27(1, 2);
         },
         {"N280010014300", "N270010014200", "R280010014300", "R270010014200"},
         [](test::Banco& b) { EXPECT_EQ(b.S(1).Allarme, 0); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        test::Banco b;
        FlagChiavi f(b.chiavi, b.stati, b.coda, b.notifiche, b.eventi);
        if (c.prima) c.prima(f, b);
        b.coda.svuota();
        b.ricezione.chiamate.clear();
        c.azione(f, b);
        EXPECT_EQ(b.stringhe().join(' ').toStdString(), c.attese.join(' ').toStdString());
        if (c.verifica) c.verifica(b);
    }
}

TEST(FlagChiavi, NumbersAndKeysOutOfRangeChangeNothingAndAreLogged) {
    test::CatturaLog log;
    test::Banco b;
    FlagChiavi f(b.chiavi, b.stati, b.coda, b.notifiche, b.eventi);
    const StatoChiave prima = b.S(1);
    f.SetEvento24(OraBanco, 1, 6);
    f.SetEvento28(OraBanco, 1, 0);
    f.SetEsitoChiamata(OraBanco, 1, 50);
    f.SetEvento12(OraBanco, 77, 3);
    EXPECT_EQ(b.coda.NumVoci(), 0);
    EXPECT_EQ(b.S(1), prima);
    const QString voci = log.riassunto();
    for (const char* routine : {"SetEvento24", "SetEvento28", "SetEsitoChiamata"})
        EXPECT_TRUE(voci.contains(QLatin1String(routine))) << routine << "\n" << voci.toStdString();
}

TEST(FlagChiavi, ResetTutteChiaviReturnsEveryKeyToItsStartAndEmptiesTheLists) {
    test::Banco b;
    QStringList chiamate;
    QObject::connect(&b.notifiche, &NotificheEventi::chiaviAzzerate, [&] { chiamate << "riempi"; });
    QObject::connect(&b.notifiche, &NotificheEventi::listeSvuotate, [&] { chiamate << "svuota"; });
    FlagChiavi f(b.chiavi, b.stati, b.coda, b.notifiche, b.eventi);
    f.SetEvento9(OraBanco, 2);
    f.SetEvento12(OraBanco, 1, 3);
    b.eventi.AddEventoInLista(OraBanco, 1, 12, 3, 0);
    f.ResetTutteChiavi();
    for (int k = 1; k <= b.chiavi.NumChiavi(); ++k) {
        EXPECT_EQ(b.S(k).Evento9, 0) << k;
        EXPECT_EQ(b.S(k).Guasto, 0) << k;
        EXPECT_EQ(b.S(k).Allarme, 0) << k;
    }
    EXPECT_EQ(b.K(3).CodPeriferica, 20);
    EXPECT_EQ(chiamate, (QStringList{"riempi", "svuota"}));
    EXPECT_EQ(b.eventi.NumRighe(), 0);
}

TEST(FlagChiavi, ResetStatiTellsTheViewsBeforeTheKeysAreRebuiltAndReset) {
    test::Banco b;
    QStringList chiamate;
    QObject::connect(&b.notifiche, &NotificheEventi::statiAzzerati, [&] { chiamate << "finestre"; });
    QObject::connect(&b.notifiche, &NotificheEventi::chiaviAzzerate, [&] { chiamate << "riempi"; });
    QObject::connect(&b.notifiche, &NotificheEventi::listeSvuotate, [&] { chiamate << "svuota"; });
    FlagChiavi f(b.chiavi, b.stati, b.coda, b.notifiche, b.eventi);
    f.ResetStati();
    EXPECT_EQ(chiamate, (QStringList{"finestre", "riempi", "svuota"}));
}

} // namespace
} // namespace korb
