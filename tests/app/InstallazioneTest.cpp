/*
 * Installs the databases into a new folder and compares each file with its declared schema, then
 * installs again over a changed file to show that existing data survives.
 */
#include "app/Installazione.h"
#include "platform/Impostazioni.h"
#include "tests/support/Supporto.h"

#include <QDir>
#include <gtest/gtest.h>

namespace korb {
namespace {

TEST(Installazione, WritesEveryDatabaseOnceAndNeverOverwrites) {
    test::CartellaTemporanea dir;
    const QString cartella = dir.percorso("nuova");
    const auto voci = DatabaseNuovaInstallazione().elenco();
    ASSERT_FALSE(voci.isEmpty());
    const auto primi = InstallaDatabase(cartella);
    // Results are matched to the declared list by position, so both must have the same length and
    // order.
    ASSERT_EQ(primi.size(), voci.size());
    for (int i = 0; i < voci.size(); ++i) {
        SCOPED_TRACE(voci[i].file.toStdString());
        EXPECT_EQ(primi[i].first, voci[i].file);
        EXPECT_TRUE(primi[i].second.ok()) << primi[i].second.descrizione.toStdString();
        Database db;
        ASSERT_TRUE(db.apri(QDir(cartella).filePath(voci[i].file), voci[i].durata).ok());
        for (const auto& t : voci[i].schema.tabelle) {
            QStringList attese;
            for (const auto& c : t.campi) attese << c.nome;
            EXPECT_EQ(db.colonne(t.nome), attese) << t.nome.toStdString();
        }
    }

    const QString cfg = QDir(cartella).filePath("cfg.MDB");
    Impostazioni i;
    // The changed setting marks the file: if the second install rewrote cfg.MDB, the value read
    // back through j would no longer be this one.
    ASSERT_TRUE(i.salva(cfg, "Audio", "0").ok());
    for (const auto& [file, esito] : InstallaDatabase(cartella))
        EXPECT_EQ(esito.numero, codici::FileEsistente) << file.toStdString();
    Impostazioni j;
    ASSERT_TRUE(j.carica(cfg).ok());
    EXPECT_FALSE(j.Audio());   // the existing file kept its data
}

} // namespace
} // namespace korb
