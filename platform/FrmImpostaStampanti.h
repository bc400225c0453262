#pragma once
// The printer settings window: the destination of each of the three printers, editable only
// for an operator who holds the printer-settings right. OK applies every change at once and
// stores it in cfg.MDB; a change that could not be stored is said in the window, which
// stays open.
#include <QDialog>
#include <memory>

class QComboBox;
namespace Ui { class FrmImpostaStampanti; }

namespace korb {

class Stampa;

class FrmImpostaStampanti : public QDialog {
    Q_OBJECT
public:
    explicit FrmImpostaStampanti(Stampa& stampa, QWidget* parent = nullptr);
    ~FrmImpostaStampanti() override;

    // Shows the current destinations; `modificabile` allows changing them.
    void Prepara(bool modificabile);

private:
    void Conferma();
    QComboBox* casella(int n) const;

    Stampa& stampa_;
    std::unique_ptr<Ui::FrmImpostaStampanti> ui_;
    bool modificabile_ = false;
};

} // namespace korb
