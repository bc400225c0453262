#pragma once
// The acknowledgement window: one zone alarm waiting for acknowledgement at a time, with its
// place, time, event name and the two action texts of its sensor, the pending indicator (a
// click passes to the next event), the acknowledge button and a report the operator may write
// and save any number of times before acknowledging. It shows the CodaAck model and calls its
// routines. Opened without waiting by the main tick; each acknowledgement closes it (the main
// tick opens it again while events wait). It cannot be closed otherwise. Every 8 seconds it
// comes back to the front. What could not be archived is told to the operator in a message.
#include "platform/Temporizzatore.h"

#include <QDialog>
#include <QPointer>
#include <memory>

#include <QMessageBox>

namespace Ui {
class frmAck;
}

namespace korb {

class CodaAck;
class IconeGenerali;

class frmAck : public QDialog {
    Q_OBJECT
public:
    static constexpr int IntervalloTimer1 = 8000;
    static constexpr int16_t TestoTitolo = 539;   // the window's caption

    // The window's load: the model opens and shows its first event. `coda` and `icone`
    // outlive the window.
    frmAck(CodaAck& coda, const IconeGenerali& icone, QWidget* parent = nullptr);
    ~frmAck() override;

    Ui::frmAck& ui() { return *ui_; }

    void AckCommand_Click();
    void IconeAck_Click();
    void VerbaleButton_Click();
    void SalvaVerbaleButton_Click();
    void AnnullaVerbaleButton_Click();
    void Timer1_Timer();

    Temporizzatore& Timer1() { return timer1_; }
    // The last message shown to the operator (null once closed).
    QMessageBox* avviso() const { return avviso_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override {}

private:
    void mostra();
    void modoVerbale(bool si);
    // A message owned by `proprietario` (the main window when null).
    void avvisa(const QString& testo, const QString& dettaglio, QWidget* proprietario);

    CodaAck& coda_;
    const IconeGenerali& icone_;
    std::unique_ptr<Ui::frmAck> ui_;
    Temporizzatore timer1_;
    QPointer<QMessageBox> avviso_;
    bool chiusa_ = false;
};

} // namespace korb
