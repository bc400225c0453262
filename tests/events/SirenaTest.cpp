/*
 * Drives Sirena with a player double that records its calls as text, then compares those calls and
 * the state left behind with what each request should give. Banco joins the double, a small table
 * of slot files and the object under test, and a table case builds a new one so that no sound
 * carries over. SuonoInCorso tells the outcome: the slot playing, 0 for the beep, -1 for silence.
 * BeepRipetuto is -1 while the beep is due to sound again from CicloPrincipale.
 */
#include "events/Sirena.h"

#include "base/Configurazione.h"
#include "base/Suoni.h"
#include "platform/Suono.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// Slots 3, 5 and 7 have files, 9 a file the player refuses, 4 only blanks.
struct Banco {
    Banco() {
        suoni.FileSuoni[3] = "s3.wav";
        suoni.FileSuoni[5] = "s5.wav";
        suoni.FileSuoni[7] = "s7.wav";
        suoni.FileSuoni[9] = "rotto.wav";
        suoni.FileSuoni[4] = "   ";
        finto.nonRiproducibili << "rotto.wav";
    }
    // The order of these members matters: suoni takes cfg, and sirena takes finto and suoni, so
    // each must be built before the one that receives it.
    Configurazione cfg;
    Suoni suoni{cfg};
    SuonoFinto finto;
    Sirena sirena{finto, suoni};
};

struct Avvio {
    int16_t slot;
    // -1 asks for a repeating sound and 0 for a single playing; the recorded Suona call then ends
    // in 1 or 0.
    int16_t ripeti;
};

