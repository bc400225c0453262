// The test configuration writer, read back by a workstation started on what it wrote: the
// workstation row, the lines with their boards and stations, every panel kind with its zones,
// the parameters, the event filters and the platform settings.
#include "app/Postazione.h"
#include "lines/FrmComm.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/Periferica.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and log
// capture. A Postazione declared inside a test body is destroyed before these members, which keeps
// the folder in place for as long as the workstation uses it.
class ConfigurazioneScritta : public ::testing::Test {
protected:
    test::CartellaTemporanea dir;
    test::CatturaLog log;
};

TEST_F(ConfigurazioneScritta, AWorkstationStartedOnItFindsEveryLinePanelZoneAndSetting) {
    test::ConfigurazioneProva c;
    // The workstation id checked below combines these two: 3 * 100 + 4 = 304.
    c.servId = 3;
    c.numero = 4;
    // Each line gives its number, its device and its boards, and each board carries a panel as
    // code, type, zones and description. Panel 10 also requires acknowledgement and panel 11 has
    // two sectors. The second line ends with port number 9, so line number and port number differ
    // and a mix-up between them would show.
    c.ricevitori = {{1, dir.percorso("porta1"), {{5, {10, 0, 12, "Tipo zero", true}}, {6, {11, 1, 4, "Tipo uno", false, 2}}}},
                    {2, dir.percorso("porta9"), {{7, {12, 3, 10, "Modulare"}}}, "Secondo ricevitore", 9}};
    c.tcp = {{3, {{40, {20, 0, 2, "Filiale"}, "Stazione filiale"}}}};
    c.scostamentoPorte = 30000;
    c.parametri = {{1, 25}, {8, 40}, {11, 5000}};
    c.popup = false;
    c.impostazioni = {{"Stampante1", ""}};
    // The folder must be complete before the Postazione below is started on it.
    const Esito e = test::ScriviConfigurazione(c, dir.percorso());
    ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    // The port is the offset plus 1000 plus the board number: 30000 + 1000 + 40 = 31040.
    EXPECT_EQ(test::PortaStazione(c, 40), 31040);

    Postazione p(test::OpzioniProva(dir.percorso()));
    ASSERT_TRUE(p.Avvia()) << log.riassunto().toStdString();
    const test::Proprietari o = test::Di(p);
    EXPECT_EQ(log.conta("Error loading Parametri"), 0) << log.riassunto().toStdString();

    EXPECT_EQ(o.linee.linee.WKS.IdWKS, 304);
    EXPECT_EQ(o.linee.linee.WKS.IdHi, 3);
    EXPECT_EQ(o.base.cfg.Parametri.valore(1), 25);
    EXPECT_EQ(o.base.cfg.Parametri.valore(8), 40);
    EXPECT_EQ(o.base.cfg.Parametri.valore(11), 5000);
    // Parameter 12 is not among those set above, so this checks a value the test did not supply.
    EXPECT_EQ(o.base.cfg.Parametri.valore(12), 60000);
    EXPECT_EQ(o.base.impostazioni.ScostamentoPorte(), 30000);
    EXPECT_EQ(o.base.impostazioni.ChiaveLinkPredefinita(), c.chiaveLink);
    EXPECT_FALSE(o.base.impostazioni.Audio());
    EXPECT_EQ(o.base.impostazioni.PortaSeriale(1), dir.percorso("porta1"));
    EXPECT_EQ(o.base.impostazioni.PortaSeriale(9), dir.percorso("porta9"));
    EXPECT_EQ(o.base.impostazioni.Stampante(1), "");
    // The zero in MessEv goes with popup = false above. StampaEv is only compared with zero, so
    // any non-zero value passes.
    for (int t : {1, 12, 14, 55}) {
        EXPECT_EQ(o.base.FiltriEventi.AttivaEv[size_t(t)], 1) << t;
        EXPECT_EQ(o.base.FiltriEventi.MessEv[size_t(t)], 0) << t;
        EXPECT_NE(o.base.FiltriEventi.StampaEv[size_t(t)], 0) << t;
    }

    ASSERT_EQ(o.linee.comm->StatoSeriali.Num(), 3);
    EXPECT_EQ(o.linee.comm->TipoDiLinea(1), TipoLinea::PAL);
    EXPECT_EQ(o.linee.comm->TipoDiLinea(2), TipoLinea::PAL);
    EXPECT_EQ(o.linee.comm->TipoDiLinea(3), TipoLinea::TCP);
    EXPECT_EQ(o.linee.linee.Seriali[2].Porta, 9);
    EXPECT_EQ(o.linee.comm->StatoSeriali[1].numPerif, 2);
    EXPECT_EQ(o.linee.comm->StatoSeriali[2].numPerif, 1);
    EXPECT_EQ(o.linee.comm->StatoSeriali[3].numPerif, 1);

    struct Atteso {
        int16_t linea, scheda, codice, tipo, zone;
        const char* descrizione;
        int16_t ack;
    };
    // The expected acknowledgement is -1 where the configuration said true, so a comparison with 1
    // would fail.
    for (const Atteso& a : {Atteso{1, 5, 10, 0, 12, "Tipo zero", -1}, Atteso{1, 6, 11, 1, 4, "Tipo uno", 0},
                            Atteso{2, 7, 12, 3, 10, "Modulare", 0}, Atteso{3, 40, 20, 0, 2, "Filiale", 0}}) {
        // A sector panel is looked up by its first sector, any other panel by sector 0.
        const int16_t k = o.periferiche.chiavi->GetKeyPAD(a.linea, a.scheda, IsCentraleASettori(a.tipo) ? 1 : 0);
        ASSERT_GE(k, 1) << a.codice;
        const int16_t idx = o.periferiche.liste->GetIdxPerOnLine(3, a.codice);
        // The index is used as a list position next, so a failed lookup has to end the test here.
        ASSERT_GE(idx, 1) << a.codice;
        const Periferica& P = o.periferiche.liste->ListaPerOnLine[idx];
        EXPECT_EQ(P.Tipo, a.tipo) << a.codice;
        EXPECT_EQ(P.Descrizione, a.descrizione) << a.codice;
        if (GetNumSlot(a.tipo) == 0) {
            // The zone count must hold before the loop indexes zones from 1 to a.zone.
            ASSERT_EQ(P.NumSensori, a.zone) << a.codice;
            for (int16_t z = 1; z <= a.zone; ++z) {
                EXPECT_EQ(P.Sensori[z].NTipo, 0) << a.codice << " zone " << z;
                EXPECT_EQ(P.Sensori[z].Descrizione, QStringLiteral("Zona %1").arg(z));
                EXPECT_EQ(P.Sensori[z].RichiestoAck, a.ack) << a.codice << " zone " << z;
            }
        } else {
            // Ten zones of a modular panel: the eight direct lines of slot 1, two of slot 2.
            EXPECT_EQ(P.NumSlot, 7);
            for (int l = 1; l <= NumSensoriDiretti; ++l) EXPECT_EQ(P.Slot[1].SensoriDiretti[size_t(l)].NTipo, 0) << l;
            EXPECT_EQ(P.Slot[2].SensoriDiretti[2].NTipo, 0);
            EXPECT_EQ(P.Slot[2].SensoriDiretti[3].NTipo, -1);
        }
    }
    EXPECT_EQ(o.linee.linee.Seriali[3].schedini[1].Descrizione, "Stazione filiale");
    // The sector panel's second sector is a key of its own; sector 3 is not active.
    EXPECT_GE(o.periferiche.chiavi->GetKeyPAD(1, 6, 2), 1);
    EXPECT_NE(o.periferiche.chiavi->GetKeyPAD(1, 6, 2), o.periferiche.chiavi->GetKeyPAD(1, 6, 1));
    // A sector without a key yields -1, which is why the lookups above require at least 1.
    EXPECT_EQ(o.periferiche.chiavi->GetKeyPAD(1, 6, 3), -1);
}

TEST_F(ConfigurazioneScritta, AFolderThatHoldsAnInstallationAlreadyIsRefused) {
    test::ConfigurazioneProva c;
    ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
    // The first write succeeded with the same configuration, so only the folder's contents can
    // explain a refusal now.
    const Esito e = test::ScriviConfigurazione(c, dir.percorso());
    EXPECT_FALSE(e.ok());
    EXPECT_TRUE(e.descrizione.contains("installing")) << e.descrizione.toStdString();
}

} // namespace
} // namespace korb
