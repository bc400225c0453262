/*
 * Checks when a Temporizzatore runs, from its interval and its enabled state, by letting the event
 * loop deliver ticks. A second test calls scatta directly to check that ticks do not nest and that
 * an exception from the handler ends in the log.
 */
#include "platform/Temporizzatore.h"

#include "tests/support/Supporto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <gtest/gtest.h>

namespace korb {
namespace {

TEST(Temporizzatore, ZeroIntervalStopsAndDisabledNeverRuns) {
    int colpi = 0;
    Temporizzatore t([&] { ++colpi; });
    t.impostaIntervallo(5);
    EXPECT_TRUE(t.attivo());
    t.impostaIntervallo(0);
    EXPECT_FALSE(t.attivo());
    t.impostaIntervallo(5);
    t.abilita(false);
    EXPECT_FALSE(t.attivo());
    // Enabling is enough to resume: the interval of 5 set before abilita(false) is still in force.
    t.abilita(true);
    QElapsedTimer e;
    e.start();
    while (colpi < 3 && e.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(colpi, 3);
}

TEST(Temporizzatore, NestedTickIsSkippedAndAThrowingHandlerIsLogged) {
    test::CatturaLog log;
    int profondita = 0, massimo = 0;
    Temporizzatore* self = nullptr;
    Temporizzatore t([&] {
        // A nested tick let through would bring profondita to 2 and massimo would keep it;
        // skipped, massimo stays at 1.
        massimo = std::max(massimo, ++profondita);
        self->scatta();  // as a nested event loop would deliver a second tick
        --profondita;
        throw std::runtime_error("guasto");
    });
    self = &t;
    t.scatta();
    EXPECT_EQ(massimo, 1);
    EXPECT_EQ(log.totale(), 1);
    t.scatta();  // the guard was released after the exception
    EXPECT_EQ(log.totale(), 2);
}

} // namespace
} // namespace korb
