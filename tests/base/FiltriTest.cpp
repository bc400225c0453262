/*
 * Checks how the per-type event filters travel between TabellaFiltri and the config row of
 * cfg.MDB, where each field is a text with one character per type, 1 to 55. LoadFiltri is run on
 * tables filled with stale values and compared with the defaults plus the entries a case names.
 * SetFiltri is checked by reading the row directly and by loading it back, including when the file
 * is missing or locked. In memory a set flag is -1 and a cleared one 0; in the stored text they
 * are '1' and '0'.
 */
#include "base/Configurazione.h"
#include "base/Filtri.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "tests/support/Supporto.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace korb {
namespace {

using Voci = TabellaFiltri::Voci;

// The file is created in the constructor body, after cfg has been built from dir's path; dir has
// to stay declared first for that. The helpers open their own Database, so they see what is stored
// in the file and not what cfg holds.
struct CartellaCfg {
    CartellaCfg() : cfg(dir.percorso()) {
        EXPECT_TRUE(
            creaDatabase(file(), Configurazione::schema(), Durata::CartellaConfigurazione, Accesso::Proprietario).ok());
    }
    QString file() const { return dir.percorso(Configurazione::NomeFile); }
    void esegui(const QString& sql, const Parametri& p = {}) {
        Database db;
        ASSERT_TRUE(db.apri(file(), Durata::CartellaConfigurazione).ok());
        const Esito e = db.esegui(sql, p);
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    // The rows of config, each as its fields.
    std::vector<std::map<QString, QString>> righe() {
        // Returning every row lets a test tell an edited row from an added one. Nulls come back as
        // "<null>", distinct from an empty text.
        Database db;
        Recordset rs;
        EXPECT_TRUE(db.apri(file(), Durata::CartellaConfigurazione).ok());
        EXPECT_TRUE(rs.apriSnapshot(db, "SELECT * FROM config ORDER BY rowid").ok());
        std::vector<std::map<QString, QString>> r;
        for (; !rs.Eof(); rs.MoveNext()) {
            auto& riga = r.emplace_back();
            for (const auto& c : rs.campi()) riga[c] = rs.valore(c).isNull() ? QString("<null>") : rs.testo(c);
        }
        return r;
    }

    test::CartellaTemporanea dir;
    Configurazione cfg;
};

// Covers types 1 to 55 only; index 0 belongs to no type and is not checked.
void AttendiPredefiniti(const TabellaFiltri& t) {
    for (int i = 1; i <= TabellaFiltri::NumTipi; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.AttivaEv[i], 0);
        EXPECT_EQ(t.BeepEv[i], -1);
        EXPECT_EQ(t.MessEv[i], -1);
        EXPECT_EQ(t.StampaEv[i], -1);
        EXPECT_EQ(t.SuonoEv[i], 0);
        EXPECT_EQ(t.RipetiSuono[i], -1);
    }
}

// A table with every entry set away from its default, so that a stale value shows.
TabellaFiltri Sporca() {
    // Index 0 is filled too, which lets the copy test see whether that entry is left alone. The
    // values 7, 5 and 9 differ from every default.
    TabellaFiltri t;
    for (int i = 0; i <= TabellaFiltri::NumTipi; ++i) {
        t.AttivaEv[i] = 7;
        t.BeepEv[i] = t.MessEv[i] = t.StampaEv[i] = t.RipetiSuono[i] = 5;
        t.SuonoEv[i] = 9;
    }
    return t;
}

// Fields shorter than 55 characters are completed with the default of their kind. A sound slot is
// the character code less 48, sign dropped: 'D' is 68 and gives 20, ':' gives 10, '#' gives -13
// and so 13. 'E' gives 21, past the last slot, and is refused.
TEST(Filtri, LoadFiltriPadsShortStringsAndReadsEachCharacter) {
    // The member pointer names the array an expected entry belongs to, so one list can mix entries
    // of different fields.
    struct Voce {
        Voci TabellaFiltri::*voci;
        int tipo;
        int16_t valore;
    };
    struct Caso {
        const char* caso;
        bool riga;
        std::map<QString, QVariant> campi;
        // Characters that read as the default need no entry: in "3x:9" the 'x' and ':' both give
        // view 0, so only types 1 and 4 are listed.
        std::vector<Voce> attese;   // entries away from the defaults; others must be defaults
        bool erroreSuono;
    } casi[] = {
        {"no row", false, {}, {}, false},
        {"null fields", true, {{"BeepEv", QVariant(QMetaType(QMetaType::QString))}}, {}, false},
        {"beep 1, 0, 1 then padded with 1", true, {{"BeepEv", "101"}}, {{&TabellaFiltri::BeepEv, 2, 0}}, false},
        {"views: digit, x, colon", true, {{"AttivaEv", "3x:9"}}, {{&TabellaFiltri::AttivaEv, 1, 3}, {&TabellaFiltri::AttivaEv, 4, 9}}, false},
        {"flags: only 1 is set", true, {{"MessEv", "01a2 "}, {"StampaEv", "0"}, {"RipetiSuono", "x1"}},
         {{&TabellaFiltri::MessEv, 1, 0}, {&TabellaFiltri::MessEv, 3, 0}, {&TabellaFiltri::MessEv, 4, 0},
          {&TabellaFiltri::MessEv, 5, 0}, {&TabellaFiltri::StampaEv, 1, 0}, {&TabellaFiltri::RipetiSuono, 1, 0}},
         false},
        {"sound slots D, A, colon, and below 0", true, {{"SuonoEv", "DA:9#"}},
         {{&TabellaFiltri::SuonoEv, 1, 20}, {&TabellaFiltri::SuonoEv, 2, 17}, {&TabellaFiltri::SuonoEv, 3, 10},
          {&TabellaFiltri::SuonoEv, 4, 9}, {&TabellaFiltri::SuonoEv, 5, 13}},
         false},
        {"sound slots past 20 refused, others read", true, {{"SuonoEv", QString("E2z") + QChar(0xe9) + "5"}},
         {{&TabellaFiltri::SuonoEv, 2, 2}, {&TabellaFiltri::SuonoEv, 5, 5}}, true},
        {"characters past the 55th ignored", true,
         {{"BeepEv", QString(55, '1') + "000"}, {"SuonoEv", QString(55, '0') + "zzz"}}, {}, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        CartellaCfg f;
        if (c.riga) {
            // Only Options is given, so the fields under test stay as the table leaves them until
            // a case sets them.
            f.esegui("INSERT INTO config (Options) VALUES ('x')");
            // A column name cannot be bound as a parameter, so it goes into the statement text;
            // the value is bound.
            for (const auto& [campo, valore] : c.campi) f.esegui(QString("UPDATE config SET %1 = ?").arg(campo), {valore});
        }
        TabellaFiltri t = Sporca();
        test::CatturaLog log;
        LoadFiltri(t, f.cfg);
        // The expected table starts from the defaults and takes the listed exceptions, so an entry
        // changed by mistake shows up as well.
        TabellaFiltri attesa;
        DefaultFiltri(attesa);
        for (const auto& v : c.attese) (attesa.*v.voci)[v.tipo] = v.valore;
        for (auto voci : {&TabellaFiltri::AttivaEv, &TabellaFiltri::BeepEv, &TabellaFiltri::MessEv, &TabellaFiltri::StampaEv,
                          &TabellaFiltri::SuonoEv, &TabellaFiltri::RipetiSuono})
            for (int i = 1; i <= TabellaFiltri::NumTipi; ++i) EXPECT_EQ((t.*voci)[i], (attesa.*voci)[i]) << "type " << i;
        // Holds whatever the case expects: no stored character may yield a slot outside 0 to 20.
        for (int i = 1; i <= TabellaFiltri::NumTipi; ++i) {
            EXPECT_GE(t.SuonoEv[i], 0);
            EXPECT_LE(t.SuonoEv[i], 20);
        }
        if (c.erroreSuono) {
            // ASSERT, because front() below needs an entry. The case refuses three characters and
            // still expects a single log entry.
            ASSERT_EQ(log.totale(), 1) << log.riassunto().toStdString();
            EXPECT_EQ(log.voci().front().testo, "error LoadFiltri");
            EXPECT_EQ(log.voci().front().numero, codici::ImpostazioniNonValide);
        } else {
            EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
        }
    }
}

// The stale table shows that defaults are written even when the file cannot be opened; the caller
// gets the error code and the log one entry.
TEST(Filtri, LoadFiltriWithoutTheFileKeepsTheDefaults) {
    test::CartellaTemporanea dir;
    Configurazione cfg(dir.percorso());
    TabellaFiltri t = Sporca();
    test::CatturaLog log;
    EXPECT_EQ(LoadFiltri(t, cfg).numero, codici::FileNonTrovato);
    AttendiPredefiniti(t);
    EXPECT_EQ(log.conta("error LoadFiltri"), 1) << log.riassunto().toStdString();
}

// Each field repeats with a different period (4, 2, 3, 5, 21 and 7), so fields swapped in saving
// or loading would not compare equal. Sounds run through all slots 0 to 20, and a different scarto
// shifts the pattern to give a distinguishable table.
TabellaFiltri Variata(int scarto) {
    TabellaFiltri t;
    for (int i = 1; i <= TabellaFiltri::NumTipi; ++i) {
        t.AttivaEv[i] = int16_t((i + scarto) % 4);
        t.BeepEv[i] = (i + scarto) % 2 ? -1 : 0;
        t.MessEv[i] = (i + scarto) % 3 ? -1 : 0;
        t.StampaEv[i] = (i + scarto) % 5 ? 0 : -1;
        t.SuonoEv[i] = int16_t((i + scarto) % 21);
        t.RipetiSuono[i] = (i + scarto) % 7 ? -1 : 0;
    }
    return t;
}

// Compares types 1 to 55 and leaves out index 0, which is not stored.
void AttendiUguali(const TabellaFiltri& a, const TabellaFiltri& b) {
    for (int i = 1; i <= TabellaFiltri::NumTipi; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.AttivaEv[i], b.AttivaEv[i]);
        EXPECT_EQ(a.BeepEv[i], b.BeepEv[i]);
        EXPECT_EQ(a.MessEv[i], b.MessEv[i]);
        EXPECT_EQ(a.StampaEv[i], b.StampaEv[i]);
        EXPECT_EQ(a.SuonoEv[i], b.SuonoEv[i]);
        EXPECT_EQ(a.RipetiSuono[i], b.RipetiSuono[i]);
    }
}

// The first save meets an empty table and must add the row; the second must find it and edit it,
// leaving Options and the schedule as they were.
TEST(Filtri, SetFiltriAddsTheRowThenEditsItAndLoadsBackTheSame) {
    CartellaCfg f;
    test::CatturaLog log;
    const TabellaFiltri prima = Variata(0);
    ASSERT_TRUE(SetFiltri(prima, f.cfg).ok());
    auto righe = f.righe();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["SuonoEv"].size(), 55);
    EXPECT_EQ(righe[0]["SuonoEv"][19], QChar('D'));   // type 20: slot 20
    // Odd types have the beep set in Variata(0), so types 1 to 4 are stored as "1010".
    EXPECT_EQ(righe[0]["BeepEv"].left(4), "1010");
    EXPECT_EQ(righe[0]["OpzioniStorico"], "");        // a new row's schedule is not taken from Options
    TabellaFiltri letta;
    ASSERT_TRUE(LoadFiltri(letta, f.cfg).ok());
    AttendiUguali(letta, prima);

