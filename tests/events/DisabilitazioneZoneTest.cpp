// Zones disabled in the supervisor: the routines, the zone events they hold back (also those
// of text records), and the zone-disabling window over its model.
#include "events/DecodificaEventi.h"
#include "events/finestre/frmDisabilita.h"
#include "tests/events/BancoWalkTest.h"
#include "tests/support/Neutri.h"
#include "ui_frmDisabilita.h"

#include <QListView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::OraBanco;

// Empty overrides, just enough to build the decoder: these tests look at neither analogue values
// nor zone names.
class NomiNeutri : public ServiziDecodifica {
public:
    void ValoreAnalogico(int16_t, const EventoTLV&) override {}
    void NomeZona(int16_t, const EventoTLV&) override {}
};

struct Disabilitazione : test::BancoWalkTest, ::testing::Test {
    // Reads a list of the window's model in its shown order: 0 holds the enabled zones, 1 the
    // disabled ones.
    QStringList lista(int i) {
        QStringList r;
        for (int j = 0; j < finestraDisabilita.ListaAlcune(i).Num(); ++j) r << finestraDisabilita.ListaAlcune(i).Testo(j);
        return r;
    }
    // The key has to be set before Carica, which fills the lists for it. A failed ASSERT here
    // leaves only this helper, and the calling test goes on.
    void apri(int16_t k) {
        finestraDisabilita.PerifericaDisabilita = k;
        ASSERT_TRUE(finestraDisabilita.Carica());
    }
};

TEST_F(Disabilitazione, ZonesAreDisabledAndEnabledAgainOnlyWhenThatChangesSomething) {
    struct Passo {
        char azione;   // 'D' disable, 'R' enable again, 'W' a walk test starts on the key
        int32_t zona;
        // The expected return of the routine. A 'W' step calls no routine and counts as done, so
        // it needs true here.
        bool agisce;
    };
    struct Caso {
        const char* nome;
        std::vector<Passo> passi;
        // What all the steps of a case add up to. Enabling again gives two strings but a single
        // row, "10 33 7" for panel 10, event 33, zone 7. The class entries follow the count of
        // disabled zones: "+7/1" comes when it leaves 0 and "-7/1" when it returns to 0, so
        // disabling 4 and 5 and enabling 4 gives only "+7/1".
        QStringList stringhe, righe, classi;
        int16_t disabilitate;
    };
    const Caso casi[] = {
        {"zone 7 twice", {{'D', 7, true}, {'D', 7, false}}, {"N320010000700"}, {"10 32 7"}, {"+7/1"}, 1},
        {"zone 7 enabled again",
         {{'D', 7, true}, {'R', 7, true}},
         {"N320010000700", "R320010000707", "N330010000700"},
         {"10 32 7", "10 33 7"},
         {"+7/1", "-7/1"},
         0},
        {"one of two enabled again",
         {{'D', 4, true}, {'D', 5, true}, {'R', 4, true}},
         {"N320010000400", "N320010000500", "R320010000404", "N330010000400"},
         {"10 32 4", "10 32 5", "10 33 4"},
         {"+7/1"},
         1},
        {"zone 0 enables every zone",
         {{'D', 4, true}, {'D', 5, true}, {'R', 0, true}},
         {"N320010000400", "N320010000500", "R320010000000", "N330010000000"},
         {"10 32 4", "10 32 5", "10 33 0"},
         {"+7/1", "-7/1"},
         0},
        {"zone 0 and 146 cannot be disabled", {{'D', 0, false}, {'D', 146, false}}, {}, {}, {}, 0},
        {"nothing disabled: nothing to enable", {{'R', 0, false}, {'R', 7, false}}, {}, {}, {}, 0},
        {"during a walk test nothing is disabled", {{'W', 0, true}, {'D', 7, false}}, {}, {}, {}, 0},
        {"a walk test enables nothing that was not disabled",
         {{'D', 4, true}, {'W', 0, true}, {'R', 5, false}, {'R', 4, true}},
         {"N320010000400", "R320010000404", "N330010000400"},
         {"10 32 4", "10 33 4"},
         {"+7/1", "-7/1"},
         0},
    };
    for (const Caso& c : casi) {
        // All cases share key 1. Without this reset the walk test of one case would block the
        // disabling in the next, and zones left disabled would spoil the count.
        chiavi.ResetStatoKey(1);
        eventi.Svuota();
        archivio.righe.clear();
        ricezione.chiamate.clear();
        QStringList stringhe;
        for (const Passo& p : c.passi) {
            bool fatto = true;
            if (p.azione == 'W') S(1).WalkTest = -1;
            else fatto = p.azione == 'D' ? disabilita.DisabilitaZona(1, p.zona) : disabilita.RiabilitaZona(1, p.zona);
            EXPECT_EQ(fatto, p.agisce) << c.nome << " " << p.azione << p.zona;
            // Dispatching after every step, refused ones too, keeps the strings in step order and
            // shows that a refusal raises nothing.
            stringhe << dispatch();
        }
        EXPECT_EQ(stringhe, c.stringhe) << c.nome;
        EXPECT_EQ(archivio.righe, c.righe) << c.nome;
        EXPECT_EQ(ricezione.chiamate, c.classi) << c.nome;
        EXPECT_EQ(S(1).NumDisabilitate, c.disabilitate) << c.nome;
        // Disabling and enabling must not pass for testing a zone, so the walk test marks stay at
        // 0.
        for (int z : {1, 2, 4, 5}) EXPECT_EQ(mark(1, z), 0) << c.nome;
    }
}

