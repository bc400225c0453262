#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/TabellaSensori.h"
#include "platform/Recordset.h"
#include "platform/Testi.h"
#include "tests/peripherals/Pannelli.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// The data folder is a base class, so tests reach db, dir and impostazioni directly. GoogleTest
// builds a new fixture object for each test, which gives each one its own folder and lets panel
// codes be chosen freely.
class TabellaSensoriTest : public ::testing::Test, public test::CartellaPeriferiche {
protected:
    void SetUp() override {
        Testi::istanza().Init(650, dir.percorso());
        db->GetPathDBServer(1);
        ASSERT_TRUE(file.apri(percorso("DBKorb01.mdb"), Durata::CartellaDati).ok());
    }
    // A panel row of the given kind, and zone rows at (slot, linea, modulo, n) named "<n>".
    void pannello(int cod, int tipo) {
        // An ASSERT inside a helper ends only the helper; the test that called it goes on and is
        // still marked as failed.
        ASSERT_TRUE(file.esegui("INSERT INTO Periferiche (codPeriferica, tipo) VALUES (?, ?)", {cod, tipo}).ok());
    }
    // A key of `altri` that matches a basic column replaces its value, and any other key is added
    // as a new column, so no column is named twice. The match is case-sensitive: "descrizione"
    // replaces "riga 11", while "Mappa2" is appended.
    void riga(int cod, int slot, int linea, int modulo, int n, const QVariantMap& altri = {}) {
        QStringList colonne{"CodPeriferica", "Slot", "Linea", "Modulo", "NumSensore", "descrizione", "Ntipo"};
        QVariantList valori{cod, slot, linea, modulo, n, QStringLiteral("riga %1").arg(n), 2};
        for (auto it = altri.begin(); it != altri.end(); ++it) {
            const int i = int(colonne.indexOf(it.key()));
            if (i >= 0) valori[i] = it.value();
            else { colonne << it.key(); valori << it.value(); }
        }
        // Column names are joined into the statement, and each value is bound to its own question
        // mark.
        const QString sql = QStringLiteral("INSERT INTO Sensori (%1) VALUES (%2)")
                                .arg(colonne.join(", "), QStringList(colonne.size(), "?").join(", "));
        const Esito e = file.esegui(sql, valori);
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    QString descrizione(int cod, int slot, int linea, int modulo, int n) {
        Recordset rs;
        // EXPECT is used because an ASSERT cannot be placed in a function that returns a value.
        EXPECT_TRUE(rs.apriSnapshot(file,
                                    "SELECT descrizione FROM Sensori WHERE CodPeriferica = ? AND Slot = ? AND Linea = ? AND Modulo = ? AND NumSensore = ?",
                                    {cod, slot, linea, modulo, n})
                        .ok());
        // A missing row gives a marker text, so it cannot be confused with a row whose description
        // is empty.
        return rs.Eof() ? QStringLiteral("<none>") : rs.testo("descrizione");
    }
    Periferica carica(int cod) {
        Periferica P;
        db->LoadPeriferica(1, int16_t(cod), P);
        return P;
    }

    // A connection separate from db, used to plant rows and to look at what was stored.
    Database file;
};

TEST_F(TabellaSensoriTest, StoredValuesAreReadWithinTheirRanges) {
    pannello(20, 0);
    // Sectors run from 1 to 8 and Zona from 1 to 99; a value outside becomes 1, not the nearest
    // limit, so sector 9 reads as 1 and Zona 100 reads as 1. The even numbers leave gaps for the
    // free-zone check below.
    struct Caso { int n; QVariantMap riga; int16_t settore, zona; } casi[] = {
        {2, {{"Settore", 9}}, 1, 1},
        {4, {{"Settore", 0}, {"Zona", 100}}, 1, 1},
        {6, {{"Settore", 8}, {"Zona", 99}}, 8, 99},
        {8, {{"Settore", -3}, {"Zona", 0}}, 1, 1},
        {10, {{"Settore", 5}, {"Zona", 1}}, 5, 1},
    };
    for (const auto& c : casi) riga(20, 0, 0, 0, c.n, c.riga);
    riga(20, 0, 0, 0, 11, {{"descrizione", "  Porta retro  "}, {"Mappa2", "piano2.bmp"}, {"MappaTop2", 5}});
    riga(20, 0, 0, 0, 12, {{"Mappa1", "piano1.bmp"}, {"MappaTop1", 7.5}, {"MappaLeft1", 8.5}, {"Mappa3", "piano3.bmp"}});
    const Periferica P = carica(20);
    // The count is the highest zone number and not the number of rows: seven rows are stored here.
    ASSERT_EQ(P.NumSensori, 12);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(P.Sensori[c.n].Settore, c.settore);
        EXPECT_EQ(P.Sensori[c.n].Zona, c.zona);
        EXPECT_EQ(P.Sensori[c.n].NumSensore, c.n);
        EXPECT_EQ(P.Sensori[c.n].Descrizione, QStringLiteral("riga %1").arg(c.n));
    }
    for (int k : {1, 3, 5, 7, 9}) {   // numbers without a row are free zones
        Sensore libero;
        clearsensore(int16_t(k), libero);
        EXPECT_TRUE(P.Sensori[k] == libero) << k;
    }
    // A missing first map name stops the places; the others are read up to the first gap.
    EXPECT_EQ(P.Sensori[11].Descrizione, QStringLiteral("Porta retro"));
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(P.Sensori[11].Mappe[size_t(i)] == (MappaSensore{QString(), 100, 100})) << i;
    // The place is held as left, then top, so MappaLeft1 8.5 comes before MappaTop1 7.5.
    EXPECT_TRUE(P.Sensori[12].Mappe[1] == (MappaSensore{"piano1.bmp", 8.5, 7.5}));
    // Map 3 is stored, but map 2 has no name, so reading ends there and place 3 keeps its
    // defaults.
    for (int i = 2; i <= 4; ++i) EXPECT_TRUE(P.Sensori[12].Mappe[size_t(i)] == (MappaSensore{QString(), 100, 100})) << i;
}

