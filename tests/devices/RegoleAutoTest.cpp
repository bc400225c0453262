#include "BancoRegole.h"

#include <gtest/gtest.h>
#include <tuple>

namespace korb {
namespace {

using test::BancoRegole;

// Sets key k's condition flag of type t, as the decoder would have.
void Flag(StatoChiave& s, int16_t t) {
    switch (t) {
    case 9: s.Evento9 = -1; break;
    case 12: s.Evento12 = -1; break;
    case 13: s.Evento13 = -1; break;
    default: FAIL() << "no flag for type " << t;
    }
}

std::string Elenco(const std::set<int>& s) {
    std::string out;
    for (int r : s) out += std::to_string(r) + " ";
    return out;
}

// The relays of card 1 and their rules (type, server, panel, sector, sensor):
//   1  (12, 10, 0, 3)              a zone of panel 10
//   2  (12, 10, 0, 0)              any zone of panel 10
//   3  (12, 0, 0, 0)               any panel
//   4  (9, 10, 0, -1)              a panel-level fault of panel 10
//   5  (12, 20, 2, 5)              a zone of sector 2 of panel 20
//   6  (12, -1, 0, 0)              no panel: its key is the any-panel key, but it never holds
//   7  (24|25|26, 10, 0, 0)        types no rule acts on
//   8  (12, 10, 0, 3)              as 1, not switched off automatically
//   9  (12, 10, 0, 3) (12, 10, 0, 7)   two zones of panel 10
//   10 (12, 0, 2, 0)               any panel with a sector: a key no lookup tries
//   11 (12, server 5, 10, 0, 3)    another server's panel 10
//   12 (12, 10, 0, 3)              disabled
void Regole(BancoRegole& b) {
    b.regole(1, {{12, 0, 10, 0, 3}});
    b.regole(2, {{12, 0, 10, 0, 0}});
    b.regole(3, {{12, 0, 0, 0, 0}});
    b.regole(4, {{9, 0, 10, 0, -1}});
    b.regole(5, {{12, 0, 20, 2, 5}});
    b.regole(6, {{12, 0, -1, 0, 0}});
    b.regole(7, {{24, 0, 10, 0, 0}, {25, 0, 10, 0, 0}, {26, 0, 10, 0, 0}});
    b.regole(8, {{12, 0, 10, 0, 3}}, false);
    b.regole(9, {{12, 0, 10, 0, 3}, {12, 0, 10, 0, 7}});
    b.regole(10, {{12, 0, 0, 2, 0}});
    b.regole(11, {{12, 5, 10, 0, 3}});
    b.regole(12, {{12, 0, 10, 0, 3}});
    b.R(12).abilitato = 0;
    b.m.CreaIndiceAutoRelay();
}

TEST(RegoleRelay, EventsSwitchTheRelaysOfTheirRulesOnAndTheirRestoresOff) {
    struct Caso {
        const char* nome;
        std::set<int> prima;                                          // relays on before
        QList<std::tuple<int16_t, int16_t, int32_t>> righe;            // listed before: key, type, zone
        QList<std::pair<int16_t, int16_t>> flag;                       // flags set: key, type
        char tipo;
        int16_t tipoEvento, chiave;
        int32_t zona;
        std::set<int> dopo;
    } casi[] = {
        {"a zone alarm", {}, {}, {}, 'N', 12, 1, 3, {1, 2, 3, 6, 8, 9}},
        {"an alarm of another zone", {}, {}, {}, 'N', 12, 1, 5, {2, 3, 6}},
        {"the zone's restore", {1, 2, 3, 6, 8, 9}, {}, {}, 'R', 12, 1, 3, {8}},
        {"another zone's restore, offered through the short key", {1, 9}, {}, {}, 'R', 12, 1, 5, {}},
        {"a restore while another zone of the relay is listed", {9}, {{1, 12, 7}}, {}, 'R', 12, 1, 3, {9}},
        {"an any-panel rule while a key of this server holds the flag", {3, 6}, {}, {{2, 12}}, 'R', 12, 1, 3, {3}},
        {"an any-panel rule while only another server's key holds it", {3, 6}, {}, {{5, 12}}, 'R', 12, 1, 3, {}},
        {"an any-zone rule while the panel's flag holds", {2}, {}, {{1, 12}}, 'R', 12, 1, 9, {2}},
        {"a new alarm memory restores the alarm", {2}, {}, {{1, 12}, {1, 13}}, 'N', 13, 1, 4, {}},
        {"a panel-level fault", {}, {}, {}, 'N', 9, 1, 0, {4}},
        {"its restore", {4}, {}, {}, 'R', 9, 1, 0, {}},
        {"its restore while the flag still holds", {4}, {}, {{1, 9}}, 'R', 9, 1, 0, {4}},
        {"a zone of a sector", {}, {}, {}, 'N', 12, 3, 5, {3, 5, 6}},
        {"the zone of another sector", {}, {}, {}, 'N', 12, 2, 5, {3, 6}},
        {"type 24", {}, {}, {}, 'N', 24, 1, 3, {}},
        {"type 25", {}, {}, {}, 'N', 25, 1, 3, {}},
        {"type 26", {}, {}, {}, 'N', 26, 1, 3, {}},
        {"an update", {}, {}, {}, 'U', 12, 1, 3, {}},
        {"a key of another server", {}, {}, {}, 'N', 12, 5, 3, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoRegole b;
        Regole(b);
        for (int r : c.prima) b.m.uscite.AccendiRelay(1, int16_t(r));
        for (const auto& [k, t, z] : c.righe) b.eventi.AddEventoInLista(test::OraBanco, k, t, z, 0);
        for (const auto& [k, t] : c.flag) Flag(b.S(k), t);
        b.evento(c.tipo, c.tipoEvento, c.chiave, c.zona);
        EXPECT_EQ(Elenco(b.accesi()), Elenco(c.dopo));
    }
}

TEST(RegoleRelay, TwoRulesWithOneKeySwitchATimedRelayOnTwiceAndRestartItsTime) {
    BancoRegole b;
    b.regole(5, {{10, 0, 10, 0, 0}, {10, 0, 10, 0, 0}});
    b.R(5).TLed = -1;
    b.R(5).FLed = 0;
    b.R(5).SLed = 5;
    b.regole(2, {{10, 0, 10, 0, 0}});
    b.m.CreaIndiceAutoRelay();
    // One chain for the key, in insertion order: relay 2's node, then relay 5's two.
    const AlberoAuto& a = b.m.autoRelay.AlberoAutoRelay();
    QList<int> catena;
    for (int16_t n = a.Trova(GetChiaveAuto(10, 10, 0, 0)); n != -1; n = a.Nodo(n).Seguente) catena << a.Nodo(n).Numero;
    EXPECT_EQ(catena, (QList<int>{2, 5, 5}));

    b.evento('N', 10, 1, 0);
    EXPECT_TRUE(b.acceso(5));
    for (int i = 0; i < 3; ++i) b.m.uscite.tim.TimRelvo_Timer(1);
    EXPECT_EQ(b.R(5).Contatore, 4);
    b.evento('N', 10, 1, 0);   // on again: the count starts afresh
    EXPECT_EQ(b.R(5).Contatore, 1);
    // Three more seconds: past its five had the count gone on, still within them now.
    for (int i = 0; i < 3; ++i) b.m.uscite.tim.TimRelvo_Timer(1);
    EXPECT_TRUE(b.acceso(5));
    for (int i = 0; i < 3; ++i) b.m.uscite.tim.TimRelvo_Timer(1);
    EXPECT_FALSE(b.acceso(5));
}

TEST(RegoleRelay, ANodeNamingARelayThatIsGoneEndsTheEventsActionsAndDispatchGoesOn) {
    test::CatturaLog log;
    BancoRegole b;
    b.regole(24, {{12, 0, 10, 0, 3}});   // the full key, looked up first
    b.regole(2, {{12, 0, 10, 0, 0}});
    b.m.CreaIndiceAutoRelay();
    b.m.schede.ListaSchedeIO[1].NumPunti = 23;   // relay 24 no longer exists
    b.evento('N', 12, 1, 3);
    EXPECT_FALSE(b.acceso(2));
    EXPECT_EQ(log.conta(QStringLiteral("AzioniAutomatiche")), 1) << log.riassunto().toStdString();
    EXPECT_EQ(b.eventi.NumRighe(), 1);   // the event is listed all the same

    // The next event's actions run.
    b.m.schede.ListaSchedeIO[1].NumPunti = 24;
    b.evento('N', 12, 1, 5);
    EXPECT_TRUE(b.acceso(2));
}

TEST(RegoleRelay, KeysAreFixedWidthDigitTexts) {
    EXPECT_EQ(GetChiaveAuto(10, 12, 3, 7), "100123007");
    EXPECT_EQ(GetChiaveAuto(10, 12, 3, SensoreChiaveBreve), "100123");
    EXPECT_EQ(GetChiaveAuto(4, -1, 0, -1), GetChiaveAuto(4, 0, 0, 0));
}

// The remote-control index over the panels on line: which outputs a role and a panel's flags
// let in.
TEST(RegoleTelecom, TheIndexHoldsOnlyOwnBoundPanelsWithRemoteControlsOnServers) {
    struct Caso {
        const char* nome;
        int16_t ruolo;
        int16_t servId, seriale, schedino, telecomandi, abilitato;
        bool indicizzato;
    } casi[] = {
        {"stand-alone", 0, 1, 1, 1, -1, -1, true},
        {"server", 1, 1, 1, 1, -1, -1, true},
        {"slave server", 2, 1, 1, 1, -1, -1, false},
        {"local terminal", 3, 1, 1, 1, -1, -1, false},
        {"remote terminal", 4, 1, 1, 1, -1, -1, false},
        {"another server's panel", 1, 5, 1, 1, -1, -1, false},
        {"no line", 1, 1, 0, 1, -1, -1, false},
        {"no station", 1, 1, 1, 0, -1, -1, false},
        {"remote controls not in use", 1, 1, 1, 1, 0, -1, false},
        {"output not in use", 1, 1, 1, 1, -1, 0, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoRegole b;
        b.linee.ruolo = c.ruolo;
        Periferica& P = b.liste.ListaPerOnLine[b.K(1).IdxPerOnLine];
        P.ServId = c.servId;
        P.IdxSeriale = c.seriale;
        P.IdxSchedino = c.schedino;
        P.Telecomandi = c.telecomandi;
        P.Telecomando[2].Abilitato = c.abilitato;
        P.Telecomando[2].DisAuto = -1;
        P.Telecomando[2].Regole.aggiungi({12, 0, 10, 0, 3});
        P.Telecomando[2].NumRegole = 1;
        b.m.CreaIndiceAutoTelecom();
        EXPECT_EQ(b.m.NumNodi(Dispositivo::Telecomandi), c.indicizzato ? 2 : 0);   // the full and the short key
        b.evento('N', 12, 1, 3);
        EXPECT_EQ(b.azioni.chiamate, c.indicizzato ? QStringList{QStringLiteral("%1/2/-1").arg(b.K(1).IdxPerOnLine)}
                                                   : QStringList{});
    }
}

} // namespace
} // namespace korb
