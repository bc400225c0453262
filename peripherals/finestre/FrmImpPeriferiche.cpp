/*
 * Edits a whole panel through the buffer c_.modifica.PerInModifica. NewPeriferica or
 * ApriPeriferica fills the buffer, and SetPeriferica copies it to the widgets and runs the click
 * handlers by hand. Tipo_Click then fits the visible frames and lists to the kind. Sectors,
 * auxiliary inputs, slots and sensors have windows of their own, and this one is disabled until
 * they call back. RegistraPerButton_Click gathers the fields and has the panel stored; chiudi
 * gives control back to the panel list and hides the window, which can then be loaded again.
 */
#include "peripherals/finestre/FrmImpPeriferiche.h"

#include "base/DisposizioneFinestre.h"
#include "base/RegErrore.h"
#include "base/Routine.h"
#include "base/Schermo.h"
#include "peripherals/ModificaPeriferica.h"
#include "peripherals/finestre/FrmNmSensore.h"
#include "peripherals/finestre/FrmSettori.h"
#include "platform/Testi.h"
#include "ui_FrmImpPeriferiche.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QRegularExpressionValidator>

namespace korb {

namespace {
// Texts of the window's messages.
constexpr int16_t TestoNonRegistrata = 1230;
constexpr int16_t TestoSenzaTimbro = 1231;
constexpr int16_t TestoIncompleta = 1232;
constexpr int LunghezzaCodiceUso = 4;
// Position of the zones tab in SSTab1. regoleTipo hides the tab by this number, so it must follow
// the tab order of the form.
constexpr int TabZone = 2;
} // namespace

FrmImpPeriferiche::FrmImpPeriferiche(Collegamenti c, QWidget* parent)
    : QDialog(parent), c_(c), ui_(std::make_unique<Ui::FrmImpPeriferiche>()) {
    ui_->setupUi(this);
    Ui::FrmImpPeriferiche& u = *ui_;
    const QRadioButton* tipi[] = {u.Tipo0, u.Tipo1, u.Tipo2, u.Tipo3, u.Tipo4, u.Tipo5, u.Tipo6};
    // The clicked signal comes from the operator and not from setChecked, so code that sets these
    // buttons itself has to call the handler too, as SetPeriferica does. The array holds each
    // button at the index of its kind.
    for (int16_t k = 0; k < 7; ++k) connect(tipi[k], &QRadioButton::clicked, this, [this, k] { Tipo_Click(k); });
    connect(u.Telec, &QCheckBox::clicked, this, [this] { Telec_Click(); });
    connect(u.IngressiAusiliari, &QCheckBox::clicked, this, [this] { IngressiAusiliari_Click(); });
    connect(u.PerSettore, &QCheckBox::clicked, this, [this] { PerSettore_Click(); });
    connect(u.SettoriButton, &QPushButton::clicked, this, [this] { SettoriButton_Click(); });
    connect(u.IngressiAusiliariButton, &QPushButton::clicked, this, [this] { IngressiAusiliariButton_Click(); });
    connect(u.ApriSlot, &QPushButton::clicked, this, [this] { ApriSlot_Click(); });
    connect(u.CodiceUso, &QLineEdit::textChanged, this, [this] { CodiceUso_Change(); });
    u.CodiceUso->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), u.CodiceUso));
    u.CodiceUso->installEventFilter(this);
    connect(u.AggiungiSensoreButton, &QPushButton::clicked, this, [this] { AggiungiSensoreButton_Click(); });
    connect(u.ApriSensoreButton, &QPushButton::clicked, this, [this] { ApriSensoreButton_Click(); });
    connect(u.ListaSensori, &QListWidget::itemDoubleClicked, this, [this] { ApriSensoreButton_Click(); });
    connect(u.CancellaSensoreButton, &QPushButton::clicked, this, [this] { CancellaSensoreButton_Click(); });
    connect(u.RegistraPerButton, &QPushButton::clicked, this, [this] { RegistraPerButton_Click(); });
    connect(u.ChiudiPerButton, &QPushButton::clicked, this, [this] { ChiudiPerButton_Click(); });
    c_.modifica.listaSensoriCambiata = [this] { mostraListaSensori(); };

    ImpostaTestiPeriferica();
    for (QWidget* w : std::initializer_list<QWidget*>{u.TelecomandiButton, u.IngressiAusiliariButton, u.SettoriButton,
                                                      u.PerSettore})
        w->hide();
    // Their windows are not there yet.
    for (QWidget* w : std::initializer_list<QWidget*>{u.TelecomandiButton})
        w->setEnabled(false);
    u.SettoriButton->setEnabled(c_.diritti != nullptr);
    u.ApriSlot->setEnabled(c_.diritti != nullptr);
    // Kinds 3, 5 and 6 are offered when either of the two flags is set. Enabling them later in
    // NewPeriferica or ApriPeriferica does not bring hidden buttons back.
    if (!c_.PresenzaTLV && !c_.PresenzaTTV)
        for (QWidget* w : std::initializer_list<QWidget*>{u.Tipo3, u.Tipo5, u.Tipo6}) w->hide();
    aggiornaBottoni();
    Schermo::CentraForm(*this);
}

