/*
 * Checks that two list models stay in step with their sources through row insertions and removals,
 * so that a view keeps its current row. Signal spies record each change as a range, and the tests
 * compare those ranges and the resulting rows. The event model follows notices from the event
 * lists, and the panel model follows the reception's filtered keys as flags are set and cleared. A
 * reset is expected in two cases only: a notice that does not fit the model's own lists, and a
 * change of filter.
 */
#include "events/finestre/ModelloListaEventi.h"
#include "events/finestre/ModelloListaPeriferiche.h"

#include "BancoTesti.h"
#include "app/Sostituti.h"
#include "events/FlagChiavi.h"
#include "events/Ricezione.h"
#include "events/Sirena.h"
#include "platform/Suono.h"
#include "tests/support/Neutri.h"

#include <QListView>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::OraBanco;

// Each row signal of a spy as "first..last".
QStringList intervalli(const QSignalSpy& s) {
    // Argument 0 of both row signals is the parent index, so the first and last rows are arguments
    // 1 and 2.
    QStringList out;
    for (const QList<QVariant>& a : s) out << QStringLiteral("%1..%2").arg(a.at(1).toInt()).arg(a.at(2).toInt());
    return out;
}

QStringList righe(const QAbstractItemModel& m, int ruolo = Qt::DisplayRole) {
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i) out << m.index(i, 0).data(ruolo).toString();
    return out;
}

// Members are built in the order they are declared, and the reception object takes the ones above
// it by reference, so it has to stay last.
struct ModelliListaTest : ::testing::Test, test::BancoTesti {
    FlagChiavi flag{chiavi, stati, coda, notifiche, eventi};
    // The reception window reaches no window and no line.
    StatoPostazione stato;
    test::LineeNeutre lineeNeutre;
    test::VisteNeutre viste;
    test::FinestraComandiNeutra comandi;
    FinestreEventiAssenti multipli;
    DispositiviAssenti telecomandi;
    test::DirittiNeutri diritti;
    SuonoFinto suono;
    Sirena sirena{suono, suoni};
    PilaFinestre pila;
    test::AvvisiNeutri avvisi;
    Ricezione r{chiavi, stati, liste, linee, eventi, flag, notifiche, orologio,
                {stato, lineeNeutre, viste, comandi, multipli, telecomandi, diritti, sirena, pila, avvisi}};
};

TEST_F(ModelliListaTest, TheEventModelFollowsEveryRowOfTheListsWithoutAReset) {
    eventi.AddEventoInLista(OraBanco, 1, 3, 7, 0);   // listed before the model is made
    ModelloListaEventi m(eventi, notifiche);
    ASSERT_EQ(m.rowCount(), 1);
    QSignalSpy inserite(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy rimosse(&m, &QAbstractItemModel::rowsRemoved);
    QSignalSpy azzerate(&m, &QAbstractItemModel::modelReset);

    eventi.AddEventoInLista(OraBanco, 5, 12, 2, 0);
    eventi.AddEventoInLista(OraBanco, 1, 10, 4, 0);
    // A persistent index is moved by Qt only if the model announces its removals properly: it
    // starts at row 2 and must read 1 once the middle row is gone.
    const QPersistentModelIndex ultima(m.index(2));
    eventi.RemEventoDaLista(5, 12);   // the middle row
    EXPECT_EQ(intervalli(inserite), (QStringList{"1..1", "2..2"}));
    EXPECT_EQ(intervalli(rimosse), QStringList{"1..1"});
    EXPECT_EQ(ultima.row(), 1);
    EXPECT_EQ(righe(m), (QStringList{eventi.ListaEventi(0), eventi.ListaEventi(1)}));
    EXPECT_EQ(righe(m, ModelloListaEventi::RuoloChiave), (QStringList{"1", "1"}));

    // Emptied lists are their rows removed; emptying empty lists tells nothing.
    eventi.Svuota();
    eventi.Svuota();
    EXPECT_EQ(intervalli(rimosse), (QStringList{"1..1", "0..1"}));
    eventi.AddEventoInLista(OraBanco, 1, 3, 7, 0);
    // Removing the last remaining row must be announced once as 0..0, without a second notice for
    // the emptying.
    eventi.RemRigaEvento(0);   // the only row: the lists are emptied
    EXPECT_EQ(intervalli(rimosse), (QStringList{"1..1", "0..1", "0..0"}));
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(azzerate.count(), 0);
}

TEST_F(ModelliListaTest, RowNoticesThatDoNotFitTheModelsListsResetItToThemWithALogEntry) {
    test::CatturaLog log;
    ModelloListaEventi m(eventi, notifiche);
    QSignalSpy azzerate(&m, &QAbstractItemModel::modelReset);
    // These lists share the notifier with the model but hold their own rows. Their insertion
    // notice therefore reaches a model whose own lists are still empty, and it has to recover by a
    // reset.
    ListeEventi altre{chiavi, liste, nomi, suoni, Testi::istanza(), tipiSensore, visteListe, notifiche};
    altre.AddEventoInLista(OraBanco, 1, 3, 7, 0);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(azzerate.count(), 1);
    EXPECT_EQ(log.totale(), 1);
    EXPECT_TRUE(log.riassunto().contains(QStringLiteral("ModelloListaEventi"))) << log.riassunto().toStdString();
}

// Setting event 12 puts a key into the alarm filter and clearing it takes the key out. Each step
// must move single rows, because a reset would lose the current row of the view.
TEST_F(ModelliListaTest, ThePanelModelInsertsAndRemovesTheKeysOfTheStateShownAndResetsForAnotherFilter) {
    r.LoadListaPerifericheFiltro(0);   // the panels in alarm
    ModelloListaPeriferiche m(r);
    QListView v;
    v.setModel(&m);
    QSignalSpy inserite(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy rimosse(&m, &QAbstractItemModel::rowsRemoved);
    QSignalSpy azzerate(&m, &QAbstractItemModel::modelReset);

    flag.SetEvento12(OraBanco, 5, 2);
    v.setCurrentIndex(m.index(0));   // the operator's choice: panel 30
    // Key 1 goes in at row 0 and pushes key 5 to row 1. Both insertions therefore read 0..0, the
    // first one having gone into an empty list.
    flag.SetEvento12(OraBanco, 1, 3);   // panel 10 sorts before it
    EXPECT_EQ(righe(m), (QStringList{K(1).Descrizione, K(5).Descrizione}));
    EXPECT_EQ(righe(m, ModelloListaPeriferiche::RuoloChiave), (QStringList{"1", "5"}));
    flag.ResetEvento12(1);
    EXPECT_EQ(intervalli(inserite), (QStringList{"0..0", "0..0"}));
    EXPECT_EQ(intervalli(rimosse), QStringList{"0..0"});
    // Compared by key, not by row, since the row of the choice has moved down and back up.
    EXPECT_EQ(v.currentIndex().data(ModelloListaPeriferiche::RuoloChiave).toInt(), 5);
    EXPECT_EQ(azzerate.count(), 0);

    // Another filter replaces the whole set of keys, so one reset is right here; all five keys are
    // then listed.
    r.Img_Click(Ricezione::FiltroTutte);
    EXPECT_EQ(azzerate.count(), 1);
    EXPECT_EQ(m.rowCount(), 5);
}

} // namespace
} // namespace korb
