/*
 * Checks the Slot, Linee and Zone tables of modular panels in both directions. One test plants
 * rows by SQL, some outside the accepted ranges, and compares the loaded panel with one built by
 * hand. The other saves a filled panel and reads back the keys of the rows, to see which slots
 * wrote lines and zone names.
 */
#include "peripherals/DatabasePeriferiche.h"
#include "platform/Recordset.h"
#include "platform/Testi.h"
#include "tests/peripherals/Pannelli.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

class TabelleModulariTest : public ::testing::Test, public test::CartellaPeriferiche {
protected:
    void SetUp() override {
        Testi::istanza().Init(650, dir.percorso());
        db->GetPathDBServer(1);
        ASSERT_TRUE(file.apri(percorso("DBKorb01.mdb"), Durata::CartellaDati).ok());
    }
    void esegui(const QString& sql, const Parametri& p = {}) {
        const Esito e = file.esegui(sql, p);
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    // The query takes the panel code as its one parameter. Each row becomes its columns joined by
    // a slash, sorted as text, so 1/1/12 comes before 1/1/5 in the expected lists.
    QStringList chiavi(const QString& sql, int cod) {
        Recordset rs;
        EXPECT_TRUE(rs.apriSnapshot(file, sql, {cod}).ok());
        QStringList r;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (const auto& n : rs.campi()) c << rs.testo(n);
            r << c.join('/');
        }
        r.sort();
        return r;
    }
    Database file;
};

TEST_F(TabelleModulariTest, SlotLineAndZoneRowsAreReadWithinTheirRanges) {
    esegui("INSERT INTO Periferiche (codPeriferica, tipo) VALUES (8, 6)");   // one slot
    // Slots 0 and 8 lie outside 1 to 7 and must leave no trace. The blanks around the texts are
    // expected to be trimmed.
    for (int s : {0, 8, 3, 1})
        esegui("INSERT INTO Slot (codperiferica, numslot, descrizione, Tipo, Canale1) VALUES (8, ?, ?, 1, '  ch  ')",
               {s, QStringLiteral("  slot %1 ").arg(s)});
    esegui("INSERT INTO Linee (codperiferica, numslot, numlinea, descrizione, attiva) VALUES (8, 1, 2, ' dorsale ', 0)");
    // Slot 2 has no row in Slot and lies beyond this kind's single slot; neither this line nor its
    // zone name may appear.
    esegui("INSERT INTO Linee (codperiferica, numslot, numlinea, descrizione, attiva) VALUES (8, 2, 1, 'oltre', 0)");
    const struct { int slot, linea, zona; const char* nome; } zone[] = {
        {1, 1, 12, "Scale"}, {1, 1, 5, "Atrio"}, {1, 1, 7, "   "}, {1, 1, 100, "troppo"}, {1, 3, 4, "linea 3"}, {2, 1, 4, "slot 2"},
    };
    for (const auto& z : zone)
        esegui("INSERT INTO Zone (codperiferica, numslot, numlinea, numzona, descrizione) VALUES (8, ?, ?, ?, ?)",
               {z.slot, z.linea, z.zona, QString::fromLatin1(z.nome)});
    Periferica P;
    db->LoadPeriferica(1, 8, P);

    Periferica atteso;
    clearperiferica(1, 8, atteso, impostazioni);
    atteso.Tipo = 6;
    atteso.NumSlot = 1;
    atteso.UltimaModifica = TimbroAssente;
    for (int s : {1, 3}) {   // every slot 1..7 is read, whatever the kind's count
        atteso.Slot[size_t(s)].Descrizione = QStringLiteral("slot %1").arg(s);
        atteso.Slot[size_t(s)].Tipo = 1;
        atteso.Slot[size_t(s)].Canale[1] = QStringLiteral("ch");
    }
    atteso.Slot[1].LineaSlot[2].Descrizione = QStringLiteral("dorsale");
    atteso.Slot[1].LineaSlot[2].Attiva = 0;
    LineaSlot& L = atteso.Slot[1].LineaSlot[1];
    // MaxZona is the highest accepted zone number, kept as text. The list has that many entries,
    // with empty names at the gaps.
    L.MaxZona = QStringLiteral("12");
    L.NomiZone.ridimensiona(12);
    L.NomiZone[5] = QStringLiteral("Atrio");
    L.NomiZone[12] = QStringLiteral("Scale");
    EXPECT_TRUE(P == atteso) << test::differenze(P, atteso).join(", ").toStdString();
}

TEST_F(TabelleModulariTest, OnlyKindOneSlotsWriteLinesAndZoneNames) {
    Periferica P = test::pannelloPieno(3, 1, 9, impostazioni);   // slots of kinds 1, 0, 3, 2, 1, 0, 3
    // Added to every slot, so slots of other kinds also hold a name that must not be written.
    for (int s = 1; s <= 7; ++s) P.Slot[size_t(s)].LineaSlot[1].NomiZone.aggiungi(QStringLiteral("nome"));
    // MaxZona is brought in line with the longer list, which grows from 12 to 13 names.
    for (int s = 1; s <= 7; ++s) P.Slot[size_t(s)].LineaSlot[1].MaxZona = QString::number(P.Slot[size_t(s)].LineaSlot[1].NomiZone.Num());
    ASSERT_TRUE(db->SavePeriferica(P).ok());
    // Saving twice must replace the rows; duplicates would show up in the key lists below.
    ASSERT_TRUE(db->SavePeriferica(P).ok());
    EXPECT_EQ(chiavi("SELECT numslot FROM Slot WHERE codperiferica = ?", 9), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(chiavi("SELECT numslot, numlinea FROM Linee WHERE codperiferica = ?", 9), (QStringList{"1/1", "1/2", "5/1", "5/2"}));
    EXPECT_EQ(chiavi("SELECT numslot, numlinea, numzona FROM Zone WHERE codperiferica = ?", 9),
              (QStringList{"1/1/12", "1/1/13", "1/1/5", "1/2/12", "1/2/5", "5/1/12", "5/1/13", "5/1/5", "5/2/12", "5/2/5"}));
}

} // namespace
} // namespace korb