// The callback holds this window's address, while the buffer object is held by reference and is
// not destroyed with it, so the callback must be emptied before the window goes.
FrmImpPeriferiche::~FrmImpPeriferiche() { c_.modifica.listaSensoriCambiata = {}; }

void FrmImpPeriferiche::ImpostaTestiPeriferica() {
    const Testi& t = Testi::istanza();
    Ui::FrmImpPeriferiche& u = *ui_;
    setWindowTitle(t.Testo(133));
    u.SSTab1->setTabText(0, t.Testo(463));
    u.SSTab1->setTabText(1, t.Testo(464));
    u.SSTab1->setTabText(TabZone, t.Testo(465));
    const std::pair<QGroupBox*, int> cornici[] = {
        {u.FrmDescrizione, 159}, {u.FrmBreve, 318},         {u.FrmLocazione, 139}, {u.FrmNote, 160},
        {u.FrmCodiceUso, 140},   {u.FrmTipo, 141},          {u.FrmReleCentrale, 557}, {u.FrmTelecomandi, 145},
        {u.FrmIngressiAusiliari, 418}, {u.FrmSensori, 154}, {u.FrmListaSlot, 488},
    };
    for (const auto& [w, n] : cornici) w->setTitle(t.Testo(int16_t(n)));
    const std::pair<QAbstractButton*, int> bottoni[] = {
        {u.Tipo0, 144},          {u.Tipo1, 143},
        {u.Tipo2, 467},          {u.Tipo3, 466},
        {u.Tipo5, 590},          {u.Tipo6, 591},
        {u.AbilitaReleCentrale1, 558}, {u.AbilitaReleCentrale2, 559},
        {u.TelecomandiButton, 405},    {u.IngressiAusiliariButton, 419},
        {u.AggiungiSensoreButton, 158}, {u.ApriSensoreButton, 157},
        {u.CancellaSensoreButton, 165}, {u.PerSettore, 321},
        {u.ApriSlot, 163},       {u.SettoriButton, 320},
        {u.RegistraPerButton, 138}, {u.ChiudiPerButton, 137},
    };
    for (const auto& [w, n] : bottoni) w->setText(t.Testo(int16_t(n)));
    u.Tipo4->setText(QStringLiteral("\tSolo 5207"));

    const QString font = t.FontName();
    if (font.isEmpty()) return;
    auto famiglia = [&](QWidget* w) {
        QFont f = w->font();
        f.setFamily(font);
        w->setFont(f);
    };
    for (const auto& [w, n] : cornici) famiglia(w);
    for (const auto& [w, n] : bottoni) famiglia(w);
    for (QWidget* w : std::initializer_list<QWidget*>{u.Tipo4, u.Telec, u.IngressiAusiliari, u.Descrizione, u.Breve,
                                                      u.Locazione, u.Note, u.CodiceUso, u.ListaSensori, u.ListaSlots,
                                                      u.Periferica})
        famiglia(w);
    // CodiceUso already has the new family at this point, so its font can serve for the tabs.
    u.SSTab1->setFont(u.CodiceUso->font());
}

