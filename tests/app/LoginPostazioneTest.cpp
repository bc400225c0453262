// The log-in in a workstation started as the program starts it: the start asks for it when
// operators exist; the window logs in, lets the held warnings through and shows the banner,
// which follows the main tick and the language; the rows that follow carry the operator's
// code; the operator change and both exits log out; the credentials reach a local monitoring
// line's server over the encrypted link; no plain password is left in a file or the log.
#include "app/FrmConferma.h"
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "events/CodaAck.h"
#include "events/ModelloComandi.h"
#include "events/RegistroEventi.h"
#include "events/finestre/frmAck.h"
#include "lines/FrmComm.h"
#include "lines/LinkLinee.h"
#include "operators/FinestrePassword.h"
#include "operators/PasswordOperatore.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/LinkRete.h"
#include "platform/Log.h"
#include "platform/Testi.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"
#include "ui_FrmConferma.h"
#include "ui_frmbase.h"
#include "ui_frmpassw.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QLabel>
#include <gtest/gtest.h>

namespace korb {
namespace {

const QString Segreta = QStringLiteral("Pa55word");
const QByteArray kOra("10:1502032024");

class LoginPostazione : public ::testing::Test {
protected:
    // Server 1, workstation 2 (role `tipo`): panel 12 on board 3 of receiver-bus line 7 (its
    // port does not open), whose zones ask for acknowledgement.
    void configura(const QString& cartella, int16_t tipo = 1, const QString& dati = {}) {
        test::ConfigurazioneProva c;
        c.tipoWKS = tipo;
        c.ricevitori = {{7, dir.percorso("nessuna"), {{3, {12, 0, 4, "Banca centrale", true}}}}};
        c.parametri.clear();
        c.allarmiApronoRicezione = false;
        c.impostazioni[QStringLiteral("Stampante1")] = QStringLiteral("file:stampa1.txt");
        const Esito e = test::ScriviConfigurazione(c, cartella);
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
        if (!dati.isEmpty()) sql(cartella, "Links.mdb", "UPDATE CfgWKS SET DBPath = ?", {dati});
    }
    void sql(const QString& cartella, const QString& file, const QString& istruzione, const Parametri& p = {}) {
        const Esito e = test::EseguiSql(cartella, file, istruzione, p);
        ASSERT_TRUE(e.ok()) << istruzione.toStdString() << ": " << e.descrizione.toStdString();
    }
    void operatore(const QString& cartella, const QString& codice, const QString& cognome, const QString& accessi) {
        sql(cartella, "operator.mdb",
            "INSERT INTO operatori (CodOperatore, Cognome, Nome, Password, Accessi, Nessuna) VALUES (?, ?, 'Anna', ?, ?, '111111111')",
            {codice, cognome, ImprontaPassword(Segreta), accessi});
    }
    std::unique_ptr<Postazione> crea(bool finestre = false, const QString& cartella = {}) {
        auto p = std::make_unique<Postazione>(test::OpzioniProva(cartella.isEmpty() ? dir.percorso() : cartella, finestre));
        EXPECT_TRUE(p->Avvia());
        p->start_Timer();
        test::Di(*p).tick.impostaIntervallo(0);   // ticks by hand
        return p;
    }
    QStringList righe(const QString& file, const QString& dove = {}) {
        return test::RigheEventi(file, {"TipoEvento", "OperatoreEvento", "coalesce(Jolly, 'null')"}, dove);
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
};

TEST_F(LoginPostazione, TheStartAsksForALogInOnlyWhenOperatorsExist) {
    for (bool operatori : {false, true}) {
        SCOPED_TRACE(operatori);
        test::CartellaTemporanea d;
        configura(d.percorso());
        if (operatori) operatore(d.percorso(), "AB12", "Rossi", "1");
        auto p = crea(true, d.percorso());
        const test::Proprietari o = test::Di(*p);
        EXPECT_EQ(o.operatori.LoginAperto(), operatori);
        EXPECT_EQ(o.operatori.FinestraLogin() && o.operatori.FinestraLogin()->isVisible(), operatori);
        EXPECT_EQ(o.stato.AvvisiSospesi, operatori);
        EXPECT_EQ(o.stato.NessunDialogo, !operatori);
        EXPECT_EQ(o.principale->isEnabled(), !operatori);
        EXPECT_EQ(o.operatori.ComandiPermessi(), !operatori);
        o.principale->hide();
        if (o.operatori.FinestraLogin()) o.operatori.FinestraLogin()->hide();
    }
}

TEST_F(LoginPostazione, TheWindowLogsInAndTheBannerFollowsTheTickAndTheLanguage) {
    configura(dir.percorso());
    operatore(dir.percorso(), "AB12", "Rossi", "1");
    auto p = crea(true);
    const test::Proprietari o = test::Di(*p);
    frmpassw* w = o.operatori.FinestraLogin();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    Ui::frmpassw& u = w->ui();
    u.Codice->setText("AB12");
    emit u.Codice->returnPressed();
    EXPECT_TRUE(u.Password->hasFocus() || QApplication::focusWidget() == nullptr);
    u.Password->setText(Segreta);
    // The window as the operator sees it, kept where KORB_CATTURE says (docs/ when made for them).
    const QString cartella = qEnvironmentVariable("KORB_CATTURE", dir.percorso());
    EXPECT_TRUE(w->grab().save(QDir(cartella).filePath("frmpassw.png")));

    emit u.Password->returnPressed();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(o.principale->isEnabled());
    EXPECT_FALSE(o.stato.AvvisiSospesi);
    EXPECT_TRUE(o.stato.NessunDialogo);
    QLabel* banner = o.principale->ui().PanelOra;
    EXPECT_TRUE(banner->text().startsWith(Testi::istanza().Testo(362) + " Rossi Anna - ")) << banner->text().toStdString();

    banner->clear();
    while (o.tickPrincipale.contatoreCiclo() % 20 != 19) {
        o.tickPrincipale.Tick();
        if (o.tickPrincipale.contatoreCiclo() % 20 != 0) EXPECT_TRUE(banner->text().isEmpty());
        banner->clear();
    }
    o.tickPrincipale.Tick();   // the 20th
    EXPECT_TRUE(banner->text().contains("Rossi Anna"));

    p->ScegliLingua(2);
    EXPECT_TRUE(banner->text().startsWith(Testi::istanza().Testo(362) + " ")) << banner->text().toStdString();
    EXPECT_EQ(Testi::istanza().Testo(362), "Operatore:");
    p->ScegliLingua(1);
    o.principale->hide();
}

TEST_F(LoginPostazione, TheMenusFollowTheRightsOfWhoLoggedIn) {
    configura(dir.percorso());
    operatore(dir.percorso(), "AB12", "Rossi", "1");                    // right 0 only
    operatore(dir.percorso(), "CD34", "Bianchi", QString(26, '1'));     // every right
    sql(dir.percorso(), "cfg.MDB", "INSERT INTO Impostazioni (Chiave, Valore) VALUES ('PasswordDebug', ?)",
        {ImprontaPassword(Segreta)});
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    const Ui::frmbase& u = o.principale->ui();
    ASSERT_TRUE(o.operatori.ConfermaLogin("AB12", Segreta));
    for (QAction* a : {u.mnuUscita, u.mnuImpostaStampanti, u.mnuArchAuto, u.Toolbar1_b})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(u.mnuricezione->isEnabled());   // no right governs it
    EXPECT_TRUE(u.mnuDebug->menuAction()->isVisible());

    o.operatori.CambioOperatore();
    ASSERT_TRUE(o.operatori.ConfermaLogin("CD34", Segreta.toUpper()));
    for (QAction* a : {u.mnuUscita, u.mnuImpostaStampanti, u.mnuArchAuto})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(u.mnuDebug->menuAction()->isVisible());

    sql(dir.percorso(), "cfg.MDB", "UPDATE Impostazioni SET Valore = ? WHERE Chiave = 'PasswordDebug'", {ImprontaPassword("altra")});
    o.base.CaricaImpostazioni();
    o.operatori.CambioOperatore();
    ASSERT_TRUE(o.operatori.ConfermaLogin("CD34", Segreta));
    EXPECT_FALSE(u.mnuDebug->menuAction()->isVisible());
}

TEST_F(LoginPostazione, RowsAndCommandsAfterALogInCarryTheOperatorsCode) {
    configura(dir.percorso());
    operatore(dir.percorso(), "AB12", "Rossi", QString(26, '1'));
    operatore(dir.percorso(), "CD34", "Bianchi", QString(26, '1'));
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    const QString ekorb = dir.percorso("ekorb.mdb");
    ASSERT_TRUE(o.operatori.ConfermaLogin("AB12", Segreta));
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1) << log.riassunto().toStdString();

