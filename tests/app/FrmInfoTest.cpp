/*
 * Checks two small windows of the main program. FrmInfo is filled by Carica or Mostra with the
 * version and the program file's date, and must enable the main window again however it is closed.
 * frmstatus is placed from the screen size in Schermo and the main window's frame.
 */
#include "app/FrmInfo.h"
#include "app/frmstatus.h"

#include "base/Schermo.h"
#include "platform/Testi.h"
#include "tests/support/Supporto.h"
#include "ui_FrmInfo.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace korb {
namespace {

TEST(FrmInfo, ShowsTheProductTheVersionAndTheDateOfTheProgramFile) {
    test::CartellaTemporanea dir;
    Testi::istanza().Init(650, dir.percorso());
    const QString programma = dir.percorso("korb");
    {
        QFile f(programma);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // The byte is written out before the time is set; left in the buffer, it would be written
        // at close and could move the modification date to today.
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2001, 3, 5), QTime(10, 30)), QFileDevice::FileModificationTime));
    }
    QWidget principale;
    principale.setEnabled(false);   // the menu item disables it before showing the window
    FrmInfo info(&principale);
    info.Carica({2, 1, 7}, programma);
    EXPECT_EQ(info.ui().Label1->text(), "K-ORB");
    EXPECT_EQ(info.ui().Pannello1->text(), "Rel. 2.1.7");
    EXPECT_EQ(info.ui().Pannello0->text(), QLocale().toString(QDate(2001, 3, 5), QLocale::LongFormat));
    EXPECT_EQ(info.ui().ChiudiButton->text(), Testi::istanza().Testo(119));

    // The same window is loaded a second time, so the date shown by the first load has to be
    // cleared, not just left unset.
    info.Carica({2, 1, 7}, dir.percorso("missing"));
    EXPECT_EQ(info.ui().Pannello0->text(), "") << "no date for a file that cannot be read";

    info.show();
    info.ui().ChiudiButton->click();
    EXPECT_FALSE(info.isVisible());
    EXPECT_TRUE(principale.isEnabled());
}

TEST(FrmInfo, TheWindowsCloseAlsoGivesTheMainWindowBack) {
    QWidget principale;
    principale.setEnabled(false);
    FrmInfo info(&principale);
    // Mostra is given neither version nor path, so only the form of the texts can be checked.
    info.Mostra();
    EXPECT_TRUE(info.ui().Pannello1->text().startsWith("Rel. "));
    EXPECT_FALSE(info.ui().Pannello0->text().isEmpty()) << "the test program's own file has a date";
    info.close();
    EXPECT_TRUE(principale.isEnabled());
}

TEST(frmstatus, SitsAtTheBottomOfTheScreenUnderTheMainWindow) {
    Schermo s;
    s.LarghezzaSchermo = 12000;
    s.AltezzaSchermo = 9000;
    QWidget principale;
    principale.setGeometry(40, 30, 700, 500);
    frmstatus f;
    EXPECT_EQ(f.Status()->minimum(), 0);
    EXPECT_EQ(f.Status()->maximum(), 100);
    f.PosizionaInBasso(s, principale);
    // ScalaY(700) = 860 twips high, its top 9000 - 860 twips; the gauge ScalaX(500) = 625
    // twips narrower than the window.
    EXPECT_EQ(f.geometry().height(), Schermo::PixelDaTwips(860, f, false));
    // The top is 9000 - 860 = 8140 twips. Expected pixels come from the same conversion on the
    // same widget, so the test holds no fixed pixel values.
    EXPECT_EQ(f.geometry().top(), Schermo::PixelDaTwips(8140, f, false));
    EXPECT_EQ(f.geometry().left(), principale.frameGeometry().x());
    EXPECT_EQ(f.geometry().width(), principale.frameGeometry().width());
    EXPECT_EQ(f.Status()->width(), principale.frameGeometry().width() - Schermo::PixelDaTwips(625, f, true));
}

} // namespace
} // namespace korb
