#pragma once
// The analog-value window: one report of CodaValoriAnalogici at a time (ValoriAnalogici.h
// reads it): the time, the sensor's place and zone name, the values with their legends, a
// mark and its number for each value on the detector's graduated scale (painted here), the
// verdict and the dynamic-threshold warning. The main tick opens it while reports wait and it
// is not open (VAAperto -1 while it is); each opening takes the next report. It closes only
// with its button, and comes back to the front every 8 seconds.
#include "events/ValoriAnalogici.h"
#include "platform/Temporizzatore.h"

#include <QDialog>
#include <QPixmap>
#include <memory>

namespace Ui {
class frmVA;
}

namespace korb {

class Coda;
class ListePeriferiche;
class Orologio;
class TabellaChiavi;

class frmVA : public QDialog {
    Q_OBJECT
public:
    static constexpr int IntervalloTimer1 = 8000;

    struct Collegamenti {
        Coda& coda;                      // CodaValoriAnalogici
        const TabellaChiavi& chiavi;
        const ListePeriferiche& liste;
        const Orologio& orologio;
        int16_t& VAAperto;
    };
    // The window's load: open, centred, captions, then the next report.
    explicit frmVA(Collegamenti c, QWidget* parent = nullptr);
    ~frmVA() override;

    Ui::frmVA& ui() { return *ui_; }
    const VistaValoreAnalogico& vista() const { return vista_; }
    const QByteArray& report() const { return report_; }

    void SetCurrentVA();
    void VACommand_Click();
    void Timer1_Timer();
    Temporizzatore& Timer1() { return timer1_; }

    // The graduated scales, 0 to 1000 in tenths' tenths (the values over 10), as drawn.
    static QPixmap Scala(bool ottico, int larghezza, int altezza, const QWidget& misura);

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* e) override;

private:
    Collegamenti c_;
    std::unique_ptr<Ui::frmVA> ui_;
    Temporizzatore timer1_;
    VistaValoreAnalogico vista_;
    QByteArray report_;
    bool chiusa_ = false;
};

} // namespace korb
