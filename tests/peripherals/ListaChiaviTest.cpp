/*
 * Tests of the key table against in-memory lines, a panel database and recording services. A test
 * builds a panel with pannello, saves it where AddKey must find it, and binds it to a station; the
 * table then makes a key for each unit, writes the key's index into the station's slot and links
 * the key to the panel's on-line record. The checks read the keys, slots, event states, recorded
 * calls and log texts afterwards. Keys count from 1 and are not renumbered: a deleted one keeps
 * its place with CodPeriferica -1, which is what many of the expected numbers rest on.
 */
#include "base/RigaEvento.h"
#include "events/StatiChiavi.h"
#include "lines/StatiRicevitore.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Testi.h"
#include "tests/peripherals/LineeFinte.h"
#include "tests/peripherals/Pannelli.h"

#include <QMap>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Keeps the texts in the order they were logged. Comparing the whole list makes an unexpected
// message fail a test as surely as one that is absent.
QStringList testi(const test::CatturaLog& log) {
    QStringList out;
    for (const auto& v : log.voci()) out << v.testo;
    return out;
}

// Members are built in the order they are declared, whatever the constructor's list says: the
// lines and services come before the lists, the lists before the key table, and the table before
// the states that follow it. Moving one up would hand it objects that are not yet built.
class ListaChiaviTest : public ::testing::Test, public test::CartellaPeriferiche {
protected:
    ListaChiaviTest() : liste(linee, *db, serviziListe, nullptr, orologio), chiavi(liste, linee, *db, servizi) {
        linee.aggiungiLinea(TipoLinea::PAL, 6);
        // This waits for the constructor body because ricevitore is declared after chiavi and does
        // not exist while chiavi is being built.
        chiavi.Iscrivi(ricevitore);
    }
    void SetUp() override { Testi::istanza().Init(650, dir.percorso()); }

    // A panel of kind `tipo` whose sectors hold the given Attivo values.
    Periferica pannello(int16_t ServId, int16_t cod, int16_t tipo, std::initializer_list<std::pair<int, int16_t>> attivi = {}) {
        Periferica P;
        clearperiferica(ServId, cod, P, impostazioni);
        P.Tipo = tipo;
        P.NumSlot = GetNumSlot(tipo);
        // Sector 0 stands for the panel as a whole, so it is on only for kinds without sectors.
        P.Settore[0].Attivo = IsCentraleASettori(tipo) ? 0 : -1;
        P.Descrizione = QStringLiteral("Centrale %1").arg(cod);
        for (int s = 1; s <= 8; ++s) P.Settore[size_t(s)].Descrizione = QStringLiteral("Settore %1").arg(s);
        // The flags go in as given, so a test can mark a sector with 1 instead of the usual -1 and
        // see who accepts it.
        for (auto [s, v] : attivi) P.Settore[size_t(s)].Attivo = v;
        return P;
    }
    Periferica salvato(const Periferica& P) {
        // AddKey takes only a server and a panel number and reads the rest from the database, so a
        // panel has to be saved before it is added. NewKey and UpdateCentrale receive the panel
        // itself.
        EXPECT_TRUE(db->SavePeriferica(P).ok());
        return P;
    }
    // Station and line of a panel as the settings window holds them.
    static Periferica sulla(Periferica P, int16_t linea, int16_t schedino) {
        P.IdxSeriale = linea;
        P.IdxSchedino = schedino;
        return P;
    }
    std::array<int16_t, 9> slot(int l, int s) const { return linee.st(l, s).chiavi; }
    const Chiave& K(int k) const { return chiavi.lista()[k]; }
    // The key's event state, which the key table resets through its subscribers.
    StatoChiave& S(int k) { return *stati.stato(k); }

    test::LineeFinte linee;
    test::ServiziChiaviFinti servizi;
    test::ServiziListeFinti serviziListe;
    ListePeriferiche liste;
    TabellaChiavi chiavi;
    StatiRicevitore ricevitore;
    StatiChiavi stati{chiavi, ricevitore};
};

