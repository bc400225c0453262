/*
 * Checks how the rows of Controls and terminals become bindings on the stations. Each test writes
 * its lines and rows to the links file, loads the configuration with Carica and runs a loader
 * against ListeFinte, which records what the panel lists are told and answers where a panel stands
 * in them. The results are then read from the stations, the recorded calls and the log. Lines are
 * addressed by their place in the load order, which often differs from their IDseriale.
 */
#include "lines/BindingPeriferiche.h"
#include "lines/ConfigurazioneLinee.h"
#include "tests/lines/LinksDiProva.h"

#include <QMap>
#include <QPair>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::LinksDiProva;

// The panel lists as the bindings see them: calls recorded, indexes looked up in a map.
class ListeFinte : public AccessoListePeriferiche {
public:
    void SetLineaPeriferica(int16_t ServId, int16_t CodPeriferica, int16_t linea, int16_t schedino) override {
        chiamate << QStringLiteral("%1-%2:%3/%4").arg(ServId).arg(CodPeriferica).arg(linea).arg(schedino);
    }
    // 0 stands for a panel that is not in the list, as list positions start from 1.
    int16_t IndiceListaTotale(int16_t ServId, int16_t CodPeriferica) const override {
        return indici.value({ServId, CodPeriferica}, 0);
    }

    QStringList chiamate;
    QMap<QPair<int, int>, int16_t> indici;
};

// The order of `linee` matters: it gives the index in cfg.Seriali, whatever the ids are.
void Linee(LinksDiProva& links, std::initializer_list<std::pair<const char*, int>> linee) {
    links.riga("CfgWKS", {{"IdWKS", 205}});
    for (const auto& [tipo, id] : linee) links.riga("Config", {{"tipo", tipo}, {"IDseriale", id}});
}

// Brings the lines and stations into memory, which must come before a loader looks for a station.
// A failed ASSERT leaves this function only, not the test that called it.
void Carica(ConfigurazioneLinee& cfg) {
    ASSERT_TRUE(cfg.LoadCfgWKS());
    cfg.LoadSeriali();
    cfg.LoadSchedini();
    cfg.AllocaSchedini();
}

TEST(LoadControlsCfgSeriale, BindsStationsOfPanelLinesOnly) {
    LinksDiProva links;
    Linee(links, {{"PAL", 1}, {"MON", 2}, {"TER", 3}, {"PAD", 4}, {"SCH", 5}, {"TCP", 6}, {"TTV", 7}, {"TLV", 8}, {"DIR", 9},
                  {"REL", 10}});
    for (auto [linea, scheda] : {std::pair{2, 1}, {3, 1507}, {4, 21}, {6, 5}, {7, 6}, {8, 7}})
        links.riga("Schedini", {{"IdSeriale", linea}, {"IdScheda", scheda}});
    struct Riga {
        int ServId, cod, idseriale, idscheda;
    };
    for (const Riga& r : {Riga{1, 101, 1, 3}, {1, 102, 2, 1}, {1, 103, 3, 1507}, {3, 104, 4, 21}, {1, 105, 5, 2},
                          {1, 106, 6, 5}, {1, 107, 7, 6}, {1, 108, 8, 7}, {1, 109, 9, 1}, {1, 110, 10, 1},
                          {1, 111, 0, 3}, {1, 112, 4, 99}, {1, 113, 42, 1}})
        links.riga("Controls", {{"ServId", r.ServId}, {"codperiferica", r.cod}, {"idseriale", r.idseriale}, {"idscheda", r.idscheda}});
    ConfigurazioneLinee cfg(links.cartella(), links.impostazioni);
    Carica(cfg);
    test::CatturaLog log;
    ListeFinte liste;
    EXPECT_TRUE(LoadControlsCfgSeriale(cfg, liste)) << log.riassunto().toStdString();

    EXPECT_EQ(liste.chiamate,
              (QStringList{"1-101:1/3", "3-104:4/1", "1-105:5/2", "1-106:6/1", "1-107:7/1", "1-108:8/1", "1-109:9/1"}));
    // A binding also writes the panel's server into IdHi, as 3 for panel 104. Stations left
    // unbound keep the value from the loading of the lines: 2 on the PAL and MON lines, 15 for the
    // TER station 1507.
    const struct {
        int linea, stazione, CodPeriferica, IdHi;
    } stazioni[] = {{1, 3, 101, 1}, {1, 4, 0, 2}, {2, 1, 0, 2}, {3, 1, 0, 15}, {4, 1, 104, 3}, {5, 2, 105, 1}, {9, 1, 109, 1}};
    for (const auto& s : stazioni) {
        const Schedino& S = cfg.Seriali[s.linea].schedini[s.stazione];
        EXPECT_EQ(S.CodPeriferica, s.CodPeriferica) << "line " << s.linea;
        EXPECT_EQ(S.IdHi, s.IdHi) << "line " << s.linea;
    }
}

