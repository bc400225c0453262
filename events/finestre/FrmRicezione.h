#pragma once
// The reception window: shows the Ricezione model (panel list, active-event lists, state
// icons, selection) and hands every click to it. Created at start and never unloaded: closing
// only hides it. It follows the model's changes while it is visible and catches up when it is
// shown again.
#include <QWidget>
#include <array>
#include <memory>

class QLabel;

namespace Ui {
class FrmRicezione;
}

namespace korb {

class Ricezione;
class Testi;

class FrmRicezione : public QWidget {
    Q_OBJECT
public:
    explicit FrmRicezione(Ricezione& modello, QWidget* parent = nullptr);
    ~FrmRicezione() override;

    Ui::FrmRicezione& ui() { return *ui_; }
    QLabel* Img(int i) const;   // 0..13, nullptr otherwise

    // Captions and fonts in the current language.
    void Etichetta(const Testi& testi);
    // Shows the model's current state now.
    void Aggiorna();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void modelloCambiato();
    void aggiornaBottoni();
    void aggiornaPeriferiche();
    void aggiornaEventi();

    Ricezione& m_;
    std::unique_ptr<Ui::FrmRicezione> ui_;
    std::array<QLabel*, 14> img_{};
    bool daAggiornare_ = false;
    bool eventiCambiati_ = true;
    uint32_t revisioneMostrata_ = ~0u;
    bool aggiornamentoPrevisto_ = false;
    bool inAggiornamento_ = false;
};

} // namespace korb
