#pragma once
// The history schedule window, opened from the main menu with the main window disabled: the
// automatic flag, the periods of the new history archives and of the transfers, each with the
// next date its selected period gives, and the requests of a transfer or a new archive now.
// It edits the schedule of the archive module (StoricoAutomatico); only the save button
// changes it. Its save and close buttons close it and enable the main window again.
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <memory>

class QRadioButton;

namespace Ui {
class ArchAuto;
}

namespace korb {

class StoricoAutomatico;
struct StatoPostazione;

class ArchAuto : public QDialog {
    Q_OBJECT
public:
    // The language text of a save that failed.
    static constexpr int16_t TestoNonSalvato = 1251;

    struct Collegamenti {
        StoricoAutomatico& storico;
        StatoPostazione& stato;                   // the requests of a job now
        std::function<void()> abilitaPrincipale;  // the main window enabled again
    };
    // Everything it is given outlives the window.
    explicit ArchAuto(Collegamenti c, QWidget* parent = nullptr);
    ~ArchAuto() override;

    Ui::ArchAuto& ui() { return *ui_; }
    // The option buttons 0..3 and 0..2; nullptr outside.
    QRadioButton* CreaArchivio(int i) const;
    QRadioButton* TrasfDati(int i) const;

    // Load, then shown without waiting.
    void Mostra();
    // Load: captions and fonts, the schedule into the controls, the frames and labels as
    // their handlers set them; centred on the screen.
    void Carica();

    void Automatica_Click();
    void CreaArchivio_Click(int i);
    void TrasfDati_Click(int i);
    void TravasaOraButton_Click();
    void CreaStoricoOraButton_Click();
    // Stores the controls' values and closes. A save that fails says so and the window stays
    // open with what the operator chose.
    void SalvaButton_Click();
    void ChiudiButton_Click();
    // Escape closes it without saving, as its button does.
    void reject() override;

    // The warning of a save that failed, while it is shown.
    QMessageBox* avviso() const { return avviso_; }

private:
    void Chiudi();

    Collegamenti c_;
    std::unique_ptr<Ui::ArchAuto> ui_;
    QPointer<QMessageBox> avviso_;
};

} // namespace korb