// Kinds 1 and 2 get a key for each sector whose flag is not zero. Kinds 0, 3 and 4 get a single
// key of subunit 0, even when sectors are marked. In the first case the table is empty, so sectors
// 2 and 5 become keys 1 and 2, and slots 2 and 5 of the station hold those numbers.
TEST_F(ListaChiaviTest, AddKeyGivesOneKeyPerActiveUnitOfItsKind) {
    struct Caso {
        const char* nome;
        int16_t tipo;
        std::initializer_list<std::pair<int, int16_t>> attivi;
        std::vector<int> subunit;
    } casi[] = {
        {"sector panel, sectors 2 and 5", 1, {{2, -1}, {5, -1}}, {2, 5}},
        {"sector panel, any non-zero flag", 2, {{3, 1}}, {3}},
        {"kind 0 with a sector marked", 0, {{3, -1}}, {0}},
        {"modular panel", 3, {{1, -1}, {2, -1}}, {0}},
        {"interface-only entry", 4, {{6, -1}}, {0}},
    };
    int16_t cod = 10;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new panel number for each case makes its units unknown to the table, so their keys are
        // appended and start at prima + 1.
        const Periferica P = salvato(pannello(1, ++cod, c.tipo, c.attivi));
        const int prima = chiavi.NumChiavi();
        const int16_t stazione = 3;
        // All the cases share station 3. Without this, slots filled by the previous case would
        // remain and spoil the comparison of the whole array.
        linee.st(1, stazione).chiavi = {};
        chiavi.AddKey(1, 1, stazione, cod);
        ASSERT_EQ(chiavi.NumChiavi() - prima, int(c.subunit.size()));
        std::array<int16_t, 9> atteso{};
        for (size_t i = 0; i < c.subunit.size(); ++i) {
            const int k = prima + 1 + int(i);
            const int u = c.subunit[i];
            atteso[size_t(u)] = int16_t(k);
            EXPECT_EQ(K(k).Settore, u);
            EXPECT_EQ(K(k).CodPeriferica, cod);
            EXPECT_EQ(K(k).ServId, 1);
            EXPECT_EQ(K(k).IdxSeriale, 1);
            EXPECT_EQ(K(k).DescrPeriferica, P.Descrizione);
            // A sector's key joins the panel's description and the sector's own, while subunit 0
            // carries the panel's description alone.
            EXPECT_EQ(K(k).Descrizione, u == 0 ? P.Descrizione : P.Descrizione + " Settore " + QString::number(u));
            const Periferica& R = liste.ListaPerOnLine[K(k).IdxPerOnLine];
            EXPECT_EQ(R.CodPeriferica, cod);
            EXPECT_EQ(R.IdxSeriale, 1);
            EXPECT_EQ(R.IdxSchedino, stazione);
        }
        EXPECT_EQ(slot(1, stazione), atteso);
    }
}

// AddKey accepts both flags, so sector 3 gets key 1 and sector 4 gets key 2. UpdateCentrale counts
// only -1 as active, so saving the same panel unchanged drops key 1: its slot returns to 0 and its
// entry stays with CodPeriferica -1.
TEST_F(ListaChiaviTest, SavingNeedsExactlyMinusOneWhereStartUpTookAnyNonZeroFlag) {
    const Periferica P = salvato(pannello(1, 10, 1, {{3, 1}, {4, -1}}));
    chiavi.AddKey(1, 1, 2, 10);
    ASSERT_EQ(slot(1, 2), (std::array<int16_t, 9>{0, 0, 0, 1, 2}));
    chiavi.UpdateCentrale(sulla(P, 1, 2));
    EXPECT_EQ(slot(1, 2), (std::array<int16_t, 9>{0, 0, 0, 0, 2}));
    EXPECT_EQ(K(1).CodPeriferica, -1);
    // The dropped key is restored first, then its line is refreshed, and the general updates
    // follow once each. Key 2 is kept and causes no restore.
    EXPECT_EQ(servizi.chiamate, (QStringList{"ripristino 1", "enquire 1", "ricezione", "mappe", "regole"}));
}

