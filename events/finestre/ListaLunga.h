#pragma once
// What a list view of thousands of one-line texts needs to follow its model row by row
// cheaply, as the active-event lists do at every event. The view lays all its rows out again
// at every row inserted or removed, and repaints; so the rows are cells of one grid, as wide
// as the view and one line high (no row is measured, a text longer than the view is cut as a
// list box cuts it), a delegate keeps each text's layout between repaints, and the scroll bar,
// whose range moves by one at every row, repaints only when its look changes.
#include <QFont>
#include <QHash>
#include <QRect>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>

class QListView;

namespace korb {

// The grid, this delegate and this scroll bar for a list view of texts; the grid follows the
// view's width and font.
void PreparaListaLunga(QListView& lista);

// Draws a row of plain text: the selected row on the highlight colour, the text from a layout
// kept between repaints, the focus frame.
class DelegatoTesto : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The layouts kept: about the rows a list shows, with room for the rows that scroll in.
    static constexpr int MaxTesti = 512;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& opzione, const QModelIndex& indice) const override;

private:
    const QStaticText& testo(const QString& t, const QFont& f) const;

    mutable QHash<QString, QStaticText> testi_;
    mutable QFont font_;
};

// A scroll bar that repaints when its handle moves or resizes or an end is reached, not at
// every change of its range. Painted whole by the style unless the style's bars are transient,
// so that nothing under it is painted again.
class BarraScorrimento : public QScrollBar {
    Q_OBJECT
public:
    explicit BarraScorrimento(Qt::Orientation verso, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange cambio) override;
    void paintEvent(QPaintEvent* e) override;

private:
    struct Aspetto {
        QRect maniglia;
        bool inizio = false, fine = false;
        bool operator==(const Aspetto&) const = default;
    };
    Aspetto aspetto() const;

    Aspetto mostrato_;   // as last painted; no handle before the first paint
};

} // namespace korb
