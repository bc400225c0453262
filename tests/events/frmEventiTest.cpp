// The event-filter settings window over its model and a cfg.MDB of its own, offscreen: its
// texts and lists, what it shows for a selection, the operator's changes to several types at
// once, and the ways out with and without a save, including a save that fails.
#include "base/Configurazione.h"
#include "base/Filtri.h"
#include "base/NomiEventi.h"
#include "base/Suoni.h"
#include "events/ModelloFiltri.h"
#include "events/finestre/frmEventi.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Testi.h"
#include "tests/support/BloccoFile.h"
#include "tests/support/PermessiFile.h"
#include "tests/support/Supporto.h"
#include "ui_frmEventi.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>

namespace korb {
namespace {

using Voci = TabellaFiltri::Voci;

// Compares the six settings type by type and stops at the first difference. Entry 0 is left out,
// because types are numbered from 1. The tests write EXPECT_TRUE(a == b) instead of EXPECT_EQ,
// since argument-dependent lookup from gtest's templates does not look into this unnamed
// namespace.
bool operator==(const TabellaFiltri& a, const TabellaFiltri& b) {
    for (int t = 1; t <= TabellaFiltri::NumTipi; ++t)
        if (a.AttivaEv[t] != b.AttivaEv[t] || a.BeepEv[t] != b.BeepEv[t] || a.MessEv[t] != b.MessEv[t] ||
            a.StampaEv[t] != b.StampaEv[t] || a.SuonoEv[t] != b.SuonoEv[t] || a.RipetiSuono[t] != b.RipetiSuono[t])
            return false;
    return true;
}

// Builds the window over a real configuration file in a temporary folder. The members depend on
// each other in declaration order: folder, texts, configuration, sounds, names, table in force,
// model, window. Destruction runs backwards, so the window goes before its model and the folder
// goes last.
struct FinestraFiltri : ::testing::Test {
    // The body runs after every member is built, so the database, the names and the filter table
    // are filled in behind a model and a window that already exist. This works because the model
    // reads them when the window is shown, not when it is constructed.
    FinestraFiltri() {
        EXPECT_TRUE(creaDatabase(dir.percorso(Configurazione::NomeFile), Configurazione::schema(),
                                 Durata::CartellaConfigurazione, Accesso::Proprietario)
                        .ok());
        nomi.LoadNomiEventi(Testi::istanza());
        DefaultFiltri(live);
        suoni.DescrSuoni[5] = QStringLiteral("Sirena");
        // Type 12 (zone alarm) away from the defaults in every setting.
        live.AttivaEv[12] = 2;
        // Flags are stored as 0 for off and -1 for on, so this type starts with its message box
        // unchecked.
        live.MessEv[12] = 0;
        live.SuonoEv[12] = 5;
        live.RipetiSuono[12] = 0;
    }

    Ui::frmEventi& u() { return f.ui(); }
    // Finds an item by the type number in its UserRole data, because the list is sorted by name
    // and a row says nothing about the type. A missing type records a failure and returns null,
    // which seleziona would then dereference, so pass only types in the list.
    QListWidgetItem* voce(int tipo) {
        for (int i = 0; i < u().ListEV->count(); ++i)
            if (u().ListEV->item(i)->data(Qt::UserRole).toInt() == tipo) return u().ListEV->item(i);
        ADD_FAILURE() << "no item of type " << tipo;
        return nullptr;
    }
    // The operator's selection, the first type the current item.
    void seleziona(std::initializer_list<int> tipi) {
        u().ListEV->clearSelection();
        for (int t : tipi) voce(t)->setSelected(true);
        // NoUpdate moves the current item without touching the selection just made; the default
        // command could reduce it to this one item. The list of types must not be empty, as its
        // first entry is read here.
        u().ListEV->setCurrentItem(voce(*tipi.begin()), QItemSelectionModel::NoUpdate);
    }
    // Loads into a fresh table, so the result shows what is stored in the file and not what the
    // model or the live table holds.
    TabellaFiltri memorizzata() {
        TabellaFiltri t;
        EXPECT_TRUE(LoadFiltri(t, cfg).ok());
        return t;
    }
    // Counts the config rows over a connection of its own. count(*) yields one row even for an
    // empty table, so 0 means no rows and -1 means that the query gave no result.
    int righeConfig() {
        Database db;
        Recordset rs;
        EXPECT_TRUE(db.apri(dir.percorso(Configurazione::NomeFile), Durata::CartellaConfigurazione).ok());
        EXPECT_TRUE(rs.apriSnapshot(db, QStringLiteral("SELECT count(*) AS n FROM config")).ok());
        return rs.Eof() ? -1 : rs.valore(QStringLiteral("n")).toInt();
    }

