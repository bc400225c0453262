/*
 * Checks that log entries wait in memory while the daily file cannot be written and reach it
 * later, in order and once. The tests switch the folder of the single shared Log object and read
 * the files back with TestiNelFile.
 */
#include "platform/Log.h"
#include "tests/support/Supporto.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace korb {
namespace {

// The texts of the entries in the daily files of `cartella`, in order.
QStringList TestiNelFile(const QString& cartella) {
    QStringList testi;
    const QDir dir(cartella);
    // Sorting by name fixes the order of the files, so entries written across midnight do not come
    // back in an arbitrary order.
    for (const QString& nome : dir.entryList({QStringLiteral("korb-*.log")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(nome));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        for (const QString& riga : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            testi << riga.section(QLatin1Char('\t'), 4);
    }
    return testi;
}

// Log is one object for the whole process, so each test must put its folder back. TearDown does so
// before the fixture's members, the temporary folder among them, are destroyed. The reference log
// has to stay declared before cartellaPrima, which is initialised through it.
class LogProva : public ::testing::Test {
protected:
    void TearDown() override { log.ImpostaCartella(cartellaPrima); }

    test::CartellaTemporanea dir;
    test::CatturaLog cattura;
    Log& log = Log::istanza();
    const QString cartellaPrima = log.cartella();
};

TEST_F(LogProva, EntriesThatCouldNotReachTheFileYetAreWrittenLaterInOrderAndOnce) {
    log.ImpostaCartella({});
    log.Scrivi(0, 0, 7, "before the folder is set");
    const QString cartella = dir.percorso("log");
    log.ImpostaCartella(cartella);   // not made yet: the file cannot be opened
    log.Scrivi(0, 0, 0, "while the file cannot be written");
    EXPECT_EQ(log.inAttesa(), 2);
    EXPECT_TRUE(TestiNelFile(cartella).isEmpty());

    ASSERT_TRUE(QDir().mkpath(cartella));
    log.Scrivi(0, 0, 0, "once it can");
    // Setting the same folder again must not write the earlier entries twice; the exact list below
    // would show a repeat.
    log.ImpostaCartella(cartella);
    log.Scrivi(0, 0, 0, "after");
    EXPECT_EQ(log.inAttesa(), 0);
    EXPECT_EQ(TestiNelFile(cartella),
              (QStringList{"before the folder is set", "while the file cannot be written", "once it can", "after"}));
}

TEST_F(LogProva, BeyondWhatTheMemoryHoldsTheOldestWaitingEntriesAreDroppedAndCounted) {
    log.ImpostaCartella({});
    log.Init(100);   // 1000 entries kept
    // 1003 entries against room for 1000 lose the first three, so the file holds one notice plus
    // entries 4 to 1003: 1001 lines.
    for (int i = 1; i <= 1003; ++i) log.Scrivi(0, 0, 0, QStringLiteral("entry %1").arg(i));
    log.ImpostaCartella(dir.percorso());
    const QStringList testi = TestiNelFile(dir.percorso());
    ASSERT_EQ(testi.size(), 1001);
    EXPECT_EQ(testi.first(), "3 older log entries were lost: the log file could not be written");
    EXPECT_EQ(testi.at(1), "entry 4");
    EXPECT_EQ(testi.last(), "entry 1003");
}

} // namespace
} // namespace korb
