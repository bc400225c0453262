#pragma once
// The main window: menus, toolbar, operator banner, the receiver indicators of lines 1..8 and
// the selected-panel label. It holds no data of its own; the workstation wires its items.
//
// Receiver indicators: hidden until the line service shows those of the configured lines;
// each shows the picture the line service chose (an image-list index, or one of the two
// base pictures, off and on), drawn here.
#include <QMainWindow>
#include <QPixmap>
#include <QVector>
#include <functional>
#include <memory>

class QAction;
class QLabel;

namespace Ui {
class frmbase;
}

namespace korb {

class Testi;

class frmbase : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int NumRicevitori = 8;
    // Texts of the menu titles "Lists" and "View".
    static constexpr int16_t TestoMenuElenchi = 1275, TestoMenuVisualizza = 1276;

    explicit frmbase(QWidget* parent = nullptr);
    ~frmbase() override;

    Ui::frmbase& ui() { return *ui_; }
    QLabel* ImgRicevitore(int n) const;   // 1..8, nullptr otherwise
    QLabel* LblRicevitore(int n) const;
    // Shows `immagine` on indicator n (1..8; others are ignored); ImmagineRicevitore is the
    // picture shown, -1 (off) until one is set.
    void ImpostaRicevitore(int n, int16_t immagine);
    int16_t ImmagineRicevitore(int n) const;
    // The picture of an indicator state: -1 off, -2 on, or an image-list index; an index
    // without a picture of its own shows as on.
    static QPixmap ImmagineIndicatore(int16_t immagine);

    // Captions, tooltips and font from the language texts; the title is text 86 + " - " +
    // the workstation title.
    void Etichetta(const Testi& testi, const QString& titoloWKS);

    // Told at every activation but the first (the window on top of the window stack comes back).
    std::function<void()> allaRiattivazione;
    // The window system's close (its button, Alt+F4): the window stays, and this is asked
    // instead (the exit with its confirmation).
    std::function<void()> allaChiusura;

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    std::unique_ptr<Ui::frmbase> ui_;
    QVector<QLabel*> img_, lbl_;
    QVector<int16_t> immagini_;
    bool primaAttivazione_ = true;
};

// The backdrop: black, borderless, maximised, disabled, behind every other window for the
// whole run.
class Bianco : public QWidget {
    Q_OBJECT
public:
    explicit Bianco(QWidget* parent = nullptr);
};

} // namespace korb
