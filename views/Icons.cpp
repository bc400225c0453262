/*
 * Paints the built-in 32 x 32 pictures in code, once, when the store is constructed, and hands
 * them out by number. A table pairs a disc colour with a sign; Disco paints the disc and has
 * disegnaSegno put the sign on top, while Tessera paints the default tile. The results are
 * QPixmaps, so the Qt GUI application object must exist before an Icons is made.
 */
#include "views/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace korb {

namespace {

// A value added here needs its own case in disegnaSegno; without one the disc stays bare, as with
// Nessuno.
enum class Segno {
    Esclamativo, Barra, Quadrato, Fiamma, Spunta, Croce, Chiave, Lucchetto, Meno, Punto, Nessuno, Spicchi,
    Campana, Interruttore, Telecamera
};

struct Disegno {
    QColor colore;
    Segno segno;
};

// Defined ahead of the table because its entries copy these colours, and objects in one source
// file are initialised in order of definition.
const QColor Rosso(220, 0, 0), Giallo(240, 200, 0), Grigio(128, 128, 128), Verde(0, 170, 0);

// One entry per built-in picture Img(0)..Img(18).
const Disegno disegni[Icons::NumImg] = {
    {Rosso, Segno::Esclamativo},                  // 0 alarm
    {Giallo, Segno::Esclamativo},                 // 1 fault
    {Grigio, Segno::Barra},                       // 2 exclusion
    {QColor(255, 140, 0), Segno::Quadrato},       // 3 open zone
    {QColor(200, 40, 0), Segno::Fiamma},          // 4 fire
    {Verde, Segno::Spunta},                       // 5 ready
    {QColor(230, 120, 0), Segno::Croce},          // 6 not ready
    {QColor(0, 90, 200), Segno::Chiave},          // 7 programming
    {QColor(150, 0, 0), Segno::Lucchetto},        // 8 armed
    {QColor(100, 100, 100), Segno::Meno},         // 9 disabled zones
    {QColor(0, 170, 190), Segno::Punto},          // 10 walk test running
    {QColor(0, 0, 0), Segno::Spicchi},            // 11 all states
    {QColor(200, 200, 200), Segno::Nessuno},      // 12 idle
    {Rosso, Segno::Campana},                      // 13 new alarm not yet silenced
    {QColor(0, 170, 190), Segno::Spunta},         // 14 walk test complete
    {Verde, Segno::Interruttore},                 // 15 relay on
    {Grigio, Segno::Interruttore},                // 16 relay off
    {QColor(0, 90, 200), Segno::Telecamera},      // 17 camera
    {Rosso, Segno::Telecamera},                   // 18 camera recording
};

// Coordinates are pixels of the 32 x 32 picture, with the disc centred on (16, 16) and 14 in
// radius. Pen and brush are left as the sign sets them, so the sign has to be the last thing
// painted.
void disegnaSegno(QPainter& p, Segno s) {
    QPen penna(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(penna);
    p.setBrush(Qt::NoBrush);
    switch (s) {
    case Segno::Esclamativo:
        p.drawLine(QPointF(16, 8), QPointF(16, 19));
        // With a round cap, a single point of the 3-pixel pen comes out as a dot.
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
        // The two curves run from the tip (16, 7) to the base (16, 25) and back, so the outline
        // closes by itself.
        f.moveTo(16, 7);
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
        p.drawLine(QPointF(15, 15), QPointF(23, 23));
        p.drawLine(QPointF(20, 20), QPointF(23, 17));
        break;
    case Segno::Lucchetto:
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From 0
        // over 180 * 16 is the upper half circle, the shackle above the body.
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
        // Quarter i starts at i * 90 degrees: 0 is upper right, 1 upper left, 2 lower left, 3
        // lower right. The rectangle is the one Disco uses, so the quarters cover the disc's own
        // fill. Their colours are read from the table and follow any change made there.
        for (int i = 0; i < 4; ++i) {
            p.setBrush(quarti[i]);
            p.drawPie(QRectF(2, 2, 28, 28), i * 90 * 16, 90 * 16);
        }
        break;
    }
    case Segno::Campana: {
        QPainterPath c;
        c.moveTo(10, 21);
        c.cubicTo(11, 17, 10, 9, 16, 8);
        c.cubicTo(22, 9, 21, 17, 22, 21);
        c.closeSubpath();
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawPath(c);
        // Centre 23.5 less radius 2.5 is 21, the bell's lower edge, so the clapper just touches
        // it.
        p.drawEllipse(QPointF(16, 23.5), 2.5, 2.5);
        break;
    }
    case Segno::Interruttore:
        // Starts at 120 degrees and sweeps 300, ending at 420, which is 60. The 60-degree gap left
        // is centred on the top, where the upright stroke passes.
        p.drawArc(QRectF(9, 10, 14, 14), 120 * 16, 300 * 16);
        p.drawLine(QPointF(16, 7), QPointF(16, 16));
        break;
    case Segno::Telecamera:
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(7, 11, 13, 10), 2, 2);
        // The lens starts at x = 20, where the body ends (7 + 13), and widens from 4 to 10 pixels.
        p.drawPolygon(QPolygonF({QPointF(20, 14), QPointF(26, 11), QPointF(26, 21), QPointF(20, 18)}));
        break;
    }
}

QPixmap Disco(const Disegno& d) {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; the fill clears them and leaves the corners around the
    // disc transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(d.colore);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    disegnaSegno(p, d.segno);
    // Ends painting before the image is converted to a pixmap.
    p.end();
    return QPixmap::fromImage(img);
}

// The picture of a slot nobody chose one for (every sensor type): a grey tile with a sensor.
QPixmap Tessera() {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(QColor(170, 180, 190));
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 4, 4);
    // The larger white circle goes first; painted after the dark one it would hide it.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 6, 6);
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QPointF(16, 16), 2, 2);
    p.end();
    return QPixmap::fromImage(img);
}

} // namespace

Icons::Icons() {
    setObjectName(QStringLiteral("Icons"));
    // The table's order is the public numbering: entry 13, the bell, is what ImgNuovoAllarme
    // selects. Moving an entry means changing those constants too.
    for (int i = 0; i < NumImg; ++i) img_[size_t(i)] = Disco(disegni[i]);
    default_ = Tessera();
    // Element 0 of each live array is there from the start.
    for (QVector<QPixmap>* a : {&iPannello, &iGenerale, &iSensori, &iRelay}) a->resize(1);
}

const QPixmap& Icons::Img(int i) const {
    // A static null pixmap gives out-of-range numbers, such as -1 or 19, something that outlives
    // the call for the returned reference.
    static const QPixmap nessuna;
    return i >= 0 && i < NumImg ? img_[size_t(i)] : nessuna;
}

} // namespace korb
