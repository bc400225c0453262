#pragma once
// The stand-ins of what is not built yet, in one place so that it reads as one list. Each
// class is named for what it stands in for and says which subsystem replaces it; each gives
// the neutral answer of an absent provider (nothing shown, nothing done, "none", "closed"),
// except the rights, which are refused but for the one rule of DirittiSenzaOperatori. The
// workstation installs one of each; test fakes may derive from them to override only what
// they need. Header only.
#include "archive/LavoriArchivio.h"
#include "base/RegErrore.h"
#include "base/ServiziDiritti.h"
#include "devices/ServiziDispositivi.h"
#include "events/CodaAck.h"
#include "events/DecodificaEventi.h"
#include "events/DispatchEventi.h"
#include "events/ListeEventi.h"
#include "events/ServiziFinestre.h"
#include "events/ServiziViste.h"
#include "lines/CodaStringhe.h"
#include "lines/ComandiDiretti.h"
#include "lines/ServiziLinee.h"
#include "network/ModuloRete.h"
#include "network/ServiziRete.h"
#include "operators/ServiziSessione.h"
#include "peripherals/ImmaginiZone.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/finestre/SceltaIcona.h"
#include "views/FinestreViste.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace korb {

// The operator's data sheet, until the operator lists (W3) build it: nothing is printed.
class SchedaOperatoreAssente : public SchedaOperatore {
public:
    Esito StampaOperatore() override { return {}; }
};

// The remote log-in, until its issue (W4) builds it: no server of a remote monitoring line is
// asked for a log-in. The log-in requests of remote terminals wait in their queue, made at
// start, which nothing fills yet.
class LoginServerAssente : public LoginServer {
public:
    void RichiediLoginServer(int16_t, bool) override {}

    CodaStringhe CodaRichiestePassword;
};

// The views' windows, until the views subsystem's issues build them (the map window V3, the
// server map V6, the panel card, the synoptic panel and its pop-up, the zone pop-ups): none is
// there, none is open, and nothing is shown. The map model, the map list and the map tour are
// the views module's (ModuloViste).
class VisteAssenti : public FinestreViste {
public:
    bool VistaDisponibile(FinestraRicezione) const override { return false; }
    void MostraMappa() override {}
    void UpdateMappaCorrente() override {}
    void AggiornaMappa() override {}
    bool MappaServerAperta() const override { return false; }
    void MostraMappaServer() override {}
    void MostraMappaServerDi(int16_t) override {}
    bool SchedaAperta() const override { return false; }
    int16_t PerifericaScheda() const override { return -1; }
    int16_t LivelloScheda() const override { return 0; }
    void AggiornaScheda() override {}
    void ChiudiScheda() override {}
    void MostraScheda(int16_t, int16_t) override {}
    bool PannelloAperto() const override { return false; }
    bool PanClickPerifericaVisibile() const override { return false; }
    int16_t PerifericaPannello() const override { return -1; }
    bool SettoreCliccato() const override { return false; }
    void LoadEventiPannello() override {}
    bool ClickSensoreAperto() const override { return false; }
    int16_t ZonaCliccata() const override { return 0; }
    void SetStatoClickSensore() override {}
    void ChiudiClickSensore() override {}
    void MostraDestroSensore(int16_t, int32_t) override {}
};

// The field devices not built yet (cameras, video tapes, the remote-control window and the
// remote-control actions), until the devices subsystem's issues (D*) build them: the
// remote-control window is not there, the camera and video-tape services do not run (so
// their lines are not served), a remote-control rule that fires queues no command, and no
// video server is configured, so the operator's video rights go nowhere.
class DispositiviAssenti : public FinestraTelecomandi,
                           public ServiziVideo,
                           public AzioniTelecomando,
                           public VideoOperatore {
public:
    int16_t NumServerVideo() const override { return 0; }
    Esito DownLoadOperatoreVideo() override { return {}; }
    bool TelecomandiDisponibile() const override { return false; }
    bool TelecomandiAperto() const override { return false; }
    bool MostraTelecomandi() override { return false; }
    bool AvviaVideoCamera() override { return false; }
    bool AvviaVideoTape() override { return false; }
    Esito AzioneTelecomando(int16_t, int16_t, int16_t) override { return {}; }
};

// The automatic rules of the cameras and of the video tapes, until their issues (D4, D5)
// register their own executors: no rule-key index, so dispatch skips the kind.
class RegoleAssenti : public EsecutoreRegole {
public:
    int16_t NumNodi() const override { return 0; }
    Esito Esegui(int16_t, int16_t, int16_t, int16_t, int16_t) override { return {}; }
};

