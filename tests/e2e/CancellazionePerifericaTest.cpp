// The panels of a workstation from its main menu, with panels 12 and 13 on boards 3 and 4 of a
// receiver-bus line (a pseudo-terminal with the simulated receiver): a panel deleted after its
// confirmation leaves exactly its rows in every file that named it, its keys and its list
// entry as the other windows expect, and its board unpolled; a new panel is created under a
// free number, stored, listed and printed.
#include "app/FrmConferma.h"
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "lines/FrmComm.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/finestre/FrmElPeriferiche.h"
#include "peripherals/finestre/FrmImpPeriferiche.h"
#include "peripherals/finestre/FrmLPeriferiche.h"
#include "peripherals/finestre/FrmNmPeriferica.h"
#include "platform/Temporizzatore.h"
#include "platform/Testi.h"
#include "tests/e2e/GuidaRicevitore.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/RicevitoreSimulato.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/BloccoFile.h"
#include "tests/support/DatiProva.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"
#include "ui_FrmConferma.h"
#include "ui_FrmElPeriferiche.h"
#include "ui_FrmImpPeriferiche.h"
#include "ui_FrmLPeriferiche.h"
#include "ui_FrmNmPeriferica.h"
#include "ui_frmbase.h"

#include <QFile>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Every row of every table of a file, as "table: v1|v2|...", sorted.
QStringList righe(const QString& file) {
    QStringList tabelle, out;
    test::InterrogaFile(file, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", [&](QSqlQuery& q) {
        while (q.next()) tabelle << q.value(0).toString();
    });
    // The names were gathered by the first query and each table is read by a query of its own. The
    // table name is quoted because it goes into the SQL text as it stands.
    for (const QString& t : tabelle)
        test::InterrogaFile(file, "SELECT * FROM \"" + t + "\"", [&](QSqlQuery& q) {
            while (q.next()) {
                QStringList campi;
                // A null becomes "N", so a row whose server is null differs from one whose server
                // is an empty text; both would otherwise print as nothing.
                for (int i = 0; i < q.record().count(); ++i) campi << (q.isNull(i) ? QStringLiteral("N") : q.value(i).toString());
                out << t + ": " + campi.join('|');
            }
        });
    // Sorting makes two snapshots comparable whatever order the tables return their rows in.
    out.sort();
    return out;
}

// The rows of `tabella` in `file` as the values of `colonne`.
QStringList valori(const QString& file, const QString& tabella, const QString& colonne) {
    QStringList out;
    // `colonne` goes into the SQL unquoted, so a caller may pass a list such as "ServId,
    // codPeriferica" or "DISTINCT CodPeriferica". The rows come in rowid order, not sorted as in
    // righe(), so the expected lists below follow the order of insertion.
    test::InterrogaFile(file, "SELECT " + colonne + " FROM " + tabella + " ORDER BY rowid", [&](QSqlQuery& q) {
        while (q.next()) {
            QStringList campi;
            for (int i = 0; i < q.record().count(); ++i) campi << (q.isNull(i) ? QStringLiteral("N") : q.value(i).toString());
            out << campi.join(' ');
        }
    });
    return out;
}

// Shared setup for the tests: the files are written and filled first, then the workstation is
// started on them and its line is ticked until both panels have a key. The tests click through the
// real windows, then read the files directly to see what was stored.
class PannelliPostazione : public ::testing::Test {
protected:
    static constexpr int Linea = 1;

