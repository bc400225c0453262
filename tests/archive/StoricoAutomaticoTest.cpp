// The history schedule: its date rules, its stored text in cfg.MDB and the window that edits it.
#include "archive/StoricoAutomatico.h"
#include "archive/finestre/ArchAuto.h"
#include "base/Configurazione.h"
#include "base/ModuloBase.h"
#include "base/StatoPostazione.h"
#include "platform/Orologio.h"
#include "platform/Testi.h"
#include "tests/support/DatiProva.h"
#include "tests/support/InstallaModulo.h"
#include "tests/support/Supporto.h"
#include "ui_ArchAuto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Checks the history schedule at three levels: the next-date rules, the load and save of its three
// characters in cfg.MDB, and the window that edits it. Banco builds a temporary folder with an
// emptied config table and a schedule on a fixed clock, so each expected date is a constant. Tests
// put a row in with riga, load it into the record Dati, and read the stored columns back with
// testi. The window tests share one Banco between record and window, and must call Mostra before
// reading a widget, since that call fills the window from the record.
QDateTime Alle(int a, int m, int g) { return QDateTime(QDate(a, m, g), QTime(10, 0)); }

// A configuration folder with cfg.MDB, and the schedule over it on a clock that stands still.
struct Banco {
    // Without an argument the clock stands at Monday 4 March 2024, 10:00, the day on which the
    // load, save and window dates are based.
    explicit Banco(QDateTime oggi = Alle(2024, 3, 4)) : orologio(std::move(oggi)) {
        // The members are already constructed when this body runs, so cfg receives the folder's
        // path before its databases are installed. Failures use EXPECT because a gtest ASSERT
        // returns from the function, which a constructor does not allow.
        for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloBase>(dir.percorso()))
            EXPECT_TRUE(esito.ok()) << file.toStdString();
        // Starts from an empty table. testi reads the first row by rowid, so a row left by the
        // installation would be read in place of the test's own.
        EXPECT_TRUE(test::EseguiSql(dir.percorso(), "cfg.MDB", "DELETE FROM config").ok());
    }
    // The settings row with these texts (an invalid QVariant for Null).
    void riga(const QVariant& options, const QVariant& storico) {
        // Bound parameters let an invalid QVariant reach the column as Null, which the load treats
        // differently from a short text.
        const Esito e = test::EseguiSql(dir.percorso(), "cfg.MDB", "INSERT INTO config (Options, OpzioniStorico) VALUES (?, ?)",
                                        {options, storico});
        EXPECT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    // Options and OpzioniStorico of the first row, "<null>" for Null.
    QStringList testi() {
        // Stays empty when the table has no row, so a comparison with two expected texts fails and
        // does not read past the end.
        QStringList r;
        test::InterrogaFile(dir.percorso("cfg.MDB"), "SELECT Options, OpzioniStorico FROM config ORDER BY rowid LIMIT 1",
                            [&](QSqlQuery& q) {
                                if (q.next())
                                    for (int i = 0; i < 2; ++i) r << (q.value(i).isNull() ? QString("<null>") : q.value(i).toString());
                            });
        return r;
    }

    // The declaration order matters: cfg needs the folder's path, and storico is built from cfg,
    // orologio and stato. Destruction runs backwards, so the folder outlives the objects that work
    // in it.
    test::CartellaTemporanea dir;
    Configurazione cfg{dir.percorso()};
    OrologioFinto orologio;
    StatoPostazione stato;
    StoricoAutomatico storico{cfg, orologio, stato};
};

