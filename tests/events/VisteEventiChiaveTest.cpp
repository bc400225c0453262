/*
 * Checks what the card and the map show of one key's events. Rows are added to and removed from
 * the shared list, and each model keeps the numbers of the rows that concern its key; the map's
 * model also keeps a grid of states by zone. The icons and the pop-up of a clicked zone are worked
 * out from a model together with key states, panel kind and user rights. The map tour stands apart
 * and works on a queue of strings.
 */
#include "BancoTesti.h"
#include "events/VisteEventiChiave.h"
#include "lines/CodaStringhe.h"
#include "tests/support/Neutri.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::OraBanco;

// The rights the pop-up asks: the level of class 0 and the flag of the pop-up's panel.
class DirittiFinti : public test::DirittiNeutri {
public:
    // Both answers ignore what is asked about, so a test sets livello and flag once for the calls
    // that follow.
    int16_t GetLivelloComando(int16_t, int16_t) const override { return livello; }
    void GetDirittiPeriferica(int16_t, DirittiPeriferica& d) const override { d.classe.fill(flag); }
    int16_t livello = 1, flag = -1;
};

// Keys: 1 plain panel 10; 2, 3, 4 sectors 1..3 of panel 20; 5 panel 30.
struct VisteEventiChiaveTest : test::BancoTesti, ::testing::Test {
    void elenca(int16_t k, int16_t t, int32_t z) { eventi.AddEventoInLista(OraBanco, k, t, z, 0); }
    // The model's entries as "row key/type/zone".
    QStringList voci(const ModelloEventiChiave& m) const {
        QStringList out;
        for (int v = 0; v < m.NumVoci(); ++v) {
            // The number is a position in the shared list, not in the model. It can therefore skip
            // rows of other keys and moves when a row above is removed.
            const int r = m.Riga(v);
            out << QStringLiteral("%1 %2/%3/%4").arg(r).arg(eventi.ItemData(r)).arg(eventi.TipoDiRiga(r)).arg(eventi.ZonaDiRiga(r));
        }
        return out;
    }
    ModelloEventiChiave scheda{eventi, notifiche};
    ModelloEventiMappa mappa{eventi, notifiche};
    DirittiFinti diritti;
};

TEST_F(VisteEventiChiaveTest, ASectorKeysCardListsItsOwnAndItsPanelsEventsAndFollowsTheRows) {
    elenca(3, 12, 1);   // sector 2's alarm
    elenca(4, 12, 2);   // sector 3's alarm: not on sector 2's card
    elenca(4, 9, 0);    // a panel fault, listed under the panel's first key (2)
    // The rows exist already, so the model has to collect them from the list instead of from
    // notices. Row 1 belongs to sector 3 and is left out.
    scheda.ImpostaChiave(3);
    EXPECT_EQ(voci(scheda), (QStringList{"0 3/12/1", "2 2/9/0"}));

    // The spies start after ImpostaChiave, so they count only what the later list changes cause.
    QSignalSpy inserite(&scheda, &QAbstractItemModel::rowsInserted), rimosse(&scheda, &QAbstractItemModel::rowsRemoved),
        azzerato(&scheda, &QAbstractItemModel::modelReset);
    elenca(1, 12, 3);   // another panel's: nothing
    elenca(3, 3, 5);    // sector 2 open zone: appended
    EXPECT_EQ(voci(scheda), (QStringList{"0 3/12/1", "2 2/9/0", "4 3/3/5"}));
    eventi.RemRigaEvento(1);   // a row above goes: the entries keep their rows
    EXPECT_EQ(voci(scheda), (QStringList{"0 3/12/1", "1 2/9/0", "3 3/3/5"}));
    eventi.RemEventoZonaDaLista(3, 12, 1);
    EXPECT_EQ(voci(scheda), (QStringList{"0 2/9/0", "2 3/3/5"}));
    // Panel 10's new row and the removal of sector 3's row concern other keys. They cause no
    // signal here, although the second one shifts the row numbers the model keeps.
    EXPECT_EQ(inserite.size(), 1);
    EXPECT_EQ(rimosse.size(), 1);
    EXPECT_EQ(azzerato.size(), 0);
    EXPECT_EQ(scheda.data(scheda.index(0), ModelloEventiChiave::RuoloRiga).toInt(), 0);
    EXPECT_FALSE(scheda.data(scheda.index(0)).toString().isEmpty());

    eventi.Svuota();
    EXPECT_EQ(scheda.NumVoci(), 0);
    EXPECT_EQ(azzerato.size(), 0);
}

