#include "lines/AdattatoriPeriferiche.h"
#include "lines/BindingPeriferiche.h"
#include "lines/ConfigurazioneLinee.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "tests/lines/LineeDiProva.h"
#include "tests/lines/LinksDiProva.h"
#include "tests/peripherals/LineeFinte.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// The line configuration with the key table and the panel lists over it; panels come from a
// data folder whose panel files are made from the template.
class AdattatoriPerifericheTest : public ::testing::Test {
protected:
    // The two database files are made in the body, thus after `database` was constructed on the
    // same folder: they are there for the calls of the tests, not for that constructor. The checks
    // are EXPECT because the fatal ASSERT forms cannot be used in a constructor.
    AdattatoriPerifericheTest()
        : cfg(links.cartella(), links.impostazioni), vista(cfg),
          database(dati.percorso(), 1, links.impostazioni, orologio), liste(vista, database, serviziListe, nullptr, orologio),
          accesso(liste), chiavi(liste, vista, database, servizi) {
        EXPECT_TRUE(creaDatabase(dati.percorso(DatabasePeriferiche::NomeModello), DatabasePeriferiche::schema(),
                                 Durata::CartellaDati)
                        .ok());
        EXPECT_TRUE(creaDatabase(dati.percorso(ModifichePeriferiche::NomeFile), ModifichePeriferiche::schema(),
                                 Durata::CartellaDati)
                        .ok());
        cfg.WKS.IdHi = 1;
        cfg.WKS.tipoWKS = 1;
    }
    // Returns the line stored in cfg.Seriali, not the local L, so that a test can go on filling
    // its stations. Ids follow the number of lines: the first is 1, the second 2. With 3 stations,
    // five are allocated with IdScheda 11 to 15, and 14 and 15 lie past numSchedini. The tests
    // keep the reference only where no line is added after it.
    Seriale& linea(TipoLinea tipo, int stazioni) {
        Seriale L;
        L.ImpostaTipo(tipo);
        L.IdSeriale = int16_t(cfg.Seriali.Num() + 1);
        L.schedini.ridimensiona(stazioni + 2);   // loaded stations beyond numSchedini are not the line's
        L.numSchedini = int16_t(stazioni);
        for (int s = 1; s <= stazioni + 2; ++s) L.schedini[s].IdScheda = int16_t(10 + s);
        return cfg.Seriali[cfg.Seriali.aggiungi(L)];
    }
    // Stores panel `cod` of server 1 with the given sectors active (-1). It has to run before the
    // lists or keys are loaded, since they read the panel from the database.
    Periferica settori(int16_t cod, std::initializer_list<int> attivi) {
        Periferica P;
        clearperiferica(1, cod, P, links.impostazioni);
        P.Tipo = 1;
        for (int s : attivi) P.Settore[size_t(s)].Attivo = -1;
        EXPECT_TRUE(database.SavePeriferica(P).ok());
        return P;
    }

    // Members are constructed in this order and destroyed in the reverse one, whatever the
    // initialiser list says. The configuration needs the links folder, and the lists need the view
    // and the database, so each must stay below what it refers to.
    test::LinksDiProva links;
    test::CartellaTemporanea dati;
    OrologioFinto orologio;
    ConfigurazioneLinee cfg;
    VistaLineeConfigurazione vista;
    DatabasePeriferiche database;
    test::ServiziChiaviFinti servizi;
    test::ServiziListeFinti serviziListe;
    ListePeriferiche liste;
    AccessoListeConfigurazione accesso;   // after the lists it refers to
    TabellaChiavi chiavi;
};

