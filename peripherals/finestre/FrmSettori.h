#pragma once
// The sectors window: the eight sectors 1..8 of the panel being edited, with description, user
// code, active flag and note. It edits the edit buffer only; the panel settings window stores
// the whole panel. The store button is there only for an operator holding the panels right, and
// the store checks that right again when it is clicked. Either button, or the title bar, closes
// the window and enables the settings window again.
#include "peripherals/Periferica.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace korb {

class ModificaPeriferica;
class Schermo;
class ServiziDiritti;

class FrmSettori : public QDialog {
    Q_OBJECT
public:
    struct Collegamenti {
        ModificaPeriferica& modifica;
        const ServiziDiritti& diritti;
        const Schermo* schermo;                // centring; null keeps the design place
        std::function<void()> riabilita;       // the settings window enabled again
    };

    // The window's load: captions and fonts, centring, the rows from the buffer.
    explicit FrmSettori(Collegamenti c, QWidget* parent = nullptr);
    ~FrmSettori() override;

    // A user code as the field keeps it: cut to 4 characters, padded to 4 with "0" when short.
    static QString CodiceTroncato(const QString& testo);
    static QString CodiceCompleto(const QString& testo);

    void ImpSettoriButton_Click();
    void AnnullaSettoriButton_Click();

    // The controls of row i = 0..7 (sector i + 1).
    QLineEdit* DescrSett(int i) const { return descr_[size_t(i)]; }
    QLineEdit* CodiceUso(int i) const { return codice_[size_t(i)]; }
    QCheckBox* SettoreAttivo(int i) const { return attivo_[size_t(i)]; }
    QPlainTextEdit* NoteSett(int i) const { return note_[size_t(i)]; }
    QPushButton* ImpSettoriButton() const { return registra_; }
    QPushButton* AnnullaSettoriButton() const { return annulla_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { AnnullaSettoriButton_Click(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void chiudi();

    Collegamenti c_;
    QGroupBox* frmsett_ = nullptr;
    std::array<QLabel*, 12> lbl_{};
    std::array<QLineEdit*, NumSettori> descr_{};
    std::array<QLineEdit*, NumSettori> codice_{};
    std::array<QCheckBox*, NumSettori> attivo_{};
    std::array<QPlainTextEdit*, NumSettori> note_{};
    QPushButton* registra_ = nullptr;
    QPushButton* annulla_ = nullptr;
    bool chiusa_ = false;
};

} // namespace korb
