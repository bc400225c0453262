#pragma once
// The zone-disabling window: the key's enabled and disabled zones in two lists, and the
// buttons (or a double-click on an entry) that move the selected zone across. It is made once
// and then shown and hidden; every rule is in ModelloDisabilita. Escape works as the close
// button.
#include "events/ModelloDisabilita.h"

#include <QDialog>
#include <memory>

class QListView;

namespace Ui {
class frmDisabilita;
}

namespace korb {

class frmDisabilita : public QDialog, public VistaDisabilita {
    Q_OBJECT
public:
    // `modello` outlives the window.
    explicit frmDisabilita(ModelloDisabilita& modello, QWidget* parent = nullptr);
    ~frmDisabilita() override;

    Ui::frmDisabilita& ui() { return *ui_; }

    // VistaDisabilita.
    void Mostra() override;
    void Nascondi() override;

    // Captions from texts 392..394 and 252, and the language's font.
    void CaricaTestiDisabilita();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    static int rigaSelezionata(const QListView* lista);

    ModelloDisabilita& modello_;
    std::unique_ptr<Ui::frmDisabilita> ui_;
};

} // namespace korb