TEST(StoricoAutomatico, TheNextDatesFollowThePeriodsAndComeAfterToday) {
    // Each row gives today, the period asked for, the date expected and the period after the call.
    // Period 7 on 4 March is corrected to 1 and so gives the weekly date, 11 March.
    const struct {
        QDate oggi;
        int16_t periodo;
        QDate prossima;
        int16_t corretto;
    } trasferimenti[] = {
        {{2024, 3, 4}, 0, {2024, 3, 5}, 0},      // daily: tomorrow
        {{2024, 12, 31}, 0, {2025, 1, 1}, 0},
        {{2024, 3, 4}, 1, {2024, 3, 11}, 1},     // a Monday: the next one, seven days on
        {{2024, 3, 10}, 1, {2024, 3, 11}, 1},    // a Sunday: tomorrow
        {{2024, 3, 4}, 2, {2024, 4, 1}, 2},      // monthly: the next 1st
        {{2024, 3, 1}, 2, {2024, 4, 1}, 2},      // on a 1st: the next month's
        {{2024, 3, 4}, 7, {2024, 3, 11}, 1},     // out of range: weekly
        {{2024, 3, 4}, -1, {2024, 3, 11}, 1},
    };
    for (const auto& c : trasferimenti) {
        SCOPED_TRACE(c.oggi.toString(Qt::ISODate).toStdString() + " transfer " + std::to_string(c.periodo));
        // The last minute of the day: the result must depend on the date alone, so 4 March at
        // 23:59 still gives 5 March for a daily transfer.
        Banco b(QDateTime(c.oggi, QTime(23, 59)));
        // A modifiable copy, because the call corrects an out-of-range period in its argument and
        // the table row is const.
        int16_t periodo = c.periodo;
        EXPECT_EQ(b.storico.ProssimoTrasferimento(periodo), c.prossima);
        EXPECT_EQ(periodo, c.corretto);
    }
    // Creation dates fall on the first day of a period and are strictly later than today. Quarters
    // begin in January, April, July and October, so 15 November gives 1 January, while 1 April
    // itself gives 1 July.
    const struct {
        QDate oggi;
        int16_t periodo;
        QDate prossima;
        int16_t corretto;
    } creazioni[] = {
        {{2024, 1, 31}, 0, {2024, 2, 1}, 0},     // monthly
        {{2024, 3, 4}, 1, {2024, 4, 1}, 1},      // quarterly
        {{2024, 4, 1}, 1, {2024, 7, 1}, 1},
        {{2024, 11, 15}, 1, {2025, 1, 1}, 1},
        {{2024, 3, 4}, 2, {2024, 7, 1}, 2},      // half-yearly
        {{2024, 7, 1}, 2, {2025, 1, 1}, 2},
        {{2024, 1, 1}, 3, {2025, 1, 1}, 3},      // yearly on 1 January: the next year's
        {{2024, 3, 4}, 4, {2024, 4, 1}, 1},      // out of range: quarterly
    };
    for (const auto& c : creazioni) {
        SCOPED_TRACE(c.oggi.toString(Qt::ISODate).toStdString() + " creation " + std::to_string(c.periodo));
        // Midnight, the other end of the day from the transfer cases: a first of the month that
        // has only just begun already counts as today, not as the next date.
        Banco b(QDateTime(c.oggi, QTime(0, 0)));
        int16_t periodo = c.periodo;
        EXPECT_EQ(b.storico.ProssimaCreazione(periodo), c.prossima);
        EXPECT_EQ(periodo, c.corretto);
    }
}

