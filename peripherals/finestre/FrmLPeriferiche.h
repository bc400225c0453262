#pragma once
// The panel list window: the panels of the own server (the rows of ListaPeriferiche, kept by
// the panel lists), from which an installer creates a panel under a new number, opens one in
// the panel settings window or deletes one after confirming. It is loaded once and then only
// shown and hidden, keeping its rows. It is modal by hand: it disables itself while the
// numbering window is open (the settings window enables it again when it closes) and the
// confirmation dialog disables it while it asks; a panel opened for editing leaves it enabled.
//
// What it opens belongs to its module (AzioniListaPeriferiche). Without the panels right the
// new, open and delete buttons are disabled and do nothing, and they follow every change of the
// rights in force.
#include "peripherals/FinestreImpPeriferiche.h"
#include "peripherals/finestre/FrmNmPeriferica.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace Ui {
class FrmLPeriferiche;
}

namespace korb {

class ListaPeriferiche;
class ListePeriferiche;
class Testi;

class AzioniListaPeriferiche {
public:
    virtual ~AzioniListaPeriferiche() = default;
    // Whether the operator in force may set up panels.
    virtual bool PeriferichePermesse() const = 0;
    // The total list the numbering window looks in (nullptr before it exists), and the own
    // server.
    virtual const ListePeriferiche* ListeNumerazione() const = 0;
    virtual int16_t ServIdProprio() const = 0;
    // A new panel n: the settings window shows it.
    virtual void NuovaPeriferica(int16_t n) = 0;
    // The settings window shows the panel of the selected row.
    virtual void ApriPeriferica() = 0;
    // The confirmation dialog asks whether to delete the panel of row text `riga`.
    virtual void ChiediCancellazione(const QString& riga) = 0;
    // The window was closed: the main window is enabled again.
    virtual void ListaChiusa() = 0;
    virtual void Beep() = 0;
};

class FrmLPeriferiche : public QWidget, public FinestraLPeriferiche {
    Q_OBJECT
public:
    struct Collegamenti {
        ListaPeriferiche& righe;
        AzioniListaPeriferiche& azioni;
    };

    explicit FrmLPeriferiche(Collegamenti c, QWidget* parent = nullptr);
    ~FrmLPeriferiche() override;

    Ui::FrmLPeriferiche& ui() { return *ui_; }

    // Captions and fonts in the current language.
    void Etichetta(const Testi& t);
    // The rows were loaded at start: the open button only with rows, the first one selected.
    void RigheCaricate();
    // The buttons that need the panels right follow the rights in force.
    void AggiornaDiritti();

    void NuovaPerButton_Click();
    void ApriPerButton_Click();
    void ListaPeriferiche_DblClick();
    void CancellaPerButton_Click();
    void ChiudiButton_Click();

    // The numbering window while it is open.
    FrmNmPeriferica* numerazione() const { return numerazione_; }

    // FinestraLPeriferiche
    int16_t PerifericaSelezionata() const override;
    void RiabilitaLPeriferiche(bool apriPer) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Collegamenti c_;
    std::unique_ptr<Ui::FrmLPeriferiche> ui_;
    QPointer<FrmNmPeriferica> numerazione_;
    bool apriPer_ = false;   // the open button's own state, apart from the right
    bool selezioneRimossa_ = false;
};

} // namespace korb
