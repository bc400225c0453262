/*
 * Drives Stampa against files in a temporary data folder. A test points a printer number at a
 * destination, opens a job with Apri, adds text with Riga, ends it with Chiudi and compares the
 * file's bytes. Readiness comes back through Apri's second argument as -1 or 0, and failures are
 * counted as entries of message 22 in the captured log. The last two tests change destinations
 * through the settings window, first with nothing to store them in, then with a cfg.MDB that a
 * second Stampa reads back.
 */
#include "platform/Stampa.h"

#include "platform/Database.h"

#include "platform/FrmImpostaStampanti.h"
#include "tests/support/Supporto.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace korb {

namespace {

// Printer 3 prints to a file of the data folder.
class StampaProva : public ::testing::Test {
protected:
    // The log is emptied last, so that entries made while the folder and the destination are set
    // do not count in a test's expected totals.
    void SetUp() override {
        stampa.ImpostaCartellaDati(dir.percorso());
        destinazione(3, QStringLiteral("file:stampa3.txt"));
        Log::istanza().svuota();
    }
    // Changes one entry of imp and hands the whole object over again, so destinations set earlier
    // for other printers remain in it.
    void destinazione(int n, const QString& d) {
        imp.imposta(QStringLiteral("Stampante%1").arg(n), d);
        stampa.ImpostaImpostazioni(imp);
    }
    // A file that cannot be opened gives the marker "<no file>", which tells a missing file from
    // an empty one when a comparison fails.
    QByteArray stampato(const QString& nome = QStringLiteral("stampa3.txt")) const {
        QFile f(dir.percorso(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    // The text must match in full, so entries of "Stampa" (printer not usable) and of
    // "Stampa.Riga" (line without a job) are counted apart.
    int voci22(int numero, const QString& testo) const {
        int n = 0;
        for (const VoceLog& v : log.voci()) n += v.messaggio == 22 && v.numero == numero && v.testo == testo;
        return n;
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    Impostazioni imp;
    Stampa stampa;
};

// The arguments of one Riga call: fineRiga -1 ends the line after the text, 0 leaves it open for
// the next call.
struct Chiamata {
    int16_t colonna;
    const char* testo;
    int16_t fineRiga;
};

} // namespace

TEST_F(StampaProva, ComposesLinesByColumnAsTheClassicPrintDid) {
    // Columns count from 1. "Zone 5" fills columns 1 to 6, so text asked for at column 40 needs 39
    // - 6 = 33 spaces before it.
    const QByteArray a39 = QByteArray(39 - 6, ' ');
    // After "abc" the line stands at column 4, so asking for column 4 adds no space. After
    // "abcdef" it stands at 7, so column 3 ends that line and X follows two spaces on the next.
    struct Caso {
        const char* nome;
        std::vector<Chiamata> righe;
        QByteArray atteso;
    } casi[] = {
        {"column 0 continues the line", {{0, "Code ", 0}, {0, "12", -1}}, "Code 12\n"},
        {"an explicit column pads", {{0, "Zone 5", 0}, {40, "Sector 2", -1}}, "Zone 5" + a39 + "Sector 2\n"},
        {"the column where the line stands", {{0, "abc", 0}, {4, "d", -1}}, "abcd\n"},
        {"a column already passed starts a new line", {{0, "abcdef", 0}, {3, "X", -1}}, "abcdef\n  X\n"},
        {"column 1 on a new line", {{1, "A", -1}, {1, "B", -1}}, "A\nB\n"},
        {"an empty line", {{0, "", -1}, {0, "", -1}}, "\n\n"},
        {"a form feed line ends the page", {{0, "Sheet", -1}, {0, "\f", -1}, {0, "Next", -1}}, "Sheet\n\f\nNext\n"},
        {"an unfinished line is printed at Chiudi", {{0, "one", -1}, {5, "tail", 0}}, "one\n    tail\n"},
    };
    for (const auto& c : casi) {
        // Jobs append to a file that is already there, so the output of the previous case has to
        // go first.
        QFile::remove(dir.percorso("stampa3.txt"));
        int16_t pronta = 0;
        stampa.Apri(3, pronta);
        ASSERT_EQ(pronta, -1) << c.nome;
        for (const Chiamata& r : c.righe) stampa.Riga(3, r.colonna, QString::fromLatin1(r.testo), r.fineRiga);
        stampa.Chiudi(3);
        EXPECT_EQ(stampato(), c.atteso) << c.nome;
    }
    // A column already passed or a line left unfinished is ordinary use and leaves no log entry.
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

// Both jobs go to the same file; finding the two lines in order shows that opening a job does not
// truncate it.
TEST_F(StampaProva, EachJobIsAppendedAfterWhatTheFileHolds) {
    for (const char* testo : {"first", "second"}) {
        int16_t pronta = 0;
        stampa.Apri(3, pronta);
        ASSERT_EQ(pronta, -1);
        stampa.Riga(3, 0, QString::fromLatin1(testo), -1);
        stampa.Chiudi(3);
    }
    EXPECT_EQ(stampato(), QByteArray("first\nsecond\n"));
}

// Asking with -1 answers for printer 1 but starts no job, which is why the Riga that follows is
// logged as a line without one and the file is never made.
TEST_F(StampaProva, AskingForTheEventPrinterOpensNoJob) {
    destinazione(1, QStringLiteral("file:eventi.txt"));
    int16_t pronta = 0;
    stampa.Apri(-1, pronta);
    EXPECT_EQ(pronta, -1);
    EXPECT_EQ(stampa.Disponibile(1), -1);
    stampa.Riga(1, 0, QStringLiteral("lost"), -1);   // no job: nothing printed
    stampa.Chiudi(1);
    EXPECT_FALSE(dir.esiste("eventi.txt"));
    EXPECT_EQ(voci22(1, QStringLiteral("Stampa.Riga")), 1);

    // Without a destination the same question is answered 0, and the failure is logged under
    // printer 1 although -1 was asked.
    destinazione(1, QString());
    stampa.Apri(-1, pronta);
    EXPECT_EQ(pronta, 0);
    EXPECT_EQ(voci22(1, QStringLiteral("Stampa")), 1);
}

// Two stray calls in a row give a single entry. A job opened and closed in between makes the next
// stray call count afresh, which brings the total to 2.
TEST_F(StampaProva, RigaWithoutAJobPrintsNothingAndIsLoggedOnce) {
    stampa.Riga(3, 0, QStringLiteral("a"), -1);
    stampa.Riga(3, 5, QStringLiteral("b"), -1);
    EXPECT_FALSE(dir.esiste("stampa3.txt"));
    EXPECT_EQ(voci22(3, QStringLiteral("Stampa.Riga")), 1);

    // Nor after the job has ended.
    int16_t pronta = 0;
    stampa.Apri(3, pronta);
    stampa.Riga(3, 0, QStringLiteral("in"), -1);
    stampa.Chiudi(3);
    stampa.Riga(3, 0, QStringLiteral("out"), -1);
    EXPECT_EQ(stampato(), QByteArray("in\n"));
    EXPECT_EQ(voci22(3, QStringLiteral("Stampa.Riga")), 2);
}

TEST_F(StampaProva, APrinterThatCannotBeUsedIsNotReadyAndLoggedOnce) {
    const char* casi[] = {
        "file:manca/stampa.txt",       // a folder that does not exist
        "",                            // no printer
        "   ",
        "file:",
        "printer:korb-no-such-printer",
        "fax:0123",                    // a destination of no known kind
    };
    for (const char* d : casi) {
        // Emptying the log makes the count below belong to this destination alone: one entry for
        // Disponibile and three Apri together, even though the destination before it failed too.
        Log::istanza().svuota();
        destinazione(3, QString::fromLatin1(d));
        EXPECT_EQ(stampa.Disponibile(3), 0) << d;
        for (int volta = 0; volta < 3; ++volta) {
            // Starts at the opposite of the expected answer, so the 0 must have been written by
            // Apri.
            int16_t pronta = -1;
            stampa.Apri(3, pronta);
            EXPECT_EQ(pronta, 0) << d;
        }
        // Riga and Chiudi after a refused Apri must do no harm; whatever Riga logs carries the
        // text "Stampa.Riga" and stays out of the count of "Stampa".
        stampa.Riga(3, 0, QStringLiteral("x"), -1);
        stampa.Chiudi(3);
        EXPECT_EQ(voci22(3, QStringLiteral("Stampa")), 1) << d << "\n" << log.riassunto().toStdString();
    }
    // A missing folder is a failure and is not created on the way.
    EXPECT_FALSE(dir.esiste("manca"));

    // Once it works again, a new failure is logged again.
    destinazione(3, QStringLiteral("file:stampa3.txt"));
    int16_t pronta = 0;
    stampa.Apri(3, pronta);
    ASSERT_EQ(pronta, -1);
    stampa.Chiudi(3);
    destinazione(3, QString());
    stampa.Apri(3, pronta);
    stampa.Apri(3, pronta);
    EXPECT_EQ(pronta, 0);
    // One entry is left from the last destination of the table, as the log was not emptied since;
    // the two failing Apri calls add only one more.
    EXPECT_EQ(voci22(3, QStringLiteral("Stampa")), 2);
}

TEST_F(StampaProva, ARelativeFileLiesInTheDataFolderAndAnAbsoluteOneWhereItSays) {
    test::CartellaTemporanea altrove;
    destinazione(2, QStringLiteral("file:") + altrove.percorso("archivio.txt"));
    destinazione(3, QStringLiteral("file:sub\\liste.txt"));   // a stored path with "\" reads as "/"
    // The subfolder has to exist before Apri, because a destination in a missing folder is
    // refused.
    ASSERT_TRUE(QDir(dir.percorso()).mkdir(QStringLiteral("sub")));
    for (const int16_t n : {int16_t(2), int16_t(3)}) {
        int16_t pronta = 0;
        stampa.Apri(n, pronta);
        ASSERT_EQ(pronta, -1) << n;
        stampa.Riga(n, 0, QStringLiteral("printer %1").arg(n), -1);
        stampa.Chiudi(n);
    }
    QFile a(altrove.percorso("archivio.txt"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("printer 2\n"));
    EXPECT_EQ(stampato(QStringLiteral("sub/liste.txt")), QByteArray("printer 3\n"));
}

TEST_F(StampaProva, TheSettingsWindowChangesDestinationsOnlyWithTheRight) {
    // The argument is the right to change: 0 opens the window for reading only, -1 allows editing.
    FrmImpostaStampanti* f = stampa.ImpostaStampanti(0);
    ASSERT_NE(f, nullptr);
    auto* casella = f->findChild<QComboBox*>(QStringLiteral("Stampante3"));
    auto* ok = f->findChild<QPushButton*>(QStringLiteral("CmdOk"));
    ASSERT_TRUE(casella && ok);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(casella->currentText(), QStringLiteral("file:stampa3.txt"));
    EXPECT_FALSE(casella->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    // Qt ignores click() on a disabled button, so the destination must still be the old one.
    ok->click();
    EXPECT_EQ(stampa.Destinazione(3), QStringLiteral("file:stampa3.txt"));

    // With the right: the change applies at once; without cfg.MDB the window says it was
    // not stored and stays open.
    EXPECT_EQ(stampa.ImpostaStampanti(-1), f);   // the window already open
    // The combo box found earlier is still the right one, because the second call reuses the
    // window and only enables its controls.
    EXPECT_TRUE(casella->isEnabled());
    casella->setCurrentText(QStringLiteral("file:altro.txt"));
    ok->click();
    EXPECT_EQ(stampa.Destinazione(3), QStringLiteral("file:altro.txt"));
    EXPECT_FALSE(f->findChild<QLabel*>(QStringLiteral("LblEsito"))->text().isEmpty());
    EXPECT_TRUE(f->isVisible());
    int16_t pronta = 0;
    stampa.Apri(3, pronta);
    ASSERT_EQ(pronta, -1);
    stampa.Riga(3, 0, QStringLiteral("moved"), -1);
    stampa.Chiudi(3);
    EXPECT_EQ(stampato(QStringLiteral("altro.txt")), QByteArray("moved\n"));
    f->close();
}

TEST(Stampa, AChangeMadeInTheSettingsWindowIsStoredInCfg) {
    test::CartellaTemporanea dir;
    // The settings table has to be there before Init; without cfg.MDB a change would apply in
    // memory and not be stored.
    ASSERT_TRUE(creaDatabase(dir.percorso("cfg.MDB"), Schema{{Impostazioni::tabella()}},
                             Durata::CartellaConfigurazione).ok());
    {
        // The inner scope ends this Stampa before the next one starts, so what the second finds
        // comes from the file.
        Stampa stampa;
        stampa.Init(dir.percorso());
        EXPECT_EQ(stampa.Destinazione(1), QStringLiteral("file:stampa1.txt"));   // the default
        FrmImpostaStampanti* f = stampa.ImpostaStampanti(-1);
        f->findChild<QComboBox*>(QStringLiteral("Stampante1"))->setCurrentText(QStringLiteral("  "));
        f->findChild<QComboBox*>(QStringLiteral("Stampante2"))->setCurrentText(QStringLiteral("file:risultati.txt"));
        f->findChild<QPushButton*>(QStringLiteral("CmdOk"))->click();
        EXPECT_FALSE(f->isVisible());   // stored: the window closes
        EXPECT_EQ(stampa.Disponibile(1), 0);
    }
    Stampa dopo;
    dopo.Init(dir.percorso());
    // The blanks chosen for printer 1 come back as an empty destination, not as the default
    // file:stampa1.txt; printer 3, left alone, still has its default.
    EXPECT_EQ(dopo.Destinazione(1), QString());
    EXPECT_EQ(dopo.Destinazione(2), QStringLiteral("file:risultati.txt"));
    EXPECT_EQ(dopo.Destinazione(3), QStringLiteral("file:stampa3.txt"));
}

} // namespace korb