// The parts of the workstation network not built yet, until the network and operators issues
// (T*, W*) build them: the link component's log lines, the text messages between
// workstations, the logins of terminals' operators and the operator download, the
// configuration download and the panel lists a server sends, and the terminals' commands.
// What arrives for them changes nothing.
class ReteAssente : public RegistroCollegamento,
                    public MessaggiTesto,
                    public LoginRete,
                    public OperatoriRete,
                    public ConfigurazioneRete,
                    public ComandiTerminali {
public:
    Esito RigaCollegamento(int16_t, int16_t, const MessaggioServizio&) override { return {}; }
    Esito RiceviTesto(int16_t, int16_t, const MessaggioServizio&) override { return {}; }
    Esito ComunicazioneLogin(int16_t, int16_t, int16_t, int16_t, int16_t, const QByteArray&) override { return {}; }
    Esito RiceviOperatore(int16_t, int16_t, const QByteArray&) override { return {}; }
    Esito RiceviConfigurazione(int16_t, int16_t, const QByteArray&) override { return {}; }
    Esito ComunicazioneListaCentrali(int16_t, const QByteArray&) override { return {}; }
    void PollTerminali(int16_t) override {}

    operator ModuloRete::Gestori() { return {*this, *this, *this, *this, *this, *this}; }
};

// The archive's search printing and reports, until the archive's issues of them build them:
// no search is printed, and no report can be written (the acknowledgement window's report
// button is disabled; one stored all the same fails, and the caller keeps its text).
class ArchivioSenzaLavori : public StampaRicerca, public ArchivioVerbali {
public:
    bool StampaRicercaInCorso() const override { return false; }
    Esito StampaRicercaPasso() override { return {}; }
    Esito SaveVerbale(int16_t, int16_t, const QString&, const QString&, const QString&, const QString&) override {
        return Esito::errore(codici::PercorsoNonValido, QStringLiteral("no reports archive"));
    }
    bool VerbaliDisponibili() const override { return false; }
};

// The multiple-commands window, until its issue builds it: it is not there (its button is
// disabled). (The windows the command window's buttons open are the event engine's.)
class FinestreEventiAssenti : public FinestraMultipli {
public:
    bool MultipliDisponibile() const override { return false; }
    bool MultipliAperto() const override { return false; }
    bool MostraMultipli() override { return false; }
};

// The picture chooser in map mode and the map editor of the zone windows, until the views'
// issues of them (V7, V8) build them: neither is available, so the zone windows' add, change
// and place buttons stay disabled and nothing is shown.
class ImmaginiAssenti : public ServiziImmagini {
public:
    bool ImmaginiDisponibili() const override { return false; }
    bool MostraFiles(ChiamanteMappe&) override { return false; }
    bool MostraSensoriMappa(ChiamanteMappe&) override { return false; }
};

// The command texts of monitoring lines, until the issue of the terminals' commands builds
// both ends: a command for a key of such a line is not sent (HaMittente already refuses it).
class ComandiMONAssenti : public ComandiAltreLinee {
public:
    void InviaComandoMON(int16_t, int16_t, int16_t, bool, const QByteArray&, int16_t) override {}
    void InviaComandoZonaMON(int16_t, int16_t, int16_t, int16_t, int16_t, const QByteArray&, int16_t) override {}
};

// The replay of recorded events, until the issue of the event replay builds it: it never
// runs (StatoPostazione::SimulazioneAttiva stays false), so no step of it is taken.
class SimulazioneAssente : public SimulazioneLinee {
public:
    void SimulaEvento() override {}
};

// The picture chooser in icon mode, until the views' chooser (V7) is built: it is not there, so
// the sensor-type window's pictures are disabled (names are still edited and stored).
class SceltaIconaAssente : public SceltaIcona {
public:
    bool SceltaIconaDisponibile() const override { return false; }
    bool MostraSceltaIcona(ChiamanteIcona&) override { return false; }
};

// One of each, as the workstation installs them.
struct Sostituti {
    SchedaOperatoreAssente schedaOperatore;
    LoginServerAssente loginServer;
    VisteAssenti viste;
    DispositiviAssenti dispositivi;
    RegoleAssenti telecamereAuto;
    RegoleAssenti videoTapeAuto;
    ReteAssente rete;
    ArchivioSenzaLavori archivio;
    FinestreEventiAssenti finestreEventi;
    ComandiMONAssenti comandiMON;
    SimulazioneAssente simulazione;
    SceltaIconaAssente sceltaIcona;
    ImmaginiAssenti immagini;
};

} // namespace korb
