// The panel settings window on a workstation started as the program starts it, with panel
// 1/12 on board 3 of a receiver-bus line (a pseudo-terminal with the simulated receiver):
// what a store writes into the panel database, the change stamps and the events database,
// what it changes in the lists and keys, and what a store the files refuse leaves as it was.
#include "app/Postazione.h"
#include "events/ModuloEventi.h"
#include "events/Ricezione.h"
#include "events/StringaEvento.h"
#include "lines/FrmComm.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/ModificaPeriferica.h"
#include "peripherals/ModifichePeriferiche.h"
#include "peripherals/finestre/FrmImpPeriferiche.h"
#include "platform/Suono.h"
#include "platform/Temporizzatore.h"
#include "platform/Testi.h"
#include "tests/e2e/GuidaRicevitore.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/RicevitoreSimulato.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/DatiProva.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"
#include "ui_FrmImpPeriferiche.h"

#include <QMessageBox>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Takes the place of the panel list from which the settings window is opened. It records what the
// window reports when it finishes: a store gives one true, closing without storing gives one
// false, and a refused store records nothing because the window stays open.
class ListaFinta : public FinestraLPeriferiche {
public:
    // Must match the panel number that SetUp configures, since the tests open the window without
    // naming a panel.
    int16_t PerifericaSelezionata() const override { return 12; }
    void RiabilitaLPeriferiche(bool apriPer) override { riabilitata << apriPer; }
    QList<bool> riabilitata;
};

// Every row of the tables of a database file, each as its columns' values, sorted.
QStringList righe(const QString& file, const QStringList& tabelle) {
    // A row becomes "Table: v1|v2|...", with values in the table's column order because of SELECT
    // *. Callers match on prefixes of this text, so a change of column order in the database would
    // break them.
    QStringList out;
    for (const QString& t : tabelle)
        EXPECT_TRUE(test::InterrogaFile(file, "SELECT * FROM " + t, [&](QSqlQuery& q) {
            while (q.next()) {
                QStringList campi;
                for (int i = 0; i < q.record().count(); ++i) campi << q.value(i).toString();
                out << t + ": " + campi.join('|');
            }
        }));
    // Without an ORDER BY the database promises no row order, and a store may rewrite rows;
    // sorting lets two snapshots be compared by content alone.
    out.sort();
    return out;
}

class ImpostazionePeriferica : public ::testing::Test {
protected:
    static constexpr int Linea = 1;
    static constexpr int16_t Scheda = 3;

    // Builds the files first, starts the workstation on them, puts the panel on line, then opens
    // an editor and window on the workstation's own lists. The order matters: the key exists only
    // once the workstation has loaded the configuration, and the snapshot in prima must come after
    // anything the start writes.
    void SetUp() override {
        ASSERT_TRUE(pty.aperto());
        test::ConfigurazioneProva c;
        c.ricevitori = {{Linea, pty.dispositivo(), {{Scheda, {12, 0, 8, "Banca centrale"}}}}};
        c.parametri = {{1, 20}, {8, 0}};
        ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        o().start.scatta();
        // Lines count from 1 and a line may have no timer, hence the null check. With the timers
        // stopped, the line moves only when the guide ticks it, so no poll slips in between a
        // test's steps.
        for (int l = 1; l <= o().linee.comm->StatoSeriali.Num(); ++l)
            if (Temporizzatore* t = o().linee.comm->TimerTick(l)) t->impostaIntervallo(0);
        ricevitore.scheda(Scheda).record = {QByteArray(4, '\0')};
        // The panel answers once: it is on line.
        test::GuidaRicevitore guida(ricevitore, Linea, Scheda);
        // A tick that sends a poll returns once the answer waits at the port, and it takes a later
        // tick to read it, so a single tick would not be enough.
        for (int i = 0; i < 3; ++i) guida.tick(*p);
        k = o().periferiche.chiavi->GetKeyPAD(Linea, Scheda, 0);
        ASSERT_GE(k, 1);
        // Starting and polling may have queued strings. The tests compare the whole queue after a
        // store or a close, so it has to start empty.
        o().eventi.SvuotaCodaEventi();

        // The lists, keys and settings are the workstation's own, so a store shows up through o().
        // The clock is a fake with a fixed time, which makes the change stamp predictable.
        modifica = std::make_unique<ModificaPeriferica>(ModificaPeriferica::Collegamenti{
            *o().periferiche.liste, *o().periferiche.chiavi, o().base.impostazioni, orologio, suono, 1});
        w = std::make_unique<FrmImpPeriferiche>(FrmImpPeriferiche::Collegamenti{*modifica, lista, nullptr, false, false});
        prima = fileDati();
    }
    test::Proprietari o() { return test::Di(*p); }

