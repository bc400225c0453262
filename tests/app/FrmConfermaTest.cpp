/*
 * Checks the confirmation dialog at two levels. The first tests drive it alone against a recording
 * double: Chiedi disables the calling window, and Continue or Cancel then appends to one call
 * list, which is compared whole, so a missing, extra or misplaced call fails. The later tests
 * start a real Postazione in a temporary folder and reach the same dialog through the main menu,
 * counting endings in terminazioni rather than quitting the process. An exit either ends at once
 * or sets ChiusuraInCorso and waits for main ticks, which the tests deliver by hand.
 */
#include "app/FrmConferma.h"

#include "app/Installazione.h"
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "app/Sostituti.h"
#include "base/Schermo.h"
#include "base/StatoPostazione.h"
#include "tests/support/Neutri.h"
#include "platform/Testi.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"
#include "ui_FrmConferma.h"
#include "ui_frmbase.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

namespace korb {
namespace {

using F = FinestreConferma::Finestra;

// The names are the ones the expected call lists use, joined with on or off by AbilitaFinestra.
// Nessuna gives "-", so an attempt to enable or disable no window would still show up in the list.
const char* nome(F f) {
    switch (f) {
    case F::ListaPeriferiche: return "FrmLPeriferiche";
    case F::Principale: return "frmbase";
    case F::ElencoOperatori: return "FrmElOperatori";
    case F::ElencoPeriferiche: return "FrmElPeriferiche";
    case F::Nessuna: break;
    }
    return "-";
}

// Notes every call of every seam the dialog reaches, in order.
class ServiziNotati : public FinestreConferma,
                      public ConfermePeriferiche,
                      public CancellazioneArchivio,
                      public test::LineeNeutre,
                      public SessioneOperatore,
                      public SchedaOperatore {
public:
    // One object stands behind all the interfaces so that calls to different services land in a
    // single list and their relative order can be compared. Queries such as PerifericaSelezionata
    // and PresenzaRete answer from fields or constants and add no entry.
    QStringList chiamate;
    // The panel the list window reports as selected; a case sets -1 to mean that none is.
    int16_t selezionata = 12;
    bool rete = false;

    void AbilitaFinestra(Finestra f, bool abilita) override {
        chiamate << QStringLiteral("%1 %2").arg(QString::fromLatin1(nome(f)), abilita ? "on" : "off");
    }
    int16_t PerifericaSelezionata() const override { return selezionata; }
    // This is the source of the first number in entries such as "DelPeriferica 3 12"; the second
    // is selezionata.
    int16_t ServIdProprio() const override { return 3; }
    void RemPerDaListaPeriferiche(int16_t c) override { chiamate << QStringLiteral("RemPerDaListaPeriferiche %1").arg(c); }
    Esito DelPeriferica(int16_t s, int16_t c) override { return nota("DelPeriferica", s, c); }
    Esito DelPerifericaLinks(int16_t s, int16_t c) override { return nota("DelPerifericaLinks", s, c); }
    void TogliPerDaSeriale(int16_t s, int16_t c) override { nota("TogliPerDaSeriale", s, c); }
    Esito CancellaDaListaTotale(int16_t s, int16_t c) override { return nota("CancellaDaListaTotale", s, c); }
    Esito CancellaArchivioEventi() override { return nota("CancellaArchivioEventi"); }
    bool PresenzaRete() const override { return rete; }
    void FermaLinkRete() override { nota("FermaLinkRete"); }
    Esito LogoutOperatore() override { return nota("LogoutOperatore"); }
    Esito MostraOperatoreCorrente() override { return {}; }
    void Termina() override { nota("Termina"); }
    Esito StampaOperatore() override { return nota("StampaOperatore"); }
    Esito StampaSchedaPeriferica(int16_t s, int16_t c) override { return nota("StampaSchedaPeriferica", s, c); }

private:
    // A negative s gives the bare name, otherwise both numbers are appended: nota("DelPeriferica",
    // 3, 12) adds "DelPeriferica 3 12", while nota("Termina") adds "Termina". Only s is tested, so
    // a caller that passes s must pass c as well.
    Esito nota(const char* cosa, int s = -1, int c = -1) {
        chiamate << (s < 0 ? QString::fromLatin1(cosa) : QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(cosa)).arg(s).arg(c));
        return {};
    }
};

// Member order matters here. dlg is given servizi, stato and schermo, so it is declared after
// them: it is built last and destroyed first. Tests change servizi and stato after construction
// and expect the dialog to see the new values.
struct Dialogo {
    Dialogo() {
        // The constructor body runs after the members are built, so dlg already exists when these
        // texts are loaded.
        Testi::istanza().Init(650, dir.percorso());
        // Starts true so that both changes can be observed: to false while the dialog is open, and
        // back to true when it closes.
        stato.NessunDialogo = true;
    }
    test::CartellaTemporanea dir;
    ServiziNotati servizi;
    StatoPostazione stato;   // NessunDialogo, PresenzaPAD, ChiusuraInCorso
    Schermo schermo;
    FrmConferma dlg{{servizi, stato, servizi, servizi, servizi, servizi, servizi}, schermo};
};

TEST(FrmConferma, ContinueCarriesOutTheActionAndReEnablesTheCaller) {
    // An empty prepara leaves the defaults: panel 12 selected, no PAD line and no network. The
    // chiamate list covers the whole exchange, beginning with the "off" entry that Chiedi causes
    // and ending with the last effect of Continue.
    struct Caso {
        const char* nome;
        int16_t azione;
        std::function<void(Dialogo&)> prepara;
        QStringList chiamate;
        bool chiuso;            // the dialog closes afterwards (and NessunDialogo is set again)
        bool differita = false; // the exit is deferred to the main tick
    } casi[] = {
        {"1 deletes the selected panel of the own server", 1, {},
         {"FrmLPeriferiche off", "RemPerDaListaPeriferiche 12", "DelPeriferica 3 12", "DelPerifericaLinks 3 12",
          "TogliPerDaSeriale 3 12", "CancellaDaListaTotale 3 12", "FrmLPeriferiche on"},
         true},
        {"1 without a selected panel deletes nothing", 1, [](Dialogo& d) { d.servizi.selezionata = -1; },
         {"FrmLPeriferiche off", "FrmLPeriferiche on"}, true},
        {"3 clears the events archive", 3, {}, {"frmbase off", "CancellaArchivioEventi", "frmbase on"}, true},
        {"7 with only polled lines logs out and ends at once", 7, {},
         {"frmbase off", "LogoutOperatore", "Termina"}, false},
        {"7 with a PAD line starts the deferred exit", 7, [](Dialogo& d) { d.stato.PresenzaPAD = true; },
         {"frmbase off"}, true, true},
        {"7 with a network line also stops the network link", 7, [](Dialogo& d) { d.servizi.rete = true; },
         {"frmbase off", "FermaLinkRete"}, true, true},
        {"8 re-enables the operator listing, then prints", 8, {},
         {"FrmElOperatori off", "FrmElOperatori on", "StampaOperatore"}, true},
        {"9 prints the sheet of the panel the listing kept", 9,
         [](Dialogo& d) {
             // The codes are texts with leading zeros and reach the print call as numbers: "02"
             // and "045" become 2 and 45 in the expected entry.
             d.dlg.StampaServId = "02";
             d.dlg.StampaCodPeriferica = "045";
         },
         {"FrmElPeriferiche off", "FrmElPeriferiche on", "StampaSchedaPeriferica 2 45"}, true},
        {"9 with a panel code that is not a number prints nothing", 9,
         [](Dialogo& d) {
             // The server code is valid here, so the panel code alone stops the print. The caller
             // is still enabled again, and the refusal leaves one log entry, counted at the end of
             // the loop.
             d.dlg.StampaServId = "02";
             d.dlg.StampaCodPeriferica = "abc";
         },
         {"FrmElPeriferiche off", "FrmElPeriferiche on"}, true},
        {"an unknown action disables nothing and does nothing", 5, {}, {}, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Log capture and dialog are both new for each case, so neither calls nor log entries
        // carry over from the case before.
        test::CatturaLog log;
        Dialogo d;
        if (c.prepara) c.prepara(d);
        d.dlg.Chiedi(c.azione, "Question?", "detail");
        EXPECT_TRUE(d.dlg.isVisible());
        // The dialog is not modal: the caller is kept from being used by disabling that one
        // window, which is why it has to be enabled again on the paths that return to it.
        EXPECT_FALSE(d.dlg.isModal());
        EXPECT_FALSE(d.stato.NessunDialogo);   // while it is open
        d.dlg.ui().ContinuaButton->click();
        EXPECT_EQ(d.servizi.chiamate, c.chiamate);
        EXPECT_EQ(d.dlg.isVisible(), !c.chiuso);
        // The flag follows the window. In the exit that ends at once the dialog is not closed, and
        // since Termina is only noted here, both can still be seen in their open state.
        EXPECT_EQ(d.stato.NessunDialogo, c.chiuso);
        EXPECT_EQ(d.stato.ChiusuraInCorso, c.differita);
        // The expected log count is derived from the input: one entry for the panel code "abc",
        // none for the other cases.
        const bool codiceErrato = d.dlg.StampaCodPeriferica == "abc";
        EXPECT_EQ(log.conta("FrmConferma:ContinuaButton"), codiceErrato ? 1 : 0) << log.riassunto().toStdString();
    }
}

// Runs the five actions through both ways of refusing, ten combinations in all. Whichever way is
// used, the list must hold the "off" from Chiedi and the "on" from the refusal, with no service
// call between or after them.
TEST(FrmConferma, CancelOnlyReEnablesTheCaller) {
    const std::pair<int16_t, const char*> casi[] = {
        {1, "FrmLPeriferiche"}, {3, "frmbase"}, {7, "frmbase"}, {8, "FrmElOperatori"}, {9, "FrmElPeriferiche"},
    };
    for (const auto& [azione, chiamante] : casi) {
        for (bool chiudendo : {false, true}) {
            SCOPED_TRACE(testing::Message() << "action " << azione << (chiudendo ? " closed" : " cancelled"));
            Dialogo d;
            d.dlg.Chiedi(azione, "Question?", "detail");
            if (chiudendo) d.dlg.close();   // the window's close, like Escape, cancels
            else d.dlg.ui().AnnullaButton->click();
            const QString c = QString::fromLatin1(chiamante);
            EXPECT_EQ(d.servizi.chiamate, QStringList({c + " off", c + " on"}));
            EXPECT_FALSE(d.dlg.isVisible());
            EXPECT_TRUE(d.stato.NessunDialogo);
            // click() does not look at visibility, so hiding the window would not by itself stop
            // the action; the dialog has to know that its question is already settled.
            d.dlg.ui().ContinuaButton->click();   // a closed dialog carries out nothing
            EXPECT_EQ(d.servizi.chiamate.size(), 2);
        }
    }
}

TEST(FrmConferma, LoadLabelsTheDialogInTheCurrentLanguage) {
    Dialogo d;
    // The detail is a null string, which must leave LabelCosa empty.
    d.dlg.Chiedi(7, Testi::istanza().Testo(10), QString());
    EXPECT_EQ(d.dlg.ui().ContinuaButton->text(), Testi::istanza().Testo(16));
    EXPECT_EQ(d.dlg.ui().AnnullaButton->text(), Testi::istanza().Testo(17));
    EXPECT_EQ(d.dlg.ui().LabelMessaggio->text(), "Exit the program?");
    EXPECT_EQ(d.dlg.ui().LabelCosa->text(), "");
    EXPECT_EQ(d.dlg.ui().LabelCosa->font().family(), Testi::istanza().FontName());
    // Shown again while open: the caller is not disabled twice.
    d.dlg.Mostra();
    EXPECT_EQ(d.servizi.chiamate, QStringList({"frmbase off"}));
    EXPECT_FALSE(d.stato.NessunDialogo);
}

// The exit through the workstation: the main menu item, the dialog and the main tick.
class UscitaPostazione : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [file, esito] : InstallaDatabase(dir.percorso())) ASSERT_TRUE(esito.ok()) << file.toStdString();
        // An ASSERT inside avvia() returns from avvia() only. This wrapper makes the failure stop
        // the caller too, before it uses a workstation that did not start.
        ASSERT_NO_FATAL_FAILURE(avvia());
    }
    // A workstation started in the folder (the one before it ended first).
    void avvia() {
        // Without this reset, make_unique would build the new workstation while the old one was
        // still alive, since the assignment destroys the old one last. The two would then share
        // the folder and its databases.
        p.reset();
        Postazione::Opzioni opzioni = test::OpzioniProva(dir.percorso());
        // Ending the program only raises a counter, so the test can go on and can also notice a
        // second ending.
        opzioni.termina = [this] { ++terminazioni; };
        p = std::make_unique<Postazione>(opzioni);
        ASSERT_TRUE(p->Avvia());
        o().start.scatta();
        o().tick.impostaIntervallo(0);   // ticks are driven by hand
    }
    // Takes the whole route of the operator: menu item, Continue, then main ticks until the end is
    // counted. When the exit is immediate the counter is already 1 and no tick runs. The bound
    // makes an exit that never comes fail the test instead of hanging it.
    void esci() {
        o().principale->ui().mnuUscita->trigger();
        o().frame.Conferma().ui().ContinuaButton->click();
        for (int i = 0; i < 151 && terminazioni == 0; ++i) o().tickPrincipale.Tick();
    }
    // Reads the zone numbers of the rows in an events file. It serves for both the archive and the
    // recovery file, so the two can be compared with the same list.
    QStringList zone(const QString& file) { return test::RigheEventi(file, {"NumZona"}); }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    int terminazioni = 0;
    // The owners of the workstation.
    test::Proprietari o() const { return test::Di(*p); }
    // Declared last, so the workstation is destroyed first, while the counter its termina callback
    // uses, the log capture and the folder still exist.
    std::unique_ptr<Postazione> p;
};

