/*
 * Checks the event lists through the rows they return: each event added becomes a row with its
 * text, type, zone, time and key, and later calls remove, select or look up those rows. The
 * fixture builds one plain panel with zones and one modular panel with four kinds of slot, so that
 * the same zone number can be resolved along different paths. Removals must also reach the map
 * views, which are replaced here by a recorder of calls. Cases run in a loop empty the lists
 * first, because all of them share the fixture's lists.
 */
#include "events/ListeEventi.h"

#include "BancoTesti.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

using test::OraBanco;

// Stands in for both the map views and the sensor type names. Calls to the views are kept in order
// as text, so a test can compare which were made and in what sequence.
class ViewFinte : public ServiziListeEventi, public NomiTipiSensore {
public:
    void RemZonaDaGiroMappe(int16_t k, int16_t t, int32_t z) override { chiamate << QStringLiteral("zona %1/%2/%3").arg(k).arg(t).arg(z); }
    void RemPerifericaDaGiroMappe(int16_t k) override { chiamate << QStringLiteral("chiave %1").arg(k); }
    QString NomeTipoSensore(int16_t t) const override { return QStringLiteral("Tipo%1").arg(t); }
    QStringList chiamate;
};

// The Banco keys, plus key 6: modular panel 40 (kind 3) on line 3 with
//   slot 1 "Ingressi"  direct inputs, input 3 "Porta", the others unnamed
//   slot 2 "Bus"       lines, line 2 holds 5 modules, module 4 "Sirena"
//   slot 3 "Semplice"  kind 2
//   slot 4 "Radio"     channels, channel 1 "Nord", channel 2 unnamed
// Panel 10 (key 1) has 5 zones: zone 2 "Ingresso" of sensor type 1, the others free.
struct ListeEventiTest : ::testing::Test, test::BancoTesti {
    // The services are reached through pointers held by the base class, so both must point at the
    // recorder before the first event is added.
    ListeEventiTest() {
        visteListe.a = &viste;
        tipiSensore.a = &viste;
        // This is a reference into the panel table, so the changes below act on the panel that key
        // 1 already uses. Panel 40 is instead built as a local object and handed to NewKey once
        // complete.
        Periferica& P10 = liste.ListaPerOnLine[K(1).IdxPerOnLine];
        NewSensore(5, P10);
        P10.Sensori[2].Descrizione = "Ingresso";
        P10.Sensori[2].NTipo = 1;
        P10.Telecomando[3].Descrizione = "Cancello";

        Periferica F = pannello(1, 40, 3);
        F.NumSlot = GetNumSlot(3);
        F.Slot[1].Descrizione = "Ingressi";
        F.Slot[1].Tipo = SlotLineeDirette;
        F.Slot[1].SensoriDiretti[3].Descrizione = "Porta";
        F.Slot[2].Descrizione = "Bus";
        F.Slot[2].Tipo = SlotLinee;
        NewSensoreAna(5, F, 2, 2, 2);
        F.Slot[2].LineaSlot[2].ModuloLinea[2].Sensori[4].Descrizione = "Sirena";
        F.Slot[3].Descrizione = "Semplice";
        F.Slot[3].Tipo = SlotSemplice;
        F.Slot[4].Descrizione = "Radio";
        F.Slot[4].Tipo = SlotCanali;
        F.Slot[4].Canale[1] = "Nord";
        linee.aggiungiLinea(TipoLinea::PAL, 1);
        chiavi.NewKey(3, 1, 0, F);
    }
    // Rows as "key/type/zone".
    QStringList righe() const {
        // Types and zones are stored with a leading blank, which is trimmed here to keep the
        // expected rows short.
        QStringList out;
        for (int i = 0; i < l.NumRighe(); ++i)
            out << QStringLiteral("%1/%2/%3").arg(l.ItemData(i)).arg(l.ListaTE(i).trimmed(), l.ListaZone(i).trimmed());
        return out;
    }