TEST_F(VisteEventiChiaveTest, TheMapGridMarksTheZonesOfItsKeysEvents) {
    liste.ListaPerOnLine[K(1).IdxPerOnLine].Tipo = 3;   // modular: slot zone codes are listed whole
    mappa.ImpostaChiave(1);
    // Several types can share a state: 12 and 28 both give 1, 3 and 27 both give 4, while 9 marks
    // nothing. A slot zone code is marked under its last three digits, so 21105 sets cell 105.
    struct Caso {
        int16_t tipo;
        int32_t zona;
        int stato, zonaGriglia;   // the cell set, 0 for none
    } casi[] = {{12, 7, 1, 7}, {10, 7, 3, 7}, {11, 8, 2, 8}, {27, 9, 4, 9}, {14, 10, 5, 10}, {32, 11, 6, 11},
                {28, 12, 1, 12}, {3, 13, 4, 13}, {12, 250, 0, 0}, {12, 21105, 1, 105}, {9, 14, 0, 0}};
    for (const Caso& c : casi) {
        eventi.Svuota();
        elenca(1, c.tipo, c.zona);
        elenca(5, 12, c.zona);   // another key's row marks nothing
        // Counting the whole grid also catches a mark set in a wrong cell, which looking at the
        // expected one alone would miss.
        int marcate = 0;
        for (int s = 1; s <= ModelloEventiMappa::NumStati; ++s)
            for (int z = 1; z <= ModelloEventiMappa::NumZone; ++z) marcate += mappa.StatoZoneMappa(s, z) != 0;
        EXPECT_EQ(marcate, c.stato ? 1 : 0) << c.tipo << " " << c.zona;
        if (c.stato) EXPECT_EQ(mappa.StatoZoneMappa(c.stato, c.zonaGriglia), -1) << c.tipo << " " << c.zona;
    }
    // Two states on one zone; the cell clears when its last event goes.
    eventi.Svuota();
    // Type 12 is listed twice for zone 7. The first removal leaves one row, so the mark has to
    // stay, and only the second clears it; state 3, from type 10, is not touched.
    elenca(1, 12, 7);
    elenca(1, 10, 7);
    elenca(1, 12, 7);
    EXPECT_EQ(mappa.StatoZoneMappa(1, 7), -1);
    EXPECT_EQ(mappa.StatoZoneMappa(3, 7), -1);
    eventi.RemEventoZonaDaLista(1, 12, 7);
    EXPECT_EQ(mappa.StatoZoneMappa(1, 7), -1);
    eventi.RemEventoZonaDaLista(1, 12, 7);
    EXPECT_EQ(mappa.StatoZoneMappa(1, 7), 0);
    EXPECT_EQ(mappa.StatoZoneMappa(3, 7), -1);
}

TEST_F(VisteEventiChiaveTest, StateIconsOfTheCardAndTheMap) {
    auto accese = [&](const ModelloEventiChiave& m) {
        QList<int> out;
        // Worked out anew on each call, so a change made through S(1) shows without any notice.
        const auto img = SetStatoIconeVista(m, stati);
        for (int i = 0; i < 12; ++i)
            if (img[size_t(i)]) out << i;
        return out;
    };
    scheda.ImpostaChiave(1);
    EXPECT_TRUE(accese(scheda).isEmpty());
    elenca(1, 12, 3);
    elenca(1, 32, 4);
    elenca(5, 14, 4);   // another key's
    S(1).Evento2 = -1;
    // Icon 0 comes from the listed type 12, as its removal at the end shows; 6 and 9 come from
    // type 32 and Evento2. Key 5's row lights nothing.
    EXPECT_EQ(accese(scheda), (QList<int>{0, 6, 9}));
    S(1).WalkTest = -1;
    EXPECT_EQ(accese(scheda), (QList<int>{0, 6, 9, 10}));
    S(1).TestCompleto = -1;   // complete: icon 11 on the card and the map
    // Icon 11 takes the place of 10 although WalkTest is still set.
    EXPECT_EQ(accese(scheda), (QList<int>{0, 6, 9, 11}));
    mappa.ImpostaChiave(1);
    EXPECT_EQ(accese(mappa), (QList<int>{0, 6, 9, 11}));
    eventi.RemEventoDaLista(1, 12);
    EXPECT_EQ(accese(scheda), (QList<int>{6, 9, 11}));
}