TEST_F(ListaChiaviTest, GetKeyPADFindsTheStationByBoardCodeWithItsFallbacks) {
    linee.aggiungiLinea(TipoLinea::PAL, 3);
    linee.st(2, 1).IdScheda = 7;
    linee.st(2, 3).IdScheda = 7;   // the last station with a code answers
    chiavi.NewKey(1, 3, 2, pannello(1, 10, 1));   // 1
    chiavi.NewKey(1, 3, 5, pannello(1, 10, 1));   // 2
    chiavi.NewKey(1, 1, 0, pannello(1, 20, 0));   // 3
    chiavi.NewKey(2, 1, 0, pannello(1, 30, 0));   // 4
    chiavi.NewKey(2, 3, 0, pannello(1, 31, 0));   // 5
    chiavi.NewKey(1, 4, 2, pannello(1, 40, 1));   // 6
    chiavi.NewKey(1, 4, 3, pannello(1, 40, 1));   // 7
    // This retires key 6 but leaves key 7 on the same station, so a search for any subunit has to
    // pass over the first and return the second.
    chiavi.DelKey(1, 4, 2);
    linee.st(1, 5).chiavi[0] = 6;     // a slot naming a deleted key
    linee.st(1, 6).chiavi[0] = 300;   // a slot naming no key at all
    // Each row is line, board code, subunit and expected key. Subunits 9 and -1 both ask for
    // whatever key the station has. A slot counts only if the key it names exists and is not
    // deleted, otherwise the answer is -1.
    struct Caso {
        int16_t linea, scheda, subunit, chiave;
    } casi[] = {
        {1, 3, 2, 1}, {1, 3, 5, 2}, {1, 3, 0, -1}, {1, 3, 3, -1},
        {1, 3, 9, 1},                  // any subunit: the first live slot
        {1, 3, -1, 1},
        {1, 4, 9, 7},                  // a deleted key is skipped
        {1, 1, 0, 3}, {1, 1, 1, 3},    // an empty slot 1 falls back to slot 0 ...
        {1, 1, 2, -1},                 // ... no other slot does
        {1, 4, 2, -1},                 // deleted
        {1, 5, 0, -1}, {1, 6, 0, -1},
        {2, 7, 0, 5},
        {1, 99, 0, -1}, {0, 3, 2, -1}, {3, 3, 2, -1},
    };
    test::CatturaLog log;
    for (const Caso& c : casi)
        EXPECT_EQ(chiavi.GetKeyPAD(c.linea, c.scheda, c.subunit), c.chiave)
            << "line " << c.linea << " board " << c.scheda << " subunit " << c.subunit;
    // The misses tried before station 6, such as the deleted key on board 4, log nothing. The slot
    // holding 300 gets a message of its own, since it points past the end of the table.
    EXPECT_EQ(testi(log), (QStringList{"ListaChiavi: slot 0 of station 6 of line 1 holds key 300, which does not exist",
                                       "error GetKeyPAD", "error GetKeyPAD"}));
    // Here the search starts from an on-line record instead of a line and board. Keys 1 and 2
    // share one record, so the subunit decides: 5 gives key 2, and 9 gives the first, key 1.
    EXPECT_EQ(chiavi.GetKeyDaPOL(K(2).IdxPerOnLine, 5), 2);
    EXPECT_EQ(chiavi.GetKeyDaPOL(K(2).IdxPerOnLine, 9), 1);
    EXPECT_EQ(chiavi.GetIdSchedadaPOL(K(5).IdxPerOnLine), 7);
    EXPECT_EQ(chiavi.GetIndPAD(1, 3), QStringLiteral("11111111"));
    EXPECT_EQ(chiavi.GetIndPAD(1, 0), QString());
}

