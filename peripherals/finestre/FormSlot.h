#pragma once
// The slot window: one slot of the modular panel being edited, its description, board (EPROM)
// code, active flag, kind and, by kind, its lines or its two channel texts. It edits the edit
// buffer only; the panel settings window stores the whole panel. Storing and opening a line
// need a description and a valid code; the store button is there only for an operator holding
// the panels right, and the store checks that right again. Opening a line stores the slot into
// the buffer first, then shows its line window (frmLineaConv for a direct line, FrmLineaAna for
// a line with modules) with this window disabled until it closes; without zone windows the
// open-line button stays disabled.
#include "peripherals/finestre/FrmLineaAna.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace korb {

class FinestreZone;
class ModificaPeriferica;
class Schermo;
class ServiziDiritti;

class FormSlot : public QDialog {
    Q_OBJECT
public:
    struct Collegamenti {
        ModificaPeriferica& modifica;
        const ServiziDiritti& diritti;
        int riga;                   // the selected row of the settings window's slot list
        QString testoRiga;          // and its text
        // The settings window enabled again; after a store its slot list is refilled first.
        std::function<void(bool registrato)> riabilita;
        FinestreZone* zone = nullptr;   // the zone windows; null: no line window can open
        const Schermo* schermo = nullptr;
    };

    // The window's load: centring, captions and fonts, the slot's fields.
    explicit FormSlot(Collegamenti c, QWidget* parent = nullptr);
    ~FormSlot() override;

    // A board code the window accepts: two characters, each a..z or 0..9.
    static bool CodiceValido(const QString& codice);

    void UpdateListaLinee();
    void RegSlot();
    void ApriLinea_Click();
    void ContinuaButton_Click();
    void AnnullaButton_Click();

    QLineEdit* Descrizione() const { return descrizione_; }
    QLineEdit* CodEpromSlot() const { return codice_; }
    QCheckBox* Attivo() const { return attivo_; }
    QRadioButton* TipoSlot(int k) const { return tipo_[size_t(k)]; }
    QGroupBox* FrmLinee() const { return frmLinee_; }
    QListWidget* ListaLinee() const { return linee_; }
    QPushButton* ApriLinea() const { return apriLinea_; }
    QGroupBox* FrmCanali() const { return frmCanali_; }
    QLineEdit* Canale(int n) const { return canale_[size_t(n)]; }
    QPushButton* ContinuaButton() const { return continua_; }
    QPushButton* AnnullaButton() const { return annulla_; }
    // The analog line window while it is open.
    FrmLineaAna* lineaAna() const { return lineaAna_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { AnnullaButton_Click(); }

private:
    int tipoScelto() const;
    void aggiornaBottoni();
    void chiudi(bool registrato);

    Collegamenti c_;
    QGroupBox* frmSlot_ = nullptr;
    QLineEdit* descrizione_ = nullptr;
    QLineEdit* codice_ = nullptr;
    QCheckBox* attivo_ = nullptr;
    std::array<QRadioButton*, 4> tipo_{};
    QGroupBox* frmLinee_ = nullptr;
    QListWidget* linee_ = nullptr;
    QPushButton* apriLinea_ = nullptr;
    QGroupBox* frmCanali_ = nullptr;
    std::array<QLineEdit*, 3> canale_{};   // 1..2
    QPushButton* continua_ = nullptr;
    QPushButton* annulla_ = nullptr;
    QPointer<FrmLineaAna> lineaAna_;
    bool chiusa_ = false;
};

} // namespace korb
