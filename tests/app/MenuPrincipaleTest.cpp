#include "app/MenuPrincipale.h"

#include "app/frmbase.h"
#include "platform/Testi.h"
#include "tests/support/Supporto.h"
#include "ui_frmbase.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <tuple>
#include <gtest/gtest.h>

namespace korb {
namespace {

using F = FinestraMenu;

// The windows that exist, and every call the items make.
class FinestreFinte : public ServiziMenu {
public:
    bool Disponibile(F f) const override { return presenti.contains(int(f)); }
    bool Disponibile(AzioneMenu a) const override { return azioni.contains(int(a)); }
    bool Mostra(F f) override {
        chiamate << QStringLiteral("mostra %1").arg(int(f));
        principaleAbilitata = principale && principale->isEnabled();
        return !guaste.contains(int(f));
    }
    void ImpostaModificaMappaServer(bool si) override { chiamate << QStringLiteral("modifica %1").arg(si); }
    void LoadPerifericheOnMappa() override { chiamate << "carica mappa"; }
    void Conferma(int16_t a, const QString& m, const QString& c) override {
        chiamate << QStringLiteral("conferma %1 %2 [%3]").arg(a).arg(m, c);
    }
    void ImpostaStampanti() override { chiamate << "stampanti"; }
    void CambioOperatore() override { chiamate << "cambio operatore"; }
    void MostraGuida() override { chiamate << "guida"; }
    std::vector<TipoLinea> TipiLinee() const override { return tipi; }
    void MostraDebug(ComponenteDebug c) override { chiamate << QStringLiteral("debug %1").arg(int(c)); }
    void SimulaEventi() override { chiamate << "simula"; }

