/*
 * Checks how a panel's five remote-control outputs and their rules travel between a Periferica and
 * Telecom.MDB, where Telecoms holds a row per output and Telecom a row per rule. A test takes a
 * panel from letto, changes it in memory, saves the outputs and the rules by two separate calls,
 * and reads a new panel to see what the file kept. Rows belong to a pair of server and panel
 * number, and a rule also names the server and panel it watches, so two server numbers play a part
 * in it. Other tests start from rows written by SQL, from an older file layout or from a lost
 * file.
 */
#include "devices/ModuloDispositivi.h"

#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ModuloPeriferiche.h"
#include "platform/Database.h"
#include "platform/Impostazioni.h"
#include "platform/Testi.h"
#include "tests/support/DatiProva.h"
#include "tests/support/InstallaModulo.h"
#include "tests/support/Supporto.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Fills the roles that Collega asks for with answers that do nothing, since these tests load and
// save but start no service and run no rule.
struct Intorno : MenuRelay, ServiziVideo, EsecutoreRegole, AzioniTelecomando {
    void MostraMenuRelay() override {}
    bool AvviaVideoCamera() override { return false; }
    bool AvviaVideoTape() override { return false; }
    int16_t NumNodi() const override { return 0; }
    Esito Esegui(int16_t, int16_t, int16_t, int16_t, int16_t) override { return {}; }
    Esito AzioneTelecomando(int16_t, int16_t, int16_t) override { return {}; }
};

class StoreTelecom : public ::testing::Test {
protected:
    void SetUp() override {
        // The default output names are texts 146 to 150 of Testi, so the texts have to be there
        // before a panel is read.
        Testi::istanza().Init(650, dir.percorso());
        for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloDispositivi>(dir.percorso()))
            ASSERT_TRUE(esito.ok()) << file.toStdString();
        // The first of the two functions gives the own server's number, here 1. Rules stored
        // without a server are read back with it.
        m.Collega({intorno, intorno, intorno, intorno, intorno, [] { return int16_t(1); }, [] { return int16_t(1); }, {}});
    }
    // A cleared panel that has not been read from Telecom.MDB.
    Periferica pannello(int16_t ServId, int16_t cod) {
        Periferica P;
        clearperiferica(ServId, cod, P, impostazioni);
        return P;
    }
    // Starts from a cleared panel on each call and then loads outputs and rules, so the result
    // shows what the file holds and nothing a test left in memory.
    Periferica letto(int16_t ServId, int16_t cod) {
        Periferica P = pannello(ServId, cod);
        m.LoadListaTelecom(P);
        m.LoadAutoTelecom(P);
        return P;
    }
    void sql(const QString& istruzione, const Parametri& p = {}) {
        const Esito e = test::EseguiSql(dir.percorso(), "Telecom.MDB", istruzione, p);
        ASSERT_TRUE(e.ok()) << istruzione.toStdString() << ": " << e.descrizione.toStdString();
    }
    // The rows of a query, their fields joined by blanks.
    QStringList righe(const QString& query) {
        QStringList out;
        EXPECT_TRUE(test::InterrogaFile(dir.percorso("Telecom.MDB"), query, [&](QSqlQuery& q) {
            while (q.next()) {
                QStringList campi;
                for (int i = 0; i < q.record().count(); ++i) campi << (q.isNull(i) ? QStringLiteral("null") : q.value(i).toString());
                out << campi.join(' ');
            }
        }));
        return out;
    }
    // Writes a rule as type, server-panel, sector and sensor: {12, 1, 9, 0, 4} becomes "12 1-9 0
    // 4". It goes by NumRegole, so slots beyond that count do not show.
    static QStringList Regole(const Telecomando& T) {
        QStringList out;
        for (int i = 1; i <= T.NumRegole; ++i) {
            const RegolaAuto& R = T.Regole[i];
            out << QStringLiteral("%1 %2-%3 %4 %5").arg(R.TipoEvento).arg(R.ServId).arg(R.CodPeriferica).arg(R.Settore).arg(R.NumSensore);
        }
        return out;
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    Impostazioni impostazioni;
    Intorno intorno;
    ModuloDispositivi m{dir.percorso()};
};

