#pragma once
// The zone numbering window: the number of a new zone before its zone window opens, for a
// zone of the panel being edited (opened by the panel settings window) or of a module of a
// slot line (opened by the analog line window). The caller proposes the number in
// SensoreCorrente, sets SensoreNuovo and disables itself; a cancel enables it again, an
// accepted number opens the zone window, which enables it when it closes. The rules are the
// edit model's.
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class FrmNmSensore;
}

namespace korb {

class FinestreZone;
class ModificaPeriferica;

class FrmNmSensore : public QDialog {
    Q_OBJECT
public:
    // The window's load. `riabilita` enables the caller again; `zone` may be null (the zone
    // window then cannot open, and the caller is enabled again at once).
    FrmNmSensore(ModificaPeriferica& modifica, FinestreZone* zone, std::function<void()> riabilita,
                 QWidget* parent = nullptr);
    ~FrmNmSensore() override;

    Ui::FrmNmSensore& ui() { return *ui_; }

    void NmSens_Change();
    void ContinuaNumSensButton_Click();
    void AnnullaNumSensButton_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { AnnullaNumSensButton_Click(); }

private:
    void chiudi();

    ModificaPeriferica& modifica_;
    FinestreZone* zone_;
    std::function<void()> riabilita_;
    std::unique_ptr<Ui::FrmNmSensore> ui_;
    bool chiusa_ = false;
};

} // namespace korb
