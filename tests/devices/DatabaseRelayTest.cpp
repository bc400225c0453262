/*
 * Exercises the relay store against real database files, installed afresh for a test in its own
 * temporary folder. Rows go in through SQL, the loaders turn them into cards, relays and rules in
 * the SchedeIO that the store was built on, and the tests compare those objects with what was
 * stored; after a save they read the rows back instead. The card list has to be loaded first,
 * since relays and rules are loaded by a card's position in it. A log capture runs alongside, so a
 * test can also demand that a load stayed silent or that a failure left one entry.
 */
#include "devices/DatabaseRelay.h"

#include "devices/ModuloDispositivi.h"
#include "tests/devices/BancoSchede.h"
#include "tests/support/DatiProva.h"
#include "tests/support/InstallaModulo.h"
#include "tests/support/Supporto.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace korb {
namespace {

class StoreRelay : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so no test works on a
    // half-installed folder.
    void SetUp() override {
        for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloDispositivi>(dir.percorso()))
            ASSERT_TRUE(esito.ok()) << file.toStdString();
        // The own server's number. A rule row with a Null ServId loads with it, and a rule added
        // with server 0 is stored with it.
        db.ServIdProprio = 3;
    }
    // ASSERT_TRUE returns from this helper alone: after a failed statement the test is marked as
    // failed, but its body goes on.
    void sql(const QString& istruzione, const Parametri& p = {}) {
        const Esito e = test::EseguiSql(dir.percorso(), "Relay.MDB", istruzione, p);
        ASSERT_TRUE(e.ok()) << istruzione.toStdString() << ": " << e.descrizione.toStdString();
    }
    // id is the card's key in the table, not its position in the loaded list: a first row with id
    // 7 becomes card 1. tipo is a QVariant so that a test can store a text where a number belongs.
    void scheda(int id, QVariant tipo, const QString& AddrLed = "&H300", int irq = 5, int indice = 0) {
        sql("INSERT INTO Relvo (idrelvo, Tipo, AddrLed, Irq, Card_Index) VALUES (?, ?, ?, ?, ?)", {id, tipo, AddrLed, irq, indice});
    }
    // Cards, relays and rules, as the relay start loads them.
    void carica() {
        // The count this sets bounds the loop below. When the list cannot be read the count is 0,
        // so the other two loaders are not called and add no log entries of their own.
        db.LoadListaRelvo();
        for (int16_t c = 1; c <= schede.NumSchedeIO(); ++c) {
            db.LoadRelays(c);
            db.LoadAutoRelay(c);
        }
    }
    // Gives one text per row, its fields joined by blanks. A Null is spelled out so that it cannot
    // pass for an empty text or a 0; a failed query fails the test but still returns the list.
    QStringList righe(const QString& select) {
        QStringList r;
        EXPECT_TRUE(test::InterrogaFile(dir.percorso("Relay.MDB"), select, [&](QSqlQuery& q) {
            while (q.next()) {
                QStringList v;
                for (int i = 0; i < q.record().count(); ++i) v << (q.value(i).isNull() ? QString("Null") : q.value(i).toString());
                r << v.join(' ');
            }
        }));
        return r;
    }
    // Returns a reference, so what a test changes through it is what the store then saves. Cards
    // count from 1.
    SchedaIO& S(int16_t c) { return schede.ListaSchedeIO[c]; }

    // Declaration order matters: schede takes driver, and db takes both schede and the folder's
    // path, so those must be constructed earlier and are destroyed later.
    test::CartellaTemporanea dir;
    test::CatturaLog log;
    DriverSimulati driver;
    SchedeIO schede{driver};
    DatabaseRelay db{schede, dir.percorso()};
};

