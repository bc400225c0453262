/*
 * Checks the stamps that record when a panel was last changed, first in their own file and then in
 * the total list. The first test saves and loads through db->modifiche() and reads the table back
 * over a separate connection. The second passes zone reports to UpdateSensoreListaTotale and
 * compares the whole list with a copy changed by hand. A stamp is text made of time, day, month
 * and year run together.
 */
#include "peripherals/ModifichePeriferiche.h"
#include "platform/Recordset.h"
#include "tests/peripherals/Pannelli.h"

#include <QFile>
#include <gtest/gtest.h>

namespace korb {
namespace {

class ModifichePerifericheTest : public ::testing::Test, public test::CartellaPeriferiche {
protected:
    // Opens the file anew, so the result shows what was really stored. Ordering by rowid lists the
    // rows as they were inserted.
    QStringList righe() {
        Database d;
        EXPECT_TRUE(d.apri(percorso(ModifichePeriferiche::NomeFile), Durata::CartellaDati).ok());
        Recordset rs;
        EXPECT_TRUE(rs.apriSnapshot(d, "SELECT ServId, codPeriferica, UltimaModifica FROM Periferiche ORDER BY rowid").ok());
        QStringList r;
        for (; !rs.Eof(); rs.MoveNext())
            r << QStringLiteral("%1/%2 %3").arg(rs.intero("ServId")).arg(rs.intero("codPeriferica")).arg(rs.testo("UltimaModifica"));
        return r;
    }
    Periferica pannello(int16_t ServId, int16_t cod) {
        Periferica P;
        clearperiferica(ServId, cod, P, impostazioni);
        return P;
    }
};

TEST_F(ModifichePerifericheTest, StampsAreReadWrittenAndMadeFromTheClock) {
    ModifichePeriferiche& m = db->modifiche();
    Periferica P = pannello(2, 12);
    m.LoadModificaPeriferica(2, 12, P);
    EXPECT_EQ(P.UltimaModifica, QStringLiteral("11:1100000000"));   // no row: not the record default
    EXPECT_NE(P.UltimaModifica, Periferica().UltimaModifica);

    P.UltimaModifica = QStringLiteral("07:3001012023");
    ASSERT_TRUE(m.SaveModificaPeriferica(P, false));
    // Saving the same panel again must update its row; the single line expected below would
    // otherwise be two.
    ASSERT_TRUE(m.SaveModificaPeriferica(P, false));
    EXPECT_EQ(righe(), QStringList{"2/12 07:3001012023"});

    // 09:05 on 3 February 2024 (the fixture's clock), into the record and the row.
    Periferica altra = pannello(3, 12);
    // With true the stamp is taken from the clock and written back into altra as well as the file;
    // with false, as above, the record's own stamp is stored. 09:05 on 3 February 2024 becomes
    // 09:05, 03, 02, 2024 without separators.
    ASSERT_TRUE(m.SaveModificaPeriferica(altra, true));
    EXPECT_EQ(altra.UltimaModifica, QStringLiteral("09:0503022024"));
    EXPECT_EQ(righe(), (QStringList{"2/12 07:3001012023", "3/12 09:0503022024"}));
    Periferica letta = pannello(3, 12);
    m.LoadModificaPeriferica(3, 12, letta);
    EXPECT_EQ(letta.UltimaModifica, QStringLiteral("09:0503022024"));
    EXPECT_EQ(TimbroModifica(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))), QStringLiteral("23:5931121999"));

    // Without the file a load keeps the record's stamp and a save stores nothing.
    QFile::remove(percorso(ModifichePeriferiche::NomeFile));
    test::CatturaLog log;
    letta.UltimaModifica = QStringLiteral("01:0201012000");
    m.LoadModificaPeriferica(3, 12, letta);
    EXPECT_EQ(letta.UltimaModifica, QStringLiteral("01:0201012000"));
    // A failed save must not create the file as a side effect, which the last check of this test
    // confirms.
    EXPECT_FALSE(m.SaveModificaPeriferica(letta, false));
    EXPECT_EQ(log.conta("errore LoadModificaPeriferica"), 1);
    EXPECT_EQ(log.conta("error SaveModificaPeriferica"), 1);
    EXPECT_FALSE(dir.esiste(ModifichePeriferiche::NomeFile));
}

