// The archive in a workstation started as the program starts it: the history schedule loaded
// at start, its window from the main menu, and the clearing of the events archive through the
// confirmation dialog.
#include "app/FrmConferma.h"
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "archive/OperazioniDb.h"
#include "archive/finestre/ArchAuto.h"
#include "archive/finestre/ModuloFinestreArchivio.h"
#include "events/RegistroEventi.h"
#include "peripherals/ListaChiavi.h"
#include "platform/Database.h"
#include "platform/Testi.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/GuastiSqlite.h"
#include "tests/support/Supporto.h"
#include "ui_ArchAuto.h"
#include "ui_FrmConferma.h"
#include "ui_frmbase.h"

#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <cerrno>

namespace korb {
namespace {

// The columns compared before and after a clearing. The coalesce turns a null Jolly into the text
// 'null', so a copy that loses the null shows up as a difference.
const QStringList Campi{"CodPeriferica", "ServId", "NumSettore", "TipoEvento", "NumZona", "oraEvento", "dataEvento",
                        "stato",         "EvAck",  "OperatoreEvento", "coalesce(Jolly, 'null')"};

// Prepares the folder of a workstation, starts it and reads its event files back. A test calls
// configura before crea, because the program loads its settings, lines and panels while starting.
class ArchivioPostazione : public ::testing::Test {
protected:
    // A workstation of role `tipo` whose schedule is stored as "132", with a receiver-bus line
    // and panel 12 on it.
    void configura(int16_t tipo) {
        test::ConfigurazioneProva c;
        c.tipoWKS = tipo;
        c.parametri.clear();
        c.allarmiApronoRicezione = false;
        for (int n = 1; n <= 3; ++n)
            c.impostazioni[QStringLiteral("PortaSeriale%1").arg(n)] = dir->percorso(QStringLiteral("nessuna%1").arg(n));
        const Esito e = test::ScriviConfigurazione(c, dir->percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
        // The row written by the general configuration goes first, so the schedule inserted next
        // is the only one to be found.
        sql("cfg.MDB", "DELETE FROM config");
        sql("cfg.MDB", "INSERT INTO config (Options, OpzioniStorico) VALUES ('000 1x1x1x1x', '132')");
        sql("Links.mdb",
            "INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, Baude, Parita, DataBit, StopBit, TimeOut) "
            "VALUES ('PAL', 'PAL line', 7, 1, '9600', 'n', '8', '1', 5)");
        sql("Links.mdb", "INSERT INTO Controls (ServId, codperiferica, idseriale, idscheda) VALUES (1, 12, 7, 3)");
        ASSERT_TRUE(test::SalvaPannello(dir->percorso(), 1, 12, "Banca centrale").ok());
    }
    void sql(const QString& file, const QString& istruzione, const Parametri& p = {}) {
        // A failed ASSERT leaves this helper only, not the test that called it, so the message
        // carries the statement to show where the trouble began.
        const Esito e = test::EseguiSql(dir->percorso(), file, istruzione, p);
        ASSERT_TRUE(e.ok()) << istruzione.toStdString() << ": " << e.descrizione.toStdString();
    }
    std::unique_ptr<Postazione> crea() {
        Postazione::Opzioni o = test::OpzioniProva(dir->percorso());
        auto p = std::make_unique<Postazione>(o);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(p->Avvia());
        return p;
    }
    QStringList eventi(const QString& file) { return test::RigheEventi(dir->percorso(file), Campi); }

    // A fresh folder for each workstation a test starts.
    std::unique_ptr<test::CartellaTemporanea> dir = std::make_unique<test::CartellaTemporanea>();
    test::CatturaLog log;
};

// Step 27 of the start: the schedule is loaded unless the workstation is a terminal, where it
// keeps its zero start values.
TEST_F(ArchivioPostazione, TheScheduleIsLoadedAtStartExceptOnTerminals) {
    const struct {
        int16_t tipo;
        bool caricato;
    } casi[] = {{1, true}, {0, true}, {3, false}, {4, false}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tipo);
        // Replacing the pointer deletes the previous folder. The workstation of the previous turn
        // is already destroyed by then, as p lives inside the loop body.
        dir = std::make_unique<test::CartellaTemporanea>();
        configura(c.tipo);
        auto p = crea();
        const test::Proprietari o = test::Di(*p);
        const DatiStorico& d = o.archivio.storico->Dati;
        EXPECT_EQ(d.Automatico, c.caricato);
        // The stored "132" must come out as automatic on, creation period 3 and transfer period 2;
        // a terminal keeps 0 for both.
        EXPECT_EQ(d.PeriodoCreazione, c.caricato ? 3 : 0);
        EXPECT_EQ(d.PeriodoTrasferimento, c.caricato ? 2 : 0);
        EXPECT_EQ(d.DataProssimaCreazione.isValid(), c.caricato);
        EXPECT_EQ(d.DataProssimoTrasferimento.isValid(), c.caricato);
    }
}

// The menu item shows the window with the main window disabled; each way of closing it
// enables the main window again.
TEST_F(ArchivioPostazione, TheMenuItemOpensTheScheduleWindowOverADisabledMainWindow) {
    configura(1);
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    const Ui::frmbase& m = o.principale->ui();
    o.principale->show();
    ASSERT_TRUE(m.mnuArchAuto->isEnabled());
    // The order matters: the Escape turn comes after the save, so its check of Automatica also
    // shows that saving kept the automatic setting. The two button names are the object names that
    // findChild looks up.
    for (const char* come : {"ChiudiButton", "SalvaButton", "Escape"}) {
        SCOPED_TRACE(come);
        m.mnuArchAuto->trigger();
        ArchAuto* w = o.finestreArchivio.FinestraArchAuto();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        EXPECT_FALSE(o.principale->isEnabled());
        EXPECT_TRUE(w->ui().Automatica->isChecked());
        // QDialog turns the Escape key into reject(), so calling it directly takes the same way
        // out without sending a key event.
        if (QString(come) == "Escape") w->reject();
        else w->findChild<QPushButton*>(come)->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(o.principale->isEnabled());
    }
    o.principale->hide();
}

// Rows of every field in ekorb.mdb, as a workstation wrote them.
void ScriviEventi(const QString& file, int n) {
    // Row i has type 10 + i and zone i: row 2 is type 12, zone 2, at 10:02 on 2024-03-02, and is
    // the one with a null Jolly. The fixed zero before the digit limits n to 9.
    Database db;
    ASSERT_TRUE(db.apri(file, Durata::CartellaDati).ok());
    for (int i = 1; i <= n; ++i)
        ASSERT_TRUE(db.esegui("INSERT INTO eventi (CodPeriferica, ServId, NumSettore, TipoEvento, NumZona, oraEvento, "
                              "dataEvento, stato, EvAck, OperatoreEvento, Jolly) VALUES (12, 1, 0, ?, ?, ?, ?, 1, 0, '0007', ?)",
                              {10 + i, i, QStringLiteral("10:0%1").arg(i), QStringLiteral("2024-03-0%1").arg(i),
                               i == 2 ? QVariant() : QVariant(102)})
                        .ok());
}

// Adds three stored events to the server's folder and keeps their content in prima, read before
// any workstation starts, as the reference for what a clearing must preserve.
class CancellazionePostazione : public ArchivioPostazione {
protected:
    void SetUp() override {
        configura(1);
        ScriviEventi(dir->percorso("ekorb.mdb"), 3);
        prima = eventi("ekorb.mdb");
        // Without this check, two empty lists would compare equal later and the tests would prove
        // nothing.
        ASSERT_EQ(prima.size(), 3);
    }
    // Action 3 confirmed by the operator.
    void cancella(const test::Proprietari& o) {
        // The call returns with the dialog still open, which is why the main window can be seen
        // disabled before the button is clicked. The closing checks also hold when the clearing
        // fails, since the warning does not block.
        o.frame.Conferma(FrmConferma::CancellaEventi, Testi::istanza().Testo(11), QString());
        EXPECT_FALSE(o.principale->isEnabled());
        o.frame.Conferma().ui().ContinuaButton->click();
        EXPECT_FALSE(o.frame.Conferma().isVisible());
        EXPECT_TRUE(o.principale->isEnabled());
    }
    // An alarm of panel 12, archived by the engine's writer as the decoder archives it.
    void allarme(const test::Proprietari& o, int16_t zona) {
        const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
        ASSERT_GE(k, 1);
        // Type 12 and the zone are what zone() reads back, so an alarm in zone 3 appears as "12
        // 3".
        o.eventi.registro->RegEvento("10:1526122026", k, 12, zona);
    }
    QStringList zone(const QString& file) { return test::RigheEventi(dir->percorso(file), {"TipoEvento", "NumZona"}); }

