/*
 * Paints the built-in pictures of the general state icons in code, without image files.
 * IconaPredefinita looks up a colour and a sign by slot number, paints a disc in that colour and
 * has disegnaSegno draw the sign over it. All coordinates are fixed pixels on a 32 by 32 square
 * centred at (16, 16), so another picture size would need all of them changed.
 */
#include "events/finestre/IconeGenerali.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace korb {


namespace {

// Nessuno leaves the disc plain, while Spicchi covers it entirely with four coloured quarters.
enum class Segno { Esclamativo, Barra, Quadrato, Fiamma, Spunta, Croce, Chiave, Lucchetto, Meno, Punto, Nessuno, Spicchi };

struct Disegno {
    QColor colore;
    Segno segno;
};

// One entry per slot 0..13.
const Disegno disegni[] = {
    {QColor(220, 0, 0), Segno::Esclamativo},      // alarm
    {QColor(240, 200, 0), Segno::Esclamativo},    // fault
    {QColor(128, 128, 128), Segno::Barra},        // exclusion
    {QColor(255, 140, 0), Segno::Quadrato},       // open zone
    {QColor(200, 40, 0), Segno::Fiamma},          // fire
    {QColor(0, 170, 0), Segno::Spunta},           // ready
    {QColor(230, 120, 0), Segno::Croce},          // not ready
    {QColor(0, 90, 200), Segno::Chiave},          // programming
    {QColor(150, 0, 0), Segno::Lucchetto},        // armed
    {QColor(100, 100, 100), Segno::Meno},         // disabled zones
    {QColor(0, 170, 190), Segno::Punto},          // walk test running
    {QColor(0, 170, 190), Segno::Spunta},         // walk test complete
    {QColor(200, 200, 200), Segno::Nessuno},      // idle
    {QColor(0, 0, 0), Segno::Spicchi},            // all states
};

// Starts from a white outline 3 wide with no fill, which suits the line signs; the filled signs
// change pen or brush in their own case. The painter is left with those settings.
void disegnaSegno(QPainter& p, Segno s) {
    QPen penna(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(penna);
    p.setBrush(Qt::NoBrush);
    switch (s) {
    case Segno::Esclamativo:
        p.drawLine(QPointF(16, 8), QPointF(16, 19));
        // The round cap turns a single point into a dot as wide as the pen.
        p.drawPoint(QPointF(16, 24));
        break;
    case Segno::Barra:
        p.drawLine(QPointF(9, 23), QPointF(23, 9));
        break;
    case Segno::Quadrato:
        p.drawRect(QRectF(10, 10, 12, 12));
        break;
    case Segno::Fiamma: {
        QPainterPath f;
        f.moveTo(16, 7);
        // One curve runs from the tip at (16, 7) down the right side to (16, 25), the next returns
        // up the left side to the tip.
        f.cubicTo(24, 15, 22, 25, 16, 25);
        f.cubicTo(10, 25, 8, 17, 16, 7);
        p.setBrush(QColor(255, 220, 0));
        p.setPen(Qt::NoPen);
        p.drawPath(f);
        break;
    }
    case Segno::Spunta:
        p.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(14, 22), QPointF(23, 10)}));
        break;
    case Segno::Croce:
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
        break;
    case Segno::Chiave:
        p.drawEllipse(QPointF(12, 12), 4, 4);
        // The shaft starts just outside the ring: (15, 15) is about 4.2 from the centre (12, 12),
        // and the radius is 4.
        p.drawLine(QPointF(15, 15), QPointF(23, 23));
        p.drawLine(QPointF(20, 20), QPointF(23, 17));
        break;
    case Segno::Lucchetto:
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so this is
        // the upper half of the circle, the shackle above the body.
        p.drawArc(QRectF(11, 7, 10, 10), 0, 180 * 16);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 14, 12, 10));
        break;
    case Segno::Meno:
        p.drawLine(QPointF(9, 16), QPointF(23, 16));
        break;
    case Segno::Punto:
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 5, 5);
        break;
    case Segno::Nessuno:
        break;
    case Segno::Spicchi: {
        // A disc in four quarters: alarm, fault, exclusion, ready.
        const QColor quarti[] = {disegni[0].colore, disegni[1].colore, disegni[2].colore, disegni[5].colore};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(quarti[i]);
            // Each quarter starts where the last one ended: for i = 1 it runs from 90 to 180
            // degrees, the upper left. The rectangle is that of the disc, which is therefore
            // painted over.
            p.drawPie(QRectF(2, 2, 28, 28), i * 90 * 16, 90 * 16);
        }
        break;
    }
    }
}

} // namespace

QPixmap IconeGenerali::IconaPredefinita(int16_t n) {
    // The table has 14 entries, so MaxIconaGenerale must not exceed 13. Other numbers give a null
    // picture.
    if (n < 0 || n > icone::MaxIconaGenerale) return {};
    const Disegno& d = disegni[n];
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(d.colore);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    disegnaSegno(p, d.segno);
    // The painter has to let go of the image before the image is converted.
    p.end();
    return QPixmap::fromImage(img);
}

} // namespace korb
