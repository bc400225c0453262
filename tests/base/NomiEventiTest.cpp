/*
 * Checks that event names follow the current language of the shared Testi singleton, and how the
 * help file path is built. The name table is loaded again with LoadNomiEventi after each
 * SetLingua, and the names are then compared with the texts Testi gives for that language.
 */
#include "base/NomiEventi.h"

#include "platform/Testi.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

TEST(NomiEventi, NamesFollowTheLanguageAndPadResultsStayFixed) {
    test::CartellaTemporanea dir;
    Testi& testi = Testi::istanza();
    testi.Init(650, dir.percorso());
    NomiEventi n;
    testi.SetLingua(1);
    n.LoadNomiEventi(testi);
    const QString allarme1 = n.nome(12);
    EXPECT_EQ(allarme1, testi.Testo(184));
    EXPECT_FALSE(allarme1.isEmpty());
    testi.SetLingua(2);
    n.LoadNomiEventi(testi);
    EXPECT_EQ(n.nome(12), testi.Testo(184));
    EXPECT_NE(n.nome(12), allarme1);
    EXPECT_EQ(n.nome(52), "NUMBER BUSY");
    EXPECT_EQ(n.nome(55), "NOT OBTAINABLE");
    EXPECT_EQ(n.nome(51), "errore PAD");
    EXPECT_EQ(n.nome(0), "");
    EXPECT_EQ(n.nome(56), "");
    for (int t = 1; t <= 50; ++t) EXPECT_FALSE(n.nome(t).isEmpty()) << "type " << t;
    // Testi is shared by the whole process, so language 1 is put back for the tests that run
    // later.
    testi.SetLingua(1);
}

TEST(NomiEventi, HelpFileNameCarriesTheLanguageNumber) {
    EXPECT_EQ(FileGuida("/etc/korb", 3), "/etc/korb/K-orb3.hlp");
    EXPECT_EQ(FileGuida("/etc/korb/", 18), "/etc/korb/K-orb18.hlp");
}

} // namespace
} // namespace korb