// Panel 10 is bound both to station 2 of the PAL line and to an entry of the TER station, so its
// removal has to reach both places.
TEST_F(AdattatoriPerifericheTest, KeysLiveInTheStationsOfTheConfiguration) {
    linea(TipoLinea::PAL, 3).schedini[2].CodPeriferica = 10;
    linea(TipoLinea::MON, 1).schedini[1].CodPeriferica = 11;
    Seriale& ter = linea(TipoLinea::TER, 1);
    ter.schedini[1].numPerTerminale = 2;
    ter.schedini[1].listaPerTerminale.ridimensiona(3);
    ter.schedini[1].listaPerTerminale[1] = {12, 1, 3};
    ter.schedini[1].listaPerTerminale[2] = {10, 1, 4};
    ter.schedini[1].listaPerTerminale[3] = {10, 1, 4};   // past numPerTerminale
    // linea() sets no server id on stations; this one makes the station hold panel 1-10, the one
    // saved below.
    cfg.Seriali[1].schedini[2].IdHi = 1;
    settori(10, {3, 6});
    chiavi.LoadSchede();
    chiavi.LoadSchediniPeriferiche();

    // The index is the sector and the value its key: the active sectors 3 and 6 get keys 1 and 2
    // in that order, and the others stay 0.
    EXPECT_EQ(cfg.Seriali[1].schedini[2].chiavi, (std::array<int16_t, 9>{0, 0, 0, 1, 0, 0, 2, 0, 0}));
    EXPECT_EQ(cfg.Seriali[2].schedini[1].chiavi, (std::array<int16_t, 9>{}));
    // These calls take the IdScheda, not the position: 12 is 10 + 2, hence station 2, whose sector
    // 6 has key 2.
    EXPECT_EQ(chiavi.GetKeyPAD(1, 12, 6), 2);
    EXPECT_EQ(chiavi.GetKeyPAD(1, 14, 9), -1);   // a station beyond numSchedini is not looked at
    EXPECT_EQ(chiavi.GetIndPAD(1, 12), QStringLiteral("11111111"));
    EXPECT_EQ(liste.ListaPerOnLine[1].IdxSchedino, 2);

    // Keys go back to 0 but the panel and server ids become -1. In the terminal list just the
    // entry of panel 10 within numPerTerminale is blanked; the equal third entry, past the count,
    // must stay as it is.
    chiavi.TogliPerDaSeriale(1, 10);
    const Schedino& S = cfg.Seriali[1].schedini[2];
    EXPECT_EQ(S.chiavi, (std::array<int16_t, 9>{}));
    EXPECT_EQ(S.CodPeriferica, -1);
    EXPECT_EQ(S.IdHi, -1);
    const auto& voci = ter.schedini[1].listaPerTerminale;
    EXPECT_EQ(voci[1], (PerTerminale{12, 1, 3}));
    EXPECT_EQ(voci[2], (PerTerminale{-1, -1, -1}));
    EXPECT_EQ(voci[3], (PerTerminale{10, 1, 4}));
}

TEST_F(AdattatoriPerifericheTest, TheViewGivesNeutralValuesOutsideTheLinesAndStations) {
    Seriale& L = linea(TipoLinea::MON, 1);
    L.Remoto = -1;
    L.IdHi = 4;
    EXPECT_EQ(vista.TipoDiLinea(1), TipoLinea::MON);
    EXPECT_EQ(vista.RemotoLinea(1), -1);
    EXPECT_EQ(vista.IdHiLinea(1), 4);
    EXPECT_EQ(vista.ServIdProprio(), 1);
    for (auto [l, s] : {std::pair{0, 1}, {2, 1}, {1, 0}, {1, 2}}) {
        SCOPED_TRACE(testing::Message() << l << "/" << s);
        EXPECT_EQ(vista.IdSchedaSchedino(l, s), 0);
        EXPECT_EQ(vista.ChiaveSchedino(l, s, 0), 0);
        vista.ImpostaChiaveSchedino(l, s, 0, 5);
        vista.StaccaSchedino(l, s);
    }
    // A station has nine key places, 0 to 8, so 9 is the first index outside. The write must be
    // dropped, which the all-zero array confirms.
    EXPECT_EQ(vista.ChiaveSchedino(1, 1, 9), 0);
    vista.ImpostaChiaveSchedino(1, 1, 9, 5);
    EXPECT_EQ(L.schedini[1].chiavi, (std::array<int16_t, 9>{}));
    // Still 0 after StaccaSchedino(1, 2): the detach did not touch the station past the count.
    EXPECT_EQ(L.schedini[2].CodPeriferica, 0);
    EXPECT_EQ(vista.TipoDiLinea(3), TipoLinea::Sconosciuto);
}

TEST_F(AdattatoriPerifericheTest, TheBindingsOfLinksReachThePanelLists) {
    links.riga("CfgWKS", {{"IdWKS", 105}});
    links.riga("Config", {{"tipo", "PAL"}, {"IDseriale", 1}});
    links.riga("Controls", {{"ServId", 1}, {"codperiferica", 10}, {"idseriale", 1}, {"idscheda", 3}});
    links.riga("Config", {{"tipo", "TER"}, {"IDseriale", 2}});
    links.riga("Schedini", {{"IdSeriale", 2}, {"IdScheda", 1507}});
    links.riga("terminals", {{"ServId", 1}, {"codperiferica", 10}, {"idscheda", 1507}});
    ASSERT_TRUE(cfg.LoadCfgWKS());
    cfg.LoadSeriali();
    cfg.LoadSchedini();
    cfg.AllocaSchedini();
    settori(10, {1});
    // The total list must be filled before the bindings are read: they write the line and station
    // into its entries, and the terminal entry keeps the panel's position in it, the last 1 of
    // {10, 1, 1}.
    liste.LoadListaTotalePeriferiche();
    ASSERT_EQ(liste.NumTotalePeriferiche(), 1);
    EXPECT_TRUE(LoadControlsCfgSeriale(cfg, accesso));
    EXPECT_TRUE(LoadTerminalControls(cfg, accesso));
    EXPECT_EQ(liste.ListaTotalePeriferiche[1].IdxSeriale, 1);
    EXPECT_EQ(liste.ListaTotalePeriferiche[1].IdxSchedino, 3);
    EXPECT_EQ(cfg.Seriali[2].schedini[1].listaPerTerminale[1], (PerTerminale{10, 1, 1}));
}

