/*
 * Converts between pixels and twips, 1440 to the logical inch, and places windows with the
 * results. MisuraSchermo stores the main window's frame in twips; ScalaX, ScalaY, CentraSuSchermo
 * and RiportaFinestra read those fields, so before it has run they see the 9600 x 7320 defaults
 * and position 0, 0. CentraForm needs no such measurement, as it works in pixels from the screen's
 * geometry.
 */
#include "base/Schermo.h"

#include "platform/Testi.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace korb {

namespace {
// The fallback of 96 keeps TwipsDaPixel from dividing by zero.
int Dpi(const QWidget& w, bool orizzontale) {
    const int d = orizzontale ? w.logicalDpiX() : w.logicalDpiY();
    return d > 0 ? d : 96;
}
} // namespace

// Override cursors form a stack, so the flag pairs the destructor's restore with this push;
// without a GUI application neither happens.
Clessidra::Clessidra() : attiva_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (attiva_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

Clessidra::~Clessidra() {
    if (attiva_) QGuiApplication::restoreOverrideCursor();
}

// At 96 dpi a pixel is 15 twips: 640 pixels give 9600.
int Schermo::TwipsDaPixel(int px, const QWidget& w, bool orizzontale) {
    return int(std::lround(double(px) * 1440.0 / Dpi(w, orizzontale)));
}

int Schermo::PixelDaTwips(int twips, const QWidget& w, bool orizzontale) {
    return int(std::lround(double(twips) * Dpi(w, orizzontale) / 1440.0));
}

void Schermo::MisuraSchermo(const QWidget& principale) {
    const QRect g = principale.frameGeometry();
    LarghezzaSchermo = TwipsDaPixel(g.width(), principale, true);
    AltezzaSchermo = TwipsDaPixel(g.height(), principale, false);
    PosizioneFinestra = QPoint(TwipsDaPixel(g.x(), principale, true), TwipsDaPixel(g.y(), principale, false));
}

// The product is rounded, not the quotient, so fractions remain: 100.5 at width 12000 gives
// 1206000 / 9600 = 125.625.
float Schermo::ScalaX(float x) const {
    return float(std::lround(double(x) * LarghezzaSchermo)) / float(LarghezzaProgetto);
}

float Schermo::ScalaY(float y) const {
    return float(std::lround(double(y) * AltezzaSchermo)) / float(AltezzaProgetto);
}

void Schermo::CentraForm(QWidget& f) {
    Clessidra c;
    const QScreen* s = f.screen() ? f.screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->geometry();
    const QSize dim = f.frameGeometry().size();
    // The area's own origin is added because a second screen need not start at 0, 0.
    f.move(area.x() + area.width() / 2 - dim.width() / 2, area.y() + area.height() / 2 - dim.height() / 2);
}

void Schermo::CentraSuSchermo(QWidget& f) const {
    if (LarghezzaSchermo == LarghezzaProgetto) return;
    const int l = (LarghezzaSchermo - TwipsDaPixel(f.frameGeometry().width(), f, true)) / 2;
    const int t = (AltezzaSchermo - TwipsDaPixel(f.frameGeometry().height(), f, false)) / 2;
    f.move(PixelDaTwips(l, f, true), PixelDaTwips(t, f, false));
}

void Schermo::RiportaFinestra(QWidget& f) const {
    const QPoint pos(PixelDaTwips(PosizioneFinestra.x(), f, true), PixelDaTwips(PosizioneFinestra.y(), f, false));
    if (f.pos() == pos) return;
    Clessidra c;
    // Leaves a maximised or minimised state first, so that the geometry applies to the normal
    // window.
    f.showNormal();
    f.setGeometry(QRect(pos, QSize(PixelDaTwips(LarghezzaSchermo, f, true), PixelDaTwips(AltezzaSchermo, f, false))));
}

void Schermo::FontLingua(std::span<QWidget* const> controlli) {
    const QString famiglia = Testi::istanza().FontName();
    if (famiglia.isEmpty()) return;
    for (QWidget* w : controlli) {
        QFont f = w->font();
        f.setFamily(famiglia);
        w->setFont(f);
    }
}

} // namespace korb
