// The panel settings window and the zone numbering window under offscreen Qt, over their edit
// model, with the panel lists and the key table on lines kept in memory.
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/ModificaPeriferica.h"
#include "peripherals/finestre/FrmImpPeriferiche.h"
#include "peripherals/finestre/FrmNmSensore.h"
#include "peripherals/finestre/FrmSettori.h"
#include "platform/Suono.h"
#include "platform/Testi.h"
#include "tests/peripherals/LineeFinte.h"
#include "tests/peripherals/Pannelli.h"
#include "tests/support/Neutri.h"
#include "ui_FrmImpPeriferiche.h"
#include "ui_FrmNmSensore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFocusEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Takes an int so that message numbers can be written as plain literals; Testo wants an int16_t.
QString T(int n) { return Testi::istanza().Testo(int16_t(n)); }

// The panel list window: its selected row, and each time it is enabled again.
class ListaFinta : public FinestraLPeriferiche {
public:
    int16_t PerifericaSelezionata() const override { return selezionata; }
    void RiabilitaLPeriferiche(bool apriPer) override { riabilitata << apriPer; }

    // The panel code that ApriPeriferica will look up; a test sets it before opening.
    int16_t selezionata = -1;
    QList<bool> riabilitata;
};

// The zone windows: each one shown, and what enables its caller when it closes.
class ZoneFinte : public FinestreZone {
public:
    bool ZonaDisponibile(FinestraZona) const override { return true; }
    // Opens nothing and keeps the callback, so the test decides when the zone window "closes" and
    // can look at the disabled caller in between.
    bool MostraZona(FinestraZona f, std::function<void()> allaChiusura) override {
        mostrate << f;
        chiusura = std::move(allaChiusura);
        return true;
    }
    void chiudi() {
        // The stored callback is emptied before it runs. A second chiudi then does nothing, and a
        // callback that opens another zone window does not lose the new one it stores.
        if (chiusura) std::exchange(chiusura, {})();
    }

    QList<FinestraZona> mostrate;
    std::function<void()> chiusura;
};

// The rights in force: every right while no operator is defined, none once operators exist.
class DirittiFinti : public test::DirittiNeutri {
public:
    bool OperatoriDefiniti() const override { return operatori; }
    bool DirittoAccesso(int16_t) const override { return !operatori; }
    // A test can flip this while a window is open, which is how losing the right halfway is tried.
    bool operatori = false;
};

class NomiFinti : public NomiTipiSensore {
public:
    QString NomeTipoSensore(int16_t t) const override { return QStringLiteral("Tipo %1").arg(t); }
};

// A zone: its number, sector and name.
struct Zona {
    int16_t n;
    int16_t settore;
    QString nome;
};

class FrmImpPerifericheTest : public ::testing::Test, public test::CartellaPeriferiche {
protected:
    // Members are built in the order they are declared, not in the order of this list. The lines,
    // the services and the sound must stay declared above the objects that take them. The closing
    // 1 is the server number that new panels receive.
    FrmImpPerifericheTest()
        : liste(linee, *db, serviziListe, nullptr, orologio), chiavi(liste, linee, *db, servizi),
          modifica({liste, chiavi, impostazioni, orologio, suono, 1}) {
        linee.aggiungiLinea(TipoLinea::PAL, 3);
    }
    void SetUp() override { Testi::istanza().Init(650, dir.percorso()); }

    FrmImpPeriferiche& finestra(bool tlv = false, bool ttv = false, bool conZone = true) {
        // The old window goes before the new one is built. Assigning straight to w would construct
        // the second window while the first was still alive over the same edit model.
        w.reset();
        w = std::make_unique<FrmImpPeriferiche>(
            FrmImpPeriferiche::Collegamenti{modifica, lista, conZone ? &zone : nullptr, tlv, ttv, &diritti, nullptr});
        w->show();
        return *w;
    }
    // Panel `cod` of kind `tipo` with these zones, in the total list, and opened in the window.
    FrmImpPeriferiche& apri(int16_t tipo, const QList<Zona>& zone, int16_t cod = 12) {
        // The parameter zone hides the fixture's member of that name, so in this function it means
        // the zones to create, not the zone windows.
        Periferica P;
        clearperiferica(1, cod, P, impostazioni);
        P.Tipo = tipo;
        P.NumSlot = GetNumSlot(tipo);
        for (const Zona& z : zone) {
            NewSensore(z.n, P);
            // Kind 0 marks the zone as in use. Numbers skipped by the caller stay as free entries
            // with kind -1: zones 3 and 7 leave 1, 2, 4, 5 and 6 free.
            P.Sensori[z.n].NTipo = 0;
            P.Sensori[z.n].Settore = z.settore;
            P.Sensori[z.n].Descrizione = z.nome;
        }
        liste.UpdateListaTotalePeriferiche(P, -1);
        // ApriPeriferica asks the list window for the selected code and finds that panel in the
        // total list, so both are set before the call.
        lista.selezionata = cod;
        // An existing window is used again. A test that needs a fresh one for each case has to
        // reset w first.
        FrmImpPeriferiche& f = w ? *w : finestra();
        EXPECT_TRUE(f.ApriPeriferica());
        return f;
    }
    static QList<Zona> zoneDa1A(int n) {
        QList<Zona> z;
        for (int16_t i = 1; i <= n; ++i) z << Zona{i, 1, QStringLiteral("Zona %1").arg(i)};
        return z;
    }
    // Reads the rows from the widget, not from the model, so the tests check what is on the
    // screen.
    QStringList righeSensori() const {
        QStringList out;
        for (int i = 0; i < w->ui().ListaSensori->count(); ++i) out << w->ui().ListaSensori->item(i)->text();
        return out;
    }
    QStringList righeSlot() const {
        QStringList out;
        for (int i = 0; i < w->ui().ListaSlots->count(); ++i) out << w->ui().ListaSlots->item(i)->text();
        return out;
    }
    // The kind indexes the array unchecked and must lie between 0 and 6. A real click is used
    // because it reaches the window even when that button is already checked, as kind 0 is on a
    // new panel.
    void click(int16_t tipo) {
        QRadioButton* tipi[] = {w->ui().Tipo0, w->ui().Tipo1, w->ui().Tipo2, w->ui().Tipo3,
                                w->ui().Tipo4, w->ui().Tipo5, w->ui().Tipo6};
        tipi[tipo]->click();
    }
    // Counts the beeps recorded so far. Tests that loop over cases clear the record at the start
    // of each case.
    int beep() const { return int(suono.chiamate.count(QStringLiteral("Beep"))); }

    test::LineeFinte linee;
    test::ServiziChiaviFinti servizi;
    test::ServiziListeFinti serviziListe;
    ListePeriferiche liste;
    TabellaChiavi chiavi;
    SuonoFinto suono;
    ModificaPeriferica modifica;
    ListaFinta lista;
    ZoneFinte zone;
    DirittiFinti diritti;
    // Declared last so that it is destroyed first, while the model, the lists and the zone windows
    // it refers to still exist.
    std::unique_ptr<FrmImpPeriferiche> w;
};