    void SetUp() override {
        ASSERT_TRUE(pty.aperto());
        test::ConfigurazioneProva c;
        // Board 3 carries panel 12 and board 4 panel 13, so a count of polls to board 3 tells
        // whether panel 12 is still served.
        c.ricevitori = {{Linea, pty.dispositivo(), {{3, {12, 0, 8, "Banca centrale"}}, {4, {13, 0, 8, "Ufficio postale"}}}}};
        c.parametri = {{1, 20}, {8, 0}};
        // The printer setting names a file, which lets the print test read back what was printed
        // from the data folder.
        c.impostazioni = {{"Stampante3", "file:lista.txt"}};
        ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
        // Server 2 has a panel 12 as well. A deletion that matched on the panel number alone would
        // take its rows too, and the checks on "2 12" would fail.
        ASSERT_TRUE(test::SalvaPannello(dir.percorso(), 2, 12, "Altro server").ok());
        // The extra rows must be in place before the workstation starts, so that it opens the
        // files as they would be found on a site.
        popola();
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        o().start.scatta();
        // Lines are numbered from 1, hence the inclusive upper bound. A line may have no tick
        // timer, so the pointer is checked before use.
        for (int l = 1; l <= o().linee.comm->StatoSeriali.Num(); ++l)
            if (Temporizzatore* t = o().linee.comm->TimerTick(l)) t->impostaIntervallo(0);
        // Both boards need a record to answer with before the first ticks run.
        for (int s : {3, 4}) ricevitore.scheda(s).record = {QByteArray(4, '\0')};
        for (int i = 0; i < 6; ++i) guida.tick(*p);
        // The keys are looked up by line and board after the ticks. The members start at -1, so
        // the two assertions below also catch a lookup that found nothing.
        k12 = o().periferiche.chiavi->GetKeyPAD(Linea, 3, 0);
        k13 = o().periferiche.chiavi->GetKeyPAD(Linea, 4, 0);
        ASSERT_GE(k12, 1);
        ASSERT_GE(k13, 1);
    }
    // Reaches into the running workstation, so it may be called once `p` has been created and not
    // before.
    test::Proprietari o() { return test::Di(*p); }

