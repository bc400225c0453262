#include "base/UpdateRecordset.h"
#include "platform/Database.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// The lock is real: a second connection to the same file holds the write lock (BEGIN
// IMMEDIATE and an uncommitted write) until the wait after attempt `rilascio` lets it go.
TEST(UpdateRecordset, RetriesALockedRecordAndLogsAsTheCallersExpect) {
    constexpr int Mai = 100;
    struct Caso {
        const char* caso;
        int rilascio;           // attempt after which the lock is released; 0: no lock
        bool duplicato;         // the record breaks the primary key
        bool memorizzato;
        int tentativi;
        const char* voce;       // the one log entry expected, or none
        int32_t numero;
    } casi[] = {
        {"free", 0, false, true, 1, nullptr, 0},
        {"one busy answer", 1, false, true, 2, nullptr, 0},
        {"two busy answers", 2, false, true, 3, "error corretto", 0},
        {"three busy answers", 3, false, true, 4, "error corretto", 0},
        {"locked throughout", Mai, false, false, 20, "error UpdateRecordset", codici::RecordBloccato},
        {"another error", 0, true, false, 1, "error UpdateRecordset", codici::ErroreSql},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        test::CartellaTemporanea dir;
        const QString p = dir.percorso("ekorb.mdb");
        const Schema s{{{"eventi", {{"Chiave", TipoCampo::Testo}, {"TipoEvento", TipoCampo::Intero}}, {"Chiave"}}}};
        ASSERT_TRUE(creaDatabase(p, s, Durata::CartellaDati).ok());
        Database db, altro;
        ASSERT_TRUE(db.apri(p, Durata::CartellaDati).ok());
        ASSERT_TRUE(altro.apri(p, Durata::CartellaDati).ok());
        ASSERT_TRUE(db.esegui("INSERT INTO eventi VALUES ('a', 1)").ok());
        if (c.rilascio > 0) {
            ASSERT_TRUE(altro.iniziaTransazione().ok());
            ASSERT_TRUE(altro.esegui("INSERT INTO eventi VALUES ('altro', 2)").ok());
        }
        Recordset rs;
        ASSERT_TRUE(rs.apriSoloAggiunta(db, "eventi").ok());
        ASSERT_TRUE(rs.AddNew().ok());
        ASSERT_TRUE(rs.imposta("Chiave", c.duplicato ? "a" : "b").ok());
        ASSERT_TRUE(rs.imposta("TipoEvento", 38).ok());

        test::CatturaLog log;
        QList<int> attese;
        const bool memorizzato = UpdateRecordset(rs, [&](int tentativo) {
            attese << tentativo;
            if (tentativo == c.rilascio) altro.annullaTransazione();
        });
        if (c.rilascio == Mai) altro.annullaTransazione();

        EXPECT_EQ(memorizzato, c.memorizzato);
        QList<int> attese_previste;
        for (int i = 1; i < c.tentativi; ++i) attese_previste << i;
        EXPECT_EQ(attese, attese_previste);   // one wait between two attempts, none after the last
        if (c.voce) {
            ASSERT_EQ(log.totale(), 1) << log.riassunto().toStdString();
            EXPECT_EQ(log.voci().front().testo, c.voce);
            EXPECT_EQ(log.voci().front().numero, c.numero);
        } else {
            EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
        }
        Recordset righe;
        ASSERT_TRUE(righe.apriSnapshot(db, "SELECT Chiave, TipoEvento FROM eventi ORDER BY rowid").ok());
        EXPECT_EQ(righe.RecordCount(), c.memorizzato ? 2 : 1);
        EXPECT_EQ(righe.FindFirst({{"TipoEvento", 38}}), c.memorizzato);
    }
}

} // namespace
} // namespace korb
