#include "app/MenuPrincipale.h"

#include "app/frmbase.h"
#include "base/RegErrore.h"
#include "platform/Testi.h"
#include "ui_frmbase.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <optional>

namespace korb {

namespace {

// The component that serves the lines of a kind, for the DEBUG items; none for the others.
std::optional<ComponenteDebug> ComponenteDelTipo(TipoLinea t) {
    switch (t) {
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TER:
    case TipoLinea::MON: return ComponenteDebug::LinkRete;
    case TipoLinea::TLV: return ComponenteDebug::LinkTalvane;
    case TipoLinea::DIR: return ComponenteDebug::LinkDiretto;
    case TipoLinea::TLC: return ComponenteDebug::Video;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::PAD:
    case TipoLinea::REL:
    case TipoLinea::CMD: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

MenuPrincipale::MenuPrincipale(frmbase& finestra, ServiziMenu& servizi) : f_(finestra), s_(servizi) {
    Ui::frmbase& u = f_.ui();
    auto voce = [this](QAction* a, auto&& azione) { connect(a, &QAction::triggered, this, azione); };
    using F = FinestraMenu;

    voce(u.mnuImpostaPeriferiche, [this] { disabilitaEMostra(F::FrmLPeriferiche); });
    voce(u.mnuElPerAlfabetico, [this] { OrdineAlfabetico = true; disabilitaEMostra(F::FrmElPeriferiche); });
    voce(u.mnuElPerCodice, [this] { OrdineAlfabetico = false; disabilitaEMostra(F::FrmElPeriferiche); });
    voce(u.mnuImpostaOperatori, [this] { disabilitaEMostra(F::FrmLOperatori); });
    voce(u.mnuElOpAlfabetico, [this] { OrdineAlfabetico = true; disabilitaEMostra(F::FrmElOperatori); });
    voce(u.mnuElOpCodice, [this] { OrdineAlfabetico = false; disabilitaEMostra(F::FrmElOperatori); });
    voce(u.relaymnu, [this] { disabilitaEMostra(F::FrmLRelay); });
    voce(u.VideoCameramnu, [this] { disabilitaEMostra(F::FrmLVideoCamera); });
    voce(u.VideoTapeMnu, [this] { disabilitaEMostra(F::FrmLVideoTape); });
    voce(u.Mappamnu, [this] {
        if (!s_.Disponibile(F::MappaPerifericheEdit)) return;
        s_.ImpostaModificaMappaServer(true);
        s_.LoadPerifericheOnMappa();
        mostra(F::MappaPerifericheEdit);
    });
    voce(u.mnuEventi, [this] { disabilitaEMostra(F::frmEventi); });
    voce(u.mnuImpostaSensori, [this] { disabilitaEMostra(F::FrmTipiSensori); });
    voce(u.mnuMappaIcone, [this] { disabilitaEMostra(F::IconeMappa, "MappaIcone"); });
    voce(u.mnuMappaPannello, [this] { disabilitaEMostra(F::IconePannello, "mnuMappaPannello"); });
    voce(u.mnurelayicone, [this] { disabilitaEMostra(F::FrIconeRelay, "mnurelayicone"); });
    voce(u.MnuDimensione, [this] { disabilitaEMostra(F::IconeDimensione); });
    voce(u.mnuImpostaStampanti, [this] { s_.ImpostaStampanti(); });
    voce(u.mnuTerminali, [this] { disabilitaEMostra(F::frmTerminali); });
    voce(u.MnuCollegamento, [this] { disabilitaEMostra(F::frmcollega); });
    voce(u.mnuricezione, [this] { mostra(F::FrmRicezione); });
    voce(u.LedMnu, [this] { mostra(F::FrmPannelloRelay); });
    voce(u.mnuPannello, [this] { mostra(F::FrmPannello); });
    voce(u.MnuRicerca, [this] { disabilitaEMostra(F::FrmArchivio); });
    voce(u.MnuVerbali, [this] { disabilitaEMostra(F::FrmVerbale); });
    voce(u.mnuArchAuto, [this] { disabilitaEMostra(F::ArchAuto); });
    voce(u.mnuCancellaEventi, [this] {
        s_.Conferma(AzioneCancellaEventi, Testi::istanza().Testo(TestoCancellaEventi), QString());
    });
    voce(u.mnuPassword, [this] { cambioOperatore(); });
    voce(u.mnuUscita, [this] { s_.Conferma(AzioneUscita, Testi::istanza().Testo(TestoUscita), QString()); });
    voce(u.mnuhelp, [this] { s_.MostraGuida(); });
    voce(u.mnuinfo, [this] { disabilitaEMostra(F::FrmInfo); });
    voce(u.PADmnuMonitor, [this] { mostra(F::FRMPAD); });

    voce(u.mnuDebugTCPIP, [this] { MostraDebug(ComponenteDebug::LinkRete); });
    voce(u.mnuDebugTalvane, [this] { MostraDebug(ComponenteDebug::LinkTalvane); });
    voce(u.mnuDebugDiretto, [this] { MostraDebug(ComponenteDebug::LinkDiretto); });
    voce(u.mnuDebugDSL, [this] { MostraDebug(ComponenteDebug::Video); });
    voce(u.mnusimula, [this] {
        if (s_.Disponibile(AzioneMenu::SimulaEventi)) s_.SimulaEventi();
    });

    // The clearing of the events archive stays out of reach; the DEBUG menu appears only for
    // the debug password at log-in; the items of devices and line kinds appear when the Parts
    // that find them show them.
    u.mnuCancellaEventi->setVisible(false);
    u.mnuCancellaEventi->setEnabled(false);
    u.mnuDebug->menuAction()->setVisible(false);
    for (QAction* a : {u.relaymnu, u.VideoCameramnu, u.VideoTapeMnu, u.LedMnu, u.mnuTerminali}) a->setVisible(false);

    // Toolbar: keys "a" to "i" and "h".
    voce(u.Toolbar1_a, [u = &u] { u->mnuImpostaOperatori->trigger(); });
    voce(u.Toolbar1_b, [this] { mostra(F::FrmLPeriferiche); });   // the main window stays usable
    voce(u.Toolbar1_c, [this] { cambioOperatore(); });
    voce(u.Toolbar1_d, [this] {
        // The main map editor without edit mode.
        if (!s_.Disponibile(F::MappaPerifericheEdit)) return;
        s_.LoadPerifericheOnMappa();
        mostra(F::MappaPerifericheEdit);
    });
    voce(u.Toolbar1_e, [this] { mostra(F::FrmRicezione); });
    voce(u.Toolbar1_f, [this] { disabilitaEMostra(F::FrmArchivio); });
    voce(u.Toolbar1_g, [this] { mostra(F::FrmPannello); });
    voce(u.Toolbar1_t, [this] { mostra(F::FrmPannelloTelecamere); });
    voce(u.Toolbar1_i, [this] { disabilitaEMostra(F::FrmWalkTest); });
    voce(u.Toolbar1_h, [this] { s_.MostraGuida(); });

    for (int n = 1; n <= frmbase::NumRicevitori; ++n) f_.ImgRicevitore(n)->installEventFilter(this);
    AggiornaVoci();
}

void MenuPrincipale::AggiornaVoci() {
    Ui::frmbase& u = f_.ui();
    using F = FinestraMenu;
    const std::pair<QAction*, F> finestre[] = {
        {u.mnuImpostaPeriferiche, F::FrmLPeriferiche}, {u.mnuElPerAlfabetico, F::FrmElPeriferiche},
        {u.mnuElPerCodice, F::FrmElPeriferiche},       {u.mnuImpostaOperatori, F::FrmLOperatori},
        {u.mnuElOpAlfabetico, F::FrmElOperatori},      {u.mnuElOpCodice, F::FrmElOperatori},
        {u.relaymnu, F::FrmLRelay},                    {u.VideoCameramnu, F::FrmLVideoCamera},
        {u.VideoTapeMnu, F::FrmLVideoTape},            {u.Mappamnu, F::MappaPerifericheEdit},
        {u.mnuEventi, F::frmEventi},                   {u.mnuImpostaSensori, F::FrmTipiSensori},
        {u.mnuMappaIcone, F::IconeMappa},              {u.mnuMappaPannello, F::IconePannello},
        {u.mnurelayicone, F::FrIconeRelay},            {u.MnuDimensione, F::IconeDimensione},
        {u.mnuTerminali, F::frmTerminali},             {u.MnuCollegamento, F::frmcollega},
        {u.mnuricezione, F::FrmRicezione},             {u.LedMnu, F::FrmPannelloRelay},
        {u.mnuPannello, F::FrmPannello},               {u.MnuRicerca, F::FrmArchivio},
        {u.MnuVerbali, F::FrmVerbale},                 {u.mnuArchAuto, F::ArchAuto},
        {u.mnuinfo, F::FrmInfo},                       {u.PADmnuMonitor, F::FRMPAD},
        {u.Toolbar1_a, F::FrmLOperatori},              {u.Toolbar1_b, F::FrmLPeriferiche},
        {u.Toolbar1_d, F::MappaPerifericheEdit},       {u.Toolbar1_e, F::FrmRicezione},
        {u.Toolbar1_f, F::FrmArchivio},                {u.Toolbar1_g, F::FrmPannello},
        {u.Toolbar1_t, F::FrmPannelloTelecamere},      {u.Toolbar1_i, F::FrmWalkTest},
    };
    for (const auto& [a, f] : finestre) a->setEnabled(s_.Disponibile(f));
    using A = AzioneMenu;
    const std::pair<QAction*, A> azioni[] = {
        {u.mnuPassword, A::CambioOperatore},  {u.Toolbar1_c, A::CambioOperatore},
        {u.mnusimula, A::SimulaEventi},       {u.mnuDebugTCPIP, A::DebugRete},
        {u.mnuDebugTalvane, A::DebugTalvane}, {u.mnuDebugDiretto, A::DebugDiretto},
        {u.mnuDebugDSL, A::DebugVideo},
    };
    for (const auto& [a, z] : azioni) a->setEnabled(s_.Disponibile(z));
}

void MenuPrincipale::cambioOperatore() {
    if (s_.Disponibile(AzioneMenu::CambioOperatore)) s_.CambioOperatore();
}

void MenuPrincipale::mostra(FinestraMenu f) {
    if (s_.Disponibile(f)) s_.Mostra(f);
}

void MenuPrincipale::disabilitaEMostra(FinestraMenu f, const char* registro) {
    if (!s_.Disponibile(f)) return;
    f_.setEnabled(false);
    if (s_.Mostra(f)) return;
    // A window that could not be shown would leave the main window disabled for good.
    f_.setEnabled(true);
    if (registro) RegErrore(0, 0, -1, QString::fromLatin1(registro));
}

void MenuPrincipale::ImgRicevitore_Click(int n) {
    if (n < 1 || n > frmbase::NumRicevitori || !s_.Disponibile(FinestraMenu::FrmConnessi)) return;
    LineaConnessi = int16_t(n);
    disabilitaEMostra(FinestraMenu::FrmConnessi);
}

void MenuPrincipale::MostraDebug(ComponenteDebug c) {
    const AzioneMenu a = c == ComponenteDebug::LinkRete      ? AzioneMenu::DebugRete
                         : c == ComponenteDebug::LinkTalvane ? AzioneMenu::DebugTalvane
                         : c == ComponenteDebug::LinkDiretto ? AzioneMenu::DebugDiretto
                                                             : AzioneMenu::DebugVideo;
    if (!s_.Disponibile(a)) return;
    for (TipoLinea t : s_.TipiLinee())
        if (ComponenteDelTipo(t) == c) {
            s_.MostraDebug(c);
            return;
        }
}

bool MenuPrincipale::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        for (int n = 1; n <= frmbase::NumRicevitori; ++n)
            if (o == f_.ImgRicevitore(n)) {
                ImgRicevitore_Click(n);
                return true;
            }
    return QObject::eventFilter(o, e);
}

} // namespace korb
