/*
 * Checks how the line configuration (workstation, serial lines and their stations) is read from
 * its database, written back, copied for editing and turned into titles. In the loader tests, rows
 * go in through LinksDiProva, a ConfigurazioneLinee is built on that folder, LoadSeriali runs
 * before LoadSchedini because stations attach to lines already in memory, and the result is
 * compared with values worked out by hand. Whole stations are compared as text through Firma, with
 * expected ones built from StazionePiena or Azzerato. Lines and stations are indexed from 1 in
 * memory, and that index is separate from the ids stored in the tables.
 */
#include "base/Configurazione.h"
#include "base/ModuloBase.h"
#include "base/Routine.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/ModuloLinee.h"
#include "tests/lines/LinksDiProva.h"
#include "tests/support/InstallaModulo.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::LinksDiProva;

// Every field of a station as one readable text, so that a mismatch shows which field.
std::string Firma(const Schedino& S) {
    // Comparisons see only what is listed here, so a field added to Schedino must be added too, or
    // a wrong value in it would pass unnoticed in the tests that compare stations this way.
    QStringList p;
    auto n = [&](const char* nome, int v) { p << QStringLiteral("%1=%2").arg(nome).arg(v); };
    auto t = [&](const char* nome, const QString& v) { p << QStringLiteral("%1='%2'").arg(nome, v); };
    n("CodPeriferica", S.CodPeriferica);
    for (int i = 0; i < 9; ++i) n("chiave", S.chiavi[size_t(i)]);
    t("Descrizione", S.Descrizione);
    n("IdSeriale", S.IdSeriale);
    n("IdScheda", S.IdScheda);
    t("IndPAD", S.IndPAD);
    n("IdHi", S.IdHi);
    n("IdLo", S.IdLo);
    for (int i = 0; i < 4; ++i) n("SA", S.SA[size_t(i)]);
    t("IP", S.IP);
    n("porta", S.porta);
    n("Remoto", S.Remoto);
    n("abilitato", S.abilitato);
    n("connesso", S.connesso);
    n("stato", S.stato);
    n("occupato", S.occupato);
    n("timeout", S.timeout);
    n("numPerTerminale", S.numPerTerminale);
    // Walks the whole list instead of stopping at numPerTerminale, so leftover entries show up
    // even when the count is right.
    for (const PerTerminale& e : S.listaPerTerminale)
        p << QStringLiteral("voce=%1/%2/%3").arg(e.CodPeriferica).arg(e.ServId).arg(e.IdxTotale);
    n("operatoreLoggato", S.operatoreLoggato);
    t("codOperatore", S.codOperatore);
    t("pwdOperatore", S.pwdOperatore);
    t("FiltroEventi", S.FiltroEventi);
    n("richiesto", S.richiesto);
    n("aggiornato", S.aggiornato);
    t("timbro", S.timbro);
    n("livello", S.livello);
    n("conferma", S.conferma);
    t("MK", S.MK);
    // Only the presence of a link is printed. A test that cares which link it is must compare the
    // pointers itself, as the ClearSchedino test does.
    p << QStringLiteral("linkRete=%1").arg(S.linkRete ? "set" : "none");
    return p.join(' ').toStdString();
}

// A link object that is only compared by address: the link classes live elsewhere.
std::shared_ptr<clsLinkRete> LinkFinto() {
    // The static owner gives the same address on every call, so two results compare equal. The
    // aliasing constructor shares ownership of the int while pointing at it as a clsLinkRete, so
    // the int is what gets destroyed and the link class need not be complete. The pointer must not
    // be dereferenced.
    static const auto proprietario = std::make_shared<int>(0);
    return std::shared_ptr<clsLinkRete>(proprietario, reinterpret_cast<clsLinkRete*>(proprietario.get()));
}

// Gives the fields values that stand apart from the cleared ones, so that a test can tell a reset
// field from a kept or copied one. For example abilitato is 0 here because ClearSchedino sets it
// to -1, and numPerTerminale is 2 to agree with the two entries added to the list.
Schedino StazionePiena() {
    Schedino S;
    S.CodPeriferica = 12;
    S.chiavi.fill(7);
    S.Descrizione = "Banca";
    S.IdSeriale = 3;
    S.IdScheda = 4;
    S.IndPAD = "2220001";
    S.IdHi = 5;
    S.IdLo = 6;
    S.SA = {10, 0, 0, 4};
    S.IP = "10.0.0.4";
    S.porta = 1004;
    S.Remoto = -1;
    S.abilitato = 0;
    S.connesso = -1;
    S.stato = 3;
    S.occupato = -1;
    S.timeout = 2;
    S.numPerTerminale = 2;
    S.listaPerTerminale.svuota();
    S.listaPerTerminale.aggiungi({21, 1, 4});
    S.listaPerTerminale.aggiungi({22, 2, 5});
    S.operatoreLoggato = -1;
    S.codOperatore = "0042";
    S.pwdOperatore = "segreta";
    S.FiltroEventi = "0101";
    S.richiesto = -1;
    S.aggiornato = -1;
    S.timbro = "12:3401022020";
    S.livello = 2;
    S.conferma = -1;
    S.MK = "chiave";
    S.linkRete = LinkFinto();
    return S;
}

// The station AllocaSchedini or LoadSchedini starts from.
Schedino Azzerato(int16_t IdSeriale, int16_t IdScheda, int16_t IdHi, int16_t IdLo) {
    Schedino S;
    // Clearing has to come first: ClearSchedino also resets the four ids, so setting them earlier
    // would lose them.
    ClearSchedino(S);
    S.IdSeriale = IdSeriale;
    S.IdScheda = IdScheda;
    S.IdHi = IdHi;
    S.IdLo = IdLo;
    return S;
}

// Matches a fragment anywhere in an entry, so a test can look for the row detail without repeating
// the full wording of the message.
bool NelLog(const test::CatturaLog& log, const QString& parte) {
    for (const auto& v : log.voci())
        if (v.testo.contains(parte)) return true;
    return false;
}

// An invalid QVariant stands for a database Null, which lets a test set a column to Null
// explicitly instead of leaving it out of the row.
QVariant Nullo() { return QVariant(); }

