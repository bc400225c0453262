/*
 * Checks the siren window and its work with Sirena, which chooses the slot to sound, and with the
 * player underneath. SetSirena only stores the file, device and repeat flag; PlaySirena passes
 * them on, and the end of a play travels back up to Sirena, which restarts the sound or falls
 * silent. Most tests use a fake player that records its calls as text, so the expected lists also
 * fix their order. The last one plays real files on a timer.
 */
#include "events/SirenaFrm.h"

#include "base/Configurazione.h"
#include "base/Suoni.h"
#include "events/Sirena.h"
#include "platform/Suono.h"
#include "tests/support/Supporto.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace korb {
namespace {

// A player that reports the end of every play, also of a repeating one (it does not loop by
// itself), and can lose a file between two plays.
class LettoreCheFinisce : public SuonoFinto {
public:
    // Ends the play at the moment the test chooses, through the same notification a player gives
    // when a file runs out.
    void finisce() { notificaFine(Fine::Completato); }
};

// Sirena refers to the player and the sounds, so both are declared before it. Slots 3 and 5 give a
// lower and a higher one to compare; the fake player needs no such files on disk.
struct Banco {
    Banco() {
        suoni.FileSuoni[3] = "s3.wav";
        suoni.FileSuoni[5] = "s5.wav";
    }
    Configurazione cfg;
    Suoni suoni{cfg};
    LettoreCheFinisce lettore;
    Sirena sirena{lettore, suoni};
};

TEST(SirenaFrm, IsMadeWhenTheSirenIsFirstSwitchedOffAndKept) {
    Banco b;
    EXPECT_FALSE(b.sirena.finestraCreata());
    b.sirena.SpegniSirena();
    ASSERT_TRUE(b.sirena.finestraCreata());
    SirenaFrm* prima = &b.sirena.finestra();
    b.sirena.AvviaSirena(5, 5, 0);
    b.sirena.SpegniSirena();
    EXPECT_EQ(&b.sirena.finestra(), prima);
    // The first "Ferma" comes from switching off a siren that was not sounding: the player is
    // stopped all the same.
    EXPECT_EQ(b.lettore.chiamate, QStringList({"Ferma", "Suona s5.wav 0", "Ferma"}));
}

TEST(SirenaFrm, SetSirenaForcesWaveAudioOnlyForType0) {
    struct Caso {
        const char* nome;
        std::vector<int16_t> tipi;   // successive SetSirena calls
        // The device is sticky: type 0 sets it and type 3 leaves it alone, so {0, 3} still ends
        // with "WaveAudio".
        const char* dispositivo;
    } casi[] = {
        {"type 0", {0}, "WaveAudio"},
        {"type 3 on a fresh player", {3}, ""},
        {"type 3 after a wave sound keeps the device", {0, 3}, "WaveAudio"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        SuonoFinto lettore;
        SirenaFrm f(lettore);
        for (int16_t t : c.tipi) f.SetSirena(QStringLiteral("a.mid"), t, -1);
        EXPECT_EQ(f.DeviceType(), QString::fromLatin1(c.dispositivo));
        EXPECT_EQ(f.FileName(), "a.mid");
        EXPECT_EQ(f.Ripeti(), -1);
        EXPECT_TRUE(lettore.chiamate.isEmpty()) << "SetSirena plays nothing";
    }
}

TEST(SirenaFrm, PlayStopAndTheModeTheyLeave) {
    SuonoFinto lettore;
    SirenaFrm f(lettore);
    EXPECT_EQ(f.CheckSirena(), SirenaFrm::Modo::Fermo);
    f.SetSirena(QStringLiteral("s.wav"), 0, 0);
    EXPECT_TRUE(f.PlaySirena().ok());
    EXPECT_EQ(f.CheckSirena(), SirenaFrm::Modo::InRiproduzione);
    EXPECT_TRUE(f.PlaySirena().ok()) << "a second play starts the file again from its start";
    f.StopSirena();
    EXPECT_EQ(f.CheckSirena(), SirenaFrm::Modo::Fermo);
    f.PlaySirena();
    f.ChiudiSirena();
    EXPECT_EQ(f.CheckSirena(), SirenaFrm::Modo::Fermo);
    // The second play sends no "Ferma" before it, and closing stops the player just as StopSirena
    // does. The final number is the repeat flag.
    EXPECT_EQ(lettore.chiamate, QStringList({"Suona s.wav 0", "Suona s.wav 0", "Ferma", "Suona s.wav 0", "Ferma"}));
    lettore.nonRiproducibili << "s.wav";
    EXPECT_FALSE(f.PlaySirena().ok());
    EXPECT_EQ(f.CheckSirena(), SirenaFrm::Modo::Fermo);
}

TEST(SirenaFrm, TheEndOfAPlayLoopsARepeatingSoundAndSilencesAnyOther) {
    struct Caso {
        const char* nome;
        int16_t ripeti;
        bool fileSparito;       // the file cannot be played any more when the play ends
        QStringList poi;        // player calls at the end
        // -1 is silence and 0 the beep.
        int16_t inCorso;
        int16_t beepRipetuto;
        int log;
    } casi[] = {
        {"a repeating sound starts again", -1, false, {"Suona s5.wav 1"}, 5, 0, 0},
        {"a sound played once returns to silence", 0, false, {}, -1, 0, 0},
        {"a repeating sound whose file is gone becomes the beep", -1, true, {"Suona s5.wav 1", "Beep"}, 0, -1, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        test::CatturaLog log;
        Banco b;
        b.sirena.AvviaSirena(5, 5, c.ripeti);
        ASSERT_EQ(b.sirena.SuonoInCorso(), 5);
        // The file is lost only after the first play has started, so it is the restart that fails.
        // The player is asked once more, then the beep takes over and is marked as repeating.
        if (c.fileSparito) b.lettore.nonRiproducibili << "s5.wav";
        b.lettore.chiamate.clear();
        b.lettore.finisce();
        EXPECT_EQ(b.lettore.chiamate, c.poi);
        EXPECT_EQ(b.sirena.SuonoInCorso(), c.inCorso);
        EXPECT_EQ(b.sirena.BeepRipetuto(), c.beepRipetuto);
        EXPECT_EQ(log.conta("AvviaSirena"), c.log) << log.riassunto().toStdString();
    }
}

TEST(SirenaFrm, ALaterEventOfALowerSlotSoundsAfterASoundPlayedOnce) {
    Banco b;
    b.sirena.AvviaSirena(5, 5, 0);
    b.sirena.AvviaSirena(3, 3, 0);
    EXPECT_EQ(b.sirena.SuonoInCorso(), 5) << "lower than the sound playing";
    // Without this end slot 5 would still hold the player and the second request for slot 3 would
    // be turned down like the first.
    b.lettore.finisce();
    b.lettore.chiamate.clear();
    b.sirena.AvviaSirena(3, 3, 0);
    EXPECT_EQ(b.lettore.chiamate, QStringList({"Suona s3.wav 0"}));
    EXPECT_EQ(b.sirena.SuonoInCorso(), 3);
}

TEST(SirenaFrm, TheSoundTypeOfTheSlotReachesThePlayer) {
    Banco b;
    // Type 3 has to come first, on a fresh window: after a wave sound the device would already be
    // set and the empty text could not be seen.
    b.suoni.TipiSuoni[5] = 3;
    b.sirena.AvviaSirena(5, 5, 0);
    EXPECT_EQ(b.sirena.finestra().DeviceType(), "") << "type 3 does not force wave audio";
    // Slot 3 is lower than slot 5, so it would not start while 5 is sounding.
    b.sirena.SpegniSirena();
    b.sirena.AvviaSirena(3, 3, 0);
    EXPECT_EQ(b.sirena.finestra().DeviceType(), "WaveAudio");
}

// A PCM wave file of `ms` milliseconds, 8 kHz mono 8-bit.
QByteArray wave(int ms) {
    // 8000 one-byte samples a second make 8 bytes a millisecond: 40 ms gives 320 bytes.
    const quint32 dati = quint32(8 * ms);
    QByteArray w;
    const auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); w.append(b, 4); };
    const auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); w.append(b, 2); };
    w += "RIFF";
    // The RIFF size leaves out its own 8-byte header: "WAVE", the fmt header and body, the data
    // header and the samples. For 40 ms that is 36 + 320 = 356.
    u32(4 + 8 + 16 + 8 + dati);
    w += "WAVE";
    w += "fmt ";
    u32(16);
    u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
    w += "data";
    u32(dati);
    // Samples of 8 bits are unsigned, so 0x80 is the middle level, which is silence.
    w += QByteArray(int(dati), char(0x80));
    return w;
}