// Station slots and event states refer to a key by its index, so removing a unit must not shift
// the keys after it. The test switches a sector off and on again and compares the whole table each
// time.
TEST_F(ListaChiaviTest, KeyIndexesNeverChangeAndAUnitThatComesBackTakesItsOldIndex) {
    const Periferica P = salvato(pannello(1, 10, 1, {{2, -1}, {4, -1}, {5, -1}}));
    salvato(pannello(1, 20, 0));
    chiavi.AddKey(1, 1, 3, 10);   // keys 1, 2, 3: sectors 2, 4, 5
    chiavi.AddKey(1, 1, 4, 20);   // key 4
    auto identita = [&] {
        // Writes every key as index:server-panel/sector, so a key that moved or changed hands
        // shows up at once. A deleted key reads like 2:1--1/4: server and sector remain, and the
        // panel number is -1.
        QStringList out;
        for (int k = 1; k <= chiavi.NumChiavi(); ++k)
            out << QStringLiteral("%1:%2-%3/%4").arg(k).arg(K(k).ServId).arg(K(k).CodPeriferica).arg(K(k).Settore);
        return out;
    };
    ASSERT_EQ(identita(), (QStringList{"1:1-10/2", "2:1-10/4", "3:1-10/5", "4:1-20/0"}));

    // Sector 4 switched off: its key stays with CodPeriferica -1, its events go.
    Periferica spento = sulla(P, 1, 3);
    spento.Settore[4].Attivo = 0;
    // Raised by hand so that the drop to 0 after the update proves the event state was reset along
    // with the key.
    S(2).Evento12 = -1;
    chiavi.UpdateCentrale(spento);
    EXPECT_EQ(identita(), (QStringList{"1:1-10/2", "2:1--1/4", "3:1-10/5", "4:1-20/0"}));
    EXPECT_TRUE(servizi.chiamate.contains("ripristino 2"));
    EXPECT_EQ(S(2).Evento12, 0);
    EXPECT_EQ(chiavi.GetKeyPAD(1, 3, 4), -1);
    EXPECT_EQ(chiavi.GetKeyDaServPer(1, 10, 4), -1);

    // Switched on again: the same index, reset as a new key; a sector never seen appends.
    Periferica acceso = sulla(P, 1, 3);
    // P still has sector 4 on, so this one save both brings back key 2 and adds sector 7, which
    // becomes key 5 because four entries are already there.
    acceso.Settore[7].Attivo = -1;
    chiavi.UpdateCentrale(acceso);
    EXPECT_EQ(identita(), (QStringList{"1:1-10/2", "2:1-10/4", "3:1-10/5", "4:1-20/0", "5:1-10/7"}));
    EXPECT_EQ(slot(1, 3), (std::array<int16_t, 9>{0, 0, 1, 0, 2, 3, 0, 5, 0}));
    EXPECT_EQ(S(2).PrimoStato, -1);

    // The same sector on another station is another unit.
    chiavi.DelKey(1, 3, 4);
    // Key 2 belonged to sector 4 on station 3. On station 5 the same sector does not match it, so
    // a sixth key is appended and key 2 stays deleted.
    chiavi.NewKey(1, 5, 4, sulla(P, 1, 5));
    EXPECT_EQ(K(6).CodPeriferica, 10);
    EXPECT_EQ(K(2).CodPeriferica, -1);
}

TEST_F(ListaChiaviTest, PastNineHundredNinetyNineKeysANewKeyIsRefused) {
    linee.linee.clear();
    linee.aggiungiLinea(TipoLinea::PAL, 125);
    Periferica P = pannello(1, 0, 1);
    for (int s = 1; s <= 125; ++s) {
        P.CodPeriferica = int16_t(s);
        // 125 stations with 8 sectors make 1000 units, one more than the table holds, so only
        // sector 8 of the last station is left without a key.
        for (int16_t u = 1; u <= 8; ++u) chiavi.NewKey(1, int16_t(s), u, P);
    }
    // Capturing starts after the loop, so the refusal that happened inside it is not in this log.
    test::CatturaLog log;
    EXPECT_EQ(chiavi.NumChiavi(), 999);
    // The 1000th unit was refused when it came; a unit that was there comes back at full table.
    EXPECT_EQ(linee.st(1, 125).chiavi[8], 0);
    // The unit is key 75, from (10 - 1) * 8 + 3. Deleting it leaves the count at 999, and its
    // return needs no new entry, so the full table does not stop it.
    chiavi.DelKey(1, 10, 3);
    chiavi.NewKey(1, 10, 3, [&] { Periferica Q = P; Q.CodPeriferica = 10; return Q; }());
    EXPECT_EQ(K(linee.st(1, 10).chiavi[3]).CodPeriferica, 10);
    EXPECT_EQ(testi(log), QStringList());
    P.CodPeriferica = 125;
    chiavi.NewKey(1, 125, 8, P);
    EXPECT_EQ(chiavi.NumChiavi(), 999);
    EXPECT_EQ(linee.st(1, 125).chiavi[8], 0);
    EXPECT_EQ(testi(log), (QStringList{"errore NewKey: the key table is full (999 keys), panel 1-125 subunit 8 on station 125 of line 1 gets no key"}));
    // Sector 7 of panel 125 is the last unit that fitted: (125 - 1) * 8 + 7 = 999.
    EXPECT_EQ(chiavi.GetKeyDaServPer(1, 125, 7), 999);
}