void FrmImpPeriferiche::titolo(int16_t n) {
    ui_->Periferica->setText(QLatin1Char(' ') + Testi::istanza().Testo(134) + QLatin1Char(' ') +
                             QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
}

// Kinds 3, 5 and 6 are enabled first, since an earlier ApriPeriferica may have disabled them for a
// panel on a line. The buffer must be made new before SetPeriferica reads it.
void FrmImpPeriferiche::NewPeriferica(int16_t n) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->Tipo3, ui_->Tipo5, ui_->Tipo6}) w->setEnabled(true);
    c_.modifica.NuovaPeriferica(n);
    SetPeriferica(c_.modifica.PerInModifica);
    ui_->ChiudiPerButton->setEnabled(true);
    titolo(n);
}

bool FrmImpPeriferiche::ApriPeriferica() {
    ModificaPeriferica& m = c_.modifica;
    const int16_t n = c_.lista.PerifericaSelezionata();
    if (!m.CaricaPeriferica(n)) {
        RegErrore(0, 0, 9, QStringLiteral("error ApriPeriferica: panel %1 is not in the panel list").arg(n));
        return false;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->Tipo3, ui_->Tipo5, ui_->Tipo6}) w->setEnabled(true);
    // A reference to the buffer and not a copy: SetPeriferica runs Tipo_Click, which works on the
    // same object, and the tests below see the result.
    const Periferica& P = m.PerInModifica;
    SetPeriferica(P);
    const bool modulare = IsTalvane(P.Tipo);
    if (!modulare) m.LoadListaSensori(P);
    ui_->ChiudiPerButton->setEnabled(true);
    titolo(n);
    if (modulare) {
        LoadListaSlots();
    } else if (P.IdxSeriale > 0 && P.IdxSchedino > 0) {
        // A panel on a line cannot become modular here.
        for (QWidget* w : std::initializer_list<QWidget*>{ui_->Tipo3, ui_->Tipo5, ui_->Tipo6}) w->setEnabled(false);
    }
    return true;
}

void FrmImpPeriferiche::SetPeriferica(const Periferica& P) {
    Passi p(QStringLiteral("error SetPeriferica"));
    Ui::FrmImpPeriferiche& u = *ui_;
    p.passo([&] {
        u.Descrizione->setText(P.Descrizione);
        u.Breve->setText(P.Breve);
        u.Locazione->setText(P.Locazione);
        u.Note->setPlainText(P.Note);
    });
    // Set from the record as if clicked: their buttons follow.
    p.passo([&] {
        u.Telec->setChecked(P.Telecomandi != 0);
        Telec_Click();
    });
    p.passo([&] {
        u.AbilitaReleCentrale1->setChecked(P.AbilitaReleCentrale1 != 0);
        u.AbilitaReleCentrale2->setChecked(P.AbilitaReleCentrale2 != 0);
    });
    p.passo([&] {
        u.IngressiAusiliari->setChecked(P.IngressiAusiliari != 0);
        IngressiAusiliari_Click();
    });
    p.passo([&] { u.CodiceUso->setText(P.CodUso); });
    p.passo([&] {
        QRadioButton* tipi[] = {u.Tipo0, u.Tipo1, u.Tipo2, u.Tipo3, u.Tipo4, u.Tipo5, u.Tipo6};
        // A kind outside 0..6 would index past the array. Error 380 is reported, the option
        // checked before stays, and no kind rule is applied.
        if (P.Tipo < 0 || P.Tipo > 6) {
            p.errore(380);   // no option of that kind
            return;
        }
        tipi[P.Tipo]->setChecked(true);
        Tipo_Click(P.Tipo);
    });
}

int16_t FrmImpPeriferiche::tipoScelto() const {
    const QRadioButton* tipi[] = {ui_->Tipo0, ui_->Tipo1, ui_->Tipo2, ui_->Tipo3, ui_->Tipo4, ui_->Tipo5, ui_->Tipo6};
    for (int16_t k = 0; k < 7; ++k)
        if (tipi[k]->isChecked()) return k;
    return -1;
}

// The order counts: CambiaTipo works on the buffer first, then regoleTipo clears PerSettore, and
// the list is loaded last, from the buffer as it then stands. A modular kind loads the slots,
// every other kind the sensors.
void FrmImpPeriferiche::Tipo_Click(int16_t k) {
    ModificaPeriferica& m = c_.modifica;
    m.CambiaTipo(k);
    m.TipoScelto = k;
    regoleTipo(k);
    if (IsTalvane(k))
        LoadListaSlots();
    else   // when the option loses the focus, which its click is always followed by
        m.LoadListaSensori(m.PerInModifica);
}