// Status records go through the duplicate filter; text records are each one event, and only
// the walk test and the disabled zones hold their zone events back.
TEST_F(Disabilitazione, ADisabledZoneRaisesNoAlarmFromStatusOrTextRecords) {
    NomiNeutri nomiZone;
    test::LineeNeutre lineeDecoder;
    const CodiciFrame codici;
    // The decoder works on the fixture's own state and filter, so a zone disabled through the
    // routines is disabled for the text records as well.
    DecodificaEventi decodifica{{chiavi, stati, liste, linee, flag, registro, cfg, stato, lineeDecoder, codici, nomiZone,
                                 orologio, filtro}};
    ASSERT_TRUE(disabilita.DisabilitaZona(1, 4));
    // Disabling zone 4 is itself an event and archives a row. It is flushed and dropped so that
    // the cases below start from an empty archive.
    dispatch();
    archivio.righe.clear();

    // The filter answers 0 for an event held back and -1 for one let through: codes 12 and 14 are
    // stopped on disabled zone 4, while code 12 passes on zone 5.
    EXPECT_EQ(filtro.FiltroDuplicati(OraBanco, 1, 12, 4), 0);
    EXPECT_EQ(filtro.FiltroDuplicati(OraBanco, 1, 14, 4), 0);
    EXPECT_EQ(filtro.FiltroDuplicati(OraBanco, 1, 12, 5), -1);

    struct Caso {
        const char* nome;
        bool walkTest;
        int16_t codice;
        int32_t zona;
        QString riga;   // the row archived, "" none
        int16_t segnata = 0;   // the zone marked tested
    };
    // The order of the rows matters. The loop does not clear the marks, so the zone 5 alarms that
    // expect 0 stand before the walk test row that marks zone 5. During a walk test a zone event
    // turns into a mark instead of a row, while the panel fault, with zone 0, is still archived.
    const Caso casi[] = {
        {"alarm on the disabled zone", false, 12, 4, ""},
        {"fire alarm on the disabled zone", false, 14, 4, ""},
        {"alarm on another zone", false, 12, 5, "10 12 5"},
        {"the same alarm again: a record is an event", false, 12, 5, "10 12 5"},
        {"alarm during a walk test", true, 12, 2, "", -1},
        {"exclusion during a walk test", true, 10, 5, "", -1},
        {"panel fault during a walk test", true, 9, 0, "10 9 0"},
    };
    for (const Caso& c : casi) {
        S(1).WalkTest = c.walkTest ? -1 : 0;
        decodifica.NuovoEventoDaCodice(OraBanco, 1, c.codice, c.zona);
        dispatch();
        EXPECT_EQ(archivio.righe, c.riga.isEmpty() ? QStringList{} : QStringList{c.riga}) << c.nome;
        // Zone 0 stands for the panel itself and has no mark to read.
        if (c.zona > 0) EXPECT_EQ(mark(1, c.zona), c.segnata) << c.nome;
        archivio.righe.clear();
        // Puts both states back to rest, so that a fault or alarm from one case does not carry
        // into the next.
        S(1).Evento9 = S(1).Evento12 = 0;
    }
    // An open zone reported by text during a walk test leaves the panel not ready, silently.
    S(1).WalkTest = -1;
    decodifica.NuovoEventoDaCodice(OraBanco, 1, 3, 1);
    EXPECT_EQ(S(1).Evento2, -1);
    EXPECT_EQ(S(1).Evento3, 0);
    EXPECT_TRUE(dispatch().isEmpty());
}

