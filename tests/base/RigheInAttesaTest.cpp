#include "base/RigheInAttesa.h"
#include "tests/support/Supporto.h"

#include <QSet>
#include <gtest/gtest.h>

namespace korb {
namespace {

RigaInAttesa riga(int n) { return {QStringLiteral("eventi"), {{QStringLiteral("TipoEvento"), n}}}; }

TEST(RigheInAttesa, WritesInOrderOfArrivalAndLogsOncePerSpell) {
    test::CatturaLog log;
    QSet<int> rifiutate;   // rows the writer cannot store for now
    QList<int> scritte;
    RigheInAttesa righe("eventi", [&](const RigaInAttesa& r) {
        const int n = r.campi.first().second.toInt();
        if (rifiutate.contains(n) || rifiutate.contains(0)) return false;
        scritte << n;
        return true;
    });

    EXPECT_TRUE(righe.scrivi(riga(1)));
    rifiutate = {0};   // nothing can be written
    EXPECT_FALSE(righe.scrivi(riga(2)));
    EXPECT_FALSE(righe.scrivi(riga(3)));
    EXPECT_FALSE(righe.riprova());
    EXPECT_EQ(righe.inAttesa(), 2);
    EXPECT_EQ(log.conta("righe in attesa eventi"), 1);

    rifiutate.clear();
    EXPECT_TRUE(righe.scrivi(riga(4)));   // only after the two that wait
    EXPECT_EQ(scritte, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(righe.inAttesa(), 0);
    ASSERT_EQ(log.conta("righe scritte eventi"), 1);
    EXPECT_EQ(log.voci().back().numero, 3);
    EXPECT_TRUE(righe.riprova());
    EXPECT_EQ(log.totale(), 2);

    // A second spell is logged again, and a row that fails holds back one that could be written.
    rifiutate = {5};
    EXPECT_FALSE(righe.scrivi(riga(5)));
    EXPECT_FALSE(righe.scrivi(riga(6)));
    EXPECT_EQ(scritte, (QList<int>{1, 2, 3, 4}));
    rifiutate.clear();
    EXPECT_TRUE(righe.riprova());
    EXPECT_EQ(scritte, (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(log.conta("righe in attesa eventi"), 2);
    EXPECT_EQ(log.conta("righe scritte eventi"), 2);
}

} // namespace
} // namespace korb
