#pragma once
// The panel listing window: every panel the workstation knows, code and description, sorted
// by code or by description (the order the main menu item chose), from which the list or the
// data sheet of one panel is printed on printer 3. One two-column view shows both columns, so
// a row selected or scrolled is the same row in both. The data sheet is printed once the
// operator confirms it in the confirmation dialog, which keeps the chosen panel.
#include "peripherals/ElencoPeriferiche.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class FrmElPeriferiche;
}

namespace korb {

class ListePeriferiche;

class AzioniElencoPeriferiche {
public:
    virtual ~AzioniElencoPeriferiche() = default;
    // The confirmation dialog asks whether to print the data sheet of panel (ServId,
    // CodPeriferica), named `descrizione`.
    virtual void ChiediStampaScheda(int16_t ServId, int16_t CodPeriferica, const QString& descrizione) = 0;
    // The window was closed: the main window is enabled again and focused.
    virtual void ElencoChiuso() = 0;
    virtual void Beep() = 0;
};

class FrmElPeriferiche : public QDialog {
    Q_OBJECT
public:
    struct Collegamenti {
        const ListePeriferiche& liste;   // the total list
        bool standAlone;                 // the codes carry no server
        AzioniElencoPeriferiche& azioni;
    };

    explicit FrmElPeriferiche(Collegamenti c, QWidget* parent = nullptr);
    ~FrmElPeriferiche() override;

    Ui::FrmElPeriferiche& ui() { return *ui_; }
    const ElencoPeriferiche& elenco() const { return elenco_; }

    // The load: captions and fonts, the print buttons as printer 3 is available, the rows in
    // the order asked, the first one selected; then the window is shown.
    void Mostra(bool alfabetico);

    void StampaElencoButton_Click();
    void StampaPerifericaButton_Click();
    void ChiudiButton_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { ChiudiButton_Click(); }

private:
    Collegamenti c_;
    std::unique_ptr<Ui::FrmElPeriferiche> ui_;
    ElencoPeriferiche elenco_;
    bool chiusa_ = true;
};

} // namespace korb
