#pragma once
// The event-filter settings window, opened from the main menu with the main window disabled:
// the event types in a sorted list of several selections, and for the selection the beep with
// its sound and repetition, the pop-up, the printed line and the view raised. It shows and
// edits the working copy of ModelloFiltri; each change of the operator is written to every
// selected type, while showing a selection writes nothing. The save button stores the copy,
// which then is in force for the next event dispatched, and closes; a save that fails says so
// and the window stays open with the changes. Cancel, Escape and the window's close drop them.
// Every way out enables the main window again.
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QRadioButton;

namespace Ui {
class frmEventi;
}

namespace korb {

class ModelloFiltri;

class frmEventi : public QDialog {
    Q_OBJECT
public:
    // The language text of a save that failed.
    static constexpr int16_t TestoNonSalvato = 1253;

    struct Collegamenti {
        ModelloFiltri& modello;
        std::function<void()> abilitaPrincipale;   // the main window enabled again
    };
    // The model outlives the window.
    explicit frmEventi(Collegamenti c, QWidget* parent = nullptr);
    ~frmEventi() override;

    Ui::frmEventi& ui() { return *ui_; }
    // The view options 0..3; nullptr outside.
    QRadioButton* AttEv(int k) const;

    // Load, then shown without waiting.
    void Mostra();
    // Load: captions and fonts, a fresh working copy, one item per event type in use, the
    // sound list, and the first item selected and shown; centred on the screen.
    void Carica();

    // Shows the settings of the selection (display only: nothing is written).
    void ListEV_Click();
    // The operator's changes.
    void BeepEv_Click();
    void MessEv_Click();
    void StampEv_Click();
    void RipetiSuono_Click();
    void AttEv_Click(int k);
    void ListaSuoni_Click(int indice);

    void ImpEvButton_Click();
    void AnnullaEvButton_Click();
    void reject() override;

    // The selected types, from the top of the list.
    std::vector<int16_t> Selezionati() const;
    // The warning of a save that failed, while it is shown.
    QMessageBox* avviso() const { return avviso_; }

private:
    // The sound list and the repetition box follow the beep box.
    void visibilitaSuono();
    void chiudi();

    Collegamenti c_;
    std::unique_ptr<Ui::frmEventi> ui_;
    QPointer<QMessageBox> avviso_;
};

} // namespace korb
