/*
 * Checks how settings travel between memory and the configuration file. Each test saves keys
 * through one Impostazioni object and loads them through a fresh one, so that the values can only
 * come from the file or the defaults. Loading starts again from the defaults and lays the stored
 * rows over them, but a failed load leaves memory alone.
 */
#include "platform/Database.h"
#include "platform/Impostazioni.h"
#include "platform/Recordset.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

QString nuovoCfg(const test::CartellaTemporanea& dir) {
    const QString p = dir.percorso("cfg.MDB");
    EXPECT_TRUE(creaDatabase(p, Schema{{Impostazioni::tabella()}}, Durata::CartellaConfigurazione).ok());
    return p;
}

TEST(Impostazioni, SavedKeysReadBackAndOthersKeepTheirDefaults) {
    test::CartellaTemporanea dir;
    const QString cfg = nuovoCfg(dir);
    Impostazioni scritte;
    ASSERT_TRUE(scritte.salva(cfg, "PortaSeriale1", "/dev/pts/9").ok());
    ASSERT_TRUE(scritte.salva(cfg, "Audio", "1").ok());
    ASSERT_TRUE(scritte.salva(cfg, "Audio", "0").ok());   // replaced, not added
    {
        Database db;
        ASSERT_TRUE(db.apri(cfg, Durata::CartellaConfigurazione).ok());
        // Written directly through Database to get a row whose value is Null.
        ASSERT_TRUE(db.esegui("INSERT INTO Impostazioni (Chiave, Valore) VALUES ('ScostamentoPorte', NULL)").ok());
        Recordset rs;
        ASSERT_TRUE(rs.apriSnapshot(db, "SELECT count(*) AS n FROM Impostazioni").ok());
        // Three keys are expected: PortaSeriale1, Audio and ScostamentoPorte. A second save of
        // Audio that added a row would make it four.
        EXPECT_EQ(rs.intero("n"), 3);
    }
    Impostazioni lette;
    lette.imposta("CodUsoPredefinito", "1111");   // not in the file: reading forgets it
    ASSERT_TRUE(lette.carica(cfg).ok());
    EXPECT_EQ(lette.PortaSeriale(1), "/dev/pts/9");
    EXPECT_EQ(lette.PortaSeriale(2), "/dev/ttyS1");
    EXPECT_FALSE(lette.Audio());
    EXPECT_EQ(lette.ScostamentoPorte(), 0);          // a Null value keeps the default
    EXPECT_EQ(lette.CodUsoPredefinito(), "5826");
    EXPECT_EQ(lette.ChiaveLinkPredefinita(), "90517362");
}

TEST(Impostazioni, AMissingFileIsReportedAndNeverCreated) {
    test::CartellaTemporanea dir;
    const QString cfg = dir.percorso("cfg.MDB");
    Impostazioni i;
    i.imposta("Audio", "0");
    EXPECT_EQ(i.carica(cfg).numero, codici::FileNonTrovato);
    EXPECT_FALSE(i.Audio());   // what was in memory stays
    // The save fails because the file is missing, yet the value is kept in memory and applies to
    // this object.
    EXPECT_EQ(i.salva(cfg, "Stampante1", "file:x.txt").numero, codici::FileNonTrovato);
    EXPECT_EQ(i.Stampante(1), "file:x.txt");
    EXPECT_FALSE(dir.esiste("cfg.MDB"));
}

TEST(Impostazioni, AnOlderFileGetsTheTable) {
    test::CartellaTemporanea dir;
    const QString cfg = dir.percorso("cfg.MDB");
    const Schema vecchio{{{"Parametri", {{"id", TipoCampo::Intero}, {"valore", TipoCampo::Intero}}, {}}}};
    ASSERT_TRUE(creaDatabase(cfg, vecchio, Durata::CartellaConfigurazione).ok());
    Impostazioni i;
    ASSERT_TRUE(i.carica(cfg).ok());
    EXPECT_EQ(i.Stampante(2), "file:stampa2.txt");
    // A null QString has to be stored as empty text. Stored as Null it would bring back the
    // default file:stampa2.txt, just as the Null value in the first test gives the default.
    ASSERT_TRUE(i.salva(cfg, "Stampante2", QString()).ok());
    Impostazioni j;
    ASSERT_TRUE(j.carica(cfg).ok());
    EXPECT_EQ(j.Stampante(2), "");   // stored empty: no printer, not the default
}

} // namespace
} // namespace korb
