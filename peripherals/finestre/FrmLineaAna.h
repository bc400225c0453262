#pragma once
// The analog line window: one line of a kind-1 slot of the panel being edited, its description
// and the zones of its two modules side by side, each half with its list (by number, or by
// zone), and its buttons to add, open and remove a zone. A new zone is numbered in the zone
// numbering window and set up in frmSensAna; both are shown without waiting while this window
// is disabled. It edits the edit buffer only: the description goes into it on OK; zones added
// or removed stay so also when the window is cancelled. The slot window that opened it is
// enabled again by `allaChiusura` when it closes (true after OK).
#include "peripherals/ModificaPeriferica.h"

#include "peripherals/finestre/FrmNmSensore.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korb {

class FinestreZone;
class Schermo;

class FrmLineaAna : public QDialog {
    Q_OBJECT
public:
    struct Collegamenti {
        ModificaPeriferica& modifica;
        FinestreZone* zone;         // the numbering window's zone windows; null: none can open
        int riga;                   // the selected row of the slot window's line list
        QString testoRiga;          // and its text
        const Schermo* schermo;
        std::function<void(bool registrato)> allaChiusura;
    };

    explicit FrmLineaAna(Collegamenti c, QWidget* parent = nullptr);
    ~FrmLineaAna() override;

    void LoadLinea();
    void LoadListaSensoriSlot(int m);   // module 1..2
    int16_t NuovoNumSensore(int k);     // half 0..1
    void RefreshLingua();

    void Perzona_Click(int k);
    void AddSensoreSlot_Click(int k);
    void ApriSensoreSlot_Click(int k);
    void DelSensoreSlot_Click(int k);
    void ContinuaButton_Click();
    void AnnullaButton_Click();

    QGroupBox* FrmLinea() const { return frmLinea_; }
    QGroupBox* FrmDescrizione() const { return frmDescrizione_; }
    QLineEdit* DescrLinea() const { return descr_; }
    QGroupBox* FrmSensoriSlot(int k) const { return frmSensori_[size_t(k)]; }
    QListWidget* ListaSensoriSlot(int k) const { return lista_[size_t(k)]; }
    QCheckBox* Perzona(int k) const { return perzona_[size_t(k)]; }
    QPushButton* AddSensoreSlot(int k) const { return add_[size_t(k)]; }
    QPushButton* ApriSensoreSlot(int k) const { return apri_[size_t(k)]; }
    QPushButton* DelSensoreSlot(int k) const { return del_[size_t(k)]; }
    QPushButton* ContinuaButton() const { return continua_; }
    QPushButton* AnnullaButton() const { return annulla_; }
    // The zone numbering window while it is open.
    FrmNmSensore* numerazione() const { return numerazione_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { AnnullaButton_Click(); }

private:
    std::function<void()> riabilita();
    void chiudi(bool registrato);

    Collegamenti c_;
    std::array<std::vector<RigaLista>, 2> righe_;
    QGroupBox* frmLinea_ = nullptr;
    QGroupBox* frmDescrizione_ = nullptr;
    QLineEdit* descr_ = nullptr;
    std::array<QGroupBox*, 2> frmSensori_{};
    std::array<QListWidget*, 2> lista_{};
    std::array<QCheckBox*, 2> perzona_{};
    std::array<QPushButton*, 2> add_{};
    std::array<QPushButton*, 2> apri_{};
    std::array<QPushButton*, 2> del_{};
    QPushButton* continua_ = nullptr;
    QPushButton* annulla_ = nullptr;
    QPointer<FrmNmSensore> numerazione_;
    bool chiusa_ = false;
};

} // namespace korb
