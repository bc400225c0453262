#pragma once
// The event filter window of one workstation served on the terminal line, opened from the
// terminal assignment window (which it disables until it closes): the event types not
// forwarded on the left, those forwarded on the right, moved by the two buttons or a double
// click. Its save button puts the filter into the working copy; nothing else is stored until
// the assignment window saves.
#include <QDialog>
#include <functional>
#include <memory>

class QGroupBox;
class QListWidget;
class QListWidgetItem;

namespace Ui {
class frmTermEventi;
}

namespace korb {

class AssegnazioneTerminali;
class NomiEventi;

class frmTermEventi : public QDialog {
    Q_OBJECT
public:
    struct Collegamenti {
        AssegnazioneTerminali& modello;
        const NomiEventi& nomi;
        std::function<void()> chiusa;   // the assignment window enabled again
    };
    explicit frmTermEventi(Collegamenti c, QWidget* parent = nullptr);
    ~frmTermEventi() override;

    Ui::frmTermEventi& ui() { return *ui_; }
    QListWidget* ListaAlcune(int i) const;
    QGroupBox* FrmElenchi(int i) const;

    // Fills the lists from the station's filter of the working copy, then shows the window.
    void ApriFiltroTerminale(int16_t linea, int16_t stazione);

    void AggiungiButton_Click();
    void TogliButton_Click();
    void RegistraButton_Click();
    void AnnullaButton_Click();
    void reject() override;

private:
    void sposta(int da, QListWidgetItem* voce);
    void chiudi();

    Collegamenti c_;
    std::unique_ptr<Ui::frmTermEventi> ui_;
    int16_t linea_ = -1, stazione_ = -1;
};

} // namespace korb