    // The rows of panels 1/12, 2/12 and 1/13 in the lines' and devices' files.
    void popola() {
        // The assertion sits inside the lambda, so a failing statement marks the test as failed
        // and leaves the lambda alone; the statements after it still run.
        auto sql = [&](const QString& file, const QString& s) {
            ASSERT_TRUE(test::InterrogaFile(dir.percorso(file), s, [](QSqlQuery&) {})) << s.toStdString();
        };
        // Only server 2's row is added here. The later check that "1 13" is left in Controls
        // relies on the configuration having written server 1's rows.
        sql("Links.mdb", "INSERT INTO Controls (ServId, codperiferica, idseriale, idscheda) VALUES (2, 12, 9, 9)");
        sql("Links.mdb", "INSERT INTO terminals (ServId, codperiferica, idscheda) VALUES (1, 12, 5), (2, 12, 5), (1, 13, 5)");
        // An older Telecom.MDB, without the outputs' own server column.
        sql("Telecom.MDB", "DROP TABLE IF EXISTS Telecoms");
        sql("Telecom.MDB", "DROP TABLE IF EXISTS Telecom");
        sql("Telecom.MDB", "CREATE TABLE Telecoms (ServId INTEGER, CodPeriferica INTEGER, NumTelecom INTEGER, abilitato INTEGER, "
                           "DisAuto INTEGER, Descrizione TEXT)");
        // A null server stands for the own server, so 'a' and 'b' both belong to panel 1/12 and
        // must go, while 'c' (server 2) and 'd' (panel 13) must stay.
        sql("Telecom.MDB", "INSERT INTO Telecoms VALUES (1, 12, 1, -1, 0, 'a'), (NULL, 12, 2, -1, 0, 'b'), (2, 12, 1, -1, 0, 'c'), "
                           "(1, 13, 1, -1, 0, 'd')");
        sql("Telecom.MDB", "CREATE TABLE Telecom (ServId INTEGER, CodPerifTelecomando INTEGER, NumTelecom INTEGER, "
                           "TipoEvento INTEGER, CodPeriferica INTEGER, Settore INTEGER, NumSensore INTEGER)");
        // Rules of panel 12's outputs (on 13 and on any panel), rules of 13's outputs on 12 of
        // each server, and on any panel.
        sql("Telecom.MDB", "INSERT INTO Telecom VALUES (1, 12, 1, 12, 13, 0, 0), (NULL, 12, 2, 12, 0, 0, 0), "
                           "(1, 13, 1, 12, 12, 0, 0), (2, 13, 1, 12, 12, 0, 0), (NULL, 13, 2, 12, 12, 0, 0), "
                           "(1, 13, 3, 12, 0, 0, 0)");
        // The same four cases by NumRelay: 1 names server 1, 2 has a null server, 3 names server 2
        // and 4 names panel 13. Deleting 1/12 must leave 3 and 4.
        sql("Relay.MDB", "INSERT INTO Relay (idrelvo, NumRelay, TipoEvento, ServId, CodPeriferica, Settore, NumSensore) VALUES "
                         "(1, 1, 12, 1, 12, 0, 0), (1, 2, 12, NULL, 12, 0, 0), (1, 3, 12, 2, 12, 0, 0), (1, 4, 12, 1, 13, 0, 0)");
        sql("VideoCamera.MDB", "CREATE TABLE VideoCamera (idCamera INTEGER, NumVideoCamera INTEGER, TipoEvento INTEGER, "
                               "ServId INTEGER, CodPeriferica INTEGER, Settore INTEGER, NumSensore INTEGER, NumPreset INTEGER)");
        sql("VideoCamera.MDB", "INSERT INTO VideoCamera VALUES (1, 1, 12, 1, 12, 0, 0, 1), (1, 2, 12, 2, 12, 0, 0, 1), "
                               "(1, 3, 12, 1, 13, 0, 0, 1)");
        // A file older than the server column: its rows are the own server's.
        sql("VideoTape.MDB", "CREATE TABLE VideoTape (idTape INTEGER, NumVideoTape INTEGER, TipoEvento INTEGER, "
                             "CodPeriferica INTEGER, Settore INTEGER, NumSensore INTEGER)");
        // With no server column the panel number alone decides: tape 1 names panel 12 and goes,
        // tape 2 names panel 13 and stays.
        sql("VideoTape.MDB", "INSERT INTO VideoTape VALUES (1, 1, 12, 12, 0, 0), (1, 2, 12, 13, 0, 0)");
    }
    QStringList tuttiIFile() const {
        QStringList out;
        // Each row is prefixed with its file name and a space, so equal rows in two files stay
        // distinct and a difference shows which file it came from.
        for (const char* f : {"DBKorb01.mdb", "DBKorb02.mdb", "Modifica.mdb", "Links.mdb", "Telecom.MDB", "Relay.MDB",
                              "VideoCamera.MDB", "VideoTape.MDB"})
            for (const QString& r : righe(dir.percorso(f))) out << QString::fromLatin1(f) + " " + r;
        return out;
    }
    // The list window from the main menu, with panel `cod`'s row selected.
    FrmLPeriferiche& listaCon(int16_t cod) {
        // Opening through the menu item takes the same path as an operator, including the
        // disabling of the main window. The row is then looked up by panel number, since its
        // position depends on which panels exist.
        o().principale->ui().mnuImpostaPeriferiche->trigger();
        FrmLPeriferiche* w = o().finestrePeriferiche.FinestraLista();
        EXPECT_TRUE(w && w->isVisible());
        const int r = o().periferiche.righe.riga(cod);
        EXPECT_GE(r, 0);
        w->ui().ListaPeriferiche->setCurrentIndex(o().periferiche.righe.index(r));
        return *w;
    }
    int polling(int16_t scheda, int tick) {
        // Remembering the size beforehand leaves out the frames of earlier ticks, so the result
        // covers just the ticks run here.
        const qsizetype prima = ricevitore.ricevuti.size();
        for (int i = 0; i < tick; ++i) guida.tick(*p);
        int n = 0;
        // The second byte of a frame holds the board number; shorter frames are skipped. The cast
        // to uint8_t keeps a byte of 128 or more from comparing as negative.
        for (qsizetype i = prima; i < ricevitore.ricevuti.size(); ++i)
            if (ricevitore.ricevuti[i].size() > 1 && uint8_t(ricevitore.ricevuti[i][1]) == scheda) ++n;
        return n;
    }

    // The order of these members matters. Each simulated part takes a reference to one declared
    // above it, and destruction runs backwards: the workstation goes first, while its
    // pseudo-terminal and its folder still exist.
    test::CartellaTemporanea dir;
    test::PseudoTerminale pty;
    test::RicevitoreSimulato ricevitore{pty};
    test::GuidaRicevitore guida{ricevitore, Linea, 3};
    std::unique_ptr<Postazione> p;
    int16_t k12 = -1, k13 = -1;
};