// A panel is identified by server and number together, with no line or station involved. For a
// panel with sectors the subunit must match or be 9, which takes the first key; a panel without
// sectors answers to whatever subunit is asked.
TEST_F(ListaChiaviTest, GetKeyDaServPerFindsAPanelByItsIdentity) {
    linee.aggiungiLinea(TipoLinea::MON, 1);
    chiavi.NewKey(1, 1, 2, pannello(1, 10, 1));   // 1
    chiavi.NewKey(1, 1, 5, pannello(1, 10, 1));   // 2
    chiavi.NewKey(1, 2, 0, pannello(1, 20, 0));   // 3
    chiavi.NewKey(2, 1, 0, pannello(2, 10, 0));   // 4: same number, another server
    chiavi.NewKey(1, 3, 0, pannello(1, 30, 5));   // 5
    chiavi.NewKey(1, 4, 0, pannello(1, 40, 4));   // 6
    chiavi.NewKey(1, 5, 0, pannello(1, 50, 0));   // 7, deleted
    // Key 7 now holds server 1 and panel -1. The row asking for panel 1 and -1 checks that a
    // deleted key cannot be found through that marker.
    chiavi.DelKey(1, 5, 0);
    struct Caso {
        int16_t ServId, cod, subunit, chiave;
    } casi[] = {
        {1, 10, 2, 1}, {1, 10, 5, 2}, {1, 10, 9, 1}, {1, 10, 3, -1}, {1, 10, 0, -1},
        {1, 20, 0, 3}, {1, 20, 4, 3},   // a panel without sectors answers whatever the subunit
        {2, 10, 0, 4}, {2, 10, 7, 4},
        {1, 30, 3, 5}, {1, 40, 1, 6},
        {1, 50, 0, -1}, {1, -1, 0, -1}, {3, 10, 9, -1},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(chiavi.GetKeyDaServPer(c.ServId, c.cod, c.subunit), c.chiave)
            << c.ServId << "-" << c.cod << " subunit " << c.subunit;
    EXPECT_NE(K(1).IdxPerOnLine, K(4).IdxPerOnLine);
    // Seven keys were made for six panels, because both sectors of panel 1-10 share a record.
    // Deleting the key of panel 1-50 did not remove its record.
    EXPECT_EQ(liste.NumPerOnLine(), 6);
    EXPECT_EQ(chiavi.IsKeyASettori(1), -1);
    EXPECT_EQ(chiavi.IsKeyASettori(4), 0);
}

// A key's data lives in three places: the table entry, the event state and the receiver's state.
// ResetStatoKey leaves the first as it is and brings the other two back to their starting values.
TEST_F(ListaChiaviTest, AResetKeyKeepsItsIdentityTextsAndMapsOnly) {
    chiavi.NewKey(1, 2, 3, pannello(1, 10, 1));
    Chiave& k = *chiavi.chiave(1);
    chiavi.AddMappaKey(1, "piano1.bmp");
    k.MappeChiave[1].NumEventi = 2;
    // Copied after the map and its event count are set, so the later comparison covers them too.
    const Chiave identita = k;
    StatoChiave& s = S(1);
    StatoChiaveRicevitore& r = *ricevitore.stato(1);
    r.UltimoStato = "12345";
    s.UltimoStato2 = "6789";
    s.PrimoStato = 0;
    s.Ausiliario28[5] = -1;
    s.Ausiliario27[1] = -1;
    s.Evento24[3] = -1;
    s.Evento12 = s.Allarme = s.MemoriaAllarme = s.Riserva = s.WalkTest = s.GuastoPAD = -1;
    s.ContaNoRisposta = 4;
    s.Conferma20 = 2;
    r.Attesa5 = 5;
    s.NumDisabilitate = 3;
    r.ContaMancateRisposte = 7;
    chiavi.ResetStatoKey(1);

    EXPECT_TRUE(K(1) == identita);
    // The expected state is a default one with just the differing fields filled in, so comparing
    // whole objects also catches a field the reset forgot.
    StatoChiave atteso;
    atteso.PrimoStato = -1;
    atteso.UltimoStato2 = "YYYYY";
    EXPECT_TRUE(S(1) == atteso);
    StatoChiaveRicevitore attesoRicevitore;
    attesoRicevitore.UltimoStato = "XXXXX";
    EXPECT_TRUE(*ricevitore.stato(1) == attesoRicevitore);
    EXPECT_EQ(K(1).MappeChiave[1].NumEventi, 2);
    EXPECT_EQ(K(1).Descrizione, "Centrale 10 Settore 3");
}

// The maps are gathered from the first map place of each zone in use, in zone order and without
// repeats. A sector's key takes only its own sector's zones, while a key of subunit 0 takes them
// all.
TEST_F(ListaChiaviTest, AKeysMapsAreTheFirstMapsOfItsZonesOnce) {
    auto zona = [](Periferica& P, int n, int16_t settore, const char* mappa1, const char* mappa2 = "") {
        NewSensore(n, P);
        Sensore& S = P.Sensori[n];
        S.NTipo = 1;
        S.Settore = settore;
        S.Mappe[1].Mappa = mappa1;
        S.Mappe[2].Mappa = mappa2;
    };
    Periferica settori = pannello(1, 10, 1);
    zona(settori, 1, 2, "a.bmp");
    // The same map as zone 1 in the same sector, so it must be listed once.
    zona(settori, 2, 2, "a.bmp");
    zona(settori, 3, 2, "", "b.bmp");     // only its second place
    zona(settori, 4, 3, "c.bmp");          // another sector's
    zona(settori, 5, 2, "d.bmp");
    settori.Sensori[5].NTipo = -1;        // free entry
    zona(settori, 6, 2, "e.bmp");
    // Copied once all the zones are set, so only the kind differs. Without sectors to filter by,
    // c.bmp of sector 3 joins the list, between a.bmp and e.bmp.
    Periferica semplice = settori;
    semplice.Tipo = 0;
    Periferica modulare = pannello(1, 30, 5);
    // In a modular panel the zones sit in its slots. Those wired directly in slot 1 and those on a
    // module in slot 2 both count, but the kind given to slot 3 contributes no maps.
    modulare.Slot[1].Tipo = SlotLineeDirette;
    modulare.Slot[1].SensoriDiretti[8].Mappe[1].Mappa = "diretta.bmp";
    modulare.Slot[2].Tipo = SlotLinee;
    NewSensoreAna(4, modulare, 2, 2, 2);
    modulare.Slot[2].LineaSlot[2].ModuloLinea[2].Sensori[4].Mappe[1].Mappa = "modulo.bmp";
    modulare.Slot[3].Tipo = SlotSemplice;
    modulare.Slot[3].SensoriDiretti[1].Mappe[1].Mappa = "ignorata.bmp";
    struct Caso {
        const char* nome;
        const Periferica& P;
        int16_t subunit;
        QStringList mappe;
    } casi[] = {
        {"sector 2", settori, 2, {"a.bmp", "e.bmp"}},
        {"sector 3", settori, 3, {"c.bmp"}},
        {"no sectors", semplice, 0, {"a.bmp", "c.bmp", "e.bmp"}},
        {"modular", modulare, 0, {"diretta.bmp", "modulo.bmp"}},
    };
    int16_t stazione = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case takes a station of its own, so its key is new and is the last in the table.
        chiavi.NewKey(1, ++stazione, c.subunit, c.P);
        const Chiave& k = K(chiavi.NumChiavi());
        QStringList mappe;
        for (int i = 1; i <= k.NumMappeChiave; ++i) mappe << k.MappeChiave[i].File;
        EXPECT_EQ(mappe, c.mappe);
    }
    // A refresh keeps the key's state and rebuilds its maps.
    S(1).Evento12 = -1;
    Periferica cambiato = sulla(settori, 1, 1);
    cambiato.Sensori[1].Mappe[1].Mappa = "nuova.bmp";
    cambiato.Descrizione = "Ingresso";
    // The first argument is the subunit; line and station come from the panel. The key found is
    // therefore key 1, for sector 2 on station 1.
    chiavi.UpdateKey(2, cambiato);
    EXPECT_EQ(S(1).Evento12, -1);
    EXPECT_EQ(K(1).Descrizione, "Ingresso Settore 2");
    // Zone 1 now has nuova.bmp, which leaves zone 2 as the first with a.bmp; with e.bmp that makes
    // three, where there were two.
    EXPECT_EQ(K(1).NumMappeChiave, 3);
    EXPECT_EQ(K(1).MappeChiave[1].File, "nuova.bmp");
}