TEST_F(Disabilitazione, TheWindowListsThePresentZonesOfTheKeyWithinThePanelsLimit) {
    // Panel 10 (kind 0): zones up to 99, and 141 an auxiliary input used as a zone.
    Periferica& p = P(1);
    // The count and the array grow together. The new entries are then cleared, so only the four
    // zones set up below count as present besides the first five.
    p.NumSensori = 145;
    p.Sensori.ridimensiona(145);
    for (int16_t z = 6; z <= 145; ++z) clearsensore(z, p.Sensori[z]);
    // Pairs on either side of a rule: 99 is the last zone within the limit and 100 is out; 141 is
    // listed because auxiliary input 1 is flagged as a zone, and 142 is not because its input has
    // no flag.
    for (int16_t z : {99, 100, 141, 142}) {
        p.Sensori[z].NTipo = 0;
        p.Sensori[z].Descrizione = QStringLiteral("Z%1").arg(z);
    }
    p.Ausiliario[1].ComeZona = -1;
    // Disabled before the window opens, so loading must place zones 4 and 141 straight into the
    // second list.
    ASSERT_TRUE(disabilita.DisabilitaZona(1, 4));
    ASSERT_TRUE(disabilita.DisabilitaZona(1, 141));
    dispatch();
    apri(1);
    EXPECT_EQ(lista(0), (QStringList{"Corridoio", "Ingresso", "Ufficio", "Z99"}));   // sorted, no free entry
    EXPECT_EQ(lista(1), (QStringList{"Magazzino", "Z141"}));

    // Sector panel 20 of kind 2: the key's sector only, zones up to 128.
    finestraDisabilita.AnnullaButton_Click();
    Periferica& s = P(2);
    s.Tipo = 2;
    s.NumSensori = 130;
    s.Sensori.ridimensiona(130);
    for (int16_t z = 7; z <= 130; ++z) clearsensore(z, s.Sensori[z]);
    // With kind 2 the limit moves to 128, so 129 must not appear although it is set up in the same
    // way.
    for (int16_t z : {128, 129}) {
        s.Sensori[z].NTipo = 0;
        s.Sensori[z].Descrizione = QStringLiteral("Z%1").arg(z);
    }
    apri(2);
    EXPECT_EQ(lista(0), (QStringList{"Atrio", "Cassa", "Caveau", "Sala", "Z128"}));
    finestraDisabilita.AnnullaButton_Click();
    // Key 3 lists other zones than key 2, and Z128 is not among them.
    apri(3);
    EXPECT_EQ(lista(0), (QStringList{"Retro", "Scala"}));
    EXPECT_TRUE(lista(1).isEmpty());
}