TEST_F(PannelliPostazione, ADeletedPanelLeavesExactlyItsRowsAndItsBoardIsPolledNoMore) {
    // Taken after the start, so anything the start itself wrote is not mistaken for an effect of
    // the deletion.
    const QStringList prima = tuttiIFile();
    const ListePeriferiche& liste = *o().periferiche.liste;
    const int totale = liste.NumTotalePeriferiche();
    // Shows that six ticks are enough to poll board 3; without this, the zero counted after the
    // deletion would prove nothing.
    ASSERT_GT(polling(3, 6), 0);

    // Cancelled: nothing changes, the list window is usable again.
    FrmLPeriferiche& w = listaCon(12);
    w.ui().CancellaPerButton->click();
    // The same confirmation window serves both the cancelled and the confirmed attempt, so the
    // reference is used again further down.
    FrmConferma& c = o().frame.Conferma();
    ASSERT_TRUE(c.aperto());
    EXPECT_EQ(c.ui().LabelMessaggio->text(), Testi::istanza().Testo(15));
    EXPECT_EQ(c.ui().LabelCosa->text(), "012 Banca centrale");
    EXPECT_FALSE(w.isEnabled());
    c.ui().AnnullaButton->click();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(tuttiIFile(), prima);
    EXPECT_EQ(o().periferiche.righe.Num(), 2);

    // Captured from here on, so that the count covers the confirmed deletion alone.
    test::CatturaLog log;
    w.ui().CancellaPerButton->click();
    c.ui().ContinuaButton->click();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(log.conta("Error DelPeriferica"), 0);

    // Exactly panel 1/12's rows went.
    QStringList andate = prima, nuove = tuttiIFile();   // what went, and what came
    // removeOne takes out a single occurrence, so duplicates are counted: a row present twice
    // before and once after leaves one copy in `andate`. A row that was altered instead of deleted
    // would leave its new form in `nuove`, which must be empty.
    for (const QString& r : nuove) andate.removeOne(r);
    for (const QString& r : prima) nuove.removeOne(r);
    EXPECT_TRUE(nuove.isEmpty()) << nuove.join('\n').toStdString();
    EXPECT_FALSE(andate.isEmpty());
    const QString d = dir.percorso() + QLatin1Char('/');
    EXPECT_EQ(valori(d + "DBKorb01.mdb", "Periferiche", "codPeriferica"), QStringList{"13"});
    EXPECT_EQ(valori(d + "DBKorb01.mdb", "Sensori", "DISTINCT CodPeriferica"), QStringList{"13"});
    // The expected rows are cut out of the first snapshot: "DBKorb02.mdb " is 13 characters long,
    // so mid(13) gives back the row as righe() wrote it. They are already sorted, as tuttiIFile()
    // keeps the order within each file.
    EXPECT_EQ(righe(d + "DBKorb02.mdb"), [&] {
        QStringList r;
        for (const QString& x : prima)
            if (x.startsWith("DBKorb02.mdb ")) r << x.mid(13);
        return r;
    }());
    EXPECT_EQ(valori(d + "Modifica.mdb", "Periferiche", "ServId, codPeriferica"), (QStringList{"1 13", "2 12"}));
    EXPECT_EQ(valori(d + "Links.mdb", "Controls", "ServId, codperiferica"), (QStringList{"1 13", "2 12"}));
    EXPECT_EQ(valori(d + "Links.mdb", "terminals", "ServId, codperiferica"), (QStringList{"2 12", "1 13"}));
    EXPECT_EQ(valori(d + "Telecom.MDB", "Telecoms", "Descrizione"), (QStringList{"c", "d"}));
    // A rule goes if its output belongs to 1/12 or if its event comes from 1/12, a null server
    // counting as server 1. Of the six rules, the first two go by their output, and the third and
    // fifth by their event. The fourth stays because it names server 2, and the last because its
    // panel is 0, meaning any.
    EXPECT_EQ(valori(d + "Telecom.MDB", "Telecom", "ServId, CodPerifTelecomando, NumTelecom"), (QStringList{"2 13 1", "1 13 3"}));
    EXPECT_EQ(valori(d + "Relay.MDB", "Relay", "NumRelay"), (QStringList{"3", "4"}));
    EXPECT_EQ(valori(d + "VideoCamera.MDB", "VideoCamera", "NumVideoCamera"), (QStringList{"2", "3"}));
    EXPECT_EQ(valori(d + "VideoTape.MDB", "VideoTape", "NumVideoTape"), QStringList{"2"});

    // The keys stay, deleted; the total list keeps its count and no longer finds the panel; the
    // list window lost the row, and the board is polled no more while 13's is.
    EXPECT_EQ(o().periferiche.chiavi->chiave(k12)->CodPeriferica, -1);
    // Deleting marks the entry with -1 and does not remove it, so the index k13 still leads to
    // panel 13.
    EXPECT_EQ(o().periferiche.chiavi->chiave(k13)->CodPeriferica, 13);
    EXPECT_EQ(liste.NumTotalePeriferiche(), totale);
    // The two lookups report a missing panel differently: the total list gives 0, the window's
    // rows give -1.
    EXPECT_EQ(liste.GetIdxPeriferica(1, 12), 0);
    EXPECT_EQ(o().periferiche.righe.riga(12), -1);
    // Eight ticks are more than the six that did poll this board before the deletion, and board 4
    // below shows that the line itself still runs.
    EXPECT_EQ(polling(3, 8), 0);
    EXPECT_GT(polling(4, 4), 0);

    // Panel 12 can be created anew.
    w.ui().NuovaPerButton->click();
    ASSERT_NE(w.numerazione(), nullptr);
    Ui::FrmNmPeriferica& n = w.numerazione()->ui();
    // The proposed number is cleared first, otherwise the typed digits would be added to it. Key
    // events are used so that the field reacts as it does to an operator.
    n.NmPeriferica->clear();
    QTest::keyClicks(n.NmPeriferica, "012");
    ASSERT_TRUE(n.ContinuaNumPerButton->isEnabled());
    n.ContinuaNumPerButton->click();
    FrmImpPeriferiche* s = o().finestrePeriferiche.FinestraImpostazioni();
    ASSERT_TRUE(s && s->isVisible());
    s->ui().Descrizione->setText("Banca nuova");
    s->ui().RegistraPerButton->click();
    EXPECT_TRUE(w.isEnabled());
    // Panel 12 now comes after 13 because its row was inserted anew and has the higher rowid.
    EXPECT_EQ(valori(d + "DBKorb01.mdb", "Periferiche", "codPeriferica, descrizione"), (QStringList{"13 Ufficio postale", "12 Banca nuova"}));
    EXPECT_GE(o().periferiche.righe.riga(12), 0);
}

