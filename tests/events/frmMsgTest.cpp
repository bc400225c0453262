/*
 * Drives the event pop-up by calling its handlers directly. A show call fills two labels, sets a
 * life count of 2 and starts the timer; each timer event takes one off, and the second closes the
 * window and clears texts and picture. A new event or a line warning in between replaces the texts
 * and puts the count back to 2. Each case builds its own Popup, so no count or picture passes to
 * the next. The last test checks the table from event types to pictures.
 */
#include "events/finestre/frmMsg.h"

#include "IconeProva.h"

#include <QGuiApplication>
#include <vector>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <gtest/gtest.h>
#include <map>

namespace korb {
namespace {

// icone comes before msg because the window is built from it; members are destroyed in reverse
// order, so the icons are still there when msg goes.
struct Popup {
    test::IconeProva icone;
    frmMsg msg{icone};
    QString label(const char* nome) const { return msg.findChild<QLabel*>(QString::fromLatin1(nome))->text(); }
    // Width of the picture on show, 0 for none. The test icons are as wide as their index plus
    // one, so picture 0 gives 1 and can be told from an empty label.
    int lato() const {
        const QPixmap p = msg.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap();
        return p.isNull() ? 0 : p.width();
    }
};

TEST(frmMsg, ASingleEventClosesAtTheSecondTimerEvent) {
    Popup p;
    EXPECT_FALSE(p.msg.caricato());
    p.msg.MostraPopup("Centrale nord", "14:05 Alarm  5", 12);
    EXPECT_TRUE(p.msg.isVisible());
    EXPECT_EQ(p.label("Label1"), "Centrale nord");
    EXPECT_EQ(p.label("Label2"), "14:05 Alarm  5");
    EXPECT_EQ(p.msg.iconaMostrata(), icone::Allarme);
    EXPECT_EQ(p.lato(), 1) << "picture 0 of the catalogue";
    EXPECT_TRUE(p.msg.Timer1().attivo());
    EXPECT_EQ(p.msg.Timer1().intervallo(), 1500);

    // Calling the handler here spares two waits of 1500 ms. The first call leaves a count of 1,
    // the second closes the window.
    p.msg.Timer1_Timer();
    EXPECT_TRUE(p.msg.isVisible()) << "still open after the first timer event";
    p.msg.Timer1_Timer();
    EXPECT_FALSE(p.msg.isVisible());
    EXPECT_FALSE(p.msg.caricato());
    EXPECT_FALSE(p.msg.Timer1().attivo());
    EXPECT_EQ(p.label("Label1"), "");
    EXPECT_EQ(p.lato(), 0) << "a closed pop-up forgets its picture";

    p.msg.Timer1_Timer();   // a late event of the closed pop-up
    EXPECT_FALSE(p.msg.isVisible());
}

TEST(frmMsg, ALineWarningTakesBothTextsKeepsThePictureAndRestartsTheCount) {
    Popup p;
    p.msg.MostraPopup("Centrale nord", "14:05 Alarm  5", 12);
    p.msg.Timer1_Timer();
    p.msg.MostraMessaggio("No answer from sector 6", "Banca centrale Caveau");
    EXPECT_TRUE(p.msg.isVisible());
    EXPECT_EQ(p.label("Label1"), "No answer from sector 6");
    EXPECT_EQ(p.label("Label2"), "Banca centrale Caveau");
    EXPECT_EQ(p.msg.iconaMostrata(), icone::Allarme);
    EXPECT_EQ(p.msg.contatoreVita(), 2);

    Popup chiuso;   // on a closed pop-up it loads it, with no picture
    chiuso.msg.MostraMessaggio("Invalid answer from panel", "Museo civico");
    EXPECT_TRUE(chiuso.msg.isVisible());
    EXPECT_EQ(chiuso.label("Label2"), "Museo civico");
    EXPECT_EQ(chiuso.lato(), 0);
    chiuso.msg.Timer1_Timer();
    chiuso.msg.Timer1_Timer();
    EXPECT_FALSE(chiuso.msg.isVisible());
}

TEST(frmMsg, ASecondEventRestartsTheCount) {
    struct Caso {
        const char* nome;
        const char* chiave;
        const char* testo;
    } casi[] = {
        {"another panel key", "Centrale sud", "14:06 Open zone  3"},
        {"the same key with a new text", "Centrale nord", "14:06 Open zone  3"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Popup p;
        p.msg.MostraPopup("Centrale nord", "14:05 Alarm  5", 12);
        p.msg.Timer1_Timer();
        // Stops here unless the count has dropped, as otherwise the 2 below would not prove a
        // restart.
        ASSERT_EQ(p.msg.contatoreVita(), 1);
        p.msg.MostraPopup(c.chiave, c.testo, 3);
        EXPECT_EQ(p.msg.contatoreVita(), 2);
        EXPECT_EQ(p.label("Label1"), c.chiave);
        EXPECT_EQ(p.label("Label2"), c.testo);
        EXPECT_EQ(p.msg.iconaMostrata(), icone::ZonaAperta);
        p.msg.Timer1_Timer();
        EXPECT_TRUE(p.msg.isVisible());
        p.msg.Timer1_Timer();
        EXPECT_FALSE(p.msg.isVisible());
    }
}

// Type 8 has no entry in the table, so what it shows depends on what came before: the picture of
// type 1 if there was one, otherwise none.
TEST(frmMsg, ATypeWithoutAPictureKeepsThePreviousOne) {
    Popup p;
    p.msg.MostraPopup("Centrale nord", "08:00 Ready", 1);
    EXPECT_EQ(p.msg.iconaMostrata(), icone::Pronto);
    p.msg.MostraPopup("Centrale sud", "08:01 Panel signal", 8);
    EXPECT_EQ(p.msg.iconaMostrata(), icone::Pronto);
    EXPECT_EQ(p.lato(), icone::Pronto + 1);

    Popup nuovo;
    nuovo.msg.MostraPopup("Centrale sud", "08:01 Panel signal", 8);
    EXPECT_EQ(nuovo.msg.iconaMostrata(), -1) << "a fresh pop-up shows no picture for it";
    EXPECT_EQ(nuovo.lato(), 0);
}

TEST(frmMsg, LoadCentresItOnTheScreenAndItTakesNoFocus) {
    Popup p;
    p.msg.MostraPopup("Centrale nord", "14:05 Alarm  5", 12);
    const QRect schermo = QGuiApplication::primaryScreen()->geometry();
    const QPoint centro = p.msg.frameGeometry().center();
    // QRect::center() works in whole pixels, so a centred window can still be one pixel off when
    // its size and the screen's are not both odd or both even.
    EXPECT_LE(std::abs(centro.x() - schermo.center().x()), 1);
    EXPECT_LE(std::abs(centro.y() - schermo.center().y()), 1);
    EXPECT_TRUE(p.msg.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(p.msg.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(p.msg.windowFlags() & Qt::WindowSystemMenuHint) << "no control box";
}

TEST(frmMsg, IconTableOfEventTypes) {
    std::map<int, int16_t> atteso;
    const std::pair<std::vector<int>, int16_t> tabella[] = {
        {{12, 13, 16, 19, 22, 23, 28}, 0}, {{9, 11, 15, 18, 21, 39, 40, 51, 52, 53, 54, 55}, 1},
        {{10, 50}, 2}, {{3, 27}, 3}, {{14}, 4}, {{1}, 5}, {{2}, 6}, {{17, 42}, 7}, {{4, 5, 6, 7}, 8},
        {{32, 33}, 9}, {{34, 35}, 10},
    };
    for (const auto& [tipi, icona] : tabella)
        for (int t : tipi) atteso[t] = icona;
    // Runs past the listed types at both ends: -1, 0 and 56 to 60 must give -1, as must gaps such
    // as 8 and 20.
    for (int t = -1; t <= 60; ++t) {
        const auto i = atteso.find(t);
        EXPECT_EQ(IndiceIconaTipoEvento(int16_t(t)), i == atteso.end() ? -1 : i->second) << "type " << t;
    }
}

} // namespace
} // namespace korb
