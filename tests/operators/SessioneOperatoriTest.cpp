// The operator's session over operator.mdb, with the main window, the events table, the
// printer and the lines stood in for: the log-in checks, what a log-in and a log-out leave
// behind (rows, printed lines, banner, menus, the warnings let through), the debug menu, the
// operator change, and the password dialog of a protected action.
#include "base/Configurazione.h"
#include "base/PilaFinestre.h"
#include "base/RegistroFinestre.h"
#include "base/RigaEvento.h"
#include "base/Schermo.h"
#include "base/StatoPostazione.h"
#include "lines/AdattatoriPeriferiche.h"
#include "lines/ModuloLinee.h"
#include "operators/FinestrePassword.h"
#include "operators/ModuloOperatori.h"
#include "operators/PasswordOperatore.h"
#include "peripherals/ModuloPeriferiche.h"
#include "platform/Database.h"
#include "platform/Impostazioni.h"
#include "platform/Orologio.h"
#include "platform/Stampa.h"
#include "platform/Testi.h"
#include "tests/support/InstallaModulo.h"
#include "tests/support/Neutri.h"
#include "tests/support/Supporto.h"
#include "ui_FPassword.h"
#include "ui_frmpassw.h"

#include <QFile>
#include <QStyle>
#include <gtest/gtest.h>

namespace korb {
namespace {

struct BeepContati : test::AvvisiNeutri {
    void Beep() override { ++beep; }
    int beep = 0;
};

struct RigheNotate : ScrittoreEventi {
    bool RegistraRiga(const RigaEvento& r) override {
        righe.push_back(r);
        return true;
    }
    // One line per row: type, operator, Jolly, time, date, peripheral. A row without Jolly reads
    // -1, so it cannot be taken for one that holds 0.
    QStringList testo() const {
        QStringList t;
        for (const RigaEvento& r : righe)
            t << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(r.TipoEvento).arg(r.OperatoreEvento).arg(r.Jolly.value_or(-1))
                     .arg(r.oraEvento).arg(r.dataEvento.toString(Qt::ISODate)).arg(r.CodPeriferica);
        return t;
    }
    std::vector<RigaEvento> righe;
};

// Keeps the values of the latest call, while applicati counts how often the rights were applied.
// It starts enabled, so a log-in window that fails to lock the main window is noticed.
struct PrincipaleNotata : FinestraOperatore {
    void AbilitaPrincipale(bool a) override { abilitata = a; }
    void MostraBanner(const QString& t, const QString&) override { banner = t; }
    void ApplicaDiritti(const std::array<bool, NumDirittiAccesso>& d, bool dbg) override {
        diritti = d;
        debug = dbg;
        ++applicati;
    }
    bool abilitata = true;
    QString banner;
    std::array<bool, NumDirittiAccesso> diritti{};
    bool debug = false;
    int applicati = 0;
};

struct ServerNotato : LoginServer {
    void RichiediLoginServer(int16_t l, bool reset) override { richieste << QStringLiteral("%1 %2").arg(l).arg(reset); }
    QStringList richieste;
};

struct VideoNotato : VideoOperatore {
    int16_t NumServerVideo() const override { return server; }
    Esito DownLoadOperatoreVideo() override { ++download; return {}; }
    int16_t server = 0;
    int download = 0;
};

class SessioneTest : public ::testing::Test {
public:
    void SetUp() override {
        // The tables must exist before operatore() can insert, and the inserts must come before
        // LoadListaOperatori, or the module would start with an empty list.
        for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloOperatori>(dir.percorso()))
            ASSERT_TRUE(esito.ok()) << file.toStdString();
        Testi::istanza().Init(650, dir.percorso());
        cfg.PercorsoDb = dir.percorso();
        cfg.stampa.ColonneStampa = {1, 0, 1, 1};
        // These two numbers come back in the archived rows as Jolly 304, that is 3 * 100 + 4.
        linee.linee.WKS.IdHi = 3;
        linee.linee.WKS.IdLo = 4;
        stampante(QStringLiteral("file:stampa1.txt"));
        m.Collega({cfg, periferiche, vista, pila, avvisi});
        m.CollegaSessione({stato, linee, impostazioni, [this] { return &righe; }, principale, server, video, registro,
                           pila, schermo, orologio, false});
        // The fifth value holds the access rights by position from 0: "1" gives AB12 right 0 and
        // not right 1. CD34 holds right 0 too, so AB12 is not the last operator with it.
        operatore("AB12", "Rossi", "Mario", "Segreta1", "1", "111111111");
        operatore("CD34", "Bianchi", "Anna", "altra", "11", "111111111");
        ASSERT_TRUE(m.LoadListaOperatori().ok());
        m.InitOperatori();
    }
    // The printer object is shared by the whole process and outlives the fixture. Without this
    // reset a later test would still print to a folder that is gone.
    void TearDown() override { Stampa::istanza().ImpostaImpostazioni(Impostazioni()); }