    QStringList prima;
};

// Clears twice on one day with an alarm after each clearing, to show that every closed archive
// holds just the events since the clearing before it.
TEST_F(CancellazionePostazione, TheClearedEventsAreKeptInADatedArchiveAndTheNextAlarmIsArchived) {
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    o.principale->show();
    const QString oggi = QDate::currentDate().toString("ddMMyyyy");
    // With no archive of today in the folder the name is the bare date; the suffix appears once
    // that name is taken.
    ASSERT_EQ(NomeArchivioChiuso(dir->percorso(), QDate::currentDate()), oggi + ".mdb");

    cancella(o);
    EXPECT_EQ(o.frame.Conferma().avviso(), nullptr);
    EXPECT_TRUE(eventi("ekorb.mdb").isEmpty());
    EXPECT_EQ(eventi(oggi + ".mdb"), prima);
    // The events database must be open again after the clearing, or the alarm that follows could
    // not be stored.
    EXPECT_TRUE(o.archivio.eventi->aperto());
    allarme(o, 3);
    EXPECT_EQ(zone("ekorb.mdb"), QStringList{"12 3"});

    // A second clearing on the same day leaves the first archive as it is.
    cancella(o);
    EXPECT_EQ(eventi(oggi + ".mdb"), prima);
    // The second archive takes the suffix -2 and holds the single alarm raised since the first
    // clearing, not the three original events.
    EXPECT_EQ(zone(oggi + "-2.mdb"), QStringList{"12 3"});
    EXPECT_TRUE(eventi("ekorb.mdb").isEmpty());
    allarme(o, 4);
    EXPECT_EQ(zone("ekorb.mdb"), QStringList{"12 4"});
    o.principale->hide();
}

TEST_F(CancellazionePostazione, AFailingCopyDeletesNothingAndTellsTheOperator) {
    // Declared before the workstation, so it is in place before the program opens its databases
    // and is destroyed after the workstation.
    test::GuastiSqlite guasti;
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    o.principale->show();
    // Taken before the clearing, while the archive does not exist yet, so it is the name the
    // clearing will choose.
    const QString nome = NomeArchivioChiuso(dir->percorso(), QDate::currentDate());
    // ENOSPC is the system error for a full disk; it strikes the new archive and leaves ekorb.mdb
    // writable.
    guasti.guastaScrittura("/" + nome, 1, ENOSPC);
    test::CatturaLog l;

    cancella(o);
    // Confirms that the fault really struck; otherwise the checks below would not be about a
    // failed copy.
    EXPECT_TRUE(guasti.scattato());
    EXPECT_EQ(eventi("ekorb.mdb"), prima);
    // The half-written archive must be gone as well, so that nobody takes it for a complete one.
    EXPECT_FALSE(dir->esiste(nome));
    QMessageBox* avviso = o.frame.Conferma().avviso();
    ASSERT_NE(avviso, nullptr);
    EXPECT_TRUE(avviso->isVisible());
    EXPECT_EQ(avviso->text(), Testi::istanza().Testo(FrmConferma::TestoArchivioNonCancellato));
    EXPECT_EQ(avviso->informativeText(), "Disk full !");
    EXPECT_EQ(l.conta("Disk full !"), 1) << l.riassunto().toStdString();
    allarme(o, 5);
    // The three events kept plus the new alarm make four: the archive still accepts events after
    // the failure.
    EXPECT_EQ(zone("ekorb.mdb").size(), 4);
    avviso->close();
    o.principale->hide();
}

} // namespace
} // namespace korb
