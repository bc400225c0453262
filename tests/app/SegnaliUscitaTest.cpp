/*
 * Raises the three exit signals against a live SegnaliUscita and checks that its callback runs
 * later, once per signal, and that destroying the object restores the default handlers.
 */
#include "app/SegnaliUscita.h"
#include "tests/support/Supporto.h"

#include <csignal>
#include <gtest/gtest.h>

namespace korb {
namespace {

TEST(SegnaliUscita, EachSignalToEndBecomesOneCallFromTheEventLoopAndTheDefaultsComeBack) {
    int chiamate = 0;
    {
        SegnaliUscita s([&] { ++chiamate; });
        ASSERT_TRUE(s.attivo());
        for (int segnale : {SIGTERM, SIGHUP, SIGINT}) ASSERT_EQ(std::raise(segnale), 0);
        EXPECT_EQ(chiamate, 0) << "nothing is done inside the handler";
        EXPECT_TRUE(test::aspetta([&] { return chiamate == 3; }, 2000));
        // Waits another 50 ms, so a fourth call arriving late would show in the count.
        test::aspetta([] { return false; }, 50);
        EXPECT_EQ(chiamate, 3);
    }
    for (int segnale : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction sa {};
        ASSERT_EQ(::sigaction(segnale, nullptr, &sa), 0);
        EXPECT_EQ(sa.sa_handler, SIG_DFL) << segnale;
    }
}

} // namespace
} // namespace korb
