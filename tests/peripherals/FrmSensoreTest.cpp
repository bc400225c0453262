// The zone settings windows (frmSens, frmImpAux, frmLineaConv, frmSensAna: one form) under
// offscreen Qt, over the edit model of a panel whose store goes to a real panel database; the
// map chooser and the map editor are a test double that records its callers.
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/ModificaPeriferica.h"
#include "peripherals/finestre/FinestreSensori.h"
#include "peripherals/finestre/FrmLineaAna.h"
#include "peripherals/finestre/FrmSensore.h"
#include "peripherals/finestre/FrmZona.h"
#include "peripherals/finestre/TipiSensori.h"
#include "peripherals/finestre/FormSlot.h"
#include "tests/support/Neutri.h"
#include "ui_FrmNmSensore.h"
#include "platform/Suono.h"
#include "platform/Testi.h"
#include "tests/peripherals/LineeFinte.h"
#include "tests/peripherals/Pannelli.h"
#include "tests/support/DatiProva.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Expected captions are fetched by number from the text table instead of being spelled out, so a
// reworded text does not break a test. SetUp() must have run Init() first.
QString T(int n) { return Testi::istanza().Testo(int16_t(n)); }

// The sensor types: "Tipo n", and a picture of one colour per type.
class NomiFinti : public TipiSensori {
public:
    // The name carries the type number, so a row of a type list can be checked against its own
    // index, such as row 20 against "Tipo 20".
    QString NomeTipoSensore(int16_t t) const override { return QStringLiteral("Tipo %1").arg(t); }
    void seticona(QLabel& immagine, int16_t t) const override {
        // A type outside 0..MaxTipoSensore, such as the -1 of a free zone, leaves the label's
        // picture as it was. A window that passed -1 would therefore keep showing the previous
        // picture or none.
        if (t < 0 || t > MaxTipoSensore) return;
        QPixmap p(8, 8);
        p.fill(colore(t));
        immagine.setPixmap(p);
    }
    QString FileTipoSensore(int16_t) const override { return {}; }
    Esito RegistraTipiSensori(const ElencoTipiSensore&) override { return {}; }
    // Each type is 17 degrees of hue further on: type 0 is 0, type 4 is 68 and type 20 is 340.
    // That stays below the full circle of 360, so no two of these types share a colour. The value
    // is opaque, hence never the 0 that coloreDi() returns for no picture.
    static QRgb colore(int16_t t) { return QColor::fromHsv(t * 17, 255, 255).rgb(); }
};

// The colour of the picture a label shows; 0 for none.
QRgb coloreDi(const QLabel* l) {
    const QPixmap p = l->pixmap();
    // The pictures are filled with one colour, so a single corner pixel identifies the type.
    return p.isNull() ? QRgb(0) : p.toImage().pixel(0, 0);
}

// The chooser and the editor: available or not; each caller that asked, by its code.
class ImmaginiFinte : public ServiziImmagini {
public:
    bool ImmaginiDisponibili() const override { return disponibili; }
    // Records what the window hands over at the moment of the call and returns without an answer.
    // The test then plays the user by calling MappaScelta(), on the window or through chiamante.
    // That pointer is not owned and is good only while the window that asked exists.
    bool MostraFiles(ChiamanteMappe& c) override {
        files << c.Consegna();
        chiamante = &c;
        return true;
    }
    // Keeps no caller, because the tests expect no answer from the map editor: the window that
    // asked stays enabled and goes on by itself.
    bool MostraSensoriMappa(ChiamanteMappe& c) override {
        editor << c.Consegna();
        return true;
    }

    // Set to false before the window is opened, so that the buttons are already right when it
    // first shows.
    bool disponibili = true;
    QList<ConsegnaImmagini> files, editor;
    ChiamanteMappe* chiamante = nullptr;
};