// Starts from a filled station so that both effects are visible: fields that go back to their
// defaults, and the operator, level, confirmation, key and link that must survive. The expected
// station begins as a new Schedino, so a field not set by hand below must come out of
// ClearSchedino with its initial value.
TEST(ClearSchedino, SetsTheDefaultsAndKeepsOperatorKeyAndLink) {
    Schedino S = StazionePiena();
    ClearSchedino(S);
    Schedino atteso;   // the defaults, by hand
    atteso.CodPeriferica = 0;
    atteso.chiavi.fill(0);
    atteso.Descrizione = "";
    atteso.IndPAD = "11111111";
    atteso.SA = {255, 255, 255, 255};
    atteso.IP = "255.255.255.255";
    atteso.porta = 1001;
    atteso.abilitato = -1;
    atteso.timeout = 10;
    atteso.numPerTerminale = 0;
    atteso.listaPerTerminale.aggiungi({0, 0, 0});   // cut to one empty entry
    atteso.FiltroEventi = "1";
    atteso.timbro = "00:0000000000";
    atteso.operatoreLoggato = -1;                    // kept
    atteso.codOperatore = "0042";
    atteso.pwdOperatore = "segreta";
    atteso.livello = 2;
    atteso.conferma = -1;
    atteso.MK = "chiave";
    atteso.linkRete = LinkFinto();
    EXPECT_EQ(Firma(S), Firma(atteso));
    // Firma reports the link only as set or none, so this checks that it is still the same object.
    EXPECT_EQ(S.linkRete, LinkFinto());
}