TEST_F(ModifichePerifericheTest, AReportedZoneIsMirroredIntoTheTotalList) {
    const Sensore S = test::sensorePieno(5, "imparata");
    const QString timbro = QStringLiteral("12:0001022024");
    struct Caso {
        const char* caso;
        int16_t ServId, cod;
        // For n above 100 the entry is n less 100, so 105 means entry 5, while 100 has no entry.
        // linea 0 selects the direct lines, where n is the index. Some bad positions still stamp
        // the panel; a bad slot, n 0 or an unlisted panel changes nothing, hence the separate
        // timbrato.
        int n, slot, linea, lista;
        bool timbrato;
        std::function<const Sensore*(const Periferica&)> dove;   // the entry that must hold S
    } casi[] = {
        {"device 105 is entry 5", 1, 7, 105, 1, 2, 1, true,
         [](const Periferica& P) { return &P.Slot[1].LineaSlot[2].ModuloLinea[1].Sensori[5]; }},
        {"device 5", 1, 7, 5, 1, 1, 2, true, [](const Periferica& P) { return &P.Slot[1].LineaSlot[1].ModuloLinea[2].Sensori[5]; }},
        {"direct line 3", 1, 7, 3, 1, 0, 0, true, [](const Periferica& P) { return &P.Slot[1].SensoriDiretti[3]; }},
        {"direct line 9 only stamps", 1, 7, 9, 1, 0, 0, true, nullptr},
        {"device 100 only stamps", 1, 7, 100, 1, 1, 1, true, nullptr},
        {"list 3 only stamps", 1, 7, 5, 1, 1, 3, true, nullptr},
        {"slot 0", 1, 7, 5, 0, 1, 1, false, nullptr},
        {"slot 8", 1, 7, 5, 8, 1, 1, false, nullptr},
        {"n 0", 1, 7, 0, 1, 1, 1, false, nullptr},
        {"panel of another server", 2, 7, 5, 1, 1, 1, false, nullptr},
        {"panel not in the list", 1, 8, 5, 1, 1, 1, false, nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        TabellaUno<Periferica> lista;
        // Panel 1-6 comes first, so the target is entry 2 and an update that hits the wrong panel
        // shows up in the last check.
        lista.aggiungi(pannello(1, 6));
        Periferica P = pannello(1, 7);
        P.Tipo = 6;
        P.NumSlot = 1;
        lista.aggiungi(P);
        const TabellaUno<Periferica> prima = lista;
        UpdateSensoreListaTotale(lista, c.ServId, c.cod, c.n, c.slot, c.linea, c.lista, S, timbro);
        Periferica atteso = prima[2];
        if (c.timbrato) atteso.UltimaModifica = timbro;
        if (c.dove) {
            if (c.linea > 0) {
                ModuloLinea& M = atteso.Slot[size_t(c.slot)].LineaSlot[size_t(c.linea)].ModuloLinea[size_t(c.lista)];
                // The sensor table needs room up to entry 5 before the assignment. Entries 1 to 4
                // made on the way count too, because the whole record is compared.
                NewSensoreAna(5, atteso, c.slot, c.linea, c.lista);
                M.Sensori[5] = S;
            } else {
                atteso.Slot[size_t(c.slot)].SensoriDiretti[size_t(c.n)] = S;
            }
            EXPECT_TRUE(*c.dove(lista[2]) == S);
        }
        EXPECT_TRUE(lista[2] == atteso) << test::differenze(lista[2], atteso).join(", ").toStdString();
        EXPECT_TRUE(lista[1] == prima[1]);
    }
}

} // namespace
} // namespace korb
