/*
 * Builds the two password windows from their Ui forms and turns Enter, Escape and the cancel
 * button into calls of the functions given at construction. Each window puts its own masking style
 * on its password box. Etichetta sets captions and font from the language texts, and Azzera
 * readies the boxes for a new entry. Neither window checks the typed text or hides itself, so both
 * are left to the functions called.
 */
#include "operators/FinestrePassword.h"

#include "platform/Testi.h"
#include "ui_FPassword.h"
#include "ui_frmpassw.h"

#include <QKeyEvent>
#include <QProxyStyle>

namespace korb {

namespace {

// Every character of a password box shows as "X".
class StileMaschera : public QProxyStyle {
public:
    // Only the mask character is answered here; every other hint goes to the base style, so the
    // box otherwise looks as usual.
    int styleHint(StyleHint hint, const QStyleOption* opzione, const QWidget* w, QStyleHintReturn* r) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return 'X';
        return QProxyStyle::styleHint(hint, opzione, w, r);
    }
};

// Changes the family alone, so the size and weight set in the form stay.
void conFont(QWidget& w, const Testi& t) {
    QFont f = w.font();
    f.setFamily(t.FontName());
    w.setFont(f);
}

constexpr Qt::WindowFlags Senzabordo = Qt::Window | Qt::FramelessWindowHint;

} // namespace

frmpassw::frmpassw(std::function<void(const QString&, const QString&)> conferma, QWidget* parent)
    : QWidget(parent, Senzabordo), ui_(std::make_unique<Ui::frmpassw>()), stile_(new StileMaschera), conferma_(std::move(conferma)) {
    ui_->setupUi(this);
    // QWidget::setStyle takes no ownership, so the window becomes the parent that deletes the
    // style.
    stile_->setParent(this);
    ui_->Password->setStyle(stile_);
    // Enter in the code box only moves on; the pair is handed over from the password box.
    connect(ui_->Codice, &QLineEdit::returnPressed, this, [this] { ui_->Password->setFocus(); });
    connect(ui_->Password, &QLineEdit::returnPressed, this, [this] {
        if (conferma_) conferma_(ui_->Codice->text(), ui_->Password->text());
    });
}

// Defined here, where the Ui type is complete, because unique_ptr needs that to delete it.
frmpassw::~frmpassw() = default;

void frmpassw::Etichetta(const Testi& t) {
    ui_->FrmImpPassword->setTitle(t.Testo(311));
    ui_->FrmCodice->setTitle(t.Testo(312));
    ui_->FrmPassword->setTitle(t.Testo(313));
    for (QWidget* w : {static_cast<QWidget*>(ui_->FrmImpPassword), static_cast<QWidget*>(ui_->FrmCodice),
                       static_cast<QWidget*>(ui_->FrmPassword), static_cast<QWidget*>(ui_->Codice),
                       static_cast<QWidget*>(ui_->Password)})
        conFont(*w, t);
}

void frmpassw::Azzera() {
    ui_->Codice->clear();
    ui_->Password->clear();
    ui_->Codice->setFocus();
}

FPassword::FPassword(std::function<void(const QString&)> conferma, std::function<void()> annulla, QWidget* parent)
    : QWidget(parent, Senzabordo), ui_(std::make_unique<Ui::FPassword>()), stile_(new StileMaschera),
      conferma_(std::move(conferma)), annulla_(std::move(annulla)) {
    ui_->setupUi(this);
    stile_->setParent(this);
    ui_->Password->setStyle(stile_);
    connect(ui_->Password, &QLineEdit::returnPressed, this, [this] {
        if (conferma_) conferma_(ui_->Password->text());
    });
    connect(ui_->CmdAnnulla, &QPushButton::clicked, this, [this] {
        if (annulla_) annulla_();
    });
}

FPassword::~FPassword() = default;

void FPassword::Etichetta(const Testi& t, int16_t testoRichiesta) {
    ui_->FrmImpPassword->setTitle(t.Testo(testoRichiesta));
    ui_->FrmPassword->setTitle(t.Testo(313));
    ui_->CmdAnnulla->setText(t.Testo(17));
    for (QWidget* w : {static_cast<QWidget*>(ui_->FrmImpPassword), static_cast<QWidget*>(ui_->FrmPassword),
                       static_cast<QWidget*>(ui_->Password), static_cast<QWidget*>(ui_->CmdAnnulla)})
        conFont(*w, t);
}

void FPassword::Azzera() {
    ui_->Password->clear();
    ui_->Password->setFocus();
}

// Without a cancel function Escape gets the default handling, like the other keys.
void FPassword::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && annulla_) {
        annulla_();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Codes 0 to 3 and 6 share their text with the code ten higher, so 6 and 16 both give 242. Code 5
// has no such partner: 15 falls to the default, 311.
int16_t TestoRichiestaPassword(int16_t richiesta) {
    switch (richiesta) {
    case 0: case 10: return 247;
    case 1: case 11: return 246;
    case 2: case 12: return 245;
    case 3: case 13: return 244;
    case 6: case 16: return 242;
    case 4: return 249;
    case 5: case 43: case 51: case 52: case 61: return 243;
    case 7: return 448;
    case 33: return 560;
    case 34: return 561;
    case 41: return 359;
    case 42: return 358;
    case 44: case 45: case 53: case 62: return 593;
    default: return 311;
    }
}

} // namespace korb
