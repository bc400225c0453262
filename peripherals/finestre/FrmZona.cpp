/*
 * Lets the operator retype one zone's description and reports the outcome through a callback, with
 * the new name or with null. Both buttons and the title bar end in chiudi, which sets chiusa_ and
 * takes the callback out before closing, so the outcome is reported once. The window deletes
 * itself on closing: it must be made with new, and each renaming needs another one.
 */
#include "peripherals/finestre/FrmZona.h"

#include "base/Schermo.h"
#include "peripherals/Periferica.h"
#include "peripherals/ZoneInModifica.h"
#include "platform/Testi.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korb {

FrmZona::FrmZona(Collegamenti c, QWidget* parent) : QDialog(parent), c_(std::move(c)) {
    setObjectName(QStringLiteral("FrmZona"));
    setAttribute(Qt::WA_DeleteOnClose);
    const Testi& t = Testi::istanza();
    auto* esterno = new QVBoxLayout(this);
    // The zone number is padded to two digits: zone 7 is shown as "07" after the caption.
    cornice_ = new QGroupBox(t.Testo(484) + QLatin1Char(' ') + QStringLiteral("%1").arg(c_.zona, 2, 10, QLatin1Char('0')), this);
    cornice_->setObjectName(QStringLiteral("frmDescrZona"));
    auto* l = new QVBoxLayout(cornice_);
    descr_ = new QLineEdit(c_.testoScelto.trimmed(), cornice_);
    descr_->setObjectName(QStringLiteral("DescrZona"));
    descr_->setMaxLength(30);
    l->addWidget(descr_);
    esterno->addWidget(cornice_);
    auto* b = new QHBoxLayout;
    continua_ = new QPushButton(t.Testo(130), this);
    continua_->setObjectName(QStringLiteral("ContinuaZonaButton"));
    annulla_ = new QPushButton(t.Testo(131), this);
    annulla_->setObjectName(QStringLiteral("AnnullaZonaButton"));
    b->addStretch();
    b->addWidget(continua_);
    b->addWidget(annulla_);
    esterno->addLayout(b);
    connect(continua_, &QPushButton::clicked, this, [this] { ContinuaZonaButton_Click(); });
    connect(annulla_, &QPushButton::clicked, this, [this] { AnnullaZonaButton_Click(); });
    Schermo::FontLingua({cornice_, descr_, continua_, annulla_});
    setWindowTitle(cornice_->title());
    adjustSize();
    if (c_.schermo) c_.schermo->CentraSuSchermo(*this);
    else Schermo::CentraForm(*this);
}

FrmZona::~FrmZona() = default;

void FrmZona::ContinuaZonaButton_Click() {
    if (chiusa_) return;
    // The field goes in as typed, while the caller gets the trimmed name. A refused renaming ends
    // like a cancel, with null.
    if (RinominaZona(c_.linea, c_.zona, descr_->text(), c_.testoScelto)) {
        const QString nome = descr_->text().trimmed();
        // The pointer refers to a local string: the callback must copy the name if it wants to
        // keep it.
        chiudi(&nome);
    } else {
        chiudi(nullptr);
    }
}

void FrmZona::AnnullaZonaButton_Click() {
    if (!chiusa_) chiudi(nullptr);
}

void FrmZona::chiudi(const QString* nome) {
    chiusa_ = true;
    // The order matters: chiusa_ is already set, so the closeEvent raised by close() does not
    // cancel again, and the callback, held in a local, runs after the window has closed.
    const auto allaChiusura = std::exchange(c_.allaChiusura, {});
    close();
    if (allaChiusura) allaChiusura(nome);
}

void FrmZona::closeEvent(QCloseEvent* e) {
    // Reached with chiusa_ still false only when the close did not start from chiudi, as from the
    // title bar.
    if (!chiusa_) AnnullaZonaButton_Click();
    e->accept();
}

} // namespace korb
