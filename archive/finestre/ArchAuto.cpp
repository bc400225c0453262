/*
 * Shows the history schedule for editing and lets the user ask for a transfer or a new archive at
 * once. Each showing reloads the controls from the shared record, and clicking a period only
 * previews its next date. Saving copies the choices into the record, stores them and recalculates
 * the dates. The two immediate buttons just raise a request in the workstation state, so no job
 * runs inside the window.
 */
#include "archive/finestre/ArchAuto.h"

#include "archive/StoricoAutomatico.h"
#include "base/DisposizioneFinestre.h"
#include "base/RegErrore.h"
#include "base/Schermo.h"
#include "base/StatoPostazione.h"
#include "platform/Testi.h"
#include "ui_ArchAuto.h"

#include <QLocale>
#include <QMessageBox>
#include <array>

namespace korb {

namespace {

QString DataBreve(QDate d) { return QLocale::system().toString(d, QLocale::ShortFormat); }

// Checks button `scelto` of a group of option buttons, or none of them for -1.
template <size_t N>
void Scegli(const std::array<QRadioButton*, N>& pulsanti, int scelto) {
    for (size_t i = 0; i < N; ++i) {
        // Exclusive buttons cannot be cleared one by one: the group's rule is lifted meanwhile.
        pulsanti[i]->setAutoExclusive(false);
        // With -1 no index matches and every button ends unchecked.
        pulsanti[i]->setChecked(int(i) == scelto);
        pulsanti[i]->setAutoExclusive(true);
    }
}

template <size_t N>
int Scelto(const std::array<QRadioButton*, N>& pulsanti) {
    for (size_t i = 0; i < N; ++i)
        if (pulsanti[i]->isChecked()) return int(i);
    return -1;
}

} // namespace

// The hints leave a title bar without a close button, so the window is left through its own
// button, a successful save or the Esc key, and each of these ends in Chiudi.
ArchAuto::ArchAuto(Collegamenti c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      c_(std::move(c)), ui_(std::make_unique<Ui::ArchAuto>()) {
    ui_->setupUi(this);
    setModal(false);
    // The signal is clicked, which Qt sends for a user's action but not for setChecked. Filling
    // the controls from code therefore runs no handler, and Carica calls the handlers itself.
    connect(ui_->Automatica, &QCheckBox::clicked, this, [this] { Automatica_Click(); });
    for (int i = 0; i < StoricoAutomatico::PeriodiCreazione; ++i)
        connect(CreaArchivio(i), &QRadioButton::clicked, this, [this, i] { CreaArchivio_Click(i); });
    for (int i = 0; i < StoricoAutomatico::PeriodiTrasferimento; ++i)
        connect(TrasfDati(i), &QRadioButton::clicked, this, [this, i] { TrasfDati_Click(i); });
    connect(ui_->TravasaOraButton, &QPushButton::clicked, this, [this] { TravasaOraButton_Click(); });
    connect(ui_->CreaStoricoOraButton, &QPushButton::clicked, this, [this] { CreaStoricoOraButton_Click(); });
    connect(ui_->SalvaButton, &QPushButton::clicked, this, [this] { SalvaButton_Click(); });
    connect(ui_->ChiudiButton, &QPushButton::clicked, this, [this] { ChiudiButton_Click(); });
}

ArchAuto::~ArchAuto() = default;

QRadioButton* ArchAuto::CreaArchivio(int i) const {
    const std::array<QRadioButton*, 4> b{ui_->CreaArchivio0, ui_->CreaArchivio1, ui_->CreaArchivio2, ui_->CreaArchivio3};
    // An index outside the group gives null. The loops run up to the period constants and use the
    // result unchecked, so the array and the constant must grow together.
    return i >= 0 && i < int(b.size()) ? b[size_t(i)] : nullptr;
}

QRadioButton* ArchAuto::TrasfDati(int i) const {
    const std::array<QRadioButton*, 3> b{ui_->TrasfDati0, ui_->TrasfDati1, ui_->TrasfDati2};
    return i >= 0 && i < int(b.size()) ? b[size_t(i)] : nullptr;
}

void ArchAuto::Mostra() {
    // Reloaded at each showing, so choices left unsaved the last time do not reappear.
    Carica();
    show();
    raise();
    activateWindow();
}

void ArchAuto::Carica() {
    Passi p(QStringLiteral("ArchAuto:Load"));
    p.passo([&] {
        const Testi& t = Testi::istanza();
        setWindowTitle(t.Testo(495));
        ui_->FrmArchAuto->setTitle(t.Testo(495));
        ui_->Automatica->setText(t.Testo(496));
        // The captions are consecutive texts in the order of the periods: 497 to 500 for creation,
        // and 501 to 503 for transfer in the next loop.
        for (int i = 0; i < StoricoAutomatico::PeriodiCreazione; ++i) CreaArchivio(i)->setText(t.Testo(int16_t(497 + i)));
        for (int i = 0; i < StoricoAutomatico::PeriodiTrasferimento; ++i) TrasfDati(i)->setText(t.Testo(int16_t(501 + i)));
        ui_->CreaStoricoOraButton->setText(t.Testo(504));
        ui_->TravasaOraButton->setText(t.Testo(505));
        ui_->FrmCreazione->setTitle(t.Testo(506));
        ui_->FrmTravaso->setTitle(t.Testo(507));
        ui_->SalvaButton->setText(t.Testo(167));
        ui_->ChiudiButton->setText(t.Testo(168));
        QFont f = font();
        f.setFamily(t.FontName());
        for (QWidget* w : findChildren<QWidget*>()) w->setFont(f);
    });
    p.passo([&] {
        const DatiStorico& d = c_.storico.Dati;
        ui_->ProssimaCreazione->clear();
        ui_->ProssimoTravaso->clear();
        ui_->Automatica->setChecked(d.Automatico);
        Automatica_Click();
        const std::array<QRadioButton*, 4> crea{CreaArchivio(0), CreaArchivio(1), CreaArchivio(2), CreaArchivio(3)};
        const std::array<QRadioButton*, 3> trasf{TrasfDati(0), TrasfDati(1), TrasfDati(2)};
        // A period outside the group becomes -1: no button is checked and the date stays blank,
        // instead of showing a choice that the record does not hold.
        const int c = d.PeriodoCreazione >= 0 && d.PeriodoCreazione < int(crea.size()) ? d.PeriodoCreazione : -1;
        const int t = d.PeriodoTrasferimento >= 0 && d.PeriodoTrasferimento < int(trasf.size()) ? d.PeriodoTrasferimento : -1;
        Scegli(crea, c);
        Scegli(trasf, t);
        if (c >= 0) CreaArchivio_Click(c);
        if (t >= 0) TrasfDati_Click(t);
    });
    p.passo([&] {
        adjustSize();
        Schermo::CentraForm(*this);
    });
}

void ArchAuto::Automatica_Click() {
    const bool on = ui_->Automatica->isChecked();
    ui_->FrmCreazione->setVisible(on);
    ui_->FrmTravaso->setVisible(on);
}

void ArchAuto::CreaArchivio_Click(int i) {
    // The date rule takes its period by reference and may correct it, so it gets a local copy; a
    // preview must not change the record before it is saved.
    int16_t periodo = int16_t(i);
    ui_->ProssimaCreazione->setText(DataBreve(c_.storico.ProssimaCreazione(periodo)));
}

void ArchAuto::TrasfDati_Click(int i) {
    int16_t periodo = int16_t(i);
    ui_->ProssimoTravaso->setText(DataBreve(c_.storico.ProssimoTrasferimento(periodo)));
}

// Only a flag is set, so pressing twice before it is served asks for one transfer. The choices
// shown in the window are not saved by this.
void ArchAuto::TravasaOraButton_Click() { c_.stato.RichiestaTravaso = true; }

void ArchAuto::CreaStoricoOraButton_Click() { c_.stato.RichiestaCreaStorico = true; }

void ArchAuto::SalvaButton_Click() {
    DatiStorico& d = c_.storico.Dati;
    d.Automatico = ui_->Automatica->isChecked();
    const std::array<QRadioButton*, 4> crea{CreaArchivio(0), CreaArchivio(1), CreaArchivio(2), CreaArchivio(3)};
    const std::array<QRadioButton*, 3> trasf{TrasfDati(0), TrasfDati(1), TrasfDati(2)};
    // A group with no button checked keeps the period the record had. With automatic on,
    // half-yearly creation and daily transfer, the record is stored as "120".
    if (const int c = Scelto(crea); c >= 0) d.PeriodoCreazione = int16_t(c);
    if (const int t = Scelto(trasf); t >= 0) d.PeriodoTrasferimento = int16_t(t);
    const Esito e = c_.storico.SaveDatiStorico();
    // Calculated even when the save failed: the record already holds the new periods, and the
    // automatic check of this run works from the record, so its dates must match them.
    d.DataProssimaCreazione = c_.storico.ProssimaCreazione(d.PeriodoCreazione);
    d.DataProssimoTrasferimento = c_.storico.ProssimoTrasferimento(d.PeriodoTrasferimento);
    if (!e.ok()) {
        const Testi& t = Testi::istanza();
        DisposizioneFinestre::Avviso(avviso_, *this, QStringLiteral("AvvisoArchAuto"), t.Testo(495), t.Testo(TestoNonSalvato),
                                     e.descrizione);
        // The window stays open with its choices, so the user can try the save again.
        return;
    }
    Chiudi();
}

void ArchAuto::ChiudiButton_Click() { Chiudi(); }

// QDialog calls this for the Esc key. Going through the close button's handler makes sure that
// abilitaPrincipale is called in this case too.
void ArchAuto::reject() { ChiudiButton_Click(); }

// The notice is closed first so that it does not outlast the window it belongs to. The callback is
// optional and runs before the window is hidden. The dialog is hidden and not destroyed, so Mostra
// can show it again.
void ArchAuto::Chiudi() {
    if (avviso_) avviso_->close();
    if (c_.abilitaPrincipale) c_.abilitaPrincipale();
    hide();
}

} // namespace korb