    // A second save edits the same row and leaves its other settings alone.
    f.esegui("UPDATE config SET Options = 'abcdefghijklm', OpzioniStorico = '132'");
    TabellaFiltri dopo = Variata(3);
    dopo.SuonoEv[4] = 25;    // no such slot: stored as the plain beep
    dopo.AttivaEv[5] = -1;   // no such view
    ASSERT_TRUE(SetFiltri(dopo, f.cfg).ok());
    righe = f.righe();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["Options"], "abcdefghijklm");
    EXPECT_EQ(righe[0]["OpzioniStorico"], "132");
    ASSERT_TRUE(LoadFiltri(letta, f.cfg).ok());
    // The out-of-range sound and view were stored as 0, so the expected table is adjusted before
    // comparing. Neither replacement is logged, as the empty log confirms.
    dopo.SuonoEv[4] = 0;
    dopo.AttivaEv[5] = 0;
    AttendiUguali(letta, dopo);
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

// A save into a missing file fails with its code instead of creating the file anew.
TEST(Filtri, SetFiltriThatCannotStoreSaysSo) {
    CartellaCfg f;
    ASSERT_TRUE(QFile::remove(f.file()));
    test::CatturaLog log;
    EXPECT_EQ(SetFiltri(Variata(0), f.cfg).numero, codici::FileNonTrovato);
    EXPECT_EQ(log.conta("error SetFiltri"), 1) << log.riassunto().toStdString();

    // The row locked by another connection for longer than the retries.
    CartellaCfg g;
    ASSERT_TRUE(SetFiltri(Variata(0), g.cfg).ok());
    Database altro;
    ASSERT_TRUE(altro.apri(g.file(), Durata::CartellaConfigurazione).ok());
    // The uncommitted update keeps the write lock while SetFiltri runs, so its attempts fail and
    // it must report that once.
    ASSERT_TRUE(altro.iniziaTransazione().ok());
    ASSERT_TRUE(altro.esegui("UPDATE config SET Options = 'x'").ok());
    test::CatturaLog log2;
    EXPECT_FALSE(SetFiltri(Variata(1), g.cfg).ok());
    EXPECT_EQ(log2.conta("error SetFiltri"), 1) << log2.riassunto().toStdString();
    // Rolled back before loading, which also undoes the change to Options. The table read back is
    // Variata(0), so nothing of the failed Variata(1) was stored.
    altro.annullaTransazione();
    TabellaFiltri letta;
    ASSERT_TRUE(LoadFiltri(letta, g.cfg).ok());
    AttendiUguali(letta, Variata(0));
}

TEST(Filtri, CopiaFiltriCopiesTypesOneToFiftyFive) {
    const TabellaFiltri s = Variata(2);
    TabellaFiltri d = Sporca();
    CopiaFiltri(s, d);
    AttendiUguali(d, s);
    // Entry 0 keeps what Sporca put there, 7 and 9: the copy starts at type 1.
    EXPECT_EQ(d.AttivaEv[0], 7);
    EXPECT_EQ(d.SuonoEv[0], 9);
}

} // namespace
} // namespace korb