// Works on one edit buffer. pannello() fills modifica.PerInModifica, apri() puts a window over it,
// the window's store button writes into the buffer, and modifica.Registra() takes the buffer to
// the database, which righeSensori() reads back. The current slot, line, module and zone held in
// modifica choose the record a window edits, so a test sets them before apri().
class FrmSensoreTest : public ::testing::Test, public test::CartellaPeriferiche {
protected:
    FrmSensoreTest()
        : liste(linee, *db, serviziListe, nullptr, orologio), chiavi(liste, linee, *db, servizi),
          modifica({liste, chiavi, impostazioni, orologio, suono, 1}) {
        linee.aggiungiLinea(TipoLinea::PAL, 3);
    }
    // The text table must be loaded before a window is built or T() is called, since both read
    // their captions from it.
    void SetUp() override { Testi::istanza().Init(650, dir.percorso()); }
    void TearDown() override {
        // No event loop runs in these tests, so windows that were closed may still wait for their
        // deferred deletion. They are destroyed here, while the edit model and the test doubles
        // they refer to still exist.
        zone.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Panel 12 of kind `tipo` in the buffer, with zones 1..n of type 2 (none for modular kinds).
    void pannello(int16_t tipo, int n = 0) {
        // The order matters: the buffer is started afresh, then given its kind, and only then
        // filled. A test that prepares the current zone or an auxiliary input must do so after
        // this call.
        modifica.NuovaPeriferica(12);
        modifica.CambiaTipo(tipo);
        modifica.TipoScelto = tipo;
        Periferica& P = modifica.PerInModifica;
        P.Descrizione = QStringLiteral("Banca");
        // Makes room for n zones before the loop writes to them. Zones count from 1, and a fresh
        // one is free with NTipo -1, so the loop has to set a type for it to be in use.
        NewSensore(n, P);
        for (int i = 1; i <= n; ++i) {
            P.Sensori[i].NTipo = 2;
            P.Sensori[i].NumSensore = int16_t(i);
            P.Sensori[i].Descrizione = QStringLiteral("Zona %1").arg(i);
        }
        // Slot 1 gets direct lines and every later slot gets SlotLinee, which is why the
        // frmLineaConv tests use slot 1 and the frmSensAna ones slot 2. With NumSlot 0 nothing is
        // done.
        for (int s = 1; s <= P.NumSlot; ++s) {
            P.Slot[size_t(s)].Tipo = s == 1 ? SlotLineeDirette : SlotLinee;
            P.Slot[size_t(s)].CodEprom = s == 1 ? QStringLiteral("iab") : QStringLiteral("jab");
        }
    }
    // The zone window `f` shown as its caller shows it; `chiusa` counts its closings.
    FrmSensore& apri(FinestraZona f) {
        // Without this, make_unique would build the new set of windows while the old one was still
        // alive. A reference returned by an earlier call must not be used after this point.
        zone.reset();
        zone = std::make_unique<FinestreSensori>(FinestreSensori::Collegamenti{modifica, nomi, immagini, nullptr});
        // The callback runs when the window goes away, whether it stored or not: the new zone test
        // counts 1 after a cancel and 2 after a store.
        EXPECT_TRUE(zone->MostraZona(f, [this] { ++chiusa; }));
        FrmSensore* w = zone->aperta();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    static QStringList righe(const QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    static void doppioClic(QListWidget* l, int riga) {
        // The rectangle is in viewport coordinates, and the viewport is the widget that receives
        // the mouse events of a list. The plain click selects the row first, as a user's would.
        const QPoint p = l->visualItemRect(l->item(riga)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
    }
    static void esci(QWidget* w) {
        // The event is delivered at once, so the field's handling of being left is finished when
        // this returns. The field need not have had the focus, which offscreen windows may not
        // get.
        QFocusEvent e(QEvent::FocusOut);
        QApplication::sendEvent(w, &e);
    }
    // The stored rows of panel 12's zones: "slot/line/module/number type".
    QStringList righeSensori() const {
        QStringList out;
        test::InterrogaFile(percorso("DBKorb01.mdb"),
                            "SELECT Slot, Linea, Modulo, NumSensore, Ntipo FROM Sensori WHERE CodPeriferica = 12 "
                            "ORDER BY Slot, Linea, Modulo, NumSensore",
                            [&](QSqlQuery& q) {
                                while (q.next())
                                    out << QStringLiteral("%1/%2/%3/%4 %5")
                                               .arg(q.value(0).toInt())
                                               .arg(q.value(1).toInt())
                                               .arg(q.value(2).toInt())
                                               .arg(q.value(3).toInt())
                                               .arg(q.value(4).toInt());
                            });
        return out;
    }
    // Looks into the buffer at each call and reaches the zones kept directly on the panel. Those
    // of a slot are under Slot instead.
    Sensore& sensore(int n) { return modifica.PerInModifica.Sensori[n]; }
    // Counts since the start of the test, so a check takes the count first and compares the
    // difference.
    int beep() const { return int(suono.chiamate.count(QStringLiteral("Beep"))); }

    // Members are built in the order of declaration, whatever the constructor's list says. The
    // lines, service doubles and sound therefore stand before the lists, keys and edit model that
    // are given them.
    test::LineeFinte linee;
    test::ServiziChiaviFinti servizi;
    test::ServiziListeFinti serviziListe;
    ListePeriferiche liste;
    TabellaChiavi chiavi;
    SuonoFinto suono;
    ModificaPeriferica modifica;
    NomiFinti nomi;
    ImmaginiFinte immagini;
    // Declared after everything its windows refer to, so it is also destroyed before them.
    std::unique_ptr<FinestreSensori> zone;
    int chiusa = 0;
};

TEST_F(FrmSensoreTest, EachWindowHasItsOwnControlNamesCaptionsAndTitle) {
    struct Caso {
        FinestraZona f;
        int16_t tipo;   // panel kind
        // Runs after pannello(), which starts a new buffer, and points modifica at the record that
        // the window of this case will edit.
        std::function<void(ModificaPeriferica&)> prepara;
        const char *finestra, *cornice, *descrizione, *etichetta, *registra, *chiudi;
        QString titolo;
        // Text number of the fourth label, the one that differs: 484 on the analog window, 326 on
        // the others.
        int etichetta3;
    };
    const Caso casi[] = {
        {FinestraZona::frmSens, 1, [](ModificaPeriferica& m) { m.SensoreCorrente = 7; },
         "frmSens", "frmSensore", "DescrSensore", "LabelSensore", "RegSensoreButton", "ChiudiSensButton", T(118) + " 7", 326},
        {FinestraZona::frmImpAux, 1, [](ModificaPeriferica& m) { m.AusiliarioCorrente = 3; },
         "frmImpAux", "frmAusiliare", "DescrAusiliare", "LabelSensore", "RegAusiliareButton", "ChiudiAuxButton", T(423) + " 3", 326},
        {FinestraZona::frmLineaConv, 6, [](ModificaPeriferica& m) { m.IdxSlotInModifica = 1; m.LineaCorrente = 4; },
         "frmLineaConv", "frmLinea", "DescrLinea", "LabelLinea", "RegLineaButton", "ChiudiSensButton", T(487) + " 4", 326},
        {FinestraZona::frmSensAna, 3,
         [](ModificaPeriferica& m) {
             m.IdxSlotInModifica = 2; m.LineaCorrente = 1; m.SottoLineaCorrente = 2; m.SensoreCorrente = 9;
             // Zone 9 has to exist in module 2 before its type can be written on the next line.
             // The type makes it a zone in use, so the window opens an existing zone and not a new
             // one.
             NewSensoreAna(9, m.PerInModifica, 2, 1, 2);
             m.PerInModifica.Slot[2].LineaSlot[1].ModuloLinea[2].Sensori[9].NTipo = 4;
         },
         "frmSensAna", "frmSensore", "DescrSensore", "LabelSensore", "RegSensoreButton", "ChiudiSensButton", T(485) + " 9", 484},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.finestra);
        pannello(c.tipo, 7);
        c.prepara(modifica);
        FrmSensore& w = apri(c.f);
        EXPECT_EQ(w.objectName(), c.finestra);
        // Finding the control by its name and comparing it with the accessor ties the two
        // together: a renamed control or an accessor that returns another one fails here.
        EXPECT_EQ(w.findChild<QGroupBox*>(c.cornice), w.Cornice());
        EXPECT_EQ(w.Cornice()->title(), c.titolo);
        EXPECT_EQ(w.findChild<QLineEdit*>(c.descrizione), w.Descrizione());
        EXPECT_EQ(w.Descrizione()->maxLength(), 25);
        EXPECT_EQ(w.findChild<QPushButton*>(c.registra), w.RegButton());
        EXPECT_EQ(w.findChild<QPushButton*>(c.chiudi), w.ChiudiButton());
        const int etichette[] = {127, 121, 532, c.etichetta3, 538};
        // Labels are named by base and index, such as "LabelLinea_3" on the direct line window and
        // "LabelSensore_3" on the rest.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("%1_%2").arg(c.etichetta).arg(i))->text(), T(etichette[i])) << i;
        const std::pair<const char*, int> bottoni[] = {
            {"RichiestoAck", 537}, {"AggiungiMappaButton", 126}, {"CambiaMappaButton", 123},
            {"TogliMappaButton", 124}, {"ApriMappaButton", 125}, {c.registra, 120}, {c.chiudi, 119}};
        for (const auto& [nome, n] : bottoni) EXPECT_EQ(w.findChild<QAbstractButton*>(nome)->text(), T(n)) << nome;
        EXPECT_EQ(w.findChild<QGroupBox*>("FrmMappe")->title(), T(122));
        ASSERT_EQ(w.Livello()->count(), 3);
        EXPECT_EQ(w.Livello()->itemText(2), T(535));
        ASSERT_EQ(w.TipoSensore()->count(), 21);
        EXPECT_EQ(w.TipoSensore()->itemText(20), "Tipo 20");
        EXPECT_NE(w.findChild<QLabel*>("ImgSens"), nullptr);
        // The window's own fields; the sector only on a sector panel.
        const bool settore = c.f == FinestraZona::frmSens || c.f == FinestraZona::frmImpAux;
        EXPECT_EQ(w.findChild<QLineEdit*>("settore") != nullptr, settore);
        // Both windows with a sector field are opened on a kind 1 panel here, so the field must
        // show. Kinds that hide it have their own test.
        if (settore) EXPECT_TRUE(w.settore()->isVisible());
        EXPECT_EQ(w.findChild<QCheckBox*>("SegueCentrale") != nullptr, c.f == FinestraZona::frmImpAux);
        if (w.SegueCentrale()) EXPECT_EQ(w.SegueCentrale()->text(), T(424));
        const bool ana = c.f == FinestraZona::frmSensAna;
        EXPECT_EQ(w.findChild<QComboBox*>("ListaZone") != nullptr, ana);
        EXPECT_EQ(w.findChild<QLineEdit*>("Zona") != nullptr, ana);
        if (ana) {
            EXPECT_EQ(w.ModificaZona()->text(), T(490));
            // One entry for each line zone 1..99, which is also why two characters are enough for
            // the field beside it.
            EXPECT_EQ(w.ListaZone()->count(), 99);
            EXPECT_TRUE(w.Zona()->isVisible());
            EXPECT_EQ(w.Zona()->maxLength(), 2);
        }
        // The actions show with the acknowledgement.
        EXPECT_FALSE(w.Azione(1)->isVisible());
        w.RichiestoAck()->click();
        EXPECT_TRUE(w.Azione(1)->isVisible());
        EXPECT_TRUE(w.Azione(2)->isVisible());
        EXPECT_EQ(w.Azione(2)->maxLength(), 50);
        w.ChiudiButton()->click();
    }
    // One closing for each of the four windows, so none reports twice or not at all.
    EXPECT_EQ(chiusa, 4);
}

TEST_F(FrmSensoreTest, TheSectorFieldIsShownOnSectorPanelsOnly) {
    for (int16_t tipo : {0, 1, 2, 4}) {
        pannello(tipo, 3);
        modifica.SensoreCorrente = 2;
        FrmSensore& w = apri(FinestraZona::frmSens);
        // Of the kinds tried, only 1 and 2 have sectors. Label 3 belongs to the field and has to
        // hide together with it, or it would stand beside an empty place.
        EXPECT_EQ(w.settore()->isVisible(), tipo == 1 || tipo == 2) << tipo;
        EXPECT_EQ(w.Etichetta(3)->isVisible(), tipo == 1 || tipo == 2) << tipo;
        w.ChiudiButton()->click();
    }
}

TEST_F(FrmSensoreTest, ANewZoneClosedUnstoredIsFreeAgainAndAStoredOneIsWritten) {
    pannello(1, 3);
    // The same window twice: the first pass cancels, the second stores. The value of chiusa tells
    // them apart, as the first closing makes it 1. The second pass also proves that number 6 is
    // accepted again after the cancel.
    for (FinestraZona f : {FinestraZona::frmSens, FinestraZona::frmSens}) {
        ASSERT_TRUE(modifica.AggiungiSensore());
        // Number 6 is taken although the panel ends at 3, so zones 4 and 5 come into being as free
        // ones. They must not appear among the stored rows below.
        ASSERT_TRUE(modifica.AccettaNumeroSensore(6));
        FrmSensore& w = apri(f);
        EXPECT_EQ(w.Descrizione()->text(), T(118) + " 6");
        EXPECT_EQ(w.TipoSensore()->currentIndex(), 0);
        EXPECT_EQ(coloreDi(w.ImgSens()), NomiFinti::colore(0)) << "a new zone shows type 0's picture";
        // A map chosen meanwhile stays in the buffer; the zone does not.
        w.AggiungiMappaButton()->click();
        ASSERT_TRUE(immagini.chiamante);
        EXPECT_TRUE(immagini.chiamante->MappaScelta("piano.bmp"));
        if (chiusa == 0) {
            w.close();   // the title bar: a cancel
            // Cancelling frees the zone by its type alone. SensoreNuovo back at 0 means that no
            // new zone is pending any more.
            EXPECT_EQ(sensore(6).NTipo, -1);
            EXPECT_EQ(sensore(6).Mappe[1].Mappa, "piano.bmp");
            EXPECT_EQ(modifica.SensoreNuovo, 0);
            EXPECT_EQ(chiusa, 1);
        } else {
            w.TipoSensore()->setCurrentIndex(5);
            w.settore()->setText("3");
            w.RegButton()->click();
            EXPECT_EQ(sensore(6).NTipo, 5);
            EXPECT_EQ(sensore(6).Settore, 3);
            EXPECT_EQ(chiusa, 2);
        }
    }
    ASSERT_EQ(modifica.Registra(), EsitoRegistrazione::Registrata);
    // Only zones in use get a row: 4 and 5 are missing, and zone 6 has the type chosen in the
    // second pass.
    EXPECT_EQ(righeSensori(), (QStringList{"0/0/0/1 2", "0/0/0/2 2", "0/0/0/3 2", "0/0/0/6 5"}));
}

TEST_F(FrmSensoreTest, TheAuxiliaryInputZoneGrowsTheZonesAndStaysAsPreparedWhenClosed) {
    pannello(0, 20);
    modifica.AusiliarioCorrente = 3;
    // A yes is kept as -1 and a no as 0, as the check after the store shows.
    modifica.PerInModifica.Ausiliario[3].SegueCentrale = -1;
    FrmSensore& w = apri(FinestraZona::frmImpAux);
    // Auxiliary input 3 lives in zone 143, so merely opening its window stretches the panel from
    // 20 zones to 143.
    EXPECT_EQ(modifica.NumSensoriInModifica(), 143);
    EXPECT_EQ(modifica.SensoreCorrente, 143);
    // Two spaces stand before the number here, while the window's title has one.
    EXPECT_EQ(w.Descrizione()->text(), T(423) + "  3");
    EXPECT_TRUE(w.SegueCentrale()->isChecked());
    w.ChiudiButton()->click();
    EXPECT_EQ(modifica.NumSensoriInModifica(), 143);
    // The growth remains after a close without storing, but the added zones, 143 included, are
    // free and so do not count as zones in use.
    for (int n = 21; n <= 143; ++n) EXPECT_EQ(sensore(n).NTipo, -1) << n;

    FrmSensore& v = apri(FinestraZona::frmImpAux);
    v.SegueCentrale()->setChecked(false);
    v.TipoSensore()->setCurrentIndex(7);
    v.RegButton()->click();
    EXPECT_EQ(sensore(143).NTipo, 7);
    EXPECT_EQ(sensore(143).NumSensore, 143);
    EXPECT_EQ(modifica.PerInModifica.Ausiliario[3].SegueCentrale, 0);
    // The second opening finds zone 143 already there and does not grow the panel again.
    EXPECT_EQ(modifica.NumSensoriInModifica(), 143);
}

TEST_F(FrmSensoreTest, AFreeDirectLineClosedUnstoredStaysFreeAndStoredHasTypeOne) {
    pannello(6);
    modifica.IdxSlotInModifica = 1;
    modifica.LineaCorrente = 5;
    Sensore& linea = modifica.PerInModifica.Slot[1].SensoriDiretti[5];
    ASSERT_EQ(linea.NTipo, -1);
    FrmSensore& w = apri(FinestraZona::frmLineaConv);
    // Type 1 is only offered by the window; the record still holds -1 until the store button is
    // pressed.
    EXPECT_EQ(w.TipoSensore()->currentIndex(), 1) << "the type its store gives it";
    EXPECT_EQ(w.ImmagineTipo(), 1);
    EXPECT_EQ(coloreDi(w.ImgSens()), NomiFinti::colore(1));
    w.TipoSensore()->setCurrentIndex(4);
    // Setting the index from code is not a user's choice, for which QComboBox has a separate
    // signal, so the handler that changes the picture is called directly.
    w.TipoSensore_Click();
    EXPECT_EQ(coloreDi(w.ImgSens()), NomiFinti::colore(4));
    // Goes back to the offered type before closing, so the record is checked against exactly what
    // an untouched window would show.
    w.TipoSensore()->setCurrentIndex(1);
    w.ChiudiButton()->click();
    EXPECT_EQ(linea.NTipo, -1);
    ASSERT_EQ(modifica.Registra(), EsitoRegistrazione::Registrata);
    EXPECT_EQ(righeSensori(), QStringList{}) << "no phantom zone";

    FrmSensore& v = apri(FinestraZona::frmLineaConv);
    v.Descrizione()->setText("Porta");
    v.RegButton()->click();
    EXPECT_EQ(linea.NTipo, 1);
    // The zone takes the number of its line, 5. In the stored row that number is in the zone
    // column, and the line column stays 0.
    EXPECT_EQ(linea.NumSensore, 5);
    EXPECT_EQ(linea.Descrizione, "Porta");
    ASSERT_EQ(modifica.Registra(), EsitoRegistrazione::Registrata);
    EXPECT_EQ(righeSensori(), QStringList{"1/0/0/5 1"});
}

TEST_F(FrmSensoreTest, TheSectorIsOneToEightWhenTheFieldIsLeftAndWhenStored) {
    const struct {
        const char* scritto;
        const char* lasciato;
        int16_t registrato;
    } casi[] = {{"9", "1", 1}, {"0", "1", 1}, {"", "1", 1}, {"4", "4", 4}, {"x", "1", 1}};
    pannello(1, 3);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.scritto);
        modifica.SensoreCorrente = 2;
        FrmSensore& w = apri(FinestraZona::frmSens);
        w.settore()->setText(c.scritto);
        esci(w.settore());
        EXPECT_EQ(w.settore()->text(), c.lasciato);
        // Leaving the field corrects the shown text and the current sector in the model alike,
        // before anything is stored in the zone.
        EXPECT_EQ(modifica.SettoreCorrente, c.registrato);
        // A store reached without leaving the field corrects it as well.
        w.settore()->setText(c.scritto);
        w.RegButton()->click();
        EXPECT_EQ(sensore(2).Settore, c.registrato);
    }
}

TEST_F(FrmSensoreTest, MapsAreAddedReplacedAndRemovedInTheListAndTheRecord) {
    pannello(0, 3);
    modifica.SensoreCorrente = 2;
    FrmSensore& w = apri(FinestraZona::frmSens);
    EXPECT_TRUE(w.AggiungiMappaButton()->isEnabled());
    EXPECT_FALSE(w.TogliMappaButton()->isEnabled());
    for (const char* nome : {"a.bmp", "b.bmp", "c.bmp"}) {
        w.AggiungiMappaButton()->click();
        // The window is disabled while a choice is pending, so no second request can be started,
        // and the answer enables it again.
        EXPECT_FALSE(w.isEnabled());
        EXPECT_EQ(immagini.files.last().ChiamanteFiles, 1);
        EXPECT_EQ(immagini.files.last().AggiungiMappa, -1);
        // Places count from 1: with two maps listed, the third is announced as place 3. The flag
        // above is -1 for yes and returns to 0 after the answer.
        EXPECT_EQ(immagini.files.last().IndiceMappaSensore, w.ListaMappe()->count() + 1);
        EXPECT_TRUE(w.MappaScelta(nome));
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(w.Consegna().AggiungiMappa, 0);
    }
    // Gives maps 2 and 3 positions that differ from the starting 100, so that the removal below
    // shows whether position and name move together.
    sensore(2).Mappe[2].MappaLeft = 250;   // as the map editor places it
    sensore(2).Mappe[3].MappaTop = 40;
    w.ListaMappe()->setCurrentRow(0);
    w.TogliMappaButton()->click();
    EXPECT_EQ(righe(w.ListaMappe()), (QStringList{"b.bmp", "c.bmp"}));
    const auto& m = sensore(2).Mappe;
    // Removing place 1 moves each later map down with its position: "b.bmp" brings its left of 250
    // to place 1, and "c.bmp" its top of 40 to place 2.
    EXPECT_EQ(m[1], (MappaSensore{"b.bmp", 250, 100}));
    EXPECT_EQ(m[2], (MappaSensore{"c.bmp", 100, 40}));
    EXPECT_EQ(m[3], MappaSensore{}) << "place 3 cleared";

    // Rows count from 0 and places from 1, so row 1 is handed over as place 2.
    w.ListaMappe()->setCurrentRow(1);
    w.CambiaMappaButton()->click();
    EXPECT_EQ(immagini.files.last().CambiaMappa, -1);
    EXPECT_EQ(immagini.files.last().IndiceMappaSensore, 2);
    EXPECT_TRUE(w.MappaScelta("d.bmp"));
    EXPECT_EQ(righe(w.ListaMappe()), (QStringList{"b.bmp", "d.bmp"}));
    // A replaced map does not inherit the old position: the top of 40 is back to 100.
    EXPECT_EQ(m[2], (MappaSensore{"d.bmp", 100, 100}));

    // Placing a map: the editor is told which, and this window stays enabled.
    w.ApriMappaButton()->click();
    ASSERT_EQ(immagini.editor.size(), 1);
    EXPECT_EQ(immagini.editor[0].ChiamanteMappaSensori, 1);
    EXPECT_EQ(immagini.editor[0].IndiceMappaSensore, 2);
    EXPECT_TRUE(w.isEnabled());
    doppioClic(w.ListaMappe(), 0);
    ASSERT_EQ(immagini.editor.size(), 2);
    EXPECT_EQ(immagini.editor[1].IndiceMappaSensore, 1);

    // Without a selection, change and remove beep.
    w.ListaMappe()->setCurrentRow(-1);
    const int prima = beep();
    // The handlers are called directly because click() does nothing on a disabled button. They
    // have to cope with a missing selection by themselves.
    w.CambiaMappaButton_Click();
    w.TogliMappaButton_Click();
    EXPECT_EQ(beep(), prima + 2);
    EXPECT_EQ(w.ListaMappe()->count(), 2);
}

TEST_F(FrmSensoreTest, NoFifthMapAndNoNameOutsideTheMapFolder) {
    pannello(0, 3);
    modifica.SensoreCorrente = 1;
    for (int k = 1; k <= 4; ++k) sensore(1).Mappe[size_t(k)].Mappa = QStringLiteral("m%1.bmp").arg(k);
    FrmSensore& w = apri(FinestraZona::frmSens);
    EXPECT_EQ(w.ListaMappe()->count(), 4);
    EXPECT_EQ(w.ListaMappe()->currentRow(), 0);
    EXPECT_FALSE(w.AggiungiMappaButton()->isEnabled());
    w.AggiungiMappaButton_Click();
    EXPECT_TRUE(immagini.files.isEmpty()) << "the disabled button opens nothing";
    // A full copy of the zone, so that each refused answer below can be shown to have changed
    // nothing at all.
    const Sensore prima = sensore(1);

    // A chooser that answers an add anyway finds no fifth place.
    w.ListaMappe()->setCurrentRow(3);
    w.CambiaMappaButton()->click();
    // A genuine handover is taken from a pending change and then altered into an add at place 5.
    // Answering the change with the map it already had ends the request and leaves the zone equal
    // to prima.
    ConsegnaImmagini forzata = w.Consegna();
    EXPECT_TRUE(w.MappaScelta("m4.bmp"));
    CampiSensore c;
    c.ListaMappe = QStringList{"m1.bmp", "m2.bmp", "m3.bmp", "m4.bmp"};
    forzata.CambiaMappa = 0;
    forzata.AggiungiMappa = -1;
    forzata.IndiceMappaSensore = 5;
    test::CatturaLog log;
    // Bypasses the window and asks the model itself, with a hand-filled list of four maps, so the
    // refusal cannot come from a disabled button.
    ZonaInModifica zona(modifica, FinestraZona::frmSens);
    EXPECT_FALSE(zona.MappaScelta(c, forzata, "m5.bmp"));
    EXPECT_EQ(c.ListaMappe.size(), 4);
    EXPECT_EQ(sensore(1), prima);

    // Both kinds of slash, the parent folder and an empty name are refused, since a map name must
    // be a plain file name in the map folder.
    for (const char* nome : {"../m.bmp", "sub/m.bmp", "sub\\m.bmp", "..", ""}) {
        SCOPED_TRACE(nome);
        const int voci = log.totale();
        w.ListaMappe()->setCurrentRow(1);
        w.CambiaMappaButton()->click();
        EXPECT_FALSE(w.MappaScelta(QString::fromLatin1(nome)));
        EXPECT_TRUE(w.isEnabled());
        // A refused name still ends the request. Otherwise the window would stay disabled, or the
        // next answer would be taken for this one.
        EXPECT_EQ(w.Consegna().CambiaMappa, 0);
        EXPECT_EQ(log.totale(), voci + 1);
        EXPECT_EQ(righe(w.ListaMappe()), c.ListaMappe);
        EXPECT_EQ(sensore(1), prima);
    }
}

TEST_F(FrmSensoreTest, WithoutTheChooserAndEditorOnlyRemovingAMapWorks) {
    immagini.disponibili = false;
    pannello(0, 3);
    modifica.SensoreCorrente = 3;
    sensore(3).Mappe[1].Mappa = "a.bmp";
    sensore(3).Mappe[2].Mappa = "b.bmp";
    FrmSensore& w = apri(FinestraZona::frmSens);
    EXPECT_FALSE(w.AggiungiMappaButton()->isEnabled());
    EXPECT_FALSE(w.CambiaMappaButton()->isEnabled());
    EXPECT_FALSE(w.ApriMappaButton()->isEnabled());
    doppioClic(w.ListaMappe(), 0);
    // Called past the disabled buttons: the handlers must check for themselves that the chooser
    // and the editor are available.
    w.AggiungiMappaButton_Click();
    w.CambiaMappaButton_Click();
    w.ApriMappaButton_Click();
    EXPECT_TRUE(immagini.files.isEmpty());
    EXPECT_TRUE(immagini.editor.isEmpty());
    EXPECT_TRUE(w.isEnabled());
    ASSERT_TRUE(w.TogliMappaButton()->isEnabled());
    // Removal touches only the list and the buffer. The first row is selected at opening, so
    // "a.bmp" goes and "b.bmp" moves from place 2 to place 1.
    w.TogliMappaButton()->click();
    EXPECT_EQ(righe(w.ListaMappe()), QStringList{"b.bmp"});
    EXPECT_EQ(sensore(3).Mappe[1].Mappa, "b.bmp");
    EXPECT_EQ(sensore(3).Mappe[2].Mappa, "");
}

TEST_F(FrmSensoreTest, OneZoneWindowAtATimeAndTheNextOpensAsSoonAsTheLastClosed) {
    pannello(0, 3);
    modifica.SensoreCorrente = 1;
    FrmSensore& w = apri(FinestraZona::frmSens);
    test::CatturaLog log;
    // A second window would edit the same buffer, so it is refused with one log entry. Its
    // callback counts nothing, and the total at the end covers just the two windows that did open.
    EXPECT_FALSE(zone->MostraZona(FinestraZona::frmSens, [] {}));
    EXPECT_EQ(log.totale(), 1);
    w.ChiudiButton()->click();
    // Its deletion is still pending: no event loop ran.
    ASSERT_TRUE(zone->aperta());
    // A closed window that still awaits deletion must not block the next one, or a quick user
    // would be turned away until the event loop had run.
    EXPECT_TRUE(zone->MostraZona(FinestraZona::frmSens, [this] { ++chiusa; }));
    ASSERT_TRUE(zone->aperta());
    EXPECT_NE(zone->aperta(), &w);
    EXPECT_TRUE(zone->aperta()->isVisible());
    zone->aperta()->ChiudiButton()->click();
    EXPECT_EQ(chiusa, 2);
}

// The analog line window on line 1 of slot 2 (kind 1) of a kind-3 panel, with the zone windows
// of FinestreSensori behind it.
class FrmLineaAnaTest : public FrmSensoreTest {
protected:
    void SetUp() override {
        // The texts have to be loaded by the base first. The set of zone windows is made here
        // because these tests open the line window and do not go through apri().
        FrmSensoreTest::SetUp();
        pannello(3);
        modifica.IdxSlotInModifica = 2;
        linea().Descrizione = QStringLiteral("Linea nord");
        zone = std::make_unique<FinestreSensori>(FinestreSensori::Collegamenti{modifica, nomi, immagini, nullptr});
    }
    LineaSlot& linea() { return modifica.PerInModifica.Slot[2].LineaSlot[1]; }
    // Modules count from 1 but the window's controls from 0: module 1 is shown by
    // ListaSensoriSlot(0) and module 2 by ListaSensoriSlot(1).
    ModuloLinea& modulo(int m) { return linea().ModuloLinea[size_t(m)]; }
    // Zone n of module m in use, in line zone `zona`.
    void zona(int m, int n, int zona, const QString& nome = {}) {
        // Makes room up to zone n before the reference is taken. Skipped numbers stay free, so
        // zones 3 and 10 leave 4 to 9 unlisted.
        NewSensoreAna(n, modifica.PerInModifica, 2, 1, m);
        Sensore& S = modulo(m).Sensori[n];
        S.NTipo = 3;
        S.NumSensore = int16_t(n);
        S.Zona = int16_t(zona);
        S.Descrizione = nome;
    }
    FrmLineaAna& apriLinea() {
        // Destroys the earlier window before the next is built. References from a former call are
        // dead afterwards, so a test goes on with the new result or with l.
        l.reset();
        l = std::make_unique<FrmLineaAna>(FrmLineaAna::Collegamenti{modifica, zone.get(), 0, QStringLiteral("  Linea nord "),
                                                                    nullptr, [this](bool r) { chiusure << r; }});
        l->show();
        return *l;
    }
    void TearDown() override {
        // The line window holds a pointer to the set of zone windows, so it goes before the base
        // destroys that set.
        l.reset();
        FrmSensoreTest::TearDown();
    }
    std::unique_ptr<FrmLineaAna> l;
    // One entry for each closing: true for OK, false for cancel.
    QList<bool> chiusure;
};

TEST_F(FrmLineaAnaTest, TheWindowListsTheModulesZonesByNumberOrByZone) {
    zona(1, 3, 50, "Porta");
    zona(1, 10, 2, "Finestra");
    zona(1, 12, 1);
    modulo(1).Sensori[12].NTipo = -1;   // free: not listed
    zona(2, 1, 7, "Cassa");
    FrmLineaAna& w = apriLinea();
    EXPECT_EQ(modifica.LineaCorrente, 1);
    // The caller passed the name with spaces around it, and the title shows it trimmed.
    EXPECT_EQ(w.FrmLinea()->title(), "Linea nord");
    EXPECT_EQ(w.FrmDescrizione()->title(), T(472));
    EXPECT_EQ(w.DescrLinea()->text(), "Linea nord");
    EXPECT_EQ(w.DescrLinea()->maxLength(), 30);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(w.findChild<QGroupBox*>(QStringLiteral("FrmSensoriSlot_%1").arg(k))->title(), T(k == 0 ? 480 : 481));
        const std::pair<const char*, int> bottoni[] = {
            {"Perzona", 489}, {"AddSensoreSlot", 158}, {"ApriSensoreSlot", 157}, {"DelSensoreSlot", 165}};
        for (const auto& [nome, n] : bottoni)
            EXPECT_EQ(w.findChild<QAbstractButton*>(QStringLiteral("%1_%2").arg(nome).arg(k))->text(), T(n)) << nome;
        EXPECT_NE(w.findChild<QListWidget*>(QStringLiteral("ListaSensoriSlot_%1").arg(k)), nullptr);
    }
    EXPECT_EQ(w.ContinuaButton()->text(), T(329));
    EXPECT_EQ(w.AnnullaButton()->text(), T(328));
    // In number order a row reads zone number, line zone, name: "03 - 50 Porta" is zone 3 in line
    // zone 50.
    EXPECT_EQ(righe(w.ListaSensoriSlot(0)), (QStringList{"03 - 50 Porta", "10 - 02 Finestra"}));
    EXPECT_EQ(righe(w.ListaSensoriSlot(1)), QStringList{"01 - 07 Cassa"});
    EXPECT_EQ(w.ListaSensoriSlot(0)->currentRow(), 0);
    w.Perzona(0)->click();
    // Sorting by line zone also swaps the two numbers, so the same zone now reads "50 - 03 Porta"
    // and comes last.
    EXPECT_EQ(righe(w.ListaSensoriSlot(0)), (QStringList{"02 - 10 Finestra", "50 - 03 Porta"}));
    // The zone number is kept as row data in either order, so it can be had without parsing a text
    // whose first number changes meaning.
    EXPECT_EQ(w.ListaSensoriSlot(0)->item(1)->data(Qt::UserRole).toInt(), 3);
    // The window as the installer sees it, kept where KORB_CATTURE says (docs/ when made for them).
    const QString cartella = qEnvironmentVariable("KORB_CATTURE", dir.percorso());
    EXPECT_TRUE(w.grab().save(QDir(cartella).filePath("FrmLineaAna.png")));

