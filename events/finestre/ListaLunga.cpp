/*
 * Makes a QListView fast enough for thousands of one-line rows that change often.
 * PreparaListaLunga installs three helpers, all owned by the view: Griglia keeps the cell size
 * right, DelegatoTesto paints rows from stored text layouts, and BarraScorrimento drops repaints
 * that would change nothing. After that single call they work by themselves from Qt's events and
 * paint calls.
 */
#include "events/finestre/ListaLunga.h"

#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace korb {

namespace {

// Keeps a list's grid one row of its font high and as wide as its viewport.
class Griglia : public QObject {
public:
    explicit Griglia(QListView& l) : QObject(&l), l_(l) {
        l.installEventFilter(this);
        l.viewport()->installEventFilter(this);
        aggiorna();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        const auto t = e->type();
        // The cell width depends on the viewport, which also shrinks when a scroll bar appears;
        // the height depends on the font and the style.
        if ((o == l_.viewport() && t == QEvent::Resize) || (o == &l_ && (t == QEvent::FontChange || t == QEvent::StyleChange)))
            aggiorna();
        // The filter only watches, so the list still handles every event itself.
        return false;
    }

private:
    void aggiorna() {
        // One line with room for the focus frame above and below.
        const int v = l_.style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, &l_);
        // A font 16 high with a margin of 2 gives cells 20 high, and with a margin of 0 still 18.
        // The width is at least 1 because an empty size would switch the grid off.
        const QSize g(qMax(1, l_.viewport()->width()), l_.fontMetrics().height() + 2 * qMax(1, v));
        // Setting the grid makes the view lay out its rows again, so an equal size is skipped.
        if (g != l_.gridSize()) l_.setGridSize(g);
    }
    QListView& l_;
};

} // namespace

void PreparaListaLunga(QListView& l) {
    l.setUniformItemSizes(true);
    // setItemDelegate does not take ownership, so the view is given as parent to delete the
    // delegate with it.
    l.setItemDelegate(new DelegatoTesto(&l));
    l.setVerticalScrollBar(new BarraScorrimento(Qt::Vertical, &l));
    new Griglia(l);
}

BarraScorrimento::BarraScorrimento(Qt::Orientation verso, QWidget* parent) : QScrollBar(verso, parent) {
    if (!style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) setAttribute(Qt::WA_OpaquePaintEvent);
}

BarraScorrimento::Aspetto BarraScorrimento::aspetto() const {
    QStyleOptionSlider o;
    initStyleOption(&o);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, this), value() <= minimum(),
            value() >= maximum()};
}

void BarraScorrimento::sliderChange(SliderChange cambio) {
    // Skipping the base call skips its repaint; the new value and range are already stored. In a
    // list of 10000 rows, one more row often leaves the handle on the same pixels. Before the
    // first paint mostrato_ holds no valid handle, so the change goes through.
    if (cambio != SliderOrientationChange && mostrato_.maniglia.isValid() && aspetto() == mostrato_) return;
    QScrollBar::sliderChange(cambio);
}

void BarraScorrimento::paintEvent(QPaintEvent* e) {
    // Records what is about to be drawn, so that sliderChange compares with what is on the screen.
    mostrato_ = aspetto();
    QScrollBar::paintEvent(e);
}

// Layouts are stored by text alone, so they hold for one font at a time: another font, or 512
// stored texts, empties the whole store. The reference returned is good only until the next call,
// which may clear or move the entries.
const QStaticText& DelegatoTesto::testo(const QString& t, const QFont& f) const {
    if (f != font_ || testi_.size() >= MaxTesti) {
        testi_.clear();
        font_ = f;
    }
    auto it = testi_.find(t);
    if (it == testi_.end()) {
        QStaticText s(t);
        // Without this Qt would guess the format, and an event text containing tags could be shown
        // as rich text.
        s.setTextFormat(Qt::PlainText);
        s.prepare(QTransform(), f);
        it = testi_.insert(t, s);
    }
    return *it;
}

// The row as a list of texts shows it, without asking the style to measure the text: the
// selected row on the highlight colour, the text at the style's margin, the focus frame.
void DelegatoTesto::paint(QPainter* p, const QStyleOptionViewItem& opzione, const QModelIndex& indice) const {
    QStyleOptionViewItem o(opzione);
    initStyleOption(&o, indice);
    const QWidget* w = o.widget;
    QStyle* stile = w ? w->style() : QApplication::style();
    const QPalette::ColorGroup gruppo = !(o.state & QStyle::State_Enabled) ? QPalette::Disabled
                                        : (o.state & QStyle::State_Active) ? QPalette::Normal
                                                                           : QPalette::Inactive;
    const bool scelta = o.state & QStyle::State_Selected;
    if (scelta) p->fillRect(o.rect, o.palette.brush(gruppo, QPalette::Highlight));
    if (!o.text.isEmpty()) {
        const int margine = stile->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect r = o.rect.adjusted(margine, 0, -margine, 0);
        const QStaticText& s = testo(o.text, o.font);
        p->save();
        // The layout is not shortened to fit, so the clip cuts a long text at the margin; save and
        // restore keep it from affecting the focus frame and the next rows.
        p->setClipRect(r);
        p->setFont(o.font);
        p->setPen(o.palette.color(gruppo, scelta ? QPalette::HighlightedText : QPalette::Text));
        // Centres the text vertically: in a row 20 high, a text 16 high starts 2 pixels down.
        p->drawStaticText(r.left(), r.top() + (r.height() - int(s.size().height())) / 2, s);
        p->restore();
    }
    if (o.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect f;
        f.QStyleOption::operator=(o);
        f.backgroundColor = o.palette.color(gruppo, scelta ? QPalette::Highlight : QPalette::Base);
        stile->drawPrimitive(QStyle::PE_FrameFocusRect, &f, p, w);
    }
}

} // namespace korb
