#include "platform/RegistroLimitato.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

QStringList Testi(const test::CatturaLog& log) {
    QStringList t;
    for (const VoceLog& v : log.voci()) t << v.testo;
    return t;
}

// A burst of one kind gives its first entry and one count per interval; another kind in the
// same burst is written on its own; a count left when the burst ends is written by Scarica once
// the interval is over, and the next occurrence after that is written in full again.
TEST(RegistroLimitato, ABurstOfOneKindGivesOneEntryWithACountPerInterval) {
    test::CatturaLog log;
    OrologioFinto orologio;
    RegistroLimitato r(orologio, 1000);
    for (int i = 0; i < 100000; ++i) {
        r.Scrivi(QStringLiteral("line 1: bad start"), QStringLiteral("line 1: bad start (first)"), 3);
        if (i == 5) r.Scrivi(QStringLiteral("line 2: bad start"), QStringLiteral("line 2: bad start"));
        if (i % 1000 == 999) orologio.avanza(10);   // 100000 occurrences over 1 s
    }
    r.Scarica();   // the interval has just ended: the count of the last 99999 goes out now
    orologio.avanza(500);
    r.Scarica();   // nothing more to say
    EXPECT_EQ(Testi(log), (QStringList{"line 1: bad start (first)", "line 2: bad start",
                                       "line 1: bad start: 99999 more in the last 1 s, 299997 in all"}));
    EXPECT_EQ(r.Volte(QStringLiteral("line 1: bad start")), 100000);
    EXPECT_EQ(r.Quantita(QStringLiteral("line 1: bad start")), 300000);

    orologio.avanza(2000);
    r.Scrivi(QStringLiteral("line 1: bad start"), QStringLiteral("line 1: bad start (again)"));
    r.Scrivi(QStringLiteral("line 1: bad start"), QStringLiteral("line 1: bad start (again)"));
    orologio.avanza(1000);
    r.Scrivi(QStringLiteral("line 1: bad start"), QStringLiteral("line 1: bad start (third)"));
    EXPECT_EQ(Testi(log).mid(3), (QStringList{"line 1: bad start (again)", "line 1: bad start: 1 more in the last 1 s",
                                              "line 1: bad start (third)"}));
}

} // namespace
} // namespace korb