TEST(Sirena, ASoundStartsOnlyAboveTheOneInProgress) {
    struct Caso {
        const char* nome;
        std::vector<Avvio> avvii;
        QStringList chiamate;
        int16_t inCorso;
        // A beep repeats whatever ripeti says: {0, 0} asks for no repeat and still leaves -1 here.
        // A file sound that starts afterwards brings it back to 0.
        int16_t beepRipetuto;
    } casi[] = {
        {"a file sound from silence", {{5, 0}}, {"Suona s5.wav 0"}, 5, 0},
        {"a lower slot is ignored", {{5, -1}, {3, 0}}, {"Suona s5.wav 1"}, 5, 0},
        {"the same slot is ignored", {{5, -1}, {5, -1}}, {"Suona s5.wav 1"}, 5, 0},
        {"a higher slot stops the one playing and replaces it", {{5, -1}, {7, 0}},
         {"Suona s5.wav 1", "Ferma", "Suona s7.wav 0"}, 7, 0},
        {"a file sound replaces the beep and ends the repeated beep", {{0, 0}, {3, 0}},
         {"Beep", "Suona s3.wav 0"}, 3, 0},
        {"a beep starts only from silence", {{3, 0}, {0, 0}}, {"Suona s3.wav 0"}, 3, 0},
        {"a second beep adds nothing", {{0, 0}, {0, 0}}, {"Beep"}, 0, -1},
        {"a slot without a file is a beep", {{4, 0}}, {"Beep"}, 0, -1},
        {"a slot outside the table is a beep", {{21, 0}, {-3, 0}}, {"Beep"}, 0, -1},
        {"a file the player refuses is a beep", {{9, 0}}, {"Suona rotto.wav 0", "Beep"}, 0, -1},
        {"a refused file replacing a sound leaves the beep", {{3, 0}, {9, 0}},
         {"Suona s3.wav 0", "Ferma", "Suona rotto.wav 0", "Beep"}, 0, -1},
        {"after a refused file a real sound still starts", {{9, 0}, {5, 0}},
         {"Suona rotto.wav 0", "Beep", "Suona s5.wav 0"}, 5, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        test::CatturaLog log;
        Banco b;
        for (const auto& a : c.avvii) b.sirena.AvviaSirena(a.slot, a.slot, a.ripeti);
        EXPECT_EQ(b.finto.chiamate, c.chiamate);
        EXPECT_EQ(b.sirena.SuonoInCorso(), c.inCorso);
        EXPECT_EQ(b.sirena.BeepRipetuto(), c.beepRipetuto);
    }
}

TEST(Sirena, ASlotWithoutAFileIsLookedUpAgainOnEachEvent) {
    Banco b;
    int16_t suonoEv = 4;
    b.sirena.AvviaSirena(suonoEv, suonoEv, 0);
    // The beep stands in for the missing file, but the caller's number must stay 4. Were it turned
    // into 0, the second request would ask for the beep and miss the new file.
    EXPECT_EQ(suonoEv, 4);
    // Once the table gives the slot a file, the same request plays it.
    b.sirena.SpegniSirena();
    b.suoni.FileSuoni[4] = "s4.wav";
    b.sirena.AvviaSirena(suonoEv, suonoEv, 0);
    EXPECT_EQ(b.finto.chiamate.last(), "Suona s4.wav 0");
}

TEST(Sirena, TheBeepRepeatsOnEveryTenthCycleUntilSwitchedOff) {
    Banco b;
    auto cicli = [&](int da, int a) {
        // Dropping the earlier calls keeps the one made by AvviaSirena itself out of the count.
        b.finto.chiamate.clear();
        for (int i = da; i <= a; ++i) b.sirena.CicloPrincipale(i);
        return b.finto.chiamate;
    };
    EXPECT_TRUE(cicli(1, 30).isEmpty()) << "no beep from silence";
    b.sirena.AvviaSirena(0, 0, 0);
    // Cycles 10, 20 and 30 give one beep each; 31 to 39 hold no multiple of ten.
    EXPECT_EQ(cicli(1, 30), QStringList({"Beep", "Beep", "Beep"}));
    EXPECT_TRUE(cicli(31, 39).isEmpty());
    b.sirena.AvviaSirena(5, 5, -1);
    EXPECT_TRUE(cicli(1, 30).isEmpty()) << "a file sound ends the repeated beep";
    b.sirena.SpegniSirena();
    b.sirena.AvviaSirena(4, 4, 0);
    b.sirena.SpegniSirena();
    EXPECT_TRUE(cicli(1, 30).isEmpty()) << "the switch-off ends the repeated beep";
}

TEST(Sirena, SwitchOffAndTheEndOfANonRepeatingSoundReturnToSilence) {
    struct Caso {
        const char* nome;
        int16_t slot;
        int16_t ripeti;
        bool spegni;      // switched off, else the sound plays to its end
        int16_t inCorso;  // afterwards
        QStringList poi;  // calls of a later slot-3 event
    } casi[] = {
        {"switch-off of a repeating sound", 7, -1, true, -1, {"Suona s3.wav 0"}},
        {"switch-off of the beep", 0, 0, true, -1, {"Suona s3.wav 0"}},
        {"end of a sound played once", 7, 0, false, -1, {"Suona s3.wav 0"}},
        {"a repeating sound does not end by itself", 7, -1, false, 7, {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Banco b;
        b.sirena.AvviaSirena(c.slot, c.slot, c.ripeti);
        if (c.spegni) b.sirena.SpegniSirena();
        else b.finto.concludi();
        EXPECT_EQ(b.sirena.SuonoInCorso(), c.inCorso);
        EXPECT_EQ(b.sirena.BeepRipetuto(), 0);
        // SpegniSirena stops the player even in the beep case, where no file was playing.
        if (c.spegni) {
            EXPECT_EQ(b.finto.chiamate.last(), "Ferma");
        }
        b.finto.chiamate.clear();
        // Slot 3 probes what is left: it starts from silence, but is ignored while slot 7 still
        // repeats.
        b.sirena.AvviaSirena(3, 3, 0);
        EXPECT_EQ(b.finto.chiamate, c.poi);
    }
}

// A stand-in whose player gives up on a file after starting it.
class SuonoCheCede : public SuonoFinto {
public:
    void cede() { notificaFine(Fine::NonRiproducibile); }
};

TEST(Sirena, ASoundThePlayerGivesUpOnIsABeep) {
    Configurazione cfg;
    Suoni suoni{cfg};
    suoni.FileSuoni[5] = "s5.wav";
    SuonoCheCede suono;
    Sirena sirena{suono, suoni};
    test::CatturaLog log;
    sirena.AvviaSirena(5, 5, -1);
    // The start had succeeded, so slot 5 was in progress. Giving up later must end in the same
    // state as a refusal at the start.
    suono.cede();
    EXPECT_EQ(suono.chiamate, QStringList({"Suona s5.wav 1", "Beep"}));
    EXPECT_EQ(sirena.SuonoInCorso(), 0);
    EXPECT_EQ(sirena.BeepRipetuto(), -1);
    EXPECT_EQ(log.conta("AvviaSirena"), 1);
}

} // namespace
} // namespace korb