    ViewFinte viste;
    ListeEventi& l = eventi;
};

TEST_F(ListeEventiTest, RowTextsAndZoneValuesOfPlainAuxiliaryAndModularZones) {
    struct Caso {
        int16_t chiave, tipo;
        int32_t zona;
        int16_t aux;
        QString coda;        // after the time, the type name, a blank and the description
        QString zonaLista;
    };
    const QString c10 = "Centrale 10", c40 = "Centrale 40";
    const std::vector<std::pair<QString, Caso>> casi{
        {c10, {1, 12, 12, 0, "  12", " 12"}},
        {c10, {1, 12, 145, 0, "  145", " 145"}},
        {c10, {1, 12, 601, 0, " Incendio", " 601"}},
        {c10, {1, 12, 650, 0, " ORIEL9: 650", " 650"}},
        {c10, {1, 12, 300, 0, "", " 0"}},
        {c10, {1, 12, 0, 0, "", " 0"}},
        {c10, {1, 27, 0, 3, "  3", " 3"}},
        {c10, {1, 28, 141, 5, "  5", " 5"}},
        {c10, {1, 27, 0, 7, "", " 7"}},
        {c10, {1, 24, 0, 3, " Cancello", " 3"}},
        {c40, {6, 12, 1103, 0, " Ingressi Porta", " 1103"}},
        {c40, {6, 12, 1104, 0, " Ingressi Linea 4", " 1104"}},
        {c40, {6, 12, 1109, 0, " Ingressi", " 1109"}},
        {c40, {6, 12, 22104, 0, " Bus Sirena", " 22104"}},
        {c40, {6, 12, 22105, 0, " Bus Modulo 5", " 22105"}},
        {c40, {6, 12, 12105, 0, " Bus 5", " 12105"}},
        {c40, {6, 12, 3007, 0, " Semplice 7", " 3007"}},
        {c40, {6, 12, 14000, 0, " Radio Nord", " 14000"}},
        {c40, {6, 12, 24000, 0, " Radio Canale 2", " 24000"}},
        {c40, {6, 12, 5, 0, "", " 5"}},
        {c40, {6, 12, 650, 0, "", " 650"}},
    };
    for (const auto& [descr, c] : casi) {
        l.Svuota();
        l.AddEventoInLista(OraBanco, c.chiave, c.tipo, c.zona, c.aux);
        // The checks below all read row 0, so a case that adds no row or two must stop here.
        ASSERT_EQ(l.NumRighe(), 1);
        const QString caso = QStringLiteral("type %1 zone %2 aux %3").arg(c.tipo).arg(c.zona).arg(c.aux);
        EXPECT_EQ(l.ListaEventi(0), "10:15 " + nome(c.tipo) + " " + descr + c.coda) << caso.toStdString();
        EXPECT_EQ(l.ListaZone(0), c.zonaLista) << caso.toStdString();
        EXPECT_EQ(l.ListaTE(0), " " + QString::number(c.tipo)) << caso.toStdString();
        // The row text shows just the hour, but the list keeps the whole time string as it was
        // given.
        EXPECT_EQ(l.ListaOeD(0), OraBanco);
        EXPECT_EQ(l.ItemData(0), c.chiave);
    }
}

// Type 17 concerns the whole panel: given for key 4, it is filed under key 2 and described with
// the panel's name. Type 12 belongs to the sector and stays under key 4 with the sector's name.
TEST_F(ListeEventiTest, PanelEventsOfASectorPanelAreListedUnderItsFirstKey) {
    // Keys 2, 3, 4 are sectors 1..3 of panel 20.
    l.AddEventoInLista(OraBanco, 4, 17, 0, 0);
    l.AddEventoInLista(OraBanco, 4, 12, 3, 0);
    // A key of -1 adds no row.
    l.AddEventoInLista(OraBanco, -1, 12, 3, 0);
    EXPECT_EQ(righe(), QStringList({"2/17/0", "4/12/3"}));
    EXPECT_EQ(l.ListaEventi(0), "10:15 " + nome(17) + " " + K(4).DescrPeriferica);
    EXPECT_EQ(l.ListaEventi(1), "10:15 " + nome(12) + " " + K(4).Descrizione + "  3");
    // If the two names were equal, the two text checks above could not tell which one was used.
    EXPECT_NE(K(4).Descrizione, K(4).DescrPeriferica);

    // The removal has to map key 4 to key 2 in the same way as the insertion, or the panel's row
    // would stay listed.
    l.RemEventoDaLista(4, 17);
    EXPECT_EQ(righe(), QStringList({"4/12/3"}));
}

