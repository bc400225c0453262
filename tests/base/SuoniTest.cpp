/*
 * Tests how Suoni fills its sound slots and its event texts from two database files. A Cartella
 * builds a temporary folder with a Configurazione and a Suoni on it; the tests create the files,
 * insert rows, load, and compare every position with the expected or default value. Log capture
 * starts after the rows are in place, so the counts concern loading. Failed loads are run after a
 * good one, to show that old values do not survive.
 */
#include "base/Configurazione.h"
#include "base/Suoni.h"
#include "platform/Database.h"
#include "tests/support/Supporto.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace korb {
namespace {

struct Cartella {
    // Members are built in declaration order, so dir must stay before cfg, and cfg before suoni.
    Cartella() : cfg(dir.percorso()), suoni(cfg) {}
    void crea(const QString& nome, const Schema& s) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(creaDatabase(dir.percorso(nome), s, Durata::CartellaConfigurazione).ok());
    }
    void esegui(const QString& nome, const QString& sql, const Parametri& p = {}) {
        // The connection lives for one call, so the file is closed again before Suoni loads it or
        // a test removes it.
        Database db;
        ASSERT_TRUE(db.apri(dir.percorso(nome), Durata::CartellaConfigurazione).ok());
        const Esito e = db.esegui(sql, p);
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }

    test::CartellaTemporanea dir;
    Configurazione cfg;
    Suoni suoni;
};

// A null that still has a type, for binding to a column as SQL NULL.
const QVariant Null = QVariant(QMetaType(QMetaType::QString));

struct Slot {
    QString descr;
    QString file;
    int16_t tipo;
};

// What a slot holds when the table gives it nothing: a numbered description, no file and type 0.
Slot Predefinito(int n) { return {QString("Sounds %1").arg(n), QString(), 0}; }

TEST(Suoni, LoadSuoniFillsSlotsInTableOrderAndKeepsTheOthersDefaults) {
    using Righe = std::vector<std::vector<QVariant>>;
    Righe molte;
    // Two rows more than the twenty slots, to see that r21 and r22 are ignored without a log
    // entry.
    for (int i = 1; i <= 22; ++i) molte.push_back({QString("r%1").arg(i), QString("s%1.wav").arg(i), i % 3});
    struct Caso {
        const char* caso;
        Righe righe;
        // A slot missing from this map must equal Predefinito. In the third case abc is not a
        // number and 70000 does not fit in 16 bits: both types stay 0, while description and file
        // are kept.
        std::map<int, Slot> attesi;   // slots away from their defaults
        bool errore;
    } casi[] = {
        {"three rows, nulls keep defaults", {{"Sirena", "sirena.wav", 0}, {Null, "b.wav", 1}, {"Campana", Null, Null}},
         {{1, {"Sirena", "sirena.wav", 0}}, {2, {"Sounds 2", "b.wav", 1}}, {3, {"Campana", "", 0}}}, false},
        {"rows past the twentieth not used", molte, {}, false},
        {"bad types refused, good rows kept", {{"a", "a.wav", "abc"}, {"b", "b.wav", 70000}, {"c", "c.wav", 2}},
         {{1, {"a", "a.wav", 0}}, {2, {"b", "b.wav", 0}}, {3, {"c", "c.wav", 2}}}, true},
    };
    // Filled here because the expectations follow the same formula as the rows.
    for (int i = 1; i <= 20; ++i) casi[1].attesi[i] = {QString("r%1").arg(i), QString("s%1.wav").arg(i), int16_t(i % 3)};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Cartella f;
        f.crea(Suoni::NomeFile, Suoni::schema());
        for (const auto& r : c.righe)
            f.esegui(Suoni::NomeFile, "INSERT INTO Suoni (DescrSuono, FileSuono, TipoSuono) VALUES (?, ?, ?)", {r[0], r[1], r[2]});
        test::CatturaLog log;
        f.suoni.LoadSuoni();
        for (int n = 1; n <= 20; ++n) {
            SCOPED_TRACE(n);
            const auto it = c.attesi.find(n);
            const Slot s = it != c.attesi.end() ? it->second : Predefinito(n);
            EXPECT_EQ(f.suoni.DescrSuoni[n], s.descr);
            EXPECT_EQ(f.suoni.FileSuoni[n], s.file);
            EXPECT_EQ(f.suoni.TipiSuoni[n], s.tipo);
        }
        if (c.errore) {
            // Two values are refused in that case, yet the load writes only one entry.
            ASSERT_EQ(log.totale(), 1) << log.riassunto().toStdString();
            EXPECT_EQ(log.voci().front().testo, "error LoadSuoni");
            EXPECT_EQ(log.voci().front().numero, codici::ImpostazioniNonValide);
        } else {
            EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
        }
    }
}