// What the stored text gives at load (on Monday 4 March 2024); a schedule that was never
// copied out of Options (Null) takes Options' first three characters.
TEST(StoricoAutomatico, LoadReadsTheThreeCharactersOfItsOwnColumn) {
    // A default QDate is invalid and equals another invalid one, so it stands for a date the load
    // left unset.
    const QDate nessuna;
    // Character 1 switches the schedule on, character 2 is the creation period and character 3 the
    // transfer period. "179" is on with periods 7 and 9, both corrected to 1: quarterly gives 1
    // April, weekly gives 11 March. In the second case Options begins with "132" but the column's
    // own "001" wins.
    const struct {
        const char* nome;
        QVariant options, storico;
        bool automatico;
        int16_t creazione, trasferimento;
        QDate prossimaCreazione, prossimoTrasferimento;
    } casi[] = {
        {"132: on, yearly, monthly", "000 1x1x1x1x", "132", true, 3, 2, {2025, 1, 1}, {2024, 4, 1}},
        {"a schedule of its own over other print settings", "132 1x1x1x1x", "001", false, 0, 1, {2024, 4, 1}, {2024, 3, 11}},
        {"any first character but 1 is off", QVariant(), "x20", false, 2, 0, {2024, 7, 1}, {2024, 3, 5}},
        {"out-of-range periods become 1", QVariant(), "179", true, 1, 1, {2024, 4, 1}, {2024, 3, 11}},
        {"one character: defaults, no dates", QVariant(), "1", false, 1, 1, nessuna, nessuna},
        {"two characters: defaults, no dates", QVariant(), "13", false, 1, 1, nessuna, nessuna},
        {"Null, taken from Options", "132 1x1x1x1x", QVariant(), true, 3, 2, {2025, 1, 1}, {2024, 4, 1}},
        {"Null with Options Null: defaults", QVariant(), QVariant(), false, 1, 1, nessuna, nessuna},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        test::CatturaLog log;
        Banco b;
        b.riga(c.options, c.storico);
        // Set beforehand so that the check after the load can see InitDatiStorico clear it.
        b.stato.ControlloArchivioAuto = true;
        b.storico.InitDatiStorico();
        const DatiStorico& d = b.storico.Dati;
        EXPECT_FALSE(b.stato.ControlloArchivioAuto);
        EXPECT_EQ(d.Automatico, c.automatico);
        EXPECT_EQ(d.PeriodoCreazione, c.creazione);
        EXPECT_EQ(d.PeriodoTrasferimento, c.trasferimento);
        EXPECT_EQ(d.DataProssimaCreazione, c.prossimaCreazione);
        EXPECT_EQ(d.DataProssimoTrasferimento, c.prossimoTrasferimento);
        // Short, Null and out-of-range texts are ordinary input that ends in defaults or
        // corrections, so none of them may leave a log entry.
        EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
    }
}

