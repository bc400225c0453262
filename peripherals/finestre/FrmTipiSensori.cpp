/*
 * Builds a fixed grid of picture and name pairs, one pair per sensor type, fills it from the
 * sensor types and hands the edited set back in a single call. Carica resets and refills
 * everything at each showing; from then until the store, the edit lives only in the widgets. A
 * click on a picture notes its type in slotIconaScelta_ and disables the window until the chooser
 * answers through IconaScelta or SceltaAnnullata. While sceltaAperta_ is set, a store, a second
 * choice and the title bar are refused, so an answer always finds the type it was asked for.
 */
#include "peripherals/finestre/FrmTipiSensori.h"

#include "base/DisposizioneFinestre.h"
#include "base/RegErrore.h"
#include "base/Schermo.h"
#include "base/ServiziDiritti.h"
#include "platform/Testi.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace korb {

namespace {
// Carica puts it in insiemeIcone_, from where InsiemeIcone() gives it to the chooser.
constexpr int16_t InsiemeSensori = 2;
constexpr int RighePerColonna = 7;
constexpr int LatoImmagine = 480;   // twips
constexpr int16_t TestoCornice = 103, TestoRegistra = 104, TestoAnnulla = 105;
constexpr int16_t TestoNonRegistrati = 1260;
} // namespace

FrmTipiSensori::FrmTipiSensori(Collegamenti c, QWidget* parent) : QDialog(parent), c_(std::move(c)) {
    setObjectName(QStringLiteral("FrmTipiSensori"));
    auto* esterno = new QVBoxLayout(this);
    cornice_ = new QGroupBox(this);
    cornice_->setObjectName(QStringLiteral("frmlistasensori"));
    esterno->addWidget(cornice_);
    auto* griglia = new QGridLayout(cornice_);
    for (int t = 0; t < NumTipi; ++t) {
        auto* img = new QLabel(cornice_);
        img->setObjectName(QStringLiteral("Img_%1").arg(t));
        // Converted once for the width and once for the height, as the two resolutions can differ.
        // 480 twips are a third of an inch, so 32 pixels at 96 dpi.
        img->setFixedSize(Schermo::PixelDaTwips(LatoImmagine, *img, true), Schermo::PixelDaTwips(LatoImmagine, *img, false));
        img->setScaledContents(true);
        img->setFrameShape(QFrame::Box);
        // A QLabel has no clicked signal: the window watches its mouse events in eventFilter
        // instead.
        img->installEventFilter(this);
        auto* descr = new QLineEdit(cornice_);
        descr->setObjectName(QStringLiteral("DescrTipiSensori_%1").arg(t));
        descr->setMaxLength(TipiSensori::LunghezzaNome);
        // Room for the longest name.
        descr->setMinimumWidth(descr->fontMetrics().averageCharWidth() * (TipiSensori::LunghezzaNome + 4));
        // Never added to the grid: it only carries the icon's file name from UpdateIcone or
        // IconaScelta to the store.
        auto* file = new QLineEdit(cornice_);
        file->setObjectName(QStringLiteral("FileImgSensore_%1").arg(t));
        file->hide();
        img_[size_t(t)] = img;
        descr_[size_t(t)] = descr;
        file_[size_t(t)] = file;
        // Fills downwards, each type taking two grid columns. Type 16 gives row 16 % 7 = 2 and
        // column (16 / 7) * 2 = 4, so its picture is in column 4 and its name in column 5.
        const int riga = t % RighePerColonna, colonna = (t / RighePerColonna) * 2;
        griglia->addWidget(img, riga, colonna);
        griglia->addWidget(descr, riga, colonna + 1);
    }
    auto* bottoni = new QHBoxLayout;
    registra_ = new QPushButton(this);
    registra_->setObjectName(QStringLiteral("ImpTipiSensButton"));
    annulla_ = new QPushButton(this);
    annulla_->setObjectName(QStringLiteral("AnnullaTipiButton"));
    bottoni->addStretch();
    bottoni->addWidget(registra_);
    bottoni->addWidget(annulla_);
    esterno->addLayout(bottoni);
    connect(registra_, &QPushButton::clicked, this, [this] { ImpTipiSensButton_Click(); });
    connect(annulla_, &QPushButton::clicked, this, [this] { AnnullaTipiButton_Click(); });
}