// A modular kind shows the slot list and loses the relay, Telecomandi and auxiliary input frames
// with the zones tab. The sensor frame needs kind 0 or a kind with sectors, and the CodiceUso
// frame needs kind 0.
void FrmImpPeriferiche::regoleTipo(int16_t k) {
    Ui::FrmImpPeriferiche& u = *ui_;
    const bool settori = IsCentraleASettori(k) != 0;
    const bool modulare = IsTalvane(k) != 0;
    u.FrmCodiceUso->setVisible(k == 0);
    u.FrmReleCentrale->setVisible(!modulare);
    u.FrmTelecomandi->setVisible(!modulare);
    u.FrmIngressiAusiliari->setVisible(!modulare);
    u.FrmSensori->setVisible(k == 0 || settori);
    u.FrmListaSlot->setVisible(modulare);
    u.SSTab1->setTabVisible(TabZone, !modulare);
    u.SSTab1->setTabText(TabZone, modulare ? QString() : Testi::istanza().Testo(465));
    u.SettoriButton->setVisible(settori);
    u.PerSettore->setVisible(settori);
    // Unchecking by code emits no clicked, so PerSettore_Click does not run and the flag in the
    // buffer object is cleared by hand.
    u.PerSettore->setChecked(false);
    c_.modifica.PerSettore = false;
}

// ApriSlot_Click hands the row number on and FormSlot adds 1 to it, so the strings must stay in
// slot order, starting at slot 1.
void FrmImpPeriferiche::LoadListaSlots() {
    ui_->ListaSlots->clear();
    ui_->ListaSlots->addItems(c_.modifica.ListaSlots());
}

// Keeps the rows in the order of ListaSensori(), because ApriSensoreButton_Click uses the row as
// an index into it. The first row is selected, so the open button has a target as soon as the list
// is filled.
void FrmImpPeriferiche::mostraListaSensori() {
    QListWidget& l = *ui_->ListaSensori;
    l.clear();
    for (const RigaLista& r : c_.modifica.ListaSensori()) {
        auto* item = new QListWidgetItem(r.testo, &l);
        item->setData(Qt::UserRole, r.dato);
    }
    if (l.count() > 0) l.setCurrentRow(0);
}

// Opening a sensor ends in the frmSens window; without zone windows, or with that one not
// available, both buttons are disabled.
void FrmImpPeriferiche::aggiornaBottoni() {
    const bool zona = c_.zone && c_.zone->ZonaDisponibile(FinestraZona::frmSens);
    ui_->AggiungiSensoreButton->setEnabled(zona);
    ui_->ApriSensoreButton->setEnabled(zona);
}

void FrmImpPeriferiche::Telec_Click() { ui_->TelecomandiButton->setVisible(ui_->Telec->isChecked()); }

void FrmImpPeriferiche::IngressiAusiliari_Click() {
    ui_->IngressiAusiliariButton->setVisible(ui_->IngressiAusiliari->isChecked());
}

void FrmImpPeriferiche::PerSettore_Click() {
    c_.modifica.PerSettore = ui_->PerSettore->isChecked();
    c_.modifica.LoadListaSensori(c_.modifica.PerInModifica);
}

// Needs the rights and no sector window already open. This window is disabled while the other
// works on the same buffer object, and the callback empties settori_ so that a later click can
// open a new one.
void FrmImpPeriferiche::SettoriButton_Click() {
    if (!c_.diritti || settori_) return;
    setEnabled(false);
    QPointer<FrmImpPeriferiche> io(this);
    settori_ = new FrmSettori({c_.modifica, *c_.diritti, c_.schermo, [io] {
                                   if (!io) return;
                                   io->settori_ = nullptr;
                                   io->setEnabled(true);
                                   io->activateWindow();
                               }},
                              this);
    DisposizioneFinestre::PossiediDa(*settori_, *this);
    settori_->show();
}

void FrmImpPeriferiche::IngressiAusiliariButton_Click() {
    if (ausiliari_) return;
    setEnabled(false);
    // Becomes null if this window is destroyed first, and the callback then does nothing.
    QPointer<FrmImpPeriferiche> io(this);
    ausiliari_ = new Ausiliari({c_.modifica, c_.schermo,
                                [io] {
                                    if (!io) return;
                                    io->ausiliari_ = nullptr;
                                    io->setEnabled(true);
                                    io->activateWindow();
                                },
                                c_.zone},
                               this);
    DisposizioneFinestre::PossiediDa(*ausiliari_, *this);
    ausiliari_->show();
}