    // Opens panel 12, renames it and deletes zone 7.
    void modificaPannello() {
        // The edits made here stay in the window and in modifica; the files are untouched until a
        // test clicks the store button.
        ASSERT_TRUE(w->ApriPeriferica());
        w->show();
        ASSERT_EQ(w->ui().Descrizione->text(), "Banca centrale");
        w->ui().Descrizione->setText("Banca centrale nuova");
        const std::vector<RigaLista>& r = modifica->ListaSensori();
        // The row is looked up by zone number instead of being assumed to be 6. The widget's rows
        // follow the order of ListaSensori, so the offset from begin() is also the row to select,
        // and it must be current before the delete button is clicked.
        const auto sette = std::find_if(r.begin(), r.end(), [](const RigaLista& x) { return x.dato == 7; });
        ASSERT_NE(sette, r.end());
        w->ui().ListaSensori->setCurrentRow(int(sette - r.begin()));
        w->ui().CancellaSensoreButton->click();
    }
    // Joins the panel database and the change stamps, so one comparison shows whether either file
    // changed. Events are not included; righe31 reads those.
    QStringList fileDati() const {
        return righe(dir.percorso("DBKorb01.mdb"), {"Periferiche", "Sensori", "Slot", "Linee", "Zone"}) +
               righe(dir.percorso(ModifichePeriferiche::NomeFile), {"Periferiche"});
    }
    QStringList righe31() const {
        return test::RigheEventi(dir.percorso("ekorb.mdb"),
                                 {"ServId", "CodPeriferica", "NumSettore", "NumZona", "stato", "EvAck", "OperatoreEvento"},
                                 "TipoEvento = 31");
    }
    QStringList zoneFile() const {
        QStringList out;
        test::InterrogaFile(dir.percorso("DBKorb01.mdb"),
                            "SELECT NumSensore FROM Sensori WHERE CodPeriferica = 12 ORDER BY NumSensore", [&](QSqlQuery& q) {
                                while (q.next()) out << q.value(0).toString();
                            });
        return out;
    }
    QString nomeInLista() const {
        const ListePeriferiche& l = *test::Di(*p).periferiche.liste;
        return l.ListaTotalePeriferiche[l.GetIdxPeriferica(1, 12)].Descrizione;
    }
    QStringList righeRicezione() const {
        QStringList out;
        for (const Ricezione::RigaPeriferica& r : test::Di(*p).eventi.ricezione->ListaPeriferiche()) out << r.testo;
        return out;
    }
    // Makes the database refuse rows of a table, through one trigger for INSERT and one for
    // UPDATE, so it does not matter which of them a store uses. An empty `quando` refuses every
    // row; a WHEN clause limits it to matching rows. ABORT undoes just the failing statement, so
    // keeping earlier statements of the same store out of the file is up to the store's own
    // transaction.
    void trigger(const QString& file, const QString& tabella, const QString& quando) {
        for (const char* azione : {"INSERT", "UPDATE"})
            ASSERT_TRUE(test::InterrogaFile(dir.percorso(file),
                                            QStringLiteral("CREATE TRIGGER rifiuta%1 BEFORE %1 ON %2 %3 BEGIN SELECT "
                                                           "RAISE(ABORT, 'refused'); END")
                                                .arg(QLatin1String(azione), tabella, quando),
                                            [](QSqlQuery&) {}));
    }

    test::CartellaTemporanea dir;
    test::PseudoTerminale pty;
    test::RicevitoreSimulato ricevitore{pty};
    std::unique_ptr<Postazione> p;
    OrologioFinto orologio{QDateTime(QDate(2027, 2, 3), QTime(9, 5))};
    SuonoFinto suono;
    ListaFinta lista;
    // Members are destroyed in reverse order: the window goes before the editor it was built on,
    // and both go before the workstation whose lists and keys they were given.
    std::unique_ptr<ModificaPeriferica> modifica;
    std::unique_ptr<FrmImpPeriferiche> w;
    int16_t k = -1;
    QStringList prima;
};

