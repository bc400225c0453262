#pragma once
// The terminal assignment window, opened from the main window's terminals item with the main
// window disabled: the workstations served on the first terminal line in a drop-down, for the
// one chosen the panels it may get (left) and those assigned to it (right), moved by the two
// buttons, which show only while their list has a selection; the event filter of a remote
// workstation in its own window. It edits the working copy of AssegnazioneTerminali; the save
// button stores it, sends the new lists and closes, the cancel button drops it. A save that
// fails says so and the window stays open with the changes.
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <memory>

class QGroupBox;
class QListWidget;

namespace Ui {
class frmTerminali;
}

namespace korb {

class AssegnazioneTerminali;
class NomiEventi;
class frmTermEventi;

class frmTerminali : public QDialog {
    Q_OBJECT
public:
    // The language text of a save that failed.
    static constexpr int16_t TestoNonSalvato = 1252;

    struct Collegamenti {
        AssegnazioneTerminali& modello;
        const NomiEventi& nomi;                   // the event types of the filter window
        std::function<void()> abilitaPrincipale;  // the main window enabled again
    };
    explicit frmTerminali(Collegamenti c, QWidget* parent = nullptr);
    ~frmTerminali() override;

    Ui::frmTerminali& ui() { return *ui_; }
    QListWidget* ListaAlcune(int i) const;
    QGroupBox* FrmElenchi(int i) const;
    frmTermEventi* FinestraFiltro() const { return termEventi_.get(); }
    QMessageBox* avviso() const { return avviso_; }

    // Load, then shown without waiting.
    void Mostra();
    void Carica();
    void LoadListaTerminali();
    void ListaTerminali_Click(int indice);
    void LoadListaQuali();
    void AddListaQuali(int16_t voce, const QString& testo);
    void LoadListaDisponibili();
    void UpdateTogliAggiungi();
    void Aggiungi();
    void Togli();
    void FiltroEventiButton_Click();
    void RegistraButton_Click();
    void AnnullaButton_Click();
    void reject() override;

private:
    void chiudi();

    Collegamenti c_;
    std::unique_ptr<Ui::frmTerminali> ui_;
    std::unique_ptr<frmTermEventi> termEventi_;
    QPointer<QMessageBox> avviso_;
};

} // namespace korb