// With no row selected currentRow is -1 and nothing opens; row 2 opens slot 3. The row's text
// becomes the title of the slot window.
void FrmImpPeriferiche::ApriSlot_Click() {
    const int riga = ui_->ListaSlots->currentRow();
    if (!c_.diritti || slot_ || riga < 0) return;
    setEnabled(false);
    QPointer<FrmImpPeriferiche> io(this);
    slot_ = new FormSlot({c_.modifica, *c_.diritti, riga, ui_->ListaSlots->item(riga)->text(),
                          [io](bool registrato) {
                              if (!io) return;
                              io->slot_ = nullptr;
                              // A stored slot can change its row text, so the list is refilled
                              // before the window is enabled; after a cancel the list and its
                              // selected row stay.
                              if (registrato) io->LoadListaSlots();
                              io->setEnabled(true);
                              io->activateWindow();
                          },
                          c_.zone, c_.schermo},
                         this);
    DisposizioneFinestre::PossiediDa(*slot_, *this);
    slot_->show();
}

// Setting the text fires textChanged again, and the second pass finds four characters and stops. A
// pasted 12345 ends as 1234.
void FrmImpPeriferiche::CodiceUso_Change() {
    const QString testo = ui_->CodiceUso->text();
    if (testo.size() > LunghezzaCodiceUso) ui_->CodiceUso->setText(testo.left(LunghezzaCodiceUso));
}

// Pads with zeros on the left: 7 becomes 0007 and an empty field 0000.
void FrmImpPeriferiche::CodiceUso_LostFocus() {
    const QString testo = ui_->CodiceUso->text();
    if (testo.size() < LunghezzaCodiceUso) ui_->CodiceUso->setText(testo.rightJustified(LunghezzaCodiceUso, QLatin1Char('0')));
}

bool FrmImpPeriferiche::eventFilter(QObject* o, QEvent* e) {
    if (o == ui_->CodiceUso && e->type() == QEvent::FocusOut) CodiceUso_LostFocus();
    return QDialog::eventFilter(o, e);
}

void FrmImpPeriferiche::AggiungiSensoreButton_Click() {
    if (!ui_->AggiungiSensoreButton->isEnabled() || numerazione_) return;
    if (!c_.modifica.AggiungiSensore()) return;
    setEnabled(false);
    QPointer<FrmImpPeriferiche> io(this);
    numerazione_ = new FrmNmSensore(c_.modifica, c_.zone, [io] {
        if (!io) return;
        io->setEnabled(true);
        io->activateWindow();
    }, this);
    DisposizioneFinestre::PossiediDa(*numerazione_, *this);
    numerazione_->show();
}

void FrmImpPeriferiche::ApriSensoreButton_Click() {
    // A double click in the list comes here without passing through the button, so the button's
    // state is checked again.
    if (!ui_->ApriSensoreButton->isEnabled()) return;
    const int riga = ui_->ListaSensori->currentRow();
    const std::vector<RigaLista>& righe = c_.modifica.ListaSensori();
    if (riga < 0 || riga >= int(righe.size())) return;
    // Both values must be set before apriZona, which names no sensor when it asks for the window.
    c_.modifica.SensoreCorrente = righe[size_t(riga)].dato;
    c_.modifica.SensoreNuovo = 0;
    apriZona();
}

// The window is disabled before the zone window is asked for, so a callback that came during
// MostraZona would still leave it enabled at the end.
void FrmImpPeriferiche::apriZona() {
    setEnabled(false);
    QPointer<FrmImpPeriferiche> io(this);
    auto riabilita = [io] {
        if (!io) return;
        io->setEnabled(true);
        io->activateWindow();
    };
    // When the zone window is not shown no callback is to be expected, and without enabling it
    // here this window would stay locked.
    if (!c_.zone || !c_.zone->MostraZona(FinestraZona::frmSens, riabilita)) {
        RegErrore(0, 0, -1, QStringLiteral("error FrmImpPeriferiche: the zone window cannot be shown"));
        setEnabled(true);
    }
}