TEST_F(ImpostazionePeriferica, StoringWritesThePanelItsStampAndOneChangeEventAndTheListsShowIt) {
    ASSERT_EQ(righeRicezione(), QStringList{"Banca centrale"});
    const QStringList zonePrima = righe(dir.percorso("DBKorb01.mdb"), {"Sensori"});
    modificaPannello();
    w->ui().RegistraPerButton->click();

    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lista.riabilitata, QList<bool>{true});
    EXPECT_EQ(w->avviso(), nullptr);
    // Only zone 7's row went.
    EXPECT_EQ(zoneFile(), (QStringList{"1", "2", "3", "4", "5", "6", "8"}));
    QStringList zoneAttese = zonePrima;
    // The first value is the panel and the fifth the zone, so this prefix picks panel 12's zone 7.
    zoneAttese.removeIf([](const QString& r) { return r.startsWith("Sensori: 12|0|0|0|7|"); });
    // Proves that the prefix matched exactly one row; otherwise the comparison below would expect
    // the wrong set.
    ASSERT_EQ(zoneAttese.size(), zonePrima.size() - 1);
    EXPECT_EQ(righe(dir.percorso("DBKorb01.mdb"), {"Sensori"}), zoneAttese);
    QString timbro;
    test::InterrogaFile(dir.percorso(ModifichePeriferiche::NomeFile),
                        "SELECT UltimaModifica FROM Periferiche WHERE ServId = 1 AND codPeriferica = 12",
                        [&](QSqlQuery& q) { timbro = q.next() ? q.value(0).toString() : QString(); });
    // Hour and minute, then day, month and year without separators: 09:05 on 3 February 2027 gives
    // "09:05" + "03" + "02" + "2027".
    EXPECT_EQ(timbro, "09:0503022027");
    // Server 1, panel 12, sector 0, zone 0, state 1, not acknowledged, operator 0000. The rename
    // and the deleted zone together make a single event.
    EXPECT_EQ(righe31(), QStringList{"1 12 0 0 1 0 0000"});
    EXPECT_EQ(nomeInLista(), "Banca centrale nuova");
    EXPECT_EQ(righeRicezione(), QStringList{"Banca centrale nuova"});
    // The key stays, with the new name.
    EXPECT_EQ(o().periferiche.chiavi->GetKeyPAD(Linea, Scheda, 0), k);
    EXPECT_EQ(o().periferiche.chiavi->chiave(k)->Descrizione, "Banca centrale nuova");
}

TEST_F(ImpostazionePeriferica, ASectorPanelStoredLosesThePanelsKeyWithItsRestoreAll) {
    ASSERT_TRUE(w->ApriPeriferica());
    w->ui().Tipo1->click();
    w->ui().RegistraPerButton->click();

    EXPECT_EQ(o().periferiche.chiavi->GetKeyPAD(Linea, Scheda, 0), -1);
    // The entry at k can still be read after the key is released; a panel code of -1 marks it as
    // free.
    EXPECT_EQ(o().periferiche.chiavi->chiave(k)->CodPeriferica, -1);
    QStringList stringhe;
    // The count is taken once, before the loop, because Pesca shortens the queue. Reading it again
    // each time would stop halfway: with two strings, the second would be left behind.
    for (int i = 0, n = o().eventi.codaEventi.NumVoci(); i < n; ++i) {
        const auto c = LeggiStringaEvento(o().eventi.codaEventi.Pesca());
        ASSERT_TRUE(c);
        stringhe << QStringLiteral("%1 %2 %3").arg(QChar(c->tipo)).arg(c->tipoEvento).arg(c->chiave);
    }
    // The string still carries the old key number k, although by now that key belongs to no panel.
    EXPECT_EQ(stringhe, QStringList{QStringLiteral("R 0 %1").arg(k)});
    EXPECT_EQ(righe31().size(), 1);
    test::InterrogaFile(dir.percorso("DBKorb01.mdb"), "SELECT tipo FROM Periferiche WHERE codPeriferica = 12",
                        [](QSqlQuery& q) { EXPECT_TRUE(q.next() && q.value(0).toInt() == 1); });
}

TEST_F(ImpostazionePeriferica, ClosingWithoutStoringChangesNothing) {
    modificaPannello();
    w->ui().Tipo2->click();
    w->ui().ChiudiPerButton->click();

    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lista.riabilitata, QList<bool>{false});
    EXPECT_EQ(fileDati(), prima);
    EXPECT_TRUE(righe31().isEmpty());
    EXPECT_EQ(nomeInLista(), "Banca centrale");
    EXPECT_EQ(righeRicezione(), QStringList{"Banca centrale"});
    EXPECT_EQ(o().periferiche.chiavi->GetKeyPAD(Linea, Scheda, 0), k);
    EXPECT_EQ(o().eventi.codaEventi.NumVoci(), 0);
}

