/*
 * Checks the panel, sector and zone texts that getDescrPer builds from an event's server, panel,
 * sector, type and zone numbers. The fixture puts one plain and one modular panel in the total
 * list. The single test walks a table and, for each row, compares the returned panel name and the
 * two texts written through the last arguments. The modular slot's kind lives in the shared list
 * and carries over between rows, so it is set again before each call.
 */
#include "events/DescrizioniEventi.h"

#include "BancoTesti.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// The total list holds panel 50 of server 3 (kind 2, 128 zones: zone 4 "Finestra", the others
// unnamed; sector 2 "Uffici"; output 3 "Cancello") and modular panel 60 of server 3 (kind 6):
// slot 1 of kind 0 with direct line 2 "Porta", then the slot's kind is changed per case.
struct DescrizioniEventiTest : ::testing::Test, test::BancoTesti {
    DescrizioniEventiTest() {
        Periferica A = pannello(3, 50, 2);
        NewSensore(128, A);
        A.Sensori[4].Descrizione = "Finestra";
        A.Settore[2].Descrizione = "Uffici";
        A.Telecomando[3].Descrizione = "Cancello";
        liste.ListaTotalePeriferiche.aggiungi(A);

        Periferica M = pannello(3, 60, 6);
        M.NumSlot = GetNumSlot(6);
        M.Settore[2].Descrizione = "Uffici";
        M.Slot[1].Descrizione = "Scheda";
        M.Slot[1].SensoriDiretti[2].Descrizione = "Porta";
        NewSensoreAna(5, M, 1, 2, 2);
        M.Slot[1].LineaSlot[2].ModuloLinea[2].Sensori[4].Descrizione = "Sirena";
        M.Slot[1].Canale[1] = "Nord";
        liste.ListaTotalePeriferiche.aggiungi(M);
    }
    Periferica& modulare() { return liste.ListaTotalePeriferiche[liste.GetIdxPeriferica(3, 60)]; }

    // Initialised before the constructor body runs, so the panels added there must be visible to
    // an object built earlier.
    DescrizioniEventi d{liste, suoni, Testi::istanza()};
};

TEST_F(DescrizioniEventiTest, PanelSectorAndZoneTexts) {
    const QString t211 = Testi::istanza().Testo(211);
    ASSERT_FALSE(t211.isEmpty());
    struct Caso {
        int16_t serv, cod, settore, tipo;
        int32_t zona;
        int16_t tipoSlot;   // for panel 60
        QString pannello, testoSettore, testoZona;
    };
    const QString A = "Centrale 50", M = "Centrale 60";
    const std::vector<Caso> casi{
        {3, 0, 2, 12, 5, 0, "03-000", "", ""},
        {0, 7, 2, 12, 5, 0, "00-007", "", ""},
        {3, 99, 2, 12, 5, 0, "", "", ""},
        {3, 50, 2, 12, 4, 0, A, "Uffici", "Finestra"},
        {3, 50, 0, 12, 5, 0, A, "", t211 + "  5"},
        {3, 50, 9, 12, 0, 0, A, "", ""},
        {3, 50, 2, 12, 650, 0, A, "Uffici", "ORIEL9:650"},
        {3, 50, 2, 12, 601, 0, A, "Uffici", "Incendio"},
        {3, 50, 2, 12, 300, 0, A, "Uffici", t211 + "  300"},
        {3, 50, 2, 24, 3, 0, A, "Uffici", "Cancello"},
        {3, 50, 2, 26, 7, 0, A, "Uffici", ""},
        {3, 50, 2, 25, 3, 0, A, "Uffici", "Cancello"},
        {3, 50, 2, 25, 7, 0, A, "Uffici", t211 + "  7"},
        {3, 60, 2, 12, 1102, SlotLineeDirette, M, "Scheda", "Porta"},
        {3, 60, 2, 12, 1103, SlotLineeDirette, M, "Scheda", " Linea 3"},
        {3, 60, 2, 12, 1109, SlotLineeDirette, M, "Scheda", ""},
        {3, 60, 2, 12, 21104, SlotLinee, M, "Scheda", "Sirena"},
        {3, 60, 2, 12, 21105, SlotLinee, M, "Scheda", "Modulo 5"},
        {3, 60, 2, 12, 11005, SlotLinee, M, "Scheda", "Sensore 5"},
        {3, 60, 2, 12, 1042, SlotSemplice, M, "Scheda", "42"},
        {3, 60, 2, 12, 11000, SlotCanali, M, "Scheda", "Nord"},
        {3, 60, 2, 12, 21000, SlotCanali, M, "Scheda", "Canale 2"},
        {3, 60, 2, 12, 5, SlotLinee, M, "", ""},
    };
    for (const Caso& c : casi) {
        modulare().Slot[1].Tipo = c.tipoSlot;
        // Neither "x" may survive: even panel 99, which is not in the list, must give back two
        // empty texts.
        QString zona = "x", settore = "x";
        const QString pannello = d.getDescrPer(c.serv, c.cod, c.settore, c.tipo, c.zona, zona, settore);
        const std::string caso = QStringLiteral("%1-%2 type %3 zone %4").arg(c.serv).arg(c.cod).arg(c.tipo).arg(c.zona).toStdString();
        EXPECT_EQ(pannello, c.pannello) << caso;
        EXPECT_EQ(settore, c.testoSettore) << caso;
        EXPECT_EQ(zona, c.testoZona) << caso;
    }
}

} // namespace
} // namespace korb