    void stampante(const QString& destinazione) {
        Impostazioni s;
        s.imposta(QStringLiteral("Stampante1"), destinazione);
        Stampa::istanza().ImpostaImpostazioni(s);
        Stampa::istanza().ImpostaCartellaDati(dir.percorso());
    }
    // Writes straight to the database, so a test that adds an operator after SetUp has to call
    // LoadListaOperatori again. A failed assertion here ends this helper but not its caller.
    void operatore(const QString& codice, const QString& cognome, const QString& nome, const QString& password,
                   const QString& accessi, const QString& nessuna) {
        Database d;
        ASSERT_TRUE(d.apri(dir.percorso("operator.mdb"), Durata::CartellaDati).ok());
        ASSERT_TRUE(d.esegui("INSERT INTO operatori (CodOperatore, Cognome, Nome, Password, Accessi, Nessuna) "
                             "VALUES (?, ?, ?, ?, ?, ?)",
                             {codice, cognome, nome, ImprontaPassword(password), accessi, nessuna})
                        .ok());
    }
    QStringList stampato() const {
        QFile f(dir.percorso("stampa1.txt"));
        // A file that was never made counts as nothing printed, which the printer failure test
        // relies on.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // The order of the members matters. The folder comes first because later members take its path
    // when they are built, and vista and registro need linee and pila before them. The module
    // comes last, so it is destroyed before the objects it was wired to.
    test::CartellaTemporanea dir;
    test::CatturaLog log;
    Configurazione cfg{dir.percorso()};
    Impostazioni impostazioni;
    ModuloLinee linee{dir.percorso(), impostazioni};
    VistaLineeConfigurazione vista{linee.linee};
    ModuloPeriferiche periferiche;
    PilaFinestre pila;
    RegistroFinestre registro{pila};
    BeepContati avvisi;
    StatoPostazione stato;
    RigheNotate righe;
    PrincipaleNotata principale;
    ServerNotato server;
    VideoNotato video;
    Schermo schermo;
    OrologioFinto orologio{QDateTime(QDate(2024, 2, 3), QTime(8, 5, 9))};
    ModuloOperatori m;
};

TEST_F(SessioneTest, TheLogInRefusesWithABeepAndChangesNothing) {
    // The row has a valid password, so the refusal must come from the code itself and not from a
    // missing operator.
    operatore("0000", "Nessuno", "", "zero", "1", "111111111");   // a row for nobody's code
    ASSERT_TRUE(m.LoadListaOperatori().ok());
    struct Caso {
        const char* nome;
        QString codice, password;
        bool accettato;
    } casi[] = {
        {"no code", "", "Segreta1", false},
        {"no password", "AB12", "", false},
        {"a code of three characters", "AB1", "Segreta1", false},
        {"nobody's code, even with a row", "0000", "zero", false},
        {"a code of no operator", "ZZ99", "Segreta1", false},
        {"another operator's password", "AB12", "altra", false},
        {"blanks around the password", "AB12", " Segreta1", false},
        {"the code in blanks", "    ", "Segreta1", false},
        {"the password in another case", "AB12", "sEGRETA1", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m.MostraLogin();
        const int beep = avvisi.beep;
        const size_t n = righe.righe.size();
        // Set by hand before each attempt: an accepted log-in must clear it and a refused one must
        // leave it alone.
        stato.AvvisiSospesi = true;
        EXPECT_EQ(m.ConfermaLogin(c.codice, c.password), c.accettato);
        EXPECT_EQ(avvisi.beep - beep, c.accettato ? 0 : 1);
        EXPECT_EQ(m.LoginAperto(), !c.accettato);
        EXPECT_EQ(principale.abilitata, c.accettato);
        EXPECT_EQ(stato.AvvisiSospesi, !c.accettato);
        // The accepted case stands last in the table, so nobody has logged in during the refusals
        // and the code is still "0000".
        EXPECT_EQ(m.OperatoreCorrente.CodOperatore, c.accettato ? "AB12" : "0000");
        EXPECT_EQ(righe.righe.size() - n, c.accettato ? 1u : 0u);
    }
}

TEST_F(SessioneTest, ALogInIsArchivedPrintedShownAndOpensTheOperatorsMenus) {
    m.MostraLogin();
    EXPECT_FALSE(stato.NessunDialogo);
    EXPECT_FALSE(principale.abilitata);
    ASSERT_TRUE(m.ConfermaLogin("AB12", "Segreta1"));
    EXPECT_TRUE(stato.NessunDialogo);
    EXPECT_TRUE(principale.abilitata);
    // Type 30 is the log-in, 304 the workstation, and the final 0 the peripheral.
    EXPECT_EQ(righe.testo(), QStringList{"30 AB12 304 08:05 2024-02-03 0"});
    ASSERT_EQ(stampato().size(), 1);
    EXPECT_TRUE(stampato()[0].startsWith("08:05:09 03/02/24 Rossi Mario          Operator login ")) << stampato()[0].toStdString();
    // The text fills its 14 columns exactly. The operator column of 11 leaves 11 - 5 = 6 for the
    // label, hence "Operat".
    EXPECT_TRUE(stampato()[0].contains("Operator login  Operat AB12"));
    EXPECT_TRUE(principale.banner.startsWith("Operator: Rossi Mario - ")) << principale.banner.toStdString();
    EXPECT_TRUE(principale.banner.endsWith(" 08:05 "));
    // Access right 0 only; the no-lock-out rule does not apply, CD34 holds right 0.
    EXPECT_EQ(principale.applicati, 1);
    EXPECT_TRUE(principale.diritti[0]);
    EXPECT_FALSE(principale.diritti[1]);
    EXPECT_FALSE(principale.debug);
    EXPECT_EQ(video.download, 0);   // no video server

    // The banner follows the clock.
    orologio.avanza(61 * 1000);
    // The clock went from 08:05:09 to 08:06:10, and the test asks for the new banner itself.
    ASSERT_TRUE(m.MostraOperatoreCorrente().ok());
    EXPECT_TRUE(principale.banner.endsWith(" 08:06 "));
}

TEST_F(SessioneTest, TheOperatorChangeLogsOutWhoLeftAndAsksForTheNextLogIn) {
    Seriale mon;
    mon.ImpostaTipo(TipoLinea::MON);
    mon.Remoto = -1;
    linee.linee.Seriali.aggiungi(Seriale{});
    linee.linee.Seriali.aggiungi(mon);

    m.CambioOperatore();   // before anybody logged in: nobody leaves, nothing is written
    EXPECT_TRUE(m.LoginAperto());
    EXPECT_TRUE(righe.righe.empty());
    EXPECT_TRUE(stampato().isEmpty());
    EXPECT_EQ(server.richieste, QStringList{"2 1"});

    ASSERT_TRUE(m.ConfermaLogin("CD34", "ALTRA"));
    orologio.avanza(3600 * 1000);
    m.CambioOperatore();
    EXPECT_TRUE(m.LoginAperto());
    EXPECT_FALSE(principale.abilitata);
    EXPECT_EQ(m.OperatoreCorrente.CodOperatore, "0000");
    // Whoever left stays here until the next log-in, which replaces CD34 with "0000", because
    // nobody was logged in between the two.
    EXPECT_EQ(m.OperatorePrecedente.CodOperatore, "CD34");
    EXPECT_FALSE(m.ComandiPermessi());
    EXPECT_EQ(righe.testo(), (QStringList{"30 CD34 304 08:05 2024-02-03 0", "29 CD34 304 09:05 2024-02-03 0"}));
    ASSERT_EQ(stampato().size(), 2);
    // "Operator logout" has 15 characters and its column 14, so the last letter is cut.
    EXPECT_TRUE(stampato()[1].startsWith("09:05:09 03/02/24 Bianchi Anna         Operator logou  Operat CD34")) << stampato()[1].toStdString();

    ASSERT_TRUE(m.ConfermaLogin("AB12", "Segreta1"));
    EXPECT_EQ(m.OperatorePrecedente.CodOperatore, "0000");
}

TEST_F(SessioneTest, APrinterThatIsNotReadyLosesTheLineNotTheRow) {
    // One case has no destination, the other a file in a folder that does not exist. Log-in and
    // log-out must still succeed both times, which gives 2 * 2 = 4 rows.
    for (const QString& d : {QString(), QStringLiteral("file:") + dir.percorso("manca/stampa1.txt")}) {
        SCOPED_TRACE(d.toStdString());
        stampante(d);
        m.MostraLogin();
        ASSERT_TRUE(m.ConfermaLogin("AB12", "Segreta1"));
        ASSERT_TRUE(m.LogoutOperatore().ok());
    }
    EXPECT_EQ(righe.righe.size(), 4u);
    EXPECT_TRUE(stampato().isEmpty());
}

TEST_F(SessioneTest, TheDebugMenuFollowsTheDebugPasswordOnly) {
    struct Caso {
        const char* nome;
        QString impostazione, digitata;
        bool debug;
    } casi[] = {
        {"the debug password", ImprontaPassword("Segreta1"), "Segreta1", true},
        {"in another case", ImprontaPassword("SEGRETA1"), "segreta1", true},
        {"another password", ImprontaPassword("diversa"), "Segreta1", false},
        {"no setting", "", "Segreta1", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The typed text has two uses: it must match AB12's own password for the log-in, and it
        // opens the debug menu if it also matches this setting. The cases without debug follow
        // those with it, so a flag left over from an earlier log-in would show.
        impostazioni.imposta(QStringLiteral("PasswordDebug"), c.impostazione);
        m.MostraLogin();
        ASSERT_TRUE(m.ConfermaLogin("AB12", c.digitata));
        EXPECT_EQ(principale.debug, c.debug);
        EXPECT_EQ(m.OperatoreCorrente.Debug != 0, c.debug);
    }
}

TEST_F(SessioneTest, TheLogInWindowHasItsNamesAndCaptionsAndGoesOnAtEnter) {
    m.MostraLogin();
    frmpassw* w = m.FinestraLogin();
    ASSERT_NE(w, nullptr);
    Ui::frmpassw& u = w->ui();
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(u.FrmImpPassword->title(), Testi::istanza().Testo(311));
    EXPECT_EQ(u.FrmCodice->title(), Testi::istanza().Testo(312));
    EXPECT_EQ(u.FrmPassword->title(), Testi::istanza().Testo(313));
    EXPECT_EQ(u.Codice->maxLength(), 4);
    EXPECT_EQ(u.Password->maxLength(), 10);
    EXPECT_EQ(u.Password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(u.Password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, u.Password), 'X');

    u.Codice->setText("AB12");
    u.Password->setText("nonvale");
    emit u.Password->returnPressed();
    EXPECT_EQ(avvisi.beep, 1);
    // After a refusal the operator can correct the password without typing the code again.
    EXPECT_EQ(u.Codice->text(), "AB12");   // unchanged
    u.Password->setText("Segreta1");
    emit u.Password->returnPressed();
    EXPECT_FALSE(m.LoginAperto());
    EXPECT_EQ(m.OperatoreCorrente.CodOperatore, "AB12");
    // The window object is still there after the log-in closes it, so the password has to be
    // cleared explicitly.
    EXPECT_TRUE(u.Password->text().isEmpty());   // nothing typed stays in the window
}

// The password dialog: CD34's class 2 needs the password (level 1 with password: ";").
class PasswordTest : public SessioneTest {
public:
    void SetUp() override {
        // Must run first: the update below needs the tables and CD34's row, and the log-in needs
        // the wired module.
        SessioneTest::SetUp();
        Database d;
        ASSERT_TRUE(d.apri(dir.percorso("operator.mdb"), Durata::CartellaDati).ok());
        // Counted from 0, the ";" stands at position 2, the class that azione() asks for. The row
        // is changed before CD34 logs in.
        ASSERT_TRUE(d.esegui("UPDATE operatori SET Nessuna = '11;111111' WHERE CodOperatore = 'CD34'").ok());
        m.MostraLogin();
        ASSERT_TRUE(m.ConfermaLogin("CD34", "altra"));
        pila.registra(finestre::Principale, {{}, {}, [] { return true; }});
        // The main window takes place 1 on the stack, so the dialog must appear at place 2 and its
        // closing must bring the count back to 1.
        pila.PushFinestra(finestre::Principale, -1);
    }
    // The argument changes just the request number; the class stays 2. The action counts its runs
    // in fatte, which shows whether it ran at all or twice.
    AzioneProtetta azione(int16_t richiesta = 2) {
        return {richiesta, -1, 2, [this] { ++fatte; return true; }};
    }
    int fatte = 0;
};

TEST_F(PasswordTest, TheRightPasswordInAnyCaseDoesTheActionOnce) {
    ASSERT_TRUE(m.MostraPassword(azione()));
    EXPECT_TRUE(m.PasswordAperta());
    EXPECT_FALSE(stato.NessunDialogo);
    EXPECT_EQ(pila.conta(), 2);
    EXPECT_EQ(pila.id(2), finestre::Password);
    EXPECT_EQ(m.FinestraPassword()->ui().FrmImpPassword->title(), Testi::istanza().Testo(245));
    EXPECT_EQ(m.FinestraPassword()->ui().CmdAnnulla->text(), Testi::istanza().Testo(17));

    // A wrong password costs a beep but keeps the request open, so the right one can still follow.
    EXPECT_FALSE(m.ConfermaPassword("sbagliata"));
    EXPECT_EQ(avvisi.beep, 1);
    EXPECT_TRUE(m.PasswordAperta());
    EXPECT_EQ(fatte, 0);

    EXPECT_TRUE(m.ConfermaPassword("ALTRA"));
    EXPECT_EQ(fatte, 1);
    EXPECT_FALSE(m.PasswordAperta());
    EXPECT_EQ(pila.conta(), 1);   // popped once, at unload
    EXPECT_TRUE(stato.NessunDialogo);
    EXPECT_FALSE(m.ConfermaPassword("altra"));   // closed: once only
    EXPECT_EQ(fatte, 1);
}

TEST_F(PasswordTest, CancelDoesNothingAndASecondRequestWaitsItsTurn) {
    ASSERT_TRUE(m.MostraPassword(azione(2)));
    EXPECT_FALSE(m.MostraPassword(azione(3)));   // never changes what the open dialog grants
    // The refused call must leave the pending request as it was; otherwise a password typed for
    // request 2 would carry out request 3.
    EXPECT_EQ(m.RichiestaPassword(), 2);
    emit m.FinestraPassword()->ui().CmdAnnulla->clicked();
    EXPECT_FALSE(m.PasswordAperta());
    EXPECT_EQ(fatte, 0);
    EXPECT_EQ(pila.conta(), 1);
    EXPECT_TRUE(stato.NessunDialogo);
    EXPECT_TRUE(m.FinestraPassword()->ui().Password->text().isEmpty());
}

TEST_F(PasswordTest, RightsAreCheckedAgainWhenThePasswordIsConfirmed) {
    struct Caso {
        const char* nome;
        std::function<void(PasswordTest&)> intanto;
    } casi[] = {
        {"logged out", [](PasswordTest& t) { ASSERT_TRUE(t.m.LogoutOperatore().ok()); }},
        {"another operator", [](PasswordTest& t) {
             ASSERT_TRUE(t.m.LogoutOperatore().ok());
             t.m.MostraLogin();
             ASSERT_TRUE(t.m.ConfermaLogin("AB12", "Segreta1"));
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case ends with CD34 logged out or replaced, so he has to log in again before the
        // next dialog.
        m.MostraLogin();
        ASSERT_TRUE(m.ConfermaLogin("CD34", "altra"));
        ASSERT_TRUE(m.MostraPassword(azione()));
        // Changes the session while the dialog is open, between the request and its confirmation.
        c.intanto(*this);
        // This is CD34's correct password, so the refusal can only come from the changed session.
        // Unlike after a wrong password, the dialog closes.
        EXPECT_FALSE(m.ConfermaPassword("altra"));
        EXPECT_EQ(fatte, 0);
        EXPECT_FALSE(m.PasswordAperta());
        EXPECT_EQ(pila.conta(), 1);
    }
    EXPECT_EQ(log.conta("FPassword: request 2 refused, its rights are no longer in force"), 2) << log.riassunto().toStdString();
}

TEST_F(PasswordTest, ARemoteLinesServerOperatorIsAskedForHisOwnPassword) {
    Seriale mon;
    mon.ImpostaTipo(TipoLinea::MON);
    mon.Remoto = -1;
    // The first line added here, hence number 1 in the two settings below.
    linee.linee.Seriali.aggiungi(mon);
    Operatore remoto;
    remoto.CodOperatore = "RM01";
    remoto.Password = "delserver";
    remoto.SoloConPassword[2] = -1;
    m.ImpostaOperatoreServer(1, remoto);
    m.diritti.LineaPassword = 1;   // as RichiedePassword leaves it for a key of that line
    ASSERT_TRUE(m.MostraPassword(azione()));
    EXPECT_FALSE(m.ConfermaPassword("altra"));
    EXPECT_TRUE(m.PasswordAperta());
    EXPECT_TRUE(m.ConfermaPassword("DelServer"));
    EXPECT_EQ(fatte, 1);
}

} // namespace
} // namespace korb
