#pragma once
// The reception window: shows the Ricezione model (panel list, active-event lists, state
// icons, selection) and hands every click to it. Created at start and never unloaded: closing
// only hides it. Its two lists are views over list models that follow the engine row by row
// (ModelloListaEventi, ModelloListaPeriferiche); the rest follows Ricezione's `cambiata`.
// The selected event row is the lists' own (ListeEventi::Selezionata), which the view shows.
// The state icons Img(0..13) show the general set of the views' icon catalogue, taken when
// the window is made and set again by the catalogue when the set changes; the mouse over one
// shows its tooltip Lbl, placed by the catalogue over the window, and the pointer over the
// panel PanelRicezione hides it.
#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QListView;

namespace Ui {
class FrmRicezione;
}

namespace korb {

class IconeGenerali;
class ModelloListaEventi;
class ModelloListaPeriferiche;
class Ricezione;
class Testi;

class FrmRicezione : public QWidget {
    Q_OBJECT
public:
    // `icone` outlives the window.
    FrmRicezione(Ricezione& modello, IconeGenerali& icone, QWidget* parent = nullptr);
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
    void aggiornaBottoni();
    void mostraSelezione();
    void descriviIcona(int i);

    Ricezione& m_;
    IconeGenerali& icone_;
    std::unique_ptr<Ui::FrmRicezione> ui_;
    ModelloListaEventi* eventi_ = nullptr;
    ModelloListaPeriferiche* periferiche_ = nullptr;
    std::array<QLabel*, 14> img_{};
    bool inAggiornamento_ = false;
};

} // namespace korb