void FrmImpPeriferiche::CancellaSensoreButton_Click() {
    // After a deletion no row stays current, so a repeated click does not take another sensor with
    // it.
    if (c_.modifica.CancellaSensore(ui_->ListaSensori->currentRow())) ui_->ListaSensori->setCurrentRow(-1);
}

void FrmImpPeriferiche::SaveImpPeriferica(Periferica& P) {
    Passi p(QStringLiteral("error SaveImpPeriferica"));
    Ui::FrmImpPeriferiche& u = *ui_;
    // The code as leaving its field leaves it: the store button takes the focus first.
    CodiceUso_LostFocus();
    p.passo([&] {
        P.ServId = c_.modifica.ServIdProprio();
        P.Descrizione = u.Descrizione->text();
        P.Breve = u.Breve->text();
        P.Locazione = u.Locazione->text();
        P.Note = u.Note->toPlainText();
    });
    p.passo([&] {
        P.Telecomandi = u.Telec->isChecked() ? -1 : 0;
        P.AbilitaReleCentrale1 = u.AbilitaReleCentrale1->isChecked() ? -1 : 0;
        P.AbilitaReleCentrale2 = u.AbilitaReleCentrale2->isChecked() ? -1 : 0;
        P.IngressiAusiliari = u.IngressiAusiliari->isChecked() ? -1 : 0;
    });
    p.passo([&] { P.CodUso = u.CodiceUso->text(); });
    p.passo([&] {
        const int16_t k = tipoScelto();
        if (k < 0) {
            p.errore(380);
            return;
        }
        P.Tipo = k;
    });
    p.passo([&] {
        // Sector 0 mirrors the panel itself. It is filled last because it reads the description,
        // code and kind set by the steps above. It is active (-1) for a panel without sectors and
        // inactive (0) for one with them.
        Settore& zero = P.Settore[0];
        zero.Descrizione = P.Descrizione;
        zero.CodUso = P.CodUso;
        zero.Note = P.Note;
        zero.Attivo = IsCentraleASettori(P.Tipo) ? 0 : -1;
        zero.MappaTop = P.MappaTop;
        zero.MappaLeft = P.MappaLeft;
    });
}

// The fields go into the buffer before Registra is called. NonRegistrata keeps the window open;
// SenzaTimbro and Incompleta warn and then close it as a full store does, passing true to the
// list.
void FrmImpPeriferiche::RegistraPerButton_Click() {
    if (chiudendo_) return;
    ModificaPeriferica& m = c_.modifica;
    SaveImpPeriferica(m.PerInModifica);
    switch (m.Registra()) {
    case EsitoRegistrazione::NonRegistrata:
        // Nothing was stored: the window stays, with what the operator typed.
        avvisa(TestoNonRegistrata);
        return;
    case EsitoRegistrazione::SenzaTimbro: avvisa(TestoSenzaTimbro); break;
    case EsitoRegistrazione::Incompleta: avvisa(TestoIncompleta); break;
    case EsitoRegistrazione::Registrata: break;
    }
    chiudi(true);
}

void FrmImpPeriferiche::ChiudiPerButton_Click() { chiudi(false); }

// chiudendo_ stops a second entry while the other windows and the list are being called, and is
// cleared at the end because the same window can be opened again. The further windows are closed
// before the hiding: FormSlot, for one, calls back as it closes and so enables this window for its
// next use.
void FrmImpPeriferiche::chiudi(bool apriPer) {
    if (chiudendo_) return;
    chiudendo_ = true;
    if (numerazione_) numerazione_->close();
    if (settori_) settori_->close();
    if (ausiliari_) ausiliari_->close();
    if (slot_) slot_->close();
    c_.lista.RiabilitaLPeriferiche(apriPer);
    hide();
    chiudendo_ = false;
}

void FrmImpPeriferiche::closeEvent(QCloseEvent* e) {
    // Closed from its title bar: as the close button, so the list window is enabled again.
    chiudi(false);
    e->accept();
}

// Takes a text number and not the text; the title is the caption of this window.
void FrmImpPeriferiche::avvisa(int16_t testo) {
    DisposizioneFinestre::Avviso(avviso_, *this, QStringLiteral("AvvisoRegistrazione"), Testi::istanza().Testo(133),
                                 Testi::istanza().Testo(testo));
}

} // namespace korb
