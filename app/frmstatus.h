#pragma once
// The progress window of the long archive and download jobs: a caption and the gauge
// `Status` (0..100), both set by the job, shown without waiting and hidden by the job when
// it ends. Centred on the screen when created; PosizionaInBasso puts it along the bottom of
// the screen under the main window instead.
#include <QWidget>
#include <memory>

class QProgressBar;

namespace Ui {
class frmstatus;
}

namespace korb {

class Schermo;

class frmstatus : public QWidget {
    Q_OBJECT
public:
    explicit frmstatus(QWidget* parent = nullptr);
    ~frmstatus() override;

    Ui::frmstatus& ui() { return *ui_; }
    QProgressBar* Status() const;

    // Height ScalaY(700) at the bottom of the screen, with the left and width of the main
    // window; the gauge ScalaX(500) narrower than the window.
    void PosizionaInBasso(const Schermo& schermo, const QWidget& principale);

private:
    std::unique_ptr<Ui::frmstatus> ui_;
};

} // namespace korb