TEST_F(StoreRelay, CardsLoadInTableOrderWithTheirTypesPoints) {
    // The ids are stored as 7, 2, 4 and must come back in that order as cards 1, 2 and 3. A list
    // sorted by id would put 2 first.
    scheda(7, 3, "&H310", 9, 2);
    scheda(2, 4);
    scheda(4, 1, "768");
    carica();
    ASSERT_EQ(schede.NumSchedeIO(), 3);
    EXPECT_EQ(S(1).idrelvo, 7);
    EXPECT_EQ(S(1).NumPunti, 144);
    EXPECT_EQ(S(1).AddrLed, "&H310");
    EXPECT_EQ(S(1).Irq, 9);
    EXPECT_EQ(S(1).Card_Index, 2);
    EXPECT_FALSE(S(1).AddrLedIniz.has_value());
    EXPECT_EQ(S(2).NumPunti, 0);   // counted, without relays
    EXPECT_EQ(S(2).Punti.Num(), 0);
    EXPECT_EQ(S(3).NumPunti, 24);
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

TEST_F(StoreRelay, ACardWithoutRelayRowsHasEveryRelayAtItsDefaults) {
    scheda(1, 1);
    carica();
    ASSERT_EQ(S(1).Punti.Num(), 24);
    for (int16_t r = 1; r <= 24; ++r) {
        const PuntoRelay& P = S(1).Punti[r];
        EXPECT_EQ(P.abilitato, 0);
        EXPECT_EQ(P.FLed, -1);
        EXPECT_EQ(P.BLed, 0);
        EXPECT_EQ(P.TLed, 0);
        EXPECT_EQ(P.SLed, 10);
        EXPECT_EQ(P.NumRegole, 0);
    }
    // The default name carries the relay's number padded to three digits, so 1 gives 001 and 24
    // gives 024.
    EXPECT_EQ(S(1).Punti[1].Descrizione, "Relay 001");
    EXPECT_EQ(S(1).Punti[24].Descrizione, "Relay 024");
}

TEST_F(StoreRelay, RelayRowsSetTheirRelaysAndRowsBeyondThePointsAreIgnored) {
    scheda(1, 1);
    scheda(2, 1);
    const QString ins = "INSERT INTO Relays (idrelvo, NumRelay, abilitato, TLed, SLed, BLed, FLed, DisAuto, Descrizione) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    sql(ins, {1, 3, -1, -1, 45, 0, 0, -1, "Sirena"});
    sql(ins, {1, 5, -1, 0, 10, -1, 0, 0, QVariant()});   // Null name
    // A type 1 card has relays 1 to 24, so this row and the next lie just outside either end. Both
    // are dropped without a log entry.
    sql(ins, {1, 25, -1, 0, 10, 0, -1, 0, "oltre"});
    sql(ins, {1, 0, -1, 0, 10, 0, -1, 0, "zero"});
    // The same relay number on the other card: rows have to be matched by idrelvo as well as by
    // NumRelay.
    sql(ins, {2, 3, 0, 0, 10, 0, -1, 0, "della seconda"});
    carica();
    const PuntoRelay& P = S(1).Punti[3];
    EXPECT_EQ(P.abilitato, -1);
    EXPECT_EQ(P.TLed, -1);
    EXPECT_EQ(P.SLed, 45);
    EXPECT_EQ(P.FLed, 0);
    EXPECT_EQ(P.DisAuto, -1);
    EXPECT_EQ(P.Descrizione, "Sirena");
    EXPECT_EQ(S(1).Punti[5].Descrizione, "Relay 005");
    EXPECT_EQ(S(1).Punti[5].BLed, -1);
    EXPECT_EQ(S(1).Punti.Num(), 24);
    // The dropped rows 0 and 25 had abilitato at -1, so a 0 in relays 1 and 24 shows they were not
    // folded into a neighbour.
    for (int16_t r : {1, 2, 4, 24}) EXPECT_EQ(S(1).Punti[r].abilitato, 0) << r;
    EXPECT_EQ(S(2).Punti[3].Descrizione, "della seconda");
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

// The digits at the start of a text count: '1x' gives type 1, and with it 24 points, and '30 s'
// gives 30. The rest of the text costs a log entry naming table, row and field.
TEST_F(StoreRelay, ATextWhereANumberBelongsIsReadByTheNumberRuleAndLogged) {
    scheda(1, "1x", "&H300");
    sql("INSERT INTO Relays (idrelvo, NumRelay, SLed, Descrizione) VALUES (1, ' 4', '30 s', 'Porta')");
    carica();
    ASSERT_EQ(schede.NumSchedeIO(), 1);
    EXPECT_EQ(S(1).Tipo, 1);
    EXPECT_EQ(S(1).NumPunti, 24);
    EXPECT_EQ(S(1).Punti[4].SLed, 30);
    EXPECT_EQ(S(1).Punti[4].Descrizione, "Porta");
    EXPECT_EQ(log.conta("Relay.MDB Relvo row 1: Tipo '1x' is not a whole number"), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.conta("Relay.MDB Relays row 1: NumRelay ' 4' is not a whole number"), 0);   // blanks and digits are a number
    EXPECT_EQ(log.conta("Relay.MDB Relays row 1: SLed '30 s' is not a whole number"), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.conta("Error loading relay list"), 2);   // once by each loader that met one
}

TEST_F(StoreRelay, AMissingOrUnreadableFileLeavesNoCardAndOneLogEntry) {
    for (const char* contenuto : {static_cast<const char*>(nullptr), "not a database at all, just text"}) {
        SCOPED_TRACE(contenuto ? "unreadable" : "missing");
        // A capture for this pass alone, so that the count of 1 below does not add up over the two
        // passes.
        test::CatturaLog voci;
        scheda(1, 1);
        ASSERT_TRUE(QFile::remove(dir.percorso("Relay.MDB")));
        if (contenuto) {
            QFile f(dir.percorso("Relay.MDB"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // 32 characters repeated 200 times make 6400 bytes. The QFile closes at the end of
            // this block, which puts the text on disk before carica() opens the file.
            f.write(QByteArray(contenuto).repeated(200));
        }
        carica();
        EXPECT_EQ(schede.NumSchedeIO(), 0);
        EXPECT_EQ(voci.totale(), 1) << voci.riassunto().toStdString();
        EXPECT_EQ(voci.conta("Error loading relay list"), 1);
        EXPECT_EQ(dir.esiste("Relay.MDB"), contenuto != nullptr);   // never created
        // SetUp runs once for the test, not once per pass, so the module's files are removed and
        // installed again for the next pass.
        QFile::remove(dir.percorso("Relay.MDB"));
        QFile::remove(dir.percorso("Telecom.MDB"));
        for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloDispositivi>(dir.percorso())) ASSERT_TRUE(esito.ok());
    }
}

TEST_F(StoreRelay, SavingARelayTwiceLeavesOneRowWithTheLastSettings) {
    scheda(6, 2);
    carica();
    PuntoRelay& P = S(1).Punti[40];
    P.abilitato = -1;
    P.FLed = 0;
    P.TLed = -1;
    P.SLed = 25;
    P.Descrizione = "Cancello";
    // The arguments are the card's position and the relay, but the row is stored under the card's
    // id: position 1 goes in as idrelvo 6.
    ASSERT_TRUE(db.SaveRelay(1, 40).ok());
    P.SLed = 30;
    P.DisAuto = -1;
    ASSERT_TRUE(db.SaveRelay(1, 40).ok());
    EXPECT_EQ(righe("SELECT idrelvo, NumRelay, abilitato, TLed, SLed, BLed, FLed, DisAuto, Descrizione FROM Relays"),
              QStringList{"6 40 -1 -1 30 0 0 -1 Cancello"});

    // A second store with its own card list reads the values back, so they can come from the file
    // alone and not from memory.
    SchedeIO altre{driver};
    DatabaseRelay riletto{altre, dir.percorso()};
    riletto.LoadListaRelvo();
    riletto.LoadRelays(1);
    EXPECT_EQ(altre.ListaSchedeIO[1].Punti[40].SLed, 30);
    EXPECT_EQ(altre.ListaSchedeIO[1].Punti[40].Descrizione, "Cancello");
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

TEST_F(StoreRelay, ARelaysRulesAreRewrittenWholeInOrderWithoutTheDeletedOnes) {
    scheda(1, 1);
    const QString ins = "INSERT INTO Relay (idrelvo, NumRelay, TipoEvento, ServId, CodPeriferica, Settore, NumSensore) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)";
    sql(ins, {1, 2, 12, QVariant(), 7, 0, 3});   // an older row: no ServId
    sql(ins, {1, 2, 13, 5, 7, 1, -1});
    sql(ins, {1, 3, 12, 3, 9, 0, 0});            // another relay's
    sql(ins, {1, 2, 20, 3, 8, 0, 0});
    carica();
    PuntoRelay& P = S(1).Punti[2];
    ASSERT_EQ(P.NumRegole, 3);
    EXPECT_EQ(P.Regole[1], (RegolaAuto{12, 3, 7, 0, 3}));   // the own server's
    EXPECT_EQ(P.Regole[2], (RegolaAuto{13, 5, 7, 1, -1}));
    EXPECT_EQ(P.Regole[3], (RegolaAuto{20, 3, 8, 0, 0}));
    EXPECT_EQ(S(1).Punti[3].NumRegole, 1);

    // A deleted rule keeps its slot and still counts in NumRegole until the save leaves it out.
    // That is why the count becomes 4 below although three rules are to be stored.
    P.Regole[2].TipoEvento = -1;   // deleted in the editor
    P.Regole.aggiungi({16, 0, 11, 2, 4});
    P.NumRegole = 4;
    ASSERT_TRUE(db.SaveAutoRelay(1, 2).ok());
    const QString tutte = "SELECT NumRelay, TipoEvento, ServId, CodPeriferica, Settore, NumSensore FROM Relay ORDER BY rowid";
    // Relay 2's old rows are removed and its rules inserted again, so relay 3's untouched row now
    // comes first. The new rule had server 0 and is stored with 3.
    EXPECT_EQ(righe(tutte), (QStringList{"3 12 3 9 0 0", "2 12 3 7 0 3", "2 20 3 8 0 0", "2 16 3 11 2 4"}));

    // Its only rule removed: no row of it is left.
    P.Regole.ridimensiona(1);
    P.Regole[1].TipoEvento = -1;
    P.NumRegole = 1;
    ASSERT_TRUE(db.SaveAutoRelay(1, 2).ok());
    EXPECT_EQ(righe(tutte), (QStringList{"3 12 3 9 0 0"}));
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

TEST_F(StoreRelay, AFailedSaveIsReportedAndLoggedWithItsText) {
    scheda(1, 1);
    carica();
    S(1).Punti[1].Regole.aggiungi({12, 3, 7, 0, 0});
    S(1).Punti[1].NumRegole = 1;
    // The file goes after the load, so the relay and its rule are valid in memory and the saves
    // fail on the file alone. The last check shows that a failed save does not create it again.
    ASSERT_TRUE(QFile::remove(dir.percorso("Relay.MDB")));
    EXPECT_FALSE(db.SaveRelay(1, 1).ok());
    EXPECT_FALSE(db.SaveAutoRelay(1, 1).ok());
    EXPECT_EQ(log.conta("Error save relay "), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.conta("Error save automatico list"), 1) << log.riassunto().toStdString();
    EXPECT_FALSE(dir.esiste("Relay.MDB"));
}

TEST_F(StoreRelay, ACopyOfARelayTakesItsRulesResizedToItsCount) {
    test::BancoSchede b;
    const int16_t c = b.scheda(1);
    PuntoRelay& P = b.P(c, 4);
    P.Descrizione = "Luci";
    P.TLed = -1;
    P.Regole.aggiungi({12, 1, 5, 0, 0});
    P.Regole.aggiungi({13, 1, 6, 0, 0});
    P.NumRegole = 1;   // the second rule is not counted
    PuntoRelay d;
    // Five slots in the target beforehand show that the copy also shrinks the list: the source
    // holds two rules, its NumRegole says 1, and one is left.
    d.Regole.ridimensiona(5);
    b.schede.GetPuntoRelay(c, 4, d);
    EXPECT_EQ(d.Descrizione, "Luci");
    EXPECT_EQ(d.TLed, -1);
    EXPECT_EQ(d.NumRegole, 1);
    ASSERT_EQ(d.Regole.Num(), 1);
    EXPECT_EQ(d.Regole[1].CodPeriferica, 5);

    test::CatturaLog voci;
    // d still holds the earlier copy here, so the checks also show that its name and rule do not
    // survive a request for a relay that does not exist.
    b.schede.GetPuntoRelay(c, 30, d);   // no such relay: the defaults of its number
    EXPECT_EQ(d.Descrizione, "Relay 030");
    EXPECT_EQ(d.Regole.Num(), 0);
    EXPECT_EQ(voci.totale(), 1);
}

} // namespace
} // namespace korb
