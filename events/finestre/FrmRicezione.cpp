#include "events/finestre/FrmRicezione.h"

#include "events/ListeEventi.h"
#include "events/Ricezione.h"
#include "platform/Testi.h"
#include "ui_FrmRicezione.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

namespace korb {

namespace {

// A state icon drawn in the colour of its state until the icon sets of the views exist.
QPixmap iconaStato(int i) {
    static const QColor colori[Ricezione::NumIcone] = {
        Qt::red, QColor(255, 140, 0), Qt::yellow, QColor(255, 105, 180), Qt::magenta, Qt::green, QColor(0, 128, 0),
        Qt::cyan, Qt::blue, Qt::gray, QColor(128, 0, 128), QColor(160, 82, 45), Qt::darkGray, Qt::white,
    };
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(colori[i]);
    g.setPen(Qt::black);
    g.drawEllipse(1, 1, 22, 22);
    g.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QString::number(i));
    return p;
}

} // namespace

FrmRicezione::FrmRicezione(Ricezione& modello, QWidget* parent)
    : QWidget(parent, Qt::Window), m_(modello), ui_(std::make_unique<Ui::FrmRicezione>()) {
    ui_->setupUi(this);
    ui_->scheda->hide();
    ui_->scheda->setFocusProxy(ui_->SchedaButton);   // the text box passes its focus to the card button
    ui_->PannelloButton->hide();
    ui_->Lbl->hide();   // window load
    QLabel* const img[Ricezione::NumIcone] = {ui_->Img0, ui_->Img1, ui_->Img2,  ui_->Img3,  ui_->Img4,
                                              ui_->Img5, ui_->Img6, ui_->Img7,  ui_->Img8,  ui_->Img9,
                                              ui_->Img10, ui_->Img11, ui_->Img12, ui_->Img13};
    for (int i = 0; i < Ricezione::NumIcone; ++i) {
        img_[size_t(i)] = img[i];
        img[i]->setPixmap(iconaStato(i));
        img[i]->installEventFilter(this);
    }
    ui_->PanelRicezione->installEventFilter(this);
    ui_->ListaEventi->viewport()->installEventFilter(this);

    connect(ui_->ListaPeriferiche, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { m_.ListaPeriferiche_Click(ui_->ListaPeriferiche->row(it)); });
    connect(ui_->ListaEventi, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { m_.ListaEventi_Click(ui_->ListaEventi->row(it)); });
    connect(ui_->MappaPerButton, &QPushButton::clicked, this, [this] { m_.MappaPerButton_Click(); });
    connect(ui_->MappaButton, &QPushButton::clicked, this, [this] { m_.MappaButton_Click(); });
    connect(ui_->SchedaButton, &QPushButton::clicked, this, [this] { m_.SchedaButton_Click(); });
    connect(ui_->ComandiButton, &QPushButton::clicked, this, [this] { m_.ComandiButton_Click(); });
    connect(ui_->TelecomandiButton, &QPushButton::clicked, this, [this] { m_.TelecomandiButton_Click(); });
    connect(ui_->MultiButton, &QPushButton::clicked, this, [this] { m_.MultiButton_Click(); });
    connect(ui_->SpegniButton, &QPushButton::clicked, this, [this] { m_.SpegniButton_Click(); });
    connect(ui_->ChiudiButton, &QPushButton::clicked, this, [this] { m_.ChiudiButton_Click(); });
    connect(ui_->ListaMappe, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i >= 0) m_.ListaMappe_Click(int16_t(ui_->ListaMappe->itemData(i).toInt()));
    });

    m_.modificata = [this] { modelloCambiato(); };
    m_.Eventi().modificate = [this] {
        eventiCambiati_ = true;
        modelloCambiato();
    };
    Aggiorna();
}

FrmRicezione::~FrmRicezione() {
    m_.modificata = nullptr;
    m_.Eventi().modificate = nullptr;
}

QLabel* FrmRicezione::Img(int i) const { return i >= 0 && i < Ricezione::NumIcone ? img_[size_t(i)] : nullptr; }

void FrmRicezione::Etichetta(const Testi& t) {
    setWindowTitle(t.Testo(226));
    const std::pair<QPushButton*, int16_t> pulsanti[] = {
        {ui_->MappaButton, 228}, {ui_->SchedaButton, 231}, {ui_->ComandiButton, 230},
        {ui_->TelecomandiButton, 229}, {ui_->SpegniButton, 225}, {ui_->ChiudiButton, 227},
        {ui_->MappaPerButton, 220}, {ui_->MultiButton, 239},
    };
    for (const auto& [b, n] : pulsanti) b->setText(t.Testo(n));
    ui_->frmperiferiche->setTitle(t.Testo(162));
    ui_->frmEventi->setTitle(t.Testo(236));

    QFont f = font();
    f.setFamily(t.FontName());
    for (QWidget* w : std::initializer_list<QWidget*>{
             this, ui_->Lbl, ui_->frmperiferiche, ui_->frmEventi, ui_->scheda, ui_->ListaPeriferiche,
             ui_->ListaEventi, ui_->ListaMappe})
        w->setFont(f);
    for (const auto& [b, n] : pulsanti) b->setFont(f);
}