TEST_F(ListaChiaviTest, GetCodUsoKeyGivesTheSectorCodeAsFourDigitValues) {
    Periferica P = pannello(1, 10, 1);
    chiavi.NewKey(1, 1, 2, P);
    chiavi.NewKey(1, 2, 0, pannello(1, 20, 0));
    // The result is four bytes holding digit values, not characters. A short code is padded with
    // zeros on the left, so 12 gives 0, 0, 1, 2; a character that is not a digit counts as 0; and
    // of a longer code the first four count, so 987654 gives 9, 8, 7, 6.
    struct Caso {
        const char* codice;
        QByteArray atteso;
    } casi[] = {
        {"0123", QByteArray("\0\1\2\3", 4)}, {"12", QByteArray("\0\0\1\2", 4)},
        {"1a34", QByteArray("\1\0\3\4", 4)}, {"", QByteArray(4, '\0')}, {"987654", QByteArray("\11\10\7\6", 4)},
    };
    for (const Caso& c : casi) {
        liste.ListaPerOnLine[K(1).IdxPerOnLine].Settore[2].CodUso = c.codice;
        EXPECT_EQ(chiavi.GetCodUsoKey(1), c.atteso) << c.codice;
    }
    // Key 2 stands for a whole panel, so its code comes from the panel's own field and not from a
    // sector.
    liste.ListaPerOnLine[K(2).IdxPerOnLine].CodUso = "0042";
    EXPECT_EQ(chiavi.GetCodUsoKey(2), QByteArray("\0\0\4\2", 4));
    test::CatturaLog log;
    // Only two keys exist. An index past the end gives an empty array, which differs from the four
    // zeros of an empty code.
    EXPECT_EQ(chiavi.GetCodUsoKey(3), QByteArray());
    EXPECT_EQ(testi(log), QStringList{"ListaChiavi"});
}

