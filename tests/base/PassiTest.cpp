/*
 * Exercises two base helpers against a captured log. Passi runs its steps one after another,
 * remembers the latest failure and writes a single entry when it goes out of scope, so each Passi
 * sits in its own block and the log is counted after the closing brace. TabellaUno is tested for
 * positions counted from 1 and for neutral results outside them.
 */
#include "base/RegErrore.h"
#include "base/TabellaUno.h"

#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

TEST(Passi, EveryStepRunsAndOneEntryCarriesTheLastError) {
    test::CatturaLog log;
    std::vector<int> eseguiti;
    {
        Passi p("error LoadProva");
        p.passo([&] { eseguiti.push_back(1); return Esito::errore(3024, "primo"); });
        p.passo([&] { eseguiti.push_back(2); throw std::runtime_error("secondo"); });
        // The last failure gives the number: 3186 replaces 3024 and the exception's error, and the
        // successful fourth step does not clear it.
        p.passo([&] { eseguiti.push_back(3); return Esito::errore(3186, "terzo"); });
        p.passo([&] { eseguiti.push_back(4); });
        EXPECT_TRUE(p.fallito());
    }
    EXPECT_EQ(eseguiti, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.voci().front().numero, 3186);
    EXPECT_EQ(log.voci().front().testo, "error LoadProva");
}

TEST(Passi, NothingIsLoggedWithoutAnErrorOrAfterRegistering) {
    test::CatturaLog log;
    {
        Passi p("error Niente");
        p.passo([] { return true; });
        p.passo([] { return Esito::riuscito(); });
    }
    EXPECT_EQ(log.totale(), 0);
    {
        Passi p("error Una");
        p.passo([] { return false; });
        p.registra();   // logged now, and the pending error is cleared
        EXPECT_FALSE(p.fallito());
    }
    EXPECT_EQ(log.totale(), 1);
}

TEST(TabellaUno, OutOfRangeIsLoggedAndNeutral) {
    test::CatturaLog log;
    TabellaUno<int> t;
    EXPECT_EQ(t.aggiungi(7), 1);
    EXPECT_EQ(t.aggiungi(9), 2);
    EXPECT_EQ(*t.at(2), 9);
    EXPECT_EQ(t.valore(1), 7);
    EXPECT_EQ(log.totale(), 0);
    for (int i : {0, 3, -1}) EXPECT_EQ(t.at(i, "GetProva"), nullptr);
    EXPECT_EQ(t.valore(5, "GetProva"), 0);
    // Three calls of at plus one of valore, each with its own entry.
    EXPECT_EQ(log.conta("GetProva"), 4);
}

} // namespace
} // namespace korb
