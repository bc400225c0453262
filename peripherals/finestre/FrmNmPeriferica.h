#pragma once
// The panel numbering window: the number of a new panel of the own server, before the panel
// settings window opens for it. It is loaded for each new panel and closed by either button;
// the panel list window that opens it is disabled meanwhile. A number in use by a panel of
// the own server is refused (Continue stays disabled), one of another server's panel is not.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class FrmNmPeriferica;
}

namespace korb {

class ListePeriferiche;

class FrmNmPeriferica : public QDialog {
    Q_OBJECT
public:
    struct Collegamenti {
        const ListePeriferiche& liste;         // the total list
        int16_t ServIdProprio;
        std::function<void()> beep;
        std::function<void(int16_t)> accettato;   // a new panel n: the settings window opens for it
        std::function<void()> annullato;          // the list window is enabled again
    };

    // The load: captions and fonts, and the first free number as the proposal.
    explicit FrmNmPeriferica(Collegamenti c, QWidget* parent = nullptr);
    ~FrmNmPeriferica() override;

    Ui::FrmNmPeriferica& ui() { return *ui_; }

    void NmPeriferica_Change();
    void ContinuaNumPerButton_Click();
    void AnnullaNumPerButton_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { AnnullaNumPerButton_Click(); }

private:
    void chiudi();

    Collegamenti c_;
    std::unique_ptr<Ui::FrmNmPeriferica> ui_;
    bool chiusa_ = false;
};

} // namespace korb
