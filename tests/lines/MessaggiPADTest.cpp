// The PAD service-signal texts of PAD.MDB: loading in row order with its defaults and log
// entries, and the save of all 28 rows in one transaction.
#include "base/Configurazione.h"
#include "lines/MessaggiPAD.h"
#include "platform/Database.h"
#include "tests/support/DatiProva.h"
#include "tests/support/GuastiSqlite.h"
#include "tests/support/Supporto.h"

#include <QFile>
#include <QSqlQuery>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>

namespace korb {
namespace {

using M = MessaggiServizioPAD;

// Loads and saves the 28 signal texts against a real PAD.MDB in a temporary folder. A test writes
// rows with scrivi, lets testi load or save them, then compares the MessaggiPAD table, the stored
// column read by righe and the captured log. Slot k of the table, counted from 1, stands for the
// k-th row of the file, so order matters throughout.
class TestiPADProva : public ::testing::Test {
protected:
    QString file() const { return cartella.percorso(M::NomeFile); }

    // PAD.MDB with these rows in order (std::nullopt: a Null row).
    void scrivi(const QList<std::optional<QString>>& righe) {
        ASSERT_TRUE(creaDatabase(file(), M::schema(), Durata::CartellaDati).ok());
        for (const auto& r : righe)
            ASSERT_TRUE(test::EseguiSql(cartella.percorso(), M::NomeFile, "INSERT INTO MessaggiPAD (MessaggioPAD) VALUES (?)",
                                        {r ? QVariant(*r) : QVariant()})
                            .ok());
    }

    // The column as stored, in rowid order; "<null>" for Null.
    QStringList righe() const {
        // Reads the file with its own query and not through testi, so a save is checked
        // independently of the loader.
        QStringList r;
        test::InterrogaFile(file(), "SELECT MessaggioPAD FROM MessaggiPAD ORDER BY rowid", [&](QSqlQuery& q) {
            while (q.next()) r << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        });
        return r;
    }