TEST_F(TabellaSensoriTest, ZoneNumbersOutsideTheirListAreSkippedAndLogged) {
    struct Caso { const char* caso; int tipo, slot, linea, modulo, n; bool letta; } casi[] = {
        {"plain zone 0", 0, 0, 0, 0, 0, false},
        {"plain zone -2", 0, 0, 0, 0, -2, false},
        {"plain zone 1000", 0, 0, 0, 0, 1000, false},
        {"plain zone 999", 0, 0, 0, 0, 999, true},
        {"direct line 0", 3, 1, 0, 0, 0, false},
        {"direct line 9", 3, 1, 0, 0, 9, false},
        {"direct line 8", 3, 1, 0, 0, 8, true},
        {"device 0", 3, 2, 1, 2, 0, false},
        {"device 100", 3, 2, 1, 2, 100, false},
        {"device 150", 3, 2, 2, 1, 150, false},
        {"device -1", 3, 2, 2, 1, -1, false},
        {"device 99", 3, 2, 2, 1, 99, true},
    };
    int cod = 200;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Every case gets a panel of its own, so the log and the counts come from a single row.
        ++cod;
        pannello(cod, c.tipo);
        riga(cod, c.slot, c.linea, c.modulo, c.n);
        test::CatturaLog log;
        const Periferica P = carica(cod);
        EXPECT_EQ(log.conta("error LoadSensori"), c.letta ? 0 : 1) << log.riassunto().toStdString();
        const QString nome = QStringLiteral("riga %1").arg(c.n);
        if (c.slot == 0) {
            EXPECT_EQ(P.NumSensori, c.letta ? c.n : 0);
            if (c.letta) { EXPECT_EQ(P.Sensori[c.n].Descrizione, nome); }
        } else if (c.linea == 0) {
            // All eight direct lines are looked at, so a name stored under the wrong number fails
            // as well.
            for (int k = 1; k <= 8; ++k) EXPECT_EQ(P.Slot[size_t(c.slot)].SensoriDiretti[size_t(k)].Descrizione, c.letta && k == c.n ? nome : QString());
        } else {
            const ModuloLinea& M = P.Slot[size_t(c.slot)].LineaSlot[size_t(c.linea)].ModuloLinea[size_t(c.modulo)];
            EXPECT_EQ(M.NumSensori, c.letta ? c.n : 0);
            if (c.letta) { EXPECT_EQ(M.Sensori[c.n].Descrizione, nome); }
        }
    }
}

