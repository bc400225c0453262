/*
 * Checks the fixed-width event string from building to queueing to splitting it back into fields.
 * A time text is read in three ways that have to agree: LeggiOraeData gives a time or nothing,
 * GetOraeData fills the unusable parts from the clock and logs a malformed text, and the queue
 * fills the same parts without logging. Where a part falls back, the test clock stands at 23:07 on
 * 21/12/2026, which makes the result predictable.
 */
#include "events/StringaEvento.h"

#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

TEST(StringaEvento, StringsAreBuiltExactly) {
    OrologioFinto orologio(QDateTime(QDate(2026, 12, 21), QTime(23, 7)));
    // The key is passed before the type, but the string puts the type first: 'N', 5, 12, 12, 0
    // becomes N 12 005 00012 00, then 13 characters of time and a closing 1.
    struct Caso { const char* ora; char tipo; int chiave, evento, zona, aux; const char* atteso; } casi[] = {
        {"14:05191220261", 'N', 5, 12, 12, 0, ""},  // 14 characters: not a time text, so "now"
        {"14:0519122026", 'N', 5, 12, 12, 0, "N12005000120014:05191220261"},
        {"140519122026", 'N', 5, 12, 12, 0, "N12005000120014:05191220261"},
        {"", 'R', 7, 3, 0, 0, "R03007000000023:07211220261"},
        // Each part the text does not give comes from the clock, the other stays the text's.
        {"25:0019122026", 'R', 7, 3, 0, 0, "R03007000000023:07191220261"},   // no hour 25
        {"14x0519122026", 'R', 7, 3, 0, 0, "R03007000000023:07191220261"},   // no colon
        {"14:0531022026", 'N', 1, 1, 0, 0, "N01001000000014:05211220261"},   // no 31 February either way
        {"14053102202x", 'N', 1, 1, 0, 0, "N01001000000014:05211220261"},
        {"14:0512252026", 'N', 1, 1, 0, 0, "N01001000000014:05251220261"},   // month 25: day and month swapped
        {"140512252026", 'N', 1, 1, 0, 0, "N01001000000014:05251220261"},
        {"14:0503042026", 'N', 1, 1, 0, 0, "N01001000000014:05030420261"},   // a date as it is is never swapped
        {"99:9931132026", 'N', 1, 1, 0, 0, "N01001000000023:07211220261"},
        {"09:0101012027", 'U', 999, 55, 99999, 99, "U55999999999909:01010120271"},
        {"09:0101012027", 'N', 3, 38, 21105, 12, "N38003211051209:01010120271"},
    };
    for (const auto& c : casi) {
        CodaEventi q(orologio);
        ASSERT_TRUE(q.AddEventoInCoda(QByteArrayView(c.ora), c.tipo, c.chiave, c.evento, c.zona, c.aux));
        const QByteArray s = q.Pesca();
        EXPECT_EQ(s.size(), LunghezzaStringaEvento);
        // An empty atteso means that only the time is compared. It starts at position 13, after 1
        // + 2 + 3 + 5 + 2 characters of letter, type, key, zone and auxiliary.
        if (*c.atteso) EXPECT_EQ(s, QByteArray(c.atteso)) << c.ora;
        else EXPECT_EQ(s.mid(13), QByteArray("23:07211220261")) << c.ora;
    }
}

// Texts read in turn, more of them than the readings kept, each time gives its own time.
TEST(StringaEvento, TimeTextsReadInTurnGiveEachItsOwnTime) {
    // An invalid letto means the reading gives nothing, yet the string still gets a time: hour 25
    // is replaced by 23:07 while 19/12/2026 is kept. In 12132025 the month would be 13, so day and
    // month are swapped to give 13/12/2025.
    struct Caso { const char* testo; QDateTime letto; const char* nellaStringa; } casi[] = {
        {"14:0519122026", QDateTime(QDate(2026, 12, 19), QTime(14, 5)), "14:0519122026"},
        {"140519122026", QDateTime(QDate(2026, 12, 19), QTime(14, 5)), "14:0519122026"},
        {"25:0019122026", QDateTime(), "23:0719122026"},
        {"00:0001012027", QDateTime(QDate(2027, 1, 1), QTime(0, 0)), "00:0001012027"},
        {"14:0531022026", QDateTime(), "14:0521122026"},
        {"23:5929022024", QDateTime(QDate(2024, 2, 29), QTime(23, 59)), "23:5929022024"},
        {"08:3012132025", QDateTime(QDate(2025, 12, 13), QTime(8, 30)), "08:3013122025"},
    };
    // Mixes a text read twice running with texts that come back after others, so a reading kept
    // for one text and given for another would show.
    const int ordine[] = {0, 0, 1, 2, 0, 3, 3, 2, 4, 5, 0, 4, 1, 6, 5, 2, 3, 0, 6, 1};
    for (int i : ordine) {
        const auto q = LeggiOraeData(QByteArrayView(casi[i].testo));
        EXPECT_EQ(q.value_or(QDateTime()), casi[i].letto) << casi[i].testo;
    }
    OrologioFinto orologio(QDateTime(QDate(2026, 12, 21), QTime(23, 7)));
    for (int i : ordine) {
        CodaEventi q(orologio);
        ASSERT_TRUE(q.NuovoEvento(QByteArrayView(casi[i].testo), 5, 12, 12, 0));
        EXPECT_EQ(q.Pesca(), "N120050001200" + QByteArray(casi[i].nellaStringa) + "1") << casi[i].testo;
    }
}

