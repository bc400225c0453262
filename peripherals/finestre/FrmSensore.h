#pragma once
// The zone settings window, one form for four windows that differ only in the record they
// edit, the window they return to and a few fields: frmSens (a zone of the panel), frmImpAux
// (the zone of an auxiliary input), frmLineaConv (a direct line of a slot) and frmSensAna (a
// zone of a module of a slot line). Each keeps its own object and control names. The rules are
// ZonaInModifica's; the window puts its controls on CampiSensore and back.
//
// It is shown without waiting by the window that opened it, which has disabled itself; the
// store and close buttons (and the title bar, which closes) call `allaChiusura` once, which
// enables that window again. The map chooser and the map editor are asked of ServiziImmagini:
// while they are not available, adding, changing and placing a map stay disabled; removing a
// map needs neither. ImgSens shows the picture of the chosen type.
#include "peripherals/CampiSensore.h"
#include "peripherals/FinestreImpPeriferiche.h"
#include "peripherals/ImmaginiZone.h"
#include "peripherals/ZoneInModifica.h"

#include "peripherals/finestre/FrmZona.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korb {

class ModificaPeriferica;
class TipiSensori;
class Schermo;

class FrmSensore : public QDialog, public ChiamanteMappe {
    Q_OBJECT
public:
    struct Collegamenti {
        ModificaPeriferica& modifica;
        FinestraZona finestra;             // frmSens, frmImpAux, frmLineaConv or frmSensAna
        const TipiSensori& tipi;           // the sensor types' names and pictures
        ServiziImmagini& immagini;         // the map chooser and the map editor
        std::function<void()> allaChiusura;
        const Schermo* schermo = nullptr;  // centring; null keeps the design place
    };

    // The window's load: captions, title and fonts, and the fields from the record.
    explicit FrmSensore(Collegamenti c, QWidget* parent = nullptr);
    ~FrmSensore() override;

    const ZonaInModifica& zona() const { return zona_; }

    void RegButton_Click();
    void ChiudiButton_Click();
    void settore_LostFocus();
    void Zona_LostFocus();
    void RichiestoAck_Click();
    void TipoSensore_Click();
    void ModificaZona_Click();
    void AggiungiMappaButton_Click();
    void CambiaMappaButton_Click();
    void TogliMappaButton_Click();
    void ApriMappaButton_Click();

    // ChiamanteMappe
    const ConsegnaImmagini& Consegna() const override { return consegna_; }
    bool MappaScelta(const QString& nome) override;
    void SceltaAnnullata() override;
    int16_t TipoSensoreScelto() const override;
    QString DescrizioneSensore() const override;
    void SelezionaMappa(int indice) override;

    // The controls.
    QGroupBox* Cornice() const { return cornice_; }
    QLineEdit* Descrizione() const { return descr_; }
    QComboBox* TipoSensore() const { return tipo_; }
    QLabel* ImgSens() const { return img_; }
    int16_t ImmagineTipo() const { return campi_.ImgSens; }   // the type whose picture ImgSens shows
    QComboBox* Livello() const { return livello_; }
    QCheckBox* RichiestoAck() const { return ack_; }
    QLineEdit* Azione(int n) const { return azione_[size_t(n)]; }
    QLabel* Etichetta(int n) const { return label_[size_t(n)]; }
    QGroupBox* FrmMappe() const { return frmMappe_; }
    QListWidget* ListaMappe() const { return mappe_; }
    QPushButton* AggiungiMappaButton() const { return aggiungi_; }
    QPushButton* CambiaMappaButton() const { return cambia_; }
    QPushButton* TogliMappaButton() const { return togli_; }
    QPushButton* ApriMappaButton() const { return apri_; }
    QPushButton* RegButton() const { return reg_; }
    QPushButton* ChiudiButton() const { return chiudi_; }
    QLineEdit* settore() const { return settore_; }             // frmSens, frmImpAux
    QCheckBox* SegueCentrale() const { return segue_; }         // frmImpAux
    QComboBox* ListaZone() const { return listaZone_; }         // frmSensAna
    QPushButton* ModificaZona() const { return modificaZona_; } // frmSensAna
    QLineEdit* Zona() const { return zonaTesto_; }              // frmSensAna
    // The zone renaming window while it is open.
    FrmZona* rinomina() const { return rinomina_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { ChiudiButton_Click(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void costruisci();
    void captions();
    void mostra(const CampiSensore& c);
    void immagine(int16_t tipo);
    CampiSensore campi() const;
    void aggiornaMappe();
    void apriFiles();
    void chiudi();

    Collegamenti c_;
    ZonaInModifica zona_;
    CampiSensore campi_;   // what the window holds that no control shows (map buttons' rule)
    ConsegnaImmagini consegna_;
    bool chiusa_ = false;

    QGroupBox* cornice_ = nullptr;
    QLineEdit* descr_ = nullptr;
    QComboBox* tipo_ = nullptr;
    QLabel* img_ = nullptr;
    QComboBox* livello_ = nullptr;
    QCheckBox* ack_ = nullptr;
    std::array<QLineEdit*, 3> azione_{};   // 1..2
    std::array<QLabel*, 5> label_{};
    QGroupBox* frmMappe_ = nullptr;
    QListWidget* mappe_ = nullptr;
    QPushButton* aggiungi_ = nullptr;
    QPushButton* cambia_ = nullptr;
    QPushButton* togli_ = nullptr;
    QPushButton* apri_ = nullptr;
    QPushButton* reg_ = nullptr;
    QPushButton* chiudi_ = nullptr;
    QLineEdit* settore_ = nullptr;
    QCheckBox* segue_ = nullptr;
    QComboBox* listaZone_ = nullptr;
    QPushButton* modificaZona_ = nullptr;
    QLineEdit* zonaTesto_ = nullptr;
    QPointer<FrmZona> rinomina_;
};

} // namespace korb
