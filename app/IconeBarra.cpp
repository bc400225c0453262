/*
 * Draws the toolbar pictures with a painter on small transparent pixmaps. IconaBarra checks the
 * key, prepares the pixmap and passes the key to Disegna, which picks the drawing.
 * IconaWalkTestInCorso prepares its pixmap the same way, but calls Camminatore directly and adds a
 * tick. The drawing functions leave their pen and brush set on the painter, so each shape depends
 * on what was set last.
 */
#include "app/IconeBarra.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korb {

namespace {

// The drawings use literal coordinates made for this side, so a larger value would widen the
// canvas without enlarging them.
constexpr int Lato = 32;

QPen Tratto(const QColor& c, qreal spessore = 2.5) { return QPen(c, spessore, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The offsets from testa grow with scala. With testa at (20, 11) and scale 1.0 the bust runs from
// x 11 to 29 and its base lies at y 27.
void Persona(QPainter& p, const QPointF& testa, qreal scala, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(testa, 4.5 * scala, 4.5 * scala);
    QPainterPath busto;
    busto.moveTo(testa + QPointF(-9 * scala, 16 * scala));
    // Both curves are level where they meet, 6 scaled units below testa, so the shoulders join
    // without a corner.
    busto.quadTo(testa + QPointF(-9 * scala, 6 * scala), testa + QPointF(0, 6 * scala));
    busto.quadTo(testa + QPointF(9 * scala, 6 * scala), testa + QPointF(9 * scala, 16 * scala));
    busto.closeSubpath();
    p.drawPath(busto);
}

void Camminatore(QPainter& p) {
    const QColor verde(0, 120, 40);
    p.setPen(Tratto(verde, 3));
    // The brush fills only the head; the limbs are lines and take the pen alone.
    p.setBrush(verde);
    p.drawEllipse(QPointF(16, 5.5), 3, 3);
    // The strokes share these points, so moving one keeps the limbs joined.
    const QPointF spalle(15, 11), anca(13, 19), ginocchio(18, 23);
    p.drawLine(spalle, anca);
    p.drawLine(anca, QPointF(8, 27));
    p.drawLine(anca, ginocchio);
    p.drawLine(ginocchio, QPointF(17, 29));
    p.drawLine(spalle, QPointF(9, 16));
    p.drawLine(spalle, QPointF(21, 15));
}

void Disegna(QPainter& p, char tasto) {
    switch (tasto) {
    case 'a':   // operators: two people
        // Drawn first and a little smaller, so the second figure stands in front of it.
        Persona(p, {11, 9}, 0.9, QColor(90, 120, 170));
        Persona(p, {20, 11}, 1.0, QColor(30, 80, 160));
        break;
    case 'b': {   // panels: a control panel with its keypad
        p.setPen(Tratto(QColor(60, 60, 60), 1.5));
        p.setBrush(QColor(200, 200, 190));
        p.drawRoundedRect(QRectF(5, 3, 22, 26), 3, 3);
        p.setBrush(QColor(40, 140, 60));
        p.drawRect(QRectF(9, 6, 14, 5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 70, 70));
        // Columns start at x 9, 14 and 19 and rows at y 14, 18.5 and 23, which keeps the last key
        // inside the body's lower edge at 29.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) p.drawRect(QRectF(9 + c * 5, 14 + r * 4.5, 3.5, 3));
        break;
    }
    case 'c': {   // change of operator: a key
        const QColor oro(190, 140, 20);
        p.setPen(Tratto(oro, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(10, 16), 5.5, 5.5);
        p.drawLine(QPointF(15.5, 16), QPointF(28, 16));
        p.drawLine(QPointF(24, 16), QPointF(24, 21));
        p.drawLine(QPointF(28, 16), QPointF(28, 22));
        break;
    }
    case 'd': {   // the main map: a folded map with a pin
        // The lower edge repeats the upper one 20 units further down, so the two fold lines drawn
        // below are vertical and equally long.
        const QPointF carta[] = {{3, 8}, {11, 5}, {21, 8}, {29, 5}, {29, 25}, {21, 28}, {11, 25}, {3, 28}};
        p.setPen(Tratto(QColor(60, 90, 60), 1.5));
        p.setBrush(QColor(190, 225, 170));
        p.drawPolygon(carta, 8);
        p.drawLine(QPointF(11, 5), QPointF(11, 25));
        p.drawLine(QPointF(21, 8), QPointF(21, 28));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 30, 30));
        p.drawEllipse(QPointF(16, 12), 4, 4);
        // The triangle overlaps the disc in the same colour and without an outline, so the two
        // read as one shape.
        const QPointF punta[] = {{12.5, 14}, {19.5, 14}, {16, 22}};
        p.drawPolygon(punta, 3);
        break;
    }
    case 'e': {   // event reception: a bell
        QPainterPath campana;
        // The outline mirrors itself around x 16, and closing the path draws the straight rim at y
        // 24.
        campana.moveTo(6, 24);
        campana.quadTo(9, 21, 9, 14);
        campana.quadTo(9, 6, 16, 6);
        campana.quadTo(23, 6, 23, 14);
        campana.quadTo(23, 21, 26, 24);
        campana.closeSubpath();
        p.setPen(Tratto(QColor(150, 100, 0), 1.5));
        p.setBrush(QColor(245, 190, 30));
        p.drawPath(campana);
        p.drawEllipse(QPointF(16, 26.5), 3, 3);
        p.drawLine(QPointF(16, 3), QPointF(16, 6));
        break;
    }
    case 'f':   // archive search: a sheet and a magnifier
        p.setPen(Tratto(QColor(90, 90, 90), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 3, 16, 22));
        for (int r = 0; r < 4; ++r) p.drawLine(QPointF(7, 8 + r * 4), QPointF(17, 8 + r * 4));
        p.setPen(Tratto(QColor(30, 60, 140), 3));
        // Partly transparent, so the lines of the sheet show through the lens.
        p.setBrush(QColor(200, 225, 255, 180));
        p.drawEllipse(QPointF(19, 18), 6, 6);
        p.drawLine(QPointF(23.5, 22.5), QPointF(29, 28));
        break;
    case 'g': {   // synoptic panel: a board of lights
        p.setPen(Tratto(QColor(40, 40, 40), 1.5));
        p.setBrush(QColor(50, 50, 60));
        p.drawRect(QRectF(3, 4, 26, 24));
        const QColor luci[] = {QColor(0, 200, 0), QColor(230, 0, 0), QColor(0, 200, 0), QColor(240, 200, 0),
                               QColor(0, 200, 0), QColor(0, 200, 0), QColor(0, 200, 0), QColor(240, 200, 0),
                               QColor(230, 0, 0)};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 9; ++i) {
            p.setBrush(luci[i]);
            // The lights are laid out row by row, with i / 3 as a whole division: i = 5 gives
            // column 2 and row 1, centred at (23, 16.5).
            p.drawEllipse(QPointF(9 + (i % 3) * 7, 10 + (i / 3) * 6.5), 2.5, 2.5);
        }
        break;
    }
    case 't':   // cameras: a camera on its mount
        p.setPen(Tratto(QColor(40, 40, 40), 1.5));
        p.setBrush(QColor(120, 130, 140));
        p.drawRoundedRect(QRectF(3, 9, 20, 11), 2, 2);
        p.setBrush(QColor(40, 40, 40));
        p.drawEllipse(QPointF(25.5, 14.5), 3.5, 4);
        p.setPen(Tratto(QColor(60, 60, 60), 2.5));
        p.drawLine(QPointF(11, 20), QPointF(11, 27));
        p.drawLine(QPointF(6, 27), QPointF(16, 27));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 0, 0));
        p.drawEllipse(QPointF(7, 12.5), 1.5, 1.5);
        break;
    case 'i':   // walk test: a walker
        Camminatore(p);
        break;
    case 'h': {   // help: a question mark in a disc
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 100, 200));
        p.drawEllipse(QPointF(16, 16), 13, 13);
        QFont f = p.font();
        // A size in pixels keeps the sign in proportion to the disc whatever the screen's
        // resolution.
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, Lato, Lato), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    default: break;
    }
}

} // namespace

QIcon IconaBarra(QChar tasto) {
    const char t = tasto.toLatin1();
    // This list and the cases of Disegna go together: a key missing here gives a null icon, one
    // missing there an empty picture. A character outside Latin-1 becomes 0 and is refused.
    if (!QStringLiteral("abcdefgtih").contains(tasto) || t == 0) return {};
    QPixmap pm(Lato, Lato);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Disegna(p, t);
    // The painter is still in scope at the return, so it is ended by hand before the pixmap goes
    // into the icon.
    p.end();
    return QIcon(pm);
}

QIcon IconaWalkTestInCorso() {
    QPixmap pm(Lato, Lato);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Camminatore(p);
    p.setPen(Tratto(QColor(200, 30, 30), 3));
    p.setBrush(Qt::NoBrush);
    // With a stroke 3 wide, the round end at x 30.5 just reaches the right edge of the picture.
    const QPointF spunta[] = {{21, 24}, {24.5, 28}, {30.5, 19}};
    p.drawPolyline(spunta, 3);
    p.end();
    return QIcon(pm);
}

} // namespace korb
