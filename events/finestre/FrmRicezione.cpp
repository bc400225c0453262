/*
 * Shows the state of a Ricezione model and turns the user's clicks into calls on that model. A
 * button calls the model, and when the model emits `cambiata`, Aggiorna copies its visibility,
 * enabled state, texts and icons back to the widgets. The two lists get their rows from list
 * models instead, and mostraSelezione brings the highlighted event row in line after rows change.
 * Mouse presses and moves over the icons, the panel and the event list arrive through eventFilter.
 */
#include "events/finestre/FrmRicezione.h"

#include "base/DisposizioneFinestre.h"
#include "base/Schermo.h"
#include "events/ListeEventi.h"
#include "events/Ricezione.h"
#include "events/finestre/IconeGenerali.h"
#include "events/finestre/ListaLunga.h"
#include "events/finestre/ModelloListaEventi.h"
#include "events/finestre/ModelloListaPeriferiche.h"
#include "platform/Testi.h"
#include "ui_FrmRicezione.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMouseEvent>
#include <algorithm>

namespace korb {

// The order of the steps matters: setupUi creates the widgets that everything else touches, the
// list models are set before their row signals are connected, and img_ is filled before Aggiorna
// walks through it.
FrmRicezione::FrmRicezione(Ricezione& modello, IconeGenerali& icone, QWidget* parent)
    : QWidget(parent, Qt::Window), m_(modello), icone_(icone), ui_(std::make_unique<Ui::FrmRicezione>()) {
    ui_->setupUi(this);
    ui_->scheda->hide();
    ui_->scheda->setFocusProxy(ui_->SchedaButton);   // the text box passes its focus to the card button
    ui_->PannelloButton->hide();
    // The tooltip floats over the window, where the catalogue places it.
    ui_->layoutIcone->removeWidget(ui_->Lbl);
    // With the window as parent, the label's position is counted from the window's own corner, the
    // same origin that descriviIcona maps to.
    ui_->Lbl->setParent(this);
    // Otherwise the label would take the mouse whenever it lies under the pointer, and the icon
    // beneath would stop receiving moves.
    ui_->Lbl->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui_->Lbl->setAutoFillBackground(true);
    ui_->Lbl->hide();   // window load
    QLabel* const img[Ricezione::NumIcone] = {ui_->Img0, ui_->Img1, ui_->Img2,  ui_->Img3,  ui_->Img4,
                                              ui_->Img5, ui_->Img6, ui_->Img7,  ui_->Img8,  ui_->Img9,
                                              ui_->Img10, ui_->Img11, ui_->Img12, ui_->Img13};
    for (int i = 0; i < Ricezione::NumIcone; ++i) {
        // NumIcone has to be 14, the size of img_ in the header: a smaller number does not compile
        // with the list above, a greater one would run past the end of img_.
        img_[size_t(i)] = img[i];
        img[i]->setPixmap(icone_.iGenerale(int16_t(i)));
        // A QLabel has no clicked signal, so its presses and moves are picked up in eventFilter.
        img[i]->installEventFilter(this);
    }
    // The row keeps the height of its icons when none is shown, so that the lists and the
    // buttons below never move between two clicks.
    int altezza = 0;
    for (const QLabel* i : img) altezza = std::max(altezza, i->minimumHeight());
    const QMargins m = ui_->layoutIcone->contentsMargins();
    // Icons with a minimum height of 32 and margins of 4 above and below give a row at least 40
    // high.
    ui_->RigaIcone->setMinimumHeight(altezza + m.top() + m.bottom());
    ui_->PanelRicezione->installEventFilter(this);
    ui_->RigaIcone->installEventFilter(this);
    // The mouse events of a list view go to its viewport, so a filter on the view itself would not
    // see them.
    ui_->ListaEventi->viewport()->installEventFilter(this);

    // Lists of thousands of rows, which follow the engine row by row.
    eventi_ = new ModelloListaEventi(m_.Eventi(), m_.Notifiche(), this);
    periferiche_ = new ModelloListaPeriferiche(m_, this);
    PreparaListaLunga(*ui_->ListaEventi);
    PreparaListaLunga(*ui_->ListaPeriferiche);
    // setModel connects the view to the model first. Qt runs slots in the order of connection, so
    // mostraSelezione, connected below, finds the view already up to date.
    ui_->ListaEventi->setModel(eventi_);
    ui_->ListaPeriferiche->setModel(periferiche_);
    // After the view has followed a change of rows, the selection shown is the lists' own:
    // the same event when a row before it went, none when it went itself.
    for (auto segnale : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(eventi_, segnale, this, [this] { mostraSelezione(); });
    connect(eventi_, &QAbstractItemModel::modelReset, this, [this] { mostraSelezione(); });

    connect(ui_->ListaPeriferiche, &QListView::clicked, this,
            [this](const QModelIndex& i) { m_.ListaPeriferiche_Click(i.row()); });
    connect(ui_->ListaEventi, &QListView::clicked, this, [this](const QModelIndex& i) { m_.ListaEventi_Click(i.row()); });
    connect(ui_->MappaPerButton, &QPushButton::clicked, this, [this] { m_.MappaPerButton_Click(); });
    connect(ui_->MappaButton, &QPushButton::clicked, this, [this] { m_.MappaButton_Click(); });
    connect(ui_->SchedaButton, &QPushButton::clicked, this, [this] { m_.SchedaButton_Click(); });
    connect(ui_->ComandiButton, &QPushButton::clicked, this, [this] { m_.ComandiButton_Click(); });
    connect(ui_->TelecomandiButton, &QPushButton::clicked, this, [this] { m_.TelecomandiButton_Click(); });
    connect(ui_->MultiButton, &QPushButton::clicked, this, [this] { m_.MultiButton_Click(); });
    connect(ui_->SpegniButton, &QPushButton::clicked, this, [this] { m_.SpegniButton_Click(); });
    connect(ui_->ChiudiButton, &QPushButton::clicked, this, [this] { m_.ChiudiButton_Click(); });
    // `activated` fires when the user picks an entry, not when the program changes the index. What
    // goes to the model is the number stored with the entry, not its position in the list.
    connect(ui_->ListaMappe, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i >= 0) m_.ListaMappe_Click(int16_t(ui_->ListaMappe->itemData(i).toInt()));
    });

