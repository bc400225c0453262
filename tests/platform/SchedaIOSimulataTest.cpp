#include "platform/SchedaIOSimulata.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

using Routine = SchedaIOSimulata::Routine;

TEST(SchedaIOSimulata, EachCardReadsBackWhatWasWrittenToIt) {
    SchedaIOSimulata d(2);
    // Starts at -1, so the 0 expected below can only come from the read.
    int32_t v = -1;
    ASSERT_TRUE(d.LeggiPorta(257, v).ok());
    EXPECT_EQ(v, 0);   // card 0 is current until another is made so
    ASSERT_TRUE(d.ScriviPorta(257, 0x1A5).ok());
    ASSERT_TRUE(d.ImpostaScheda(3).ok());
    ASSERT_TRUE(d.ScriviPorta(257, 7).ok());
    ASSERT_TRUE(d.ScriviPorta(512, 9).ok());   // group 2: not on a two-group card
    ASSERT_TRUE(d.LeggiPorta(257, v).ok());
    EXPECT_EQ(v, 7);
    ASSERT_TRUE(d.LeggiPorta(512, v).ok());
    EXPECT_EQ(v, 0);
    // Card 0 keeps its own value although card 3 took a 7 on the same port. Of 0x1A5 (421) only
    // the low byte 0xA5 is stored, while the log below shows the full 421.
    EXPECT_EQ(d.porta(0, 257), 0xA5);   // eight bits
    EXPECT_EQ(d.chiamate(), (QStringList{"LeggiPorta 257", "ScriviPorta 257 421", "ImpostaScheda 3", "ScriviPorta 257 7",
                                         "ScriviPorta 512 9", "LeggiPorta 257", "LeggiPorta 512"}));
}

TEST(SchedaIOSimulata, InjectedFailuresChangeNothingAndAreLoggedAsCalls) {
    struct Caso {
        const char* nome;
        std::function<void(SchedaIOSimulata&)> guasto;
        bool inizializza, seleziona, scrive, legge;   // which calls on card 0 succeed
    };
    const Caso casi[] = {
        {"one routine", [](SchedaIOSimulata& d) { d.falliscaRoutine(Routine::ScriviPorta); }, true, true, false, true},
        {"the card", [](SchedaIOSimulata& d) { d.falliscaScheda(0); }, false, false, false, false},
        {"another card", [](SchedaIOSimulata& d) { d.falliscaScheda(1); }, true, true, true, true},
        {"the whole driver", [](SchedaIOSimulata& d) { d.inutilizzabile(); }, false, false, false, false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        SchedaIOSimulata d(1);
        d.impostaPorta(0, 0, 3);
        k.guasto(d);
        EXPECT_EQ(d.Inizializza(0, 768, 5).ok(), k.inizializza);
        EXPECT_EQ(d.ImpostaScheda(0).ok(), k.seleziona);
        EXPECT_EQ(d.ScriviPorta(0, 9).ok(), k.scrive);
        int32_t v = -1;
        EXPECT_EQ(d.LeggiPorta(0, v).ok(), k.legge);
        // A failed read leaves v at -1. With only ScriviPorta failing, the read succeeds and finds
        // the 3 set beforehand; with another card failing, it finds the 9 just written.
        EXPECT_EQ(v, !k.legge ? -1 : k.scrive ? 9 : 3);
        EXPECT_EQ(d.porta(0, 0), k.scrive ? 9 : 3);
        EXPECT_EQ(d.inizializzate().count(0), k.inizializza ? 1u : 0u);
        // The log is the same in all four cases, since failed calls are recorded too; the setup
        // through impostaPorta and the failure switches is not.
        EXPECT_EQ(d.chiamate(), (QStringList{"Inizializza 0 768 5", "ImpostaScheda 0", "ScriviPorta 0 9", "LeggiPorta 0"}));
    }
}

} // namespace
} // namespace korb