TEST_F(PannelliPostazione, AFileLockedPastTheRetriesKeepsItsRowsAndTheOthersGoOn) {
    const QStringList relay = righe(dir.percorso("Relay.MDB"));
    FrmLPeriferiche& w = listaCon(12);
    test::CatturaLog log;
    {
        // The lock lasts until the end of this block. The confirming click returns after the
        // deletion and its retries are over, so the whole attempt meets the locked file, and the
        // checks below read it unlocked.
        test::BloccoFile blocco(dir.percorso("Relay.MDB"));
        ASSERT_TRUE(blocco.preso());
        w.ui().CancellaPerButton->click();
        o().frame.Conferma().ui().ContinuaButton->click();
    }
    // One error for the one locked file. The checks that follow show that the other files were
    // still handled and that the key was marked as deleted, so a failure in one file does not undo
    // or stop the rest.
    EXPECT_EQ(log.conta("Error DelPeriferica"), 1);
    EXPECT_EQ(righe(dir.percorso("Relay.MDB")), relay);
    EXPECT_EQ(valori(dir.percorso("VideoCamera.MDB"), "VideoCamera", "NumVideoCamera"), (QStringList{"2", "3"}));
    EXPECT_EQ(valori(dir.percorso("DBKorb01.mdb"), "Periferiche", "codPeriferica"), QStringList{"13"});
    EXPECT_EQ(valori(dir.percorso("Links.mdb"), "Controls", "ServId, codperiferica"), (QStringList{"1 13", "2 12"}));
    EXPECT_EQ(o().periferiche.chiavi->chiave(k12)->CodPeriferica, -1);
}