// The download asks the links only of the lines and stations of the configuration, and sends
// on a station only what its link takes.
TEST_F(AdattatoriPerifericheTest, TheDownloadSendsOnlyOnAStationOfTheConfiguration) {
    linea(TipoLinea::TER, 2);   // stations 3 and 4 are loaded past numSchedini
    linea(TipoLinea::MON, 0);
    cfg.WKS.IdHi = 3;
    cfg.WKS.IdLo = 2;
    test::LinkRegistrati registrati;
    // Station 1/2 belongs to the configuration but has no link, which separates this refusal from
    // that of 1/3, a station past the count.
    registrati.senzaLink = {{1, 2}};
    InvioStazioniLinee invio(cfg, registrati);
    EXPECT_EQ(invio.IdHiProprio(), 3);
    EXPECT_EQ(invio.IdLoProprio(), 2);

    struct Caso { int16_t linea, stazione; bool inviato; } casi[] = {
        {1, 1, true}, {1, 2, false}, {1, 3, false}, {2, 0, true}, {0, 1, false}, {3, 0, false}, {-1, 0, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.linea << "/" << c.stazione);
        registrati.chiamate.clear();
        EXPECT_EQ(invio.AccettaMessaggi(c.linea, c.stazione), c.inviato);
        EXPECT_EQ(invio.InviaMessaggio(c.linea, c.stazione, "Q030220201045"), c.inviato);
        // A refused message must leave no call at all, and an accepted one exactly one: asking
        // AccettaMessaggi first adds nothing to the record.
        const QStringList attese = c.inviato ? QStringList{QStringLiteral("%1/%2 Invia(Q030220201045)").arg(c.linea).arg(c.stazione)}
                                             : QStringList{};
        EXPECT_EQ(registrati.chiamate, attese);
    }
}

// A binding goes to Links.mdb and then to both lists; one the file refuses leaves the lists
// as the file holds them, and is reported.
TEST_F(AdattatoriPerifericheTest, ABindingIsStoredThenRecordedAndARefusedOneChangesNothing) {
    linea(TipoLinea::PAL, 3);
    Periferica P;
    clearperiferica(1, 20, P, links.impostazioni);
    liste.UpdateListaTotalePeriferiche(P, -1);
    liste.NewPerOnLine(P);
    // Line and station from the total list, then from the on-line list, so that a change made in
    // just one of them shows.
    auto legame = [&] {
        const Periferica& T = liste.ListaTotalePeriferiche[1];
        const Periferica& L = liste.ListaPerOnLine[1];
        return QStringLiteral("%1/%2 %3/%4").arg(T.IdxSeriale).arg(T.IdxSchedino).arg(L.IdxSeriale).arg(L.IdxSchedino);
    };
    auto controls = [&] { return links.righe("SELECT ServId, codperiferica, idseriale, idscheda FROM Controls ORDER BY rowid"); };

    ASSERT_TRUE(RegSchedinoPeriferica(cfg, liste, 1, 20, 1, 2));
    EXPECT_EQ(legame(), "1/2 1/2");
    const QStringList riga = controls();
    ASSERT_EQ(riga.size(), 1);

    // The first binding left a row for the panel, so binding it again updates that row and the
    // trigger aborts it. Station 3 is a valid one, so in that case the refusal comes from the file
    // alone.
    links.eseguiSql("CREATE TRIGGER rifiuta BEFORE UPDATE ON Controls BEGIN SELECT RAISE(ABORT, 'refused'); END");
    struct Caso {
        int16_t linea, schedino;
        const char* perche;
    } casi[] = {{1, 3, "the file refuses the row"}, {5, 1, "no such line"}};
    for (const Caso& c : casi) {
        // A new capture for each case, so that the count of 1 belongs to that case.
        test::CatturaLog log;
        EXPECT_FALSE(RegSchedinoPeriferica(cfg, liste, 1, 20, c.linea, c.schedino)) << c.perche;
        EXPECT_EQ(log.conta("Error saving controls links"), 1) << c.perche;
        EXPECT_EQ(legame(), "1/2 1/2") << c.perche;
        EXPECT_EQ(controls(), riga) << c.perche;
    }
}

} // namespace
} // namespace korb