    QSet<int> presenti, guaste, azioni;
    QStringList chiamate;
    std::vector<TipoLinea> tipi;
    QWidget* principale = nullptr;
    bool principaleAbilitata = true;   // as the window found it when it was shown
};

struct MenuPrincipaleTest : ::testing::Test {
    MenuPrincipaleTest() {
        Testi::istanza().Init(650, dir.percorso());
        finte.principale = &base;
    }
    // Every window and routine there, and the items told so.
    void tutte() {
        for (int f = int(F::FrmLPeriferiche); f <= int(F::FrmConnessi); ++f) finte.presenti.insert(f);
        for (int a = int(AzioneMenu::CambioOperatore); a <= int(AzioneMenu::DebugVideo); ++a) finte.azioni.insert(a);
        menu.AggiornaVoci();
    }
    test::CartellaTemporanea dir;
    frmbase base;
    FinestreFinte finte;
    MenuPrincipale menu{base, finte};
    Ui::frmbase& u = base.ui();
};

TEST_F(MenuPrincipaleTest, EachItemOpensItsWindowOrIsDisabledWhenTheWindowIsNotThere) {
    struct Caso {
        QAction* voce;
        QStringList chiamate;   // with every window there
        bool disabilita;        // the main window is disabled while the window is open
    };
    auto m = [](F f) { return QStringLiteral("mostra %1").arg(int(f)); };
    const QString uscita = QStringLiteral("conferma 7 %1 []").arg(Testi::istanza().Testo(10));
    const Caso casi[] = {
        {u.mnuImpostaPeriferiche, {m(F::FrmLPeriferiche)}, true},
        {u.mnuElPerAlfabetico, {m(F::FrmElPeriferiche)}, true},
        {u.mnuElPerCodice, {m(F::FrmElPeriferiche)}, true},
        {u.mnuImpostaOperatori, {m(F::FrmLOperatori)}, true},
        {u.mnuElOpAlfabetico, {m(F::FrmElOperatori)}, true},
        {u.mnuElOpCodice, {m(F::FrmElOperatori)}, true},
        {u.relaymnu, {m(F::FrmLRelay)}, true},
        {u.VideoCameramnu, {m(F::FrmLVideoCamera)}, true},
        {u.VideoTapeMnu, {m(F::FrmLVideoTape)}, true},
        {u.Mappamnu, {"modifica 1", "carica mappa", m(F::MappaPerifericheEdit)}, false},
        {u.mnuEventi, {m(F::frmEventi)}, true},
        {u.mnuImpostaSensori, {m(F::FrmTipiSensori)}, true},
        {u.mnuMappaIcone, {m(F::IconeMappa)}, true},
        {u.mnuMappaPannello, {m(F::IconePannello)}, true},
        {u.mnurelayicone, {m(F::FrIconeRelay)}, true},
        {u.MnuDimensione, {m(F::IconeDimensione)}, true},
        {u.mnuTerminali, {m(F::frmTerminali)}, true},
        {u.MnuCollegamento, {m(F::frmcollega)}, true},
        {u.mnuricezione, {m(F::FrmRicezione)}, false},
        {u.LedMnu, {m(F::FrmPannelloRelay)}, false},
        {u.mnuPannello, {m(F::FrmPannello)}, false},
        {u.MnuRicerca, {m(F::FrmArchivio)}, true},
        {u.MnuVerbali, {m(F::FrmVerbale)}, true},
        {u.mnuArchAuto, {m(F::ArchAuto)}, true},
        {u.mnuinfo, {m(F::FrmInfo)}, true},
        {u.PADmnuMonitor, {m(F::FRMPAD)}, false},
        {u.Toolbar1_a, {m(F::FrmLOperatori)}, true},
        {u.Toolbar1_b, {m(F::FrmLPeriferiche)}, false},   // unlike its menu item
        {u.Toolbar1_d, {"carica mappa", m(F::MappaPerifericheEdit)}, false},   // no edit mode
        {u.Toolbar1_e, {m(F::FrmRicezione)}, false},
        {u.Toolbar1_f, {m(F::FrmArchivio)}, true},
        {u.Toolbar1_g, {m(F::FrmPannello)}, false},
        {u.Toolbar1_t, {m(F::FrmPannelloTelecamere)}, false},
        {u.Toolbar1_i, {m(F::FrmWalkTest)}, true},
    };
    for (bool presenti : {false, true}) {
        finte.presenti.clear();
        finte.azioni.clear();
        if (presenti) tutte();
        else menu.AggiornaVoci();
        for (const Caso& c : casi) {
            base.setEnabled(true);
            finte.chiamate.clear();
            if (c.voce->isVisible()) {   // a hidden action reads as disabled whatever its state
                EXPECT_EQ(c.voce->isEnabled(), presenti) << c.voce->objectName().toStdString();
            }
            c.voce->trigger();
            EXPECT_EQ(finte.chiamate, presenti ? c.chiamate : QStringList{}) << c.voce->objectName().toStdString();
            EXPECT_EQ(base.isEnabled(), !(presenti && c.disabilita)) << c.voce->objectName().toStdString();
            if (presenti) {
                EXPECT_EQ(finte.principaleAbilitata, !c.disabilita) << c.voce->objectName().toStdString();
            }
        }
    }

    // Items of routines that always exist act either way; the operator change and the event
    // replay only when theirs are there.
    const std::tuple<QAction*, QString, bool> azioni[] = {
        {u.mnuUscita, uscita, true},           {u.mnuImpostaStampanti, "stampanti", true},
        {u.mnuhelp, "guida", true},            {u.Toolbar1_h, "guida", true},
        {u.mnuPassword, "cambio operatore", false}, {u.Toolbar1_c, "cambio operatore", false},
        {u.mnusimula, "simula", false},
    };
    for (bool presenti : {false, true}) {
        finte.azioni.clear();
        if (presenti) tutte();
        else menu.AggiornaVoci();
        base.setEnabled(true);
        for (const auto& [voce, chiamata, sempre] : azioni) {
            finte.chiamate.clear();
            EXPECT_EQ(voce->isEnabled(), sempre || presenti) << voce->objectName().toStdString();
            voce->trigger();
            EXPECT_EQ(finte.chiamate, sempre || presenti ? QStringList{chiamata} : QStringList{})
                << voce->objectName().toStdString();
            EXPECT_TRUE(base.isEnabled());
        }
    }
    EXPECT_FALSE(Testi::istanza().Testo(10).isEmpty());
}

TEST_F(MenuPrincipaleTest, ListingsRememberTheirOrder) {
    tutte();
    u.mnuElPerAlfabetico->trigger();
    EXPECT_TRUE(menu.OrdineAlfabetico);
    u.mnuElOpCodice->trigger();
    EXPECT_FALSE(menu.OrdineAlfabetico);
    u.mnuElOpAlfabetico->trigger();
    EXPECT_TRUE(menu.OrdineAlfabetico);
    u.mnuElPerCodice->trigger();
    EXPECT_FALSE(menu.OrdineAlfabetico);
}

TEST_F(MenuPrincipaleTest, AnIconWindowThatCannotBeShownIsLoggedAndLeavesTheMainWindowUsable) {
    test::CatturaLog log;
    tutte();
    const std::pair<QAction*, F> voci[] = {
        {u.mnuMappaIcone, F::IconeMappa}, {u.mnuMappaPannello, F::IconePannello}, {u.mnurelayicone, F::FrIconeRelay}};
    for (const auto& [voce, f] : voci) finte.guaste.insert(int(f));
    for (const auto& [voce, f] : voci) voce->trigger();
    EXPECT_TRUE(base.isEnabled());
    for (const char* testo : {"MappaIcone", "mnuMappaPannello", "mnurelayicone"})
        EXPECT_EQ(log.conta(testo), 1) << testo << log.riassunto().toStdString();
}

TEST_F(MenuPrincipaleTest, DebugItemsShowTheComponentOfTheFirstLineOfTheirKinds) {
    struct Caso {
        std::vector<TipoLinea> tipi;
        QAction* voce;
        int componente;   // -1: nothing
    };
    const Caso casi[] = {
        {{TipoLinea::PAL, TipoLinea::PAD}, u.mnuDebugDiretto, -1},
        {{TipoLinea::PAL, TipoLinea::DIR}, u.mnuDebugDiretto, int(ComponenteDebug::LinkDiretto)},
        {{TipoLinea::PAL}, u.mnuDebugTCPIP, -1},
        {{TipoLinea::PAL, TipoLinea::MON}, u.mnuDebugTCPIP, int(ComponenteDebug::LinkRete)},
        {{TipoLinea::TER}, u.mnuDebugTCPIP, int(ComponenteDebug::LinkRete)},
        {{TipoLinea::TTV}, u.mnuDebugTCPIP, int(ComponenteDebug::LinkRete)},
        {{TipoLinea::TCP}, u.mnuDebugTalvane, -1},
        {{TipoLinea::TLV}, u.mnuDebugTalvane, int(ComponenteDebug::LinkTalvane)},
        {{TipoLinea::TLV}, u.mnuDebugDSL, -1},
        {{TipoLinea::TLC}, u.mnuDebugDSL, int(ComponenteDebug::Video)},
        {{TipoLinea::Sconosciuto, TipoLinea::CMD}, u.mnuDebugDSL, -1},
        {{}, u.mnuDebugTCPIP, -1},
    };
    tutte();
    for (const Caso& c : casi) {
        finte.tipi = c.tipi;
        finte.chiamate.clear();
        c.voce->trigger();
        EXPECT_EQ(finte.chiamate, c.componente < 0 ? QStringList{} : QStringList{QStringLiteral("debug %1").arg(c.componente)})
            << c.voce->objectName().toStdString() << " " << c.tipi.size() << " lines";
    }
    // A component that is not there: its item is disabled and shows nothing.
    finte.azioni.remove(int(AzioneMenu::DebugVideo));
    menu.AggiornaVoci();
    EXPECT_FALSE(u.mnuDebugDSL->isEnabled());
    EXPECT_TRUE(u.mnuDebugDiretto->isEnabled());
    finte.tipi = {TipoLinea::TLC};
    finte.chiamate.clear();
    menu.MostraDebug(ComponenteDebug::Video);
    EXPECT_TRUE(finte.chiamate.isEmpty());
}

TEST_F(MenuPrincipaleTest, ReceiverIndicatorsOpenTheConnectedStationsOfTheirLine) {
    auto clic = [&](int n) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(base.ImgRicevitore(n), &e);
    };
    clic(3);   // no window: nothing
    EXPECT_EQ(menu.LineaConnessi, 0);
    EXPECT_TRUE(base.isEnabled());
    finte.presenti.insert(int(F::FrmConnessi));
    clic(3);
    EXPECT_EQ(menu.LineaConnessi, 3);
    EXPECT_FALSE(base.isEnabled());
    EXPECT_EQ(finte.chiamate, QStringList{QStringLiteral("mostra %1").arg(int(F::FrmConnessi))});
}

TEST_F(MenuPrincipaleTest, TheArchiveClearingTheDebugMenuAndTheItemsOfAbsentDevicesStartHidden) {
    EXPECT_FALSE(u.mnuCancellaEventi->isVisible());
    EXPECT_FALSE(u.mnuCancellaEventi->isEnabled());
    EXPECT_FALSE(u.mnuDebug->menuAction()->isVisible());
    for (QAction* a : {u.relaymnu, u.VideoCameramnu, u.VideoTapeMnu, u.LedMnu, u.mnuTerminali})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    for (QAction* a : {u.mnuricezione, u.mnuPannello, u.mnuUscita, u.mnuPassword, u.mnuinfo, u.mnuEventi})
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
}

} // namespace
} // namespace korb