TEST_F(StoreTelecom, APanelNeverSavedHasTheDefaultNamesAndOneSavedTwiceFiveRows) {
    Periferica P = letto(1, 7);
    // Outputs count from 1, and output n has text 145 + n: output 1 takes text 146, "Remote
    // control 1".
    for (int16_t n = 1; n <= 5; ++n) EXPECT_EQ(P.Telecomando[size_t(n)].Descrizione, Testi::istanza().Testo(int16_t(145 + n)));
    EXPECT_EQ(P.Telecomando[1].Descrizione, "Remote control 1");

    P.Telecomando[2].Abilitato = -1;
    P.Telecomando[2].Descrizione = "Cancello";
    ASSERT_TRUE(m.SaveTelecom(P));
    P.Telecomando[2].DisAuto = -1;
    P.Telecomando[4].Descrizione = "Luci";
    // The second save has to replace the first one's rows. A save writes all five outputs, even
    // those left at their defaults, so appending would leave ten rows.
    ASSERT_TRUE(m.SaveTelecom(P));
    EXPECT_EQ(righe("SELECT ServId, CodPeriferica, NumTelecom, abilitato, DisAuto, Descrizione FROM Telecoms ORDER BY rowid"),
              (QStringList{"1 7 1 0 0 Remote control 1", "1 7 2 -1 -1 Cancello", "1 7 3 0 0 Remote control 3",
                           "1 7 4 0 0 Luci", "1 7 5 0 0 Remote control 5"}));
    const Periferica Q = letto(1, 7);
    // Compares whole outputs, so a field that the save or the load dropped would show here if the
    // comparison covers it.
    for (int16_t n = 1; n <= 5; ++n) EXPECT_EQ(Q.Telecomando[size_t(n)], P.Telecomando[size_t(n)]) << n;
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

TEST_F(StoreTelecom, RowsAreReadAsStoredWithNullNamesAndOutputsBeyondFiveIgnored) {
    // Outputs 6 and 0 lie just outside 1 to 5 and are to be ignored. Outputs 2, 4 and 5 get no row
    // at all, which is a different case from output 3's Null name.
    sql("INSERT INTO Telecoms (ServId, CodPeriferica, NumTelecom, abilitato, DisAuto, Descrizione) VALUES "
        "(1, 7, 3, -1, 0, NULL), (1, 7, 6, -1, -1, 'Sesto'), (1, 7, 0, -1, -1, 'Zero'), (1, 7, 1, 0, -1, 'Porta')");
    sql("INSERT INTO Telecom (ServIdTelecomando, CodPerifTelecomando, NumTelecom, TipoEvento, ServId, CodPeriferica, Settore, "
        "NumSensore) VALUES (1, 7, 6, 12, 1, 7, 0, 0), (1, 7, 3, 12, 1, 9, 0, 4), (1, 7, 3, 9, NULL, 0, 0, -1)");
    const Periferica P = letto(1, 7);
    // A row with a Null name gives the numbered name, while an output without a row keeps its text
    // from Testi, as output 5 does below.
    EXPECT_EQ(P.Telecomando[3].Descrizione, "Telecom 003");
    EXPECT_EQ(P.Telecomando[3].Abilitato, -1);
    EXPECT_EQ(P.Telecomando[1].Descrizione, "Porta");
    EXPECT_EQ(P.Telecomando[1].DisAuto, -1);
    EXPECT_EQ(P.Telecomando[5].Descrizione, Testi::istanza().Testo(150));
    EXPECT_EQ(Regole(P.Telecomando[3]), (QStringList{"12 1-9 0 4", "9 1-0 0 -1"}));   // a rule without server: the own
    for (int16_t n : {1, 2, 4, 5}) EXPECT_EQ(P.Telecomando[size_t(n)].NumRegole, 0) << n;
}

TEST_F(StoreTelecom, ADeletedRuleGoesAndTheOthersKeepTheirOrder) {
    Periferica P = letto(1, 7);
    Telecomando& T = P.Telecomando[2];
    for (const RegolaAuto& R : {RegolaAuto{12, 0, 7, 0, 1}, RegolaAuto{12, 0, 7, 0, 2}, RegolaAuto{12, 0, 7, 0, 3}})
        T.NumRegole = int16_t(T.Regole.aggiungi(R));
    P.Telecomando[5].NumRegole = int16_t(P.Telecomando[5].Regole.aggiungi({4, 2, 30, 0, -1}));
    ASSERT_TRUE(m.SaveAutoTelecom(P));
    // The rule was already stored by the first save, so the second one must remove its row and not
    // merely skip it. Rules 1 and 3 stay in their order.
    T.Regole[2].TipoEvento = -1;   // deleted in the editor
    ASSERT_TRUE(m.SaveAutoTelecom(P));
    const Periferica Q = letto(1, 7);
    // The rules were added with server 0 and come back with the own server, 1. The rule of output
    // 5 named server 2 and keeps it.
    EXPECT_EQ(Regole(Q.Telecomando[2]), (QStringList{"12 1-7 0 1", "12 1-7 0 3"}));
    EXPECT_EQ(Regole(Q.Telecomando[5]), QStringList{"4 2-30 0 -1"});   // a rule of another server's panel
}

TEST_F(StoreTelecom, PanelsWithOneNumberOnTwoServersKeepTheirOwnRows) {
    Periferica A = letto(1, 5), B = letto(2, 5);
    A.Telecomando[1].Descrizione = "Uno";
    A.Telecomando[1].NumRegole = int16_t(A.Telecomando[1].Regole.aggiungi({12, 1, 5, 0, 0}));
    B.Telecomando[1].Descrizione = "Due";
    ASSERT_TRUE(m.SaveTelecom(A) && m.SaveAutoTelecom(A));
    ASSERT_TRUE(m.SaveTelecom(B) && m.SaveAutoTelecom(B));
    EXPECT_EQ(letto(1, 5).Telecomando[1].Descrizione, "Uno");
    EXPECT_EQ(letto(1, 5).Telecomando[1].NumRegole, 1);
    EXPECT_EQ(letto(2, 5).Telecomando[1].Descrizione, "Due");
    EXPECT_EQ(letto(2, 5).Telecomando[1].NumRegole, 0);
    // Two panels with five outputs each make ten rows. Five would mean that saving panel 5 of
    // server 2 had replaced that of server 1.
    EXPECT_EQ(righe("SELECT count(*) FROM Telecoms"), QStringList{"10"});

    // Deleting server 2's panel 5 leaves server 1's, and takes the rules that watch it.
    A.Telecomando[2].NumRegole = int16_t(A.Telecomando[2].Regole.aggiungi({12, 2, 5, 0, 0}));
    ASSERT_TRUE(m.SaveAutoTelecom(A));
    ASSERT_TRUE(m.DelPerifericaDispositivi(2, 5).ok());
    EXPECT_EQ(righe("SELECT DISTINCT ServId FROM Telecoms"), QStringList{"1"});
    EXPECT_EQ(Regole(letto(1, 5).Telecomando[1]), QStringList{"12 1-5 0 0"});
    EXPECT_EQ(letto(1, 5).Telecomando[2].NumRegole, 0);
}

TEST_F(StoreTelecom, AnOlderFileGainsTheServerColumnsWithTheOwnServer) {
    // The installed file already has the server columns, so it makes way for one built on the
    // older layout below, which lacks ServId in both tables and ServIdTelecomando in Telecom.
    ASSERT_TRUE(QFile::remove(dir.percorso("Telecom.MDB")));
    const Schema vecchio{{{QStringLiteral("Telecoms"),
                           {{QStringLiteral("CodPeriferica"), TipoCampo::Intero}, {QStringLiteral("NumTelecom"), TipoCampo::Intero},
                            {QStringLiteral("abilitato"), TipoCampo::Intero}, {QStringLiteral("DisAuto"), TipoCampo::Intero},
                            {QStringLiteral("Descrizione"), TipoCampo::Testo}},
                           {}},
                          {QStringLiteral("Telecom"),
                           {{QStringLiteral("CodPerifTelecomando"), TipoCampo::Intero}, {QStringLiteral("NumTelecom"), TipoCampo::Intero},
                            {QStringLiteral("TipoEvento"), TipoCampo::Intero}, {QStringLiteral("CodPeriferica"), TipoCampo::Intero},
                            {QStringLiteral("Settore"), TipoCampo::Intero}, {QStringLiteral("NumSensore"), TipoCampo::Intero}},
                           {}}}};
    ASSERT_TRUE(creaDatabase(dir.percorso("Telecom.MDB"), vecchio, Durata::CartellaConfigurazione).ok());
    sql("INSERT INTO Telecoms (CodPeriferica, NumTelecom, abilitato, DisAuto, Descrizione) VALUES (7, 2, -1, 0, 'Vecchio')");
    sql("INSERT INTO Telecom (CodPerifTelecomando, NumTelecom, TipoEvento, CodPeriferica, Settore, NumSensore) "
        "VALUES (7, 2, 12, 9, 0, 3)");
    // Reading is enough to bring the file up to date; no save comes in between. The queries below
    // go to the file itself and find the new columns filled with 1.
    const Periferica P = letto(1, 7);
    EXPECT_EQ(P.Telecomando[2].Descrizione, "Vecchio");
    EXPECT_EQ(Regole(P.Telecomando[2]), QStringList{"12 1-9 0 3"});
    EXPECT_EQ(righe("SELECT ServId FROM Telecoms"), QStringList{"1"});
    EXPECT_EQ(righe("SELECT ServIdTelecomando, ServId FROM Telecom"), QStringList{"1 1"});
    // The old row now belongs to server 1, so panel 7 of server 2 finds nothing and output 2 keeps
    // its default, text 147.
    EXPECT_EQ(letto(2, 7).Telecomando[2].Descrizione, Testi::istanza().Testo(147));   // not another server's
}

TEST_F(StoreTelecom, AMissingFileLeavesTheDefaultsAndOneLogEntry) {
    ASSERT_TRUE(QFile::remove(dir.percorso("Telecom.MDB")));
    // Two panels with two loads each make four attempts on the lost file, yet the log is to hold a
    // single entry.
    const Periferica a = letto(1, 7), b = letto(1, 8);
    EXPECT_EQ(a.Telecomando[3].Descrizione, Testi::istanza().Testo(148));
    EXPECT_EQ(b.Telecomando[3].NumRegole, 0);
    EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.conta("Error loading Telecom list"), 1);
    EXPECT_FALSE(dir.esiste("Telecom.MDB"));
}

