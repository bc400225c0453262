#pragma once
// The zone renaming window: renames one zone of a slot line from the module-zone window
// (frmSensAna), which has disabled itself. Its two buttons (and the title bar, which cancels)
// call `allaChiusura` once, with the new name when one was stored.
#include <QDialog>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace korb {

class Schermo;
struct LineaSlot;

class FrmZona : public QDialog {
    Q_OBJECT
public:
    struct Collegamenti {
        LineaSlot& linea;
        int zona;                   // 1..99
        QString testoScelto;        // the entry of the zone window's list
        const Schermo* schermo;
        std::function<void(const QString* nome)> allaChiusura;
    };

    explicit FrmZona(Collegamenti c, QWidget* parent = nullptr);
    ~FrmZona() override;

    void ContinuaZonaButton_Click();
    void AnnullaZonaButton_Click();

    QGroupBox* frmDescrZona() const { return cornice_; }
    QLineEdit* DescrZona() const { return descr_; }
    QPushButton* ContinuaZonaButton() const { return continua_; }
    QPushButton* AnnullaZonaButton() const { return annulla_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { AnnullaZonaButton_Click(); }

private:
    void chiudi(const QString* nome);

    Collegamenti c_;
    QGroupBox* cornice_ = nullptr;
    QLineEdit* descr_ = nullptr;
    QPushButton* continua_ = nullptr;
    QPushButton* annulla_ = nullptr;
    bool chiusa_ = false;
};

} // namespace korb
