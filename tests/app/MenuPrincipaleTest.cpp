#include "app/MenuPrincipale.h"

#include "app/frmbase.h"
#include "base/PilaFinestre.h"
#include "base/StatoPostazione.h"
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

// The menu's own services and the lines' diagnostics, and every call the items make.
class FinestreFinte : public ServiziMenu, public DiagnosticaLinee {
public:
    void Conferma(int16_t a, const QString& m, const QString& c) override {
        chiamate << QStringLiteral("conferma %1 %2 [%3]").arg(a).arg(m, c);
    }
    void MostraGuida() override { chiamate << "guida"; }
    std::vector<TipoLinea> TipiLinee() const override { return tipi; }
    bool ComponentePresente(ComponenteDebug c) const override { return !assenti.contains(int(c)); }
    QWidget* FinestraDebug(ComponenteDebug c) override {
        chiamate << QStringLiteral("debug %1").arg(int(c));
        return nullptr;
    }

    QStringList chiamate;
    std::vector<TipoLinea> tipi;
    QSet<int> assenti;   // the link components that are not there
};

// The video client's diagnostic window, numbered after the link components.
constexpr int DebugVideo = 3;

struct MenuPrincipaleTest : ::testing::Test {
    MenuPrincipaleTest() { Testi::istanza().Init(650, dir.percorso()); }
    // Registers the window of `f`: showing it notes the call and the main window's state.
    void registra(F f) {
        registro.Registra(f, {[this, f] {
            if (f == F::MappaPerifericheEdit) {
                // The editor in edit mode, loading this server's panels when it is shown.
                if (stato.ModificaMappaServer) finte.chiamate << QStringLiteral("modifica 1");
                finte.chiamate << "carica mappa";
            }
            finte.chiamate << nota(f);
            principaleAbilitata = base.isEnabled();
            return !guaste.contains(int(f));
        }});
    }
    static QString nota(F f) {
        switch (f) {
        case F::frmpassw: return QStringLiteral("cambio operatore");
        case F::ImpostaStampanti: return QStringLiteral("stampanti");
        case F::SimulaEventi: return QStringLiteral("simula");
        case F::DebugVideo: return QStringLiteral("debug %1").arg(DebugVideo);
        default: return QStringLiteral("mostra %1").arg(int(f));
        }
    }
    // Every window and routine there, and the items told so.
    void tutte() {
        for (int f = int(F::FrmLPeriferiche); f <= int(F::DebugVideo); ++f) registra(F(f));
    }
    test::CartellaTemporanea dir;
    frmbase base;
    PilaFinestre pila;
    RegistroFinestre registro{pila};
    StatoPostazione stato;
    FinestreFinte finte;
    MenuPrincipale menu{{base, registro, finte, finte, stato}};
    Ui::frmbase& u = base.ui();
    QSet<int> guaste;
    bool principaleAbilitata = true;   // as the window found it when it was shown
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
        {u.mnuPassword, {"cambio operatore"}, false},
        {u.mnuImpostaStampanti, {"stampanti"}, false},
        {u.mnusimula, {"simula"}, false},
        {u.Toolbar1_c, {"cambio operatore"}, false},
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
        if (presenti) tutte();   // the windows register themselves: their items become enabled
        for (const Caso& c : casi) {
            base.setEnabled(true);
            stato.ModificaMappaServer = false;
            finte.chiamate.clear();
            // Hidden items (devices and line kinds not found) read as disabled whatever they are.
            if (c.voce->isVisible()) {
                EXPECT_EQ(c.voce->isEnabled(), presenti) << c.voce->objectName().toStdString();
            }
            c.voce->trigger();
            EXPECT_EQ(finte.chiamate, presenti ? c.chiamate : QStringList{}) << c.voce->objectName().toStdString();
            EXPECT_EQ(base.isEnabled(), !(presenti && c.disabilita)) << c.voce->objectName().toStdString();
            if (presenti) {
                EXPECT_EQ(principaleAbilitata, !c.disabilita) << c.voce->objectName().toStdString();
            }
        }
    }

    // Items that open no window of their own act the same either way.
    const std::pair<QAction*, QString> azioni[] = {
        {u.mnuUscita, uscita}, {u.mnuhelp, "guida"}, {u.Toolbar1_h, "guida"},
    };
    base.setEnabled(true);
    for (const auto& [voce, chiamata] : azioni) {
        finte.chiamate.clear();
        voce->trigger();
        EXPECT_TRUE(voce->isEnabled()) << voce->objectName().toStdString();
        EXPECT_EQ(finte.chiamate, QStringList{chiamata}) << voce->objectName().toStdString();
        EXPECT_TRUE(base.isEnabled());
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
    for (const auto& [voce, f] : voci) guaste.insert(int(f));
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
    registra(F::DebugVideo);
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
        {{TipoLinea::TLC}, u.mnuDebugDSL, DebugVideo},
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
    finte.assenti.insert(int(ComponenteDebug::LinkDiretto));
    menu.AggiornaVoci();
    EXPECT_FALSE(u.mnuDebugDiretto->isEnabled());
    EXPECT_TRUE(u.mnuDebugTCPIP->isEnabled());
    EXPECT_TRUE(u.mnuDebugDSL->isEnabled());
    finte.tipi = {TipoLinea::DIR};
    finte.chiamate.clear();
    menu.MostraDebug(ComponenteDebug::LinkDiretto);
    EXPECT_TRUE(finte.chiamate.isEmpty());
}

TEST_F(MenuPrincipaleTest, TheVideoDebugItemIsDisabledAndShowsNothingWhileItsWindowIsNotThere) {
    menu.AggiornaVoci();
    EXPECT_FALSE(u.mnuDebugDSL->isEnabled());
    finte.tipi = {TipoLinea::TLC};
    u.mnuDebugDSL->trigger();
    EXPECT_TRUE(finte.chiamate.isEmpty());
    registra(F::DebugVideo);
    EXPECT_TRUE(u.mnuDebugDSL->isEnabled());
    u.mnuDebugDSL->trigger();
    EXPECT_EQ(finte.chiamate, QStringList{QStringLiteral("debug %1").arg(DebugVideo)});
}

TEST_F(MenuPrincipaleTest, ReceiverIndicatorsOpenTheConnectedStationsOfTheirLine) {
    auto clic = [&](int n) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(base.ImgRicevitore(n), &e);
    };
    clic(3);   // no window: nothing
    EXPECT_EQ(menu.LineaConnessi, 0);
    EXPECT_TRUE(base.isEnabled());
    registra(F::FrmConnessi);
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