void FrmRicezione::modelloCambiato() {
    // Visibility and enabling follow at once; the lists once per turn of the event loop.
    if (m_.Visibile() != isVisible()) {
        if (m_.Visibile()) {
            show();
            raise();
        } else {
            hide();
        }
    }
    setEnabled(m_.Abilitata());
    daAggiornare_ = true;
    if (isVisible() && !aggiornamentoPrevisto_) {
        aggiornamentoPrevisto_ = true;
        QTimer::singleShot(0, this, [this] {
            aggiornamentoPrevisto_ = false;
            if (daAggiornare_) Aggiorna();
        });
    }
}

void FrmRicezione::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    aggiornaBottoni();   // the windows they open may have come since
    if (daAggiornare_) Aggiorna();
}

// A button whose window is not there is disabled.
void FrmRicezione::aggiornaBottoni() {
    using F = FinestraRicezione;
    const std::pair<QWidget*, F> finestre[] = {
        {ui_->MappaPerButton, F::MappaServer}, {ui_->MappaButton, F::Mappa},
        {ui_->SchedaButton, F::Scheda},        {ui_->ComandiButton, F::Comandi},
        {ui_->TelecomandiButton, F::Telecomandi}, {ui_->MultiButton, F::Multipli},
        {ui_->ListaMappe, F::ListaMappe},
    };
    for (const auto& [w, f] : finestre) w->setEnabled(m_.Disponibile(f));
}

void FrmRicezione::Aggiorna() {
    if (inAggiornamento_) return;
    inAggiornamento_ = true;
    daAggiornare_ = false;
    setEnabled(m_.Abilitata());
    aggiornaBottoni();
    aggiornaPeriferiche();
    aggiornaEventi();
    for (int i = 0; i < Ricezione::NumIcone; ++i) img_[size_t(i)]->setVisible(m_.ImgVisibile(i));
    inAggiornamento_ = false;
}

// The rows are rebuilt only when they changed, keeping the row chosen and the scrolling.
void FrmRicezione::aggiornaPeriferiche() {
    if (!m_.DidascaliaPeriferiche().isEmpty()) ui_->frmperiferiche->setTitle(m_.DidascaliaPeriferiche());
    ui_->scheda->setText(m_.Scheda());
    if (revisioneMostrata_ == m_.RevisionePeriferiche()) return;
    revisioneMostrata_ = m_.RevisionePeriferiche();
    QListWidget* l = ui_->ListaPeriferiche;
    const QSignalBlocker blocco(l);
    const int scorrimento = l->verticalScrollBar()->value();
    l->clear();
    for (const auto& r : m_.ListaPeriferiche()) {
        auto* it = new QListWidgetItem(r.testo, l);
        it->setData(Qt::UserRole, int(r.chiave));
    }
    l->verticalScrollBar()->setValue(scorrimento);
}

void FrmRicezione::aggiornaEventi() {
    if (!eventiCambiati_) return;
    eventiCambiati_ = false;
    QListWidget* lista = ui_->ListaEventi;
    const QSignalBlocker blocco(lista);
    const int scorrimento = lista->verticalScrollBar()->value();
    const ListeEventi& l = m_.Eventi();
    lista->clear();
    for (int r = 0; r < l.NumRighe(); ++r) {
        auto* it = new QListWidgetItem(l.ListaEventi(r), lista);
        it->setData(Qt::UserRole, int(l.ItemData(r)));
    }
    lista->setCurrentRow(l.Selezionata());
    lista->verticalScrollBar()->setValue(scorrimento);
}

// The window is never unloaded: closing it is its close button.
void FrmRicezione::closeEvent(QCloseEvent* e) {
    e->ignore();
    m_.ChiudiButton_Click();
}

bool FrmRicezione::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        for (int i = 0; i < Ricezione::NumIcone; ++i)
            if (o == img_[size_t(i)] && me->button() == Qt::LeftButton) {
                m_.Img_Click(i);
                return true;
            }
        if (o == ui_->ListaEventi->viewport() && me->button() == Qt::RightButton) {
            const int riga = ui_->ListaEventi->row(ui_->ListaEventi->itemAt(me->position().toPoint()));
            m_.ListaEventi_TastoDestro(riga);
            return true;
        }
    } else if (e->type() == QEvent::Enter && o == ui_->PanelRicezione) {
        ui_->Lbl->hide();
    }
    return QWidget::eventFilter(o, e);
}

} // namespace korb