// A save writes characters 1-3 of its own column and keeps what follows them; the print-line
// settings of Options are never touched. A period corrected at load is saved so.
TEST(StoricoAutomatico, SaveWritesItsThreeCharactersOnly) {
    // The new text is the switch as 1 or 0, then the two periods, then whatever stood from
    // character 4 on. Off, 0 and 2 over "132XYZ" give "002XYZ"; on, 3 and 0 over the single "1"
    // give "130".
    const struct {
        const char* nome;
        bool riga;
        QVariant options, storico;
        bool automatico;
        int16_t creazione, trasferimento;
        QStringList dopo;   // Options, OpzioniStorico
    } casi[] = {
        {"characters 4 on kept", true, "1234567890AB3", "132XYZ", false, 0, 2, {"1234567890AB3", "002XYZ"}},
        {"a short text", true, "1234567890AB3", "1", true, 3, 0, {"1234567890AB3", "130"}},
        {"an empty table gets its row", false, {}, {}, true, 2, 1, {"<null>", "121"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        test::CatturaLog log;
        Banco b;
        // Without a row the save has to insert one. Options is then Null, shown as "<null>",
        // because the save supplies no print settings.
        if (c.riga) b.riga(c.options, c.storico);
        // The record is filled by hand with no load before it, so the saved characters come from
        // Dati and not from what the column held.
        b.storico.Dati.Automatico = c.automatico;
        b.storico.Dati.PeriodoCreazione = c.creazione;
        b.storico.Dati.PeriodoTrasferimento = c.trasferimento;
        EXPECT_TRUE(b.storico.SaveDatiStorico().ok());
        EXPECT_EQ(b.testi(), c.dopo);
        EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
    }

    Banco b;
    b.riga("1234567890AB3", "179");
    // The load turns periods 7 and 9 into 1 in the record, so the unchanged record is written as
    // "111" over "179".
    b.storico.GetDatiStorico();
    ASSERT_TRUE(b.storico.SaveDatiStorico().ok());
    EXPECT_EQ(b.testi(), (QStringList{"1234567890AB3", "111"}));
}

TEST(StoricoAutomatico, WithoutCfgMdbTheScheduleStaysOffAndBothRoutinesLog) {
    test::CatturaLog log;
    Banco b;
    ASSERT_TRUE(QFile::remove(b.dir.percorso("cfg.MDB")));
    // Switched on first, so that the failed load is seen to turn it off; false is also the default
    // and would prove nothing.
    b.storico.Dati.Automatico = true;
    b.storico.InitDatiStorico();
    EXPECT_EQ(log.conta("errore GetDatiStorico"), 1) << log.riassunto().toStdString();
    EXPECT_FALSE(b.storico.Dati.Automatico);
    EXPECT_EQ(b.storico.Dati.PeriodoCreazione, 1);
    EXPECT_EQ(b.storico.Dati.PeriodoTrasferimento, 1);
    EXPECT_FALSE(b.storico.Dati.DataProssimaCreazione.isValid());

    // A value other than the default 1, to show that a failed save leaves the record as it was and
    // does not reset it.
    b.storico.Dati.PeriodoCreazione = 2;
    EXPECT_FALSE(b.storico.SaveDatiStorico().ok());
    EXPECT_EQ(log.conta("errore SaveDatiStorico"), 1) << log.riassunto().toStdString();
    EXPECT_EQ(b.storico.Dati.PeriodoCreazione, 2);
    // SQLite by default creates a missing file when it opens one, so this rules out a save that
    // leaves an empty cfg.MDB behind.
    EXPECT_FALSE(b.dir.esiste("cfg.MDB"));
}

// The window over a schedule stored as "132" on Monday 4 March 2024.
class FinestraArchAuto : public ::testing::Test {
protected:
    // The window is a member and so already exists when SetUp runs. The texts and the loaded
    // record are in place only from here on, before the test body calls Mostra.
    void SetUp() override {
        Testi::istanza().Init(650, b.dir.percorso());
        b.riga("000 1x1x1x1x", "132");
        b.storico.GetDatiStorico();
    }
    // Hides the window while the bench and the counter used by its callback still exist.
    void TearDown() override { w.hide(); }
    // Formats with the machine's own locale, so the label checks hold whatever date format the
    // system uses.
    QString breve(QDate d) { return QLocale::system().toString(d, QLocale::ShortFormat); }

    // The order is needed: the window takes parts of b, its callback increments abilitazioni, and
    // u refers to the form inside w.
    Banco b;
    int abilitazioni = 0;
    ArchAuto w{{b.storico, b.stato, [this] { ++abilitazioni; }}};
    Ui::ArchAuto& u = w.ui();
};

TEST_F(FinestraArchAuto, LoadShowsTheScheduleInTheLanguageTexts) {
    w.Mostra();
    const Testi& t = Testi::istanza();
    // Pairs each visible text with its number in the language texts. The strings are copied here,
    // so the list must be built after Mostra.
    const std::pair<QString, int> testi[] = {
        {u.FrmArchAuto->title(), 495},   {u.Automatica->text(), 496},      {w.CreaArchivio(0)->text(), 497},
        {w.CreaArchivio(1)->text(), 498}, {w.CreaArchivio(2)->text(), 499}, {w.CreaArchivio(3)->text(), 500},
        {w.TrasfDati(0)->text(), 501},    {w.TrasfDati(1)->text(), 502},    {w.TrasfDati(2)->text(), 503},
        {u.CreaStoricoOraButton->text(), 504}, {u.TravasaOraButton->text(), 505}, {u.FrmCreazione->title(), 506},
        {u.FrmTravaso->title(), 507},     {u.SalvaButton->text(), 167},     {u.ChiudiButton->text(), 168},
    };
    for (const auto& [testo, numero] : testi) EXPECT_EQ(testo, t.Testo(int16_t(numero))) << numero;
    EXPECT_EQ(u.SalvaButton->font().family(), t.FontName());
    // Creation options run from 0 to 3 and transfer options from 0 to 2; the first index past
    // either end gives a null pointer.
    EXPECT_EQ(w.CreaArchivio(4), nullptr);
    EXPECT_EQ(w.TrasfDati(3), nullptr);

    EXPECT_TRUE(u.Automatica->isChecked());
    EXPECT_TRUE(u.FrmCreazione->isVisible());
    EXPECT_TRUE(u.FrmTravaso->isVisible());
    EXPECT_TRUE(w.CreaArchivio(3)->isChecked());
    EXPECT_TRUE(w.TrasfDati(2)->isChecked());
    // Both follow from the stored "132": yearly creation and monthly transfer, counted from 4
    // March 2024.
    EXPECT_EQ(u.ProssimaCreazione->text(), breve({2025, 1, 1}));
    EXPECT_EQ(u.ProssimoTravaso->text(), breve({2024, 4, 1}));
    // Both "now" buttons ask for their job (the main tick runs it).
    u.TravasaOraButton->click();
    u.CreaStoricoOraButton->click();
    EXPECT_TRUE(b.stato.RichiestaTravaso);
    EXPECT_TRUE(b.stato.RichiestaCreaStorico);
    b.stato.RichiestaTravaso = b.stato.RichiestaCreaStorico = false;
    EXPECT_FALSE(w.isModal());

    // A schedule that is off opens with the frames hidden.
    w.hide();
    // The record changes while the window is hidden, so the second Mostra must read it again and
    // move the selection from option 3 to option 0.
    b.storico.Dati.Automatico = false;
    b.storico.Dati.PeriodoCreazione = 0;
    w.Mostra();
    EXPECT_FALSE(u.FrmCreazione->isVisible());
    EXPECT_FALSE(u.FrmTravaso->isVisible());
    EXPECT_TRUE(w.CreaArchivio(0)->isChecked());
    EXPECT_FALSE(w.CreaArchivio(3)->isChecked());
    // The date is worked out even though its frame is hidden: monthly from 4 March is 1 April.
    EXPECT_EQ(u.ProssimaCreazione->text(), breve({2024, 4, 1}));
}

TEST_F(FinestraArchAuto, TheFramesFollowTheBoxAndEachLabelItsOption) {
    w.Mostra();
    // click() toggles the box and emits the signals an operator's click would, so the window's own
    // handlers run.
    u.Automatica->click();
    EXPECT_FALSE(u.FrmCreazione->isVisible());
    EXPECT_FALSE(u.FrmTravaso->isVisible());
    u.Automatica->click();
    EXPECT_TRUE(u.FrmCreazione->isVisible());
    EXPECT_TRUE(u.FrmTravaso->isVisible());

    // Expected dates by option index. Monthly and quarterly both give 1 April from 4 March, so the
    // step from option 0 to option 1 leaves the label's text unchanged.
    const QDate creazioni[] = {{2024, 4, 1}, {2024, 4, 1}, {2024, 7, 1}, {2025, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        w.CreaArchivio(i)->click();
        EXPECT_EQ(u.ProssimaCreazione->text(), breve(creazioni[i])) << i;
    }
    const QDate trasferimenti[] = {{2024, 3, 5}, {2024, 3, 11}, {2024, 4, 1}};
    for (int i = 0; i < 3; ++i) {
        w.TrasfDati(i)->click();
        EXPECT_EQ(u.ProssimoTravaso->text(), breve(trasferimenti[i])) << i;
    }
    // The clicks change nothing of the schedule.
    EXPECT_EQ(b.storico.Dati.PeriodoCreazione, 3);
    EXPECT_EQ(b.storico.Dati.PeriodoTrasferimento, 2);
    EXPECT_TRUE(b.storico.Dati.Automatico);
    // The callback belongs to closing the window, which stays open throughout this test.
    EXPECT_EQ(abilitazioni, 0);
}

TEST_F(FinestraArchAuto, SaveStoresAndRecomputesCloseAndEscapeChangeNothing) {
    // Picks quarterly, daily and off. Mostra comes first because the box is toggled: it has to be
    // reset to the record's "on" for the click to switch it off on each round.
    const auto scegli = [&] {
        w.Mostra();
        w.CreaArchivio(1)->click();
        w.TrasfDati(0)->click();
        u.Automatica->click();
    };
    // Two ways to leave without saving; QDialog calls reject() when Escape is pressed. The lambdas
    // have different types, so each is wrapped in std::function to fit one list.
    for (auto chiudi : {std::function<void()>([&] { u.ChiudiButton->click(); }), std::function<void()>([&] { w.reject(); })}) {
        scegli();
        chiudi();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(b.testi(), (QStringList{"000 1x1x1x1x", "132"}));
        EXPECT_TRUE(b.storico.Dati.Automatico);
        EXPECT_EQ(b.storico.Dati.PeriodoCreazione, 3);
        EXPECT_EQ(b.storico.Dati.DataProssimaCreazione, QDate(2025, 1, 1));
    }
    // One call for each of the two closings.
    EXPECT_EQ(abilitazioni, 2);

    scegli();
    u.SalvaButton->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(abilitazioni, 3);
    // Off, quarterly and daily become "010", and Options is unchanged.
    EXPECT_EQ(b.testi(), (QStringList{"000 1x1x1x1x", "010"}));
    const DatiStorico& d = b.storico.Dati;
    EXPECT_FALSE(d.Automatico);
    EXPECT_EQ(d.PeriodoCreazione, 1);
    EXPECT_EQ(d.PeriodoTrasferimento, 0);
    // Saving recalculates both dates from the new periods although the schedule is now off:
    // quarterly gives 1 April, daily gives 5 March.
    EXPECT_EQ(d.DataProssimaCreazione, QDate(2024, 4, 1));
    EXPECT_EQ(d.DataProssimoTrasferimento, QDate(2024, 3, 5));
}

// A save that fails says so and keeps the window open with the operator's choice; closing it
// then enables the main window.
TEST_F(FinestraArchAuto, AFailedSaveIsShownAndTheWindowStaysOpen) {
    test::CatturaLog log;
    w.Mostra();
    w.CreaArchivio(0)->click();
    // Removed after Mostra, so the window opens normally and the save is the step that fails.
    ASSERT_TRUE(QFile::remove(b.dir.percorso("cfg.MDB")));
    u.SalvaButton->click();
    EXPECT_EQ(log.conta("errore SaveDatiStorico"), 1) << log.riassunto().toStdString();
    EXPECT_TRUE(w.isVisible());
    // Stops the test here on a null label, since the next lines dereference it.
    ASSERT_NE(w.avviso(), nullptr);
    EXPECT_TRUE(w.avviso()->isVisible());
    EXPECT_EQ(w.avviso()->text(), Testi::istanza().Testo(ArchAuto::TestoNonSalvato));
    // The main window is not enabled while this one is still open; the close further down brings
    // the count to 1.
    EXPECT_EQ(abilitazioni, 0);
    EXPECT_TRUE(w.CreaArchivio(0)->isChecked());
    EXPECT_EQ(b.storico.Dati.PeriodoCreazione, 0);   // the record as the window set it
    u.ChiudiButton->click();
    EXPECT_EQ(abilitazioni, 1);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FinestraArchAuto, Screenshot) {
    w.Mostra();
    // Lets pending layout and paint events run, so that the picture shows the finished window.
    QCoreApplication::processEvents();
    // Written beside the test program and not in the temporary folder, so the picture remains
    // after the run.
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath("archauto.png");
    ASSERT_TRUE(w.grab().save(file)) << file.toStdString();
    // Reading the file back shows that it decodes: an unreadable image has size 0 by 0 and fails
    // the comparison.
    const QImage letta(file);
    EXPECT_EQ(letta.size(), w.grab().size());
    EXPECT_GT(letta.width(), 200);
}

} // namespace
} // namespace korb