TEST_F(PannelliPostazione, FromTheMainMenuANewPanelIsStoredListedAndPrinted) {
    FrmLPeriferiche& w = listaCon(13);
    EXPECT_FALSE(o().principale->isEnabled());   // the menu item disables the main window
    w.ui().NuovaPerButton->click();
    ASSERT_NE(w.numerazione(), nullptr);
    // The window proposes a free number by itself; with 12 and 13 taken it offers 001, which is
    // accepted unchanged.
    EXPECT_EQ(w.numerazione()->ui().NmPeriferica->text(), "001");
    w.numerazione()->ui().ContinuaNumPerButton->click();
    FrmImpPeriferiche* s = o().finestrePeriferiche.FinestraImpostazioni();
    ASSERT_TRUE(s && s->isVisible());
    s->ui().Descrizione->setText("Archivio");
    s->ui().RegistraPerButton->click();
    EXPECT_FALSE(s->isVisible());
    // The new panel takes row 0, as 001 comes before 012 and 013.
    EXPECT_EQ(o().periferiche.righe.testo(0), "001 Archivio");
    // Storing the panel also records an event of type 31 in ekorb.mdb, here for server 1 and panel
    // 1.
    EXPECT_EQ(test::RigheEventi(dir.percorso("ekorb.mdb"), {"ServId", "CodPeriferica", "TipoEvento"}, "TipoEvento = 31"),
              QStringList{"1 1 31"});
    w.ui().ChiudiButton->click();
    EXPECT_TRUE(o().principale->isEnabled());

    // Listed by name, and printed: the list, then the new panel's data sheet after its confirmation.
    o().principale->ui().mnuElPerAlfabetico->trigger();
    FrmElPeriferiche* e = o().finestrePeriferiche.FinestraElenco();
    ASSERT_TRUE(e && e->isVisible());
    EXPECT_FALSE(o().principale->isEnabled());
    QStringList descrizioni;
    for (const RigaElenco& r : e->elenco().righe()) descrizioni << r.descrizione;
    EXPECT_EQ(descrizioni, (QStringList{" Archivio ", " Banca centrale ", " Ufficio postale "}));
    // The list prints at once, whereas the data sheet of the selected row waits for the
    // confirmation. Row 0 is Archivio, the first by name.
    e->ui().StampaElencoButton->click();
    e->ui().ListaPeriferiche->selectRow(0);
    e->ui().StampaPerifericaButton->click();
    FrmConferma& c = o().frame.Conferma();
    ASSERT_TRUE(c.aperto());
    EXPECT_FALSE(e->isEnabled());
    EXPECT_EQ(c.ui().LabelCosa->text(), " Archivio ");
    c.ui().ContinuaButton->click();
    EXPECT_TRUE(e->isEnabled());
    QFile f(dir.percorso("lista.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString stampa = QString::fromUtf8(f.readAll());
    // The list line holds the server in two digits and the panel in three: server 1, panel 1 gives
    // "01-001".
    EXPECT_TRUE(stampa.contains(" 01-001  Archivio \n")) << stampa.toStdString();
    EXPECT_TRUE(stampa.contains("Panel number: 1\nDescription: Archivio\n")) << stampa.toStdString();
    e->ui().ChiudiButton->click();
    EXPECT_TRUE(o().principale->isEnabled());
}

// The list window is labelled at once in the language chosen.
TEST_F(PannelliPostazione, ALanguageChangeRelabelsTheListWindowAtOnce) {
    FrmLPeriferiche& w = listaCon(12);
    const Testi& t = Testi::istanza();
    // The texts come from a single shared instance, so `t` follows the language without being
    // fetched again. Language 2 comes first and 1 last, so the labels have to change in both
    // directions.
    for (int16_t lingua : {2, 1}) {
        p->ScegliLingua(lingua);
        EXPECT_EQ(w.ui().NuovaPerButton->text(), t.Testo(164));
        EXPECT_EQ(w.ui().frmlistaperiferiche->title(), t.Testo(162));
    }
    p->ScegliLingua(2);
    // Fixed words are needed here: the loop compares the labels with the current texts, while
    // these two checks show that the texts really differ between the languages.
    EXPECT_EQ(w.ui().ChiudiButton->text(), "Chiudi");
    p->ScegliLingua(1);
    EXPECT_EQ(w.ui().ChiudiButton->text(), "Close");
}

} // namespace
} // namespace korb
