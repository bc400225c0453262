/*
 * Connects the main window's menu items, toolbar keys and receiver pictures to what they open.
 * voce pairs an action with its window in voci_, and AggiornaVoci enables each paired action from
 * two sources: the window's registration and negate_, the set of actions denied by the operator's
 * rights. ApplicaDiritti rebuilds that set, while the registry's cambiata callback repeats the
 * update when registrations change. Registered windows open through mostra, or through
 * disabilitaEMostra when the main window has to be blocked meanwhile.
 */
#include "app/MenuPrincipale.h"

#include "app/frmbase.h"
#include "base/RegErrore.h"
#include "base/StatoPostazione.h"
#include "lines/AccessoLinee.h"
#include "operators/TabelleDiritti.h"
#include "platform/Testi.h"
#include "ui_frmbase.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <QMouseEvent>
#include <QWidget>
#include <optional>

namespace korb {

namespace {

// The link component that serves the lines of a kind, for the DEBUG items; none for the others.
std::optional<ComponenteDebug> ComponenteDelTipo(TipoLinea t) {
    // Four kinds share the network link, so a line of one of them is enough for its DEBUG window.
    switch (t) {
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TER:
    case TipoLinea::MON: return ComponenteDebug::LinkRete;
    case TipoLinea::TLV: return ComponenteDebug::LinkTalvane;
    case TipoLinea::DIR: return ComponenteDebug::LinkDiretto;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::PAD:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

MenuPrincipale::MenuPrincipale(Collegamenti c)
    : f_(c.finestra), r_(c.registro), s_(c.servizi), linee_(c.linee), stato_(c.stato) {
    Ui::frmbase& u = f_.ui();
    // For actions without a window in the registry: they stay out of voci_, so registrations do
    // not affect them.
    auto azione = [this](QAction* a, auto&& fatto) { connect(a, &QAction::triggered, this, fatto); };
    using F = FinestraMenu;

    voce(u.mnuImpostaPeriferiche, F::FrmLPeriferiche, [this] { disabilitaEMostra(F::FrmLPeriferiche); });
    // The order is set before the window is shown, so the listing can read it on opening. The
    // operator listings use the same flag, which is why each of the four items sets it anew.
    voce(u.mnuElPerAlfabetico, F::FrmElPeriferiche, [this] { OrdineAlfabetico = true; disabilitaEMostra(F::FrmElPeriferiche); });
    voce(u.mnuElPerCodice, F::FrmElPeriferiche, [this] { OrdineAlfabetico = false; disabilitaEMostra(F::FrmElPeriferiche); });
    voce(u.mnuImpostaOperatori, F::FrmLOperatori, [this] { disabilitaEMostra(F::FrmLOperatori); });
    voce(u.mnuElOpAlfabetico, F::FrmElOperatori, [this] { OrdineAlfabetico = true; disabilitaEMostra(F::FrmElOperatori); });
    voce(u.mnuElOpCodice, F::FrmElOperatori, [this] { OrdineAlfabetico = false; disabilitaEMostra(F::FrmElOperatori); });
    voce(u.relaymnu, F::FrmLRelay, [this] { disabilitaEMostra(F::FrmLRelay); });
    voce(u.VideoCameramnu, F::FrmLVideoCamera, [this] { disabilitaEMostra(F::FrmLVideoCamera); });
    voce(u.VideoTapeMnu, F::FrmLVideoTape, [this] { disabilitaEMostra(F::FrmLVideoTape); });
    // The main map editor in edit mode; it loads this server's panels when it is shown.
    voce(u.Mappamnu, F::MappaPerifericheEdit, [this] {
        // Tested before the flag is set, so edit mode is not switched on for a window that is not
        // registered.
        if (!r_.Registrata(F::MappaPerifericheEdit)) return;
        stato_.ModificaMappaServer = true;
        mostra(F::MappaPerifericheEdit);
    });
    voce(u.mnuEventi, F::frmEventi, [this] { disabilitaEMostra(F::frmEventi); });
    voce(u.mnuImpostaSensori, F::FrmTipiSensori, [this] { disabilitaEMostra(F::FrmTipiSensori); });
    // The extra name is passed to RegErrore if the registered window cannot be shown; items
    // without one fail silently.
    voce(u.mnuMappaIcone, F::IconeMappa, [this] { disabilitaEMostra(F::IconeMappa, "MappaIcone"); });
    voce(u.mnuMappaPannello, F::IconePannello, [this] { disabilitaEMostra(F::IconePannello, "mnuMappaPannello"); });
    voce(u.mnurelayicone, F::FrIconeRelay, [this] { disabilitaEMostra(F::FrIconeRelay, "mnurelayicone"); });
    voce(u.MnuDimensione, F::IconeDimensione, [this] { disabilitaEMostra(F::IconeDimensione); });
    voce(u.mnuImpostaStampanti, F::ImpostaStampanti, [this] { mostra(F::ImpostaStampanti); });
    voce(u.mnuTerminali, F::frmTerminali, [this] { disabilitaEMostra(F::frmTerminali); });
    voce(u.MnuCollegamento, F::frmcollega, [this] { disabilitaEMostra(F::frmcollega); });
    voce(u.mnuricezione, F::FrmRicezione, [this] { mostra(F::FrmRicezione); });
    voce(u.LedMnu, F::FrmPannelloRelay, [this] { mostra(F::FrmPannelloRelay); });
    voce(u.mnuPannello, F::FrmPannello, [this] { mostra(F::FrmPannello); });
    voce(u.MnuRicerca, F::FrmArchivio, [this] { disabilitaEMostra(F::FrmArchivio); });
    voce(u.MnuVerbali, F::FrmVerbale, [this] { disabilitaEMostra(F::FrmVerbale); });
    voce(u.mnuArchAuto, F::ArchAuto, [this] { disabilitaEMostra(F::ArchAuto); });
    // The item only asks the question; nothing is deleted here.
    azione(u.mnuCancellaEventi, [this] {
        s_.Conferma(AzioneCancellaEventi, Testi::istanza().Testo(TestoCancellaEventi), QString());
    });
    // Operator change: log-out, then the log-in window.
    voce(u.mnuPassword, F::frmpassw, [this] { mostra(F::frmpassw); });
    azione(u.mnuUscita, [this] { s_.Conferma(AzioneUscita, Testi::istanza().Testo(TestoUscita), QString()); });
    // Closing the main window is the exit item; while the window is disabled (a window of its
    // own is open, or the exit already runs) it is nothing.
    f_.allaChiusura = [this, u = &u] {
        // Triggering the menu item gives the close button the same confirmation. The captured
        // pointer is that of the window's Ui object, so it stays valid after the constructor ends.
        if (f_.isEnabled()) u->mnuUscita->trigger();
    };
    azione(u.mnuhelp, [this] { s_.MostraGuida(); });
    voce(u.mnuinfo, F::FrmInfo, [this] { disabilitaEMostra(F::FrmInfo); });
    voce(u.PADmnuMonitor, F::FRMPAD, [this] { mostra(F::FRMPAD); });

    azione(u.mnuDebugTCPIP, [this] { MostraDebug(ComponenteDebug::LinkRete); });
    azione(u.mnuDebugTalvane, [this] { MostraDebug(ComponenteDebug::LinkTalvane); });
    azione(u.mnuDebugDiretto, [this] { MostraDebug(ComponenteDebug::LinkDiretto); });
    // The video client's window, when a camera line exists.
    voce(u.mnuDebugDSL, F::DebugVideo, [this] {
        if (!r_.Registrata(F::DebugVideo)) return;
        for (TipoLinea t : linee_.TipiLinee())
            if (t == TipoLinea::TLC) {
                mostra(F::DebugVideo);
                // One line of this kind is enough, and returning keeps further ones from showing
                // the window again.
                return;
            }
    });
    voce(u.mnusimula, F::SimulaEventi, [this] { mostra(F::SimulaEventi); });

    // The clearing of the events archive stays out of reach; the DEBUG menu appears only for
    // the debug password at log-in; the items of devices and line kinds appear when the
    // subsystems that find them show them.
    u.mnuCancellaEventi->setVisible(false);
    u.mnuCancellaEventi->setEnabled(false);
    u.mnuDebug->menuAction()->setVisible(false);
    for (QAction* a : {u.relaymnu, u.VideoCameramnu, u.VideoTapeMnu, u.LedMnu, u.mnuTerminali}) a->setVisible(false);

    // Toolbar: keys "a" to "i" and "h".
    voce(u.Toolbar1_a, F::FrmLOperatori, [u = &u] { u->mnuImpostaOperatori->trigger(); });
    voce(u.Toolbar1_b, F::FrmLPeriferiche, [this] { mostra(F::FrmLPeriferiche); });   // the main window stays usable
    voce(u.Toolbar1_c, F::frmpassw, [this] { mostra(F::frmpassw); });
    voce(u.Toolbar1_d, F::MappaPerifericheEdit, [this] { mostra(F::MappaPerifericheEdit); });   // without edit mode
    voce(u.Toolbar1_e, F::FrmRicezione, [this] { mostra(F::FrmRicezione); });
    voce(u.Toolbar1_f, F::FrmArchivio, [this] { disabilitaEMostra(F::FrmArchivio); });
    voce(u.Toolbar1_g, F::FrmPannello, [this] { mostra(F::FrmPannello); });
    voce(u.Toolbar1_t, F::FrmPannelloTelecamere, [this] { mostra(F::FrmPannelloTelecamere); });
    voce(u.Toolbar1_i, F::FrmWalkTest, [this] { disabilitaEMostra(F::FrmWalkTest); });
    azione(u.Toolbar1_h, [this] { s_.MostraGuida(); });

    // The receiver pictures have no action to connect, so their mouse presses are caught in
    // eventFilter. They are numbered from 1.
    for (int n = 1; n <= frmbase::NumRicevitori; ++n) f_.ImgRicevitore(n)->installEventFilter(this);

    r_.cambiata = [this] { AggiornaVoci(); };
    // The callback reports only changes from now on, so registrations already made are applied
    // here.
    AggiornaVoci();
}

// Both callbacks hold this object's address and must not outlive it. The registry and the main
// window therefore have to exist still at this point; Qt removes the event filters by itself.
MenuPrincipale::~MenuPrincipale() {
    r_.cambiata = nullptr;
    f_.allaChiusura = nullptr;
}

// Several actions may name the same window, as the two panel listings do. With this object as the
// connection's context, Qt drops the connection when the object is destroyed.
void MenuPrincipale::voce(QAction* a, FinestraMenu f, std::function<void()> azione) {
    voci_.emplace_back(a, f);
    connect(a, &QAction::triggered, this, std::move(azione));
}

void MenuPrincipale::AggiornaVoci() {
    // Both conditions must hold. Because negate_ is kept between calls, a window registered after
    // log-in does not bring back an item that the operator's rights deny.
    for (const auto& [a, f] : voci_) a->setEnabled(r_.Registrata(f) && !negate_.count(a));
    Ui::frmbase& u = f_.ui();
    const std::pair<QAction*, ComponenteDebug> componenti[] = {
        {u.mnuDebugTCPIP, ComponenteDebug::LinkRete},
        {u.mnuDebugTalvane, ComponenteDebug::LinkTalvane},
        {u.mnuDebugDiretto, ComponenteDebug::LinkDiretto},
    };
    // These items have no entry in voci_; the presence of their link component decides.
    for (const auto& [a, c] : componenti) a->setEnabled(linee_.ComponentePresente(c));
}

void MenuPrincipale::ApplicaDiritti(const std::array<bool, NumDirittiAccesso>& diritti, bool debug) {
    Ui::frmbase& u = f_.ui();
    // Emptied first, so that denials of the previous operator do not carry over to the next.
    negate_.clear();
    // Collects each action found under a right, granted or not, so that one without a window can
    // also be enabled again when its right is granted.
    std::set<QAction*> governate;
    const QList<QAction*> pulsanti = u.Toolbar1->actions();
    for (const DirittoAccessoVoce& d : DirittiAccesso) {
        // The array access is unchecked, so the table's diritto values must stay below
        // NumDirittiAccesso.
        const bool concesso = diritti[size_t(d.diritto)];
        std::vector<QAction*> azioni;
        for (std::string_view nome : d.voci) {
            if (nome.empty()) continue;
            // A string_view need not end in a zero, so its length is passed along.
            const QString n = QString::fromLatin1(nome.data(), qsizetype(nome.size()));
            // Names are matched against Qt object names, first as actions and then as menus, which
            // are governed through their menuAction. A name that matches neither is passed over.
            if (QAction* a = f_.findChild<QAction*>(n)) azioni.push_back(a);
            else if (QMenu* m = f_.findChild<QMenu*>(n)) azioni.push_back(m->menuAction());
        }
        // The position counts from 1, so 3 takes pulsanti[2], and 0 or a number past the end adds
        // nothing. Separators in a toolbar are actions too and take a place in this count.
        if (d.bottone >= 1 && d.bottone <= pulsanti.size()) azioni.push_back(pulsanti[d.bottone - 1]);
        for (QAction* a : azioni) {
            governate.insert(a);
            // One refusal is enough: an action listed under two rights stays denied even when the
            // other right is granted.
            if (!concesso) negate_.insert(a);
        }
    }
    // The items that open a window follow their registration too; the others their right alone.
    for (QAction* a : governate) {
        const auto v = std::find_if(voci_.begin(), voci_.end(), [a](const auto& p) { return p.first == a; });
        if (v == voci_.end()) a->setEnabled(!negate_.count(a));
    }
    // Runs after the loop because it reads the finished negate_.
    AggiornaVoci();
    u.mnuDebug->menuAction()->setVisible(debug);
}

void MenuPrincipale::mostra(FinestraMenu f) { r_.Mostra(f); }

void MenuPrincipale::disabilitaEMostra(FinestraMenu f, const char* registro) {
    // Leaves before anything is disabled. Past this point, a window that opens has the duty to
    // enable the main window again when it closes, as FrmInfo does.
    if (!r_.Registrata(f)) return;
    f_.setEnabled(false);
    if (r_.Mostra(f)) return;
    // A window that could not be shown would leave the main window disabled for good.
    f_.setEnabled(true);
    if (registro) RegErrore(0, 0, -1, QString::fromLatin1(registro));
}

void MenuPrincipale::ImgRicevitore_Click(int n) {
    if (n < 1 || n > frmbase::NumRicevitori || !r_.Registrata(FinestraMenu::FrmConnessi)) return;
    // Stored before the window is shown, so that it can read which receiver was clicked. The check
    // above keeps the value between 1 and NumRicevitori.
    LineaConnessi = int16_t(n);
    disabilitaEMostra(FinestraMenu::FrmConnessi);
}

void MenuPrincipale::MostraDebug(ComponenteDebug c) {
    // The component alone is not enough: the loop below also wants a line of a kind it serves. It
    // stops at the first match, so three TCP lines show the window once.
    if (!linee_.ComponentePresente(c)) return;
    for (TipoLinea t : linee_.TipiLinee())
        if (ComponenteDelTipo(t) == c) {
            // A component may give no window, in which case nothing is shown.
            if (QWidget* w = linee_.FinestraDebug(c)) {
                r_.disposizione.Possiedi(*w);
                w->show();
                w->raise();
            }
            return;
        }
}

bool MenuPrincipale::eventFilter(QObject* o, QEvent* e) {
    // The type is tested before the cast, which is valid only for mouse events. Other buttons and
    // other events go on to the base class.
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        for (int n = 1; n <= frmbase::NumRicevitori; ++n)
            if (o == f_.ImgRicevitore(n)) {
                ImgRicevitore_Click(n);
                // Consumes the press, so the picture itself does not receive it.
                return true;
            }
    return QObject::eventFilter(o, e);
}

} // namespace korb
