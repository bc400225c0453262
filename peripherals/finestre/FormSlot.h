#pragma once
// The slot window: one slot of the modular panel being edited, its description, board (EPROM)
// code, active flag, kind and, by kind, its lines or its two channel texts. It edits the edit
// buffer only; the panel settings window stores the whole panel. Storing and opening a line
// need a description and a valid code; the store button is there only for an operator holding
// the panels right, and the store checks that right again. The line windows are not there
// yet: the open-line button stays disabled.
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace korb {

class ModificaPeriferica;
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
    };

    // The window's load: centring, captions and fonts, the slot's fields.
    explicit FormSlot(Collegamenti c, QWidget* parent = nullptr);
    ~FormSlot() override;

    // A board code the window accepts: two characters, each a..z or 0..9.
    static bool CodiceValido(const QString& codice);

    void UpdateListaLinee();
    void RegSlot();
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
    bool chiusa_ = false;
};

} // namespace korb