    // OK stores the description; cancel does not.
    w.DescrLinea()->setText("Linea sud");
    w.AnnullaButton()->click();
    EXPECT_EQ(linea().Descrizione, "Linea nord");
    apriLinea().DescrLinea()->setText("Linea sud");
    l->ContinuaButton()->click();
    EXPECT_EQ(linea().Descrizione, "Linea sud");
    EXPECT_EQ(chiusure, (QList<bool>{false, true}));
}

TEST_F(FrmLineaAnaTest, TheNewZoneNumberFollowsTheLastRowThenTheFirstFreeAndBeepsWhenAllAreUsed) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, int>> zone;   // number, line zone
        std::vector<int> libere;                 // freed after
        bool perZona;
        int atteso;                              // 100: a beep
    };
    // Zones 1 to 4 and 99 are used, so after the 99 of the last row the search starts over and
    // finds 5.
    std::vector<std::pair<int, int>> tutte, conNovantanove{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {99, 1}};
    for (int i = 1; i <= 99; ++i) tutte.push_back({i, 1});
    // The proposal is one above the number in the last row as displayed. By number that row is
    // zone 10, giving 11; by line zone it is zone 3 in line zone 50, giving 4. When the last row
    // is 99, the lowest free number is taken.
    const Caso casi[] = {
        {"empty", {}, {}, false, 1},
        {"by number", {{3, 50}, {10, 2}}, {}, false, 11},
        {"by zone: the last row's number", {{3, 50}, {10, 2}}, {}, true, 4},
        {"after 99 the first free", conNovantanove, {}, false, 5},
        {"after 99 a freed one", tutte, {40}, false, 40},
        {"all in use", tutte, {}, false, 100},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Empties the module, as the zones of the previous case would otherwise still be in use.
        modulo(1) = ModuloLinea{};
        for (const auto& [n, z] : c.zone) zona(1, n, z);
        for (int n : c.libere) modulo(1).Sensori[n].NTipo = -1;
        FrmLineaAna& w = apriLinea();
        if (c.perZona) w.Perzona(0)->click();
        const int prima = beep();
        w.AddSensoreSlot(0)->click();
        EXPECT_EQ(modifica.SottoLineaCorrente, 1);
        // With 99 numbers in use the button only beeps: no numbering window, no pending new zone,
        // and the line window stays enabled.
        if (c.atteso == 100) {
            EXPECT_EQ(beep(), prima + 1);
            EXPECT_EQ(w.numerazione(), nullptr);
            EXPECT_TRUE(w.isEnabled());
            EXPECT_EQ(modifica.SensoreNuovo, 0);
            continue;
        }
        EXPECT_EQ(beep(), prima);
        ASSERT_NE(w.numerazione(), nullptr);
        EXPECT_FALSE(w.isEnabled());
        EXPECT_EQ(modifica.SensoreCorrente, c.atteso);
        // The number is shown with two digits, so 4 appears as "04".
        EXPECT_EQ(w.numerazione()->ui().NmSens->text(), QStringLiteral("%1").arg(c.atteso, 2, 10, QLatin1Char('0')));
        // Ends the pending numbering, which must also give the line window back to the user.
        w.numerazione()->ui().AnnullaNumSensButton->click();
        EXPECT_TRUE(w.isEnabled());
    }
}