TEST(Suoni, WithoutSuoniMdbEverySlotBeeps) {
    Cartella f;
    f.crea(Suoni::NomeFile, Suoni::schema());
    f.esegui(Suoni::NomeFile, "INSERT INTO Suoni VALUES ('Sirena', 'sirena.wav', 1)");
    f.suoni.LoadSuoni();
    // Proves that slot 1 was filled, so the empty slots after the second load come from a reset.
    ASSERT_EQ(f.suoni.FileSuoni[1], "sirena.wav");
    ASSERT_TRUE(QFile::remove(f.dir.percorso(Suoni::NomeFile)));

    test::CatturaLog log;
    EXPECT_EQ(f.suoni.LoadSuoni().numero, codici::FileNonTrovato);
    for (int n = 1; n <= 20; ++n) {
        EXPECT_EQ(f.suoni.DescrSuoni[n], Predefinito(n).descr);
        EXPECT_TRUE(f.suoni.FileSuoni[n].isEmpty()) << n;
        EXPECT_EQ(f.suoni.TipiSuoni[n], 0);
    }
    EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.conta("error LoadSuoni"), 1);
    // A slot the table does not have has no file either: the caller beeps.
    EXPECT_TRUE(f.suoni.FileSuoni.valore(21).isEmpty());
    EXPECT_TRUE(f.suoni.FileSuoni.valore(0).isEmpty());
}

TEST(Suoni, LoadOriel9TakesCodes600To999TrimmedFromTheLanguageColumn) {
    Cartella f;
    f.crea(Suoni::NomeFileOriel9, Suoni::schemaOriel9());
    const auto riga = [&](const QVariant& codice, const QVariant& l1, const QVariant& l2) {
        f.esegui(Suoni::NomeFileOriel9, "INSERT INTO evid (eventcode, outputevid1, outputevid2) VALUES (?, ?, ?)",
                 {codice, l1, l2});
    };
    // The first code below the range; 1000 further down is the first above it.
    riga(599, "low", "basso");
    riga(600, "Fire", "  Incendio  ");
    riga(601, "Tamper", Null);
    riga(750, Null, "Guasto");
    riga(999, "Last", "Ultimo");
    riga(1000, "high", "alto");
    riga(Null, "none", "nessuno");
    riga("abc", "bad", "cattivo");

    test::CatturaLog log;
    f.suoni.LoadOriel9(2);
    // The index is the code minus 600, so 600 gives 0, 750 gives 150 and 999 gives 399. Code 601
    // has no text in language 2, so index 1 stays empty.
    std::map<int, QString> attesi{{0, "Incendio"}, {150, "Guasto"}, {399, "Ultimo"}};
    for (int n = 0; n < 400; ++n) {
        const auto it = attesi.find(n);
        EXPECT_EQ(f.suoni.TestiEventiOriel9(n), it != attesi.end() ? it->second : QString()) << n;
    }
    // Only the unreadable code was reported; every good row was read.
    ASSERT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.voci().front().testo, "LoadOriel9");
    EXPECT_EQ(log.voci().front().numero, codici::ImpostazioniNonValide);

    struct Caso {
        const char* caso;
        int16_t lingua;
        int32_t errore;
    } casi[] = {{"no such language column", 11, codici::CampoNonTrovato},
                {"language 0", 0, codici::CampoNonTrovato}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Loads a language that exists first, so that the failing load has texts to clear.
        f.suoni.LoadOriel9(1);
        ASSERT_EQ(f.suoni.TestiEventiOriel9(1), "Tamper");
        test::CatturaLog log2;
        EXPECT_EQ(f.suoni.LoadOriel9(c.lingua).numero, c.errore);
        for (int n = 0; n < 400; ++n) EXPECT_TRUE(f.suoni.TestiEventiOriel9(n).isEmpty()) << n;
        EXPECT_EQ(log2.conta("LoadOriel9"), 1) << log2.riassunto().toStdString();
    }

    ASSERT_TRUE(QFile::remove(f.dir.percorso(Suoni::NomeFileOriel9)));
    test::CatturaLog log3;
    EXPECT_EQ(f.suoni.LoadOriel9(1).numero, codici::FileNonTrovato);
    EXPECT_EQ(log3.conta("LoadOriel9"), 1);
}

TEST(Suoni, TestiEventiOriel9OutsideItsRangeIsEmpty) {
    Cartella f;
    test::CatturaLog log;
    // Valid indexes run from 0 to 399; one step outside at either end gives an empty text and a
    // log entry.
    EXPECT_TRUE(f.suoni.TestiEventiOriel9(-1).isEmpty());
    EXPECT_TRUE(f.suoni.TestiEventiOriel9(400).isEmpty());
    EXPECT_EQ(log.conta("TestiEventiOriel9"), 2);
}

} // namespace
} // namespace korb