TEST(LoadControlsCfgSeriale, ALaterRowTakesTheStationAndBadRowsAreSkipped) {
    LinksDiProva links;
    Linee(links, {{"PAD", 4}, {"PAD", 4}, {"PAL", 1}});
    links.riga("Schedini", {{"IdSeriale", 4}, {"IdScheda", 21}});
    links.riga("Controls", {{"ServId", 1}, {"codperiferica", 201}, {"idseriale", 1}, {"idscheda", 5}});
    links.riga("Controls", {{"ServId", 2}, {"codperiferica", 202}, {"idseriale", 1}, {"idscheda", 5}});
    links.riga("Controls", {{"ServId", 1}, {"codperiferica", 203}, {"idseriale", 4}, {"idscheda", 21}});
    // The server id is no number, so this row alone fails. The load returns false, but the row
    // after it must still be bound.
    links.riga("Controls", {{"ServId", "x"}, {"codperiferica", 204}, {"idseriale", 1}, {"idscheda", 6}});
    links.riga("Controls", {{"ServId", 1}, {"codperiferica", 205}, {"idseriale", 1}, {"idscheda", 7}});
    ConfigurazioneLinee cfg(links.cartella(), links.impostazioni);
    Carica(cfg);
    test::CatturaLog log;
    ListeFinte liste;
    EXPECT_FALSE(LoadControlsCfgSeriale(cfg, liste));

    // Panel 201 is recorded on no station once 202 has its station; the stations of the
    // doubled line id are the later line's, and so is the binding.
    EXPECT_EQ(liste.chiamate, (QStringList{"1-201:3/5", "1-201:0/0", "2-202:3/5", "1-203:2/1", "1-205:3/7"}));
    EXPECT_EQ(cfg.Seriali[3].schedini[5].CodPeriferica, 202);
    EXPECT_EQ(cfg.Seriali[3].schedini[5].IdHi, 2);
    EXPECT_EQ(cfg.Seriali[3].schedini[6].CodPeriferica, 0);
    EXPECT_EQ(cfg.Seriali[2].schedini[1].CodPeriferica, 203);
    // One error for the whole load; its detail names the bad row, counted from 1.
    EXPECT_EQ(log.conta("errore LoadControlsCfgSeriale"), 1) << log.riassunto().toStdString();
    bool dettaglio = false;
    for (const auto& v : log.voci()) dettaglio |= v.testo.contains("Controls row 4: servid 'x'");
    EXPECT_TRUE(dettaglio) << log.riassunto().toStdString();
}

TEST(LoadTerminalControls, FillsTheStationsOfTheFirstTerLine) {
    LinksDiProva links;
    Linee(links, {{"PAD", 1}, {"TER", 3}, {"TER", 13}});
    for (auto [linea, scheda] : {std::pair{3, 1507}, {3, 1508}, {13, 1507}, {13, 1509}})
        links.riga("Schedini", {{"IdSeriale", linea}, {"IdScheda", scheda}});
    struct Riga {
        int ServId, cod, idscheda;
    };
    for (const Riga& r : {Riga{1, 10, 1507}, {2, 11, 1507}, {1, 12, 1600}, {1, 13, 1508}, {1, 14, 1509}})
        links.riga("terminals", {{"ServId", r.ServId}, {"codperiferica", r.cod}, {"idscheda", r.idscheda}});
    ConfigurazioneLinee cfg(links.cartella(), links.impostazioni);
    Carica(cfg);
    test::CatturaLog log;
    ListeFinte liste;
    // Panel 2-11 is left out on purpose. Panel 14 is known to the lists, so its absence from the
    // stations can come only from its line.
    liste.indici = {{{1, 10}, 4}, {{1, 13}, 7}, {{1, 14}, 9}};
    EXPECT_TRUE(LoadTerminalControls(cfg, liste)) << log.riassunto().toStdString();

    // Reads no further than numPerTerminale, so an entry that was written but not counted would
    // not appear.
    auto voci = [&](int linea, int stazione) {
        const Schedino& S = cfg.Seriali[linea].schedini[stazione];
        QStringList out;
        for (int k = 1; k <= S.numPerTerminale; ++k) {
            const PerTerminale& e = S.listaPerTerminale[k];
            out << QStringLiteral("%1/%2/%3").arg(e.CodPeriferica).arg(e.ServId).arg(e.IdxTotale);
        }
        return out;
    };
    EXPECT_EQ(voci(2, 1), (QStringList{"10/1/4", "0/0/0"}));   // panel 2-11 is in no list: counted, all zeros
    EXPECT_EQ(voci(2, 2), QStringList{"13/1/7"});
    EXPECT_EQ(voci(3, 1), QStringList{});
    EXPECT_EQ(voci(3, 2), QStringList{});
    // Terminal entries are kept on the station alone: the lists are asked for a position but told
    // of no line.
    EXPECT_TRUE(liste.chiamate.isEmpty());
}

TEST(Binding, AMissingLinksFileLeavesEveryStationUnbound) {
    LinksDiProva links;
    Linee(links, {{"PAL", 1}, {"TER", 3}});
    links.riga("Schedini", {{"IdSeriale", 3}, {"IdScheda", 1507}});
    ConfigurazioneLinee cfg(links.cartella(), links.impostazioni);
    Carica(cfg);
    // Removed only after Carica, so that the lines and stations exist in memory and the loaders
    // themselves meet the missing file.
    ASSERT_TRUE(QFile::remove(links.file()));
    test::CatturaLog log;
    ListeFinte liste;
    EXPECT_FALSE(LoadControlsCfgSeriale(cfg, liste));
    EXPECT_FALSE(LoadTerminalControls(cfg, liste));
    EXPECT_EQ(log.conta("errore LoadControlsCfgSeriale"), 1);
    EXPECT_EQ(log.conta("errore LoadTerminalControls"), 1);
    EXPECT_TRUE(liste.chiamate.isEmpty());
    // The PAL line has its stations even without Schedini rows, and none may be left half bound by
    // the failed load.
    for (int i = 1; i <= 31; ++i) EXPECT_EQ(cfg.Seriali[1].schedini[i].CodPeriferica, 0);
    EXPECT_EQ(cfg.Seriali[2].schedini[1].numPerTerminale, 0);
}

} // namespace
} // namespace korb