TEST_F(ListeEventiTest, RemovalsByTypeZoneAndKey) {
    struct Caso {
        const char* nome;
        std::function<void(ListeEventi&)> togli;
        QStringList restano;
        QStringList giro;
    };
    // Rows are removed from the last to the first, which shows in the order of the view calls:
    // zone 7 before zone 3. Zone 0 is matched literally and does not stand for every zone.
    // Removing a whole key tells the views once for the key, not once per row.
    const std::vector<Caso> casi{
        {"every row of key and type", [](ListeEventi& l) { l.RemEventoDaLista(4, 10); },
         {"4/3/3", "1/10/3", "4/3/3"}, {"zona 4/10/7", "zona 4/10/3"}},
        {"the zone-7 row only", [](ListeEventi& l) { l.RemEventoZonaDaLista(4, 10, 7); },
         {"4/10/3", "4/3/3", "1/10/3", "4/3/3"}, {"zona 4/10/7"}},
        {"the later of two identical rows", [](ListeEventi& l) { l.RemEventoZonaDaLista(4, 3, 3); },
         {"4/10/3", "4/3/3", "4/10/7", "1/10/3"}, {"zona 4/3/3"}},
        {"no row of that zone", [](ListeEventi& l) { l.RemEventoZonaDaLista(4, 10, 0); },
         {"4/10/3", "4/3/3", "4/10/7", "1/10/3", "4/3/3"}, {}},
        {"every row of the key", [](ListeEventi& l) { l.RemEventiLinea(4); }, {"1/10/3"}, {"chiave 4"}},
    };
    for (const Caso& c : casi) {
        l.Svuota();
        // The recorder is cleared after the lists are emptied, so it holds just the calls of the
        // removal under test.
        viste.chiamate.clear();
        l.AddEventoInLista("10:0102032024", 4, 10, 3, 0);
        l.AddEventoInLista("10:0202032024", 4, 3, 3, 0);
        l.AddEventoInLista("10:0302032024", 4, 10, 7, 0);
        l.AddEventoInLista("10:0402032024", 1, 10, 3, 0);
        l.AddEventoInLista("10:0502032024", 4, 3, 3, 0);
        c.togli(l);
        EXPECT_EQ(righe(), c.restano) << c.nome;
        EXPECT_EQ(viste.chiamate, c.giro) << c.nome;
        // The two rows have the same key, type and zone, so the time alone shows which one was
        // kept: 10:02 stays and 10:05 goes.
        if (QByteArrayView(c.nome) == "the later of two identical rows") {
            EXPECT_EQ(l.ListaOeD(1), "10:0202032024");
        }
    }
}