    test::CartellaTemporanea dir;
    // The comma expression drops the result of Init and leaves true; the member exists only to run
    // the call at this point of the construction order.
    bool testi = (Testi::istanza().Init(650, dir.percorso()), true);   // the language texts, before the window
    Configurazione cfg{dir.percorso()};
    Suoni suoni{cfg};
    NomiEventi nomi;
    TabellaFiltri live;
    ModelloFiltri modello{{live, cfg, nomi, suoni}};
    // A counter and not a flag, so that a callback run twice on one way out is noticed as well as
    // one that is missing.
    int principaleAbilitata = 0;
    frmEventi f{{modello, [this] { ++principaleAbilitata; }}};
};

TEST_F(FinestraFiltri, LoadShowsTheTextsOneSortedItemPerTypeInUseAndTheSounds) {
    // Showing the same window with 50 and then 55 types checks that the list is rebuilt on each
    // opening and keeps no items of the previous one.
    for (int16_t n : {50, 55}) {
        SCOPED_TRACE(n);
        nomi.NumTipiEvento = n;
        f.Mostra();
        ASSERT_TRUE(f.isVisible());
        ASSERT_EQ(u().ListEV->count(), n);
        QStringList testi;
        QList<int> tipi;
        for (int i = 0; i < n; ++i) {
            const QListWidgetItem* v = u().ListEV->item(i);
            const int t = v->data(Qt::UserRole).toInt();
            EXPECT_EQ(v->text(), nomi.nome(t)) << t;
            testi << v->text();
            tipi << t;
        }
        QStringList ordinati = testi;
        ordinati.sort();
        EXPECT_EQ(testi, ordinati);
        // Sorted, the type numbers must read 1, 2, ... n, which shows that each type appears
        // exactly once. value() gives 0 instead of reading out of range if the list is short.
        std::sort(tipi.begin(), tipi.end());
        for (int t = 1; t <= n; ++t) EXPECT_EQ(tipi.value(t - 1), t);
        // The first item is selected and shown.
        EXPECT_EQ(u().ListEV->currentRow(), 0);
        EXPECT_EQ(f.Selezionati(), std::vector<int16_t>{int16_t(u().ListEV->item(0)->data(Qt::UserRole).toInt())});
        EXPECT_EQ(u().FrmCfg->title(), testi.value(0));
        f.AnnullaEvButton_Click();
    }

    const Testi& t = Testi::istanza();
    // Without loaded texts the captions below could match as two empty strings.
    ASSERT_FALSE(t.Testo(166).isEmpty());
    const std::pair<QString, int16_t> didascalie[] = {
        {u().frmClassEventi->title(), 166}, {u().ImpEvButton->text(), 167}, {u().AnnullaEvButton->text(), 168},
        {u().BeepEv->text(), 169},          {u().MessEv->text(), 170},      {u().StampEv->text(), 210},
        {u().RipetiSuono->text(), 209},     {f.AttEv(1)->text(), 172},      {f.AttEv(2)->text(), 174},
        {f.AttEv(3)->text(), 173},          {f.AttEv(0)->text(), 175},      {u().LabelAtt->title(), 171},
    };
    // The numbers do not follow the order of the buttons: AttEv 1, 2 and 3 carry texts 172, 174
    // and 173.
    for (const auto& [testo, n] : didascalie) EXPECT_EQ(testo, t.Testo(n)) << n;
    // Entry 0 is the plain beep and entries 1 to 20 are the sound slots, so the index in the box
    // equals the value stored in SuonoEv. A slot without a description shows "Sounds" and its
    // number.
    ASSERT_EQ(u().ListaSuoni->count(), 21);
    EXPECT_EQ(u().ListaSuoni->itemText(0), t.Testo(169));
    EXPECT_EQ(u().ListaSuoni->itemText(1), "Sounds 1");
    EXPECT_EQ(u().ListaSuoni->itemText(5), "Sirena");
    EXPECT_EQ(u().ListaSuoni->itemText(20), "Sounds 20");
}

TEST_F(FinestraFiltri, OneSelectedTypeShowsItsSettingsAndTwoTheNeutralStateWithoutWritingAnything) {
    live.AttivaEv[13] = 7;   // no view of the window's: shown as none
    live.SuonoEv[13] = 0;
    f.Mostra();
    const TabellaFiltri copia = modello.FiltriInModifica;
    ASSERT_TRUE(copia == live);

    // With several types selected the window shows fixed neutral values, not a mix of their
    // settings: types 12 and 13 both have the beep on, yet its box is unchecked. The last case
    // makes 13 the current item, and its settings must not show through.
    const struct Caso {
        std::initializer_list<int> tipi;
        bool beep, mess, stampa, ripeti;
        int vista, suono;   // suono -1: not shown
        bool ripetiAbilitato;
        QString titolo;
    } casi[] = {
        {{12}, true, false, true, false, 2, 5, true, nomi.nome(12)},
        {{13}, true, true, true, true, 0, 0, false, nomi.nome(13)},
        {{12, 13}, false, false, false, true, 0, -1, true, QString()},
        {{13, 12, 1}, false, false, false, true, 0, -1, true, QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.titolo.toStdString());
        seleziona({1});   // a type with other settings shown first
        seleziona(c.tipi);
        EXPECT_EQ(u().BeepEv->isChecked(), c.beep);
        EXPECT_EQ(u().MessEv->isChecked(), c.mess);
        EXPECT_EQ(u().StampEv->isChecked(), c.stampa);
        EXPECT_EQ(u().RipetiSuono->isChecked(), c.ripeti);
        EXPECT_EQ(u().RipetiSuono->isEnabled(), c.ripetiAbilitato);
        // Exactly one view button is checked. For type 13 the stored 7 matches none of the buttons
        // 1 to 3, so button 0 is expected.
        for (int k = 0; k <= 3; ++k) EXPECT_EQ(f.AttEv(k)->isChecked(), k == c.vista) << k;
        if (c.suono >= 0) EXPECT_EQ(u().ListaSuoni->currentIndex(), c.suono);   // the neutral state leaves it
        EXPECT_EQ(u().ListaSuoni->isVisibleTo(&f), c.beep);
        EXPECT_EQ(u().RipetiSuono->isVisibleTo(&f), c.beep);
        EXPECT_EQ(u().FrmCfg->title(), c.titolo);
        // Filling the controls can emit their change signals; none of that may reach the copy
        // being edited.
        EXPECT_TRUE(modello.FiltriInModifica == copia);
    }
    EXPECT_TRUE(live == copia);
    f.AnnullaEvButton_Click();
}

// Each change reaches every selected type and no other.
TEST_F(FinestraFiltri, EachChangeOfTheOperatorIsWrittenToEverySelectedType) {
    // Each case names one column of the table through a member pointer, the value it starts from,
    // the value expected afterwards and the operator's action.
    const struct Caso {
        const char* caso;
        Voci TabellaFiltri::*voci;
        int16_t prima, dopo;
        std::function<void(frmEventi&)> fai;
    } casi[] = {
        {"MessEv checked", &TabellaFiltri::MessEv, 0, -1, [](frmEventi& f) { f.ui().MessEv->click(); }},
        {"BeepEv checked", &TabellaFiltri::BeepEv, 0, -1, [](frmEventi& f) { f.ui().BeepEv->click(); }},
        {"StampEv checked", &TabellaFiltri::StampaEv, 0, -1, [](frmEventi& f) { f.ui().StampEv->click(); }},
        {"RipetiSuono unchecked", &TabellaFiltri::RipetiSuono, -1, 0, [](frmEventi& f) { f.ui().RipetiSuono->click(); }},
        {"map chosen", &TabellaFiltri::AttivaEv, 0, 3, [](frmEventi& f) { f.AttEv(3)->click(); }},
        {"reception list chosen", &TabellaFiltri::AttivaEv, 2, 1, [](frmEventi& f) { f.AttEv(1)->click(); }},
        {"no view chosen", &TabellaFiltri::AttivaEv, 2, 0, [](frmEventi& f) { f.AttEv(0)->click(); }},
        {"slot 5 chosen", &TabellaFiltri::SuonoEv, 0, 5, [](frmEventi& f) {
             // Setting the index from code does not emit activated, which Qt reserves for a choice
             // by the user, so the signal is sent by hand after it.
             f.ui().ListaSuoni->setCurrentIndex(5);
             emit f.ui().ListaSuoni->activated(5);
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        DefaultFiltri(live);
        // Types 3, 7 and 20 will be selected; 21 gets the same starting value but stays
        // unselected, as the control for changes that reach too far.
        for (int t : {3, 7, 20, 21}) (live.*c.voci)[t] = c.prima;
        f.Mostra();
        seleziona({3, 7, 20});
        // The neutral state shows the beep unchecked: the sound controls come with checking it.
        if (c.voci == &TabellaFiltri::RipetiSuono || c.voci == &TabellaFiltri::SuonoEv) {
            // This click also switches the beep on for the selected types. It does not disturb the
            // case, which checks only its own column.
            u().BeepEv->click();
            ASSERT_TRUE(u().RipetiSuono->isVisibleTo(&f));
            ASSERT_TRUE(u().RipetiSuono->isChecked());
        }
        // In the "no view chosen" case button 0 is already checked by the neutral state, so the
        // click toggles nothing. The 0 must still replace the stored 2 in each selected type.
        c.fai(f);
        for (int t : {3, 7, 20}) EXPECT_EQ((modello.FiltriInModifica.*c.voci)[t], c.dopo) << t;
        EXPECT_EQ((modello.FiltriInModifica.*c.voci)[21], c.prima);
        EXPECT_EQ((live.*c.voci)[3], c.prima);   // nothing is in force before the save
        f.AnnullaEvButton_Click();
    }
}

TEST_F(FinestraFiltri, ThePlainBeepForcesTheRepetitionAndASoundSlotLetsItBeChosen) {
    live.RipetiSuono[4] = 0;
    f.Mostra();
    seleziona({12, 4});
    u().BeepEv->click();
    // The neutral state shows the box checked, so one click stores 0 for both types, whatever each
    // held before. This gives the plain beep below something to force back to -1.
    u().RipetiSuono->click();   // unchecked for both
    ASSERT_EQ(modello.FiltriInModifica.RipetiSuono[4], 0);

    emit u().ListaSuoni->activated(0);
    EXPECT_TRUE(u().RipetiSuono->isChecked());
    EXPECT_FALSE(u().RipetiSuono->isEnabled());
    for (int t : {12, 4}) {
        EXPECT_EQ(modello.FiltriInModifica.SuonoEv[t], 0) << t;
        EXPECT_EQ(modello.FiltriInModifica.RipetiSuono[t], -1) << t;
    }

    u().ListaSuoni->setCurrentIndex(5);
    emit u().ListaSuoni->activated(5);
    EXPECT_TRUE(u().RipetiSuono->isEnabled());
    // The box was left checked by the plain beep, so this click unchecks it and stores 0 again.
    u().RipetiSuono->click();
    for (int t : {12, 4}) {
        EXPECT_EQ(modello.FiltriInModifica.SuonoEv[t], 5) << t;
        EXPECT_EQ(modello.FiltriInModifica.RipetiSuono[t], 0) << t;
    }
    // Shown alone afterwards, a type of the plain beep has the box greyed, one of a sound not.
    seleziona({13});
    EXPECT_FALSE(u().RipetiSuono->isEnabled());
    seleziona({4});
    EXPECT_TRUE(u().RipetiSuono->isEnabled());
    f.AnnullaEvButton_Click();
}

TEST_F(FinestraFiltri, UncheckingTheBeepHidesTheSoundControlsAndKeepsTheSlot) {
    f.Mostra();
    seleziona({12});
    ASSERT_TRUE(u().ListaSuoni->isVisibleTo(&f));
    u().BeepEv->click();
    EXPECT_FALSE(u().ListaSuoni->isVisibleTo(&f));
    EXPECT_FALSE(u().RipetiSuono->isVisibleTo(&f));
    EXPECT_EQ(modello.FiltriInModifica.BeepEv[12], 0);
    // Only the beep flag is cleared. The slot stays 5, so checking the beep again brings back the
    // same sound.
    EXPECT_EQ(modello.FiltriInModifica.SuonoEv[12], 5);
    u().BeepEv->click();
    EXPECT_TRUE(u().ListaSuoni->isVisibleTo(&f));
    EXPECT_EQ(u().ListaSuoni->currentIndex(), 5);

    // With no current item the beep box still shows or hides them, and nothing is written.
    u().ListEV->setCurrentItem(nullptr);
    const TabellaFiltri prima = modello.FiltriInModifica;
    u().BeepEv->click();
    EXPECT_FALSE(u().ListaSuoni->isVisibleTo(&f));
    u().MessEv->click();
    u().StampEv->click();
    f.AttEv(3)->click();
    EXPECT_TRUE(modello.FiltriInModifica == prima);
    f.AnnullaEvButton_Click();
}

TEST_F(FinestraFiltri, SaveStoresTheCopyAndPutsItInForceTheOtherWaysOutDropIt) {
    const struct Caso {
        const char* caso;
        std::function<void(frmEventi&)> esci;
        bool salvato;
    } casi[] = {
        {"cancel", [](frmEventi& f) { f.ui().AnnullaEvButton->click(); }, false},
        {"Escape", [](frmEventi& f) { f.reject(); }, false},
        {"window closed", [](frmEventi& f) { f.close(); }, false},
        {"save", [](frmEventi& f) { f.ui().ImpEvButton->click(); }, true},
    };
    // Saving comes last because it changes the live table; the three cases before it must each
    // leave that table as they found it.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const TabellaFiltri prima = live;
        const int righe = righeConfig();
        principaleAbilitata = 0;
        f.Mostra();
        // Type 12 starts with message 0 and view 2, so both changes below really alter it. With
        // two types selected the message box shows unchecked, and one click stores -1 for both.
        seleziona({12, 30});
        u().MessEv->click();
        f.AttEv(1)->click();
        TabellaFiltri attesa = prima;
        for (int t : {12, 30}) {
            attesa.MessEv[t] = -1;
            attesa.AttivaEv[t] = 1;
        }
        c.esci(f);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(principaleAbilitata, 1);
        EXPECT_EQ(f.avviso(), nullptr);
        if (c.salvato) {
            EXPECT_TRUE(live == attesa);
            EXPECT_TRUE(memorizzata() == attesa);
            EXPECT_EQ(righeConfig(), 1);
        } else {
            EXPECT_TRUE(live == prima);
            // The row count is compared as well, so that a way out that stores an unchanged table
            // is noticed too.
            EXPECT_EQ(righeConfig(), righe);
            // The next opening starts again from the table in force.
            f.Mostra();
            EXPECT_TRUE(modello.FiltriInModifica == prima);
            f.AnnullaEvButton_Click();
        }
    }
}

TEST_F(FinestraFiltri, ASaveThatFailsSaysSoKeepsTheChangesAndLeavesTheTableInForce) {
    // Stores the table first, so that after a failed save there is a known content to compare the
    // file with.
    ASSERT_TRUE(SetFiltri(live, cfg).ok());
    const TabellaFiltri prima = live;
    const QString file = dir.percorso(Configurazione::NomeFile);
    const struct Caso {
        const char* caso;
        // Sets up the fault and returns whether it took hold. The lock and the permissions belong
        // to the caller, so the fault outlasts this call and ends with the caller's block.
        std::function<bool(test::PermessiFile&, std::unique_ptr<test::BloccoFile>&)> guasta;
    } casi[] = {
        {"locked by another workstation",
         [&](test::PermessiFile&, std::unique_ptr<test::BloccoFile>& b) {
             b = std::make_unique<test::BloccoFile>(file);
             return b->preso();
         }},
        {"read-only", [&](test::PermessiFile& p, std::unique_ptr<test::BloccoFile>&) {
             if (!p.efficaci()) return false;
             return p.soloLettura(file);
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        principaleAbilitata = 0;
        f.Mostra();
        seleziona({12});
        // Type 12 starts with printing on, so this click turns it off and the copy holds 0 where
        // the live table holds -1.
        u().StampEv->click();
        {
            test::PermessiFile permessi;
            std::unique_ptr<test::BloccoFile> blocco;
            if (!c.guasta(permessi, blocco)) {
                // The window is closed before the case is left, so the next one does not open it
                // with this change pending.
                f.AnnullaEvButton_Click();
                if (std::string(c.caso) == "read-only") continue;   // file modes do not stop this process
                FAIL() << "the fault could not be set up";
            }
            // Created after the fault is set up and just before the save, so that the count covers
            // the save.
            test::CatturaLog log;
            u().ImpEvButton->click();
            EXPECT_EQ(log.conta("error SetFiltri"), 1) << log.riassunto().toStdString();
            ASSERT_NE(f.avviso(), nullptr);
            EXPECT_TRUE(f.avviso()->isVisible());
            EXPECT_EQ(f.avviso()->text(), Testi::istanza().Testo(frmEventi::TestoNonSalvato));
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(principaleAbilitata, 0);
            EXPECT_EQ(modello.FiltriInModifica.StampaEv[12], 0);
            EXPECT_TRUE(live == prima);
        }
        // Read outside the block, when the lock and the file mode no longer stand in the way.
        EXPECT_TRUE(memorizzata() == prima);

        // Once the file can be written again, the same changes are saved.
        u().ImpEvButton->click();
        // Objects given to deleteLater go only when their DeferredDelete event is handled. No
        // event loop runs here, so the events are delivered by hand before avviso() is expected to
        // be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.avviso(), nullptr);
        EXPECT_EQ(principaleAbilitata, 1);
        EXPECT_EQ(live.StampaEv[12], 0);
        EXPECT_EQ(memorizzata().StampaEv[12], 0);
        // Puts the original table back both in memory and in the file, because the next case
        // compares both with prima.
        live = prima;
        ASSERT_TRUE(SetFiltri(live, cfg).ok());
    }
}

} // namespace
} // namespace korb
