/*
 * Shows the state held by a ModelloWalkTest and passes button presses and tab changes back to it.
 * The window registers itself as the model's view when built and takes itself off when destroyed;
 * in between the model can drive it through Mostra, Aggiorna and Nascondi. The two zone lists read
 * the model's own list models directly, while tabs, labels and button visibility are copied over
 * by Aggiorna.
 */
#include "events/finestre/FrmWalkTest.h"

#include "base/Schermo.h"
#include "platform/Testi.h"
#include "ui_FrmWalkTest.h"

#include <QCloseEvent>
#include <QFont>
#include <QItemSelectionModel>

namespace korb {

// ImpostaVista comes after the widgets are built and filled with text, because from then on the
// model can call Aggiorna, which uses them.
FrmWalkTest::FrmWalkTest(ModelloWalkTest& modello, QWidget* parent)
    : QDialog(parent), modello_(modello), ui_(std::make_unique<Ui::FrmWalkTest>()) {
    ui_->setupUi(this);
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);   // no control box
    ui_->WalkZone_0->setModel(&modello_.WalkZone(0));
    ui_->WalkZone_1->setModel(&modello_.WalkZone(1));
    connect(ui_->OnWalkTest, &QTabBar::currentChanged, this, [this](int i) {
        // Aggiorna adds, removes and selects tabs, which emits this same signal. The flag keeps
        // those changes from being taken for the user's clicks.
        if (!aggiornando_) modello_.OnWalkTest_Click(i);
    });
    connect(ui_->IniziaWalkTestButton, &QPushButton::clicked, this, [this] { modello_.IniziaWalkTestButton_Click(); });
    connect(ui_->TerminaWalkTestButton, &QPushButton::clicked, this, [this] { modello_.FineWalkTest(); });
    connect(ui_->AggiungiButton, &QPushButton::clicked, this,
            [this] { modello_.SegnaZoneTestate(righeSelezionate(ui_->WalkZone_0)); });
    connect(ui_->RipetiTestButton, &QPushButton::clicked, this,
            [this] { modello_.RipetiZoneTest(righeSelezionate(ui_->WalkZone_1)); });
    connect(ui_->ContinuaButton, &QPushButton::clicked, this, [this] { modello_.ContinuaButton_Click(); });
    connect(ui_->ChiudiButton, &QPushButton::clicked, this, [this] { modello_.ChiudiButton_Click(); });
    CaricaTestiWalkTest();
    modello_.ImpostaVista(this);
    Aggiorna();
}

// The model outlives the window, so its pointer to the view has to be cleared here or it would
// dangle.
FrmWalkTest::~FrmWalkTest() { modello_.ImpostaVista(nullptr); }

// Gives plain row numbers, which stay usable while the model changes its lists, as an index might
// not. They follow the order of the selection, not necessarily ascending, and the result is empty
// when nothing is selected.
std::vector<int> FrmWalkTest::righeSelezionate(QListView* lista) const {
    std::vector<int> righe;
    if (QItemSelectionModel* s = lista->selectionModel())
        for (const QModelIndex& i : s->selectedRows()) righe.push_back(i.row());
    return righe;
}

void FrmWalkTest::CaricaTestiWalkTest() {
    const Testi& t = Testi::istanza();
    ui_->ChiudiButton->setText(t.Testo(ModelloWalkTest::TestoChiudi));
    ui_->ContinuaButton->setText(t.Testo(ModelloWalkTest::TestoContinua));
    ui_->IniziaWalkTestButton->setText(t.Testo(ModelloWalkTest::TestoInizia));
    ui_->TerminaWalkTestButton->setText(t.Testo(ModelloWalkTest::TestoTermina));
    ui_->Etichetta_0->setTitle(t.Testo(ModelloWalkTest::TestoDaProvare));
    ui_->Etichetta_1->setTitle(t.Testo(ModelloWalkTest::TestoProvate));
    ui_->Label1->setText(t.Testo(ModelloWalkTest::TestoTutteProvate));
    Schermo::FontLingua({this});
}

void FrmWalkTest::Mostra() {
    // Reading the texts at each showing picks up a language changed while the window was hidden.
    CaricaTestiWalkTest();
    Aggiorna();
    // Centred only the first time, so that later showings keep the place the user moved it to.
    if (!centrata_) {
        Schermo::CentraForm(*this);
        centrata_ = true;
    }
    show();
    raise();
    activateWindow();
}

// Tabs are reused rather than rebuilt: surplus ones go from the end, new ones are appended and the
// rest are relabelled. With three tabs and two tests left, the third tab goes and the first two
// get fresh text and key.
void FrmWalkTest::Aggiorna() {
    aggiornando_ = true;
    QTabBar* tabs = ui_->OnWalkTest;
    const auto& schede = modello_.Schede();
    while (tabs->count() > int(schede.size())) tabs->removeTab(tabs->count() - 1);
    for (int i = 0; i < int(schede.size()); ++i) {
        if (i >= tabs->count()) tabs->addTab(QString());
        tabs->setTabText(i, schede[size_t(i)].didascalia);
        tabs->setTabData(i, schede[size_t(i)].Key());
    }
    // A negative number means no selected test, and the current tab is then left alone.
    if (modello_.Selezionata() >= 0) tabs->setCurrentIndex(modello_.Selezionata());
    tabs->setVisible(!schede.empty());
    aggiornando_ = false;

    const ModelloWalkTest::Controlli& c = modello_.controlli();
    ui_->Label2->setText(modello_.Label2());
    ui_->IniziaWalkTestButton->setVisible(c.Inizia);
    ui_->IniziaWalkTestButton->setEnabled(c.IniziaAbilitato);
    ui_->TerminaWalkTestButton->setVisible(c.Termina);
    ui_->ContinuaButton->setVisible(c.Continua);
    ui_->Etichetta_0->setVisible(c.Etichetta0);
    ui_->Etichetta_1->setVisible(c.Etichetta1);
    ui_->WalkZone_0->setVisible(c.WalkZone0);
    ui_->Label1->setVisible(c.Label1);
    ui_->AggiungiButton->setVisible(c.Aggiungi);
    ui_->RipetiTestButton->setVisible(c.Ripeti);
}

void FrmWalkTest::Nascondi() { hide(); }

// QDialog calls this on Escape. The base version is not called, since it would hide the dialog
// without the model knowing.
void FrmWalkTest::reject() { modello_.ChiudiButton_Click(); }

void FrmWalkTest::closeEvent(QCloseEvent* e) {
    // The window is kept: closing it is the close button.
    e->ignore();
    modello_.ChiudiButton_Click();
}

} // namespace korb