// The archive and the printer read the time through GetOraeData, which logs a text that lacked
// a part; the event string takes the same parts and reports nothing.
TEST(StringaEvento, GetOraeDataFallsBackPartByPartAndLogsOnlyAMalformedText) {
    OrologioFinto orologio(QDateTime(QDate(2026, 12, 21), QTime(23, 7)));
    // The first two texts lack the length of a time text and simply mean now, so nothing is
    // logged. A log entry is due when the length fits but a part is unusable: 12:60 falls back to
    // 23:07 while 15/03/2001 stays. A swapped day and month is not logged.
    struct Caso { const char* testo; QDateTime atteso; bool registrato; } casi[] = {
        {"", QDateTime(QDate(2026, 12, 21), QTime(23, 7)), false},
        {"1230", QDateTime(QDate(2026, 12, 21), QTime(23, 7)), false},
        {"123015032001", QDateTime(QDate(2001, 3, 15), QTime(12, 30)), false},
        {"12:3003152001", QDateTime(QDate(2001, 3, 15), QTime(12, 30)), false},
        {"12:3031022001", QDateTime(QDate(2026, 12, 21), QTime(12, 30)), true},
        {"12:6015032001", QDateTime(QDate(2001, 3, 15), QTime(23, 7)), true},
        {"ab:cdefghijkl", QDateTime(QDate(2026, 12, 21), QTime(23, 7)), true},
    };
    for (const auto& c : casi) {
        test::CatturaLog log;
        EXPECT_EQ(GetOraeData(QByteArrayView(c.testo), orologio), c.atteso) << c.testo;
        ASSERT_EQ(log.totale(), c.registrato ? 1 : 0) << c.testo << ": " << log.riassunto().toStdString();
        if (c.registrato) {
            EXPECT_TRUE(log.voci().front().testo.startsWith("GetOraeData: \"" + QString(c.testo) + "\""));
        }
        CodaEventi q(orologio);
        ASSERT_TRUE(q.NuovoEvento(QByteArrayView(c.testo), 5, 12, 12, 0));
        EXPECT_EQ(q.Pesca(), "N120050001200" + TestoOraData(c.atteso) + "1") << c.testo;
        EXPECT_EQ(log.totale(), c.registrato ? 1 : 0) << c.testo;
    }
}

TEST(StringaEvento, AValueThatDoesNotFitIsRefusedAndNothingIsQueued) {
    test::CatturaLog log;
    CodaEventi q;
    // Every case breaks one field: 1000 needs four digits where the key has three, 100000 needs
    // six where the zone has five, and a negative number has no form at all. Writing such a value
    // would shift the fields after it.
    struct Caso { int chiave, evento, zona, aux; } casi[] = {
        {1000, 12, 0, 0}, {-1, 12, 0, 0}, {5, 100, 0, 0}, {5, 12, 100000, 0}, {5, 12, -3, 0}, {5, 12, 0, 100},
    };
    for (const auto& c : casi) EXPECT_FALSE(q.NuovoEvento({}, c.chiave, c.evento, c.zona, c.aux));
    EXPECT_EQ(q.NumVoci(), 0);
    EXPECT_EQ(log.totale(), 6);
    EXPECT_TRUE(log.voci().front().testo.startsWith("AddEventoInCoda"));
}

TEST(StringaEvento, ZoneCodesSplit) {
    struct Caso { int16_t codice, slot, linea, modulo, zona; } casi[] = {
        {0, 0, 0, 0, 0}, {345, 0, 0, 3, 345}, {1005, 1, 0, 0, 5}, {11201, 1, 1, 3, 1}, {21105, 1, 2, 2, 5},
        {999, 0, 0, 9, 999}, {7208, 7, 0, 2, 8},
    };
    for (const auto& c : casi) {
        // Goes in as the whole code and comes back as the zone. The -1 values show whether the
        // other outputs were really written.
        int16_t z = c.codice, s = -1, l = -1, m = -1;
        ScomponiCodiceZona(z, s, l, m);
        EXPECT_EQ(std::tuple(s, l, m, z), std::tuple(c.slot, c.linea, c.modulo, c.zona)) << c.codice;
    }
}

TEST(StringaEvento, TheQueueNeverLosesAnEvent) {
    test::CatturaLog log;
    CodaEventi q;
    // The remainder keeps the key within three digits. The first event has key 0 and the second
    // key 1, so losing the oldest would put key 1 at the front.
    for (int i = 0; i < 1001; ++i) ASSERT_TRUE(q.NuovoEvento("09:0101012027", i % 1000, 12, i % 100, 0));
    EXPECT_EQ(q.NumVoci(), 1001);
    // 1001 entries against room for 1000: the free places go below zero instead of the event being
    // refused.
    EXPECT_EQ(q.PostiLiberi(), -1);
    EXPECT_EQ(log.totale(), 1);   // past the capacity
    EXPECT_EQ(LeggiStringaEvento(q.Pesca())->chiave, 0);   // the oldest is still there
    EXPECT_EQ(log.totale(), 2);   // back within it
}

TEST(StringaEvento, FieldsReadBack) {
    const auto c = LeggiStringaEvento("N38003211051209:01010120271");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->tipo, 'N');
    EXPECT_EQ(c->tipoEvento, 38);
    EXPECT_EQ(c->chiave, 3);
    EXPECT_EQ(c->codiceZona, 21105);
    EXPECT_EQ(c->ausiliario, 12);
    // The closing digit of the string is not part of the time text.
    EXPECT_EQ(c->oraData, "09:0101012027");
    // Both are refused as a whole: the first ends after 14 of the 27 characters, the second has an
    // x among the digits of the key.
    EXPECT_FALSE(LeggiStringaEvento("N3800321105120"));
    EXPECT_FALSE(LeggiStringaEvento("N3800x211051209:01010120271"));
}

} // namespace
} // namespace korb
