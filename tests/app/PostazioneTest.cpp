/*
 * Starts a complete workstation on a temporary data folder and checks what start-up leaves behind:
 * window stack, queues, timers, titles, keys, log entries and operator messages. A test prepares
 * the database files first, because start-up reads them, then builds the workstation, calls
 * Avvia() and inspects the live parts through test::Di. Callbacks collect messages and count
 * termination requests, so a refused start can be checked like any other result. Timers are fired
 * by hand with scatta(), which makes the second half of the start, run by the start timer, a
 * separate step. Log and Testi are shared by the whole process, so tests reset what they depend
 * on.
 */
#include "app/Postazione.h"

#include "app/Installazione.h"
#include "app/frmbase.h"
#include "events/finestre/FrmRicezione.h"
#include "lines/FrmComm.h"
#include "platform/Database.h"
#include "platform/FinestraDebugLink.h"
#include "platform/LinkRete.h"
#include "platform/Log.h"
#include "platform/Testi.h"
#include "tests/peers/EstremoRete.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/BloccoFile.h"
#include "tests/support/PermessiFile.h"
#include "tests/support/Supporto.h"
#include "ui_frmbase.h"

#include <QDate>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace korb {
namespace {

// GoogleTest builds a new fixture for each test, so folder, captured log and message lists start
// empty. A workstation made by crea() is local to the test body and dies before the fixture, which
// keeps the `this` captured by its callbacks valid.
class PostazioneProva : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so no test works on a
    // half-installed set of databases.
    void SetUp() override {
        for (const auto& [file, esito] : InstallaDatabase(dir.percorso())) ASSERT_TRUE(esito.ok()) << file.toStdString();
    }
    // ASSERT_TRUE returns from this helper only: after a failed statement the test is marked
    // failed but its body goes on.
    void sql(const QString& file, const QString& istruzione, const Parametri& p = {}) {
        const Esito e = test::EseguiSql(dir.percorso(), file, istruzione, p);
        ASSERT_TRUE(e.ok()) << istruzione.toStdString() << ": " << e.descrizione.toStdString();
    }
    // Adds a row and does not replace one, so a test that changes role must delete the earlier row
    // from CfgWKS first.
    void ruolo(int tipo) {
        sql("Links.mdb", "INSERT INTO CfgWKS (Descrizione, IdWKS, tipoWKS) VALUES ('Centrale nord', 102, ?)", {tipo});
    }
    void parametro(int id, int valore) { sql("cfg.MDB", "INSERT INTO Parametri (id, valore) VALUES (?, ?)", {id, valore}); }
    // Returns the workstation built but not started. Tests use the gap before Avvia() to fetch its
    // parts or add rows.
    std::unique_ptr<Postazione> crea() {
        Postazione::Opzioni o = test::OpzioniProva(dir.percorso());
        o.erroreFatale = [this](const QString& m) { messaggi << m; };
        o.avviso = [this](const QString& m) { avvisi << m; };
        // Only counts the request, so the test process survives a start that ends in failure and
        // can check that termination was asked for exactly once.
        o.termina = [this] { ++terminazioni; };
        return std::make_unique<Postazione>(o);
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    // The operator's message about the configuration file `nome` that language text `testo` gives.
    QString avvisoFile(int16_t testo, const QString& nome) const {
        // Start-up's message shows the path with the platform's own separators, so the expected
        // text must convert it the same way before comparing.
        return Testi::istanza().Testo(testo).arg(QDir::toNativeSeparators(dir.percorso(nome)));
    }

    // The fatal messages, kept apart from the warnings below: a start that goes on must leave this
    // list empty even when it has something to tell the operator.
    QStringList messaggi;
    QStringList avvisi;   // the messages shown without waiting
    int terminazioni = 0;
};

TEST_F(PostazioneProva, StartsInOrderAndTheStartTimerFiresOnce) {
    ruolo(1);
    parametro(5, 0);
    parametro(8, 250);
    sql("cfg.MDB", "INSERT INTO config (Options) VALUES ('000 111111112')");
    auto p = crea();
    // Taken before Avvia() and read after it, so the checks below rely on these members referring
    // to the live parts and not to a snapshot.
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(p->Avvia());
    EXPECT_TRUE(messaggi.isEmpty());
    EXPECT_EQ(o.pila.conta(), 1);
    // The window stack counts from 1, so with one window open the main window is entry 1.
    EXPECT_EQ(o.pila.id(1), finestre::Principale);
    EXPECT_EQ(o.linee.codici.CodiceInizio, 254);
    EXPECT_EQ(o.linee.codici.CodiceFine, 255);
    EXPECT_EQ(o.eventi.codaEventi.coda().Capacita, 1000);
    EXPECT_EQ(o.viste.giro.CodaGiroMappe.Capacita, 100);
    EXPECT_EQ(o.sostituti.loginServer.CodaRichiestePassword.Capacita, 100);
    EXPECT_EQ(o.base.nomi.NumTipiEvento, 50);
    EXPECT_EQ(o.viste.catalogo.DimIcone, 2);
    ASSERT_TRUE(o.finestreEventi.frmRicezione);
    // QPixmap has no equality operator, so both pictures are converted to QImage to compare their
    // pixels.
    EXPECT_EQ(o.finestreEventi.frmRicezione->Img(13)->pixmap().toImage(), o.viste.catalogo.iGenerale(13).toImage());
    EXPECT_TRUE(o.archivio.eventi->aperto());
    EXPECT_TRUE(o.stato.AvvisiSospesi);
    EXPECT_EQ(o.linee.linee.WKS.PercorsoDbServer, dir.percorso("DBKorb01.mdb"));
    EXPECT_TRUE(dir.esiste("DBKorb01.mdb"));   // made from the template on first start
    EXPECT_EQ(o.principale->windowTitle(), Testi::istanza().Testo(86) + " - " + o.linee.linee.GetTitoloWKS());
    EXPECT_TRUE(o.principale->windowTitle().contains("Server 01"));
    // Avvia() ends with the start timer armed and the main tick still stopped; the tick gets its
    // interval only when the start timer fires.
    EXPECT_TRUE(o.start.attivo());
    EXPECT_FALSE(o.tick.attivo());

    o.start.scatta();
    EXPECT_FALSE(o.start.attivo());
    EXPECT_EQ(o.linee.IntervalloComandi, 1100);
    // The interval is the value stored above for parameter 8.
    EXPECT_EQ(o.tick.intervallo(), 250);
    EXPECT_FALSE(o.stato.AvvisiSospesi);   // no operator defined: warnings at once
    EXPECT_TRUE(o.stato.NessunDialogo);

    // Sets a value the start handler would visibly overwrite: if the second firing ran the handler
    // again, the interval would go back from 0 to 250.
    o.tick.impostaIntervallo(0);
    o.start.scatta();               // a stale event changes nothing
    EXPECT_EQ(o.tick.intervallo(), 0);
    EXPECT_EQ(log.conta("frmbase:start"), 0) << log.riassunto().toStdString();
}

// The network link takes parameters 13, 9, 14, 15 and 16 as 16-bit values: one that does not
// fit is refused with one log entry and given as 0, never cut to the limit or wrapped.
TEST_F(PostazioneProva, NetworkLinkParametersThatDoNotFitSixteenBitsAreRefusedAndLogged) {
    ruolo(1);
    sql("Links.mdb",
        "INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, Baude, Parita, DataBit, StopBit, TimeOut) "
        "VALUES ('TCP', 'rete', 7, 1, '9600', 'n', '8', '1', 5)");
    // The values sit on both sides of the 16-bit limits: 32767 and -32768 just fit, 32768 and
    // -32769 just do not. Wrapping would turn 70000 into 4464 and 32768 into -32768, and cutting
    // would give 32767, so a 0 can be told from either.
    const std::pair<int, int> valori[] = {{9, -32769}, {13, 70000}, {14, 32767}, {15, -32768}, {16, 32768}};
    for (const auto& [id, valore] : valori) parametro(id, valore);
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(p->Avvia());
    // Fatal, because LinkRete is dereferenced below and the parameters reach it only if the
    // network line was recognised.
    ASSERT_TRUE(o.linee.comm && o.linee.comm->PresenzaRete);
    QStringList rifiutati;
    for (const VoceLog& v : log.voci())
        if (v.testo.startsWith("Parametri:")) rifiutati << v.testo;
    // The list is compared whole, so it also proves that 14 and 15, which lie exactly on the
    // limits, cause no entry. The order is that of reading, not that of insertion.
    EXPECT_EQ(rifiutati, (QStringList{"Parametri: parameter 13 = 70000 does not fit 16 bits, 0 used for AvviaLink",
                                      "Parametri: parameter 9 = -32769 does not fit 16 bits, 0 used for AvviaLink",
                                      "Parametri: parameter 16 = 32768 does not fit 16 bits, 0 used for AvviaLink"}));
    auto* finestra = dynamic_cast<FinestraDebugLink*>(o.linee.LinkRete->FinestraDebug());
    ASSERT_NE(finestra, nullptr);
    // The text is copied before the window is closed, so the check below does not depend on the
    // window still being there.
    const QString testo = finestra->testo();
    finestra->close();
    // In the order the link takes them: 13, 9, 14, 15, 16.
    EXPECT_TRUE(testo.contains("parameters 0 0 32767 -32768 0")) << testo.toStdString();
}

// The warnings of start-up reach the log file, also those raised before start-up knows the
// log folder: the files holding keys that others may read, and a link on the public default
// key (MK left Null, as the set-up tool leaves it, and ChiaveLinkPredefinita never set).
TEST_F(PostazioneProva, EveryStartUpWarningReachesTheLogFile) {
    ruolo(1);
    sql("Links.mdb", "INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, TimeOut) VALUES ('TCP', 'rete', 7, 0, 5)");
    sql("Links.mdb", "INSERT INTO Schedini (IdSeriale, Descrizione, IdScheda, timeout, SA0, SA1, SA2, SA3) "
                     "VALUES (7, 'Filiale nord', 12, 5, 127, 0, 0, 1)");
    // The offset shifts the port the line listens on; the expected warning below therefore names
    // 1012 plus this offset, not a fixed number.
    sql("cfg.MDB", "INSERT INTO Impostazioni (Chiave, Valore) VALUES ('ScostamentoPorte', ?)",
        {test::ScostamentoLibero({1012})});
    // The read bits for group and others are what triggers the warning. The owner keeps read and
    // write, so the start itself is not hindered.
    for (const char* file : {"Links.mdb", "cfg.MDB"})
        ASSERT_TRUE(QFile::setPermissions(dir.percorso(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The log is one object for the whole process and would otherwise keep the folder set by an
    // earlier test, which would hide the loss of warnings raised before the folder is known.
    Log::istanza().ImpostaCartella({});   // as in a new process
    auto p = crea();
    ASSERT_TRUE(p->Avvia());
    QFile f(dir.percorso(QStringLiteral("korb-%1.log").arg(QDate::currentDate().toString("yyyyMMdd"))));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString registro = QString::fromUtf8(f.readAll());
    for (const QString& avviso : {dir.percorso("Links.mdb") + " is readable by other users",
                                  dir.percorso("cfg.MDB") + " is readable by other users",
                                  QStringLiteral("TCP line 1 port %1 uses the default link key")
                                      .arg(1012 + test::Di(*p).base.impostazioni.ScostamentoPorte())})
        EXPECT_EQ(registro.count(avviso), 1) << avviso.toStdString() << "\n" << registro.toStdString();
}

TEST_F(PostazioneProva, ParameterEightZeroLeavesTheMainTickStoppedAndOperatorsKeepWarningsOff) {
    ruolo(0);
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    // The operator must be in the list before the start timer fires, since its handler decides by
    // that list: with no operator it lifts the suspension of warnings, with one it leaves
    // AvvisiSospesi set.
    sql("operator.mdb", "INSERT INTO operatori (CodOperatore, Cognome) VALUES ('AB12', 'Rossi')");
    ASSERT_TRUE(p->Avvia());
    ASSERT_TRUE(o.operatori.LoadListaOperatori().ok());
    o.start.scatta();
    EXPECT_FALSE(o.tick.attivo());
    EXPECT_TRUE(o.stato.AvvisiSospesi);
    EXPECT_FALSE(o.stato.NessunDialogo);
}

TEST_F(PostazioneProva, ARestrictedWorkstationHidesTheSettingsAndWarnsAtOnce) {
    ruolo(3);
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(p->Avvia());
    EXPECT_TRUE(o.stato.PostazioneTerminale);
    // Already false after Avvia(), without firing the start timer; on a server the suspension
    // lasts at least until then.
    EXPECT_FALSE(o.stato.AvvisiSospesi);
    const Ui::frmbase& u = o.principale->ui();
    for (QAction* a : {u.mnuImpostaPeriferiche, u.mnuImpostaOperatori, u.Mappamnu, u.mnuArchAuto, u.mnuTerminali})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    EXPECT_FALSE(u.Toolbar1_a->isVisible());
    EXPECT_FALSE(u.Toolbar1_b->isVisible());
    EXPECT_FALSE(u.Toolbar1_f->isVisible());
    // These two stay visible, which shows that the role hides chosen items and not the whole bar
    // or menu.
    EXPECT_TRUE(u.Toolbar1_c->isVisible());
    EXPECT_TRUE(u.mnuricezione->isVisible());
    EXPECT_FALSE(o.archivio.eventi->aperto());   // a local terminal opens the events file per write
}

TEST_F(PostazioneProva, AMissingEventsDatabaseEndsTheStartOnTheRolesThatKeepItOpen) {
    QFile::remove(dir.percorso("ekorb.mdb"));
    // Role 0 keeps the events file open, so its absence ends the start; role 2 does not, so the
    // same missing file goes unreported and the start succeeds.
    for (int tipo : {0, 2}) {
        sql("Links.mdb", "DELETE FROM CfgWKS");
        ruolo(tipo);
        // The fixture's members outlive each round, so the results of role 0 are cleared before
        // role 2 is tried.
        messaggi.clear();
        terminazioni = 0;
        auto p = crea();
        const bool avviata = p->Avvia();
        EXPECT_EQ(avviata, tipo == 2) << tipo;
        EXPECT_EQ(messaggi, tipo == 2 ? QStringList{} : QStringList{"error opening DataBase or SHARE missing"});
        EXPECT_EQ(terminazioni, tipo == 2 ? 0 : 1);
    }
    // The failed opening must not create the file: an empty database left behind would hide the
    // loss at the next start.
    EXPECT_FALSE(dir.esiste("ekorb.mdb"));
}

// A slave server or terminal sharing the data folder commits a row just as the server starts.
TEST_F(PostazioneProva, AMomentaryLockOfTheEventsFileAtStartIsWaitedOut) {
    ruolo(1);
    QElapsedTimer t;
    // Started before the lock is taken, so the measured time covers all of its 400 ms. Avvia()
    // blocks this thread, so the lock has to end by itself for the start to succeed.
    t.start();
    test::BloccoFile blocco(dir.percorso("ekorb.mdb"), 400);
    ASSERT_TRUE(blocco.preso());
    auto p = crea();
    EXPECT_TRUE(p->Avvia());
    EXPECT_GE(t.elapsed(), 400);
    EXPECT_TRUE(messaggi.isEmpty());
    EXPECT_EQ(terminazioni, 0);
    EXPECT_TRUE(test::Di(*p).archivio.eventi->aperto());
}

TEST_F(PostazioneProva, MissingConfigurationGivesDefaultsAndTheStartGoesOnAndSaysSo) {
    QFile::remove(dir.percorso("cfg.MDB"));
    QFile::remove(dir.percorso("Links.mdb"));
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(p->Avvia());
    EXPECT_EQ(o.base.cfg.Parametri.valore(11), 10000);
    EXPECT_EQ(o.base.cfg.Parametri.valore(12), 60000);
    EXPECT_EQ(o.linee.linee.WKS.IdWKS, 10);
    EXPECT_GE(log.conta("Error loading Parametri"), 1) << log.riassunto().toStdString();
    EXPECT_EQ(o.eventi.codaEventi.coda().Capacita, 1000);
    // A missing configuration file is not replaced by an empty one, so the next start reports it
    // again.
    EXPECT_FALSE(dir.esiste("cfg.MDB"));
    // Two missing files give one message of two paragraphs separated by a blank line, not two
    // messages.
    EXPECT_EQ(avvisi, QStringList{avvisoFile(1240, "cfg.MDB") + "\n\n" + avvisoFile(1240, "Links.mdb")});
}

// One message, shown once the workstation is up, with one paragraph for each configuration
// file that is missing, unreadable or damaged, naming it; the others are not named. Each is
// logged once.
TEST_F(PostazioneProva, TheOperatorIsToldOfEachConfigurationFileThatCannotBeUsed) {
    auto scrivi = [](const QString& file, qint64 dove, const QByteArray& byte) {
        QFile f(file);
        // ReadWrite keeps the existing content, where WriteOnly alone would truncate the file.
        // Only the bytes from `dove` on change, which the case of the single damaged page needs.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(dove));
        ASSERT_EQ(f.write(byte), byte.size());
    };
    // One way to spoil the folder and the paragraphs it must produce. In the cases below text 1240
    // goes with a missing file, 1241 with an unreadable one and 1242 with a damaged one.
    struct Caso {
        const char* nome;
        std::function<void(const test::CartellaTemporanea&, test::PermessiFile&)> prepara;
        QList<QPair<int16_t, const char*>> attesi;   // language text and file, in the message's order
    } casi[] = {
        {"all good", [](const test::CartellaTemporanea&, test::PermessiFile&) {}, {}},
        {"cfg.MDB overwritten",
         [&](const test::CartellaTemporanea& d, test::PermessiFile&) { scrivi(d.percorso("cfg.MDB"), 0, QByteArray(4096, 'x')); },
         {{1242, "cfg.MDB"}}},
        // The header and the catalogue hold, a table's page does not: only a look at every page finds it.
        {"a page of cfg.MDB overwritten",
         [&](const test::CartellaTemporanea& d, test::PermessiFile&) { scrivi(d.percorso("cfg.MDB"), 4096, QByteArray(4096, 'x')); },
         {{1242, "cfg.MDB"}}},
        {"Links.mdb missing",
         [](const test::CartellaTemporanea& d, test::PermessiFile&) { QFile::remove(d.percorso("Links.mdb")); },
         {{1240, "Links.mdb"}}},
        {"Links.mdb and suoni.MDB unreadable",
         [](const test::CartellaTemporanea& d, test::PermessiFile& permessi) {
             // Links.mdb is spoiled first yet expected second: the paragraphs follow start-up's
             // own order, not that of the damage.
             ASSERT_TRUE(permessi.illeggibile(d.percorso("Links.mdb")));
             ASSERT_TRUE(permessi.illeggibile(d.percorso("suoni.MDB")));
         },
         {{1241, "suoni.MDB"}, {1241, "Links.mdb"}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own folder, so the damage of one cannot show up in the next. The
        // fixture's folder is not used here.
        test::CartellaTemporanea cartella;
        for (const auto& [file, esito] : InstallaDatabase(cartella.percorso())) ASSERT_TRUE(esito.ok());
        ASSERT_TRUE(test::EseguiSql(cartella.percorso(), "Links.mdb",
                                    "INSERT INTO CfgWKS (Descrizione, IdWKS, tipoWKS) VALUES ('Centrale nord', 102, 1)")
                        .ok());
        test::PermessiFile permessi;
        // Some processes, such as those run by root, can read a file whatever its mode, so the
        // unreadable case could not be produced.
        if (!permessi.efficaci()) {
            GTEST_SKIP() << "file modes do not stop this process";
        }
        c.prepara(cartella, permessi);
        avvisi.clear();
        // The log capture spans all cases, and the count of one entry per file holds only if it is
        // emptied before each start.
        Log::istanza().svuota();
        Postazione::Opzioni o = test::OpzioniProva(cartella.percorso());
        o.avviso = [this](const QString& m) { avvisi << m; };
        Postazione p(o);
        ASSERT_TRUE(p.Avvia());
        QStringList attesi;
        for (const auto& [testo, file] : c.attesi) {
            const QString percorso = cartella.percorso(file);
            attesi << Testi::istanza().Testo(testo).arg(QDir::toNativeSeparators(percorso));
            const auto& voci = log.voci();
            // The space after the path makes the match end at the full file name, so an entry
            // about a longer name with the same beginning is not counted.
            EXPECT_EQ(std::count_if(voci.begin(), voci.end(),
                                    [&](const VoceLog& v) { return v.testo.startsWith(percorso + " "); }),
                      1)
                << file << "\n" << log.riassunto().toStdString();
        }
        // With nothing to report no message may appear at all, so the expected list is empty and
        // does not hold an empty string.
        EXPECT_EQ(avvisi, attesi.isEmpty() ? QStringList{} : QStringList{attesi.join("\n\n")});
    }
}

// A read-only configuration folder (as after a full disk): every file is read as it is, so
// the workstation starts with its own identity and lines, and the operator is told that none
// of them, nor the log, can be written.
TEST_F(PostazioneProva, AReadOnlyConfigurationFolderIsReadAndTheOperatorIsToldItCannotBeWritten) {
    // A second, writable folder for the data, reached through DBPath below. Were the data in the
    // read-only folder too, the events database could not be written and the start would end
    // there.
    test::CartellaTemporanea dati;
    for (const auto& [file, esito] : InstallaDatabase(dati.percorso())) ASSERT_TRUE(esito.ok()) << file.toStdString();
    sql("Links.mdb", "INSERT INTO CfgWKS (Descrizione, IdWKS, tipoWKS, DBPath) VALUES ('Centrale nord', 102, 1, ?)",
        {dati.percorso()});
    sql("Links.mdb", "INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, Baude, Parita, DataBit, StopBit, TimeOut) "
                     "VALUES ('PAL', 'Ricevitore', 7, 1, '9600', 'n', '8', '1', 5)");
    sql("cfg.MDB", "INSERT INTO Impostazioni (Chiave, Valore) VALUES ('PortaSeriale1', ?)", {dir.percorso("nessuna-porta")});
    parametro(8, 250);
    test::PermessiFile permessi;
    if (!permessi.efficaci()) {
        GTEST_SKIP() << "file modes do not stop this process";
    }
    // Done after the last row is written, since the statements above need the folder writable.
    ASSERT_TRUE(permessi.soloLettura(dir.percorso()));
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(p->Avvia()) << log.riassunto().toStdString();
    EXPECT_TRUE(messaggi.isEmpty());
    EXPECT_EQ(o.linee.linee.WKS.IdWKS, 102);
    EXPECT_EQ(o.linee.linee.Seriali.Num(), 1);
    EXPECT_TRUE(o.principale->windowTitle().endsWith(" - Server 01 Centrale nord")) << o.principale->windowTitle().toStdString();
    EXPECT_EQ(o.base.cfg.Parametri.valore(8), 250);
    EXPECT_EQ(o.base.impostazioni.PortaSeriale(1), dir.percorso("nessuna-porta"));
    QStringList attesi;
    for (const char* file : {"cfg.MDB", "suoni.MDB", "langor9.MDB", "Links.mdb", "Relay.MDB", "Telecom.MDB"})
        attesi << avvisoFile(1243, file);
    // Comes once, after the six files, and names the folder itself because that is where the log
    // would be written.
    attesi << Testi::istanza().Testo(1244).arg(QDir::toNativeSeparators(dir.percorso()));
    // The line's port leads nowhere: the line receives nothing, and says so.
    attesi << Testi::istanza().Testo(FrmComm::TestoPortaNonAperta).arg("7", "Ricevitore", "1", dir.percorso("nessuna-porta"));
    // Eight paragraphs in a single message: six files, the folder and the port. The comparison
    // also fixes their order.
    EXPECT_EQ(avvisi, QStringList{attesi.join("\n\n")});
}

// An events database that opens but cannot be written ends the start as a locked one does.
TEST_F(PostazioneProva, AnEventsDatabaseThatCannotBeWrittenEndsTheStart) {
    ruolo(1);
    test::PermessiFile permessi;
    if (!permessi.efficaci()) {
        GTEST_SKIP() << "file modes do not stop this process";
    }
    // Only the events file is made read-only, so the refusal comes from that file and not from the
    // folder.
    ASSERT_TRUE(permessi.soloLettura(dir.percorso("ekorb.mdb")));
    auto p = crea();
    EXPECT_FALSE(p->Avvia());
    EXPECT_EQ(messaggi, QStringList{"error opening DataBase or SHARE missing"});
    EXPECT_EQ(terminazioni, 1);
    const auto& voci = log.voci();
    EXPECT_TRUE(std::any_of(voci.begin(), voci.end(), [&](const VoceLog& v) {
        return v.testo.contains(dir.percorso("ekorb.mdb") + " cannot be written");
    })) << log.riassunto().toStdString();
}

// Each step logs its own failure, so with every configuration file missing the log shows the
// steps in their order: the icons (size, sets) come after the print-line settings and before
// the line table.
TEST_F(PostazioneProva, TheIconsLoadAfterThePrintLineSettingsAndBeforeTheLines) {
    for (const char* f : {"cfg.MDB", "Links.mdb", "cfgico.mdb"}) QFile::remove(dir.percorso(f));
    auto p = crea();
    ASSERT_TRUE(p->Avvia());
    QStringList testi;
    for (const VoceLog& v : log.voci()) testi << v.testo;
    const QStringList attesi{"error LoadFiltri", "error LoadCfgPrint", "error LoadCfgDimIcone", "errore LoadIcone",
                             "Error loading serial settings"};
    // Each search begins just after the previous hit, so finding all the texts proves their order.
    // Starting at -1 makes the first search begin at 0, and a text not found gives -1, which is
    // never greater than `da`.
    int da = -1;
    for (const QString& t : attesi) {
        const int i = int(testi.indexOf(t, da + 1));
        ASSERT_GT(i, da) << t.toStdString() << "\n" << log.riassunto().toStdString();
        da = i;
    }
    // A distance of 2 leaves room for exactly one entry, the one for the icon size, so no other
    // step reports between the print-line settings and the icon sets.
    EXPECT_EQ(testi.indexOf("errore LoadIcone"), testi.indexOf("error LoadCfgPrint") + 2);
}

TEST_F(PostazioneProva, PanelsBoundToStationsGetTheirKeysAtStart) {
    ruolo(1);
    sql("Links.mdb", "INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, Baude, Parita, DataBit, StopBit, TimeOut) "
                     "VALUES ('PAL', 'Ricevitore', 7, 1, '9600', 'n', '8', '1', 5)");
    // Binds panel 12 of server 1 to board 3 on the line whose stored id is 7. Start-up turns that
    // id into the line's position in the table, hence IdxSeriale 1 below and not 7.
    sql("Links.mdb", "INSERT INTO Controls (ServId, codperiferica, idseriale, idscheda) VALUES (1, 12, 7, 3)");
    // Start-up opens the line: keep it off the machine's real serial ports.
    sql("cfg.MDB", "INSERT INTO Impostazioni (Chiave, Valore) VALUES ('PortaSeriale1', ?)", {dir.percorso("nessuna-porta")});
    ASSERT_TRUE(test::SalvaPannello(dir.percorso(), 1, 12, "Banca centrale").ok());
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(p->Avvia());
    EXPECT_EQ(o.periferiche.liste->NumTotalePeriferiche(), 1);
    ASSERT_EQ(o.periferiche.liste->NumPerOnLine(), 1);
    EXPECT_EQ(o.periferiche.liste->ListaPerOnLine[1].CodPeriferica, 12);
    EXPECT_EQ(o.periferiche.liste->ListaPerOnLine[1].IdxSeriale, 1);
    EXPECT_EQ(o.periferiche.liste->ListaPerOnLine[1].IdxSchedino, 3);
    // The lookup takes the line's position, the board and the sector, here 0. Valid keys start at
    // 1, so the check that follows rejects a failed lookup before the key is used.
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1) << log.riassunto().toStdString();
    // The key must be found from both sides, by line and board and by server and panel code; a
    // difference would mean two keys for one panel.
    EXPECT_EQ(o.periferiche.chiavi->GetKeyDaServPer(1, 12, 0), k);
    EXPECT_EQ(o.periferiche.chiavi->chiave(k)->CodPeriferica, 12);
}

TEST_F(PostazioneProva, ChoosingALanguageRelabelsTheMainWindowAndTheEventNames) {
    ruolo(1);
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(p->Avvia());
    // Testi outlives the test, so the starting language is set explicitly and not assumed.
    p->ScegliLingua(1);
    const QString uscita = o.principale->ui().mnuUscita->text();
    const QString allarme = o.base.nomi.nome(12);
    // Goes through the menu item and not ScegliLingua(), so the connection between the two is
    // tested as well.
    o.principale->ui().mnuLingua2->trigger();
    EXPECT_EQ(Testi::istanza().GetLingua(), 2);
    EXPECT_NE(o.principale->ui().mnuUscita->text(), uscita);
    EXPECT_EQ(o.principale->ui().mnuUscita->text(), Testi::istanza().Testo(101));
    EXPECT_NE(o.base.nomi.nome(12), allarme);
    EXPECT_EQ(o.base.nomi.nome(53), "OUT OF ORDER");
    p->ScegliLingua(3);
    EXPECT_TRUE(o.frame.FileGuida().endsWith("/K-orb3.hlp"));
    // Puts language 1 back for the tests that follow in the same process.
    p->ScegliLingua(1);
}

// Every menu title follows the language, the panel list of the reception window keeps the
// caption of its filter in the language in force at every refresh, and the language menu
// offers the languages of the text table only.
TEST_F(PostazioneProva, AfterALanguageChangeNoCaptionStaysInTheOldLanguage) {
    ruolo(1);
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(p->Avvia());
    const Testi& t = Testi::istanza();
    const Ui::frmbase& u = o.principale->ui();
    QGroupBox* didascalia = o.finestreEventi.frmRicezione->findChild<QGroupBox*>("frmperiferiche");
    ASSERT_NE(didascalia, nullptr);
    p->ScegliLingua(1);
    o.eventi.ricezione->LoadListaPerifericheFiltro(13);   // every panel
    const QString tutteInglese = t.Testo(346);
    EXPECT_EQ(didascalia->title(), tutteInglese);

    p->ScegliLingua(2);
    const QString tutte = t.Testo(346);
    // If both languages had the same caption, the comparisons that follow would pass even with a
    // stale title.
    ASSERT_NE(tutte, tutteInglese);
    EXPECT_EQ(didascalia->title(), tutte);
    o.eventi.ricezione->Mostra();   // a refresh of the window
    EXPECT_EQ(didascalia->title(), tutte);
    o.eventi.ricezione->LoadListaPerifericheFiltro(11);   // a filter without a caption of its own
    EXPECT_EQ(didascalia->title(), tutte);

    // The search descends into submenus. Each menu is read in language 1 and then in 2, so the
    // loop leaves language 2 in force for the checks after it.
    for (QMenu* m : u.menubar->findChildren<QMenu*>()) {
        if (m->title() == "?" || m->title() == "PAD" || m->title() == "DEBUG") continue;   // fixed captions
        SCOPED_TRACE(m->objectName().toStdString());
        EXPECT_FALSE(m->title().isEmpty());
        p->ScegliLingua(1);
        const QString inglese = m->title();
        p->ScegliLingua(2);
        EXPECT_NE(m->title(), inglese);
    }
    EXPECT_EQ(u.mnuElenchi->title(), t.Testo(frmbase::TestoMenuElenchi));
    EXPECT_EQ(u.mnuVisualizza->title(), t.Testo(frmbase::TestoMenuVisualizza));

    QAction* const lingue[] = {u.mnuLingua1, u.mnuLingua2, u.mnuLingua3, u.mnuLingua4, u.mnuLingua5,
                               u.mnuLingua6, u.mnuLingua7, u.mnuLingua8, u.mnuLingua9, u.mnuLingua10};
    // The array counts from 0 and the languages from 1, so item n - 1 belongs to language n.
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(lingue[n - 1]->isVisible(), t.HaLingua(int16_t(n))) << n;
    // Fixed expectations beside the loop above, which would also pass if HaLingua() gave the same
    // wrong answer to the menu and to the test.
    EXPECT_TRUE(u.mnuLingua1->isVisible());
    EXPECT_TRUE(u.mnuLingua2->isVisible());
    EXPECT_FALSE(u.mnuLingua3->isVisible());
    p->ScegliLingua(1);
}

} // namespace
} // namespace korb
