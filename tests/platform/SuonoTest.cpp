/*
 * Builds small wave files in a temporary folder and uses them to check the length DurataWave reads
 * from a header and the behaviour of the silent backend. That backend still keeps time: Suona
 * starts a sound, InCorso tells whether it is running, and a sound that does not repeat reports
 * its end through the handler. The fixture collects those reports in fini, and the tests let time
 * pass with test::aspetta before looking at them.
 */
#include "platform/Suono.h"

#include "platform/Impostazioni.h"
#include "tests/support/Supporto.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace korb {

namespace {

// A PCM wave file of `ms` milliseconds, 8 kHz mono 8-bit, with an extra chunk before the data.
QByteArray wave(int ms) {
    // At 8000 one-byte samples a second, a millisecond takes 8 bytes: 100 ms give 800 bytes of
    // data.
    const quint32 dati = quint32(8 * ms);
    QByteArray w;
    const auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); w.append(b, 4); };
    const auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); w.append(b, 2); };
    w += "RIFF";
    // The RIFF size counts what follows it: 4 for "WAVE", 8 + 16 for the format chunk, 8 + 3 + 1
    // for the padded chunk, then 8 plus the data. For 100 ms that is 48 + 800 = 848.
    u32(4 + 8 + 16 + 8 + 3 + 1 + 8 + dati);
    w += "WAVE";
    w += "fmt ";
    u32(16);
    // Format 1 is PCM; the byte rate equals the sample rate because one mono sample is one byte.
    u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
    w += "LIST";
    // The size says 3 although 4 bytes follow: a reader must round odd sizes up to find the next
    // chunk.
    u32(3);
    w += QByteArray("abc\0", 4);   // odd chunk, padded
    w += "data";
    u32(dati);
    // In unsigned 8-bit samples 0x80 is the middle level, that is, silence.
    w += QByteArray(int(dati), char(0x80));
    return w;
}

class SuonoProva : public ::testing::Test {
protected:
    void SetUp() override {
        file("breve.wav", wave(30));
        suono.impostaGestoreFine([this](Suono::Fine f) { fini.push_back(f); });
    }
    // Returns the full path, so a call can stand directly in a table of cases.
    QString file(const char* nome, const QByteArray& contenuto) {
        QFile f(dir.percorso(QString::fromLatin1(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
        return f.fileName();
    }
    QString breve() const { return dir.percorso("breve.wav"); }

    test::CartellaTemporanea dir;
    SuonoSilenzioso suono;
    std::vector<Suono::Fine> fini;
};

} // namespace

TEST(Suono, AudioOffInTheSettingsGivesTheSilentBackend) {
    Impostazioni imp;
    imp.imposta(QStringLiteral("Audio"), QStringLiteral("0"));
    const auto s = CreaSuono(imp);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->silenzioso());
}

TEST(Suono, TheLengthOfAWaveFileComesFromItsHeader) {
    test::CartellaTemporanea dir;
    // A complete header with no data gives 0, which is not the same as nullopt, the answer for a
    // file whose length cannot be told. The cut file's 30 bytes end inside the format chunk: 12 +
    // 8 + 10 of its 16.
    struct Caso { const char* nome; QByteArray contenuto; std::optional<int64_t> atteso; } casi[] = {
        {"a.wav", wave(100), 100},
        {"vuoto.wav", wave(0), 0},
        {"testo.wav", "not a sound at all", std::nullopt},
        {"riff.wav", QByteArray("RIFF\x10\0\0\0AVI LIST\0\0\0\0", 20), std::nullopt},
        {"corto.wav", wave(100).left(30), std::nullopt},   // header cut before the data
    };
    for (const auto& c : casi) {
        QFile f(dir.percorso(QString::fromLatin1(c.nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenuto);
        // Closing writes out what QFile still buffers, so DurataWave sees the whole file.
        f.close();
        EXPECT_EQ(DurataWave(f.fileName()), c.atteso) << c.nome;
    }
    EXPECT_EQ(DurataWave(dir.percorso("manca.wav")), std::nullopt);
}

TEST_F(SuonoProva, ASoundThatDoesNotRepeatReportsItsEndOnce) {
    ASSERT_TRUE(suono.Suona(breve(), false).ok());
    EXPECT_TRUE(suono.InCorso());
    ASSERT_TRUE(test::aspetta([&] { return !fini.empty(); }, 2000));
    EXPECT_FALSE(suono.InCorso());
    // The condition is never met, so this simply lets 100 ms go by, in which a second report would
    // show up.
    test::aspetta([] { return false; }, 100);
    EXPECT_EQ(fini, std::vector<Suono::Fine>{Suono::Fine::Completato});

    // It can be played again after its end.
    ASSERT_TRUE(suono.Suona(breve(), false).ok());
    ASSERT_TRUE(test::aspetta([&] { return fini.size() == 2; }, 2000));
}

TEST_F(SuonoProva, ARepeatingSoundPlaysUntilStoppedAndAStopReportsNoEnd) {
    ASSERT_TRUE(suono.Suona(breve(), true).ok());
    // 200 ms is more than six times the 30 ms of the file, so a sound that did not repeat would be
    // over.
    test::aspetta([] { return false; }, 200);
    EXPECT_TRUE(suono.InCorso());
    suono.Ferma();
    EXPECT_FALSE(suono.InCorso());

    // A non-repeating sound stopped before its end, or replaced by another, reports nothing
    // for itself.
    ASSERT_TRUE(suono.Suona(breve(), false).ok());
    suono.Ferma();
    file("lungo.wav", wave(400));
    ASSERT_TRUE(suono.Suona(breve(), false).ok());
    ASSERT_TRUE(suono.Suona(dir.percorso("lungo.wav"), true).ok());
    // The wait outlasts the 30 ms sound that was replaced; an end still pending from it would
    // appear in fini.
    test::aspetta([] { return false; }, 200);
    EXPECT_TRUE(fini.empty());
    EXPECT_TRUE(suono.InCorso());
}

TEST_F(SuonoProva, AFileThatCannotBePlayedIsRefusedAndNothingPlays) {
    const QString casi[] = {
        QString(), QStringLiteral("  "), dir.percorso("manca.wav"), dir.percorso(""),
        file("testo.wav", "hello"), file("midi.mid", "MThd\0\0\0\x06"),
    };
    for (const QString& f : casi) {
        for (const bool ripeti : {false, true}) {
            EXPECT_FALSE(suono.Suona(f, ripeti).ok()) << f.toStdString();
            EXPECT_FALSE(suono.InCorso()) << f.toStdString();
        }
    }
    // The refusal is told by Suona's result alone; a late report through the handler would arrive
    // during this wait.
    test::aspetta([] { return false; }, 100);
    EXPECT_TRUE(fini.empty());
}

} // namespace korb