TEST_F(ListaChiaviTest, StartUpGivesKeysToPanelLinesAndSkipsBadBindings) {
    linee.aggiungiLinea(TipoLinea::MON, 1).stazioni[0].CodPeriferica = 50;
    linee.aggiungiLinea(TipoLinea::TER, 1).stazioni[0].CodPeriferica = 51;
    salvato(pannello(1, 10, 1, {{1, -1}}));
    salvato(pannello(1, 12, 0));
    liste.LoadListaTotalePeriferiche();
    linee.st(1, 1).CodPeriferica = 10;
    // A panel the database does not know is logged but still gets a key of subunit 0, the second
    // in the table. Station 3 with -1 is logged and gets none.
    linee.st(1, 2).CodPeriferica = 77;   // not in the database
    linee.st(1, 3).CodPeriferica = -1;   // left without its panel
    linee.st(1, 4).CodPeriferica = 12;
    linee.st(1, 5).chiavi[0] = 12;       // stale slot
    test::CatturaLog log;
    chiavi.LoadSchede();
    chiavi.LoadSchediniPeriferiche();

    QStringList chiaviDi;
    for (int k = 1; k <= chiavi.NumChiavi(); ++k)
        chiaviDi << QStringLiteral("%1/%2 %3").arg(K(k).CodPeriferica).arg(K(k).Settore).arg(K(k).Descrizione);
    EXPECT_EQ(chiaviDi, (QStringList{"10/1 Centrale 10 Settore 1", "77/0 " + K(2).DescrPeriferica, "12/0 Centrale 12"}));
    EXPECT_EQ(slot(1, 5), (std::array<int16_t, 9>{}));
    // At start-up the maps and rules are rebuilt once for the whole load, with no restore or
    // refresh for the single keys.
    EXPECT_EQ(servizi.chiamate, (QStringList{"mappe", "regole"}));
    EXPECT_EQ(log.conta("errore AddKey"), 0);
    EXPECT_EQ(testi(log), (QStringList{"errore AddKey: panel 1-77 of station 2 of line 1 is not in its database",
                                     "errore LoadSchede: station 3 of line 1 names panel -1"}));
    // Both lists know where the panels are.
    const int16_t i = liste.GetIdxPeriferica(1, 12);
    ASSERT_GT(i, 0);
    EXPECT_EQ(liste.ListaTotalePeriferiche[i].IdxSchedino, 4);
    EXPECT_EQ(liste.ListaPerOnLine[K(3).IdxPerOnLine].IdxSchedino, 4);

    // Bindings to lines or stations that do not exist make no key.
    test::CatturaLog log2;
    chiavi.AddKey(1, 9, 1, 10);
    chiavi.AddKey(1, 1, 40, 10);
    chiavi.UpdateCentrale(sulla(pannello(1, 10, 1, {{2, -1}}), 1, 40));
    chiavi.NewKey(1, 1, 12, pannello(1, 10, 1));
    EXPECT_EQ(chiavi.NumChiavi(), 3);
    EXPECT_EQ(testi(log2), (QStringList{
                               "errore AddKey: panel 1-10 is bound to station 1 of line 9, which does not exist",
                               "errore AddKey: panel 1-10 is bound to station 40 of line 1, which does not exist",
                               "error UpdateCentrale: panel 1-10 is bound to station 40 of line 1, which does not exist",
                               "errore NewKey: panel 1-10 subunit 12 on station 1 of line 1 does not exist",
                           }));
}

