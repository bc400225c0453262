// A stored panel is announced to the terminals over the network link, only by a workstation
// that has the network and terminal lines and is no terminal itself.
#include "app/Postazione.h"
#include "lines/ModuloLinee.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/LinkRete.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// Starts one workstation per case in its own folder and compares AnnunciModifiche with the
// expected answer. Where announcing is on, it also follows one change down to the network link.
TEST(AnnunciPeriferiche, OnlyAWorkstationWithTheNetworkAndTerminalLinesThatIsNoTerminalAnnounces) {
    struct Caso {
        const char* nome;
        int16_t ruolo;
        QStringList tipi;
        bool annuncia;
    };
    // The local terminal has a TER line just as the stand-alone workstation does, yet must not
    // announce: the line alone is not enough.
    const Caso casi[] = {
        {"server with a terminal line", 1, {"PAL", "TER"}, true},
        {"stand-alone with a terminal line", 0, {"TER"}, true},
        {"server without a terminal line", 1, {"PAL", "TCP"}, false},
        {"server without the network", 1, {"PAL"}, false},
        {"local terminal", 3, {"TER", "MON"}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        test::CartellaTemporanea dir;
        test::ConfigurazioneProva conf;
        conf.tipoWKS = c.ruolo;
        conf.parametri = {{1, 20}, {8, 0}};
        // The ports are mapped to names inside the temporary folder, so the test does not depend
        // on the serial devices of the machine.
        for (int n = 1; n <= 3; ++n)
            conf.impostazioni[QStringLiteral("PortaSeriale%1").arg(n)] = dir.percorso(QStringLiteral("nessuna%1").arg(n));
        ASSERT_TRUE(test::ScriviConfigurazione(conf, dir.percorso()).ok());
        for (int i = 0; i < c.tipi.size(); ++i)
            ASSERT_TRUE(test::EseguiSql(dir.percorso(), "Links.mdb",
                                        "INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, Baude, Parita, DataBit, "
                                        "StopBit, TimeOut) VALUES (?, ?, ?, ?, '9600', 'n', '8', '1', 5)",
                                        {c.tipi[i], c.tipi[i] + QStringLiteral(" line"), 7 + i, i + 1})
                            .ok());
        Postazione p(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p.Avvia());
        ModuloLinee& linee = test::Di(p).linee;
        EXPECT_EQ(linee.AnnunciModifiche(), c.annuncia);
        if (!c.annuncia) continue;

        // The change reaches the network link, which refuses a stamp of the wrong shape.
        ASSERT_NE(linee.LinkRete, nullptr);
        // Capturing starts after the workstation is up, so entries logged during the start do not
        // count below.
        test::CatturaLog log;
        Periferica P;
        P.ServId = 1;
        P.CodPeriferica = 12;
        // This stamp is the one to be refused. The refusal leaves a log entry naming server 1 and
        // panel 12, which proves the call arrived without needing a peer on the network.
        P.UltimaModifica = "09:05";
        linee.AnnunciaModifica(P);
        ASSERT_EQ(log.voci().size(), 1);
        EXPECT_TRUE(log.voci().front().testo.startsWith("clsLinkRete.AnnunciaModifica: panel 1-12")) << log.riassunto().toStdString();
    }
}

} // namespace
} // namespace korb