    connect(&m_, &Ricezione::cambiata, this, &FrmRicezione::Aggiorna);
    Aggiorna();
}

FrmRicezione::~FrmRicezione() = default;

QLabel* FrmRicezione::Img(int i) const { return i >= 0 && i < Ricezione::NumIcone ? img_[size_t(i)] : nullptr; }

void FrmRicezione::Etichetta(const Testi& t) {
    setWindowTitle(t.Testo(226));
    const std::pair<QPushButton*, int16_t> pulsanti[] = {
        {ui_->MappaButton, 228}, {ui_->SchedaButton, 231}, {ui_->ComandiButton, 230},
        {ui_->TelecomandiButton, 229}, {ui_->SpegniButton, 225}, {ui_->ChiudiButton, 227},
        {ui_->MappaPerButton, 220}, {ui_->MultiButton, 239},
    };
    for (const auto& [b, n] : pulsanti) b->setText(t.Testo(n));
    // The caption of the filter in force, when one set it, else the list's own.
    ui_->frmperiferiche->setTitle(t.Testo(m_.TestoDidascaliaPeriferiche() ? m_.TestoDidascaliaPeriferiche() : int16_t(162)));
    ui_->frmEventi->setTitle(t.Testo(236));

    // Only the family is replaced in this copy of the window's font, so the window keeps its size
    // and weight.
    QFont f = font();
    f.setFamily(t.FontName());
    for (QWidget* w : std::initializer_list<QWidget*>{
             this, ui_->Lbl, ui_->frmperiferiche, ui_->frmEventi, ui_->scheda, ui_->ListaPeriferiche,
             ui_->ListaEventi, ui_->ListaMappe})
        w->setFont(f);
    for (const auto& [b, n] : pulsanti) b->setFont(f);
}

void FrmRicezione::Aggiorna() {
    // A nested call can be dropped, since the outer one reads the rest of the state from the model
    // after the window has been shown or hidden.
    if (inAggiornamento_) return;   // showing the window may come back here
    inAggiornamento_ = true;
    // Acting only on a difference keeps an already visible window from being raised again at every
    // change of the model.
    if (m_.Visibile() != isVisible()) {
        if (m_.Visibile()) {
            if (DisposizioneFinestre* d = DisposizioneFinestre::Di(*this)) d->Solleva(*this);
            else {
                show();
                raise();
            }
        } else {
            hide();
        }
    }
    setEnabled(m_.Abilitata());
    aggiornaBottoni();
    if (const int16_t n = m_.TestoDidascaliaPeriferiche()) ui_->frmperiferiche->setTitle(Testi::istanza().Testo(n));
    if (ui_->scheda->text() != m_.Scheda()) ui_->scheda->setText(m_.Scheda());
    for (int i = 0; i < Ricezione::NumIcone; ++i) img_[size_t(i)]->setVisible(m_.ImgVisibile(i));
    inAggiornamento_ = false;
}

