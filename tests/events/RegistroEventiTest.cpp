/*
 * Checks how panel events, operator commands and walk tests become rows of the events table, and
 * which server roles write them. The tests call the writers of RegistroEventi, which hand their
 * rows to DatabaseEventi; the fixture then reads the table back and compares whole rows as text. A
 * second connection can hold the file in an open transaction, so that rows wait until RiprovaRighe
 * stores them. The role in b.linee and the operator text are shared state that tests change
 * between calls.
 */
#include "events/RegistroEventi.h"
#include "archive/DatabaseEventi.h"
#include "archive/ModuloArchivio.h"
#include "tests/events/Banco.h"
#include "tests/support/InstallaModulo.h"

#include <gtest/gtest.h>
#include <optional>

namespace korb {
namespace {

class RegistroProva : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the framework skip the test body. The files must be installed
        // before InitDbEventi opens them.
        for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloArchivio>(b.dir.percorso())) ASSERT_TRUE(esito.ok()) << file.toStdString();
        // An empty wait keeps the tests on a held file from spending real time in pauses.
        ev.impostaAttesa([](int) {});
        ASSERT_TRUE(ev.InitDbEventi().ok());
    }
    // Every row of ekorb.mdb, in table order, as "panel/server/sector type zone hh:mm date stato ack operator jolly".
    std::vector<std::string> righe() {
        // A connection of its own sees what reached the file, not what ev still keeps waiting.
        Database db;
        EXPECT_TRUE(db.apri(b.dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
        Recordset rs;
        EXPECT_TRUE(rs.apriSnapshot(db, "SELECT * FROM eventi ORDER BY rowid").ok());
        std::vector<std::string> r;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Read as a variant because NULL must stay distinct from 0: panel events leave the
            // column NULL, commands fill it.
            const QVariant jolly = rs.valore("Jolly");
            // Each arg() fills the lowest marker left, so the order of the calls is the order of
            // the columns.
            r.push_back(QStringLiteral("%1/%2/%3 %4 %5 %6 %7 %8 %9 %10 %11")
                            .arg(rs.intero("CodPeriferica")).arg(rs.intero("ServId")).arg(rs.intero("NumSettore"))
                            .arg(rs.intero("TipoEvento")).arg(rs.intero("NumZona")).arg(rs.testo("oraEvento"))
                            .arg(rs.data("dataEvento").toString(Qt::ISODate)).arg(rs.intero("stato"))
                            .arg(rs.intero("EvAck")).arg(rs.testo("OperatoreEvento"))
                            .arg(jolly.isNull() ? QStringLiteral("null") : jolly.toString())
                            .toStdString());
        }
        return r;
    }
    // Holds the file until sblocca. The insert makes sure the transaction has the write lock, even
    // if beginning it takes none. A failed ASSERT returns from this helper only, not from the test
    // that called it.
    void blocca() {
        ASSERT_TRUE(altro.apri(b.dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
        ASSERT_TRUE(altro.iniziaTransazione().ok());
        ASSERT_TRUE(altro.esegui("INSERT INTO eventi (TipoEvento, NumZona) VALUES (99, 0)").ok());
    }
    // Rolling back means the type 99 row never shows up in righe(); closing lets blocca open the
    // connection again for the next case.
    void sblocca() {
        altro.annullaTransazione();
        altro.chiudi();
    }

    test::CatturaLog log;
    test::Banco b;
    // Members are built in the order declared: ev needs the folder of b, and reg needs both b and
    // ev.
    DatabaseEventi ev{b.dir.percorso(), 1};
    QString operatore = QStringLiteral("0007");
    // The operator is read through the lambda when a row is written, so a test may change it after
    // reg is built.
    RegistroEventi reg{b.chiavi, b.liste, b.linee, &ev, b.orologio, [this] { return operatore; }};
    Database altro;
};

TEST_F(RegistroProva, APanelEventIsStoredWithItsOwnTimeAndNothingComesFromAMonLine) {
    reg.RegEvento("23:5931122023", 3, 28, 143);   // auxiliary input 3 of sector 2, decoded late
    reg.RegEvento("", 1, 12, 7);                 // no time text: now
    reg.RegEvento("23:5931122023", 5, 12, 4);    // relayed by server 5, which archives it
    reg.RegEvento("", 1, 12, 41234);             // a zone code beyond the 16-bit column
    // Four calls leave three rows. The call on key 5 writes none, and the last one is stored with
    // zone 0 because 41234 is above 32767; its real code survives in the log alone.
    EXPECT_EQ(righe(), (std::vector<std::string>{"20/1/2 28 143 23:59 2023-12-31 1 0 0007 null",
                                                 "10/1/0 12 7 10:15 2024-03-02 1 0 0007 null",
                                                 "10/1/0 12 0 10:15 2024-03-02 1 0 0007 null"}));
    EXPECT_TRUE(log.riassunto().contains("zone 41234")) << log.riassunto().toStdString();
}

TEST_F(RegistroProva, CommandCodesAndLettersGiveTheirTypesAndRolesWithoutCommandRowsWriteNone) {
    struct Caso {
        int16_t comando;
        // Type 0 is a real result, as for command 5; nullopt means that the command has no type
        // and gets no row.
        std::optional<int16_t> tipo;
    } casi[] = {{1, 20}, {2, 4}, {3, 5}, {4, 6}, {5, 0}, {6, 10}, {7, 7}, {8, 0}, {10, 0}, {11, 41}, {12, 13},
                {13, 39}, {14, 0}, {16, 10}, {17, 50}, {0, std::nullopt}, {18, std::nullopt}, {-6, std::nullopt}};
    for (const Caso& c : casi) EXPECT_EQ(TipoEventoComando(c.comando), c.tipo) << c.comando;

    b.linee.ruolo = 1;
    reg.RegComandoOperatore(2, 3, 0, "0042", 102);
    // Command -6 has no type, so even role 1, which does archive commands, writes nothing for it.
    reg.RegComandoOperatore(2, -6, 0, "0042", 102);
    for (int16_t ruolo : {0, 3}) {
        b.linee.ruolo = ruolo;
        reg.RegComandoOperatore(2, 3, 0, "0042", 102);
    }
    b.linee.ruolo = 4;
    reg.RegComandoOperatore(1, 17, 9, "0042", 401);
    for (int16_t lettera : {'A', 'B', 'D', 'C'}) reg.RegComandoSettore(4, lettera, 2, 3, "0042", 102);
    EXPECT_EQ(righe(), (std::vector<std::string>{
                           "20/1/1 5 0 10:15 2024-03-02 2 0 0042 102",
                           "10/1/0 50 9 10:15 2024-03-02 2 0 0042 401",
                           "20/1/3 25 2 10:15 2024-03-02 3 0 0042 102",
                           "20/1/3 24 2 10:15 2024-03-02 3 0 0042 102",
                           "20/1/3 26 2 10:15 2024-03-02 3 0 0042 102",
                           "20/1/3 0 2 10:15 2024-03-02 3 0 0042 102",
                       }));
}

// Slave servers and local terminals share their server's events file: the server archives
// the events and commands of its panels, so these writers store nothing there and keep
// nothing waiting, even while the file is held.
TEST_F(RegistroProva, SlaveServersAndLocalTerminalsArchiveNoPanelEventOrCommand) {
    struct Caso {
        int16_t ruolo;
        // Role 0 lacks type 20: it archives the sector command (25) but not the operator command.
        std::vector<int> tipi;   // the types archived by RegEvento, the two command writers and the walk test
    } casi[] = {
        {0, {12, 25, 34, 35}},
        {1, {12, 20, 25, 34, 35}},
        {2, {}},
        {3, {}},
        {4, {12, 20, 25, 34, 35}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.ruolo);
        b.linee.ruolo = c.ruolo;
        // The table keeps growing from case to case, so the rows of this case are those from index
        // prima on.
        const size_t prima = righe().size();
        blocca();
        reg.RegEvento(test::OraBanco, 1, 12, 4);
        reg.RegComandoOperatore(1, 1, 0, "0042", 102);
        reg.RegComandoSettore(1, 'A', 2, 3, "0042", 102);
        reg.RegInizioTest(1);
        reg.RegFineTest(1);
        // With the file held, each archived row must be waiting, while roles 2 and 3 must leave
        // the queue empty.
        EXPECT_EQ(ev.righeInAttesa(), int(c.tipi.size()));
        sblocca();
        EXPECT_TRUE(ev.RiprovaRighe());
        std::vector<int> tipi;
        const std::vector<std::string> tutte = righe();
        // The type is the number after the first space: "10/1/0 12 4 ..." gives 12.
        for (size_t i = prima; i < tutte.size(); ++i) tipi.push_back(std::stoi(tutte[i].substr(tutte[i].find(' ') + 1)));
        EXPECT_EQ(tipi, c.tipi);
    }
}

TEST_F(RegistroProva, WalkTestRowsCarryTheCurrentOperator) {
    operatore = "0000";
    reg.RegInizioTest(3);
    reg.RegFineTest(3);
    EXPECT_EQ(righe(), (std::vector<std::string>{"20/1/2 34 0 10:15 2024-03-02 1 0 0000 null",
                                                 "20/1/2 35 0 10:15 2024-03-02 1 0 0000 null"}));
}

TEST_F(RegistroProva, ARowMetByALockedFileIsKeptAndStoredWhenTheFileIsFree) {
    reg.RegEvento(test::OraBanco, 1, 9, 0);
    blocca();
    reg.RegEvento(test::OraBanco, 1, 12, 4);
    reg.RegEvento(test::OraBanco, 1, 14, 5);
    EXPECT_EQ(ev.righeInAttesa(), 2);
    EXPECT_TRUE(log.riassunto().contains("error UpdateRecordset")) << log.riassunto().toStdString();
    EXPECT_TRUE(log.riassunto().contains("righe in attesa eventi")) << log.riassunto().toStdString();
    sblocca();
    EXPECT_TRUE(ev.RiprovaRighe());
    // The row stored before the lock comes first, then the two that waited, in the order of their
    // calls.
    EXPECT_EQ(righe(), (std::vector<std::string>{"10/1/0 9 0 10:15 2024-03-02 1 0 0007 null",
                                                 "10/1/0 12 4 10:15 2024-03-02 1 0 0007 null",
                                                 "10/1/0 14 5 10:15 2024-03-02 1 0 0007 null"}));
}

TEST_F(RegistroProva, AClosedDatabaseIsLoggedAndItsRowsWaitForIt) {
    // The events file is gone (a data folder not mounted): the row waits, and the log says so.
    test::CartellaTemporanea altrove;
    // No database is installed in this folder yet. Once it is, RiprovaRighe alone must store the
    // row, without a call to InitDbEventi.
    DatabaseEventi chiuso(altrove.percorso(), 1);
    RegistroEventi r2(b.chiavi, b.liste, b.linee, &chiuso, b.orologio);
    r2.RegEvento(test::OraBanco, 1, 12, 4);
    EXPECT_TRUE(log.riassunto().contains("righe in attesa eventi")) << log.riassunto().toStdString();
    ASSERT_EQ(chiuso.righeInAttesa(), 1);
    for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloArchivio>(altrove.percorso())) ASSERT_TRUE(esito.ok());
    EXPECT_TRUE(chiuso.RiprovaRighe());

    // No events database at all: refused with a log entry naming the writer.
    Log::istanza().svuota();
    // The log was emptied just before, so the entry looked for below can only come from this
    // writer.
    RegistroEventi senza(b.chiavi, b.liste, b.linee, nullptr, b.orologio);
    senza.RegEvento(test::OraBanco, 1, 12, 4);
    EXPECT_TRUE(log.riassunto().contains("RegEvento")) << log.riassunto().toStdString();
}

} // namespace
} // namespace korb