TEST_F(FrmLineaAnaTest, AModuleZoneIsNumberedSetUpAndStoredOrFreedAgainWhenClosed) {
    zona(2, 1, 7, "Cassa");
    FrmLineaAna& w = apriLinea();
    // Both passes use the same line window and the same number, so the second also shows that a
    // cancelled zone 5 can be taken again.
    for (bool registra : {false, true}) {
        SCOPED_TRACE(registra);
        w.AddSensoreSlot(1)->click();
        FrmNmSensore* n = w.numerazione();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->ui().frmNumSensore->title(), T(483));
        // Replaces the proposal, which would be one above the only row, with a number that leaves
        // a gap at 2 to 4.
        n->ui().NmSens->setText("05");
        n->ui().ContinuaNumSensButton->click();
        FrmSensore* s = zone->aperta();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->objectName(), "frmSensAna");
        EXPECT_EQ(s->Cornice()->title(), T(485) + " 5");
        EXPECT_EQ(s->Descrizione()->text(), T(485) + " 5");
        // A new zone starts in line zone 1, which is index 0 of the list.
        EXPECT_EQ(s->Zona()->text(), "1");
        EXPECT_EQ(s->ListaZone()->currentIndex(), 0);
        EXPECT_EQ(modulo(2).NumSensori, 5);
        EXPECT_FALSE(w.isEnabled());
        if (!registra) {
            s->ChiudiButton()->click();
            // The module keeps its length of 5 while the zone itself is free, so the list shows
            // only the row it had before.
            EXPECT_EQ(modulo(2).Sensori[5].NTipo, -1);
            EXPECT_EQ(righe(w.ListaSensoriSlot(1)), QStringList{"01 - 07 Cassa"});
        } else {
            // Index 3 stands for line zone 4, the value expected in the record.
            s->ListaZone()->setCurrentIndex(3);
            s->Zona()->setText("77");   // shown only: the zone comes from the list
            s->TipoSensore()->setCurrentIndex(6);
            s->Descrizione()->setText("Vetro");
            s->RegButton()->click();
            const Sensore& S = modulo(2).Sensori[5];
            EXPECT_EQ(S.NTipo, 6);
            EXPECT_EQ(S.Zona, 4);
            EXPECT_EQ(S.NumSensore, 5);
            EXPECT_EQ(righe(w.ListaSensoriSlot(1)), (QStringList{"01 - 07 Cassa", "05 - 04 Vetro"}));
        }
        EXPECT_TRUE(w.isEnabled());
        // Carries out the deferred deletions, so that the next pass does not meet the closed
        // windows of this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FrmLineaAnaTest, ZoneNamesShowTheirDefaultTextAndRenamingGrowsMaxZona) {
    // The limit is kept as text. Names count only up to it, so place 8 of the list below is filled
    // but not shown.
    linea().MaxZona = "5";
    linea().NomiZone.ridimensiona(8);
    linea().NomiZone[1] = "Ingresso";
    linea().NomiZone[3] = "Caveau";
    linea().NomiZone[8] = "Vecchio";   // past MaxZona: no name
    zona(1, 2, 12, "Sirena");
    FrmLineaAna& w = apriLinea();
    w.ApriSensoreSlot(0)->click();
    FrmSensore* s = zone->aperta();
    ASSERT_NE(s, nullptr);
    QComboBox* lz = s->ListaZone();
    EXPECT_EQ(lz->itemText(0), "Ingresso");
    EXPECT_EQ(lz->itemText(1), T(484) + " 02");
    EXPECT_EQ(lz->itemText(7), T(484) + " 08");
    EXPECT_EQ(lz->itemText(98), T(484) + " 99");
    // The zone is in line zone 12, which is index 11. That lies above MaxZona and has no name yet,
    // so it shows its default text.
    EXPECT_EQ(lz->currentIndex(), 11);
    EXPECT_EQ(s->Zona()->text(), "12");
    // Makes the action fields visible, so they are in the saved picture.
    s->RichiestoAck()->click();
    const QString cartella = qEnvironmentVariable("KORB_CATTURE", dir.percorso());
    EXPECT_TRUE(s->grab().save(QDir(cartella).filePath("frmSensAna.png")));
    // The zone field beside the list takes 1..99 when it is left, and is never stored.
    for (const auto& [scritto, lasciato] : {std::pair{"0", "1"}, {"", "1"}, {"77", "77"}}) {
        s->Zona()->setText(scritto);
        esci(s->Zona());
        EXPECT_EQ(s->Zona()->text(), lasciato) << scritto;
    }

    // Renamed, emptied, unchanged: only the first stores.
    const struct {
        const char* scritto;
        bool continua;
        const char* atteso;
    } passi[] = {{"  Tesoro ", true, "Tesoro"}, {"   ", true, "Tesoro"}, {"Altro", false, "Tesoro"}};
    for (const auto& p : passi) {
        SCOPED_TRACE(p.scritto);
        s->ModificaZona()->click();
        FrmZona* z = s->rinomina();
        ASSERT_NE(z, nullptr);
        EXPECT_FALSE(s->isEnabled());
        EXPECT_EQ(z->frmDescrZona()->title(), T(484) + " 12");
        EXPECT_EQ(z->ContinuaZonaButton()->text(), T(130));
        EXPECT_EQ(z->AnnullaZonaButton()->text(), T(131));
        EXPECT_EQ(z->DescrZona()->maxLength(), 30);
        EXPECT_EQ(z->DescrZona()->text(), lz->itemText(11).trimmed());
        z->DescrZona()->setText(p.scritto);
        (p.continua ? z->ContinuaZonaButton() : z->AnnullaZonaButton())->click();
        EXPECT_TRUE(s->isEnabled());
        // The list entry and the line's own name are checked together, because a rename has to
        // update both at once.
        EXPECT_EQ(lz->itemText(11), p.atteso);
        EXPECT_EQ(linea().NomiZone.valore(12), p.atteso);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Naming zone 12 raises the limit from 5 to 12.
    EXPECT_EQ(linea().MaxZona, "12");
    EXPECT_EQ(linea().NomiZone[3], "Caveau");
    // Zones 6 to 11 now lie within the limit but must still show their default text. The "Vecchio"
    // left in place 8 must not come to light just because the limit grew.
    for (int z = 6; z <= 11; ++z) EXPECT_EQ(TestoZonaLinea(linea(), z), T(484) + QStringLiteral(" %1").arg(z, 2, 10, QLatin1Char('0')));
    s->ChiudiButton()->click();
    EXPECT_EQ(modulo(1).Sensori[2].NTipo, 3) << "an existing zone closed stays";
}