// Each case loads one CfgWKS row, or none at all. An empty table is not an error: the load still
// succeeds and gives workstation 10.
TEST(LoadCfgWKS, ReadsTheFirstRowOrTheEmptyTableValues) {
    struct Caso {
        const char* nome;
        Campi riga;   // empty: no row
        QString Descrizione, DBPath;
        int IdWKS, IdHi, IdLo, tipoWKS;
        QString MK;
    };
    // IdWKS splits into hundreds and remainder: 1507 gives IdHi 15 and IdLo 7, 205 gives 2 and 5,
    // and the default 10 gives 0 and 10. DBPath is trimmed, gets forward slashes and ends in
    // exactly one slash, but a blank path stays empty instead of becoming the root folder.
    // Descrizione keeps its outer spaces. The key is stored encoded and loaded decoded, and a Null
    // or absent key gives a fixed default.
    const std::vector<Caso> casi{
        {"empty table", {}, "", "", 10, 0, 10, 0, ""},
        {"full row",
         {{"Descrizione", " Centrale nord "}, {"DBPath", "  C:\\Korb\\dati "}, {"IdWKS", 1507}, {"tipoWKS", 1},
          {"livello", 2}, {"conferma", -1}, {"MK", CodificaPassword("s3greta")}},
         " Centrale nord ", "C:/Korb/dati/", 1507, 15, 7, 1, "s3greta"},
        {"Null texts and key",
         {{"Descrizione", Nullo()}, {"DBPath", Nullo()}, {"IdWKS", 205}, {"tipoWKS", 3}, {"MK", Nullo()}},
         "", "", 205, 2, 5, 3, "90517362"},
        {"folder with its slash", {{"DBPath", "/srv/korb/"}, {"IdWKS", 101}}, "", "/srv/korb/", 101, 1, 1, 0, "90517362"},
        {"blank folder", {{"DBPath", "   "}, {"IdWKS", 101}}, "", "", 101, 1, 1, 0, "90517362"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        LinksDiProva links;
        if (!c.riga.isEmpty()) {
            links.riga("CfgWKS", c.riga);
            // The second row has values no case expects, so reading past the first row, or letting
            // the last one win, would fail the test.
            links.riga("CfgWKS", {{"Descrizione", "second row"}, {"IdWKS", 9999}});
        }
        test::CatturaLog log;
        ConfigurazioneLinee cfg(links.cartella(), links.impostazioni);
        EXPECT_TRUE(cfg.LoadCfgWKS()) << log.riassunto().toStdString();
        EXPECT_EQ(cfg.WKS.Descrizione, c.Descrizione);
        EXPECT_EQ(cfg.WKS.DBPath, c.DBPath);
        EXPECT_EQ(cfg.WKS.IdWKS, c.IdWKS);
        EXPECT_EQ(cfg.WKS.IdHi, c.IdHi);
        EXPECT_EQ(cfg.WKS.IdLo, c.IdLo);
        EXPECT_EQ(cfg.WKS.tipoWKS, c.tipoWKS);
        EXPECT_EQ(cfg.WKS.MK, c.MK);
    }
}

// Unlike the workstation's description, a line's Descrizione and Baude are trimmed. The three rows
// cover a full line, one with Nulls and negative numbers, and one with most columns left out.
TEST(LoadSeriali, ReadsEachLineWithItsDefaults) {
    LinksDiProva links;
    links.riga("CfgWKS", {{"IdWKS", 205}});
    links.riga("Config", {{"tipo", "PAD"}, {"Descrizione", "  Rete X25 "}, {"IDseriale", 1}, {"Porta", 3}, {"Baude", " 9600 "},
                          {"Parita", "N"}, {"DataBit", "8"}, {"StopBit", "1"}, {"Remoto", 0}, {"TimeOut", 0},
                          {"MA0", 10}, {"MA1", 0}, {"MA2", 0}, {"MA3", 1}, {"livello", 2}, {"conferma", -1}, {"MK", Nullo()}});
    links.riga("Config", {{"tipo", "MON"}, {"Descrizione", Nullo()}, {"IDseriale", 2}, {"Porta", 1203}, {"Remoto", -1},
                          {"TimeOut", -4}, {"MK", CodificaPassword("chiave")}});
    links.riga("Config", {{"tipo", "TCP"}, {"IDseriale", 3}, {"Porta", 1}, {"TimeOut", 30}, {"MK", ""}});
    test::CatturaLog log;
    ConfigurazioneLinee cfg(links.cartella(), links.impostazioni);
    // The workstation is loaded first because a line that is not MON takes its IdHi and IdLo from
    // it.
    ASSERT_TRUE(cfg.LoadCfgWKS());
    ASSERT_TRUE(cfg.LoadSeriali()) << log.riassunto().toStdString();
    ASSERT_EQ(cfg.NumSeriali(), 3);

    struct Atteso {
        const char* tipo;
        TipoLinea tipoLinea;
        QString Descrizione, Baude;
        int IdSeriale, Porta, TimeOut, IdHi, IdLo, Remoto, livello, conferma;
        QString IP, MK;
    };
    // The PAD and TCP lines get 2 and 5 from workstation 205, while the MON line splits its own
    // Porta: 1203 gives 12 and 3. A TimeOut below 1 is raised to 1, so 0 and -4 both become 1 and
    // 30 stays. IP is built from MA0 to MA3, and missing parts count as 0.
    const Atteso attesi[] = {
        {"PAD", TipoLinea::PAD, "Rete X25", "9600", 1, 3, 1, 2, 5, 0, 2, -1, "10.0.0.1", "90517362"},
        {"MON", TipoLinea::MON, "", "", 2, 1203, 1, 12, 3, -1, 0, 0, "0.0.0.0", "chiave"},
        {"TCP", TipoLinea::TCP, "", "", 3, 1, 30, 2, 5, 0, 0, 0, "0.0.0.0", ""},
    };
    for (int i = 1; i <= 3; ++i) {
        const Seriale& L = cfg.Seriali[i];
        // The table in memory starts at 1 and the plain array at 0, hence the shift by one.
        const Atteso& a = attesi[i - 1];
        SCOPED_TRACE(a.tipo);
        EXPECT_EQ(L.tipo, a.tipo);
        EXPECT_EQ(L.tipoLinea, a.tipoLinea);
        EXPECT_EQ(L.Descrizione, a.Descrizione);
        EXPECT_EQ(L.Baude, a.Baude);
        EXPECT_EQ(L.IdSeriale, a.IdSeriale);
        EXPECT_EQ(L.Porta, a.Porta);
        EXPECT_EQ(L.TimeOut, a.TimeOut);
        EXPECT_EQ(L.IdHi, a.IdHi);
        EXPECT_EQ(L.IdLo, a.IdLo);
        EXPECT_EQ(L.Remoto, a.Remoto);
        EXPECT_EQ(L.livello, a.livello);
        EXPECT_EQ(L.conferma, a.conferma);
        EXPECT_EQ(L.IP, a.IP);
        EXPECT_EQ(L.MK, a.MK);
        // A loaded line starts enabled and without stations. These are not columns of the rows
        // above, and the stations arrive only with LoadSchedini.
        EXPECT_EQ(L.abilitata, -1);
        EXPECT_EQ(L.numSchedini, 0);
    }
    EXPECT_EQ(cfg.Seriali[1].Parita + cfg.Seriali[1].DataBit + cfg.Seriali[1].StopBit, "N81");
}

// Other code refers to a line by its position, so the order must follow the rows as they were
// added. Sorting by IDseriale would give 1, 2, 3, 7 instead of the expected 3, 2, 7, 1.
TEST(LoadSeriali, KeepsTheTableOrderNotTheLineIds) {
    LinksDiProva links;
    for (int id : {3, 1, 2}) links.riga("Config", {{"tipo", "PAD"}, {"IDseriale", id}});
    // Removing id 1 and adding it again at the end moves it to last place, which separates
    // insertion order from any order based on ids.
    links.eseguiSql("DELETE FROM Config WHERE IDseriale = 1");
    links.riga("Config", {{"tipo", "PAD"}, {"IDseriale", 0}});
    links.eseguiSql("UPDATE Config SET IDseriale = 7 WHERE IDseriale = 0");   // an edit keeps the row's place
    links.riga("Config", {{"tipo", "PAD"}, {"IDseriale", 1}});
    ConfigurazioneLinee cfg(links.cartella(), links.impostazioni);
    ASSERT_TRUE(cfg.LoadSeriali());
    QList<int> ids;
    for (const Seriale& L : cfg.Seriali) ids << L.IdSeriale;
    EXPECT_EQ(ids, (QList<int>{3, 2, 7, 1}));
}

// A station joins the line whose IdSeriale matches its own, in row order, and numSchedini grows
// with it. LoadCfgWKS is not called here, yet ids 2 and 5 are expected, so the loaders must read
// the workstation row themselves.
TEST(LoadSchedini, AppendsEachStationToItsLine) {
    LinksDiProva links;
    links.riga("CfgWKS", {{"IdWKS", 205}});
    links.riga("Config", {{"tipo", "PAD"}, {"IDseriale", 1}});
    links.riga("Config", {{"tipo", "TER"}, {"IDseriale", 2}});
    links.riga("Schedini", {{"IdSeriale", 1}, {"Descrizione", " Banca "}, {"IdScheda", 7}, {"IndPAD", " 0123456 "},
                            {"timeout", 0}, {"FiltroEventi", Nullo()}, {"SA0", 192}, {"SA1", 168}, {"SA2", 1}, {"SA3", 7},
                            {"MK", Nullo()}});
    links.riga("Schedini", {{"IdSeriale", 2}, {"IdScheda", 1507}, {"timeout", 25}, {"Remoto", -1}, {"FiltroEventi", "0110"}});
    links.riga("Schedini", {{"IdSeriale", 1}, {"IdScheda", 0}});   // not a station
    links.riga("Schedini", {{"IdSeriale", 1}, {"IdScheda", 8}, {"timeout", -2}, {"livello", 1}, {"conferma", -1},
                            {"MK", CodificaPassword("k8")}});
    test::CatturaLog log;
    ConfigurazioneLinee cfg(links.cartella(), links.impostazioni);
    ASSERT_TRUE(cfg.LoadSeriali());
    ASSERT_TRUE(cfg.LoadSchedini()) << log.riassunto().toStdString();
    ASSERT_EQ(cfg.Seriali[1].numSchedini, 2);
    ASSERT_EQ(cfg.Seriali[2].numSchedini, 1);

    // Expected values start from a cleared station and then take what the row gives. porta follows
    // IdScheda, here 7, replacing the cleared 1001, and the timeout of 0 is raised to 1. The Null
    // FiltroEventi leaves the cleared value.
    Schedino banca = Azzerato(1, 7, 2, 5);
    banca.Descrizione = "Banca";
    banca.IndPAD = "0123456";
    banca.timeout = 1;
    banca.SA = {192, 168, 1, 7};
    banca.IP = "192.168.1.7";
    banca.porta = 7;
    banca.MK = "90517362";
    Schedino otto = Azzerato(1, 8, 2, 5);
    otto.timeout = 1;
    otto.SA = {0, 0, 0, 0};
    otto.IP = "0.0.0.0";
    otto.porta = 8;
    otto.livello = 1;
    otto.conferma = -1;
    otto.MK = "k8";
    // On a TER line the station number itself carries the ids: 1507 gives 15 and 7. Stations on
    // the PAD line take the workstation's 2 and 5 instead.
    Schedino terminale = Azzerato(2, 1507, 15, 7);
    terminale.timeout = 25;
    terminale.Remoto = -1;
    terminale.FiltroEventi = "0110";
    terminale.SA = {0, 0, 0, 0};
    terminale.IP = "0.0.0.0";
    terminale.porta = 1507;
    terminale.MK = "90517362";
    EXPECT_EQ(Firma(cfg.Seriali[1].schedini[1]), Firma(banca));
    EXPECT_EQ(Firma(cfg.Seriali[1].schedini[2]), Firma(otto));
    EXPECT_EQ(Firma(cfg.Seriali[2].schedini[1]), Firma(terminale));
}

// PAL, SCH and DIR lines do not use the Schedini table. AllocaSchedini throws away what was loaded
// for them and creates 31, 31 and 1 cleared stations numbered from 1. It must therefore run after
// LoadSchedini, which would otherwise add to the new stations.
TEST(AllocaSchedini, GivesPalSchAndDirFreshNumberedStations) {
    LinksDiProva links;
    links.riga("CfgWKS", {{"IdWKS", 205}});
    links.riga("Config", {{"tipo", "PAL"}, {"IDseriale", 1}});
    links.riga("Config", {{"tipo", "SCH"}, {"IDseriale", 2}});
    links.riga("Config", {{"tipo", "DIR"}, {"IDseriale", 3}});
    links.riga("Config", {{"tipo", "PAD"}, {"IDseriale", 4}});
    // Every line gets the same two loaded stations with distinctive values. Number 40 lies outside
    // 1 to 31, and any description, key, level or address left behind would differ from a cleared
    // station.
    for (int linea : {1, 2, 3, 4})
        for (int scheda : {1, 40})
            links.riga("Schedini", {{"IdSeriale", linea}, {"IdScheda", scheda}, {"Descrizione", "from Schedini"},
                                    {"MK", CodificaPassword("k")}, {"livello", 3}, {"SA0", 9}});
    ConfigurazioneLinee cfg(links.cartella(), links.impostazioni);
    ASSERT_TRUE(cfg.LoadSeriali());
    ASSERT_TRUE(cfg.LoadSchedini());
    // The link is planted to show that the old station is replaced: ClearSchedino alone would have
    // kept it.
    cfg.Seriali[1].schedini[1].linkRete = LinkFinto();
    cfg.AllocaSchedini();

    const struct {
        int linea, stazioni;
    } attesi[] = {{1, 31}, {2, 31}, {3, 1}};
    for (const auto& a : attesi) {
        const Seriale& L = cfg.Seriali[a.linea];
        SCOPED_TRACE(L.tipo.toStdString());
        ASSERT_EQ(L.numSchedini, a.stazioni);
        ASSERT_EQ(L.schedini.Num(), a.stazioni);
        for (int i = 1; i <= a.stazioni; ++i)
            EXPECT_EQ(Firma(L.schedini[i]), Firma(Azzerato(int16_t(a.linea), int16_t(i), 2, 5))) << "station " << i;
    }
    const Seriale& pad = cfg.Seriali[4];   // other kinds keep what they loaded
    ASSERT_EQ(pad.numSchedini, 2);
    EXPECT_EQ(pad.schedini[2].IdScheda, 40);
    EXPECT_EQ(pad.schedini[2].MK, "k");
}

// A bad value costs only its field, or its row when the station number or line cannot be used.
// Loading goes on, but the loader returns false, so false does not mean that nothing was loaded.
// Row numbers in the messages count from 1 in table order.
TEST(Loaders, BadRowsAreLoggedAndTheGoodOnesStillLoad) {
    LinksDiProva links;
    links.riga("CfgWKS", {{"IdWKS", 205}});
    links.riga("Config", {{"tipo", "PAD"}, {"IDseriale", 1}, {"Porta", 2}});
    links.riga("Config", {{"tipo", "TCP"}, {"IDseriale", "abc"}});
    links.riga("Config", {{"tipo", "TCP"}, {"IDseriale", 5}, {"TimeOut", "x"}, {"MA0", "12ab"}, {"Descrizione", "earlier"}});
    links.riga("Config", {{"tipo", "TCP"}, {"IDseriale", 5}, {"Descrizione", "later"}});
    links.riga("Config", {{"tipo", "PAD"}, {"IDseriale", 6}, {"Porta", 70000}});
    links.riga("Schedini", {{"IdSeriale", 1}, {"IdScheda", 3}});
    links.riga("Schedini", {{"IdSeriale", 9}, {"IdScheda", 4}});
    links.riga("Schedini", {{"IdSeriale", 5}, {"IdScheda", 11}});
    links.riga("Schedini", {{"IdSeriale", 1}, {"IdScheda", 12}, {"SA1", "x"}, {"SA2", 2.5}});
    links.riga("Schedini", {{"IdSeriale", 1}, {"IdScheda", "zz"}});
    links.riga("Schedini", {{"IdSeriale", 1}, {"IdScheda", 13}, {"timeout", Nullo()}});

    test::CatturaLog log;
    ConfigurazioneLinee cfg(links.cartella(), links.impostazioni);
    EXPECT_TRUE(cfg.LoadCfgWKS());
    EXPECT_FALSE(cfg.LoadSeriali());
    EXPECT_FALSE(cfg.LoadSchedini());
    cfg.AllocaSchedini();

    ASSERT_EQ(cfg.NumSeriali(), 5);
    // A line with an unreadable id keeps its place with id 0. Dropping it would shift the
    // positions of all lines after it.
    EXPECT_EQ(cfg.Seriali[2].IdSeriale, 0);
    EXPECT_EQ(cfg.Seriali[3].TimeOut, 1);
    // Text that starts with digits keeps the leading number, so 12ab gives 12 even though it is
    // reported.
    EXPECT_EQ(cfg.Seriali[3].MA[0], 12);
    EXPECT_EQ(cfg.Seriali[3].numSchedini, 0);
    ASSERT_EQ(cfg.Seriali[4].numSchedini, 1);   // the later line of id 5 takes the station
    EXPECT_EQ(cfg.Seriali[4].schedini[1].IdScheda, 11);
    // 70000 does not fit in a 16-bit port. The field becomes 0 rather than the wrapped value 4464.
    EXPECT_EQ(cfg.Seriali[5].Porta, 0);
    QList<int> stazioni;
    for (int i = 1; i <= cfg.Seriali[1].numSchedini; ++i) stazioni << cfg.Seriali[1].schedini[i].IdScheda;
    EXPECT_EQ(stazioni, (QList<int>{3, 12, 13}));
    EXPECT_EQ(cfg.Seriali[1].schedini[2].SA[1], 0);
    // A fraction is cut to its whole part, 2.5 to 2, and still reported.
    EXPECT_EQ(cfg.Seriali[1].schedini[2].SA[2], 2);
    EXPECT_EQ(cfg.Seriali[1].schedini[3].timeout, 1);

    // However many rows are wrong, each loader writes this heading once, and the details below
    // name the single rows.
    EXPECT_EQ(log.conta("Error loading serial settings"), 2) << log.riassunto().toStdString();   // once per loader
    for (const char* dettaglio : {"Config row 2: IDseriale 'abc'", "Config row 3: TimeOut 'x'", "Config row 3: MA0 '12ab'",
                                  "Config row 4: line id 5 is also line 3's", "Config row 5: Porta 70000",
                                  "Schedini row 2: line 9 does not exist", "Schedini row 4: SA1 'x'", "Schedini row 4: SA2 '2.5'",
                                  "Schedini row 5: IdScheda 'zz'", "Schedini row 6: timeout is Null"})
        EXPECT_TRUE(NelLog(log, dettaglio)) << dettaglio << "\n" << log.riassunto().toStdString();
}

// With no database present, each call must fail with a logged error and leave usable defaults in
// memory.
TEST(Loaders, AMissingFileIsLoggedAndLeavesTheEmptyConfiguration) {
    LinksDiProva links(false);
    test::CatturaLog log;
    ConfigurazioneLinee cfg(links.cartella(), links.impostazioni);
    // Stale values are planted first, so the checks below prove that a failed load resets the
    // workstation to its defaults instead of leaving the previous one.
    cfg.WKS.IdWKS = 1507;
    cfg.WKS.tipoWKS = 1;
    EXPECT_FALSE(cfg.LoadSeriali());
    EXPECT_FALSE(cfg.LoadSchedini());
    EXPECT_EQ(cfg.NumSeriali(), 0);
    EXPECT_EQ(cfg.WKS.IdWKS, 10);
    EXPECT_EQ(cfg.WKS.tipoWKS, 0);
    Schedino S;
    EXPECT_FALSE(cfg.SaveControlsLinks(1, 2, 0, 0));
    EXPECT_FALSE(cfg.SaveFiltroEventi(S));
    EXPECT_FALSE(cfg.DelControlsLinks(1));
    EXPECT_FALSE(cfg.DelTerminalsLinks());
    EXPECT_FALSE(cfg.DelTerminalsLinksScheda(1));
    for (const char* testo : {"Error loading serial settings", "Error loading wks settings", "Error saving controls links",
                              "Error SaveFiltroEventi", "Error Del controls links", "Error Del terminals links"})
        EXPECT_GE(log.conta(testo), 1) << testo;
    // SQLite can create a missing database when it opens one. No read, save or delete above may
    // leave such an empty file behind.
    EXPECT_FALSE(QFile::exists(links.file()));
}

// Provides two lines in memory whose positions differ from their stored ids: position 1 is a PAD
// line with id 4, position 2 a TER line with id 9. A method that mixes up the two writes visibly
// wrong rows.
class ScrittureLinks : public ::testing::Test {
protected:
    void SetUp() override {
        Seriale pad;
        pad.ImpostaTipo(TipoLinea::PAD);
        pad.IdSeriale = 4;
        for (int scheda : {3, 7}) pad.schedini.aggiungi(Azzerato(4, int16_t(scheda), 1, 1));
        pad.numSchedini = 2;
        cfg.Seriali.aggiungi(pad);

        Seriale ter;
        ter.ImpostaTipo(TipoLinea::TER);
        ter.IdSeriale = 9;
        Schedino a = Azzerato(9, 1507, 15, 7);
        // A cleared station already holds one blank entry, so the list is emptied first. For the
        // second station, whose count is 1, that blank would otherwise take the only counted
        // place.
        a.listaPerTerminale.svuota();
        // The entries with number 0 and -1 are unused slots. They count towards numPerTerminale,
        // which is 4, but must not be written as assignments.
        for (PerTerminale e : {PerTerminale{10, 1, 4}, PerTerminale{0, 0, 0}, PerTerminale{-1, -1, -1}, PerTerminale{11, 2, 5}})
            a.listaPerTerminale.aggiungi(e);
        a.numPerTerminale = 4;
        Schedino b = Azzerato(9, 1508, 15, 8);
        b.listaPerTerminale.svuota();
        b.listaPerTerminale.aggiungi({12, 1, 6});
        b.listaPerTerminale.aggiungi({99, 1, 7});   // beyond the count: not an assignment
        b.numPerTerminale = 1;
        ter.schedini.aggiungi(a);
        ter.schedini.aggiungi(b);
        ter.numSchedini = 2;
        cfg.Seriali.aggiungi(ter);
    }

    QStringList controls() { return links.righe("SELECT ServId, codperiferica, idseriale, idscheda FROM Controls ORDER BY rowid"); }
    QStringList terminals() { return links.righe("SELECT ServId, codperiferica, idscheda FROM terminals ORDER BY rowid"); }

    LinksDiProva links;
    // Declared after links because members are built in order of declaration and this one needs
    // the folder and settings of links.
    ConfigurazioneLinee cfg{links.cartella(), links.impostazioni};
};

// A row is identified by server and panel number together, so saving again changes that row, while
// panel 10 on server 2 is a separate one.
TEST_F(ScrittureLinks, SaveControlsLinksKeepsOneRowPerPanel) {
    test::CatturaLog log;
    EXPECT_TRUE(cfg.SaveControlsLinks(1, 10, 1, 2));
    EXPECT_EQ(controls(), QStringList{"1|10|4|7"});
    EXPECT_TRUE(cfg.SaveControlsLinks(1, 10, 1, 1));
    EXPECT_TRUE(cfg.SaveControlsLinks(2, 10, 1, 2));   // same number, other server
    EXPECT_EQ(controls(), (QStringList{"1|10|4|3", "2|10|4|7"}));
    // A line position of 0 or less removes the assignment. The row stays with both ids at 0, and
    // the station argument is ignored, as the 5 here shows.
    EXPECT_TRUE(cfg.SaveControlsLinks(1, 10, 0, 5));
    EXPECT_TRUE(cfg.SaveControlsLinks(2, 10, -1, 0));
    EXPECT_EQ(controls(), (QStringList{"1|10|0|0", "2|10|0|0"}));
    EXPECT_EQ(log.conta("Error saving controls links"), 0) << log.riassunto().toStdString();

    // A line or station that does not exist writes nothing.
    EXPECT_FALSE(cfg.SaveControlsLinks(1, 10, 3, 1));
    EXPECT_FALSE(cfg.SaveControlsLinks(1, 10, 1, 3));
    EXPECT_EQ(controls(), (QStringList{"1|10|0|0", "2|10|0|0"}));
    EXPECT_GE(log.conta("Error saving controls links"), 1);
}

// Rows already in the table disappear, even those for stations this line does not have. Each used
// entry then becomes one row with its server, its number and the station's IdScheda.
TEST_F(ScrittureLinks, SaveTerminalsLinksReplacesTheTableWithTheLinesAssignments) {
    links.riga("terminals", {{"ServId", 1}, {"codperiferica", 50}, {"idscheda", 1001}});
    links.riga("terminals", {{"ServId", 3}, {"codperiferica", 60}, {"idscheda", 1102}});
    EXPECT_TRUE(cfg.SaveTerminalsLinks(2));
    const QStringList salvate{"1|10|1507", "2|11|1507", "1|12|1508"};
    EXPECT_EQ(terminals(), salvate);

    test::CatturaLog log;
    // The count now says 3 but the list has 2 entries. The save must fail as a whole: the old rows
    // are still there afterwards, so deleting and inserting have to succeed or be undone together.
    cfg.Seriali[2].schedini[2].numPerTerminale = 3;   // counts an entry the list lacks
    EXPECT_FALSE(cfg.SaveTerminalsLinks(2));
    EXPECT_FALSE(cfg.SaveTerminalsLinks(5));
    EXPECT_EQ(terminals(), salvate);   // the failed saves left the rows of before
    EXPECT_GE(log.conta("Error saving terminals links"), 1);
}

// The neighbouring rows share either the line or the station number with the target, so the update
// must match both columns. The ids come from the station itself and need not belong to a line in
// memory.
TEST_F(ScrittureLinks, SaveFiltroEventiWritesOnlyTheStationsRow) {
    for (auto [linea, scheda] : {std::pair{1, 7}, {1, 8}, {2, 7}})
        links.riga("Schedini", {{"IdSeriale", linea}, {"IdScheda", scheda}, {"FiltroEventi", "1"}});
    Schedino S = Azzerato(1, 8, 1, 1);
    S.FiltroEventi = "0101";
    EXPECT_TRUE(cfg.SaveFiltroEventi(S));
    const QStringList attese{"1|7|1", "1|8|0101", "2|7|1"};
    const QString sql = "SELECT IdSeriale, IdScheda, FiltroEventi FROM Schedini ORDER BY rowid";
    EXPECT_EQ(links.righe(sql), attese);

    test::CatturaLog log;
    S.IdSeriale = 3;
    S.FiltroEventi = "0000";
    EXPECT_FALSE(cfg.SaveFiltroEventi(S));
    EXPECT_EQ(links.righe(sql), attese);
    EXPECT_EQ(log.conta("Error SaveFiltroEventi"), 1);
}

// DelControlsLinks takes the stored line id, not the position that SaveControlsLinks takes: here 1
// matches idseriale 1, although the line at position 1 has id 4. DelTerminalsLinksScheda removes
// every row of one station, and DelTerminalsLinks empties the table.
TEST_F(ScrittureLinks, DeletersRemoveOnlyTheirRows) {
    int panel = 0;
    for (int linea : {1, 2, 1})
        links.riga("Controls", {{"ServId", 1}, {"codperiferica", ++panel}, {"idseriale", linea}, {"idscheda", 1}});
    for (int scheda : {1507, 1508, 1507}) links.riga("terminals", {{"ServId", 1}, {"codperiferica", 5}, {"idscheda", scheda}});
    EXPECT_TRUE(cfg.DelControlsLinks(1));
    EXPECT_EQ(links.righe("SELECT idseriale FROM Controls"), QStringList{"2"});
    EXPECT_TRUE(cfg.DelTerminalsLinksScheda(1507));
    EXPECT_EQ(links.righe("SELECT idscheda FROM terminals"), QStringList{"1508"});
    EXPECT_TRUE(cfg.DelTerminalsLinks());
    EXPECT_EQ(terminals(), QStringList{});
}

// The copy serves an editing window, so it carries the settings but not connection state, login,
// access level, confirmation or key. Code that writes an edited copy back must not expect those
// fields in it.
TEST(CopiaListaSeriali, CopiesLinesAndStationsButNotRunTimeStateOrKeys) {
    TabellaUno<Seriale> Seriali;
    Seriale L;
    L.ImpostaTipo(TipoLinea::TER);
    L.Descrizione = "Terminali";
    L.IdSeriale = 9;
    L.Porta = 4;
    L.IdHi = 2;
    L.IdLo = 5;
    L.Baude = "9600";
    L.Parita = "N";
    L.DataBit = "8";
    L.StopBit = "1";
    L.MA = {10, 1, 2, 3};
    L.IP = "10.1.2.3";
    L.Remoto = -1;
    L.TimeOut = 7;
    L.abilitata = -1;
    L.connessa = -1;
    L.loggata = -1;
    L.livello = 3;
    L.conferma = -1;
    L.MK = "k";
    L.schedini.aggiungi(StazionePiena());
    L.numSchedini = 1;
    Seriali.aggiungi(L);

    TabellaUno<Seriale> SerialiEdit;
    // The target begins longer than the source and with an old key in the slot that survives, so
    // the copy has to shrink the list and also clear what it does not copy.
    for (int i = 0; i < 3; ++i) SerialiEdit.aggiungi(Seriale{});
    SerialiEdit[1].MK = "stale";
    CopiaListaSeriali(Seriali, SerialiEdit);
    ASSERT_EQ(SerialiEdit.Num(), 1);
    const Seriale& C = SerialiEdit[1];
    EXPECT_EQ(QStringList({C.tipo, C.Descrizione, C.Baude, C.Parita, C.DataBit, C.StopBit, C.IP}),
              QStringList({"TER", "Terminali", "9600", "N", "8", "1", "10.1.2.3"}));
    EXPECT_EQ(C.tipoLinea, TipoLinea::TER);
    EXPECT_EQ(QList<int>({C.IdSeriale, C.Porta, C.IdHi, C.IdLo, C.MA[3], C.Remoto, C.TimeOut, C.numSchedini}),
              QList<int>({9, 4, 2, 5, 3, -1, 7, 1}));
    EXPECT_EQ(QList<int>({C.abilitata, C.connessa, C.loggata, C.livello, C.conferma}), QList<int>({0, 0, 0, 0, 0}));
    EXPECT_EQ(C.MK, "");

    // Connection state, status and the terminal list do come across for a station. The fields
    // reset below are the exceptions, and they take the values of a cleared station, not of the
    // source.
    Schedino atteso = StazionePiena();   // copied, less what a copy leaves out
    Schedino vuoto;
    ClearSchedino(vuoto);
    atteso.operatoreLoggato = vuoto.operatoreLoggato;
    atteso.codOperatore = vuoto.codOperatore;
    atteso.pwdOperatore = vuoto.pwdOperatore;
    atteso.richiesto = vuoto.richiesto;
    atteso.aggiornato = vuoto.aggiornato;
    atteso.timbro = vuoto.timbro;
    atteso.livello = vuoto.livello;
    atteso.conferma = vuoto.conferma;
    atteso.MK = vuoto.MK;
    atteso.linkRete = nullptr;
    ASSERT_EQ(C.schedini.Num(), 1);
    EXPECT_EQ(Firma(C.schedini[1]), Firma(atteso));

    // Changing the copy, even inside the nested list, must leave the source as it was, so the
    // lists cannot share storage.
    SerialiEdit[1].schedini[1].CodPeriferica = 99;   // the copy is the window's own
    SerialiEdit[1].schedini[1].listaPerTerminale[1].CodPeriferica = 98;
    EXPECT_EQ(Seriali[1].schedini[1].CodPeriferica, 12);
    EXPECT_EQ(Seriali[1].schedini[1].listaPerTerminale[1].CodPeriferica, 21);
}

TEST(Descrizioni, NameLinesStationsServersTerminalsAndTheWorkstation) {
    Impostazioni impostazioni;
    // No database is read here: lines and workstation are filled in by hand, so the folder can be
    // empty.
    ConfigurazioneLinee cfg(QString(), impostazioni);
    auto linea = [&](TipoLinea tipo, int16_t Porta, const char* Descrizione) -> Seriale& {
        Seriale L;
        L.ImpostaTipo(tipo);
        L.Porta = Porta;
        L.Baude = "9600";
        L.Parita = "N";
        L.DataBit = "8";
        L.Descrizione = Descrizione;
        // aggiungi returns the position of the new line, which gives a reference to the stored
        // element rather than to the local L. Each reference is filled in before the next line is
        // added, so the test does not rely on it staying valid while the table grows.
        return cfg.Seriali[cfg.Seriali.aggiungi(L)];
    };
    auto stazione = [](Seriale& L, int16_t IdScheda, int16_t IdHi, int16_t IdLo, int16_t Remoto, const char* IP,
                       const char* Descrizione) {
        Schedino S = Azzerato(L.IdSeriale, IdScheda, IdHi, IdLo);
        S.Remoto = Remoto;
        S.IP = IP;
        S.Descrizione = Descrizione;
        L.schedini.aggiungi(S);
        L.numSchedini = int16_t(L.schedini.Num());
    };
    linea(TipoLinea::PAL, 1, "Ricevitore");                                      // 1
    linea(TipoLinea::DIR, 2, "Diretta");                                         // 2
    linea(TipoLinea::PAD, 3, "Rete");                                            // 3
    linea(TipoLinea::TLV, 4, "Famiglia");                                        // 4
    linea(TipoLinea::SCH, 5, "Interfaccia");                                     // 5
    Seriale& remoto = linea(TipoLinea::MON, 1203, "Nord");                       // 6
    remoto.IdHi = 12;
    remoto.IdLo = 3;
    remoto.Remoto = -1;
    remoto.MA = {10, 1, 2, 3};
    Seriale& server = linea(TipoLinea::MON, 701, "Centro");                      // 7
    server.IdHi = 7;
    server.IdLo = 1;
    server.MA = {10, 7, 0, 1};
    Seriale& ter = linea(TipoLinea::TER, 0, "");                                 // 8
    stazione(ter, 1507, 15, 7, 0, "10.0.0.7", "Sala");
    stazione(ter, 1602, 16, 2, -1, "10.0.0.16", "Casa");
    Seriale& tcp = linea(TipoLinea::TCP, 0, "");                                 // 9
    stazione(tcp, 5, 2, 5, 0, "10.0.0.5", "Banca");
    Seriale& ter2 = linea(TipoLinea::TER, 0, "");                                // 10
    stazione(ter2, 1507, 15, 7, 0, "10.0.1.7", "Sala B");
    stazione(cfg.Seriali[1], 1, 2, 5, 0, "255.255.255.255", "Uno");
    cfg.WKS.IdHi = 2;
    cfg.WKS.IdLo = 5;
    cfg.WKS.Descrizione = "Sala operativa";

    // The title depends on tipoWKS, which all cases share, so it is set right before each call.
    auto titolo = [&](int16_t tipo) {
        cfg.WKS.tipoWKS = tipo;
        return cfg.GetTitoloWKS();
    };
    auto mon = [&](int16_t tipo, int l) {
        cfg.WKS.tipoWKS = tipo;
        return cfg.GetDescrSerialeMON(l);
    };
    // Texts are produced by functions so that each runs only when it is compared. Numbers are
    // padded, to two digits for servers and terminals and three for controls, so station 5 reads
    // 005. A position that does not exist gives an empty text, while an unknown server or terminal
    // id falls back to a generic name such as Server 09. Remote units show only the first id, and
    // a MON line's wording also depends on the workstation's own type.
    const std::vector<std::pair<QString, std::function<QString()>>> casi{
        {"5207-RS COM1 9600,N,8 Ricevitore", [&] { return cfg.GetDescrSeriale(1); }},
        {"Direct COM2 9600,N,8 Diretta", [&] { return cfg.GetDescrSeriale(2); }},
        {"X25 COM3 9600,N,8 Rete", [&] { return cfg.GetDescrSeriale(3); }},
        {"TALVANE COM4 9600,N,8 Famiglia", [&] { return cfg.GetDescrSeriale(4); }},
        {"COM5 9600,N,8 Interfaccia", [&] { return cfg.GetDescrSeriale(5); }},
        {"", [&] { return cfg.GetDescrSeriale(11); }},
        {"REMOTE SERVER 12 TCP/IP 10.1.2.3 Nord", [&] { return mon(1, 6); }},
        {"SLAVE SERVER 07-01 TCP/IP 10.7.0.1 Centro", [&] { return mon(1, 7); }},
        {"SERVER 07 TCP/IP 10.7.0.1 Centro", [&] { return mon(0, 7); }},
        {"Local Terminal 15-07 TCP/IP 10.0.0.7  Sala ", [&] { return cfg.GetDescrSchedinoTCP(8, 1); }},
        {"Remote Terminal 16 TCP/IP 10.0.0.16  Casa ", [&] { return cfg.GetDescrSchedinoTCP(8, 2); }},
        {"Control 005 TCP/IP 10.0.0.5  Banca ", [&] { return cfg.GetDescrSchedinoTCP(9, 1); }},
        {" Uno ", [&] { return cfg.GetDescrSchedinoTCP(1, 1); }},
        {"", [&] { return cfg.GetDescrSchedinoTCP(9, 2); }},
        {"12 Nord", [&] { return cfg.GetDescrServer(12); }},
        {"07 Centro", [&] { return cfg.GetDescrServer(7); }},
        {"Server 09", [&] { return cfg.GetDescrServer(9); }},
        {"15-07 Sala B", [&] { return cfg.GetDescrTerminale(15, 7); }},
        {"16-02 Casa", [&] { return cfg.GetDescrTerminale(16, 2); }},
        {"Terminal 03-04", [&] { return cfg.GetDescrTerminale(3, 4); }},
        {"Stand Alone 02 Sala operativa", [&] { return titolo(0); }},
        {"Server 02 Sala operativa", [&] { return titolo(1); }},
        {"Slave Server 02-05 Sala operativa", [&] { return titolo(2); }},
        {"Local Terminal 02-05 Sala operativa", [&] { return titolo(3); }},
        {"Remote Terminal 02 Sala operativa", [&] { return titolo(4); }},
        {" Sala operativa", [&] { return titolo(7); }},
    };
    for (const auto& [atteso, testo] : casi) EXPECT_EQ(testo(), atteso);
}

// Links.mdb holds the keys of the lines and stations, cfg.MDB the site's key: the set-up tool
// writes both for their owner only, and each loader warns once when others may read its file.
TEST(Permessi, SetUpWritesTheFilesWithKeysForTheirOwnerAndTheLoadersWarnOnceOtherwise) {
    test::CartellaTemporanea dir;
    Impostazioni impostazioni;
    struct Caso {
        QString file;
        // Each run builds a new object and reads the file through two of its loaders, so a warning
        // given by both would be counted twice.
        std::function<void()> carica;   // the start-up reads of the file, twice
    } casi[] = {
        {SchemaLinks::NomeFile,
         [&] {
             ConfigurazioneLinee cfg(dir.percorso(), impostazioni);
             EXPECT_TRUE(cfg.LoadSeriali());
             EXPECT_TRUE(cfg.LoadSchedini());
         }},
        {Configurazione::NomeFile,
         [&] {
             Configurazione cfg(dir.percorso());
             cfg.LoadParametri();   // an empty table, which is logged
             EXPECT_TRUE(cfg.LoadCfgPrint().ok());
         }},
    };
    // Both modules install into the same folder, since the two files checked below belong to
    // different modules.
    auto esiti = test::InstallaDatabaseDi<ModuloBase>(dir.percorso());
    esiti += test::InstallaDatabaseDi<ModuloLinee>(dir.percorso());
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        for (const auto& [file, esito] : esiti)
            if (file == c.file) {
                EXPECT_TRUE(esito.ok()) << esito.descrizione.toStdString();
            }
        const QString file = dir.percorso(c.file);
        // Qt reports owner, group and other rights separately, plus those of the current user.
        // Testing the named bits avoids depending on these extra flags, which an exact comparison
        // would include.
        const auto permessi = QFile::permissions(file);
        EXPECT_TRUE(permessi.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        EXPECT_FALSE(permessi & (QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                 QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
                                 QFileDevice::ExeOther));
        EXPECT_FALSE(LeggibileDaAltri(file));

        const QString avviso = file + " is readable by other users";
        {
            // This capture lives in its own block so that it ends before the next one starts,
            // keeping the two runs' messages apart.
            test::CatturaLog log;
            c.carica();
            EXPECT_FALSE(NelLog(log, avviso)) << log.riassunto().toStdString();
        }
        // Opens the file to group and others for reading, the condition that must bring the
        // warning. Nothing could be concluded if this change failed, so the test stops there.
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                    QFileDevice::ReadOther));
        test::CatturaLog log;
        c.carica();
        int avvisi = 0;
        // Adds 1 for each matching entry, because finding the text once would not reveal a
        // repeated warning.
        for (const auto& v : log.voci()) avvisi += v.testo.contains(avviso);
        EXPECT_EQ(avvisi, 1) << log.riassunto().toStdString();
    }
}

} // namespace
} // namespace korb
