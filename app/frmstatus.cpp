/*
 * Lays out the progress window from its Qt form and positions it, working in twips and converting
 * to this widget's pixels last.
 */
#include "app/frmstatus.h"

#include "base/Schermo.h"
#include "ui_frmstatus.h"

#include <QProgressBar>

namespace korb {

frmstatus::frmstatus(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui_(std::make_unique<Ui::frmstatus>()) {
    ui_->setupUi(this);
    Schermo::CentraForm(*this);
}

// Defaulted here, where ui_frmstatus.h makes the type complete; unique_ptr cannot delete the
// forward-declared one.
frmstatus::~frmstatus() = default;

QProgressBar* frmstatus::Status() const { return ui_->Status; }

void frmstatus::PosizionaInBasso(const Schermo& s, const QWidget& principale) {
    const int altezzaTwips = int(s.ScalaY(700));
    const QRect p = principale.frameGeometry();
    const int altezza = Schermo::PixelDaTwips(altezzaTwips, *this, false);
    // Subtracted while both are twips: 15360 high less 700 puts the top at 14660.
    const int alto = Schermo::PixelDaTwips(s.AltezzaSchermo - altezzaTwips, *this, false);
    setGeometry(p.x(), alto, p.width(), altezza);
    const int margine = Schermo::PixelDaTwips(int(s.ScalaX(500)), *this, true);
    // A window 20 pixels wide with a margin of 33 gives 0, not -13.
    ui_->Status->setFixedWidth(std::max(0, p.width() - margine));
}

} // namespace korb
