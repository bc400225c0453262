/*
 * Shows a single analog report per window: the constructor prepares captions and scales, then
 * SetCurrentVA takes a report from the queue, has it decoded into vista_ and places the texts,
 * marks and verdict. VAAperto is shared with the owner and is -1 while the window is open and 0
 * once it has closed. VACommand_Click is the regular way out, since reject does nothing and
 * closeEvent refuses until chiusa_ is set. The timer only brings a visible window back to the
 * front.
 */
#include "events/finestre/frmVA.h"

#include "base/DisposizioneFinestre.h"
#include "base/Schermo.h"
#include "platform/Coda.h"
#include "platform/Testi.h"
#include "ui_frmVA.h"

#include <QCloseEvent>
#include <QLinearGradient>
#include <QPainter>

namespace korb {

namespace {

constexpr int16_t TestoMisura = 597, TestoDinamica = 598, TestoTeorica = 599, TestoAvvisoSoglia = 602;
// The number of a mark stands with its left edge this far left of the mark.
constexpr int ScartoNumero = 360;

// Bianco leaves the switch and takes the final return, which also serves a value outside the
// enumeration.
QColor Colore(VistaValoreAnalogico::Colore c) {
    switch (c) {
    case VistaValoreAnalogico::Colore::Rosso: return Qt::red;
    case VistaValoreAnalogico::Colore::Giallo: return Qt::yellow;
    case VistaValoreAnalogico::Colore::Bianco: break;
    }
    return Qt::white;
}

} // namespace

frmVA::frmVA(Collegamenti c, QWidget* parent)
    : QDialog(parent), c_(c), ui_(std::make_unique<Ui::frmVA>()), timer1_([this] { Timer1_Timer(); }) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    c_.VAAperto = -1;
    // Light texts on a dark ground, as the verdict's colours need.
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(32, 40, 56));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    const Testi& t = Testi::istanza();
    ui_->Label4->setText(t.Testo(TestoMisura));
    ui_->Label5->setText(t.Testo(TestoDinamica));
    ui_->Label6->setText(t.Testo(TestoTeorica));
    ui_->Label8->setText(t.Testo(TestoAvvisoSoglia));
    const QString font = t.FontName();
    if (!font.isEmpty())
        for (QLabel* l : findChildren<QLabel*>()) {
            // Only the family is replaced, so each label keeps the size and weight given by the
            // form. An empty font name leaves the labels untouched.
            QFont f = l->font();
            f.setFamily(font);
            l->setFont(f);
        }
    const QSize s = ui_->ImageOttico->size();
    ui_->ImageOttico->setPixmap(Scala(true, s.width(), s.height(), *this));
    ui_->ImageTermico->setPixmap(Scala(false, s.width(), s.height(), *this));
    for (QFrame* m : {ui_->ValoreAnalogico0, ui_->ValoreAnalogico1, ui_->ValoreAnalogico2}) {
        m->setStyleSheet(QStringLiteral("color: white; background: white;"));
        // The marks are raised above the scale pictures, which would otherwise be able to cover
        // them.
        m->raise();
    }
    connect(ui_->VACommand, &QPushButton::clicked, this, [this] { VACommand_Click(); });

    SetCurrentVA();
    adjustSize();
    Schermo::CentraForm(*this);
    timer1_.impostaIntervallo(IntervalloTimer1);
}

frmVA::~frmVA() {
    // After the button, VAAperto is already 0 and deletion comes later, so a new window may have
    // set it to -1 in the meantime; clearing it again would mark that window as closed. This line
    // is for a window destroyed without the button, for instance by its parent.
    if (!chiusa_) c_.VAAperto = 0;
}