// A zone row the panel's file refuses: the file keeps the old panel whole, the operator is
// told, the window keeps what was typed, and nothing else changes.
TEST_F(ImpostazionePeriferica, AStoreTheFileRefusesKeepsTheOldPanelAndTheWindowsData) {
    // Zone 3 is not the zone being edited, and zones 1 and 2 are accepted, so a store that wrote
    // part of the panel before failing would show up in the file comparison.
    trigger("DBKorb01.mdb", "Sensori", "WHEN NEW.NumSensore = 3");
    prima = fileDati();
    modificaPannello();
    w->ui().RegistraPerButton->click();

    EXPECT_EQ(fileDati(), prima);
    ASSERT_NE(w->avviso(), nullptr);
    EXPECT_TRUE(w->avviso()->isVisible());
    EXPECT_EQ(w->avviso()->text(), Testi::istanza().Testo(1230));
    // Guards the line above, which would also pass if both texts were empty.
    EXPECT_FALSE(Testi::istanza().Testo(1230).isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->ui().Descrizione->text(), "Banca centrale nuova");
    // The deletion is still pending in memory: -1 marks zone 7 as removed, so the second store
    // needs no new edit.
    EXPECT_EQ(modifica->PerInModifica.Sensori[7].NumSensore, -1);
    EXPECT_TRUE(lista.riabilitata.isEmpty());
    EXPECT_TRUE(righe31().isEmpty());
    EXPECT_EQ(nomeInLista(), "Banca centrale");
    EXPECT_EQ(righeRicezione(), QStringList{"Banca centrale"});
    EXPECT_EQ(o().periferiche.chiavi->chiave(k)->Descrizione, "Banca centrale");

    // The operator puts the file right and stores again from the same window.
    ASSERT_TRUE(test::InterrogaFile(dir.percorso("DBKorb01.mdb"), "DROP TRIGGER rifiutaINSERT", [](QSqlQuery&) {}));
    ASSERT_TRUE(test::InterrogaFile(dir.percorso("DBKorb01.mdb"), "DROP TRIGGER rifiutaUPDATE", [](QSqlQuery&) {}));
    w->ui().RegistraPerButton->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(zoneFile(), (QStringList{"1", "2", "3", "4", "5", "6", "8"}));
    EXPECT_EQ(nomeInLista(), "Banca centrale nuova");
    // One event over both attempts, so the refused store left none behind.
    EXPECT_EQ(righe31().size(), 1);
}

// The panel is stored but its change stamp is not: the keys and the change event follow the
// panel, and the operator is told the stamp is missing.
TEST_F(ImpostazionePeriferica, APanelStoredWithoutItsStampGoesOnAndTellsTheOperator) {
    QString timbroPrima;
    test::InterrogaFile(dir.percorso(ModifichePeriferiche::NomeFile),
                        "SELECT UltimaModifica FROM Periferiche WHERE ServId = 1 AND codPeriferica = 12",
                        [&](QSqlQuery& q) { timbroPrima = q.next() ? q.value(0).toString() : TimbroAssente; });
    const QStringList timbri = righe(dir.percorso(ModifichePeriferiche::NomeFile), {"Periferiche"});
    trigger(ModifichePeriferiche::NomeFile, "Periferiche", "");
    modificaPannello();
    w->ui().RegistraPerButton->click();

    EXPECT_EQ(zoneFile(), (QStringList{"1", "2", "3", "4", "5", "6", "8"}));
    EXPECT_EQ(righe(dir.percorso(ModifichePeriferiche::NomeFile), {"Periferiche"}), timbri);
    EXPECT_EQ(righe31(), QStringList{"1 12 0 0 1 0 0000"});
    EXPECT_EQ(nomeInLista(), "Banca centrale nuova");
    const ListePeriferiche& l = *o().periferiche.liste;
    // The name in the lists is new but the stamp stays the old one, in the full list and the
    // on-line list alike, so memory agrees with the stamp file.
    EXPECT_EQ(l.ListaTotalePeriferiche[l.GetIdxPeriferica(1, 12)].UltimaModifica, timbroPrima);
    EXPECT_EQ(l.ListaPerOnLine[l.GetIdxPerOnLine(1, 12)].UltimaModifica, timbroPrima);
    EXPECT_EQ(righeRicezione(), QStringList{"Banca centrale nuova"});
    // The notice outlives the window's closing: unlike a refused store, this one hides the window
    // and re-enables the list with true, as a complete store does.
    ASSERT_NE(w->avviso(), nullptr);
    EXPECT_EQ(w->avviso()->text(), Testi::istanza().Testo(1231));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lista.riabilitata, QList<bool>{true});
}

} // namespace
} // namespace korb