TEST_F(VisteEventiChiaveTest, TheClickedZonesPopUp) {
    DatiClickSensore d{stati, chiavi, liste, diritti, Testi::istanza()};
    mappa.ImpostaChiave(2);   // sector 1 of kind-1 panel 20
    elenca(2, 12, 5);
    elenca(2, 32, 5);
    elenca(2, 10, 6);
    elenca(2, 14, 5);

    StatoClickSensore s = SetStatoClickSensore(mappa, 5, d);
    // The array counts from 0 while the grid's states count from 1. Zone 5 has types 12, 14 and
    // 32, which are states 1, 5 and 6, hence true at 0, 4 and 5. Type 10 on zone 6 is state 3, at
    // index 2.
    EXPECT_EQ(s.statoSensore, (std::array<bool, 6>{true, false, false, false, true, true}));
    EXPECT_EQ(s.testoDisabilita, Testi::istanza().Testo(391));
    EXPECT_TRUE(s.escludiVisibile && s.escludiAbilitato && s.includiAbilitato && s.disabilitaAbilitato);
    s = SetStatoClickSensore(mappa, 6, d);
    EXPECT_EQ(s.statoSensore, (std::array<bool, 6>{false, false, true, false, false, false}));
    EXPECT_TRUE(s.testoDisabilita.isEmpty());

    // Level 0 disables the commands, level 1 enables them, and level 2 does so only with the
    // panel's flag. Arming a kind 1 panel hides and disables the exclusion alone, leaving the
    // other two as they were.
    struct Caso {
        const char* nome;
        int16_t tipoPannello;
        bool inserita;
        int16_t livello, flag;
        bool escludiVisibile, escludiAbilitato, altriAbilitati;
    } casi[] = {
        {"disarmed", 1, false, 1, -1, true, true, true},
        {"armed, kind 1", 1, true, 1, -1, false, false, true},
        {"armed, kind 2", 2, true, 1, -1, true, true, true},
        {"level 0", 1, false, 0, -1, true, false, false},
        {"level 2 with the panel's flag", 1, false, 2, -1, true, true, true},
        {"level 2 without it", 1, false, 2, 0, true, false, false},
    };
    for (const Caso& c : casi) {
        // The changes outlast a case, so each one sets all four values. d needs no rebuilding,
        // because the lists, states and rights are read again at each call.
        liste.ListaPerOnLine[K(2).IdxPerOnLine].Tipo = c.tipoPannello;
        S(2).Inserita = c.inserita ? -1 : 0;
        diritti.livello = c.livello;
        diritti.flag = c.flag;
        s = SetStatoClickSensore(mappa, 5, d);
        EXPECT_EQ(s.escludiVisibile, c.escludiVisibile) << c.nome;
        EXPECT_EQ(s.escludiAbilitato, c.escludiAbilitato) << c.nome;
        EXPECT_EQ(s.includiAbilitato && s.disabilitaAbilitato, c.altriAbilitati) << c.nome;
    }
}

TEST_F(VisteEventiChiaveTest, TheTourIndicatorAndItsEntries) {
    CodaStringhe coda;
    InitCodaStringhe(coda, 100);
    EXPECT_EQ(UpdateMappaPeriferica(true, coda, 7, "plan.bmp"), LedGiroMappe::Nascosto);
    EXPECT_EQ(UpdateMappaPeriferica(false, coda, 7, "plan.bmp"), LedGiroMappe::Invariato);
    // Read by position: key 007, group 2, subgroup 1, then the file name. The indicator stays
    // hidden while the only entry is the map on show; another key, another file or a second entry
    // makes it appear.
    MettiInCoda(coda, "00721plan.bmp");
    EXPECT_EQ(UpdateMappaPeriferica(true, coda, 7, "plan.bmp"), LedGiroMappe::Nascosto);   // the map shown
    EXPECT_EQ(UpdateMappaPeriferica(true, coda, 7, "altro.bmp"), LedGiroMappe::Mostrato);
    EXPECT_EQ(UpdateMappaPeriferica(true, coda, 8, "plan.bmp"), LedGiroMappe::Mostrato);
    // Asking for the indicator takes nothing out of the queue.
    EXPECT_EQ(coda.NumVoci, 1);
    MettiInCoda(coda, "00800altro.bmp");
    EXPECT_EQ(UpdateMappaPeriferica(true, coda, 7, "plan.bmp"), LedGiroMappe::Mostrato);

    // Entries are read oldest first and go back to the tail.
    VoceGiroMappe v;
    ASSERT_TRUE(GetNextMappaGiro(coda, v));
    EXPECT_EQ((std::array{v.chiave, v.gruppo, v.sottoGruppo}), (std::array<int16_t, 3>{7, 2, 1}));
    EXPECT_EQ(v.file, "plan.bmp");
    ASSERT_TRUE(GetNextMappaGiro(coda, v));
    EXPECT_EQ(v.chiave, 8);
    // Key 7 comes round again because the first read put it back behind key 8.
    ASSERT_TRUE(GetNextMappaGiro(coda, v));
    EXPECT_EQ(v.chiave, 7);
    EXPECT_EQ(coda.NumVoci, 2);
}

} // namespace
} // namespace korb