TEST_F(UscitaPostazione, WithoutPadOrNetworkLinesTheProgramEndsAtOnce) {
    o().principale->ui().mnuUscita->trigger();
    FrmConferma& c = o().frame.Conferma();
    ASSERT_TRUE(c.isVisible());
    EXPECT_EQ(c.AzioneConferma, FrmConferma::Uscita);
    EXPECT_EQ(c.ui().LabelMessaggio->text(), Testi::istanza().Testo(10));
    EXPECT_FALSE(o().principale->isEnabled());
    EXPECT_FALSE(o().stato.NessunDialogo);
    // No tick is driven in this test, so the ending counted next can only come from the click
    // itself.
    c.ui().ContinuaButton->click();
    EXPECT_EQ(terminazioni, 1);
    EXPECT_FALSE(o().stato.ChiusuraInCorso);
}

TEST_F(UscitaPostazione, CancelGivesTheMainWindowBack) {
    o().principale->ui().mnuUscita->trigger();
    o().frame.Conferma().ui().AnnullaButton->click();
    EXPECT_TRUE(o().principale->isEnabled());
    EXPECT_TRUE(o().stato.NessunDialogo);
    EXPECT_EQ(terminazioni, 0);
}

TEST_F(UscitaPostazione, WithAPadLineTheMainTickEndsTheProgram) {
    // Setting the flag directly is enough to choose the deferred exit; no PAD line has to be
    // configured.
    o().stato.PresenzaPAD = true;
    o().principale->ui().mnuUscita->trigger();
    o().frame.Conferma().ui().ContinuaButton->click();
    EXPECT_TRUE(o().stato.ChiusuraInCorso);
    EXPECT_EQ(terminazioni, 0) << "the exit waits for the main tick";
    EXPECT_FALSE(o().frame.Conferma().isVisible());
    EXPECT_FALSE(o().principale->isEnabled()) << "the main window stays disabled until the end";
    for (int i = 0; i < 151 && terminazioni == 0; ++i) o().tickPrincipale.Tick();
    EXPECT_EQ(terminazioni, 1);
}