    // Declaration order matters: cfg is built from the folder's path and testi from cfg, so each
    // must be constructed before the next.
    test::CartellaTemporanea cartella;
    Configurazione cfg{cartella.percorso()};
    M testi{cfg};
};

TEST_F(TestiPADProva, RigheInOrdineConNullELeRestantiAlDefault) {
    struct {
        const char* nome;
        QList<std::optional<QString>> righe;
    } casi[] = {
        {"10 rows", {"COM", "CLR CONF", "DER", "OCC", "NA", "NP", "RPE", "INV", "ERR", "CLR DTE"}},
        {"Null in row 4", {"COM", "CLR CONF", "DER", std::nullopt, "NA", "NP"}},
        {"more than 28 rows", QList<std::optional<QString>>(30, QStringLiteral("SIG"))},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The cases share one folder; without this the rows of the previous case would still be
        // there.
        QFile::remove(file());
        scrivi(c.righe);
        test::CatturaLog log;
        EXPECT_TRUE(testi.LoadMessaggiPAD().ok());
        // Neither a Null row, nor a short table, nor rows past the 28th cause a log entry.
        EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
        ASSERT_EQ(testi.MessaggiPAD.Num(), M::NumMessaggi);
        for (int k = 1; k <= M::NumMessaggi; ++k) {
            // The size test comes first because it guards the access to row k - 1. With the six
            // rows of the second case, k = 4 finds a Null and k = 7 is past the end, so both
            // expect TestoAssente, while k = 5 still expects "NA": a Null does not shift the rows
            // after it.
            const bool daRiga = k <= c.righe.size() && c.righe[k - 1].has_value();
            EXPECT_EQ(testi.MessaggiPAD[k], daRiga ? c.righe[k - 1]->toLatin1() : M::TestoAssente) << k;
        }
    }
}

TEST_F(TestiPADProva, TabellaVuotaOFileMancanteLascianoIDefault) {
    struct {
        const char* nome;
        bool crea;
        const char* voce;
    } casi[] = {
        {"empty table", true, "PAD.mdb empty!"},
        {"missing file", false, "Error loading PAD mdb"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(file());
        if (c.crea) scrivi({});
        // Filling every slot first shows that a load which finds no rows puts the defaults back
        // instead of keeping the old texts.
        for (int k = 1; k <= M::NumMessaggi; ++k) testi.MessaggiPAD[k] = "COM";   // a previous load
        test::CatturaLog log;
        testi.LoadMessaggiPAD();
        EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
        EXPECT_EQ(log.conta(QString::fromLatin1(c.voce)), 1) << log.riassunto().toStdString();
        for (int k = 1; k <= M::NumMessaggi; ++k) EXPECT_EQ(testi.MessaggiPAD[k], M::TestoAssente) << k;
        // Loading never makes the file.
        EXPECT_EQ(QFile::exists(file()), c.crea);
    }
}

TEST_F(TestiPADProva, UnTestoCheNonSiPuoRicevereERegistratoConLaSuaRiga) {
    // Row 2 has a digit, row 3 small letters and row 4 a closing bracket, which would end the
    // signal early. Row 5 shows that a blank, an opening bracket and a backslash are accepted.
    scrivi({"COM", "CALL 1", "clr conf", "A]B", "LIB [X\\", "OK"});
    test::CatturaLog log;
    testi.LoadMessaggiPAD();
    QStringList segnalati;
    // The row number is the sixth word of the log text, index 5 when split at blanks, so rewording
    // that message breaks this test.
    for (const VoceLog& v : log.voci())
        if (v.testo.contains(QLatin1String("can never be received"))) segnalati << v.testo.section(QLatin1Char(' '), 5, 5);
    EXPECT_EQ(segnalati, (QStringList{"2", "3", "4"})) << log.riassunto().toStdString();
    // Still loaded as stored: the site sees its own text in the log and in the table.
    EXPECT_EQ(testi.MessaggiPAD[2], "CALL 1");
    EXPECT_EQ(testi.MessaggiPAD[5], "LIB [X\\");
}

TEST_F(TestiPADProva, SalvaScriveLe28RigheInOrdine) {
    // Fewer rows than slots, one of them Null: the save has to overwrite these three and add the
    // other 25.
    scrivi({"VECCHIO 1", std::nullopt, "VECCHIO 3"});
    // The letter wraps after 26, so slot 27 gets "SEGNALE A" again like slot 1; slot 28 is then
    // given a text of its own to make the last row recognisable.
    for (int k = 1; k <= M::NumMessaggi; ++k) testi.MessaggiPAD[k] = QByteArray("SEGNALE ") + char('A' + (k - 1) % 26);
    testi.MessaggiPAD[28] = "ULTIMO";
    EXPECT_TRUE(testi.SaveMessaggiPAD().ok());
    QStringList attese;
    for (int k = 1; k <= M::NumMessaggi; ++k) attese << QString::fromLatin1(testi.MessaggiPAD[k]);
    EXPECT_EQ(righe(), attese);

    // Saved again over 28 rows: the rows are edited in place, none is added.
    testi.MessaggiPAD[1] = "PRIMO";
    attese[0] = "PRIMO";
    EXPECT_TRUE(testi.SaveMessaggiPAD().ok());
    EXPECT_EQ(righe(), attese);
}

TEST_F(TestiPADProva, SalvataggioFallitoLasciaIlFileComEra) {
    scrivi({"VECCHIO 1", "VECCHIO 2"});
    // Taken before the failed save, as the state the file must return to.
    const QStringList prima = righe();
    for (int k = 1; k <= M::NumMessaggi; ++k) testi.MessaggiPAD[k] = "NUOVO";
    test::CatturaLog log;
    {
        // The fault lives only in this block, so the file is read back below with normal writes
        // restored.
        test::GuastiSqlite guasti;
        // The second write to the file fails: one transaction takes back the first as well.
        guasti.guastaScrittura("/" + M::NomeFile, 2, EIO);
        EXPECT_FALSE(testi.SaveMessaggiPAD().ok());
        // Confirms that the save failed through the injected fault and not for some other reason
        // before reaching it.
        EXPECT_TRUE(guasti.scattato());
    }
    EXPECT_EQ(log.conta(QStringLiteral("error saving PAD messages")), 1) << log.riassunto().toStdString();
    EXPECT_EQ(righe(), prima);
}

TEST_F(TestiPADProva, SalvataggioSenzaFileNonLoCrea) {
    test::CatturaLog log;
    // A save needs an existing file: it fails with one log entry and leaves the folder without a
    // PAD.MDB, just as a load does.
    EXPECT_FALSE(testi.SaveMessaggiPAD().ok());
    EXPECT_EQ(log.conta(QStringLiteral("error saving PAD messages")), 1) << log.riassunto().toStdString();
    EXPECT_FALSE(QFile::exists(file()));
}

} // namespace
} // namespace korb
