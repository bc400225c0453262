// The modular-panel exclusion window's rules: which slots, lines and items it lists, the
// commands 16 and 17 it queues with their parameter digits, the right checked when the
// action is taken, and that every way out gives the dialog flag and the window stack back.
#include "events/ModelloPEsclusione.h"
#include "events/finestre/FrmPEsclusione.h"
#include "tests/events/BancoWalkTest.h"
#include "tests/support/Supporto.h"
#include "ui_FrmPEsclusione.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>
#include <tuple>

namespace korb::test {
namespace {

using Voce = ModelloPEsclusione::Voce;

// Key 6: panel 40 of kind 3 at station 3 of line 1, seven slots with direct lines (none with lines until a
// test makes one); this workstation is 1-05, the operator OP01.
struct BancoPEsclusione : BancoWalkTest {
    BancoPEsclusione() {
        Testi::istanza().Init(650, QString());   // the shipped texts, in English
        Testi::istanza().SetLingua(1);
        Periferica M = pannello(1, 40, 3);
        M.NumSlot = 7;
        for (int16_t s = 1; s <= 7; ++s) ClearSlot(s, M.Slot[size_t(s)]);
        StazioneFinta& S = linee.linee[0].stazioni.emplace_back();   // station 3 of line 1
        S.IdHi = 1;
        S.IdScheda = 3;
        chiavi.NewKey(1, 3, 0, M);
        wks.IdHi = 1;
        wks.IdLo = 5;
    }
    static constexpr int16_t KM = 6;
    // Slot s becomes a slot with lines.
    korb::Slot& conLinee(int s) {
        korb::Slot& S = P(KM).Slot[size_t(s)];
        S.Tipo = SlotLinee;
        return S;
    }
    // Device list m of line l of slot s: `n` entries "D<i>", absent where `assenti` says.
    void dispositivi(int s, int l, int m, int n, std::initializer_list<int> assenti = {}) {
        korb::ModuloLinea& M = conLinee(s).LineaSlot[size_t(l)].ModuloLinea[size_t(m)];
        M.NumSensori = int16_t(n);
        M.Sensori.ridimensiona(n);
        for (int16_t i = 1; i <= n; ++i) {
            clearsensore(i, M.Sensori[i]);
            M.Sensori[i].Descrizione = QStringLiteral("D%1").arg(i);
            M.Sensori[i].NTipo = std::find(assenti.begin(), assenti.end(), i) != assenti.end() ? int16_t(-1) : int16_t(0);
        }
    }
    bool apri(int16_t includi = 0) {
        pe.PerifericaPEsclusione = KM;
        pe.SetIncludi(includi);
        return pe.Carica();
    }
    QStringList testi(ModelloZone& m) {
        QStringList r;
        for (int i = 0; i < m.Num(); ++i) r << m.Testo(i);
        return r;
    }
    std::vector<int16_t> dati(ModelloZone& m) {
        std::vector<int16_t> r;
        for (int i = 0; i < m.Num(); ++i) r.push_back(m.Zona(i));
        return r;
    }
    void seleziona(std::initializer_list<int16_t> voci) {
        for (int16_t v : voci) pe.Seleziona(pe.ListaZone().Riga(v), true);
    }
    // Closed as it was before it opened.
    void chiusaPulita() {
        EXPECT_EQ(pe.PEsclusioneAperta, 0);
        EXPECT_TRUE(stato.NessunDialogo);
        EXPECT_EQ(pila.conta(), 1);
        EXPECT_EQ(pila.id(1), finestre::Principale);
    }