    // An alarm, its acknowledgement, a command, a panel's programming changed.
    o.eventi.codaEventi.NuovoEvento(kOra, k, 12, 3, 0);
    o.eventi.registro->RegEvento(kOra.left(5), k, 12, 3);
    o.tickPrincipale.Tick();
    o.tickPrincipale.Tick();
    ASSERT_NE(o.finestreEventi.finestraAck(), nullptr);
    o.finestreEventi.finestraAck()->findChild<QAbstractButton*>("AckCommand")->click();
    ASSERT_TRUE(o.periferiche.liste->RegEvModifica(1, 12));
    ModelloComandi& m = *o.eventi.modelloComandi;
    m.CaricaComandi(k);
    m.ComandoButton_Click(0);
    const CodaStringhe& coda = o.linee.comm->StatoSeriali[1].codaComandi;
    ASSERT_EQ(coda.NumVoci, 1);
    EXPECT_TRUE(coda.Voci[0].contains("AB12")) << coda.Voci[0].toStdString();

    // The operator change: the open command window loses every command at once; the log-out
    // names who left; nobody's log-out writes nothing.
    m.CaricaComandi(k);
    o.operatori.CambioOperatore();
    ASSERT_TRUE(m.ComandiAperto());
    for (int i = 0; i < ModelloComandi::NumBottoni; ++i) EXPECT_FALSE(m.bottone(i).visibile && m.bottone(i).abilitato) << i;
    m.ComandoButton_Click(0);
    EXPECT_EQ(coda.NumVoci, 1);
    m.ChiudiComandiButton_Click();
    o.operatori.CambioOperatore();
    EXPECT_EQ(righe(ekorb).join(", ").toStdString(), "30 AB12 102, 12 AB12 null, 38 AB12 null, 31 AB12 null, 29 AB12 102");
    QFile f(dir.percorso("stampa1.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString stampato = QString::fromLatin1(f.readAll());
    EXPECT_EQ(stampato.count(Testi::istanza().Testo(368).left(14)), 1);
    EXPECT_EQ(stampato.count(Testi::istanza().Testo(367).left(14)), 1);

    // Both exits log out: the confirmed exit without network lines, and the system's.
    ASSERT_TRUE(o.operatori.ConfermaLogin("CD34", Segreta));
    p->RichiestaUscita();
    EXPECT_EQ(righe(ekorb, "TipoEvento IN (29, 30)").mid(2), (QStringList{"30 CD34 102", "29 CD34 102"}));
}

// A class marked "with password": the command window's button opens the dialog over the
// stack; the operator's password in another case sends the command once, under his code.
TEST_F(LoginPostazione, ACommandOfAClassWithPasswordWaitsForIt) {
    configura(dir.percorso());
    operatore(dir.percorso(), "AB12", "Rossi", QString(26, '1'));
    sql(dir.percorso(), "operator.mdb", "UPDATE operatori SET Nessuna = '1;1111111'");   // class 1 with password
    auto p = crea(true);
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(o.operatori.ConfermaLogin("AB12", Segreta));
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ModelloComandi& m = *o.eventi.modelloComandi;
    const CodaStringhe& coda = o.linee.comm->StatoSeriali[1].codaComandi;
    const int16_t prima = o.pila.conta();
    m.CaricaComandi(k);
    m.ComandoButton_Click(0);
    ASSERT_TRUE(o.operatori.PasswordAperta());
    EXPECT_EQ(o.pila.id(o.pila.conta()), finestre::Password);
    EXPECT_EQ(coda.NumVoci, 0);
    EXPECT_FALSE(o.operatori.ConfermaPassword("sbagliata"));
    EXPECT_TRUE(o.operatori.ConfermaPassword(Segreta.toLower()));
    ASSERT_EQ(coda.NumVoci, 1);
    EXPECT_TRUE(coda.Voci[0].contains("AB12")) << coda.Voci[0].toStdString();
    EXPECT_EQ(o.pila.conta(), prima);
    EXPECT_EQ(o.pila.id(o.pila.conta()), finestre::Principale);
    EXPECT_TRUE(o.stato.NessunDialogo);
    o.principale->hide();
}

TEST_F(LoginPostazione, TheConfirmedExitLogsTheOperatorOut) {
    configura(dir.percorso());
    operatore(dir.percorso(), "AB12", "Rossi", QString(26, '1'));
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(o.operatori.ConfermaLogin("AB12", Segreta));
    o.frame.Conferma(FrmConferma::Uscita, "?", "");
    o.frame.Conferma().ui().ContinuaButton->click();
    EXPECT_EQ(righe(dir.percorso("ekorb.mdb")), (QStringList{"30 AB12 102", "29 AB12 102"}));
}

TEST_F(LoginPostazione, ASlaveServerWritesItsLogInIntoTheServersFile) {
    test::CartellaTemporanea server;
    configura(server.percorso());
    configura(dir.percorso(), 2, server.percorso() + "/");
    operatore(server.percorso(), "AB12", "Rossi", "1");
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(o.operatori.LoginAperto());   // the server's operators
    ASSERT_TRUE(o.operatori.ConfermaLogin("AB12", Segreta));
    EXPECT_EQ(righe(server.percorso("ekorb.mdb")), QStringList{"30 AB12 102"});
    EXPECT_TRUE(righe(dir.percorso("ekorb.mdb")).isEmpty());
}

// A local monitoring line to its server, an end of the links on loopback: the line is marked
// connected and accepted as the workstation handshake will mark it.
TEST_F(LoginPostazione, TheLogInReachesTheServerOfALocalMonitoringLineWithThePasswordMasked) {
    const int scostamento = test::ScostamentoLibero({1500, 1502});
    configura(dir.percorso());
    sql(dir.percorso(), "Links.mdb",
        "INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, TimeOut, MA0, MA1, MA2, MA3, Remoto) "
        "VALUES ('MON', 'Centrale', 9, 100, 5, 127, 0, 0, 1, 0)");
    sql(dir.percorso(), "cfg.MDB", "INSERT OR REPLACE INTO Impostazioni (Chiave, Valore) VALUES ('ScostamentoPorte', ?)",
        {QString::number(scostamento)});
    operatore(dir.percorso(), "AB12", "Rossi", "1");
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ConfigurazioneLinee& L = o.linee.linee;
    int mon = 0;
    for (int i = 1; i <= L.NumSeriali(); ++i)
        if (L.Seriali[i].tipoLinea == TipoLinea::MON) mon = i;
    ASSERT_GT(mon, 0);
    Seriale& S = L.Seriali[mon];

    // The server 0100: its station of terminal 0102 listens where the line dials.
    test::EstremoRete server(100, scostamento);
    clsLinkRete& ter = server.nuovoLink();
    ASSERT_TRUE(ter.Apri("TER", 1502, 1500, "127.0.0.1", 3, 1, 2, 5, 0, 0, L.WKS.MK).ok());
    ter.Collega(0, 0);
    ASSERT_TRUE(o.linee.linkLinee->ApriLinkRete(int16_t(mon), 0, TipoLinea::MON, 1500, 1502, "127.0.0.1", 1, 0, 5, 0, 0,
                                                L.WKS.MK).ok());
    o.linee.linkLinee->Collega(int16_t(mon), 0, 0, 0);
    S.connessa = -1;
    S.loggata = -1;

    ASSERT_TRUE(o.operatori.ConfermaLogin("AB12", Segreta));
    const QList<QByteArray> arrivati = test::RaccogliMessaggi(ter, 1, 5000);
    ASSERT_EQ(arrivati.size(), 1) << log.riassunto().toStdString();
    EXPECT_EQ(arrivati[0], "Q010214100000AB12" + Segreta.toLatin1());
    EXPECT_EQ(o.operatori.OperatoreServer(mon).CodOperatore, "AB12");
    EXPECT_EQ(o.operatori.OperatoreServer(mon).Password, Segreta);
    // The trace of the link window shows the message with its password masked.
    QString traccia;
    if (QWidget* w = o.linee.LinkRete->FinestraDebug())
        for (QObject* c : w->findChildren<QObject*>()) traccia += c->property("plainText").toString();
    EXPECT_TRUE(traccia.contains("141")) << traccia.toStdString();
    EXPECT_FALSE(traccia.contains(Segreta));
}

// No file the workstation writes, nor its log, holds a password as typed.
TEST_F(LoginPostazione, NoPlainPasswordIsLeftInAFileOrTheLog) {
    configura(dir.percorso());
    operatore(dir.percorso(), "AB12", "Rossi", "1");
    sql(dir.percorso(), "cfg.MDB", "INSERT INTO Impostazioni (Chiave, Valore) VALUES ('PasswordDebug', ?)",
        {ImprontaPassword(Segreta)});
    {
        auto p = crea();
        const test::Proprietari o = test::Di(*p);
        ASSERT_FALSE(o.operatori.ConfermaLogin("AB12", "sbagliata"));
        ASSERT_TRUE(o.operatori.ConfermaLogin("AB12", Segreta));
        o.operatori.CambioOperatore();
        p->RichiestaUscita();
    }
    const QByteArray cercate[] = {Segreta.toLatin1(), Segreta.toLower().toLatin1(), "sbagliata"};
    QDirIterator it(dir.percorso(), QDir::Files, QDirIterator::Subdirectories);
    int file = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray dati = f.readAll();
        ++file;
        for (const QByteArray& c : cercate) EXPECT_FALSE(dati.contains(c)) << it.filePath().toStdString();
    }
    EXPECT_GT(file, 5);
    for (const VoceLog& v : log.voci())
        for (const QByteArray& c : cercate) EXPECT_FALSE(v.testo.toLatin1().contains(c)) << v.testo.toStdString();
}

} // namespace
} // namespace korb
