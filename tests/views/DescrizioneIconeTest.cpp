/*
 * Checks the caption shown beside an icon, in two stages. The placement function is tried alone
 * with twip numbers; then the catalogue's display method is driven on a real label in a shown
 * window, and text, visibility and pixel position are read back. The display cases depend on the
 * shared text table being set up first, and on what the catalogue remembers of the icon it
 * described last.
 */
#include "BancoIcone.h"
#include "platform/Testi.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Twips: an icon of 480 and a label of 1200 x 300 in the design area 9600 x 7320.
TEST(DescrizioneIcone, TheLabelGoesBelowTheIconCentredAndStaysInsideTheArea) {
    const QSize etichetta(1200, 300), area(9600, 7320);
    // The function takes top before left, while QPoint holds left first. The label starts at left
    // + 240 - 600 and top + 480. Left 9000 gives 8640, whose right edge 9840 passes 9600, so it
    // becomes 9600 - 150 - 1200 = 8250. Left 100 gives -260, replaced by 100. Top 6700 would end
    // at 7480, past 7320, so the label moves up to 6400.
    const struct {
        const char* caso;
        int top, left;
        QPoint atteso;   // left, top
    } casi[] = {
        {"in the middle", 1000, 2000, {2000 + 240 - 600, 1480}},
        {"near the right edge: pulled 150 inside", 1000, 9000, {9600 - 150 - 1200, 1480}},
        {"right edge reached exactly", 1000, 9600 - 600 - 240, {9600 - 1200, 1480}},
        {"near the bottom: above the icon", 6700, 2000, {1640, 6700 - 300}},
        {"bottom reached exactly", 7320 - 300 - 480, 2000, {1640, 7320 - 300}},
        {"a negative left becomes 100", 1000, 100, {100, 1480}},
        {"left of exactly 0 stays", 1000, 360, {0, 1480}},
        {"bottom right corner", 7000, 9200, {8250, 6700}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(PosizioneDescrIcona(c.top, c.left, 480, etichetta, area), c.atteso) << c.caso;
    // Odd halves are whole twips, each rounded down.
    EXPECT_EQ(PosizioneDescrIcona(0, 1000, 481, {1201, 300}, area), QPoint(1000 + 240 - 600, 481));
}

struct DescrizioneStato : ::testing::Test, test::BancoIcone {
    DescrizioneStato() {
        Testi::istanza().Init(650, dir.percorso());
        Testi::istanza().SetLingua(1);
        finestra.resize(640, 480);
        etichetta = new QLabel(&finestra);
        // Hidden explicitly, or showing the parent would show the label too. The parent must be
        // shown, as isVisible is false for a child of a hidden window.
        etichetta->hide();
        finestra.show();
    }
    ~DescrizioneStato() override { finestra.hide(); }
    void mostra(int16_t indice, int top = 1500, int left = 1500) {
        catalogo.MostraDescrIcona(*etichetta, indice, top, left, 480, IconeGenerali::DescrizioneStato);
    }

    QWidget finestra;
    QLabel* etichetta = nullptr;
};

TEST_F(DescrizioneStato, TheStateIconsLegendTextsAndThreeQuestionMarksForAnyOther) {
    ASSERT_EQ(Testi::istanza().Testo(187), "Fire");
    const std::pair<int16_t, QString> casi[] = {
        {0, Testi::istanza().Testo(184)}, {4, Testi::istanza().Testo(187)},  {11, Testi::istanza().Testo(536)},
        {12, Testi::istanza().Testo(429)}, {13, Testi::istanza().Testo(428)}, {14, "???"}, {-1, "???"},
    };
    for (const auto& [indice, testo] : casi) {
        // Each index differs from the one before, so the label is filled anew without being hidden
        // between rounds.
        mostra(indice);
        EXPECT_EQ(etichetta->text(), testo) << indice;
        EXPECT_TRUE(etichetta->isVisible());
        EXPECT_EQ(catalogo.UltimaIconaDescritta, indice);
    }
    // The synoptic panel's slot 13 is the new alarm, the relays' slots on and off.
    EXPECT_EQ(CatalogoIcone::TestoStato(insiemi::Pannello, 13), Testi::istanza().Testo(520));
    EXPECT_EQ(CatalogoIcone::TestoStato(insiemi::Relay, 1), Testi::istanza().Testo(365));
}

TEST_F(DescrizioneStato, TheLabelIsPlacedInPixelsOfItsParentWithinTheMainWindowArea) {
    mostra(4, 1500, 3000);
    const int w = Schermo::TwipsDaPixel(etichetta->width(), *etichetta);
    EXPECT_EQ(etichetta->pos(), QPoint(Schermo::PixelDaTwips(3000 + 240 - w / 2, *etichetta),
                                       Schermo::PixelDaTwips(1500 + 480, *etichetta, false)));
    // The area is the main window's as measured at start.
    schermo.LarghezzaSchermo = 4000;
    // Icon 4 is still showing and would not be placed again; hiding the label makes the next call
    // use the new width.
    etichetta->hide();
    mostra(4, 1500, 3700);
    EXPECT_EQ(etichetta->x(), Schermo::PixelDaTwips(4000 - 150 - w, *etichetta));
}

TEST_F(DescrizioneStato, TheSameVisibleIconIsNotPlacedAgain) {
    mostra(4);
    const QPoint posto = etichetta->pos();
    etichetta->move(0, 0);
    mostra(4, 3000, 3000);   // the mouse moves on over the same icon
    EXPECT_EQ(etichetta->pos(), QPoint(0, 0));
    etichetta->hide();
    mostra(4);   // hidden meanwhile: placed again
    EXPECT_EQ(etichetta->pos(), posto);
    etichetta->move(0, 0);
    mostra(5);   // another icon
    EXPECT_NE(etichetta->pos(), QPoint(0, 0));
    EXPECT_EQ(etichetta->text(), Testi::istanza().Testo(176));
}

TEST_F(DescrizioneStato, AKindThatNamesItsOwnCaptionIsNotShownHere) {
    catalogo.MostraDescrIcona(*etichetta, 4, 1500, 1500, 480, 2);
    EXPECT_FALSE(etichetta->isVisible());
    // The refused kind leaves one log entry; the overload below gets caption and area from its
    // caller instead.
    EXPECT_EQ(log.totale(), 1);
    catalogo.MostraDescrIcona(*etichetta, 4, 1500, 1500, 480, QStringLiteral("Sensore 4"), QSize(9600, 7320));
    EXPECT_EQ(etichetta->text(), "Sensore 4");
    EXPECT_TRUE(etichetta->isVisible());
}

} // namespace
} // namespace korb