// Rows the events file could not take while another workstation held it are neither lost
// nor kept in memory only: by either exit the program makes its last attempt, keeps the rest
// in the recovery file, and the next start stores them ahead of anything new.
TEST_F(UscitaPostazione, RowsWaitingAtExitReachTheEventsFileAtTheNextStartByEitherExit) {
    // The zone number keeps rising over both passes, 1 to 3 and then 4 to 6, so each row can be
    // recognised. archiviate collects them in the order the archive must finally show.
    int zona = 0;
    QStringList archiviate;
    for (bool differita : {false, true}) {
        SCOPED_TRACE(differita ? "deferred exit" : "exit at once");
        // Both passes share one log capture; emptying the log keeps the counts of exactly 1 below
        // to the current pass.
        Log::istanza().svuota();
        terminazioni = 0;
        // Set again in each pass because avvia() at the end of the previous one replaced the
        // workstation and its state.
        o().stato.PresenzaPAD = differita;
        o().archivio.eventi->impostaLimiti(DatabaseEventi::LimiteAperturaMs, 100);
        const QString recupero = o().archivio.eventi->fileRecupero();
        EXPECT_EQ(QFileInfo(recupero).absolutePath(), QFileInfo(dir.percorso("ekorb.mdb")).absolutePath());
        Database altro;
        ASSERT_TRUE(altro.apri(dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
        // A second connection takes the exclusive lock and keeps it until the ROLLBACK below, so
        // the rows registered meanwhile cannot be stored and have to wait.
        ASSERT_TRUE(altro.esegui("BEGIN EXCLUSIVE").ok());
        for (int i = 0; i < 3; ++i) {
            RigaEvento r;
            r.TipoEvento = 12;
            r.NumZona = int16_t(++zona);
            o().archivio.eventi->RegistraRiga(r);
            archiviate << QString::number(zona);
        }
        ASSERT_EQ(o().archivio.eventi->righeInAttesa(), 3);
        // The lock is still held during the exit, so the last attempt fails and the rows must go
        // to the recovery file.
        esci();
        EXPECT_EQ(terminazioni, 1);
        EXPECT_EQ(o().archivio.eventi->righeInAttesa(), 0);
        // Only the last three zones belong to this pass: in the second one archiviate holds 1 to 6
        // and mid(3) gives 4, 5, 6. Zones 1 to 3 must not reappear, as the start in between has
        // already stored them.
        EXPECT_EQ(zone(recupero), archiviate.mid(archiviate.size() - 3));
        EXPECT_EQ(log.conta("righe in recupero eventi: " + recupero), 1) << log.riassunto().toStdString();
        // The lock must be gone before the next start, which has to write the recovered rows into
        // this same file.
        altro.esegui("ROLLBACK");
        altro.chiudi();

        ASSERT_NO_FATAL_FAILURE(avvia());
        EXPECT_FALSE(QFile::exists(recupero));
        EXPECT_EQ(zone(dir.percorso("ekorb.mdb")), archiviate);
        EXPECT_EQ(log.conta("righe recuperate eventi: " + recupero), 1) << log.riassunto().toStdString();
    }
}

// The system asks the program to end (a signal at logout or shutdown): the exit runs as its
// menu item's does, without asking; asked again, or with no main tick to carry out a deferred
// exit, it ends at once.
TEST_F(UscitaPostazione, ASignalToEndRunsTheExitWithoutTheDialog) {
    struct Caso {
        const char* caso;
        bool pad, tick;
        // The endings expected after the first request: 1 when the exit is immediate, 0 when it is
        // left to the main tick.
        int terminazioniDopoUna;
    } casi[] = {
        {"no PAD or network line", false, true, 1},
        {"a PAD line", true, true, 0},
        {"a PAD line and the main tick stopped", true, false, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        // Each case ends its workstation, so the next one needs a fresh start.
        ASSERT_NO_FATAL_FAILURE(avvia());
        terminazioni = 0;
        o().stato.PresenzaPAD = c.pad;
        // The exit depends on whether the tick has an interval: with 0 nothing would carry out a
        // deferred exit, so even with a PAD line it must end at once.
        o().tick.impostaIntervallo(c.tick ? 1000 : 0);   // running or not; driven by hand anyway
        o().principale->ui().mnuUscita->trigger();        // the operator was being asked
        p->RichiestaUscita();
        EXPECT_FALSE(o().frame.Conferma().isVisible());
        EXPECT_EQ(terminazioni, c.terminazioniDopoUna);
        if (c.terminazioniDopoUna == 0) {
            EXPECT_TRUE(o().stato.ChiusuraInCorso);
            EXPECT_FALSE(o().principale->isEnabled());
        }
        // In the deferred case this second request raises the count from 0 to 1; in the other two
        // the count is already 1 and must stay there.
        p->RichiestaUscita();
        EXPECT_EQ(terminazioni, 1);
        // Unlike the earlier loops this one does not stop at the first ending, so ticks that
        // follow the end are shown not to cause another.
        for (int i = 0; i < 151; ++i) o().tickPrincipale.Tick();
        p->RichiestaUscita();
        EXPECT_EQ(terminazioni, 1) << "the program ends once";
    }
}

} // namespace
} // namespace korb
