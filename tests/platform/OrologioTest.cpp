/*
 * Compares the clock's texts with what Qt writes for the same moment, first through the free
 * functions, then through a clock moved by hand, and last through the system clock. Real time
 * cannot be stopped, so the system clock is read between two readings of the current time. That
 * last test also changes TZ for the whole process and puts it back before it ends.
 */
#include "platform/Orologio.h"

#include <QThread>
#include <gtest/gtest.h>

#include <ctime>

namespace korb {
namespace {

TEST(Orologio, TimeTextsAreWhatQtWouldWrite) {
    // Seconds are cut, not rounded: 23:59:59.999 must still give 23:59.
    const QDateTime casi[] = {
        QDateTime(QDate(2026, 12, 19), QTime(14, 5)),   QDateTime(QDate(2027, 1, 1), QTime(0, 0)),
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)), QDateTime(QDate(1, 1, 1), QTime(9, 9)),
        QDateTime(QDate(999, 10, 31), QTime(10, 10)),   QDateTime(QDate(9999, 12, 31), QTime(23, 59)),
        QDateTime(QDate(10000, 1, 1), QTime(1, 2)),     QDateTime(QDate(-44, 3, 15), QTime(12, 0)),
        QDateTime(),
    };
    for (const QDateTime& q : casi) {
        EXPECT_EQ(TestoOraData(q), q.toString(QStringLiteral("hh:mmddMMyyyy")).toLatin1()) << q.toString().toStdString();
        EXPECT_EQ(TestoOra(q.time()), q.time().toString(QStringLiteral("hh:mm")));
    }
    EXPECT_EQ(TestoOraData(QDateTime(QDate(2026, 3, 4), QTime(7, 8))), QByteArray("07:0804032026"));
    EXPECT_TRUE(TestoOraData(QDateTime()).isEmpty());
    EXPECT_TRUE(TestoOra(QTime()).isEmpty());
}

TEST(Orologio, FakeClockTextFollowsTheFakeTime) {
    OrologioFinto o(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30)));
    EXPECT_EQ(o.testoAdesso(), QByteArray("23:5931122026"));
    // 30 s after 23:59:30 is exactly midnight, where day, month and year all turn.
    o.avanza(30'000);
    EXPECT_EQ(o.testoAdesso(), QByteArray("00:0001012027"));
}

// The system clock keeps its text for a while: it must still be the text of the moment it is
// asked, and follow a change of the time zone within a second.
TEST(Orologio, SystemClockTextIsTheCurrentOne) {
    const Orologio& o = Orologio::sistema();
    const auto attuale = [&] {
        for (;;) {
            const QByteArray prima = TestoOraData(QDateTime::currentDateTime());
            const QByteArray t = o.testoAdesso();
            const QByteArray dopo = TestoOraData(QDateTime::currentDateTime());
            if (prima == dopo) return std::pair(t, prima);   // not across a minute's end
        }
    };
    for (int i = 0; i < 1000; ++i) {
        const auto [t, atteso] = attuale();
        ASSERT_EQ(t, atteso);
    }

    const QByteArray tz = qgetenv("TZ");
    // qgetenv gives an empty array both for an unset TZ and for an empty one, so this flag decides
    // which of the two to restore.
    const bool c_era = qEnvironmentVariableIsSet("TZ");
    const auto zona = [](const char* z) {
        qputenv("TZ", z);
        tzset();
    };
    zona("UTC");
    QThread::msleep(1100);
    const auto [utc, attesoUtc] = attuale();
    EXPECT_EQ(utc, attesoUtc);
    zona("Asia/Kolkata");   // 5 h 30 ahead: not the same minute text
    QThread::msleep(1100);
    const auto [india, attesoIndia] = attuale();
    EXPECT_EQ(india, attesoIndia);
    // Both texts compared above come from this process's zone, so this line is what proves that
    // the zone did change.
    EXPECT_NE(india, utc);
    if (c_era) qputenv("TZ", tz);
    else qunsetenv("TZ");
    tzset();
    // Outlasts the kept text, so that a later test in this process does not get Kolkata's.
    QThread::msleep(1100);
}

} // namespace
} // namespace korb
