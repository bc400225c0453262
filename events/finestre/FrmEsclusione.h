#pragma once
// The zone-exclusion window: the title panel, the key's zones in a multiple-selection list
// and the exclude and close buttons. It is made once and then shown and hidden; every rule is
// in ModelloEsclusione, which the list's selection is mirrored to. Escape and the desktop's
// close work as the close button.
#include "events/ModelloEsclusione.h"

#include <QDialog>

class QGroupBox;
class QListView;
class QPushButton;

namespace korb {

class FrmEsclusione : public QDialog, public VistaEsclusione {
    Q_OBJECT
public:
    // `modello` outlives the window.
    explicit FrmEsclusione(ModelloEsclusione& modello, QWidget* parent = nullptr);
    ~FrmEsclusione() override;

    QGroupBox* PanelEsclusioni = nullptr;
    QListView* ListaZone = nullptr;
    QPushButton* EscludiButton = nullptr;
    QPushButton* ChiudiEsclusioniButton = nullptr;

    // VistaEsclusione.
    void Mostra() override;
    void Nascondi() override;
    void AggiornaDiritti() override;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void caricaTesti();
    void copiaSelezione();

    ModelloEsclusione& modello_;
};

} // namespace korb
