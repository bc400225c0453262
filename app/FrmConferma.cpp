/*
 * Puts a question to the operator and carries out the action on Continue. Chiedi stores the action
 * and its texts, then Mostra opens the dialog and disables the caller; Continue runs Esegui, while
 * Cancel and reject just enable the caller again. AzioneConferma picks both the window disabled at
 * opening and the work done on Continue, and aperto_ lets the buttons act only while the dialog is
 * open.
 */
#include "app/FrmConferma.h"

#include "archive/LavoriArchivio.h"
#include "base/DisposizioneFinestre.h"
#include "base/RegErrore.h"
#include "base/Schermo.h"
#include "base/ServiziDiritti.h"
#include "base/StatoPostazione.h"
#include "lines/AccessoLinee.h"
#include "peripherals/ConfermePeriferiche.h"
#include "platform/Numeri.h"
#include "platform/Testi.h"
#include "ui_FrmConferma.h"

#include <QMessageBox>

namespace korb {

namespace {

// A number kept as text by a caller, within 1..massimo; 0 when it is not one.
int16_t NumeroDaTesto(const QString& testo, int massimo) {
    // The range is tested on the 64-bit value before narrowing: with massimo 999, a value of 65540
    // gives 0 instead of wrapping to 4.
    const int64_t v = Val(testo);
    return v >= 1 && v <= massimo ? int16_t(v) : int16_t(0);
}

} // namespace

bool EseguiUscita(const FrmConferma::Collegamenti& c, Passi& p) {
    if (c.stato.PresenzaPAD || c.linee.PresenzaRete()) {
        c.stato.ChiusuraInCorso = true;
        // A PAD alone also defers the exit, but only network lines have a link to stop.
        if (c.linee.PresenzaRete()) p.passo([&] { c.linee.FermaLinkRete(); });
        return false;
    }
    p.passo([&] { return c.operatore.LogoutOperatore(); });
    // Termina ends the program at once, so the steps gathered in p are registered before it.
    p.registra();
    c.finestre.Termina();
    return true;
}

FrmConferma::FrmConferma(Collegamenti c, const Schermo& schermo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      c_(c), schermo_(schermo), ui_(std::make_unique<Ui::FrmConferma>()) {
    ui_->setupUi(this);
    // Only the calling window is blocked, by AbilitaChiamante; the event loop goes on serving the
    // others.
    setModal(false);
    connect(ui_->ContinuaButton, &QPushButton::clicked, this, [this] { ContinuaButton_Click(); });
    connect(ui_->AnnullaButton, &QPushButton::clicked, this, [this] { AnnullaButton_Click(); });
}

// Defined here because unique_ptr needs the complete Ui::FrmConferma, which the header only
// declares.
FrmConferma::~FrmConferma() = default;

// Esegui names the same windows itself, so a new action with a caller has to be added in both
// places.
FinestreConferma::Finestra FrmConferma::Chiamante(int16_t azione) {
    using F = FinestreConferma::Finestra;
    switch (azione) {
    case EliminaPeriferica: return F::ListaPeriferiche;
    case CancellaEventi:
    case Uscita: return F::Principale;
    case StampaOperatore: return F::ElencoOperatori;
    case StampaPeriferica: return F::ElencoPeriferiche;
    default: return F::Nessuna;
    }
}

void FrmConferma::Chiedi(int16_t azione, const QString& messaggio, const QString& cosa) {
    AzioneConferma = azione;
    ui_->LabelMessaggio->setText(messaggio);
    ui_->LabelCosa->setText(cosa);
    Mostra();
}

void FrmConferma::Mostra() {
    if (aperto_) {   // already open: only brought to the front
        raise();
        return;
    }
    Passi p(QStringLiteral("FrmConferma:Load"));
    p.passo([&] {
        const Testi& t = Testi::istanza();
        ui_->ContinuaButton->setText(t.Testo(16));
        ui_->AnnullaButton->setText(t.Testo(17));
        for (QWidget* w : {static_cast<QWidget*>(ui_->ContinuaButton), static_cast<QWidget*>(ui_->AnnullaButton),
                           static_cast<QWidget*>(ui_->LabelMessaggio), static_cast<QWidget*>(ui_->LabelCosa)}) {
            QFont f = w->font();
            f.setFamily(t.FontName());
            w->setFont(f);
        }
    });
    p.passo([&] {
        // Texts and font change the space needed, so the size is settled after them and before
        // centring.
        adjustSize();
        schermo_.CentraSuSchermo(*this);
    });
    aperto_ = true;
    c_.stato.NessunDialogo = false;
    p.passo([&] { AbilitaChiamante(false); });
    show();
    raise();
    activateWindow();
}

void FrmConferma::ContinuaButton_Click() {
    // A click that arrives after Chiudi is dropped, so one question cannot run its action twice.
    if (!aperto_) return;
    Passi p(QStringLiteral("FrmConferma:ContinuaButton"));
    Esegui(p);
}

void FrmConferma::Esegui(Passi& p) {
    using F = FinestreConferma::Finestra;
    ConfermePeriferiche& per = c_.periferiche;
    switch (AzioneConferma) {
    case EliminaPeriferica: {
        const int16_t cod = per.PerifericaSelezionata();
        if (cod >= 0) {
            // Read before the first removal, so the later steps do not depend on the selection
            // once the list has changed.
            const int16_t servId = per.ServIdProprio();
            p.passo([&] { per.RemPerDaListaPeriferiche(cod); });
            p.passo([&] { return per.DelPeriferica(servId, cod); });
            p.passo([&] { return per.DelPerifericaLinks(servId, cod); });
            p.passo([&] { per.TogliPerDaSeriale(servId, cod); });
            p.passo([&] { return per.CancellaDaListaTotale(servId, cod); });
        }
        p.passo([&] { c_.finestre.AbilitaFinestra(F::ListaPeriferiche, true); });
        break;
    }
    case CancellaEventi: {
        Esito e;
        // The result is kept in e as well as given to p, because the warning below needs its
        // description.
        p.passo([&] { return e = c_.archivio.CancellaArchivioEventi(); });
        p.passo([&] { c_.finestre.AbilitaFinestra(F::Principale, true); });
        // Nothing was deleted: the operator is told why.
        if (!e.ok()) p.passo([&] { Avvisa(Testi::istanza().Testo(TestoArchivioNonCancellato), e.descrizione); });
        break;
    }
    case Uscita:
        // Deferred: the main window stays disabled until the main tick ends the program.
        if (EseguiUscita(c_, p)) return;   // the program has ended
        break;
    case StampaOperatore:
        // Enabled first, so the caller's return to use does not depend on how the printing ends.
        p.passo([&] { c_.finestre.AbilitaFinestra(F::ElencoOperatori, true); });
        p.passo([&] { return c_.scheda.StampaOperatore(); });
        break;
    case StampaPeriferica: {
        p.passo([&] { c_.finestre.AbilitaFinestra(F::ElencoPeriferiche, true); });
        // With "7" and "1000" the server is 7 but the panel becomes 0, so an error is recorded and
        // nothing is printed.
        const int16_t servId = NumeroDaTesto(StampaServId, 99);
        const int16_t cod = NumeroDaTesto(StampaCodPeriferica, 999);
        if (servId == 0 || cod == 0)
            p.errore(Esito::errore(codici::ImpostazioniNonValide,
                                   QStringLiteral("panel %1-%2").arg(StampaServId, StampaCodPeriferica)));
        else
            p.passo([&] { return per.StampaSchedaPeriferica(servId, cod); });
        break;
    }
    default:
        break;
    }
    Chiudi();
}

void FrmConferma::AnnullaButton_Click() {
    if (!aperto_) return;
    Passi p(QStringLiteral("FrmConferma:AnnullaButton"));
    p.passo([&] { AbilitaChiamante(true); });
    Chiudi();
}

void FrmConferma::AbilitaChiamante(bool abilita) {
    const FinestreConferma::Finestra f = Chiamante(AzioneConferma);
    if (f != FinestreConferma::Finestra::Nessuna) c_.finestre.AbilitaFinestra(f, abilita);
}

// The base reject would only hide the dialog, leaving the caller disabled and aperto_ set.
void FrmConferma::reject() { AnnullaButton_Click(); }

void FrmConferma::Avvisa(const QString& testo, const QString& dettaglio) {
    // One warning at a time: the closed one deletes itself through WA_DeleteOnClose, and the
    // QPointer avviso_ then becomes null by itself.
    if (avviso_) avviso_->close();
    // The parent is the dialog's own parent, so the warning stays visible when Chiudi hides the
    // dialog.
    auto* m = new QMessageBox(QMessageBox::Warning, QStringLiteral("K-orb"), testo, QMessageBox::Ok, parentWidget());
    m->setObjectName(QStringLiteral("AvvisoConferma"));
    m->setAttribute(Qt::WA_DeleteOnClose);
    // Owned by the window that asked, the main window.
    if (DisposizioneFinestre* d = DisposizioneFinestre::Di(*this)) d->Possiedi(*m, DisposizioneFinestre::Posto::Centro);
    if (!dettaglio.isEmpty()) m->setInformativeText(dettaglio);
    m->setWindowModality(Qt::NonModal);
    m->show();
    avviso_ = m;
}

void FrmConferma::Chiudi() {
    aperto_ = false;
    hide();
    c_.stato.NessunDialogo = true;
}

} // namespace korb