TEST_F(FrmLineaAnaTest, ARemovedZoneGoesAtOnceAndItsRowAtTheNextStoreEvenAfterCancel) {
    for (int n : {1, 2, 3}) zona(1, n, n, QStringLiteral("Z%1").arg(n));
    // Stores the three zones first, so that the removal has database rows to take away later.
    ASSERT_EQ(modifica.Registra(), EsitoRegistrazione::Registrata);
    ASSERT_EQ(righeSensori(), (QStringList{"2/1/1/1 3", "2/1/1/2 3", "2/1/1/3 3"}));
    FrmLineaAna& w = apriLinea();
    w.ListaSensoriSlot(0)->setCurrentRow(1);
    w.DelSensoreSlot(0)->click();
    EXPECT_EQ(righe(w.ListaSensoriSlot(0)), (QStringList{"01 - 01 Z1", "03 - 03 Z3"}));
    // The buffer changes as soon as the button is pressed: the zone loses its type and its number
    // without waiting for OK.
    EXPECT_EQ(modulo(1).Sensori[2].NTipo, -1);
    EXPECT_EQ(modulo(1).Sensori[2].NumSensore, -1);
    w.ListaSensoriSlot(0)->setCurrentRow(-1);
    const int prima = beep();
    w.DelSensoreSlot(0)->click();
    w.ApriSensoreSlot(0)->click();
    // Delete and open each beep once when no row is selected, and no zone window appears.
    EXPECT_EQ(beep(), prima + 2);
    EXPECT_EQ(zone->aperta(), nullptr);
    // Cancel drops only the description. The removal has already reached the buffer, so the next
    // store deletes the row of zone 2.
    w.AnnullaButton()->click();
    ASSERT_EQ(modifica.Registra(), EsitoRegistrazione::Registrata);
    EXPECT_EQ(righeSensori(), (QStringList{"2/1/1/1 3", "2/1/1/3 3"}));
}