TEST_F(StoreTelecom, AFailedSaveOfTheOutputsMakesThePanelSaveFail) {
    for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloPeriferiche>(dir.percorso())) ASSERT_TRUE(esito.ok());
    DatabasePeriferiche db(dir.percorso(), 1, impostazioni);
    // With this link, saving a panel also saves its outputs through m, and loading it reads them
    // back. The panel itself lives in files of the other module, installed above into the same
    // folder.
    db.impostaTelecomandi(&m);
    Periferica P = pannello(1, 7);
    P.Telecomando[1].Descrizione = "Cancello";
    ASSERT_TRUE(db.SavePeriferica(P).ok());
    Periferica Q;
    ASSERT_TRUE(db.LoadPeriferica(1, 7, Q));
    EXPECT_EQ(Q.Telecomando[1].Descrizione, "Cancello");

    QFile f(dir.percorso("Telecom.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray("not a database at all").repeated(100));
    // The text has to be on disk before the save opens the file, since QFile buffers what is
    // written.
    f.close();
    const SalvataggioPeriferica s = db.SavePeriferica(P);
    EXPECT_FALSE(s.ok());
    // The panel's own data was still written, so the result separates an incomplete save from one
    // that stored nothing.
    EXPECT_TRUE(s.pannelloSalvato);
    EXPECT_GE(log.conta("Error save Telecom "), 1) << log.riassunto().toStdString();
}

} // namespace
} // namespace korb
