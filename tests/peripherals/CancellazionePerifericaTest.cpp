// The deletion of a panel from its files, where files, tables or the server column are missing.
#include "peripherals/CancellazionePeriferica.h"
#include "peripherals/DatabasePeriferiche.h"
#include "tests/peripherals/Pannelli.h"
#include "tests/support/DatiProva.h"

#include <QFile>
#include <gtest/gtest.h>

namespace korb {
namespace {

class Cancellazione : public ::testing::Test, public test::CartellaPeriferiche {
protected:
    void SetUp() override {
        db->GetPathDBServer(1);
        for (int16_t c : {12, 13}) {
            Periferica P;
            clearperiferica(1, c, P, impostazioni);
            ASSERT_TRUE(db->SavePeriferica(P).ok());
        }
        // A relay store older than the server column, and a camera store without its rule table.
        sql("Relay.MDB", "CREATE TABLE Relay (NumRelay INTEGER, CodPeriferica INTEGER)");
        sql("Relay.MDB", "INSERT INTO Relay VALUES (1, 12), (2, 13)");
        sql("VideoCamera.MDB", "CREATE TABLE Camera (idCamera INTEGER)");
    }
    void sql(const char* file, const char* s) {
        ASSERT_TRUE(test::InterrogaFile(percorso(QString::fromLatin1(file)), QString::fromLatin1(s), [](QSqlQuery&) {}));
    }
    QStringList colonna(const char* file, const char* sql) {
        QStringList out;
        test::InterrogaFile(percorso(QString::fromLatin1(file)), QString::fromLatin1(sql), [&](QSqlQuery& q) {
            while (q.next()) out << q.value(0).toString();
        });
        return out;
    }
};

TEST_F(Cancellazione, MissingFilesAndTablesHaveNothingToDeleteAndAnOlderTableHoldsTheOwnServerOnly) {
    CancellazionePeriferica c(dir.percorso(), dir.percorso(), 1);
    struct Caso {
        int16_t ServId, cod;
        QStringList pannelli, relay;
    } casi[] = {
        {2, 12, {"12", "13"}, {"12", "13"}},   // another server: its file is missing, the old relay table is not its
        {0, 12, {"12", "13"}, {"12", "13"}},   // no server
        {1, 12, {"13"}, {"13"}},
        {1, 12, {"13"}, {"13"}},               // again: nothing left to delete
    };
    for (const Caso& k : casi) {
        test::CatturaLog log;
        EXPECT_TRUE(c.DelPeriferica(k.ServId, k.cod).ok());
        EXPECT_EQ(log.conta("Error DelPeriferica"), 0);
        EXPECT_EQ(colonna("DBKorb01.mdb", "SELECT codPeriferica FROM Periferiche ORDER BY 1"), k.pannelli) << k.ServId;
        EXPECT_EQ(colonna("Relay.MDB", "SELECT CodPeriferica FROM Relay ORDER BY 1"), k.relay) << k.ServId;
    }
    EXPECT_FALSE(QFile::exists(percorso("DBKorb02.mdb")));   // never made by a deletion
    EXPECT_FALSE(QFile::exists(percorso("Telecom.MDB")));
}

TEST_F(Cancellazione, AFileThatIsNotADatabaseIsLoggedOnceAndTheOthersGoOn) {
    QFile f(percorso("Telecom.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();
    test::CatturaLog log;
    EXPECT_FALSE(CancellazionePeriferica(dir.percorso(), dir.percorso(), 1).DelPeriferica(1, 12).ok());
    EXPECT_EQ(log.conta("Error DelPeriferica"), 1);
    EXPECT_EQ(colonna("Relay.MDB", "SELECT CodPeriferica FROM Relay"), QStringList{"13"});
    EXPECT_EQ(colonna("DBKorb01.mdb", "SELECT codPeriferica FROM Periferiche"), QStringList{"13"});
}

} // namespace
} // namespace korb
