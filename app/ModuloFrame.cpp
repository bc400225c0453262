/*
 * Implements, over one main window, what the menus, lines, confirmation dialog and operator
 * session ask of the application frame. Collega stores the references to the other modules and
 * must come first, because most methods read them without a check. CreaMenu then supplies the main
 * window and builds the menus. Calls that touch only the window or its menus do nothing until
 * then, and are not replayed later. The confirmation dialog and the information window are built
 * on first use and kept, and menu items, deletions and data sheet printing share that one dialog.
 */
#include "app/ModuloFrame.h"

#include "app/FrmInfo.h"
#include "app/IconeBarra.h"
#include "app/frmbase.h"
#include "base/ModuloBase.h"
#include "base/RegErrore.h"
#include "base/RegistroFinestre.h"
#include "base/NomiEventi.h"
#include "base/ServiziDiritti.h"
#include "base/StatoPostazione.h"
#include "lines/ModuloLinee.h"
#include "platform/Stampa.h"
#include "ui_frmbase.h"

#include <QDesktopServices>
#include <QLabel>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

namespace korb {


ModuloFrame::ModuloFrame() = default;
// Defined here because the header only forward-declares FrmInfo, and unique_ptr needs the complete
// type to delete it.
ModuloFrame::~ModuloFrame() = default;

void ModuloFrame::Collega(Collegamenti c) {
    c_.emplace(std::move(c));
    RegistroFinestre& r = c_->registro;
    r.Registra(FinestraMenu::FrmInfo, {[this] {
                                           Info().Mostra();
                                           return true;
                                       }});
    // The print component's own window, with the operator's right 6.
    r.Registra(FinestraMenu::ImpostaStampanti, {[this] {
                                                    // The right is read each time the window is opened,
                                                    // not at registration, so a change of operator takes
                                                    // effect at once. It is passed as -1 when granted
                                                    // and 0 when not.
                                                    Stampa::istanza().ImpostaStampanti(
                                                        c_->diritti.DirittoAccesso(diritti::ImpostaStampanti) ? -1 : 0,
                                                        [this](QWidget& w) { c_->registro.disposizione.Possiedi(w); });
                                                    return true;
                                                }});
}

void ModuloFrame::CreaMenu(frmbase& finestra) {
    finestra_ = &finestra;
    menu_ = std::make_unique<MenuPrincipale>(MenuPrincipale::Collegamenti{finestra, c_->registro, *this, c_->linee, c_->stato});
}

void ModuloFrame::NascondiMenuPAD() {
    // A menu in the menu bar is hidden through its action; hiding the QMenu itself would leave the
    // title in the bar.
    if (finestra_) finestra_->ui().PADmnu->menuAction()->setVisible(false);
}

// Only visibility changes here. A later MostraMenuTerminali would bring mnuTerminali back, so this
// has to run after it.
void ModuloFrame::NascondiVociRiservate() {
    if (!finestra_) return;
    Ui::frmbase& u = finestra_->ui();
    for (QAction* a : {u.MnuCollegamenti->menuAction(), u.mnuTerminali, u.mnuImpostaPeriferiche, u.Mappamnu,
                       u.mnuImpostaOperatori, u.MnuIcone->menuAction(), u.mnuArchAuto, u.separatore2, u.separatore3})
        a->setVisible(false);
    // Toolbar positions 1, 2, 3, 4, 10 and 11: keys "a" and "b" with their separators, the
    // separator before key "f", and key "f" (odd positions are keys, even ones separators).
    const QList<QAction*> pulsanti = u.Toolbar1->actions();
    // Positions count from 1, so position 11 reads index 10. On a toolbar of 10 actions, 11 fails
    // the size test and is skipped, while 10 still hides index 9.
    for (int posizione : {1, 2, 3, 4, 10, 11})
        if (posizione <= pulsanti.size()) pulsanti[posizione - 1]->setVisible(false);
}

// The korb:: prefix is needed: the member FileGuida() would otherwise hide the free function of
// the same name.
void ModuloFrame::ImpostaGuida(int16_t lingua) { fileGuida_ = korb::FileGuida(c_->PercorsoConfig, lingua); }

FrmConferma::Collegamenti ModuloFrame::collegamentiConferma() {
    return {*this, c_->stato, c_->periferiche, c_->archivio, c_->linee, c_->operatore, c_->scheda};
}

FrmConferma& ModuloFrame::Conferma() {
    if (!conferma_) {
        conferma_ = std::make_unique<FrmConferma>(collegamentiConferma(), c_->base.schermo);
        // The operator asked for it: it stays above whatever an alarm raises until answered.
        c_->registro.disposizione.Domanda(*conferma_);
    }
    return *conferma_;
}

// Closes an open question first, then either ends the program now or hands over to EseguiUscita
// with the same links the dialog uses.
void ModuloFrame::RichiestaUscita(bool subito) {
    Passi p(QStringLiteral("RichiestaUscita"));
    // The exit does not wait for the operator: an open confirmation dialog goes.
    if (conferma_ && conferma_->aperto()) conferma_->AnnullaButton_Click();
    // Asked again while the deferred exit runs, or with no main tick to carry it out: the
    // program ends now, in the same order.
    if (c_->stato.ChiusuraInCorso || subito) {
        p.passo([&] { return c_->operatore.LogoutOperatore(); });
        p.registra();
        // Reached whatever the logout step returns, so a failed logout does not keep the program
        // running.
        Termina();
        return;
    }
    // On a false result the main window is disabled, so the operator can start nothing more from
    // its menus.
    if (!EseguiUscita(collegamentiConferma(), p)) p.passo([&] { AbilitaFinestra(Finestra::Principale, false); });
}

FrmInfo& ModuloFrame::Info() {
    if (!info_) {
        // The window gets finestra_ as it is at this first call, so CreaMenu must have run for it
        // to have the main window.
        info_ = std::make_unique<FrmInfo>(finestra_);
        c_->registro.disposizione.Possiedi(*info_);
    }
    return *info_;
}

void ModuloFrame::MostraMenuPAD() {
    if (finestra_) finestra_->ui().PADmnu->menuAction()->setVisible(true);
}

void ModuloFrame::MostraMenuTerminali() {
    if (finestra_) finestra_->ui().mnuTerminali->setVisible(true);
}

void ModuloFrame::MostraMenuRelay() {
    if (!finestra_) return;
    for (QAction* a : {finestra_->ui().relaymnu, finestra_->ui().LedMnu}) a->setVisible(true);
}

void ModuloFrame::IndicatoreRicevitore(int16_t linea, int16_t immagine) {
    if (finestra_) finestra_->ImpostaRicevitore(linea, immagine);
}

void ModuloFrame::MostraRicevitore(int16_t linea) {
    if (!finestra_) return;
    // The casts give the list a single element type; a line without a picture or label yields null
    // and is skipped.
    for (QWidget* w : {static_cast<QWidget*>(finestra_->ImgRicevitore(linea)), static_cast<QWidget*>(finestra_->LblRicevitore(linea))})
        if (w) w->setVisible(true);
}

// The main window itself; the other callers are windows of the registry.
void ModuloFrame::AbilitaFinestra(Finestra f, bool abilita) {
    switch (f) {
    case Finestra::Principale:
        if (finestra_) finestra_->setEnabled(abilita);
        break;
    case Finestra::ListaPeriferiche: c_->registro.Abilita(FinestraMenu::FrmLPeriferiche, abilita); break;
    case Finestra::ElencoOperatori: c_->registro.Abilita(FinestraMenu::FrmElOperatori, abilita); break;
    case Finestra::ElencoPeriferiche: c_->registro.Abilita(FinestraMenu::FrmElPeriferiche, abilita); break;
    case Finestra::Nessuna: break;
    }
}

void ModuloFrame::Termina() {
    // Calling an empty std::function would throw, hence the test.
    if (c_->termina) c_->termina();
}

void ModuloFrame::Conferma(int16_t azione, const QString& messaggio, const QString& cosa) {
    Conferma().Chiedi(azione, messaggio, cosa);
}

void ModuloFrame::ConfermaCancellazione(const QString& messaggio, const QString& cosa) {
    FrmConferma& c = Conferma();
    if (c.aperto()) return;   // the dialog asks one thing at a time
    c.Chiedi(FrmConferma::EliminaPeriferica, messaggio, cosa);
}

void ModuloFrame::ConfermaStampaScheda(int16_t ServId, int16_t CodPeriferica, const QString& messaggio, const QString& cosa) {
    FrmConferma& c = Conferma();
    if (c.aperto()) return;   // the dialog asks one thing at a time
    // Set after the test above, so a question already open keeps its own values, and before
    // Chiedi, so they are in place when the question is asked.
    c.StampaServId = QString::number(ServId);
    c.StampaCodPeriferica = QString::number(CodPeriferica);
    c.Chiedi(FrmConferma::StampaPeriferica, messaggio, cosa);
}

void ModuloFrame::MostraBanner(const QString& testo, const QString& font) {
    if (!finestra_) return;
    QLabel* l = finestra_->ui().PanelOra;
    // Works on a copy of the label's font so that only the family changes and size and weight
    // stay.
    QFont f = l->font();
    f.setFamily(font);
    l->setFont(f);
    l->setText(testo);
}

void ModuloFrame::ApplicaDiritti(const std::array<bool, NumDirittiAccesso>& diritti, bool debug) {
    // Rights that arrive before the menus exist are dropped, so they must be applied again after
    // CreaMenu.
    if (menu_) menu_->ApplicaDiritti(diritti, debug);
}

void ModuloFrame::MostraGuida() {
    if (QFile::exists(fileGuida_))
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileGuida_));
    else
        RegErrore(0, 0, 53, QStringLiteral("mnuhelp: %1").arg(fileGuida_));
}

void ModuloFrame::ImmagineWalkTest(bool inCorso) {
    if (!finestra_) return;
    finestra_->ui().Toolbar1_i->setIcon(inCorso ? IconaWalkTestInCorso() : IconaBarra(QLatin1Char('i')));
}

} // namespace korb
