#pragma once
// The modular-panel exclusion window: the title panel, the slot and line choices, the three
// options of what to list, the multiple-selection item list and the action and close buttons.
// It is made once and then shown and hidden; every rule is in ModelloPEsclusione, which the
// list's selection is mirrored to and which the operator's choices are handed to. Escape and
// the desktop's close work as the close button.
#include "events/ModelloPEsclusione.h"

#include <QDialog>
#include <memory>

class QButtonGroup;

namespace Ui {
class FrmPEsclusione;
}

namespace korb {

class FrmPEsclusione : public QDialog, public VistaPEsclusione {
    Q_OBJECT
public:
    // `modello` outlives the window.
    explicit FrmPEsclusione(ModelloPEsclusione& modello, QWidget* parent = nullptr);
    ~FrmPEsclusione() override;

    Ui::FrmPEsclusione& ui() { return *ui_; }

    // VistaPEsclusione.
    void Mostra() override;
    void Aggiorna() override;
    void AggiornaDiritti() override;
    void Nascondi() override;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void caricaTesti();
    void copiaSelezione();

    ModelloPEsclusione& modello_;
    std::unique_ptr<Ui::FrmPEsclusione> ui_;
    QButtonGroup* zms_ = nullptr;
};

} // namespace korb
