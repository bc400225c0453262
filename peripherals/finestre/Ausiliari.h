#pragma once
// The auxiliary inputs window: for each of the panel's five auxiliary inputs whether it answers
// one of the panel's remote-control outputs (and which) or counts as a zone of its own. The two
// check boxes of a row exclude each other, and one of them is always set after a click. It
// edits the edit buffer only; the panel settings window stores the whole panel. The zone button
// of an input used as a zone opens its zone window (frmImpAux), with this window disabled
// until it closes; without zone windows the buttons stay disabled.
#include "peripherals/Periferica.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace korb {

class FinestreZone;
class ModificaPeriferica;
class Schermo;

inline constexpr int NumIngressiAusiliari = 5;

class Ausiliari : public QDialog {
    Q_OBJECT
public:
    struct Collegamenti {
        ModificaPeriferica& modifica;
        const Schermo* schermo;            // centring; null keeps the design place
        std::function<void()> riabilita;   // the settings window enabled again
        FinestreZone* zone = nullptr;      // the zone windows; null: none can open
    };

    // The window's load: centring, captions and fonts, the five rows from the buffer.
    explicit Ausiliari(Collegamenti c, QWidget* parent = nullptr);
    ~Ausiliari() override;

    // The rules of a row i = 1..5, when its box took the value v.
    void Risposta_Click(int i, bool v);
    void ComeZona_Click(int i, bool v);
    void ComeZonaButton_Click(int i);
    void RegistraButton_Click();
    void ChiudiButton_Click();

    QCheckBox* Risposta(int i) const { return risposta_[size_t(i)]; }
    QComboBox* ComboTelec(int i) const { return telec_[size_t(i)]; }
    QCheckBox* ComeZona(int i) const { return zona_[size_t(i)]; }
    QPushButton* ComeZonaButton(int i) const { return zonaButton_[size_t(i)]; }
    QPushButton* RegistraButton() const { return registra_; }
    QPushButton* ChiudiButton() const { return chiudiButton_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { ChiudiButton_Click(); }

private:
    // Sets a box as a click would: its rule runs when the value changes.
    void imposta(QCheckBox* box, int i, bool v, bool risposta);
    void chiudi();

    Collegamenti c_;
    std::array<QCheckBox*, NumIngressiAusiliari + 1> risposta_{};
    std::array<QComboBox*, NumIngressiAusiliari + 1> telec_{};
    std::array<QCheckBox*, NumIngressiAusiliari + 1> zona_{};
    std::array<QPushButton*, NumIngressiAusiliari + 1> zonaButton_{};
    QPushButton* registra_ = nullptr;
    QPushButton* chiudiButton_ = nullptr;
    bool chiusa_ = false;
};

} // namespace korb
