// A server's terminal line as the workstation starts it and its owners change it, with a
// simulated local terminal on loopback in the same process.
#include "app/Postazione.h"
#include "peripherals/ListaChiavi.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/TerminaleSimulato.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

TEST(TerminaliPostazione, APanelDeletedFromATerminalsAssignmentsSendsItsListAgain) {
    test::CartellaTemporanea dir;
    test::PseudoTerminale pty;
    ASSERT_TRUE(pty.aperto());
    test::ConfigurazioneProva c;
    c.servId = 1;
    c.numero = 0;
    c.ricevitori = {{1, pty.dispositivo(), {{3, {7, 0, 8, "Banca centrale"}}, {4, {8, 0, 8, "Museo civico"}}}}};
    c.ter = {{2, {{2, QStringLiteral("Sala controllo"), {7, 8}}}}};
    c.parametri = {{1, 0}, {8, 0}};   // no receiver-bus polling, no main tick
    c.scostamentoPorte = test::ScostamentoLibero({1502});
    ASSERT_GT(c.scostamentoPorte, 0);
    ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
    auto p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
    ASSERT_TRUE(p->Avvia());
    const test::Proprietari o = test::Di(*p);

    test::TerminaleSimulato t(1, 2, 1502, c.scostamentoPorte, c.chiaveLink);
    ASSERT_TRUE(t.avvia());
    ASSERT_TRUE(t.aspetta(6, 20000));
    EXPECT_EQ(t.ricevuti.mid(0, 3), (QList<QByteArray>{"Q010011600000", "Q010014200000", "L091"}));
    EXPECT_EQ(t.ricevuti.last(), "L093");
    ASSERT_EQ(o.linee.linee.Seriali[2].schedini[1].operatoreLoggato, -1);

    // The panel leaves its lines: the terminal's list goes again without it.
    o.periferiche.chiavi->TogliPerDaSeriale(1, 7);
    ASSERT_TRUE(t.aspetta(9, 5000));
    const QList<QByteArray> lista = t.ricevuti.mid(6);
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista[0], "L091");
    EXPECT_TRUE(lista[1].startsWith("L09201008")) << lista[1].constData();
    EXPECT_EQ(lista[2], "L093");
}

} // namespace
} // namespace korb