TEST_F(Disabilitazione, AnEntryMovesOnlyWhenItsRoutineActed) {
    apri(1);
    // Rows count from 0 in the sorted list Corridoio, Ingresso, Magazzino, Ufficio, so row 2 is
    // "Magazzino".
    EXPECT_TRUE(finestraDisabilita.DisabilitaSelezionata(2));   // "Magazzino"
    EXPECT_EQ(lista(1), QStringList{"Magazzino"});
    EXPECT_EQ(S(1).NumDisabilitate, 1);
    struct Caso {
        const char* nome;
        int lista;
        int riga;
    };
    S(2).WalkTest = -1;
    const Caso casi[] = {{"nothing selected", 0, -1}, {"nothing selected to enable", 1, -1}, {"a row not there", 0, 9}};
    for (const Caso& c : casi) {
        // The beep counter is not reset between cases, so each refusal is measured as one more
        // than before.
        const int beep = avvisi.beep;
        EXPECT_FALSE(c.lista == 0 ? finestraDisabilita.DisabilitaSelezionata(c.riga)
                                  : finestraDisabilita.RiabilitaSelezionata(c.riga))
            << c.nome;
        EXPECT_EQ(avvisi.beep, beep + 1) << c.nome;
    }
    // A walk test on the key: the routine does nothing, the entry stays.
    S(1).WalkTest = -1;
    const int beep = avvisi.beep;
    EXPECT_FALSE(finestraDisabilita.DisabilitaSelezionata(0));
    EXPECT_EQ(avvisi.beep, beep + 1);
    EXPECT_EQ(lista(0), (QStringList{"Corridoio", "Ingresso", "Ufficio"}));
    // Enabling again still works during the walk test, and the entry returns to its sorted place
    // rather than to the end.
    EXPECT_TRUE(finestraDisabilita.RiabilitaSelezionata(0));
    EXPECT_EQ(lista(0), (QStringList{"Corridoio", "Ingresso", "Magazzino", "Ufficio"}));
    EXPECT_EQ(S(1).NumDisabilitate, 0);
}

TEST_F(Disabilitazione, TheWindowShowsItsTextsAndADoubleClickWorksAsItsButton) {
    // The form is built on the model before the window is opened, so that loading the model is
    // what makes it visible.
    frmDisabilita f(finestraDisabilita);
    // The stack depth before opening, which both ways of closing must restore.
    const int16_t conta = pila.conta();
    apri(1);
    ASSERT_TRUE(f.isVisible());
    const Testi& t = Testi::istanza();
    EXPECT_EQ(f.ui().frmlistaAlcune->title(), t.Testo(392) + "  Centrale 10");
    EXPECT_EQ(f.ui().FrmElenchi_0->title(), t.Testo(393));
    EXPECT_EQ(f.ui().FrmElenchi_1->title(), t.Testo(394));
    EXPECT_EQ(f.ui().AnnullaButton->text(), t.Testo(252));
    EXPECT_FALSE(stato.NessunDialogo);
    EXPECT_EQ(pila.id(pila.conta()), finestre::Disabilita);

    QListView* abilitate = f.ui().ListaAlcune_0;
    QListView* disabilitate = f.ui().ListaAlcune_1;
    // visualRect is in viewport coordinates, so the clicks go to the viewport and not to the view.
    // The single click comes first because a Qt item view accepts a double click only on the item
    // pressed before it.
    auto doppioClic = [](QListView* v, int riga) {
        const QRect r = v->visualRect(v->model()->index(riga, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
    };
    doppioClic(abilitate, 1);   // "Ingresso"
    EXPECT_EQ(lista(1), QStringList{"Ingresso"});
    EXPECT_EQ(S(1).NumDisabilitate, 1);
    doppioClic(disabilitate, 0);
    EXPECT_TRUE(lista(1).isEmpty());
    EXPECT_EQ(S(1).NumDisabilitate, 0);
    // The buttons act on the selected entry.
    abilitate->setCurrentIndex(abilitate->model()->index(0, 0));
    f.ui().AggiungiButton->click();
    EXPECT_EQ(lista(1), QStringList{"Corridoio"});
    disabilitate->setCurrentIndex(disabilitate->model()->index(0, 0));
    f.ui().TogliButton->click();
    EXPECT_TRUE(lista(1).isEmpty());

    // Both ways out give the stack back and let events raise their views.
    f.ui().AnnullaButton->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(stato.NessunDialogo);
    EXPECT_EQ(pila.conta(), conta);
    // Opened afresh, so that Escape is checked from the same starting point as the button.
    apri(1);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(stato.NessunDialogo);
    EXPECT_EQ(pila.conta(), conta);
}

} // namespace
} // namespace korb
