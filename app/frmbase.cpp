/*
 * Builds the main window's indicators, draws their pictures, puts texts on menus and toolbar, and
 * turns close and activation events into callbacks. The constructor fills three parallel lists
 * that the indicator methods then index with n - 1. Etichetta can run again whenever the language
 * changes, since it sets its texts anew from the table it is given. The two callbacks are optional
 * and are tested before each call.
 */
#include "app/frmbase.h"

#include "app/IconeBarra.h"
#include "platform/Testi.h"
#include "ui_frmbase.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QWindowStateChangeEvent>

namespace korb {

// The widgets of the form must exist before the indicators are added to its layout. Further down,
// the last character of a toolbar action's object name picks its icon: Toolbar1_b asks for the
// picture of b, and an action with a null icon is left as it was.
frmbase::frmbase(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::frmbase>()) {
    ui_->setupUi(this);
    auto* riga = ui_->layoutSeriali;
    for (int n = 1; n <= NumRicevitori; ++n) {
        auto* img = new QLabel(ui_->PannelloSeriali);
        img->setObjectName(QStringLiteral("ImgRicevitore%1").arg(n));
        img->setFixedSize(32, 32);
        auto* lbl = new QLabel(QString::number(n), ui_->PannelloSeriali);
        lbl->setObjectName(QStringLiteral("LblRicevitore%1").arg(n));
        lbl->setStyleSheet(QStringLiteral("color: white;"));
        riga->addWidget(img);
        riga->addWidget(lbl);
        // Only the indicators of configured lines are shown.
        img->setVisible(false);
        lbl->setVisible(false);
        // All three lists grow in the same pass, so position n - 1 means the same indicator in
        // each.
        img_.append(img);
        lbl_.append(lbl);
        immagini_.append(-1);
        img->setPixmap(ImmagineIndicatore(-1));
    }
    riga->addStretch();
    // Each toolbar key shows its picture, its letter only where it has none.
    for (QAction* a : ui_->Toolbar1->actions())
        if (a->objectName().startsWith(QLatin1String("Toolbar1_")))
            if (const QIcon i = IconaBarra(a->objectName().back()); !i.isNull()) a->setIcon(i);
    ui_->Toolbar1->setIconSize(QSize(32, 32));
}

// Defined here because unique_ptr needs the complete Ui::frmbase to delete it, and the header only
// declares that class.
frmbase::~frmbase() = default;

QLabel* frmbase::ImgRicevitore(int n) const { return n >= 1 && n <= NumRicevitori ? img_[n - 1] : nullptr; }
QLabel* frmbase::LblRicevitore(int n) const { return n >= 1 && n <= NumRicevitori ? lbl_[n - 1] : nullptr; }

// The number is stored as given, even when no picture exists for it: after 99 the indicator is
// drawn as on, and ImmagineRicevitore still returns 99.
void frmbase::ImpostaRicevitore(int n, int16_t immagine) {
    if (n < 1 || n > NumRicevitori) return;
    immagini_[n - 1] = immagine;
    img_[n - 1]->setPixmap(ImmagineIndicatore(immagine));
}

// An n out of range also gives -1, the same answer as an indicator that is off.
int16_t frmbase::ImmagineRicevitore(int n) const { return n >= 1 && n <= NumRicevitori ? immagini_[n - 1] : int16_t(-1); }

namespace {

// The pictures of the image list: the line kind's name on a disc of its colour.
struct Figura {
    int16_t indice;
    const char* sigla;
    QColor colore;
};
// Rows are found by indice, not by position, so the numbers may have gaps; 13, for example, has no
// row and draws as on.
const Figura Immagini[] = {
    {12, "TCP", QColor(0, 120, 215)}, {14, "PAD", QColor(140, 60, 200)}, {15, "TLV", QColor(0, 150, 150)},
    {16, "PAL", QColor(0, 160, 0)},   {18, "REL", QColor(200, 120, 0)},  {23, "TTV", QColor(0, 90, 170)},
    {25, "DIR", QColor(120, 160, 0)}, {27, "TLC", QColor(170, 0, 120)},  {28, "CMD", QColor(150, 90, 40)},
};

} // namespace

// Off returns early. Any other number starts as a green disc without text, and a matching row
// replaces both: 12 gives a blue disc with "TCP", while -2 matches nothing and stays plain green.
QPixmap frmbase::ImmagineIndicatore(int16_t immagine) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disco(2, 2, 28, 28);
    if (immagine == -1) {
        // Off: a dark disc with a grey rim.
        p.setPen(QPen(QColor(110, 110, 110), 2));
        p.setBrush(QColor(45, 45, 45));
        p.drawEllipse(disco);
        return pm;
    }
    QColor colore(0, 190, 0);
    QString sigla;
    for (const Figura& i : Immagini)
        if (i.indice == immagine) {
            colore = i.colore;
            sigla = QLatin1String(i.sigla);
        }
    p.setPen(QPen(colore.lighter(150), 2));
    p.setBrush(colore);
    p.drawEllipse(disco);
    if (!sigla.isEmpty()) {
        QFont f = p.font();
        // Sized in pixels, not points, so that the letters keep their proportion to the fixed
        // 32-pixel picture on any screen resolution.
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(disco, Qt::AlignCenter, sigla);
    }
    return pm;
}

