/*
 * Exercises how Configurazione reads and writes cfg.MDB: the eighteen numbered parameters, the
 * print settings packed into the Options text, and the schedule kept in OpzioniStorico. Most tests
 * build a temporary folder with a real database, put rows in through SQL on a separate connection,
 * call the Configurazione under test, then compare its fields, the stored text and the logged
 * entries. ImpostaPosizioni, which computes an edited settings text, is also tested by itself
 * without a file. Positions in these texts count from 1, so position 13 is index 12 of the
 * QString.
 */
#include "base/Configurazione.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "tests/support/Supporto.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace korb {
namespace {

using VociAttese = std::vector<std::pair<QString, int32_t>>;

// Flattens the captured log into text and number pairs, so that one EXPECT_EQ checks wording,
// codes, order and count together; an unexpected extra entry fails the test as well.
VociAttese Voci(const test::CatturaLog& log) {
    VociAttese v;
    for (const auto& e : log.voci()) v.emplace_back(e.testo, e.numero);
    return v;
}

// A configuration folder with a cfg.MDB of the given schema (the current one by default).
struct CartellaCfg {
    // The body runs after both members are built, so cfg is constructed before the file exists.
    // The file must be there by the first load, not earlier.
    explicit CartellaCfg(const Schema& s = Configurazione::schema()) : cfg(dir.percorso()) {
        EXPECT_TRUE(creaDatabase(dir.percorso(Configurazione::NomeFile), s, Durata::CartellaConfigurazione,
                                 Accesso::Proprietario)
                        .ok());
    }
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on to its next statement.
    void esegui(const QString& sql, const Parametri& p = {}) {
        Database db;
        ASSERT_TRUE(db.apri(dir.percorso(Configurazione::NomeFile), Durata::CartellaConfigurazione).ok());
        const Esito e = db.esegui(sql, p);
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    // Reads from the first row by rowid. The two markers keep a missing row, a null field and an
    // empty text apart in comparisons. ASSERT needs a void function, hence EXPECT here.
    QString campo(const QString& nome) {
        Database db;
        Recordset rs;
        EXPECT_TRUE(db.apri(dir.percorso(Configurazione::NomeFile), Durata::CartellaConfigurazione).ok());
        EXPECT_TRUE(rs.apriSnapshot(db, "SELECT * FROM config ORDER BY rowid").ok());
        return rs.Eof() ? QString("<no row>") : rs.valore(nome).isNull() ? QString("<null>") : rs.testo(nome);
    }
    int righeConfig() {
        Database db;
        Recordset rs;
        EXPECT_TRUE(db.apri(dir.percorso(Configurazione::NomeFile), Durata::CartellaConfigurazione).ok());
        EXPECT_TRUE(rs.apriSnapshot(db, "SELECT * FROM config").ok());
        return rs.RecordCount();
    }

    // Must stay declared before cfg: members are initialised in declaration order, and cfg takes
    // its path from dir.
    test::CartellaTemporanea dir;
    Configurazione cfg;
};

// Options text from its twelve print characters and whatever follows.
QString Opzioni(std::initializer_list<char16_t> caratteri) {
    // A plain number in the list becomes the character with that code, which is how the widths are
    // stored: 11 is one character, not two digits.
    QString s;
    for (char16_t c : caratteri) s += QChar(c);
    return s;
}

// Three format digits, the field separator, then four pairs of a column digit and a width held as
// a character code: here 20, 11, 14 and 11. The text has to agree with a fresh OpzioniStampa,
// because the icon size test loads it back and compares the two.
const QString PrintPredefinita = Opzioni({u'0', u'0', u'0', u' ', u'1', 20, u'1', 11, u'1', 14, u'1', 11});

// Each case fills Parametri row by row, loads it and checks all eighteen entries and the log. The
// load counts as complete only when the last row read has id 18; otherwise "Error loading
// Parametri" is logged, though the values already read are kept.
TEST(Configurazione, LoadParametriReadsIdsOneToEighteenInTableOrder) {
    using Righe = std::vector<std::pair<QVariant, QVariant>>;
    Righe tutte;
    // Id 12 is stored as 0 and still expected as 60000, so a stored zero does not displace its
    // default.
    for (int id = 1; id <= 18; ++id) tutte.emplace_back(id, id == 12 ? 0 : id * 100);
    Righe conEstranei = tutte;
    conEstranei[4].second = 70000;   // id 5: needs 32 bits
    // The strays end up between valid rows, in the order 1, 2, 3, 0, 4, 19, 5, -4, 6. Id 18
    // therefore remains last and the case stays free of log entries.
    conEstranei.insert(conEstranei.begin() + 3, {0, 7});
    conEstranei.insert(conEstranei.begin() + 5, {19, 7});
    conEstranei.insert(conEstranei.begin() + 7, {-4, 7});
    Righe fino17(tutte.begin(), tutte.end() - 1);
    Righe fuoriOrdine = tutte;
    std::swap(fuoriOrdine[16], fuoriOrdine[17]);   // 18 read before 17
    Righe conGuasto = tutte;
    // Id 3 gets a value that is no number and the row of id 4 loses its id. Both entries stay 0,
    // the rows after them are still read, and a single error is logged for the two faults.
    conGuasto[2].second = "abc";
    conGuasto[3].first = QVariant();

    struct Caso {
        const char* caso;
        Righe righe;
        std::map<int, int32_t> diversi;   // entries other than id * 100 (12: 60000)
        VociAttese log;
    } casi[] = {
        {"empty", {}, {}, {{"Config.mdb empty!", 0}, {"Error loading Parametri", 0}}},
        {"all eighteen", tutte, {}, {}},
        {"ids 0, 19 and negative ignored", conEstranei, {{5, 70000}}, {}},
        {"last id 17", fino17, {{18, 0}}, {{"Error loading Parametri", 0}}},
        {"18 not last", fuoriOrdine, {}, {{"Error loading Parametri", 0}}},
        {"a bad value and a row without id", conGuasto, {{3, 0}, {4, 0}},
         {{"Error loading Parametri", codici::ImpostazioniNonValide}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        CartellaCfg f;
        for (const auto& [id, valore] : c.righe) f.esegui("INSERT INTO Parametri (id, valore) VALUES (?, ?)", {id, valore});
        test::CatturaLog log;
        f.cfg.LoadParametri();
        for (int id = 1; id <= 18; ++id) {
            // Without rows only the defaults remain: 10000 for id 11, 60000 for id 12 and 0
            // elsewhere. Exceptions in diversi override the computed value.
            int32_t atteso = id == 12 ? 60000 : c.righe.empty() ? (id == 11 ? 10000 : 0) : id * 100;
            if (auto it = c.diversi.find(id); it != c.diversi.end()) atteso = it->second;
            EXPECT_EQ(f.cfg.Parametri[id], atteso) << "id " << id;
        }
        EXPECT_EQ(Voci(log), c.log) << log.riassunto().toStdString();
    }
}

// The first load puts 5 into the entries, so the later checks show that a failed load resets them
// instead of leaving the previous values.
TEST(Configurazione, LoadParametriWithoutFileOrTableKeepsOnlyTheDefaults) {
    CartellaCfg f;
    for (int id = 1; id <= 18; ++id) f.esegui("INSERT INTO Parametri (id, valore) VALUES (?, ?)", {id, 5});
    f.cfg.LoadParametri();
    ASSERT_EQ(f.cfg.Parametri[3], 5);

    ASSERT_TRUE(QFile::remove(f.dir.percorso(Configurazione::NomeFile)));
    test::CatturaLog log;
    f.cfg.LoadParametri();
    for (int id = 1; id <= 18; ++id)
        EXPECT_EQ(f.cfg.Parametri[id], id == 11 ? 10000 : id == 12 ? 60000 : 0) << "id " << id;
    EXPECT_EQ(Voci(log), (VociAttese{{"Error loading Parametri", codici::FileNonTrovato}}));

    // A file without the table gets it, empty.
    CartellaCfg senza(Schema{{Configurazione::schema().tabelle.last()}});
    test::CatturaLog log2;
    senza.cfg.LoadParametri();
    // Same entries as for an empty table, with number 0: a table that was absent is not reported
    // as a failure to open.
    EXPECT_EQ(Voci(log2), (VociAttese{{"Config.mdb empty!", 0}, {"Error loading Parametri", 0}}));
    EXPECT_EQ(senza.cfg.Parametri[12], 60000);
}

// Twelve characters are the least that is read; with eleven, the whole text is passed over in
// favour of the defaults. In the "twelve" case '(' , 'A' and '#' give the widths 40, 65 and 35.
TEST(Configurazione, LoadCfgPrintReadsOptionsLongerThanElevenCharacters) {
    const OpzioniStampa d;
    struct Caso {
        const char* caso;
        QVariant options;   // invalid: no row
        OpzioniStampa atteso;
    } casi[] = {
        {"no row", QVariant(), d},
        {"null", QVariant(QMetaType(QMetaType::QString)), d},
        {"eleven characters", "2131(1A1#1A", d},
        {"twelve", Opzioni({u'1', u'2', u'1', u';', u'0', u'(', u'1', u'A', u'x', u'#', u'1', 11}),
         {1, 2, 1, QChar(u';'), {0, 1, 0, 1}, {40, 65, 35, 11}}},
        {"non-digits read as 0", Opzioni({u'a', u'-', u' ', u'|', u'+', 200, u'9', 1, u'1', 2, u'.', 3, u'2'}),
         {0, 0, 0, QChar(u'|'), {0, 9, 1, 0}, {200, 1, 2, 3}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        CartellaCfg f;
        // A null of type QString is still a valid QVariant, so that case inserts a row with a null
        // field; only the default-constructed one inserts nothing.
        if (c.options.isValid()) f.esegui("INSERT INTO config (Options) VALUES (?)", {c.options});
        f.cfg.stampa.FormatoOra = 3;   // stale values are reset
        f.cfg.stampa.LarghezzeStampa[0] = 99;
        test::CatturaLog log;
        EXPECT_TRUE(f.cfg.LoadCfgPrint().ok());
        const auto& s = f.cfg.stampa;
        EXPECT_EQ(s.FormatoOra, c.atteso.FormatoOra);
        EXPECT_EQ(s.FormatoData, c.atteso.FormatoData);
        EXPECT_EQ(s.UsaSeparatore, c.atteso.UsaSeparatore);
        EXPECT_EQ(s.SeparatoreCampi, c.atteso.SeparatoreCampi);
        EXPECT_EQ(s.ColonneStampa, c.atteso.ColonneStampa);
        EXPECT_EQ(s.LarghezzeStampa, c.atteso.LarghezzeStampa);
        EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
    }

    // With no file the call fails and logs, but the settings must still go back to the defaults:
    // FormatoData drops from 4 to 0.
    test::CartellaTemporanea vuota;
    Configurazione cfg(vuota.percorso());
    cfg.stampa.FormatoData = 4;
    test::CatturaLog log;
    EXPECT_FALSE(cfg.LoadCfgPrint().ok());
    EXPECT_EQ(cfg.stampa.FormatoData, 0);
    EXPECT_EQ(cfg.stampa.LarghezzeStampa, d.LarghezzeStampa);
    EXPECT_EQ(Voci(log), (VociAttese{{"error LoadCfgPrint", codici::FileNonTrovato}}));
}

// An empty optional means the write is refused. The Options layout ends at position 13, so "12"
// written at 13 is refused for reaching 14, even though the stored text is longer.
TEST(Configurazione, ImpostaPosizioniChangesOnlyTheWrittenPositions) {
    const QString lunga = Opzioni({u'1', u'2', u'1', u';', u'0', u'(', u'1', u'A', u'0', u'#', u'1', 11, u'2', u'X', u'Y'});
    QString lungaCon3 = lunga;
    lungaCon3[12] = u'3';
    const QString dodici = lunga.left(12);
    struct Caso {
        const char* caso;
        const StrutturaOpzioni& struttura;
        QString attuale;
        int posizione;
        QString testo;
        std::optional<QString> atteso;
    } casi[] = {
        {"empty text padded with defaults", StrutturaOptions(), "", 13, "2", PrintPredefinita + "2"},
        {"long text keeps every other character", StrutturaOptions(), lunga, 13, "3", lungaCon3},
        {"twelve print characters kept", StrutturaOptions(), dodici, 13, "1", dodici + "1"},
        // Seven characters were never read as print settings: they do not come into force.
        {"short text never read", StrutturaOptions(), "1320000", 13, "1", PrintPredefinita + "1"},
        {"past the layout", StrutturaOptions(), lunga, 14, "1", std::nullopt},
        {"across the end", StrutturaOptions(), lunga, 13, "12", std::nullopt},
        {"position 0", StrutturaOptions(), lunga, 0, "1", std::nullopt},
        {"nothing to write", StrutturaOptions(), lunga, 13, "", std::nullopt},
        {"schedule written whole", StrutturaOpzioniStorico(), "", 1, "132", "132"},
        {"schedule: one-character text not in force", StrutturaOpzioniStorico(), "1", 2, "3", "031"},
        {"schedule: others kept", StrutturaOpzioniStorico(), "999", 1, "1", "199"},
    };
    // The case "1" with "3" at position 2 gives "031": the one-character text is dropped, the
    // defaults supply the first and third characters, and the new one goes between them.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(ImpostaPosizioni(c.attuale, c.posizione, c.testo, c.struttura), c.atteso);
    }
}

// A file of the earlier layout, whose schedule is still in characters 1..3 of Options.
Schema SchemaSenzaOpzioniStorico() {
    // Works on a copy of the current schema and removes this one field, so the file differs from a
    // current one in nothing else.
    Schema s = Configurazione::schema();
    for (auto& t : s.tabelle)
        if (t.nome == Configurazione::TabellaConfig)
            t.campi.removeIf([](const SchemaCampo& c) { return c.nome == "OpzioniStorico"; });
    return s;
}

// The first three characters of Options serve both as print formats and as the old schedule. Once
// copied to OpzioniStorico the two are independent: writing "021" there leaves Options as it was,
// and writing Options leaves the schedule alone.
TEST(Configurazione, ScheduleTakesItsCharactersOnceAndWritersKeepEachOthers) {
    CartellaCfg f(SchemaSenzaOpzioniStorico());
    const QString options = Opzioni({u'1', u'3', u'2', u';', u'1', u'(', u'1', u'A', u'0', u'#', u'1', 11, u'2', u'X'});
    f.esegui("INSERT INTO config (Options, AttivaEv) VALUES (?, '123')", {options});

    QString storico;
    ASSERT_TRUE(f.cfg.LeggiOpzioniStorico(storico).ok());
    EXPECT_EQ(storico, "132");   // automatic, yearly archive, monthly transfer

    ASSERT_TRUE(f.cfg.ScriviOpzioniStorico("021").ok());
    EXPECT_EQ(f.campo("Options"), options);
    ASSERT_TRUE(f.cfg.LoadCfgPrint().ok());
    EXPECT_EQ(f.cfg.stampa.FormatoOra, 1);   // still the stored print setting
    EXPECT_EQ(f.cfg.stampa.FormatoData, 3);

    // Position 13 alone changes; the 'X' after it lies beyond the layout and must survive.
    ASSERT_TRUE(f.cfg.ScriviOptions(13, "0").ok());
    QString atteso = options;
    atteso[12] = u'0';
    EXPECT_EQ(f.campo("Options"), atteso);
    EXPECT_EQ(f.campo("AttivaEv"), "123");
    // Opened again: the schedule is not copied a second time.
    ASSERT_TRUE(f.cfg.LeggiOpzioniStorico(storico).ok());
    EXPECT_EQ(storico, "021");

    // A refused position returns an error and leaves the stored text untouched.
    EXPECT_EQ(f.cfg.ScriviOptions(14, "1").numero, codici::ImpostazioniNonValide);
    EXPECT_EQ(f.campo("Options"), atteso);
}

// The old schedule has to be copied before Options is filled with print defaults. In the other
// order "132" would be overwritten and the schedule would be taken as "000".
TEST(Configurazione, IconSizeWrittenIntoAShortOrMissingOptionsKeepsThePrintDefaults) {
    struct Caso {
        const char* caso;
        QVariant options;   // invalid: empty table
        const char* storico;
    } casi[] = {
        {"empty table", QVariant(), ""},
        {"null options", QVariant(QMetaType(QMetaType::QString)), ""},
        {"schedule only", "132", "132"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        CartellaCfg f(SchemaSenzaOpzioniStorico());
        if (c.options.isValid()) f.esegui("INSERT INTO config (Options) VALUES (?)", {c.options});
        ASSERT_TRUE(f.cfg.ScriviOptions(13, "2").ok());
        // Writing into an empty table adds the row, while an existing row is edited, so one row
        // results in each case.
        EXPECT_EQ(f.righeConfig(), 1);
        EXPECT_EQ(f.campo("Options"), PrintPredefinita + "2");
        QString storico;
        ASSERT_TRUE(f.cfg.LeggiOpzioniStorico(storico).ok());
        EXPECT_EQ(storico, c.storico);
        const OpzioniStampa d;
        // Set away from the default, so that the value compared below has to come from the load.
        f.cfg.stampa.FormatoOra = 3;
        ASSERT_TRUE(f.cfg.LoadCfgPrint().ok());
        EXPECT_EQ(f.cfg.stampa.FormatoOra, d.FormatoOra);
        EXPECT_EQ(f.cfg.stampa.SeparatoreCampi, d.SeparatoreCampi);
        EXPECT_EQ(f.cfg.stampa.ColonneStampa, d.ColonneStampa);
        EXPECT_EQ(f.cfg.stampa.LarghezzeStampa, d.LarghezzeStampa);
    }
}

} // namespace
} // namespace korb
