#pragma once
// The panel settings window: one panel of the own server, its texts, user code, kind, relay
// enables, remote controls and auxiliary inputs in use, and its zones or slots. It shows and
// edits the edit buffer of ModificaPeriferica, which holds the rules; storing runs the
// model's store. It is opened without waiting by the panel list window (for a new panel or
// for the list's selected row), which it enables again whenever it closes.
//
// The buttons of windows that are not there stay disabled: the remote controls window, the
// sectors and slot windows without the rights seam, and adding or opening a zone while no zone
// window is given. A store the database refused keeps the window open with the data and tells the
// operator; a store that was partly done closes it and tells the operator what was not.
#include "peripherals/FinestreImpPeriferiche.h"
#include "peripherals/finestre/FrmNmSensore.h"
#include "peripherals/finestre/Ausiliari.h"
#include "peripherals/finestre/FormSlot.h"
#include "peripherals/finestre/FrmSettori.h"

#include <QDialog>
#include <QPointer>
#include <memory>

#include <QMessageBox>

namespace Ui {
class FrmImpPeriferiche;
}

namespace korb {

class ModificaPeriferica;
class Schermo;
class ServiziDiritti;
struct Periferica;

class FrmImpPeriferiche : public QDialog {
    Q_OBJECT
public:
    struct Collegamenti {
        ModificaPeriferica& modifica;
        FinestraLPeriferiche& lista;
        FinestreZone* zone;   // null while no zone window exists
        bool PresenzaTLV;     // panel-family lines exist (the modular kinds are offered)
        bool PresenzaTTV;
        const ServiziDiritti* diritti = nullptr;  // the sectors and slot windows are there with it
        const Schermo* schermo = nullptr;         // the sectors and inputs windows' centring
    };

    // The window's load: captions and fonts; the modular kinds hidden without panel-family lines.
    explicit FrmImpPeriferiche(Collegamenti c, QWidget* parent = nullptr);
    ~FrmImpPeriferiche() override;

    Ui::FrmImpPeriferiche& ui() { return *ui_; }

    // Prepares the window for a new panel n; then the caller shows it.
    void NewPeriferica(int16_t n);
    // Loads the panel of the list window's selected row; false (logged) when it has none.
    bool ApriPeriferica();
    // Refills the slot list from the buffer.
    void LoadListaSlots();

    // The controls' actions.
    void Tipo_Click(int16_t k);
    void Telec_Click();
    void IngressiAusiliari_Click();
    void PerSettore_Click();
    void SettoriButton_Click();
    void IngressiAusiliariButton_Click();
    void ApriSlot_Click();
    void CodiceUso_Change();
    void CodiceUso_LostFocus();
    void AggiungiSensoreButton_Click();
    void ApriSensoreButton_Click();
    void CancellaSensoreButton_Click();
    void RegistraPerButton_Click();
    void ChiudiPerButton_Click();

    // The zone numbering window while it is open.
    FrmNmSensore* numerazione() const { return numerazione_; }
    // The sectors window while it is open.
    FrmSettori* settori() const { return settori_; }
    // The auxiliary inputs window while it is open.
    Ausiliari* ausiliari() const { return ausiliari_; }
    // The slot window while it is open.
    FormSlot* slot() const { return slot_; }
    // The last message shown to the operator (null once closed).
    QMessageBox* avviso() const { return avviso_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { ChiudiPerButton_Click(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ImpostaTestiPeriferica();
    // The record into the controls, and the controls into the record.
    void SetPeriferica(const Periferica& P);
    void SaveImpPeriferica(Periferica& P);
    void regoleTipo(int16_t k);
    void titolo(int16_t n);
    void mostraListaSensori();
    void aggiornaBottoni();
    void apriZona();
    // Enables the list window again and closes.
    void chiudi(bool apriPer);
    void avvisa(int16_t testo);
    int16_t tipoScelto() const;

    Collegamenti c_;
    std::unique_ptr<Ui::FrmImpPeriferiche> ui_;
    QPointer<FrmNmSensore> numerazione_;
    QPointer<FrmSettori> settori_;
    QPointer<Ausiliari> ausiliari_;
    QPointer<FormSlot> slot_;
    QPointer<QMessageBox> avviso_;
    bool chiudendo_ = false;
};

} // namespace korb
