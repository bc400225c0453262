#pragma once
// The sensor-type window: the names (at most 20 characters) and icons of the 21 sensor types,
// in three columns of seven (0..6, 7..13, 14..20). Each type shows its picture Img(t), its name
// DescrTipiSensori(t) and, hidden, its icon file FileImgSensore(t). A click on a picture opens
// the picture chooser for that type (when the chooser is there: otherwise the pictures are
// disabled). The store button hands the 21 names and icons to the sensor types, which store
// them; it needs the sensor-types right (9), asked when it is clicked and followed while the
// window is open. Cancel, or the title bar, drops what was typed and chosen. Either way out
// enables the main window again. The window lives for the run; each showing loads it afresh.
#include "peripherals/finestre/SceltaIcona.h"
#include "peripherals/finestre/TipiSensori.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;

namespace korb {

class Schermo;
class ServiziDiritti;

class FrmTipiSensori : public QDialog, public ChiamanteIcona {
    Q_OBJECT
public:
    static constexpr int NumTipi = NomiTipiSensore::MaxTipoSensore + 1;
    static constexpr int16_t DirittoTipiSensori = 9;

    struct Collegamenti {
        TipiSensori& tipi;
        SceltaIcona& scelta;
        const ServiziDiritti& diritti;
        const Schermo* schermo;                  // centring; null keeps the design place
        std::function<void()> riabilitaPrincipale;   // the main window enabled and focused again
    };

    explicit FrmTipiSensori(Collegamenti c, QWidget* parent = nullptr);
    ~FrmTipiSensori() override;

    // The window's load: the chooser's set, centring, UpdateIcone, RefreshLanguage.
    void Carica();
    // Each type's picture, icon file and name from the sensor types.
    void UpdateIcone();
    // Captions, and the language's font on the frame, the buttons and the name fields.
    void RefreshLanguage();
    // The store button follows the sensor-types right in force.
    void AggiornaDiritti();

    void Img_Click(int16_t t);
    void ImpTipiSensButton_Click();
    void AnnullaTipiButton_Click();

    // ChiamanteIcona
    int16_t ChiamanteFiles() const override { return ChiamanteTipiSensori; }
    int16_t InsiemeIcone() const override { return insiemeIcone_; }
    int16_t SlotIconaScelta() const override { return slotIconaScelta_; }
    void IconaScelta(const QPixmap& immagine, const QString& file) override;
    void SceltaAnnullata() override;

    QLabel* Img(int t) const { return img_[size_t(t)]; }
    QLineEdit* DescrTipiSensori(int t) const { return descr_[size_t(t)]; }
    QLineEdit* FileImgSensore(int t) const { return file_[size_t(t)]; }
    QGroupBox* frmlistasensori() const { return cornice_; }
    QPushButton* ImpTipiSensButton() const { return registra_; }
    QPushButton* AnnullaTipiButton() const { return annulla_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { AnnullaTipiButton_Click(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void chiudi();
    void avvisa(int16_t testo);

    Collegamenti c_;
    QGroupBox* cornice_ = nullptr;
    std::array<QLabel*, NumTipi> img_{};
    std::array<QLineEdit*, NumTipi> descr_{};
    std::array<QLineEdit*, NumTipi> file_{};
    QPushButton* registra_ = nullptr;
    QPushButton* annulla_ = nullptr;
    QPointer<QMessageBox> avviso_;
    int16_t insiemeIcone_ = 0;
    int16_t slotIconaScelta_ = -1;
    bool sceltaAperta_ = false;   // the chooser is open for this window
};

} // namespace korb