void FrmRicezione::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    aggiornaBottoni();   // the windows they open may have come since
}

// A button whose window is not there is disabled.
void FrmRicezione::aggiornaBottoni() {
    using F = FinestraRicezione;
    // The combo box stands beside the buttons, hence QWidget as the common type. SpegniButton and
    // ChiudiButton have no entry, so this function leaves them as they are.
    const std::pair<QWidget*, F> finestre[] = {
        {ui_->MappaPerButton, F::MappaServer}, {ui_->MappaButton, F::Mappa},
        {ui_->SchedaButton, F::Scheda},        {ui_->ComandiButton, F::Comandi},
        {ui_->TelecomandiButton, F::Telecomandi}, {ui_->MultiButton, F::Multipli},
        {ui_->ListaMappe, F::ListaMappe},
    };
    for (const auto& [w, f] : finestre) w->setEnabled(m_.Disponibile(f));
}

void FrmRicezione::mostraSelezione() {
    QListView* l = ui_->ListaEventi;
    const int r = m_.Eventi().Selezionata();
    const QModelIndex i = r >= 0 ? eventi_->index(r) : QModelIndex();
    // Nothing is done when the view already agrees. If row 7 is current and row 3 is removed, Qt
    // moves the current index to 6; should the lists also answer 6, the highlight stays untouched.
    // The second test is needed because a current row and a highlighted row are separate things in
    // Qt.
    if (l->currentIndex() == i && (i.isValid() == l->selectionModel()->hasSelection())) return;
    if (i.isValid())
        l->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    else
        l->selectionModel()->clear();
}

// The window is never unloaded: closing it is its close button.
void FrmRicezione::closeEvent(QCloseEvent* e) {
    // An ignored close event leaves the window open. It disappears when the model's Visibile turns
    // false and Aggiorna hides it.
    e->ignore();
    m_.ChiudiButton_Click();
}

// Returning true ends the event here, so the watched widget does not see it; the remaining events
// go on to the base class.
bool FrmRicezione::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        for (int i = 0; i < Ricezione::NumIcone; ++i)
            if (o == img_[size_t(i)] && me->button() == Qt::LeftButton) {
                m_.Img_Click(i);
                return true;
            }
        if (o == ui_->ListaEventi->viewport() && me->button() == Qt::RightButton) {
            // Below the last row indexAt gives an invalid index, whose row is -1, and that number
            // is passed on. Since the press is consumed, the right button does not change the
            // view's own selection.
            m_.ListaEventi_TastoDestro(ui_->ListaEventi->indexAt(me->position().toPoint()).row());
            return true;
        }
    } else if (e->type() == QEvent::MouseMove) {
        // Qt delivers moves with no button held only to widgets whose mouse tracking is on.
        for (int i = 0; i < Ricezione::NumIcone; ++i)
            if (o == img_[size_t(i)]) {
                descriviIcona(i);
                return true;
            }
        // There is no return here, so the panel or row still gets its move after the tooltip is
        // hidden.
        if (o == ui_->PanelRicezione || o == ui_->RigaIcone) ui_->Lbl->hide();
    } else if (e->type() == QEvent::Enter && (o == ui_->PanelRicezione || o == ui_->RigaIcone)) {
        ui_->Lbl->hide();
    }
    return QWidget::eventFilter(o, e);
}

// The tooltip of state icon i, at the icon's place in the window, in twips.
void FrmRicezione::descriviIcona(int i) {
    const QLabel* img = img_[size_t(i)];
    // The icon's own position counts from its parent, so its corner is mapped to the window, the
    // label's parent.
    const QPoint p = img->mapTo(this, QPoint(0, 0));
    // Top comes before left, the reverse of QPoint's order. The last argument of each conversion
    // is true for the horizontal measures (x and width) and false for y. At 96 dots per inch a
    // pixel is 15 twips, so an icon at x 40 has a left of 600.
    icone_.MostraDescrIcona(*ui_->Lbl, int16_t(i), Schermo::TwipsDaPixel(p.y(), *this, false),
                            Schermo::TwipsDaPixel(p.x(), *this, true), Schermo::TwipsDaPixel(img->width(), *this, true),
                            IconeGenerali::DescrizioneStato);
}

} // namespace korb
