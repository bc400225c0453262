#pragma once
// The walk-test window: the key's description, one tab per running test, the zones to test
// and those tested of the selected tab's key, and the buttons to start and end a test, tick
// zones, send them back, hide the window with the tests going on, or close it. It is made
// once and then shown and hidden; every rule is in ModelloWalkTest. Escape works as the
// close button.
#include "events/ModelloWalkTest.h"

#include <QDialog>
#include <memory>
#include <vector>

class QListView;

namespace Ui {
class FrmWalkTest;
}

namespace korb {

class FrmWalkTest : public QDialog, public VistaWalkTest {
    Q_OBJECT
public:
    // `modello` outlives the window.
    explicit FrmWalkTest(ModelloWalkTest& modello, QWidget* parent = nullptr);
    ~FrmWalkTest() override;

    Ui::FrmWalkTest& ui() { return *ui_; }

    // VistaWalkTest.
    void Mostra() override;
    void Aggiorna() override;
    void Nascondi() override;

    // Captions from texts 227, 329, 527..531, and the language's font.
    void CaricaTestiWalkTest();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::vector<int> righeSelezionate(QListView* lista) const;

    ModelloWalkTest& modello_;
    std::unique_ptr<Ui::FrmWalkTest> ui_;
    bool centrata_ = false;
    bool aggiornando_ = false;
};

} // namespace korb