QPixmap frmVA::Scala(bool ottico, int larghezza, int altezza, const QWidget& misura) {
    QPixmap pm(larghezza, altezza);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    auto px = [&](int32_t v) { return Schermo::PixelDaTwips(ottico ? PosizioneOttica(v) : PosizioneTermica(v), misura); };
    // The band: green where the reading is sound, then amber and red towards the alarm side.
    const int inizio = px(0), fine = px(10000), alto = altezza / 4, basso = altezza * 3 / 4;
    QLinearGradient banda(inizio, 0, fine, 0);
    banda.setColorAt(0.0, QColor(40, 150, 60));
    // The colour stop is a fraction of the drawn band, taken from pixel positions because the
    // scale need not be linear. If 0, 3600 and 10000 fall at pixels 10, 82 and 210, the stop is 72
    // / 200 = 0.36. The ends must fall on different pixels, or the division has a zero divisor.
    banda.setColorAt(double(px(ottico ? 3600 : 3000) - inizio) / (fine - inizio), QColor(230, 180, 40));
    banda.setColorAt(1.0, QColor(200, 40, 40));
    g.fillRect(QRect(QPoint(inizio, alto), QPoint(fine, basso)), banda);
    g.setPen(Qt::white);
    QFont f = g.font();
    // A fifth of the height, but at least 8 pixels: a height of 60 gives 12, and a height of 30
    // gives 8 instead of 6.
    f.setPixelSize(std::max(8, altezza / 5));
    g.setFont(f);
    for (int32_t v = 0; v <= 10000; v += 1000) {
        const int x = px(v);
        g.drawLine(x, alto - 3, x, basso + 3);
        // Every second line gets a number, a tenth of the raw value: 4000 is written as 400, while
        // 3000 has a line only. The box is 40 pixels wide and centred on the line.
        if (v % 2000 == 0) g.drawText(QRect(x - 20, basso + 2, 40, altezza - basso - 2), Qt::AlignHCenter | Qt::AlignTop, QString::number(v / 10));
    }
    const int soglia = px(ottico ? 3600 : 3000);
    g.setPen(QPen(Qt::white, 2));
    g.drawLine(soglia, 0, soglia, alto);
    return pm;
}

void frmVA::SetCurrentVA() {
    // Takes a report from the queue at each call, so this is no mere refresh: a second call
    // replaces the report shown.
    report_ = c_.coda.Pesca();
    vista_ = LeggiValoreAnalogico(report_, c_.chiavi, c_.liste, c_.orologio);
    const VistaValoreAnalogico& v = vista_;
    ui_->ImageOttico->setVisible(v.ottico);
    ui_->ImageTermico->setVisible(!v.ottico);
    QLabel* numeri[] = {ui_->LValoreAnalogico0, ui_->LValoreAnalogico1, ui_->LValoreAnalogico2};
    QFrame* marche[] = {ui_->ValoreAnalogico0, ui_->ValoreAnalogico1, ui_->ValoreAnalogico2};
    QLabel* legende[] = {ui_->Label4, ui_->Label5, ui_->Label6};
    for (size_t i = 0; i < 3; ++i) {
        numeri[i]->setText(QString::number(v.valori[i]));
        const int x = Schermo::PixelDaTwips(v.x[i], *this);
        // The mark is centred on its position: 7 pixels wide at x = 100, it starts at 97. The
        // number is shifted in twips before conversion, so 2400 becomes 2040 and the gap follows
        // the display's scale.
        marche[i]->move(x - marche[i]->width() / 2, marche[i]->y());
        numeri[i]->move(Schermo::PixelDaTwips(v.x[i] - ScartoNumero, *this), numeri[i]->y());
        numeri[i]->setVisible(v.mostrato[i]);
        marche[i]->setVisible(v.mostrato[i]);
        legende[i]->setVisible(v.mostrato[i]);
    }
    ui_->Label7->setText(Testi::istanza().Testo(v.verdetto));
    QPalette pv = ui_->Label7->palette();
    pv.setColor(QPalette::WindowText, Colore(v.colore));
    ui_->Label7->setPalette(pv);
    ui_->Label8->setVisible(v.avvisoSoglia);
    ui_->Label1->setText(v.Label1);
    ui_->Label2->setText(v.Label2);
    ui_->Label3->setText(v.Label3);
}

void frmVA::VACommand_Click() {
    // Deletion is deferred, so a second click could still arrive; the flag makes it harmless.
    if (chiusa_) return;
    chiusa_ = true;
    c_.VAAperto = 0;
    timer1_.impostaIntervallo(0);
    hide();
    // Deferred because this runs inside a signal of the window's own button, which an immediate
    // delete would destroy. The window must therefore be created with new.
    deleteLater();
}

void frmVA::Timer1_Timer() {
    if (!isVisible()) return;
    if (DisposizioneFinestre* d = DisposizioneFinestre::Di(*this)) {
        d->Solleva(*this, true);
        return;
    }
    raise();
    activateWindow();
}

void frmVA::closeEvent(QCloseEvent* e) {
    // Only its button closes it.
    if (!chiusa_) e->ignore();
    else QDialog::closeEvent(e);
}

} // namespace korb