FrmTipiSensori::~FrmTipiSensori() = default;

// Must run before each showing, as the window is hidden and reused, not made again. A choice still
// open from the last showing is forgotten: with sceltaAperta_ false, a late answer from the
// chooser is ignored.
void FrmTipiSensori::Carica() {
    insiemeIcone_ = InsiemeSensori;
    slotIconaScelta_ = -1;
    sceltaAperta_ = false;
    setEnabled(true);
    // A notice of a failed store may still be up from before.
    if (avviso_) avviso_->close();
    UpdateIcone();
    RefreshLanguage();
    AggiornaDiritti();
    // Without the chooser a click on a picture would lead nowhere.
    const bool scelta = c_.scelta.SceltaIconaDisponibile();
    for (QLabel* img : img_) {
        img->setEnabled(scelta);
        img->setCursor(scelta ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // Sized after the captions and font are in, since both change the space needed, and centred
    // last because centring depends on the final size.
    adjustSize();
    if (c_.schermo) c_.schermo->CentraSuSchermo(*this);
}

void FrmTipiSensori::UpdateIcone() {
    for (int16_t t = 0; t < NumTipi; ++t) {
        QLabel& img = *img_[size_t(t)];
        // Cleared first, so that a picture chosen and then dropped cannot remain if seticona sets
        // none.
        img.clear();
        c_.tipi.seticona(img, t);
        file_[size_t(t)]->setText(c_.tipi.FileTipoSensore(t));
        descr_[size_t(t)]->setText(c_.tipi.NomeTipoSensore(t));
    }
}

void FrmTipiSensori::RefreshLanguage() {
    const Testi& t = Testi::istanza();
    setWindowTitle(t.Testo(TestoCornice));
    cornice_->setTitle(t.Testo(TestoCornice));
    registra_->setText(t.Testo(TestoRegistra));
    annulla_->setText(t.Testo(TestoAnnulla));
    const QString font = t.FontName();
    // With no font given for the language the widgets keep the one they have.
    if (font.isEmpty()) return;
    auto famiglia = [&](QWidget* w) {
        // Only the family changes; size and weight stay as they were.
        QFont f = w->font();
        f.setFamily(font);
        w->setFont(f);
    };
    famiglia(cornice_);
    famiglia(registra_);
    famiglia(annulla_);
    for (QLineEdit* d : descr_) famiglia(d);
}

// Only the look of the button: the store and the icon choice ask for the right themselves.
void FrmTipiSensori::AggiornaDiritti() { registra_->setEnabled(c_.diritti.DirittoAccesso(DirittoTipiSensori)); }

bool FrmTipiSensori::eventFilter(QObject* o, QEvent* e) {
    // The cast is valid only because the event type is tested first. The left button's release
    // counts as the click, and an event that matches no picture goes on to QDialog.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        for (int16_t t = 0; t < NumTipi; ++t)
            if (o == img_[size_t(t)]) {
                Img_Click(t);
                return true;
            }
    return QDialog::eventFilter(o, e);
}

void FrmTipiSensori::Img_Click(int16_t t) {
    // The range is checked because t later indexes the arrays. The chooser is asked again here, as
    // Carica looked only once for the whole showing.
    if (t < 0 || t >= NumTipi || !isEnabled() || sceltaAperta_ || !c_.scelta.SceltaIconaDisponibile()) return;
    // Choosing an icon changes the types: the right is asked as for the store.
    if (!c_.diritti.DirittoAccesso(DirittoTipiSensori)) {
        AggiornaDiritti();
        RegErrore(0, 0, -1, QStringLiteral("FrmTipiSensori: icon choice refused, the operator lacks the sensor-types right"));
        return;
    }
    // The slot and the flag are set before the chooser is shown, so that it can read the slot at
    // once and an answer given before the call returns is still accepted.
    slotIconaScelta_ = t;
    sceltaAperta_ = true;
    setEnabled(false);
    // On success the window stays disabled until the answer comes; on failure no answer will come,
    // so the state is undone here.
    if (c_.scelta.MostraSceltaIcona(*this)) return;
    sceltaAperta_ = false;
    setEnabled(true);
    RegErrore(0, 0, -1, QStringLiteral("FrmTipiSensori: the picture chooser cannot be shown"));
}

void FrmTipiSensori::IconaScelta(const QPixmap& immagine, const QString& file) {
    if (!sceltaAperta_) return;
    // The window is released before the checks below, so that a refused file still leaves it
    // usable.
    sceltaAperta_ = false;
    setEnabled(true);
    const int16_t t = slotIconaScelta_;
    if (t < 0 || t >= NumTipi) return;
    // An icon is a bare name inside the icons folder.
    if (file.contains('/') || file.contains('\\') || file.contains(QLatin1String(".."))) {
        RegErrore(0, 0, -1, QStringLiteral("FrmTipiSensori: icon \"%1\" refused, not a bare file name").arg(file));
        return;
    }
    // Only the widgets change; the sensor types learn of the icon at the store.
    img_[size_t(t)]->setPixmap(immagine);
    file_[size_t(t)]->setText(file);
}

void FrmTipiSensori::SceltaAnnullata() {
    if (!sceltaAperta_) return;
    sceltaAperta_ = false;
    setEnabled(true);
}

void FrmTipiSensori::ImpTipiSensButton_Click() {
    // Once the window is hidden a further click stores nothing.
    if (!isVisible() || sceltaAperta_) return;
    // The right may have gone since the window opened.
    if (!c_.diritti.DirittoAccesso(DirittoTipiSensori)) {
        AggiornaDiritti();
        RegErrore(0, 0, -1, QStringLiteral("FrmTipiSensori: store refused, the operator lacks the sensor-types right"));
        return;
    }
    // All the types are gathered, changed or not, because the store takes the complete set.
    ElencoTipiSensore tipi;
    for (int t = 0; t < NumTipi; ++t) tipi[size_t(t)] = {descr_[size_t(t)]->text(), file_[size_t(t)]->text()};
    if (!c_.tipi.RegistraTipiSensori(tipi).ok()) {
        // Nothing was stored: the window stays, with what the operator typed and chose.
        avvisa(TestoNonRegistrati);
        return;
    }
    chiudi();
}

// Nothing to undo: the next Carica overwrites the widgets.
void FrmTipiSensori::AnnullaTipiButton_Click() { chiudi(); }

// The visibility test lets the main window be enabled once per showing, even if a close event
// follows a button. The window is hidden, not destroyed, ready for the next Carica.
void FrmTipiSensori::chiudi() {
    if (!isVisible()) return;
    if (avviso_) avviso_->close();
    hide();
    if (c_.riabilitaPrincipale) c_.riabilitaPrincipale();
}

void FrmTipiSensori::closeEvent(QCloseEvent* e) {
    // From the title bar: as the cancel button. While the chooser is open the window is
    // disabled and stays.
    if (sceltaAperta_) {
        e->ignore();
        return;
    }
    chiudi();
    e->accept();
}

// avviso_ is passed along so that chiudi and Carica can take the notice down with the window.
void FrmTipiSensori::avvisa(int16_t testo) {
    DisposizioneFinestre::Avviso(avviso_, *this, QStringLiteral("AvvisoRegistrazione"), Testi::istanza().Testo(TestoCornice),
                                 Testi::istanza().Testo(testo));
}

} // namespace korb