TEST_F(TabellaSensoriTest, RowsOfSlotsLinesAndListsThePanelLacksAreIgnoredAndKept) {
    pannello(30, 5);   // three slots
    riga(30, 5, 0, 0, 2);    // slot beyond the panel's
    riga(30, 1, 3, 1, 4);    // line 3
    riga(30, 2, 1, 3, 4);    // device list 3
    // Taken before zone 6 is added, because that row is loaded and may be rewritten by the save.
    // The three ignored rows are the ones that must come through unchanged.
    const QStringList prima = test::righeFile(percorso("DBKorb01.mdb"));
    riga(30, 0, 0, 0, 6);    // a plain zone of a modular panel is still read
    test::CatturaLog log;
    Periferica P = carica(30);
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
    Periferica atteso;
    clearperiferica(1, 30, atteso, impostazioni);
    atteso.Tipo = 5;
    atteso.NumSlot = 3;
    // The row was inserted without a stamp, so the loaded panel carries TimbroAssente.
    atteso.UltimaModifica = TimbroAssente;
    NewSensore(6, atteso);
    atteso.Sensori[6].Descrizione = QStringLiteral("riga 6");
    atteso.Sensori[6].NTipo = 2;
    EXPECT_TRUE(P == atteso) << test::differenze(P, atteso).join(", ").toStdString();
    ASSERT_TRUE(db->SavePeriferica(P).ok());
    const QStringList dopo = test::righeFile(percorso("DBKorb01.mdb"));
    for (const auto& r : prima)
        if (r.startsWith("Sensori|")) { EXPECT_TRUE(dopo.contains(r)) << r.toStdString(); }
}

TEST_F(TabellaSensoriTest, FreeEntriesAreNeitherWrittenNorDeletedUnlessMarkedDeleted) {
    struct Caso { const char* caso; int tipo, slot, linea, modulo; bool cancella; } casi[] = {
        {"panel zones", 0, 0, 0, 0, true},
        {"device list", 6, 1, 1, 2, true},
        {"direct lines", 3, 2, 0, 0, false},   // direct lines are saved without deleting
    };
    int cod = 50;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        ++cod;
        Periferica P = test::pannelloPieno(int16_t(c.tipo), 1, int16_t(cod), impostazioni);
        ASSERT_TRUE(db->SavePeriferica(P).ok());
        // Rows 6 and 7 are planted behind the saved panel and then loaded, so both entries are in
        // memory when they are cleared below.
        riga(cod, c.slot, c.linea, c.modulo, 6, {{"descrizione", "vecchia 6"}});
        riga(cod, c.slot, c.linea, c.modulo, 7, {{"descrizione", "vecchia 7"}});
        P = carica(cod);
        // Returns a reference into P, so assigning to or clearing the result changes the panel
        // that is saved next.
        auto voce = [&](int k) -> Sensore& {
            if (c.slot == 0) return P.Sensori[k];
            if (c.linea == 0) return P.Slot[size_t(c.slot)].SensoriDiretti[size_t(k)];
            return P.Slot[size_t(c.slot)].LineaSlot[size_t(c.linea)].ModuloLinea[size_t(c.modulo)].Sensori[k];
        };
        clearsensore(6, voce(6));       // freed but not marked
        // A NumSensore of -1 is the mark for deletion. Entry 6 keeps its own number, so it counts
        // as merely free and its row stays.
        clearsensore(-1, voce(7));      // deleted in the settings window
        // A changed entry in the same list shows that the save did reach this list, so the
        // surviving rows are not due to a skipped write.
        voce(3) = test::sensorePieno(3, "nuova 3");
        ASSERT_TRUE(db->SavePeriferica(P).ok());
        EXPECT_EQ(descrizione(cod, c.slot, c.linea, c.modulo, 6), QStringLiteral("vecchia 6"));
        EXPECT_EQ(descrizione(cod, c.slot, c.linea, c.modulo, 7), c.cancella ? QStringLiteral("<none>") : QStringLiteral("vecchia 7"));
        EXPECT_EQ(descrizione(cod, c.slot, c.linea, c.modulo, 3), QStringLiteral("nuova 3"));
    }
}

TEST_F(TabellaSensoriTest, OneZoneIsWrittenOnItsOwn) {
    pannello(60, 6);
    Sensore S = test::sensorePieno(7, "imparata");
    ASSERT_TRUE(db->SaveSensore(1, 60, 7, 1, 2, 1, S));
    S.Descrizione = QStringLiteral("rinominata");
    // The second call meets an existing row and must update it.
    ASSERT_TRUE(db->SaveSensore(1, 60, 7, 1, 2, 1, S));
    const Periferica P = carica(60);
    const ModuloLinea& M = P.Slot[1].LineaSlot[2].ModuloLinea[1];
    // One row with number 7 is enough to give the list seven entries, the first six being free.
    ASSERT_EQ(M.NumSensori, 7);
    EXPECT_TRUE(M.Sensori[7] == S);
    EXPECT_EQ(descrizione(60, 1, 2, 1, 7), QStringLiteral("rinominata"));
}

} // namespace
} // namespace korb