// Through the silent platform player, which plays a file for its length on a real timer.
TEST(SirenaFrm, WithThePlatformPlayerASoundEndsAndAMidiFileIsABeep) {
    test::CartellaTemporanea dir;
    auto scrivi = [&](const char* nome, const QByteArray& dati) {
        QFile f(dir.percorso(QString::fromLatin1(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
        return f.fileName();
    };
    Configurazione cfg;
    Suoni suoni{cfg};
    suoni.FileSuoni[7] = scrivi("breve.wav", wave(40));
    suoni.FileSuoni[2] = scrivi("lungo.wav", wave(60000));
    // The length is given because the text holds zero bytes; without it the array would end after
    // "MThd".
    suoni.FileSuoni[9] = scrivi("brano.mid", QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14));
    suoni.TipiSuoni[9] = 3;
    SuonoSilenzioso lettore;
    Sirena sirena{lettore, suoni};
    sirena.SpegniSirena();

    sirena.AvviaSirena(7, 7, 0);
    EXPECT_EQ(sirena.finestra().CheckSirena(), SirenaFrm::Modo::InRiproduzione);
    // The sound lasts 40 ms; the 5000 ms are only the limit for a slow machine.
    ASSERT_TRUE(test::aspetta([&] { return sirena.SuonoInCorso() == Sirena::Silenzio; }, 5000));
    EXPECT_EQ(sirena.finestra().CheckSirena(), SirenaFrm::Modo::Fermo);

    // A minute of sound cannot run out before the check below, so slot 2 is surely still playing
    // there.
    sirena.AvviaSirena(2, 2, 0);
    EXPECT_EQ(sirena.SuonoInCorso(), 2) << "a lower slot starts once the sound before ended";
    sirena.SpegniSirena();

    test::CatturaLog log;
    sirena.AvviaSirena(9, 9, 0);
    EXPECT_EQ(sirena.SuonoInCorso(), Sirena::SlotBeep);
    // The sound was asked for once (0), yet the beep that replaces it repeats.
    EXPECT_EQ(sirena.BeepRipetuto(), -1);
    EXPECT_EQ(log.conta("AvviaSirena"), 1);
}

} // namespace
} // namespace korb