void frmbase::Etichetta(const Testi& t, const QString& titoloWKS) {
    QFont f = font();
    // Only the family changes; the size and style of the current font stay.
    f.setFamily(t.FontName());
    setFont(f);

    // Item n selects language n; only the languages the text table has are offered, since
    // any other would answer in English.
    const std::pair<QAction*, int16_t> lingue[] = {
        {ui_->mnuLingua1, 1}, {ui_->mnuLingua2, 2}, {ui_->mnuLingua3, 3}, {ui_->mnuLingua4, 4},
        {ui_->mnuLingua5, 5}, {ui_->mnuLingua6, 6}, {ui_->mnuLingua7, 7}, {ui_->mnuLingua8, 8},
        {ui_->mnuLingua9, 18}, {ui_->mnuLingua10, 19},
    };
    // Counts the language by row, apart from the text number: the ninth row shows text 18 but
    // stands for language 9. The order of the rows therefore matters.
    int16_t lingua = 0;
    for (const auto& [a, n] : lingue) {
        a->setText(t.Testo(n));
        a->setVisible(t.HaLingua(++lingua));
    }

    setWindowTitle(t.Testo(86) + QStringLiteral(" - ") + titoloWKS);

    // Submenu titles are set through menuAction(), plain items directly. A text number may serve
    // several items, as 374 and 375 do in both the operator and the panel lists.
    const std::pair<QAction*, int16_t> voci[] = {
        {ui_->mnuImpostazione->menuAction(), 89}, {ui_->mnuImpostaPeriferiche, 90}, {ui_->mnuImpostaSensori, 91},
        {ui_->mnuEventi, 92}, {ui_->mnuImpostaOperatori, 93}, {ui_->mnuImpostaVersione->menuAction(), 95},
        {ui_->mnuricezione, 98}, {ui_->mnuArchivio->menuAction(), 99}, {ui_->MnuVerbali, 566},
        {ui_->mnuArchAuto, 495}, {ui_->MnuRicerca, 274}, {ui_->mnuCancellaEventi, 275},
        {ui_->MnuIcone->menuAction(), 430}, {ui_->mnuMappaIcone, 446}, {ui_->MnuDimensione, 447},
        {ui_->mnuPassword, 100}, {ui_->mnuUscita, 101}, {ui_->mnuTerminali, 117}, {ui_->mnuImpostaStampanti, 102},
        {ui_->Mappamnu, 431}, {ui_->mnuElencoOperatori->menuAction(), 376}, {ui_->mnuElOpCodice, 374},
        {ui_->mnuElOpAlfabetico, 375}, {ui_->mnuElencoPeriferiche->menuAction(), 373}, {ui_->mnuElPerCodice, 374},
        {ui_->mnuElPerAlfabetico, 375}, {ui_->mnuMappaPannello, 452}, {ui_->MnuCollegamento, 291},
        {ui_->MnuCollegamenti->menuAction(), 461}, {ui_->mnuPannello, 455}, {ui_->mnurelayicone, 363},
        {ui_->relaymnu, 363}, {ui_->VideoCameramnu, 574}, {ui_->VideoTapeMnu, 576},
        {ui_->mnuElenchi->menuAction(), TestoMenuElenchi}, {ui_->mnuVisualizza->menuAction(), TestoMenuVisualizza},
    };
    for (const auto& [a, n] : voci) a->setText(t.Testo(n));

    // Only the tooltip is set here, so the toolbar actions keep the text they have from the form.
    const std::pair<QAction*, int16_t> suggerimenti[] = {
        {ui_->Toolbar1_a, 93}, {ui_->Toolbar1_b, 90}, {ui_->Toolbar1_c, 100}, {ui_->Toolbar1_d, 220},
        {ui_->Toolbar1_e, 98}, {ui_->Toolbar1_f, 99}, {ui_->Toolbar1_g, 455}, {ui_->Toolbar1_t, 516},
        {ui_->Toolbar1_i, 454},
    };
    for (const auto& [a, n] : suggerimenti) a->setToolTip(t.Testo(n));
}

// Setting the state raises a second WindowStateChange, which finds the maximised flag set and goes
// no further. A minimised window is left alone, so the operator can still minimise it.
void frmbase::changeEvent(QEvent* e) {
    // The main window is kept maximised.
    if (e->type() == QEvent::WindowStateChange && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        setWindowState(windowState() | Qt::WindowMaximized);
    QMainWindow::changeEvent(e);
}

void frmbase::closeEvent(QCloseEvent* e) {
    // Never closed under a running program: the program ends through its exit alone.
    e->ignore();
    // Without a callback the close request has no effect at all.
    if (allaChiusura) allaChiusura();
}

// The first activation only clears the flag; from the second on the callback runs, before the base
// class handles the event. The base class gets the event in either case.
bool frmbase::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        if (primaAttivazione_) primaAttivazione_ = false;
        else if (allaRiattivazione) allaRiattivazione();
    }
    return QMainWindow::event(e);
}

// The constructor neither sizes nor shows the widget; that is left to the caller.
Bianco::Bianco(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool) {
    setObjectName(QStringLiteral("Bianco"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setStyleSheet(QStringLiteral("background: black;"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    // A disabled widget takes no mouse or keyboard input, so clicks on the backdrop do nothing.
    setEnabled(false);
}

} // namespace korb
