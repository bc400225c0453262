/*
 * Shows the zones of ModelloEsclusione and passes the operator's actions back to it. Selection
 * changes go through copiaSelezione into the model, and button clicks call its handlers. In the
 * other direction the model holds this window as its view, registered at the end of the
 * constructor, and can show it, hide it or refresh the exclude button.
 */
#include "events/finestre/FrmEsclusione.h"

#include "base/Schermo.h"
#include "platform/Testi.h"

#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace korb {

FrmEsclusione::FrmEsclusione(ModelloEsclusione& modello, QWidget* parent) : QDialog(parent), modello_(modello) {
    setObjectName(QStringLiteral("FrmEsclusione"));
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);   // no border, no control box
    PanelEsclusioni = new QGroupBox(this);
    PanelEsclusioni->setObjectName(QStringLiteral("PanelEsclusioni"));
    ListaZone = new QListView(PanelEsclusioni);
    ListaZone->setObjectName(QStringLiteral("ListaZone"));
    ListaZone->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListaZone->setModel(&modello_.ListaZone());
    EscludiButton = new QPushButton(this);
    EscludiButton->setObjectName(QStringLiteral("EscludiButton"));
    ChiudiEsclusioniButton = new QPushButton(this);
    ChiudiEsclusioniButton->setObjectName(QStringLiteral("ChiudiEsclusioniButton"));
    auto* lista = new QVBoxLayout(PanelEsclusioni);
    lista->addWidget(ListaZone);
    auto* bottoni = new QHBoxLayout;
    bottoni->addWidget(EscludiButton);
    bottoni->addWidget(ChiudiEsclusioniButton);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(PanelEsclusioni);
    tutto->addLayout(bottoni);
    resize(360, 420);

    // The selection model exists only once setModel has run, so this connection must follow it;
    // setting another model later would replace the selection model and lose the connection.
    connect(ListaZone->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { copiaSelezione(); });
    connect(EscludiButton, &QPushButton::clicked, this, [this] {
        // Copied again because a reset of the list model drops the selection without emitting
        // selectionChanged, which would leave old marks in the model.
        copiaSelezione();
        modello_.EscludiButton_Click();
    });
    connect(ChiudiEsclusioniButton, &QPushButton::clicked, this, [this] { modello_.ChiudiEsclusioniButton_Click(); });
    caricaTesti();
    // Registered last, when the widgets a call from the model would use already exist.
    modello_.ImpostaVista(this);
}

// The model outlives the window and must not keep a pointer to it.
FrmEsclusione::~FrmEsclusione() { modello_.ImpostaVista(nullptr); }

void FrmEsclusione::copiaSelezione() {
    const QItemSelectionModel* s = ListaZone->selectionModel();
    // Writes every row, not just the selected ones, so that deselected rows are cleared too: with
    // only row 1 of three selected, the model gets false, true, false.
    for (int r = 0; r < modello_.ListaZone().Num(); ++r)
        modello_.Seleziona(r, s && s->isRowSelected(r, QModelIndex()));
}

void FrmEsclusione::caricaTesti() {
    const Testi& t = Testi::istanza();
    PanelEsclusioni->setTitle(modello_.Titolo());
    EscludiButton->setText(t.Testo(ModelloEsclusione::TestoEscludi));
    ChiudiEsclusioniButton->setText(t.Testo(ModelloEsclusione::TestoChiudi));
    Schermo::FontLingua({PanelEsclusioni, ListaZone, EscludiButton, ChiudiEsclusioniButton});
}

void FrmEsclusione::Mostra() {
    // Title, captions and fonts are read again at each showing, since the window is built once and
    // the title comes from the model.
    caricaTesti();
    AggiornaDiritti();
    // If rows were still selected, this emits selectionChanged, so their marks in the model are
    // cleared as well.
    ListaZone->clearSelection();
    // The first row becomes current without being selected.
    if (modello_.ListaZone().Num() > 0)
        ListaZone->selectionModel()->setCurrentIndex(modello_.ListaZone().index(0), QItemSelectionModel::NoUpdate);
    Schermo::CentraForm(*this);
    show();
    raise();
    activateWindow();
}

void FrmEsclusione::Nascondi() { hide(); }

void FrmEsclusione::AggiornaDiritti() { EscludiButton->setEnabled(modello_.AzionePermessa()); }

// QDialog calls this for Escape. The base version would hide the window without the model knowing;
// here hiding is left to the model, through Nascondi.
void FrmEsclusione::reject() { modello_.ChiudiEsclusioniButton_Click(); }

void FrmEsclusione::closeEvent(QCloseEvent* e) {
    // Ignoring the event keeps Qt from closing the window by itself.
    e->ignore();
    modello_.ChiudiEsclusioniButton_Click();
}

} // namespace korb
