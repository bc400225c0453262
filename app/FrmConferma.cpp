#include "app/FrmConferma.h"

#include "base/RegErrore.h"
#include "base/Schermo.h"
#include "platform/Numeri.h"
#include "platform/Testi.h"
#include "ui_FrmConferma.h"

namespace korb {

namespace {

// A number kept as text by a caller, within 1..massimo; 0 when it is not one.
int16_t NumeroDaTesto(const QString& testo, int massimo) {
    const int64_t v = Val(testo);
    return v >= 1 && v <= massimo ? int16_t(v) : int16_t(0);
}

} // namespace

bool EseguiUscita(ServiziConferma& s, Passi& p) {
    if (s.PresenzaPAD() || s.PresenzaRete()) {
        p.passo([&] { s.AvviaChiusuraDifferita(); });
        if (s.PresenzaRete()) p.passo([&] { s.FermaLinkRete(); });
        return false;
    }
    p.passo([&] { return s.LogoutOperatore(); });
    p.registra();
    s.Termina();
    return true;
}

FrmConferma::FrmConferma(ServiziConferma& servizi, const Schermo& schermo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      servizi_(servizi), schermo_(schermo), ui_(std::make_unique<Ui::FrmConferma>()) {
    ui_->setupUi(this);
    setModal(false);
    connect(ui_->ContinuaButton, &QPushButton::clicked, this, [this] { ContinuaButton_Click(); });
    connect(ui_->AnnullaButton, &QPushButton::clicked, this, [this] { AnnullaButton_Click(); });
}

FrmConferma::~FrmConferma() = default;

ServiziConferma::Finestra FrmConferma::Chiamante(int16_t azione) {
    using F = ServiziConferma::Finestra;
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
        adjustSize();
        schermo_.CentraSuSchermo(*this);
    });
    aperto_ = true;
    p.passo([&] { servizi_.ImpostaNessunDialogo(false); });
    p.passo([&] { AbilitaChiamante(false); });
    show();
    raise();
    activateWindow();
}

void FrmConferma::ContinuaButton_Click() {
    if (!aperto_) return;
    Passi p(QStringLiteral("FrmConferma:ContinuaButton"));
    Esegui(p);
}

void FrmConferma::Esegui(Passi& p) {
    using F = ServiziConferma::Finestra;
    ServiziConferma& s = servizi_;
    switch (AzioneConferma) {
    case EliminaPeriferica: {
        const int16_t cod = s.PerifericaSelezionata();
        if (cod >= 0) {
            const int16_t servId = s.ServIdProprio();
            p.passo([&] { s.RemPerDaListaPeriferiche(cod); });
            p.passo([&] { return s.DelPeriferica(servId, cod); });
            p.passo([&] { return s.DelPerifericaLinks(servId, cod); });
            p.passo([&] { s.TogliPerDaSeriale(servId, cod); });
            p.passo([&] { return s.CancellaDaListaTotale(servId, cod); });
        }
        p.passo([&] { s.AbilitaFinestra(F::ListaPeriferiche, true); });
        break;
    }
    case CancellaEventi:
        p.passo([&] { return s.CancellaArchivioEventi(); });
        p.passo([&] { s.AbilitaFinestra(F::Principale, true); });
        break;
    case Uscita:
        // Deferred: the main window stays disabled until the main tick ends the program.
        if (EseguiUscita(s, p)) return;   // the program has ended
        break;
    case StampaOperatore:
        p.passo([&] { s.AbilitaFinestra(F::ElencoOperatori, true); });
        p.passo([&] { return s.StampaOperatore(); });
        break;
    case StampaPeriferica: {
        p.passo([&] { s.AbilitaFinestra(F::ElencoPeriferiche, true); });
        const int16_t servId = NumeroDaTesto(StampaServId, 99);
        const int16_t cod = NumeroDaTesto(StampaCodPeriferica, 999);
        if (servId == 0 || cod == 0)
            p.errore(Esito::errore(codici::ImpostazioniNonValide,
                                   QStringLiteral("panel %1-%2").arg(StampaServId, StampaCodPeriferica)));
        else
            p.passo([&] { return s.StampaSchedaPeriferica(servId, cod); });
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
    const ServiziConferma::Finestra f = Chiamante(AzioneConferma);
    if (f != ServiziConferma::Finestra::Nessuna) servizi_.AbilitaFinestra(f, abilita);
}

void FrmConferma::reject() { AnnullaButton_Click(); }

void FrmConferma::Chiudi() {
    aperto_ = false;
    hide();
    servizi_.ImpostaNessunDialogo(true);
}

} // namespace korb
