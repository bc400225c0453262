#pragma once
// The command window: the caption with the key's description, the 18 command buttons and the
// close button, shown and hidden as the model says. It is made once and then shown and
// hidden; every rule is in ModelloComandi. Escape works as the close button.
#include "events/ModelloComandi.h"

#include <QDialog>
#include <array>
#include <memory>

class QPushButton;

namespace Ui {
class frmComandi;
}

namespace korb {

class frmComandi : public QDialog, public VistaComandi {
    Q_OBJECT
public:
    static constexpr int16_t TestoTitolo = 216;   // the window's caption

    // `modello` outlives the window.
    explicit frmComandi(ModelloComandi& modello, QWidget* parent = nullptr);
    ~frmComandi() override;

    Ui::frmComandi& ui() { return *ui_; }
    QPushButton* ComandoButton(int i) const;   // nullptr outside 0..17

    // VistaComandi.
    void Mostra() override;
    void Aggiorna() override;
    void Nascondi() override;

    // Captions and font from the language texts.
    void Etichetta();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    ModelloComandi& modello_;
    std::unique_ptr<Ui::frmComandi> ui_;
    std::array<QPushButton*, ModelloComandi::NumBottoni> bottoni_{};
    bool centrata_ = false;
};

} // namespace korb
