#pragma once
// The PAD monitor window "Comunicazione PAD": the last text written to a PAD port (SEND), the
// last prompt, signal or frame delivered (RECEIVE), the bytes being read, the PAD state of the
// last line served, the CALL line and the next frame. It only shows: the lines tell it through
// EcoPAD while it is visible, and a hidden window gets nothing. Every box starts "Text1";
// Chiudi hides the window. Shown without blocking.
#include "lines/MonitorPAD.h"

#include <QWidget>
#include <memory>

namespace Ui {
class FRMPAD;
}

namespace korb {

class FRMPAD : public QWidget, public MonitorPAD {
    Q_OBJECT
public:
    explicit FRMPAD(QWidget* parent = nullptr);
    ~FRMPAD() override;

    const Ui::FRMPAD& ui() const { return *ui_; }

    // MonitorPAD
    bool Visibile() const override { return isVisible(); }
    void ImpostaInviato(const QString& testo) override;
    void ImpostaRicevuto(const QString& testo) override;
    void AggiungiIngresso(const QString& testo) override;
    void AzzeraIngresso() override;
    void ImpostaStato(const QString& testo) override;
    void ImpostaChiamata(const QString& testo) override;
    void ImpostaFrame(const QString& testo) override;

private:
    std::unique_ptr<Ui::FRMPAD> ui_;
};

} // namespace korb