    ConfigWKS wks;
    ModelloPEsclusione pe{{chiavi, liste, comandiInCoda, operatori, wks, pila, stato, avvisi}};
};

TEST(ModelloPEsclusione, SlotConLineeELeLoroLinee) {
    BancoPEsclusione b;
    b.conLinee(2).Descrizione = QStringLiteral("Piano terra");
    b.conLinee(5).Descrizione.clear();
    b.conLinee(2).LineaSlot[1].Descrizione = QStringLiteral("Nord");
    b.dispositivi(2, 1, 1, 2);
    b.dispositivi(5, 2, 1, 3);
    ASSERT_TRUE(b.apri());
    // Only the slots with lines, with their code and name (or "Slot n").
    EXPECT_EQ(b.dati(b.pe.ListaSlot()), (std::vector<int16_t>{2, 5}));
    EXPECT_EQ(b.testi(b.pe.ListaSlot()), (QStringList{"iab Piano terra", "iae Slot 5"}));
    EXPECT_TRUE(b.pe.SlotVisibile());
    // The first slot and its first line are chosen, its sensors listed.
    EXPECT_EQ(b.pe.RigaSlot(), 0);
    EXPECT_EQ(b.pe.SlotScelto(), 2);
    EXPECT_TRUE(b.pe.LineeVisibili());
    EXPECT_EQ(b.testi(b.pe.ListaLinee()), (QStringList{"Nord", "Linea 2"}));
    EXPECT_EQ(b.pe.LineaScelta(), 1);
    EXPECT_EQ(b.pe.Scelta(), Voce::Sensore);
    EXPECT_EQ(b.testi(b.pe.ListaZone()), (QStringList{"01 D1", "02 D2"}));

    // Another slot: its lines, the first chosen again.
    b.pe.ListaLinee_Click(1);
    b.pe.ListaSlot_Click(1);
    EXPECT_EQ(b.pe.SlotScelto(), 5);
    EXPECT_EQ(b.pe.LineaScelta(), 1);
    EXPECT_EQ(b.testi(b.pe.ListaLinee()), (QStringList{"Linea 1", "Linea 2"}));
    EXPECT_EQ(b.pe.ListaZone().Num(), 0);
    b.pe.ListaLinee_Click(1);
    EXPECT_EQ(b.pe.LineaScelta(), 2);
    EXPECT_EQ(b.testi(b.pe.ListaZone()), (QStringList{"01 D1", "02 D2", "03 D3"}));
    // A row that is not there changes nothing.
    b.pe.ListaSlot_Click(2);
    b.pe.ListaLinee_Click(-1);
    EXPECT_EQ(b.pe.SlotScelto(), 5);
    EXPECT_EQ(b.pe.LineaScelta(), 2);
}

TEST(ModelloPEsclusione, VociDiZoneSensoriEModuli) {
    BancoPEsclusione b;
    korb::LineaSlot& L = b.conLinee(1).LineaSlot[2];
    L.NomiZone.ridimensiona(12);
    L.NomiZone[3] = QStringLiteral("Cassa");
    L.NomiZone[12] = QStringLiteral("Oltre il massimo");
    L.MaxZona = QStringLiteral("10");
    b.dispositivi(1, 2, 1, 4, {3});
    b.dispositivi(1, 2, 2, 2, {1});
    ASSERT_TRUE(b.apri());
    b.pe.ListaLinee_Click(1);

    b.pe.ZMS_Click(Voce::Zona);
    ASSERT_EQ(b.pe.ListaZone().Num(), 99);
    EXPECT_EQ(b.dati(b.pe.ListaZone()).front(), 1);
    EXPECT_EQ(b.dati(b.pe.ListaZone()).back(), 99);
    EXPECT_EQ(b.pe.ListaZone().Testo(2), QStringLiteral("Cassa"));
    EXPECT_EQ(b.pe.ListaZone().Testo(6), QStringLiteral("Zone 07"));
    EXPECT_EQ(b.pe.ListaZone().Testo(11), QStringLiteral("Zone 12"));   // a name past MaxZona is not read
    EXPECT_EQ(b.pe.ListaZone().Testo(98), QStringLiteral("Zone 99"));

    b.pe.ZMS_Click(Voce::Sensore);
    EXPECT_EQ(b.testi(b.pe.ListaZone()), (QStringList{"01 D1", "02 D2", "04 D4"}));
    EXPECT_EQ(b.dati(b.pe.ListaZone()), (std::vector<int16_t>{1, 2, 4}));
    EXPECT_EQ(b.pe.CorrenteZone(), 0);

    b.pe.ZMS_Click(Voce::Modulo);
    EXPECT_EQ(b.testi(b.pe.ListaZone()), QStringList{"02 D2"});

    // A count past the entries the list holds: the entries there, and one log entry.
    b.P(b.KM).Slot[1].LineaSlot[2].ModuloLinea[2].NumSensori = 5;
    CatturaLog log;
    b.pe.ZMS_Click(Voce::Modulo);
    EXPECT_EQ(b.testi(b.pe.ListaZone()), QStringList{"02 D2"});
    EXPECT_EQ(log.riassunto().count("error LoadListaSensoriSlot"), 1) << log.riassunto().toStdString();
}

TEST(ModelloPEsclusione, ComandiPerOgniVoceScelta) {
    struct Caso {
        const char* nome;
        int16_t includi;
        int slotRiga, lineaRiga;   // rows of ListaSlot (slots 1 and 3) and ListaLinee
        Voce voce;
        std::initializer_list<int16_t> scelte;
        QStringList coda;
    } casi[] = {
        {"include, line 2, slot 1, module 12", -1, 0, 1, Voce::Modulo, {12}, {"H00617211121OP010105"}},
        {"exclude, line 1, slot 3, sensor 5", 0, 1, 0, Voce::Sensore, {5}, {"H00616130051OP010105"}},
        {"exclude, line 2, slot 3, zones 7 and 99", 0, 1, 1, Voce::Zona, {7, 99}, {"H00616232071OP010105", "H00616232991OP010105"}},
        {"three items, in list order", 0, 0, 0, Voce::Sensore, {9, 2, 5},
         {"H00616110021OP010105", "H00616110051OP010105", "H00616110091OP010105"}},
        {"nothing selected", 0, 0, 0, Voce::Sensore, {}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoPEsclusione b;
        for (int s : {1, 3})
            for (int l : {1, 2})
                for (int m : {1, 2}) b.dispositivi(s, l, m, 12);
        ASSERT_TRUE(b.apri(c.includi));
        b.pe.ListaSlot_Click(c.slotRiga);
        b.pe.ListaLinee_Click(c.lineaRiga);
        b.pe.ZMS_Click(c.voce);
        b.seleziona(c.scelte);
        EXPECT_EQ(b.pe.PEscludiButton_Click(), c.scelte.size() > 0);
        b.chiusaPulita();
        EXPECT_EQ(b.comandi(), c.coda);
    }
}

TEST(ModelloPEsclusione, SenzaSlotConLineeNienteDaScegliereNeDaMandare) {
    BancoPEsclusione b;
    ASSERT_TRUE(b.apri());
    EXPECT_EQ(b.pe.ListaSlot().Num(), 0);
    EXPECT_FALSE(b.pe.SlotVisibile());
    EXPECT_FALSE(b.pe.LineeVisibili());
    // Even asked for, no item is listed without a line.
    b.pe.ZMS_Click(Voce::Zona);
    EXPECT_EQ(b.pe.ListaZone().Num(), 0);
    EXPECT_FALSE(b.pe.PEscludiButton_Click());
    b.chiusaPulita();
    EXPECT_EQ(b.comandi(), QStringList{});
}

TEST(ModelloPEsclusione, CaricataTitoloPilaEDirittoAlMomento) {
    BancoPEsclusione b;
    b.dispositivi(1, 1, 1, 3);
    ASSERT_TRUE(b.apri(-1));
    EXPECT_EQ(b.pe.Titolo(), QStringLiteral("Zone inclusion Centrale 40"));
    EXPECT_EQ(b.pe.TestoAzione(), QStringLiteral("Include"));
    EXPECT_EQ(b.pe.PEsclusioneAperta, -1);
    EXPECT_FALSE(b.stato.NessunDialogo);
    EXPECT_EQ(b.pila.id(b.pila.conta()), finestre::PEsclusione);
    EXPECT_EQ(b.pila.chiave(b.pila.conta()), BancoPEsclusione::KM);
    // Loaded again while open: one stack entry still, and the exclude mode's texts.
    b.pe.SetIncludi(0);
    ASSERT_TRUE(b.pe.Carica());
    EXPECT_EQ(b.pila.conta(), 2);
    EXPECT_EQ(b.pe.Titolo(), QStringLiteral("Zone exclusion Centrale 40"));
    EXPECT_EQ(b.pe.TestoAzione(), QStringLiteral("Exclude"));

    // Class 0 taken away while the window is open (level 0, or level 2 without the panel's
    // flag): a beep, nothing queued, the window stays; given back, the command goes.
    struct Diritti {
        int16_t livello, flag;
    };
    for (Diritti d : {Diritti{0, -1}, Diritti{2, 0}}) {
        b.operatori.livello[0] = d.livello;
        b.operatori.flag[0] = d.flag;
        b.seleziona({2});
        const int beep = b.avvisi.beep;
        EXPECT_FALSE(b.pe.PEscludiButton_Click());
        EXPECT_EQ(b.avvisi.beep, beep + 1);
        EXPECT_EQ(b.pe.PEsclusioneAperta, -1);
        EXPECT_EQ(b.comandi(), QStringList{});
    }
    b.operatori.livello[0] = 2;
    b.operatori.flag[0] = -1;
    EXPECT_TRUE(b.pe.PEscludiButton_Click());
    b.chiusaPulita();
    EXPECT_EQ(b.comandi(), QStringList{"H00616110021OP010105"});

    // The network's way out, twice.
    ASSERT_TRUE(b.apri());
    b.pe.Scarica();
    b.chiusaPulita();
    b.pe.Scarica();
    b.chiusaPulita();
}

TEST(ModelloPEsclusione, ParametroFuoriCifre) {
    EXPECT_EQ(ModelloPEsclusione::Parametro(2, 1, Voce::Modulo, 12), 21112);
    EXPECT_EQ(ModelloPEsclusione::Parametro(1, 3, Voce::Zona, 0), 13200);
    CatturaLog log;
    for (auto [linea, slot, n] : std::initializer_list<std::tuple<int, int, int>>{
             {0, 1, 1}, {10, 1, 1}, {1, 0, 1}, {1, 10, 1}, {1, 1, 100}, {1, 1, -1}})
        EXPECT_FALSE(ModelloPEsclusione::Parametro(int16_t(linea), int16_t(slot), Voce::Sensore, int16_t(n)))
            << linea << " " << slot << " " << n;
    EXPECT_EQ(log.voci().size(), 6u);
}

// The window over the model: its controls and texts, the operator's choices and selection
// reaching the model, and every way out leaving it closed.
TEST(FrmPEsclusione, ControlliScelteEUscite) {
    enum Uscita { Azione, Chiudi, Esc, ChiusuraDesktop };
    for (Uscita u : {Azione, Chiudi, Esc, ChiusuraDesktop}) {
        SCOPED_TRACE(int(u));
        BancoPEsclusione b;
        b.dispositivi(1, 1, 1, 3);
        b.dispositivi(3, 2, 2, 6, {4});
        FrmPEsclusione w(b.pe);
        Ui::FrmPEsclusione& ui = w.ui();
        ASSERT_TRUE(b.apri(-1));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.findChild<QGroupBox*>("PanelPEsclusioni")->title(), QStringLiteral("Zone inclusion Centrale 40"));
        EXPECT_EQ(w.findChild<QPushButton*>("PEscludiButton")->text(), QStringLiteral("Include"));
        EXPECT_EQ(w.findChild<QPushButton*>("ChiudiPEsclusioniButton")->text(), QStringLiteral("Close"));
        EXPECT_EQ(w.findChild<QRadioButton*>("ZMS_0")->text(), QStringLiteral("Zone"));
        EXPECT_EQ(w.findChild<QRadioButton*>("ZMS_1")->text(), QStringLiteral("Sensor"));
        EXPECT_EQ(w.findChild<QRadioButton*>("ZMS_2")->text(), QStringLiteral("Module"));
        EXPECT_TRUE(ui.ZMS_1->isChecked());
        EXPECT_EQ(ui.ListaZone->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_EQ(ui.ListaSlot->count(), 2);
        EXPECT_EQ(ui.ListaSlot->currentIndex(), 0);
        EXPECT_EQ(ui.ListaLinee->currentText(), QStringLiteral("Linea 1"));
        for (QWidget* c : std::initializer_list<QWidget*>{ui.ListaSlot, ui.ListaLinee, ui.ListaZone, ui.ZMS_0})
            EXPECT_TRUE(c->isVisible()) << c->objectName().toStdString();
        EXPECT_EQ(ui.ListaZone->currentIndex().row(), 0);
        EXPECT_FALSE(ui.ListaZone->selectionModel()->hasSelection());
        // The action button follows the class-0 right as it changes, the selection kept.
        EXPECT_TRUE(ui.PEscludiButton->isEnabled());
        ui.ListaZone->selectionModel()->select(b.pe.ListaZone().index(1), QItemSelectionModel::Select);
        b.operatori.livello[0] = 0;
        b.operatori.notifiche.Cambiati();
        EXPECT_FALSE(ui.PEscludiButton->isEnabled());
        b.operatori.livello[0] = 1;
        b.operatori.notifiche.Cambiati();
        EXPECT_TRUE(ui.PEscludiButton->isEnabled());
        EXPECT_TRUE(ui.ListaZone->selectionModel()->isRowSelected(1, {}));

        // Slot 3, line 2, modules: what the operator picks reaches the model.
        emit ui.ListaSlot->activated(1);
        ui.ListaLinee->setCurrentIndex(1);
        emit ui.ListaLinee->activated(1);
        ui.ZMS_2->click();
        EXPECT_EQ(b.pe.Scelta(), Voce::Modulo);
        ASSERT_EQ(ui.ListaZone->model()->rowCount(), 5);
        EXPECT_EQ(ui.ListaZone->model()->index(3, 0).data().toString(), QStringLiteral("05 D5"));
        for (int16_t n : {6, 1})
            ui.ListaZone->selectionModel()->select(b.pe.ListaZone().index(b.pe.ListaZone().Riga(n)), QItemSelectionModel::Select);
        if (u == Azione) {
            // The picture of the window, kept where KORB_CATTURE says (docs/ when made for them).
            const QString cartella = qEnvironmentVariable("KORB_CATTURE", b.dir.percorso());
            EXPECT_TRUE(w.grab().save(QDir(cartella).filePath("FrmPEsclusione.png")));
        }
        switch (u) {
        case Azione: ui.PEscludiButton->click(); break;
        case Chiudi: ui.ChiudiPEsclusioniButton->click(); break;
        case Esc: w.reject(); break;
        case ChiusuraDesktop: w.close(); break;
        }
        EXPECT_FALSE(w.isVisible());
        b.chiusaPulita();
        EXPECT_EQ(b.comandi(), u == Azione ? (QStringList{"H00617231011OP010105", "H00617231061OP010105"}) : QStringList{});
    }
}

TEST(FrmPEsclusione, SenzaSlotConLineeSoloLaListaVuotaNascosta) {
    BancoPEsclusione b;
    FrmPEsclusione w(b.pe);
    ASSERT_TRUE(b.apri());
    for (QWidget* c : std::initializer_list<QWidget*>{w.ui().ListaSlot, w.ui().ListaLinee, w.ui().ListaZone, w.ui().ZMS_0,
                                                      w.ui().ZMS_1, w.ui().ZMS_2})
        EXPECT_FALSE(c->isVisible()) << c->objectName().toStdString();
    EXPECT_EQ(w.ui().PEscludiButton->text(), QStringLiteral("Exclude"));
    w.ui().PEscludiButton->click();
    b.chiusaPulita();
    EXPECT_EQ(b.comandi(), QStringList{});
}

} // namespace
} // namespace korb::test