TEST_F(FrmImpPerifericheTest, ANewPanelIsKindZeroWithoutZonesWithTheSiteUserCodeAndTheWindowsTexts) {
    // Set before the panel is made, because NewPeriferica takes the user code from this setting.
    impostazioni.imposta(QStringLiteral("CodUsoPredefinito"), QStringLiteral("4711"));
    FrmImpPeriferiche& f = finestra();
    f.NewPeriferica(12);
    const Ui::FrmImpPeriferiche& u = f.ui();

    EXPECT_TRUE(u.Tipo0->isChecked());
    EXPECT_EQ(modifica.PerInModifica.Tipo, 0);
    EXPECT_EQ(modifica.PerInModifica.CodPeriferica, 12);
    EXPECT_EQ(modifica.PerInModifica.ServId, 1);
    EXPECT_EQ(u.CodiceUso->text(), "4711");
    EXPECT_EQ(u.ListaSensori->count(), 0);
    // A new panel is named from a text, its server and its unpadded code, while the caption below
    // pads the same code to three digits: "1-12" against "012".
    EXPECT_EQ(u.Descrizione->text(), T(90) + " 1-12");

    const std::pair<QString, QString> testi[] = {
        {f.windowTitle(), T(133)},          {u.Periferica->text(), " " + T(134) + " 012"},
        {u.SSTab1->tabText(0), T(463)},     {u.SSTab1->tabText(1), T(464)},
        {u.SSTab1->tabText(2), T(465)},     {u.FrmDescrizione->title(), T(159)},
        {u.FrmBreve->title(), T(318)},      {u.FrmLocazione->title(), T(139)},
        {u.FrmNote->title(), T(160)},       {u.FrmCodiceUso->title(), T(140)},
        {u.FrmTipo->title(), T(141)},       {u.Tipo0->text(), T(144)},
        {u.Tipo1->text(), T(143)},          {u.Tipo2->text(), T(467)},
        {u.Tipo3->text(), T(466)},          {u.Tipo4->text(), "\tSolo 5207"},
        {u.Tipo5->text(), T(590)},          {u.Tipo6->text(), T(591)},
        {u.FrmReleCentrale->title(), T(557)}, {u.AbilitaReleCentrale1->text(), T(558)},
        {u.AbilitaReleCentrale2->text(), T(559)}, {u.FrmTelecomandi->title(), T(145)},
        {u.TelecomandiButton->text(), T(405)}, {u.FrmIngressiAusiliari->title(), T(418)},
        {u.IngressiAusiliariButton->text(), T(419)}, {u.FrmSensori->title(), T(154)},
        {u.AggiungiSensoreButton->text(), T(158)}, {u.ApriSensoreButton->text(), T(157)},
        {u.CancellaSensoreButton->text(), T(165)}, {u.PerSettore->text(), T(321)},
        {u.FrmListaSlot->title(), T(488)},  {u.ApriSlot->text(), T(163)},
        {u.SettoriButton->text(), T(320)},  {u.RegistraPerButton->text(), T(138)},
        {u.ChiudiPerButton->text(), T(137)},
    };
    for (const auto& [mostrato, atteso] : testi) {
        // An empty text would match an empty caption and hide a missing message, so the expected
        // text must hold something first.
        EXPECT_FALSE(atteso.trimmed().isEmpty());
        EXPECT_EQ(mostrato, atteso);
    }
    EXPECT_EQ(u.Descrizione->maxLength(), 50);
    EXPECT_EQ(u.Breve->maxLength(), 8);
    EXPECT_EQ(u.Locazione->maxLength(), 50);
    // Windows that are not there: their buttons stay disabled, shown or not.
    for (QWidget* b : {u.TelecomandiButton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Enabled and shown are separate states. Kind 0 has neither sectors nor slots, and the test of
    // the kind rules finds these controls hidden, yet the buttons are enabled because the windows
    // behind them can be opened.
    EXPECT_TRUE(u.SettoriButton->isEnabled());
    EXPECT_TRUE(u.IngressiAusiliariButton->isEnabled());
    EXPECT_TRUE(u.ApriSlot->isEnabled());
    EXPECT_TRUE(u.AggiungiSensoreButton->isEnabled());
    // Without any zone window, no zone can be added or opened.
    FrmImpPeriferiche& senza = finestra(false, false, false);
    // Building this window destroyed the first one, so f and u must not be used from here on.
    senza.NewPeriferica(12);
    EXPECT_FALSE(senza.ui().AggiungiSensoreButton->isEnabled());
    EXPECT_FALSE(senza.ui().ApriSensoreButton->isEnabled());
}

TEST_F(FrmImpPerifericheTest, TheUserCodeKeepsFourDigitsAndLeavingPadsItWithZeros) {
    FrmImpPeriferiche& f = finestra();
    f.NewPeriferica(12);
    QLineEdit& codice = *f.ui().CodiceUso;
    codice.clear();
    QTest::keyClicks(&codice, "12345");
    EXPECT_EQ(codice.text(), "1234");
    // The limit holds for text set by the program as well as for typed text.
    codice.setText("123456");
    EXPECT_EQ(codice.text(), "1234");

    codice.clear();
    // The letter is refused and the digit after it is still taken.
    QTest::keyClicks(&codice, "x7");
    EXPECT_EQ(codice.text(), "7");
    // The event is sent by hand, so the padding does not depend on the test window really having
    // the keyboard focus.
    QFocusEvent uscita(QEvent::FocusOut);
    QApplication::sendEvent(&codice, &uscita);
    EXPECT_EQ(codice.text(), "0007");
}

TEST_F(FrmImpPerifericheTest, TheKindRulesOverKindsZeroToSix) {
    // The slot count is checked just for kinds with slots: 7 for kind 3, 3 for kind 5 and 1 for
    // kind 6. Kind 4 is the odd one: it keeps the third tab but hides the zone frame on it.
    struct Caso {
        int16_t tipo;
        bool codiceUso, rele, sensori, slot, tab2, settori;
        int16_t numSlot;
    };
    // Remote controls and auxiliary inputs follow the relays' frame.
    const Caso casi[] = {
        {0, true, true, true, false, true, false, 0},   {1, false, true, true, false, true, true, 0},
        {2, false, true, true, false, true, true, 0},   {3, false, false, false, true, false, false, 7},
        {4, false, true, false, false, true, false, 0}, {5, false, false, false, true, false, false, 3},
        {6, false, false, false, true, false, false, 1},
    };
    FrmImpPeriferiche& f = finestra(true, false);
    f.NewPeriferica(12);
    const Ui::FrmImpPeriferiche& u = f.ui();
    for (const Caso& c : casi) {
        u.PerSettore->setChecked(true);
        // The box and the model's flag are both set before the click, because setChecked does not
        // count as a click. The checks further down then prove that choosing a kind clears both.
        modifica.PerSettore = true;
        click(c.tipo);
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(modifica.PerInModifica.Tipo, c.tipo);
        // isVisibleTo asks whether the frame itself is hidden within its tab. isVisible would also
        // depend on which tab is in front.
        EXPECT_EQ(u.FrmCodiceUso->isVisibleTo(u.Tab0), c.codiceUso);
        EXPECT_EQ(u.FrmReleCentrale->isVisibleTo(u.Tab1), c.rele);
        EXPECT_EQ(u.FrmTelecomandi->isVisibleTo(u.Tab1), c.rele);
        EXPECT_EQ(u.FrmIngressiAusiliari->isVisibleTo(u.Tab1), c.rele);
        EXPECT_EQ(u.FrmSensori->isVisibleTo(u.Tab2), c.sensori);
        EXPECT_EQ(u.FrmListaSlot->isVisibleTo(u.Tab1), c.slot);
        EXPECT_EQ(u.SSTab1->isTabVisible(2), c.tab2);
        // Hiding the tab also empties its title, and showing it again puts the title back.
        EXPECT_EQ(u.SSTab1->tabText(2), c.tab2 ? T(465) : QString());
        EXPECT_EQ(u.SettoriButton->isVisibleTo(&f), c.settori);
        EXPECT_EQ(u.PerSettore->isVisibleTo(u.Tab2), c.settori);
        EXPECT_FALSE(u.PerSettore->isChecked());
        EXPECT_FALSE(modifica.PerSettore);
        if (c.slot) {
            EXPECT_EQ(modifica.PerInModifica.NumSlot, c.numSlot);
            EXPECT_EQ(u.ListaSlots->count(), c.numSlot);
        }
    }
}

TEST_F(FrmImpPerifericheTest, ModularKindsAreOfferedWithPanelFamilyLinesAndNotToAPanelOnALine) {
    // Either flag is enough to show the modular kinds. A panel counts as on a line when it has a
    // serial index and a board index; its modular buttons are then shown but disabled, unless the
    // panel is itself modular.
    struct Caso {
        bool tlv, ttv;
        int16_t tipo;
        bool suLinea;
        bool mostrati, abilitati;
    };
    const Caso casi[] = {
        {false, false, 0, false, false, true}, {true, false, 0, false, true, true}, {false, true, 0, false, true, true},
        {true, false, 0, true, true, false},   {true, true, 1, true, true, false},
        // A modular panel on a line keeps its kinds.
        {true, false, 3, true, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.tlv << c.ttv << " kind " << c.tipo << " on line " << c.suLinea);
        finestra(c.tlv, c.ttv);
        Periferica P;
        clearperiferica(1, 12, P, impostazioni);
        P.Tipo = c.tipo;
        P.NumSlot = GetNumSlot(c.tipo);
        if (c.suLinea) {
            P.IdxSeriale = 1;
            P.IdxSchedino = 2;
        }
        // The panel of the previous case has the same code, so the list is emptied to leave just
        // this one to be found.
        liste.ListaTotalePeriferiche.svuota();
        liste.UpdateListaTotalePeriferiche(P, -1);
        lista.selezionata = 12;
        ASSERT_TRUE(w->ApriPeriferica());
        for (QRadioButton* r : {w->ui().Tipo3, w->ui().Tipo5, w->ui().Tipo6}) {
            EXPECT_EQ(r->isVisibleTo(w->ui().Tab1), c.mostrati);
            EXPECT_EQ(r->isEnabled(), c.abilitati);
        }
        // A new panel in the same window may be of any kind again.
        w->NewPeriferica(13);
        for (QRadioButton* r : {w->ui().Tipo3, w->ui().Tipo5, w->ui().Tipo6}) EXPECT_TRUE(r->isEnabled());
    }
}

TEST_F(FrmImpPerifericheTest, KindFiveShowsThreeSlotRowsAndASlotWithoutNameByItsNumber) {
    FrmImpPeriferiche& f = finestra(true);
    f.NewPeriferica(12);
    // The names are changed in the buffer before the click, since choosing kind 5 is what fills
    // the slot list.
    modifica.PerInModifica.Slot[1].Descrizione = "Ingressi";
    modifica.PerInModifica.Slot[2].Descrizione.clear();
    modifica.PerInModifica.Slot[3].Descrizione.clear();
    click(5);
    // A row is the slot's code followed by its name, or by "Slot" and its number when the name is
    // empty.
    EXPECT_EQ(righeSlot(), (QStringList{"iaa Ingressi", "iab Slot 2", "iac Slot 3"}));
}

TEST_F(FrmImpPerifericheTest, ZoneRowsFollowTheKindAndTheBySectorBoxSortedAsText) {
    struct Caso {
        const char* nome;
        int16_t tipo;
        bool perSettore;
        QList<Zona> zone;
        QStringList righe;
    };
    // The zones are given out of order, so a list that merely kept the order of entry would fail.
    const QList<Zona> settori = {{5, 3, "Cassa"}, {9, 1, "Ingresso"}, {2, 2, "Retro"}, {10, 1, "Uffici"}};
    // Kinds 0 and 4 show two digits and no sector, and zone 120 is left out as past 99. Kind 2
    // shows three digits and the sector: zone 3 in sector 1 is " 003 -1 Bassa". Sorting as text
    // gives numeric order here because the numbers are padded with zeros.
    const Caso casi[] = {
        {"kind 0", 0, false, {{12, 1, "Cucina"}, {3, 1, "Ingresso"}, {120, 1, "Oltre"}}, {" 03 Ingresso", " 12 Cucina"}},
        {"kind 2", 2, false, {{120, 4, "Alta"}, {3, 1, "Bassa"}}, {" 003 -1 Bassa", " 120 -4 Alta"}},
        {"kind 4", 4, false, {{7, 2, "Porta"}}, {" 07 Porta"}},
        {"sector panel", 1, false, settori, {" 02 -2 Retro", " 05 -3 Cassa", " 09 -1 Ingresso", " 10 -1 Uffici"}},
        {"sector panel by sector", 1, true, settori, {"1 - 09 Ingresso", "1 - 10 Uffici", "2 - 02 Retro", "3 - 05 Cassa"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Without this apri would reuse the window, and the by-sector box left checked by an
        // earlier case would carry over.
        w.reset();
        liste.ListaTotalePeriferiche.svuota();
        apri(c.tipo, c.zone);
        if (c.perSettore) w->ui().PerSettore->click();
        EXPECT_EQ(righeSensori(), c.righe);
        EXPECT_EQ(w->ui().ListaSensori->currentRow(), 0);
        QStringList dati;
        // The model's rows must agree with the widget's, because a selected row is turned into a
        // zone through the model.
        for (const RigaLista& r : modifica.ListaSensori()) dati << r.testo;
        EXPECT_EQ(dati, c.righe);
    }
}

TEST_F(FrmImpPerifericheTest, TheNewZoneNumberAndTheAddButtonsBeepPastTheLimit) {
    struct Caso {
        const char* nome;
        int16_t tipo;
        QList<Zona> zone;
        int16_t cancella;   // zone deleted before adding, 0 for none
        bool perSettore;
        int16_t proposta;
        bool beep;
        QString campo;      // the numbering window's field
    };
    // The proposal is one past the zone on the last row. With 99 zones of kind 0 that is 100, over
    // the top, so it beeps. With zone 40 deleted the last row is still 99, and the free 40 is
    // proposed instead. Kind 2 goes up to 128, so 100 is accepted and 129 is refused. By sector
    // the rows are "1 - 09 Ingresso" and "3 - 02 Cassa", which gives 3.
    const Caso casi[] = {
        {"no zones", 0, {}, 0, false, 1, false, "01"},
        {"99 zones of kind 0", 0, zoneDa1A(99), 0, false, 100, true, ""},
        {"zone 40 deleted", 0, zoneDa1A(99), 40, false, 40, false, "40"},
        {"99 zones of kind 2", 2, zoneDa1A(99), 0, false, 100, false, "100"},
        {"128 zones of kind 2", 2, zoneDa1A(128), 0, false, 129, true, ""},
        // The last row by text is sector 3's zone 2, not the highest number.
        {"by sector", 1, {{9, 1, "Ingresso"}, {2, 3, "Cassa"}}, 0, true, 3, false, "03"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        w.reset();
        suono.chiamate.clear();
        liste.ListaTotalePeriferiche.svuota();
        apri(c.tipo, c.zone);
        if (c.perSettore) w->ui().PerSettore->click();
        if (c.cancella) {
            const auto& righe = modifica.ListaSensori();
            // The row is looked up by its zone number, since the position of a row is not the
            // number of its zone.
            const auto it = std::find_if(righe.begin(), righe.end(), [&](const RigaLista& r) { return r.dato == c.cancella; });
            ASSERT_NE(it, righe.end());
            w->ui().ListaSensori->setCurrentRow(int(it - righe.begin()));
            w->ui().CancellaSensoreButton->click();
        }
        w->ui().AggiungiSensoreButton->click();
        // The refused number stays in SensoreCorrente as well: 100 or 129 after the beep.
        EXPECT_EQ(modifica.SensoreCorrente, c.proposta);
        EXPECT_EQ(beep(), c.beep ? 1 : 0);
        // A beep means that no numbering window was opened, so the settings window has nothing to
        // wait for and stays enabled.
        EXPECT_EQ(w->numerazione() == nullptr, c.beep);
        EXPECT_EQ(w->isEnabled(), c.beep);
        // -1 marks a zone being added. Cancelling sets it back to 0, the value it also has when an
        // existing zone is opened.
        EXPECT_EQ(modifica.SensoreNuovo, c.beep ? 0 : -1);
        if (FrmNmSensore* n = w->numerazione()) {
            EXPECT_EQ(n->ui().NmSens->text(), c.campo);
            n->ui().AnnullaNumSensButton->click();
        }
        EXPECT_TRUE(w->isEnabled());
    }
}

TEST_F(FrmImpPerifericheTest, TheNumberingWindowTakesFreeNumbersUpToTheKindsTopAndGrowsTheZones) {
    struct Caso {
        const char* nome;
        int16_t tipo;
        QString digitato;
        QString mostrato;    // the field after typing
        bool accettato;
        // The count grows to the confirmed number and does not shrink: 128 gives 128 entries,
        // while taking the free number 3 leaves 5.
        int16_t numSensori;  // zones of the buffer after confirming
    };
    // Zones 1..5 exist but 3, which is free: the proposal is 6.
    const Caso casi[] = {
        {"150 on kind 2 puts the proposal back", 2, "150", "006", true, 6},
        {"128 on kind 2", 2, "128", "128", true, 128},
        {"in use on kind 2", 2, "004", "004", false, 5},
        {"99 on kind 0", 0, "99", "99", true, 99},
        {"past two digits on kind 0", 0, "123", "12", true, 12},
        {"zero", 0, "0", "0", false, 5},
        {"empty", 0, "", "", false, 5},
        {"in use", 0, "05", "05", false, 5},
        {"free within the zones", 0, "3", "3", true, 5},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        w.reset();
        suono.chiamate.clear();
        zone.mostrate.clear();
        liste.ListaTotalePeriferiche.svuota();
        QList<Zona> z = zoneDa1A(5);
        // Index 2 is zone 3. Zones 4 and 5 still make the buffer five entries long, so entry 3
        // exists but is free.
        z.removeAt(2);
        apri(c.tipo, z);
        w->ui().AggiungiSensoreButton->click();
        FrmNmSensore* n = w->numerazione();
        ASSERT_NE(n, nullptr);
        // The field is as wide as the top number of the kind: three digits for 128 and two for 99.
        // That is why "123" on kind 0 ends as "12".
        EXPECT_EQ(n->ui().NmSens->maxLength(), c.tipo == 2 ? 3 : 2);
        EXPECT_EQ(n->ui().frmNumSensore->title(), T(129));
        // The field opens holding the proposal, so it is emptied before typing.
        n->ui().NmSens->clear();
        QTest::keyClicks(n->ui().NmSens, c.digitato);
        EXPECT_EQ(n->ui().NmSens->text(), c.mostrato);
        n->ui().ContinuaNumSensButton->click();
        EXPECT_EQ(beep(), c.accettato ? 0 : 1);
        EXPECT_EQ(modifica.NumSensoriInModifica(), c.numSensori);
        if (c.accettato) {
            EXPECT_EQ(modifica.SensoreCorrente, c.mostrato.toInt());
            EXPECT_EQ(modifica.SensoreNuovo, -1);
            // Confirming passes control straight to the zone window, and the settings window is
            // enabled again by that window's closing, not by the numbering window's.
            EXPECT_EQ(zone.mostrate, QList<FinestraZona>{FinestraZona::frmSens});
            EXPECT_FALSE(n->isVisible());
            EXPECT_FALSE(w->isEnabled());   // until the zone window closes
            // The entries grown are free and not listed.
            for (int i = 6; i <= c.numSensori; ++i) EXPECT_EQ(modifica.PerInModifica.Sensori[i].NTipo, -1) << i;
            // Four rows, because zones 1, 2, 4 and 5 are in use and the entries added up to the
            // new number are still free.
            EXPECT_EQ(righeSensori().size(), 4);
            EXPECT_EQ(modifica.ListaSensori().back().dato, 5);
            zone.chiudi();
            EXPECT_TRUE(w->isEnabled());
        } else {
            // The proposal again, without leading zeros.
            EXPECT_EQ(n->ui().NmSens->text(), "6");
            EXPECT_TRUE(zone.mostrate.isEmpty());
            EXPECT_TRUE(n->isVisible());
            n->ui().AnnullaNumSensButton->click();
            EXPECT_EQ(modifica.SensoreNuovo, 0);
            EXPECT_TRUE(w->isEnabled());
            EXPECT_EQ(modifica.NumSensoriInModifica(), 5);
            EXPECT_TRUE(zone.mostrate.isEmpty());
        }
    }
}

// The numbering window for a module zone of a slot line, as the analog line window opens it.
TEST_F(FrmImpPerifericheTest, TheNumberingWindowGrowsTheCurrentModuleOfAModularPanel) {
    Periferica& P = modifica.PerInModifica;
    clearperiferica(1, 12, P, impostazioni);
    modifica.CambiaTipo(3);
    modifica.TipoScelto = 3;
    P.Slot[2].Tipo = SlotLinee;
    modifica.IdxSlotInModifica = 2;
    modifica.LineaCorrente = 1;
    for (int16_t modulo : {1, 2}) {
        SCOPED_TRACE(modulo);
        zone.mostrate.clear();
        modifica.SottoLineaCorrente = modulo;
        modifica.SensoreCorrente = 4;
        modifica.SensoreNuovo = -1;
        int riabilitato = 0;
        // Nothing here deletes the window. It goes by deferred deletion after it closes, so the
        // pending deletions are run at the end of each pass.
        auto* n = new FrmNmSensore(modifica, &zone, [&] { ++riabilitato; });
        n->show();
        // The title depends on the module: text 129 for module 1 and text 483 for module 2.
        EXPECT_EQ(n->ui().frmNumSensore->title(), T(modulo == 1 ? 129 : 483));
        EXPECT_EQ(n->ui().NmSens->text(), "04");
        n->ui().NmSens->setText("12");
        n->ui().ContinuaNumSensButton->click();
        const ModuloLinea& M = P.Slot[2].LineaSlot[1].ModuloLinea[size_t(modulo)];
        EXPECT_EQ(M.NumSensori, 12);
        // The panel's own zones stay at 0. On a modular panel the new number grows the list of the
        // current module, here to 12 entries.
        EXPECT_EQ(P.NumSensori, 0);
        EXPECT_EQ(modifica.SensoreCorrente, 12);
        // A module zone opens frmSensAna, where a zone of the panel itself opens frmSens.
        EXPECT_EQ(zone.mostrate, QList<FinestraZona>{FinestraZona::frmSensAna});
        // The callback has been handed on to the zone window and must not run yet. It runs once,
        // when that window closes.
        EXPECT_EQ(riabilitato, 0);
        zone.chiudi();
        EXPECT_EQ(riabilitato, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FrmImpPerifericheTest, OpeningAZoneAndClosingTheWindowAlwaysEnableTheirCallerAgain) {
    apri(0, {{3, 1, "Ingresso"}, {7, 1, "Porta"}});
    // Row 1 is the second row, zone 7.
    w->ui().ListaSensori->setCurrentRow(1);
    w->ui().ApriSensoreButton->click();
    EXPECT_EQ(modifica.SensoreCorrente, 7);
    EXPECT_EQ(modifica.SensoreNuovo, 0);
    EXPECT_EQ(zone.mostrate, QList<FinestraZona>{FinestraZona::frmSens});
    EXPECT_FALSE(w->isEnabled());
    zone.chiudi();
    EXPECT_TRUE(w->isEnabled());

    // Closed by its close button, from its title bar or with Escape: the list window is enabled
    // again each time, its open button not (nothing was stored).
    w->ui().ChiudiPerButton->click();
    EXPECT_FALSE(w->isVisible());
    w->show();
    w->close();
    w->show();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_EQ(lista.riabilitata, (QList<bool>{false, false, false}));
    EXPECT_FALSE(w->isVisible());

    // A panel the list does not hold opens nothing.
    test::CatturaLog log;
    lista.selezionata = 40;
    EXPECT_FALSE(w->ApriPeriferica());
    // The failed opening leaves the panel that was being edited in the buffer.
    EXPECT_EQ(modifica.PerInModifica.CodPeriferica, 12);
    ASSERT_EQ(log.voci().size(), 1);
    EXPECT_TRUE(log.voci().front().testo.startsWith("error ApriPeriferica")) << log.riassunto().toStdString();
}

TEST_F(FrmImpPerifericheTest, DeletingAZoneFreesItMarksItForTheStoreAndLeavesNoRowSelected) {
    apri(0, {{3, 1, "Ingresso"}, {7, 1, "Porta"}, {9, 1, "Retro"}});
    // Row 1 is zone 7, the middle one, so the test also shows that the rows around it survive.
    w->ui().ListaSensori->setCurrentRow(1);
    w->ui().CancellaSensoreButton->click();
    EXPECT_EQ(righeSensori(), (QStringList{" 03 Ingresso", " 09 Retro"}));
    EXPECT_EQ(w->ui().ListaSensori->currentRow(), -1);
    const Sensore& S = modifica.PerInModifica.Sensori[7];
    // The entry is blanked in place instead of being removed, so zone 9 keeps its index.
    EXPECT_EQ(S.NTipo, -1);
    EXPECT_EQ(S.NumSensore, -1);
    EXPECT_TRUE(S.Descrizione.isEmpty());
    // Nothing selected: nothing more goes.
    w->ui().CancellaSensoreButton->click();
    EXPECT_EQ(righeSensori().size(), 2);
}

TEST_F(FrmImpPerifericheTest, TheZoneWindowsControlsAreSetUpForANewZoneAndStoredIntoThePanel) {
    NomiFinti nomi;
    apri(1, {{3, 1, "Ingresso"}});
    // These two numbers choose the caption: zone 7 for a panel zone, and input 3 for an auxiliary
    // one.
    modifica.SensoreCorrente = 7;
    modifica.AusiliarioCorrente = 3;
    for (bool ausiliario : {false, true}) {
        CampiSensore c;
        // The fields start with leftovers from another zone, so the checks below prove that
        // addsensore clears them instead of finding them empty.
        c.ListaMappe = QStringList{"a", "b"};
        c.Azione1 = "x";
        c.RichiestoAck = true;
        modifica.addsensore(c, ausiliario, nomi);
        EXPECT_EQ(c.DescrSensore, ausiliario ? T(423) + "  3" : T(118) + " 7");
        // The list holds kinds 0 to 20, so the index of an entry is its kind number.
        EXPECT_EQ(c.tiposensore.size(), 21);
        EXPECT_EQ(c.tiposensore.value(20), "Tipo 20");
        EXPECT_EQ(c.TipoSensore, 0);
        EXPECT_EQ(c.ImgSens, 0);
        EXPECT_TRUE(c.ListaMappe.isEmpty());
        EXPECT_EQ(c.settore, "1");
        EXPECT_EQ(c.Livello, 0);
        EXPECT_FALSE(c.RichiestoAck);
        EXPECT_TRUE(c.Azione1.isEmpty() && c.Azione2.isEmpty());
        // With no maps on the zone, adding one is the sole map button enabled.
        EXPECT_TRUE(c.AggiungiMappaButton);
        EXPECT_FALSE(c.ApriMappaButton || c.TogliMappaButton || c.CambiaMappaButton);
    }

    // A zone stored from frmSens is listed at once; one from frmImpAux is not, and its input
    // follows the panel.
    Periferica& P = modifica.PerInModifica;
    // The entry must exist before the zone is stored, since storing does not create one.
    NewSensore(7, P);
    CampiSensore c;
    c.DescrSensore = "Porta";
    c.TipoSensore = 4;
    c.settore = "2";
    c.Livello = 1;
    c.RichiestoAck = true;
    c.Azione1 = "Chiamare";
    c.Azione2 = "Verificare";
    modifica.SalvaSensoreFinestra(7, P, c);
    const Sensore& S = P.Sensori[7];
    EXPECT_EQ(S.NumSensore, 7);
    EXPECT_EQ(S.Descrizione, "Porta");
    EXPECT_EQ(S.NTipo, 4);
    EXPECT_EQ(S.Settore, 2);
    EXPECT_EQ(S.Livello, 1);
    // Flags are stored as -1 for true, though the window's controls hold a bool.
    EXPECT_EQ(S.RichiestoAck, -1);
    EXPECT_EQ(S.Azione1, "Chiamare");
    EXPECT_EQ(S.Azione2, "Verificare");
    EXPECT_EQ(righeSensori(), (QStringList{" 03 -1 Ingresso", " 07 -2 Porta"}));

    // 143 is 140 plus 3, the zone of auxiliary input 3. Its follow flag is therefore expected in
    // Ausiliario[3], not in the zone.
    NewSensore(143, P);
    c.DescrSensore = "Sirena";
    c.SegueCentrale = true;
    modifica.SalvaAusiliareFinestra(143, P, c);
    EXPECT_EQ(P.Sensori[143].Descrizione, "Sirena");
    EXPECT_EQ(P.Ausiliario[3].SegueCentrale, -1);
    EXPECT_EQ(righeSensori().size(), 2);
    // A zone the panel does not have is not written.
    modifica.SalvaSensoreFinestra(300, P, c);
    // Storing zone 300 neither wrote nor grew the list, which still ends at 143.
    EXPECT_EQ(P.NumSensori, 143);
}

TEST(ZoneSupporto, MapButtonsAuxiliaryZonesAndTheHighestZone) {
    struct Mappe {
        int n;
        bool aggiungi, altri;
    };
    // A zone takes up to four maps: adding is possible from 0 to 3 and stops at 4, while opening,
    // removing and changing need at least one.
    for (const Mappe& m : {Mappe{0, true, false}, Mappe{1, true, true}, Mappe{3, true, true}, Mappe{4, false, true}}) {
        CampiSensore c;
        for (int i = 0; i < m.n; ++i) c.ListaMappe << QStringLiteral("m%1").arg(i);
        UpdateBottoniMappe(c);
        EXPECT_EQ(c.AggiungiMappaButton, m.aggiungi) << m.n;
        EXPECT_EQ(c.ApriMappaButton, m.altri) << m.n;
        EXPECT_EQ(c.TogliMappaButton, m.altri) << m.n;
        EXPECT_EQ(c.CambiaMappaButton, m.altri) << m.n;
    }

    Periferica P;
    for (int i = 1; i <= 5; ++i) P.Ausiliario[size_t(i)].ComeZona = i == 2 || i == 5 ? -1 : 0;
    // The numbers of input zones run from 141 to 145. With inputs 2 and 5 set as zones, 142 and
    // 145 answer -1. The neighbours 140 and 146, an ordinary zone and a negative number answer 0.
    const std::pair<int, int16_t> ausiliari[] = {{140, 0}, {141, 0}, {142, -1}, {145, -1}, {146, 0}, {2, 0}, {-1, 0}};
    for (const auto& [n, atteso] : ausiliari) EXPECT_EQ(IsSensoreAusComeZona(n, P), atteso) << n;

    for (int16_t t = 0; t <= 6; ++t) EXPECT_EQ(MaxNumSensore(t), t == 2 ? 128 : 99) << t;

    test::CatturaLog log;
    CampiSensore c;
    NomiFinti nomi;
    LoadListaTipiSensori(c, 25, nomi);
    // Kind 25 is past the last one, 20, so nothing is selected. The names are still loaded and the
    // error is logged once.
    EXPECT_EQ(c.TipoSensore, -1);
    EXPECT_EQ(c.tiposensore.size(), 21);
    EXPECT_EQ(log.conta("error LoadListaTipiSensori"), 1);
}

} // namespace
} // namespace korb

namespace korb {
namespace {

// The sectors window opened from the settings window on a sector panel whose eight sectors
// carry distinct texts.
class FrmSettoriTest : public FrmImpPerifericheTest {
protected:
    FrmSettori& apriSettori() {
        FrmImpPeriferiche& f = apri(1, {});
        for (int i = 1; i <= NumSettori; ++i) {
            Settore& S = modifica.PerInModifica.Settore[size_t(i)];
            S.Descrizione = QStringLiteral("Settore %1").arg(i);
            // Sector 3 gets "0033" and sector 8 "0088". With odd sectors active and even ones not,
            // a row shown in the wrong place is noticed.
            S.CodUso = QStringLiteral("%1").arg(i * 11, 4, 10, QLatin1Char('0'));
            S.Attivo = i % 2 ? -1 : 0;
            S.Note = QStringLiteral("nota %1").arg(i);
        }
        EXPECT_TRUE(f.ui().SettoriButton->isEnabled());
        // The buffer is filled before the click because the window takes its rows from it when it
        // opens.
        f.ui().SettoriButton->click();
        EXPECT_FALSE(f.isEnabled());
        FrmSettori* s = f.settori();
        EXPECT_NE(s, nullptr);
        // The reference holds until the window is closed and the deferred deletions are run; using
        // it after that is an error.
        return *s;
    }
    // Looks the control up by its object name, so the names in the form are part of what is
    // tested.
    template <class W> W* controllo(FrmSettori& s, const QString& nome) {
        W* w = s.findChild<W*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    static void lasciaFuoco(QWidget* w) {
        QFocusEvent e(QEvent::FocusOut);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(FrmSettoriTest, TheWindowShowsTheEightSectorsOfTheBufferUnderItsNamesAndCaptions) {
    FrmSettori& s = apriSettori();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(controllo<QGroupBox>(s, "frmsett")->title(), T(320));
    // Labels 8 to 11 are the column headings, while labels 0 to 7 number the rows.
    const int titoli[] = {322, 323, 324, 325};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(controllo<QLabel>(s, QStringLiteral("lblSettori_%1").arg(8 + k))->text(), T(titoli[k]));
    EXPECT_EQ(controllo<QPushButton>(s, "ImpSettoriButton")->text(), T(329));
    EXPECT_EQ(controllo<QPushButton>(s, "AnnullaSettoriButton")->text(), T(328));
    EXPECT_TRUE(s.ImpSettoriButton()->isVisible());
    for (int i = 0; i < NumSettori; ++i) {
        SCOPED_TRACE(i);
        // Controls count from 0 and sectors from 1: DescrSett_0 shows sector 1. Sector 0 has no
        // row.
        const Settore& S = modifica.PerInModifica.Settore[size_t(i + 1)];
        EXPECT_EQ(controllo<QLabel>(s, QStringLiteral("lblSettori_%1").arg(i))->text(), QString::number(i + 1));
        EXPECT_EQ(controllo<QLineEdit>(s, QStringLiteral("DescrSett_%1").arg(i))->text(), S.Descrizione);
        EXPECT_EQ(controllo<QLineEdit>(s, QStringLiteral("CodiceUso_%1").arg(i))->text(), S.CodUso);
        EXPECT_EQ(controllo<QCheckBox>(s, QStringLiteral("SettoreAttivo_%1").arg(i))->isChecked(), S.Attivo != 0);
        EXPECT_EQ(controllo<QPlainTextEdit>(s, QStringLiteral("NoteSett_%1").arg(i))->toPlainText(), S.Note);
    }
    // The window as the installer sees it, kept where KORB_CATTURE says.
    const QString cartella = qEnvironmentVariable("KORB_CATTURE", dir.percorso());
    EXPECT_TRUE(s.grab().save(QDir(cartella).filePath("FrmSettori.png")));
}

TEST_F(FrmSettoriTest, StoreWritesEveryRowChangedOrNotAndCancelLeavesTheBufferAsItWas) {
    Settore zero;
    {
        FrmSettori& s = apriSettori();
        zero = modifica.PerInModifica.Settore[0];
        // Row 2 is sector 3, which starts active with its own name and note, so each of the three
        // edits is a real change.
        s.DescrSett(2)->setText(QStringLiteral("Magazzino"));
        s.SettoreAttivo(2)->setChecked(false);
        s.NoteSett(2)->setPlainText(QStringLiteral("due righe\nqui"));
        // Rows the installer did not touch are written from the window too.
        modifica.PerInModifica.Settore[6].Descrizione = QStringLiteral("cambiato altrove");
        modifica.PerInModifica.Settore[7].Attivo = -1;
        s.ImpSettoriButton()->click();
        // Closing only schedules the deletion. Running it here lets the test see that the settings
        // window no longer holds a sectors window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(w->settori(), nullptr);
    EXPECT_TRUE(w->isEnabled());
    const auto& S = modifica.PerInModifica.Settore;
    EXPECT_EQ(S[3].Descrizione, QStringLiteral("Magazzino"));
    EXPECT_EQ(S[3].Attivo, 0);
    EXPECT_EQ(S[3].Note, QStringLiteral("due righe\nqui"));
    // The name changed in the buffer while the window was open is overwritten by the one the
    // window still showed.
    EXPECT_EQ(S[6].Descrizione, QStringLiteral("Settore 6"));
    EXPECT_EQ(S[7].Attivo, -1);  // sector 7 was active in the window
    EXPECT_EQ(S[8].Attivo, 0);
    EXPECT_EQ(S[0], zero) << "sector 0, the panel itself, is not the window's";

    // Cancel, and the title bar, store nothing.
    for (bool titolo : {false, true}) {
        // A copy, not a reference, or the comparison after closing would compare the buffer with
        // itself.
        const auto prima = modifica.PerInModifica.Settore;
        // The comma runs the click first and fetches the window afterwards. The pointer is null
        // before the click, because the previous window has been deleted.
        FrmSettori& s = *(w->ui().SettoriButton->click(), w->settori());
        for (int i = 0; i < NumSettori; ++i) {
            s.DescrSett(i)->setText(QStringLiteral("x"));
            s.CodiceUso(i)->setText(QStringLiteral("9999"));
            s.SettoreAttivo(i)->toggle();
            s.NoteSett(i)->setPlainText(QStringLiteral("y"));
        }
        // The cast gives both branches the type void, since close returns a bool and click returns
        // nothing.
        titolo ? (void)s.close() : s.AnnullaSettoriButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w->settori(), nullptr);
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(modifica.PerInModifica.Settore, prima) << titolo;
    }
}

TEST_F(FrmSettoriTest, UserCodesAreCutToFourAndPaddedWithZerosWhenTheFieldIsLeft) {
    const struct {
        const char* scritto;
        const char* campo;
    } casi[] = {{"12", "0012"}, {"", "0000"}, {"7", "0007"}, {"12345", "1234"}, {"1234", "1234"}, {"098", "0098"}};
    FrmSettori& s = apriSettori();
    // The six texts go into six different rows, so one store at the end can check that the padded
    // codes, not the typed ones, reach the buffer.
    for (int i = 0; i < int(std::size(casi)); ++i) {
        s.CodiceUso(i)->setText(QString::fromLatin1(casi[i].scritto));
        lasciaFuoco(s.CodiceUso(i));
        EXPECT_EQ(s.CodiceUso(i)->text(), QString::fromLatin1(casi[i].campo)) << casi[i].scritto;
    }
    // Typing digits into a full field changes nothing; letters are not taken.
    s.CodiceUso(6)->setFocus();
    s.CodiceUso(6)->setText(QStringLiteral("4321"));
    // The 5 is refused because the field is full, and the letter because it is not a digit.
    QTest::keyClicks(s.CodiceUso(6), QStringLiteral("5a"));
    EXPECT_EQ(s.CodiceUso(6)->text(), QStringLiteral("4321"));
    s.ImpSettoriButton()->click();
    for (int i = 0; i < int(std::size(casi)); ++i)
        EXPECT_EQ(modifica.PerInModifica.Settore[size_t(i + 1)].CodUso, QString::fromLatin1(casi[i].campo));
    EXPECT_EQ(modifica.PerInModifica.Settore[7].CodUso, QStringLiteral("4321"));
}

TEST_F(FrmSettoriTest, ADescriptionOverThirtyCharactersCannotBeTyped) {
    FrmSettori& s = apriSettori();
    s.DescrSett(0)->clear();
    s.DescrSett(0)->setFocus();
    // The text is typed key by key, so the field itself has to stop after the 30th of 35 letters.
    QTest::keyClicks(s.DescrSett(0), QString(35, QLatin1Char('d')));
    EXPECT_EQ(s.DescrSett(0)->text(), QString(30, QLatin1Char('d')));
    s.ImpSettoriButton()->click();
    EXPECT_EQ(modifica.PerInModifica.Settore[1].Descrizione.size(), 30);
}

TEST_F(FrmSettoriTest, WithoutThePanelsRightThereIsNoStoreAndAForcedStoreIsRefused) {
    // With operators defined, the fake rights refuse them, so the window opens without the right
    // to store.
    diritti.operatori = true;
    FrmSettori& s = apriSettori();
    EXPECT_FALSE(s.ImpSettoriButton()->isVisible());
    EXPECT_TRUE(s.AnnullaSettoriButton()->isVisible());
    const auto prima = modifica.PerInModifica.Settore;
    s.DescrSett(0)->setText(QStringLiteral("non passa"));
    // The handler is called directly because the button is hidden. This shows that the store
    // checks the right itself.
    s.ImpSettoriButton_Click();
    EXPECT_EQ(modifica.PerInModifica.Settore, prima);
    EXPECT_EQ(w->settori(), &s) << "the window stays open for the cancel button";
    EXPECT_FALSE(w->isEnabled());

    // The right lost while the window is open: the store still checks it.
    s.AnnullaSettoriButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    diritti.operatori = false;
    FrmSettori& t = *(w->ui().SettoriButton->click(), w->settori());
    // The window was opened while the right was in force, so its button is there. The right is
    // withdrawn afterwards and the click is still refused.
    ASSERT_TRUE(t.ImpSettoriButton()->isVisible());
    diritti.operatori = true;
    t.DescrSett(0)->setText(QStringLiteral("non passa"));
    t.ImpSettoriButton()->click();
    EXPECT_EQ(modifica.PerInModifica.Settore, prima);
}

TEST_F(FrmSettoriTest, TheSectorsButtonWaitsForTheRightsAndClosingTheSettingsWindowClosesTheSectors) {
    w.reset();
    // The last members of the structure are left out, so the window has no rights to ask and keeps
    // the sectors button disabled.
    w = std::make_unique<FrmImpPeriferiche>(FrmImpPeriferiche::Collegamenti{modifica, lista, &zone, false, false});
    EXPECT_FALSE(w->ui().SettoriButton->isEnabled());
    // The window without rights is dropped, so that apriSettori builds the usual one.
    w.reset();
    apriSettori();
    // A QPointer turns null when its object is destroyed, so the test can ask about the window
    // after its deletion without touching freed memory.
    QPointer<FrmSettori> s = w->settori();
    w->ChiudiPerButton_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s.isNull());
}

} // namespace
} // namespace korb

namespace korb {
namespace {

// The auxiliary inputs window opened from the settings window on a kind-0 panel whose remote
// controls carry names; `prepara` sets the inputs in the buffer first.
class AusiliariTest : public FrmImpPerifericheTest {
protected:
    Ausiliari& apriAusiliari(const std::function<void(Periferica&)>& prepara = {}) {
        // A visible window is kept with its buffer, so a second call in a test shows what the
        // first window stored. Otherwise an empty panel of kind 0 is opened.
        if (!w || !w->isVisible()) apri(0, {});
        Periferica& P = modifica.PerInModifica;
        for (int k = 1; k <= 5; ++k) P.Telecomando[size_t(k)].Descrizione = QStringLiteral("Uscita %1").arg(k);
        if (prepara) prepara(P);
        w->ui().IngressiAusiliari->setChecked(true);
        // setChecked does not act as a click, so the handler that shows the button is called by
        // hand.
        w->IngressiAusiliari_Click();
        EXPECT_FALSE(w->ui().IngressiAusiliariButton->isHidden());
        w->ui().IngressiAusiliariButton->click();
        EXPECT_FALSE(w->isEnabled());
        Ausiliari* a = w->ausiliari();
        EXPECT_NE(a, nullptr);
        return *a;
    }
    static void chiudiFinestra() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(AusiliariTest, TheWindowShowsTheFiveInputsOfTheBufferUnderItsNamesAndCaptions) {
    Ausiliari& a = apriAusiliari([](Periferica& P) {
        // The order is the answer flag, the remote control number, the zone flag and the
        // follow-the-panel flag, with -1 for set.
        P.Ausiliario[1] = {-1, 3, 0, 0};
        P.Ausiliario[2] = {0, 0, -1, -1};
        P.Ausiliario[3] = {-1, 0, 0, 0};
        P.Ausiliario[4] = {-1, 5, -1, 0};  // both set: the zone rule clears the answer at load
        P.Ausiliario[5] = {0, 2, 0, 0};    // neither set
    });
    EXPECT_EQ(a.findChild<QGroupBox*>("frmAux")->title(), T(418));
    EXPECT_EQ(a.findChild<QLabel*>("Label1")->text(), T(420));
    EXPECT_EQ(a.findChild<QLabel*>("Label2")->text(), T(421));
    EXPECT_EQ(a.findChild<QPushButton*>("RegistraButton")->text(), T(167));
    EXPECT_EQ(a.findChild<QPushButton*>("ChiudiButton")->text(), T(168));
    // The expected choice is the remote control number less one: 3 gives index 2, and 0 gives -1
    // for no selection. Inputs 4 and 5 show that the choice is loaded even when the list is
    // hidden, as 4 and 1 for remote controls 5 and 2.
    const struct {
        bool risposta, lista;
        int scelta;
        bool zona, bottone;
    } attesi[] = {{true, true, 2, false, false},
                  {false, false, -1, true, true},
                  {true, true, -1, false, false},
                  {false, false, 4, true, true},
                  {false, false, 1, false, false}};
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const auto& e = attesi[i - 1];
        ASSERT_EQ(a.findChild<QCheckBox*>(QStringLiteral("Risposta_%1").arg(i)), a.Risposta(i));
        ASSERT_EQ(a.findChild<QComboBox*>(QStringLiteral("ComboTelec_%1").arg(i)), a.ComboTelec(i));
        ASSERT_EQ(a.findChild<QCheckBox*>(QStringLiteral("ComeZona_%1").arg(i)), a.ComeZona(i));
        ASSERT_EQ(a.findChild<QPushButton*>(QStringLiteral("ComeZonaButton_%1").arg(i)), a.ComeZonaButton(i));
        EXPECT_EQ(a.Risposta(i)->isChecked(), e.risposta);
        EXPECT_EQ(a.ComboTelec(i)->isVisible(), e.lista);
        EXPECT_EQ(a.ComboTelec(i)->currentIndex(), e.scelta);
        // The five remote controls and no blank entry. "None" can only be shown as an index of -1.
        EXPECT_EQ(a.ComboTelec(i)->count(), 5);
        EXPECT_EQ(a.ComboTelec(i)->itemText(4), QStringLiteral("Uscita 5"));
        EXPECT_EQ(a.ComeZona(i)->isChecked(), e.zona);
        EXPECT_EQ(a.ComeZonaButton(i)->isVisible(), e.bottone);
        EXPECT_EQ(a.ComeZonaButton(i)->text(), T(422));
        EXPECT_TRUE(a.ComeZonaButton(i)->isEnabled()) << "its zone window is there";
    }
}

TEST_F(AusiliariTest, TheTwoBoxesOfARowExcludeEachOtherWhicheverIsClicked) {
    Ausiliari& a = apriAusiliari([](Periferica& P) {
        // The five rows start as answers, so a row that changes without being clicked stands out
        // at the end.
        for (int i = 1; i <= 5; ++i) P.Ausiliario[size_t(i)] = {-1, 1, 0, 0};
    });
    // Clearing the answer sets the zone and shows its button.
    a.Risposta(1)->click();
    EXPECT_FALSE(a.Risposta(1)->isChecked());
    EXPECT_FALSE(a.ComboTelec(1)->isVisible());
    EXPECT_TRUE(a.ComeZona(1)->isChecked());
    EXPECT_TRUE(a.ComeZonaButton(1)->isVisible());
    // Clearing the zone sets the answer and shows the list.
    a.ComeZona(1)->click();
    EXPECT_TRUE(a.Risposta(1)->isChecked());
    EXPECT_TRUE(a.ComboTelec(1)->isVisible());
    EXPECT_FALSE(a.ComeZona(1)->isChecked());
    EXPECT_FALSE(a.ComeZonaButton(1)->isVisible());
    // Setting the zone clears the answer.
    a.ComeZona(2)->click();
    EXPECT_FALSE(a.Risposta(2)->isChecked());
    EXPECT_FALSE(a.ComboTelec(2)->isVisible());
    EXPECT_TRUE(a.ComeZonaButton(2)->isVisible());
    // Other rows are left alone.
    for (int i = 3; i <= 5; ++i) EXPECT_TRUE(a.Risposta(i)->isChecked() && !a.ComeZona(i)->isChecked()) << i;
}

TEST_F(AusiliariTest, StoreWritesEveryInputKeepsTheFollowFlagAndCloseStoresNothing) {
    {
        Ausiliari& a = apriAusiliari([](Periferica& P) {
            // Input i is given remote control i, and odd inputs follow the panel. A mix-up between
            // rows or a lost flag therefore shows in the stored values.
            for (int i = 1; i <= 5; ++i) P.Ausiliario[size_t(i)] = {-1, int16_t(i), 0, int16_t(i % 2 ? -1 : 0)};
        });
        a.ComboTelec(1)->setCurrentIndex(-1);  // no remote control chosen
        a.Risposta(2)->click();                // input 2 becomes a zone
        // Index 0 is remote control 1, which is the number expected for input 3 below.
        a.ComboTelec(3)->setCurrentIndex(0);
        // Rows left as they were are written from the window too.
        modifica.PerInModifica.Ausiliario[4].NumTelecomando = 1;
        a.RegistraButton()->click();
        chiudiFinestra();
    }
    EXPECT_EQ(w->ausiliari(), nullptr);
    EXPECT_TRUE(w->isEnabled());
    const auto& A = modifica.PerInModifica.Ausiliario;
    // No selection is stored as remote control 0. The follow flag in the last place comes through
    // as it was, -1 for the odd inputs.
    EXPECT_EQ(A[1], (Ausiliario{-1, 0, 0, -1}));
    // Input 2 keeps remote control 2 although it is now a zone. Just the two flags changed places.
    EXPECT_EQ(A[2], (Ausiliario{0, 2, -1, 0}));
    EXPECT_EQ(A[3], (Ausiliario{-1, 1, 0, -1}));
    // The 4 comes back from the window over the 1 written into the buffer while it was open.
    EXPECT_EQ(A[4], (Ausiliario{-1, 4, 0, 0}));
    EXPECT_EQ(A[5], (Ausiliario{-1, 5, 0, -1}));

    // Reopened: the input without a remote control shows no selection.
    Ausiliari& b = apriAusiliari();
    EXPECT_EQ(b.ComboTelec(1)->currentIndex(), -1);
    EXPECT_TRUE(b.ComboTelec(1)->isVisible());
    // Close, or the title bar, leaves the buffer as it was.
    const auto prima = modifica.PerInModifica.Ausiliario;
    // The click turns each input from an answer into a zone, so storing by mistake would change
    // the five of them.
    for (int i = 1; i <= 5; ++i) b.ComeZona(i)->click();
    b.ChiudiButton()->click();
    chiudiFinestra();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(modifica.PerInModifica.Ausiliario, prima);
    Ausiliari& c = apriAusiliari();
    c.Risposta(3)->click();
    c.close();
    chiudiFinestra();
    EXPECT_EQ(w->ausiliari(), nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(modifica.PerInModifica.Ausiliario, prima);
}

TEST_F(AusiliariTest, AnInputsZoneButtonOpensItsZoneWindowWithTheInputsWindowDisabledUntilItCloses) {
    Ausiliari& a = apriAusiliari([](Periferica& P) { P.Ausiliario[3] = {0, 0, -1, 0}; });
    ASSERT_TRUE(a.ComeZonaButton(3)->isVisible());
    a.ComeZonaButton(3)->click();
    EXPECT_EQ(zone.mostrate, QList<FinestraZona>{FinestraZona::frmImpAux});
    // Tells the zone window which input it is for, since MostraZona receives just the kind of
    // window and the callback.
    EXPECT_EQ(modifica.AusiliarioCorrente, 3);
    EXPECT_FALSE(a.isEnabled());
    // Two windows now wait in a chain. Closing the zone window frees the inputs window, and just
    // closing that one frees the settings window.
    EXPECT_FALSE(w->isEnabled());
    zone.chiudi();
    EXPECT_TRUE(a.isEnabled());
    EXPECT_FALSE(w->isEnabled()) << "the settings window waits for the inputs window";
    a.ChiudiButton()->click();
    chiudiFinestra();
    EXPECT_TRUE(w->isEnabled());
}

} // namespace
} // namespace korb

namespace korb {
namespace {

// The slot window opened on slot 2 of a modular panel of kind `tipo`; `prepara` sets the
// buffer's slots first.
class FormSlotTest : public FrmImpPerifericheTest {
protected:
    FormSlot& apriSlot(int16_t tipo = 5, const std::function<void(Periferica&)>& prepara = {}) {
        // The kind counts in the first call of a test. Later calls keep the window, the panel and
        // the slot number, whatever kind is passed.
        if (!w) {
            finestra(true).NewPeriferica(12);
            click(tipo);
            // A panel of kind 5 has three slots, so slot 2 is opened. Kind 6 has one, so slot 1
            // is.
            numero = std::min<int16_t>(2, modifica.PerInModifica.NumSlot);
        }
        if (prepara) prepara(modifica.PerInModifica);
        // The buffer may have been changed behind the window's back, so the rows are refilled
        // before one is selected.
        w->LoadListaSlots();
        // Rows count from 0 and slots from 1.
        w->ui().ListaSlots->setCurrentRow(numero - 1);
        w->ui().ApriSlot->click();
        EXPECT_FALSE(w->isEnabled());
        FormSlot* f = w->slot();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    static QStringList righe(const QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    // The slot that was opened, whatever the name says: slot 1 on a panel of kind 6.
    Slot& slot2() { return modifica.PerInModifica.Slot[size_t(numero)]; }
    int16_t numero = 2;   // the slot opened: 2, or 1 on a panel of one slot
    static void chiudiFinestra() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(FormSlotTest, TheWindowShowsTheSlotOfTheSelectedRowUnderItsNamesAndCaptions) {
    FormSlot& f = apriSlot(5, [](Periferica& P) {
        P.Slot[2].Descrizione = QStringLiteral("Ingressi");
        // The first letter belongs to the slot's kind and is not editable. The field shows the
        // other two, "q7", while the title shows the whole code.
        P.Slot[2].CodEprom = QStringLiteral("lq7");
        P.Slot[2].Tipo = 3;
        P.Slot[2].Attivo = 0;
        // The channels are counted from 1, so entry 0 is just a filler.
        P.Slot[2].Canale = {QString(), QStringLiteral("Canale A"), QStringLiteral("Canale B")};
    });
    EXPECT_EQ(modifica.IdxSlotInModifica, 2);
    EXPECT_EQ(f.findChild<QGroupBox*>("FrmSlot")->title(), QStringLiteral("lq7 Ingressi"));
    const std::pair<const char*, int> etichette[] = {{"lblSlot_1", 472}, {"lblSlot_2", 491}};
    for (const auto& [nome, n] : etichette) EXPECT_EQ(f.findChild<QLabel*>(nome)->text(), T(n)) << nome;
    const std::pair<const char*, int> cornici[] = {{"FrmTipoSlot", 492}, {"FrmLinee", 476}};
    for (const auto& [nome, n] : cornici) EXPECT_EQ(f.findChild<QGroupBox*>(nome)->title(), T(n)) << nome;
    const std::pair<const char*, int> bottoni[] = {{"Attivo", 473},     {"TipoSlot_0", 475},     {"TipoSlot_1", 474},
                                                   {"TipoSlot_2", 493}, {"TipoSlot_3", 494},     {"ApriLinea", 157},
                                                   {"ContinuaButton", 329}, {"AnnullaButton", 328}};
    for (const auto& [nome, n] : bottoni) EXPECT_EQ(f.findChild<QAbstractButton*>(nome)->text(), T(n)) << nome;
    EXPECT_EQ(f.Descrizione()->text(), QStringLiteral("Ingressi"));
    EXPECT_EQ(f.CodEpromSlot()->text(), QStringLiteral("q7"));
    EXPECT_FALSE(f.Attivo()->isChecked());
    EXPECT_TRUE(f.TipoSlot(3)->isChecked());
    // Kind 3 works with channels, so their frame takes the place of the list of lines.
    EXPECT_TRUE(f.FrmCanali()->isVisible());
    EXPECT_FALSE(f.FrmLinee()->isVisible());
    EXPECT_EQ(f.Canale(1)->text(), QStringLiteral("Canale A"));
    EXPECT_EQ(f.Canale(2)->text(), QStringLiteral("Canale B"));
    EXPECT_EQ(f.findChild<QLineEdit*>("Canale_2"), f.Canale(2));
    EXPECT_TRUE(f.ContinuaButton()->isVisible());
    EXPECT_TRUE(f.ContinuaButton()->isEnabled());
    EXPECT_TRUE(f.ApriLinea()->isEnabled()) << "a name and a valid code open the line windows";
    EXPECT_EQ(f.Descrizione()->maxLength(), 30);
    EXPECT_EQ(f.CodEpromSlot()->maxLength(), 2);
}

TEST_F(FormSlotTest, StoringNeedsADescriptionAndAValidCodeWhicheverChangedLast) {
    // A code is exactly two characters, lower-case letters or digits: "0a" passes, while "A1", "a"
    // and "a!" do not.
    const struct {
        const char* codice;
        bool valido;
    } casi[] = {{"A1", false}, {"a", false}, {"a!", false}, {"", false}, {"Z9", false},
                {"z9", true},  {"0a", true}, {"ab", true},  {"99", true}};
    FormSlot& f = apriSlot();
    for (const auto& c : casi) {
        EXPECT_EQ(FormSlot::CodiceValido(QString::fromLatin1(c.codice)), c.valido) << c.codice;
        f.CodEpromSlot()->setText(QString::fromLatin1(c.codice));
        EXPECT_EQ(f.ContinuaButton()->isEnabled(), c.valido) << c.codice;
        EXPECT_EQ(f.ApriLinea()->isEnabled(), c.valido) << c.codice;
    }
    // An empty description disables storing; typing a valid code does not bring it back, and
    // typing a description after an invalid code does not either.
    f.Descrizione()->clear();
    // Storing needs both fields, and a change in either one looks at the two together. The valid
    // code set next cannot enable the button while the name is empty.
    EXPECT_FALSE(f.ContinuaButton()->isEnabled());
    f.CodEpromSlot()->setText(QStringLiteral("ab"));
    EXPECT_FALSE(f.ContinuaButton()->isEnabled());
    f.CodEpromSlot()->setText(QStringLiteral("A1"));
    f.Descrizione()->setText(QStringLiteral("Scheda"));
    EXPECT_FALSE(f.ContinuaButton()->isEnabled());
    const Slot prima = slot2();
    // Called directly because the button is disabled. The handler checks the code itself and
    // leaves the window open.
    f.ContinuaButton_Click();
    EXPECT_EQ(slot2(), prima) << "an invalid code never reaches the slot";
    EXPECT_EQ(w->slot(), &f);
    f.CodEpromSlot()->setText(QStringLiteral("ab"));
    EXPECT_TRUE(f.ContinuaButton()->isEnabled());
}

TEST_F(FormSlotTest, StoreWritesTheSlotWithTheKindLetterAndCancelLeavesItAsItWas) {
    {
        FormSlot& f = apriSlot();
        f.Descrizione()->setText(QStringLiteral("Nuova"));
        f.CodEpromSlot()->setText(QStringLiteral("ab"));
        f.Attivo()->setChecked(false);
        f.TipoSlot(3)->click();
        // The spaces around a channel name are removed when it is stored, so "  uno  " becomes
        // "uno".
        f.Canale(1)->setText(QStringLiteral("  uno  "));
        f.Canale(2)->setText(QStringLiteral("due "));
        f.ContinuaButton()->click();
        chiudiFinestra();
    }
    EXPECT_EQ(w->slot(), nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(slot2().Descrizione, QStringLiteral("Nuova"));
    // The letter for kind 3 is "l", put before the two characters typed: "l" and "ab" give "lab".
    EXPECT_EQ(slot2().CodEprom, QStringLiteral("lab"));
    EXPECT_EQ(slot2().Tipo, 3);
    EXPECT_EQ(slot2().Attivo, 0);
    EXPECT_EQ(slot2().Canale[1], QStringLiteral("uno"));
    EXPECT_EQ(slot2().Canale[2], QStringLiteral("due"));
    EXPECT_EQ(w->ui().ListaSlots->item(1)->text().left(3), QStringLiteral("lab")) << "the slot list is refilled";

    // Kind 0 leads the code with "i".
    FormSlot& g = apriSlot();
    g.TipoSlot(0)->click();
    g.ContinuaButton()->click();
    chiudiFinestra();
    // The window showed "ab" again without its letter, so the new kind changed just the first
    // character and no letters piled up.
    EXPECT_EQ(slot2().CodEprom, QStringLiteral("iab"));

    for (bool titolo : {false, true}) {
        // Copied at the start of each pass, before the window opens, so it holds what the slot had
        // before the edits.
        const Slot prima = slot2();
        FormSlot& h = apriSlot();
        h.Descrizione()->setText(QStringLiteral("mai"));
        h.TipoSlot(1)->click();
        h.Canale(1)->setText(QStringLiteral("x"));
        titolo ? (void)h.close() : h.AnnullaButton()->click();
        chiudiFinestra();
        EXPECT_EQ(w->slot(), nullptr);
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(slot2(), prima) << titolo;
    }
}

TEST_F(FormSlotTest, WithNoKindChosenTheStoreKeepsKindAndCode) {
    FormSlot& f = apriSlot(5, [](Periferica& P) {
        P.Slot[2].Tipo = 9;
        P.Slot[2].CodEprom = QStringLiteral("xcd");
    });
    // Kind 9 matches none of the four buttons, so none is checked.
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(f.TipoSlot(k)->isChecked());
    EXPECT_FALSE(f.FrmLinee()->isVisible());
    f.CodEpromSlot()->setText(QStringLiteral("zz"));
    f.Descrizione()->setText(QStringLiteral("Senza tipo"));
    // Storing is called directly, without the button. With no kind there is no letter for the
    // code, so the typed "zz" is dropped and "xcd" stays, while the description is written.
    f.RegSlot();
    EXPECT_EQ(slot2().Tipo, 9);
    EXPECT_EQ(slot2().CodEprom, QStringLiteral("xcd"));
    EXPECT_EQ(slot2().Descrizione, QStringLiteral("Senza tipo"));
}

TEST_F(FormSlotTest, TheKindShowsItsLinesAndChangingItBackShowsTheDirectLinesAgain) {
    FormSlot& f = apriSlot(5, [](Periferica& P) {
        Slot& S = P.Slot[2];
        S.Tipo = 0;
        for (int n = 1; n <= 8; ++n) S.SensoriDiretti[size_t(n)].Descrizione = n % 3 ? QStringLiteral("Porta %1").arg(n) : QString();
        S.LineaSlot[1].Descrizione = QStringLiteral("Bus nord");
        S.LineaSlot[2].Descrizione.clear();
    });
    const QStringList dirette{"Porta 1", "Porta 2", "Linea 3", "Porta 4", "Porta 5", "Linea 6", "Porta 7", "Porta 8"};
    EXPECT_EQ(righe(f.ListaLinee()), dirette);
    f.TipoSlot(1)->click();
    // Kind 1 lists the two lines of LineaSlot instead of the eight direct ones.
    EXPECT_EQ(righe(f.ListaLinee()), (QStringList{"Bus nord", "Linea 2"}));
    // Going back to kind 0 shows the same names again, so changing the kind in the window did not
    // touch the direct lines.
    f.TipoSlot(0)->click();
    EXPECT_EQ(righe(f.ListaLinee()), dirette);
    f.TipoSlot(2)->click();
    EXPECT_FALSE(f.FrmLinee()->isVisible());
    EXPECT_FALSE(f.FrmCanali()->isVisible());
    // Kind 2 has neither lines nor channels, and the rows of the previous kind must not stay
    // behind in the hidden list.
    EXPECT_EQ(f.ListaLinee()->count(), 0);
    f.TipoSlot(3)->click();
    EXPECT_TRUE(f.FrmCanali()->isVisible());
}

TEST_F(FormSlotTest, AKindSixPanelForcesKindOneAndTheRightDecidesTheStore) {
    // The slot holds kind 0 on purpose, so kind 1 in the window can come just from the kind of the
    // panel.
    FormSlot& f = apriSlot(6, [](Periferica& P) { P.Slot[1].Tipo = 0; });
    ASSERT_EQ(numero, 1);
    EXPECT_TRUE(f.TipoSlot(1)->isChecked());
    for (int k : {0, 2, 3}) EXPECT_FALSE(f.TipoSlot(k)->isEnabled()) << k;
    EXPECT_EQ(f.ListaLinee()->count(), 2);
    f.CodEpromSlot()->setText(QStringLiteral("ab"));
    f.ContinuaButton()->click();
    chiudiFinestra();
    EXPECT_EQ(slot2().Tipo, 1);
    // The letter for kind 1 is "j". The forced kind is stored like a chosen one, although nobody
    // clicked it.
    EXPECT_EQ(slot2().CodEprom, QStringLiteral("jab"));

    diritti.operatori = true;
    // The panel is still of kind 6 here, since the default argument is ignored once the window
    // exists.
    FormSlot& g = apriSlot();
    EXPECT_FALSE(g.ContinuaButton()->isVisible());
    const Slot prima = slot2();
    g.Descrizione()->setText(QStringLiteral("non passa"));
    // The button is hidden without the right, so the handler is called directly. It changes
    // nothing and the window stays open.
    g.ContinuaButton_Click();
    EXPECT_EQ(slot2(), prima);
    EXPECT_EQ(w->slot(), &g);
}

} // namespace
} // namespace korb