// The selection is a row number, so it must drop by one when an earlier row goes (5 becomes 4
// after row 2 is removed), stay when a later one goes, and become -1 when its own row goes.
TEST_F(ListeEventiTest, SelectionFollowsItsEventWhenRowsGo) {
    for (int i = 0; i < 6; ++i) l.AddEventoInLista(OraBanco, 1, 12, i + 1, 0);
    l.Seleziona(5);
    const QString scelta = l.ListaEventi(5);
    l.RemRigaEvento(2);
    EXPECT_EQ(l.Selezionata(), 4);
    EXPECT_EQ(l.ListaEventi(4), scelta);
    l.Seleziona(2);
    l.RemRigaEvento(3);   // after the selected row
    EXPECT_EQ(l.Selezionata(), 2);
    l.RemRigaEvento(2);   // the selected row itself
    EXPECT_EQ(l.Selezionata(), -1);
    EXPECT_EQ(l.NumRighe(), 3);

    l.Svuota();
    l.AddEventoInLista(OraBanco, 1, 12, 1, 0);
    l.Seleziona(0);
    l.RemRigaEvento(0);
    EXPECT_EQ(l.NumRighe(), 0);
    EXPECT_EQ(l.Selezionata(), -1);
    // Reading a row that does not exist gives an empty text and key -1.
    EXPECT_EQ(l.ListaEventi(0), "");
    EXPECT_EQ(l.ItemData(0), -1);
}

TEST_F(ListeEventiTest, CardTextsOfTheShownPanel) {
    // The label comes from the text table; were it empty, the expected zone texts would no longer
    // prove that it is shown.
    const QString z = Testi::istanza().Testo(211);
    ASSERT_FALSE(z.isEmpty());
    struct Caso {
        int16_t chiave, tipo;
        int32_t zona;
        int16_t aux;
        QString coda;   // after the time, a blank and the type name
    };
    // The card leaves out the panel's name and adds the sensor type and zone label on a plain
    // panel. Here the channel stands in the last digits, so 4001 is channel 1 of slot 4, where the
    // list test uses 14000.
    const std::vector<Caso> casi{
        {6, 12, 1103, 0, " Ingressi Porta"},
        {6, 12, 1104, 0, " Ingressi Linea 4"},
        {6, 12, 22105, 0, " Bus Modulo 5"},
        {6, 12, 22104, 0, " Bus Sirena"},
        {6, 12, 3007, 0, " Semplice 7"},
        {6, 12, 4001, 0, " Radio Nord"},
        {6, 12, 4002, 0, " Radio Canale 2"},
        {1, 12, 2, 0, " Tipo1 " + z + "  2 Ingresso"},
        {1, 12, 5, 0, " " + z + "  5"},
        {1, 12, 650, 0, " ORIEL9: 650"},
        {1, 12, 601, 0, " Incendio"},
        {1, 12, 0, 0, ""},
        {1, 24, 0, 3, "  3 Cancello"},
    };
    for (const Caso& c : casi) {
        l.Svuota();
        l.AddEventoInLista(OraBanco, c.chiave, c.tipo, c.zona, c.aux);
        EXPECT_EQ(l.GetTestoEventoLista(0, c.chiave), "10:15 " + nome(c.tipo) + c.coda) << c.zona;
    }
}

TEST_F(ListeEventiTest, WhichRowsAViewOfAKeyShows) {
    struct Caso {
        int16_t riga, mostrata, tipo;
        bool atteso;
    };
    // The arguments are the row's key, the key shown and the type. A type 12 row shows under its
    // own key only, while type 17 is shared by the sectors of one panel, such as keys 2 and 3. A
    // key of -1 on either side never matches, even against another -1.
    const std::vector<Caso> casi{
        {2, 2, 12, true},  {2, 3, 12, false}, {2, 3, 17, true}, {4, 1, 17, false},
        {-1, -1, 17, false}, {2, -1, 17, false},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(l.IsEventoDellaChiave(c.riga, c.mostrata, c.tipo), c.atteso) << c.riga << " " << c.mostrata << " " << c.tipo;

    l.AddEventoInLista(OraBanco, 1, 10, 3, 0);
    // This is true when the same key and type are listed with a different zone: zone 3 is listed,
    // so asking about 7 succeeds and asking about 3 does not.
    EXPECT_TRUE(l.EventoInListe(1, 10, 7));
    EXPECT_FALSE(l.EventoInListe(1, 10, 3));
    EXPECT_FALSE(l.EventoInListe(1, 12, 7));
    EXPECT_FALSE(l.EventoInListe(2, 10, 7));
}

} // namespace
} // namespace korb