TEST_F(FrmLineaAnaTest, TheSlotWindowStoresTheSlotAndOpensTheLineWindowOfItsKind) {
    test::DirittiNeutri diritti;
    for (int16_t tipoSlot : {SlotLineeDirette, SlotLinee}) {
        SCOPED_TRACE(tipoSlot);
        // Set before the form is built, as the kind of the slot decides which line window its
        // button opens.
        modifica.PerInModifica.Slot[2].Tipo = tipoSlot;
        bool riabilitato = false;
        // The callback refers to a local of this pass, so the form must be closed and deleted
        // before the pass ends.
        auto* f = new FormSlot({modifica, diritti, 1, QStringLiteral("jab Slot 2"), [&](bool) { riabilitato = true; },
                                zone.get(), nullptr});
        f->show();
        f->Descrizione()->setText("Scheda");
        f->ListaLinee()->setCurrentRow(1);
        ASSERT_TRUE(f->ApriLinea()->isEnabled());
        f->ApriLinea()->click();
        EXPECT_EQ(modifica.PerInModifica.Slot[2].Descrizione, "Scheda") << "stored first";
        // The slot form is disabled while a line window is open, and is enabled again when that
        // window closes, as checked at the end.
        EXPECT_FALSE(f->isEnabled());
        EXPECT_EQ(modifica.LineaCorrente, 2);
        if (tipoSlot == SlotLineeDirette) {
            ASSERT_NE(zone->aperta(), nullptr);
            EXPECT_EQ(zone->aperta()->objectName(), "frmLineaConv");
            zone->aperta()->Descrizione()->setText("Finestra");
            zone->aperta()->RegButton()->click();
            // The row takes the new name as soon as the line window has stored it, without the
            // form being opened again.
            EXPECT_EQ(f->ListaLinee()->item(1)->text(), "Finestra");
        } else {
            ASSERT_NE(f->lineaAna(), nullptr);
            // A line without a description is titled with its number.
            EXPECT_EQ(f->lineaAna()->FrmLinea()->title(), "Linea 2");
            f->lineaAna()->DescrLinea()->setText("Linea est");
            f->lineaAna()->ContinuaButton()->click();
            EXPECT_EQ(f->ListaLinee()->item(1)->text(), "Linea est");
        }
        EXPECT_TRUE(f->isEnabled());
        f->AnnullaButton()->click();
        EXPECT_TRUE(riabilitato);
        // Deletes the closed form and line windows now, while the variables they refer to are
        // still in scope.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace korb