// The panel passed in carries no station, so only its on-line record is replaced. The key holds
// its own copy of the description and keeps the old text, and no service is called.
TEST_F(ListaChiaviTest, UpdateCentraleOfAPanelOffTheLinesRefreshesItsOnLineRecordOnly) {
    const Periferica P = pannello(1, 10, 1, {{2, -1}});
    chiavi.NewKey(1, 3, 2, P);
    Periferica cambiato = P;
    cambiato.Descrizione = "Nuovo nome";
    chiavi.UpdateCentrale(cambiato);
    EXPECT_EQ(liste.ListaPerOnLine[1].Descrizione, "Nuovo nome");
    EXPECT_EQ(K(1).Descrizione, "Centrale 10 Settore 2");
    EXPECT_TRUE(servizi.chiamate.isEmpty());
    cambiato.IdxSeriale = 5;   // beyond the lines
    cambiato.IdxSchedino = 3;
    chiavi.UpdateCentrale(cambiato);
    EXPECT_TRUE(servizi.chiamate.isEmpty());
}

// Detaching deletes the panel's keys, frees the station, clears the terminal entry and sets the
// line and station in the on-line record to 0.
TEST_F(ListaChiaviTest, TogliPerDaSerialeDetachesAPanelFromEveryLine) {
    auto& ter = linee.aggiungiLinea(TipoLinea::TER, 1).stazioni[0];
    ter.terminale = {{10, 1, 4}, {10, 2, 5}, {10, 1, 4}};
    linee.st(1, 3).CodPeriferica = 10;
    linee.st(1, 3).IdHi = 1;
    linee.st(1, 4).CodPeriferica = 10;   // another server's panel 10
    // The station is matched by server as well as number, so this one keeps its panel and its key
    // 3.
    linee.st(1, 4).IdHi = 2;
    chiavi.NewKey(1, 3, 2, pannello(1, 10, 1));
    chiavi.NewKey(1, 3, 5, pannello(1, 10, 1));
    chiavi.NewKey(1, 4, 0, pannello(2, 10, 0));
    chiavi.TogliPerDaSeriale(1, 10);

    EXPECT_EQ(servizi.chiamate, (QStringList{"ripristino 1", "ripristino 2", "enquire 1", "tick 1", "ricezione"}));
    EXPECT_EQ(slot(1, 3), (std::array<int16_t, 9>{}));
    EXPECT_EQ(linee.st(1, 3).CodPeriferica, -1);
    EXPECT_EQ(linee.st(1, 3).IdHi, -1);
    EXPECT_EQ(linee.st(1, 4).CodPeriferica, 10);
    EXPECT_EQ(chiavi.GetKeyPAD(1, 4, 0), 3);
    EXPECT_EQ(ter.terminale, (std::vector<PerTerminale>{{-1, -1, -1}, {10, 2, 5}, {10, 1, 4}}));
    const Periferica& R = liste.ListaPerOnLine[K(1).IdxPerOnLine];
    EXPECT_EQ(R.IdxSeriale, 0);
    EXPECT_EQ(R.IdxSchedino, 0);
    // The record of the detached panel stays in the list, so the indexes held by keys remain
    // valid.
    EXPECT_EQ(liste.NumPerOnLine(), 2);
}

} // namespace
} // namespace korb
