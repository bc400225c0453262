#include "app/Postazione.h"

#include "app/FrmConferma.h"
#include "app/FrmInfo.h"
#include "app/MenuPrincipale.h"
#include "app/SvegliaSchermo.h"
#include "app/frmbase.h"
#include "base/RegErrore.h"
#include "events/AzioniComandi.h"
#include "events/ComandiInCoda.h"
#include "events/DecodificaEventi.h"
#include "events/DescrizioniEventi.h"
#include "events/DispatchEventi.h"
#include "events/finestre/FrmRicezione.h"
#include "events/ListeEventi.h"
#include "events/RegistroEventi.h"
#include "events/StampaEventi.h"
#include "events/StatiChiavi.h"
#include "events/Sirena.h"
#include "events/ModelloComandi.h"
#include "events/finestre/frmAck.h"
#include "events/finestre/frmComandi.h"
#include "events/finestre/frmMsg.h"
#include "lines/ChiaviLinee.h"
#include "lines/ComandiDiretti.h"
#include "lines/FrmComm.h"
#include "lines/LinkLinee.h"
#include "lines/RicevitorePAL.h"
#include "platform/LinkDiretto.h"
#include "platform/LinkRete.h"
#include "platform/LinkTalvane.h"
#include "platform/Log.h"
#include "platform/Stampa.h"
#include "platform/Suono.h"
#include "platform/Testi.h"
#include "ui_frmbase.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QUrl>
#include <QPixmap>
#include <algorithm>

namespace korb {

// What the main tick drives, from the owners of the workstation.
class Postazione::Servizi : public ServiziTick {
public:
    explicit Servizi(Postazione& p) : p_(p) {}

    bool ChiusuraInCorso() const override { return p_.stato.ChiusuraInCorso; }
    // The deferred exit waits for the serial lines and then for the link components.
    bool LineeInattive() const override { return !p_.comm || p_.comm->LineeInattive(); }
    bool PresenzaRete() const override { return p_.comm && p_.comm->PresenzaRete; }
    bool PresenzaTLV() const override { return p_.comm && p_.comm->PresenzaTLV; }
    bool PresenzaDIR() const override { return p_.comm && p_.comm->PresenzaDIR; }
    bool ChiusoRete() override { return !p_.LinkRete || p_.LinkRete->Chiuso(); }
    bool ChiusoTalvane() override { return !p_.LinkTalvane || p_.LinkTalvane->ProntoChiusura(); }
    bool ChiusoDiretto() override { return !p_.LinkDiretto || p_.LinkDiretto->ProntoChiusura(); }
    void Termina() override { p_.TerminaProgramma(); }
    bool ControlloArchivioAuto() const override { return p_.stato.ControlloArchivioAuto; }
    void ImpostaControlloArchivioAuto(bool v) override { p_.stato.ControlloArchivioAuto = v; }
    bool RichiestaCreaStorico() const override { return p_.stato.RichiestaCreaStorico; }
    void ImpostaRichiestaCreaStorico(bool v) override { p_.stato.RichiestaCreaStorico = v; }
    bool RichiestaTravaso() const override { return p_.stato.RichiestaTravaso; }
    void ImpostaRichiestaTravaso(bool v) override { p_.stato.RichiestaTravaso = v; }
    void RiprovaRigheEventi() override {
        if (p_.eventi) p_.eventi->RiprovaRighe();
    }
    int RichiestePasswordInCoda() const override { return p_.CodaRichiestePassword.NumVoci; }

    // The repeated beep of a sound without a file.
    bool BeepRipetuto() const override { return p_.sirena && p_.sirena->BeepRipetuto() != 0; }
    void Beep() override {
        if (p_.suono) p_.suono->Beep();
    }
    // Events wait in their queue while there is no dispatch to take them.
    int EventiInCoda() const override { return p_.dispatch ? p_.codaEventi.NumVoci() : 0; }
    Esito PescaEvento() override {
        p_.dispatch->PescaEvento();
        return {};
    }
    int StampeInCoda() const override { return p_.stampaEventi ? p_.stampaEventi->CodaStampa.Conta() : 0; }
    bool PescaStampa() override { return !p_.stampaEventi || p_.stampaEventi->PescaStampa(); }
    int AckInCoda() const override { return p_.codaAck ? p_.codaAck->Conta() : 0; }
    bool AckAperto() const override { return p_.codaAck && p_.codaAck->AckAperto(); }
    Esito MostraAck() override {
        // Shown without waiting; each acknowledgement closes it and a later tick opens it again.
        auto* f = new frmAck(*p_.codaAck, *p_.icone);
        p_.frmAck_ = f;
        if (p_.opzioni_.mostraFinestre) f->show();
        return {};
    }

private:
    Postazione& p_;
};

// What event dispatch asks of the workstation: the start-up flags, the terminal lines, the
// pop-up and the screen. The views, the command windows and the device rules keep their
// neutral answers until their owners exist.
class Postazione::ServiziDispatchPostazione : public ServiziDispatch {
public:
    explicit ServiziDispatchPostazione(Postazione& p) : p_(p) {}

    bool AvvisiSospesi() const override { return p_.stato.AvvisiSospesi; }
    bool NessunDialogo() const override { return p_.stato.NessunDialogo; }
    bool PresenzaTER() const override { return p_.comm && p_.comm->PresenzaTER; }
    // The main tick has no terminal forwarding to drain CodaTerminali yet.
    bool InoltroTerminali() const override { return false; }
    void SvegliaSchermo() override { korb::SvegliaSchermo(); }
    void MostraPopup(const QString& descrizione, const QString& testo, int16_t tipo) override {
        p_.Popup().MostraPopup(descrizione, testo, tipo);
    }
    bool ComandiAperto() const override { return p_.modelloComandi && p_.modelloComandi->ComandiAperto(); }
    int16_t PerifericaComandi() const override {
        return p_.modelloComandi ? p_.modelloComandi->PerifericaComandi() : int16_t(-1);
    }
    void SetBottoniComandi() override {
        if (p_.modelloComandi) p_.modelloComandi->SetBottoniComandi();
    }
    bool RicezioneVisibile() const override { return p_.ricezione && p_.ricezione->Visibile(); }
    void MostraRicezione() override {
        if (p_.ricezione) p_.ricezione->Mostra();
    }
    void SetStatoIconeRicezione() override {
        if (p_.ricezione) p_.ricezione->SetStatoIconeRicezione();
    }

private:
    Postazione& p_;
};

// What the line service asks of the workstation: settings, flags, the menu items of the line
// kinds present, what serves each kind and the receiver indicators of lines 1..8. Network
// messages and the event replay keep their neutral defaults until their owners exist; until
// then the field-device services do not start and the workstation network is not there, so
// the line service leaves those lines closed and says so.
class Postazione::ServiziLineePostazione : public ServiziLinee, public ServiziApertura {
public:
    explicit ServiziLineePostazione(Postazione& p) : p_(p) {}

    int32_t Parametro(int id) const override { return p_.cfg ? p_.cfg->Parametri.valore(id) : 0; }
    int32_t SogliaEventi() const override { return p_.stato.SogliaEventi; }
    bool PostazioneTerminale() const override { return p_.stato.PostazioneTerminale; }
    bool ChiusuraInCorso() const override { return p_.stato.ChiusuraInCorso; }
    bool ElencoInCorso() const override { return p_.stato.ElencoInCorso; }
    bool ControlloArchivioAuto() const override { return p_.stato.ControlloArchivioAuto; }
    bool RichiestaCreaStorico() const override { return p_.stato.RichiestaCreaStorico; }
    bool RichiestaTravaso() const override { return p_.stato.RichiestaTravaso; }
    int PostiLiberiCodaEventi() const override { return PostiLiberi(p_.codaEventi.coda()); }
    void MostraMenuPAD() override {
        if (p_.frmbase_) p_.frmbase_->ui().PADmnu->menuAction()->setVisible(true);
    }
    void MostraMenuTerminali() override {
        if (p_.frmbase_) p_.frmbase_->ui().mnuTerminali->setVisible(true);
    }
    void ImpostaNumTipiEvento(int16_t n) override { p_.nomi.NumTipiEvento = n; }
    bool AvviaRelay() override { return false; }
    bool AvviaVideoCamera() override { return false; }
    bool AvviaVideoTape() override { return false; }
    bool ServizioRete() const override { return false; }
    void MostraRicevitore(int16_t linea) override {
        if (!p_.frmbase_) return;
        for (QWidget* w : {static_cast<QWidget*>(p_.frmbase_->ImgRicevitore(linea)),
                           static_cast<QWidget*>(p_.frmbase_->LblRicevitore(linea))})
            if (w) w->setVisible(true);
    }
    void IndicatoreRicevitore(int16_t linea, int16_t immagine) override {
        if (p_.frmbase_) p_.frmbase_->ImpostaRicevitore(linea, immagine);
    }

private:
    Postazione& p_;
};

// The key table, the panel lists, the archive and the pop-up as the receiver-bus handler and
// the command records see them. The PAD and monitoring senders keep their neutral defaults
// until their owners exist.
class Postazione::RicevitorePostazione : public ServiziRicevitore {
public:
    explicit RicevitorePostazione(Postazione& p) : p_(p) {}

    int16_t NumChiavi() const override { return p_.chiavi ? p_.chiavi->NumChiavi() : int16_t(0); }
    const Chiave* chiave(int16_t k) const override {
        return p_.chiavi && k >= 1 && k <= p_.chiavi->NumChiavi() ? p_.chiavi->chiave(k) : nullptr;
    }
    int16_t GetKeyPAD(int16_t linea, int16_t codScheda, int16_t subunit) const override {
        return p_.chiavi ? p_.chiavi->GetKeyPAD(linea, codScheda, subunit) : int16_t(0);
    }
    const Periferica* PerifericaChiave(int16_t k) const override {
        return p_.chiaviLinee_ ? p_.chiaviLinee_->PerifericaOnLine(k) : nullptr;
    }
    int16_t IdSchedaChiave(int16_t k) const override {
        const Periferica* P = PerifericaChiave(k);
        if (!P || P->IdxSeriale <= 0 || !p_.vistaLinee) return 0;
        return p_.vistaLinee->IdSchedaSchedino(P->IdxSeriale, P->IdxSchedino);
    }
    QByteArray GetCodUsoKey(int16_t k) const override { return p_.chiavi ? p_.chiavi->GetCodUsoKey(k) : QByteArray(); }

    QString Testo(int16_t n) const override { return Testi::istanza().Testo(n); }
    void MostraMessaggio(const QString& messaggio, const QString& descrizione) override {
        p_.Popup().MostraMessaggio(messaggio, descrizione);
    }
    void NuovoComandoInCoda(int16_t k, int16_t codice, int16_t parametro) override {
        if (p_.comandiInCoda) p_.comandiInCoda->NuovoComandoInCoda(k, codice, parametro);
    }
    void RegComandoOperatore(int16_t k, int16_t codice, int16_t parametro, const QByteArray& operatore,
                             int16_t postazione) override {
        if (p_.registro) p_.registro->RegComandoOperatore(k, codice, parametro, QString::fromLatin1(operatore), postazione);
    }
    void RegComandoSettore(int16_t k, int16_t f1, int16_t f3, int16_t f4, const QByteArray& operatore,
                           int16_t postazione) override {
        if (p_.registro) p_.registro->RegComandoSettore(k, f1, f3, f4, QString::fromLatin1(operatore), postazione);
    }
    void InviaRecordDiretto(const QByteArray& record) override {
        if (p_.LinkDiretto) p_.LinkDiretto->InviaRecord(record);
    }

private:
    Postazione& p_;
};

// What the decoder needs of the lines and the links. The duplicate filter, the command queue
// and the panel-family zone names and analog values keep their neutral defaults until their
// owners exist.
class Postazione::DecodificaPostazione : public ServiziDecodifica {
public:
    explicit DecodificaPostazione(Postazione& p) : p_(p) {}

    void RispostaPannello(int16_t linea, bool risponde) override {
        if (p_.comm) p_.comm->RispostaPannello(linea, risponde);
    }
    bool CodaRecordVuota(int16_t linea) const override {
        return p_.comm && p_.comm->StatoSeriali.valido(linea) && p_.comm->StatoSeriali[linea].codaRecord.NumVoci == 0;
    }
    bool PresenzaPAD() const override { return p_.comm && p_.comm->PresenzaPAD; }
    bool ModoGraffe() const override { return p_.codici.ModoGraffe != 0; }
    void RichiediStato(int16_t chiave) override {
        if (p_.comandi) p_.comandi->RichiediStato(chiave);
    }
    void PescaComando(int16_t linea) override {
        if (p_.comandiInCoda) p_.comandiInCoda->PescaComando(linea);
    }
    void InoltraRecord(int16_t ServId, int16_t CodPeriferica, const QByteArray& record) override {
        if (p_.LinkRete) p_.LinkRete->Inoltra(ServId, CodPeriferica, record);
    }

private:
    Postazione& p_;
};

// The line service is made before the decoder; the lines reach the decoder through this.
class Postazione::DecodificatoreLineePostazione : public DecodificatoreLinee {
public:
    explicit DecodificatoreLineePostazione(Postazione& p) : p_(p) {}

    void Decodifica(int16_t linea, const QByteArray& record) override {
        if (p_.decodifica) p_.decodifica->Decodifica(linea, record);
    }
    void PescaComando(int16_t linea) override {
        if (p_.decodifica) p_.decodifica->PescaComando(linea);
    }
    void RipristinaEsitiChiamata(int16_t chiave) override {
        if (p_.decodifica) p_.decodifica->RipristinaEsitiChiamata(chiave);
    }

private:
    Postazione& p_;
};

void Postazione::ServiziChiaviPostazione::LoadEnquireLista(int16_t linea) {
    if (p_.comm) p_.comm->LoadEnquireLista(linea);
}

void Postazione::ServiziChiaviPostazione::SetIntervalloTick(int16_t linea) {
    if (p_.comm) p_.comm->SetIntervalloTick(linea);
}

// What the confirmation dialog reaches: the main window, the exit and the panel deletion
// steps that exist. The panel list window, the listings, the archive and the operators keep
// their neutral defaults until their owners exist.
class Postazione::ConfermaPostazione : public ServiziConferma {
public:
    explicit ConfermaPostazione(Postazione& p) : p_(p) {}

    void AbilitaFinestra(Finestra f, bool abilita) override {
        if (f == Finestra::Principale && p_.frmbase_) p_.frmbase_->setEnabled(abilita);
    }
    void ImpostaNessunDialogo(bool nessuno) override { p_.stato.NessunDialogo = nessuno; }

    int16_t ServIdProprio() const override { return p_.linee ? p_.linee->WKS.IdHi : int16_t(0); }
    void RemPerDaListaPeriferiche(int16_t CodPeriferica) override { p_.serviziListe.RemPerDaListaPeriferiche(CodPeriferica); }
    void TogliPerDaSeriale(int16_t ServId, int16_t CodPeriferica) override {
        if (p_.chiavi) p_.chiavi->TogliPerDaSeriale(ServId, CodPeriferica);
    }

    bool PresenzaPAD() const override { return p_.stato.PresenzaPAD; }
    bool PresenzaRete() const override { return p_.comm && p_.comm->PresenzaRete; }
    void AvviaChiusuraDifferita() override { p_.stato.ChiusuraInCorso = true; }
    void FermaLinkRete() override {
        if (p_.LinkRete) p_.LinkRete->AvviaChiusura();
    }
    void Termina() override { p_.TerminaProgramma(); }

private:
    Postazione& p_;
};

// What the reception window reaches: the lines' record queues and status requests, the
// command window and the rights in force, the siren, the window stack. The maps, the panel
// card, the remote-control and multiple-commands windows keep their neutral defaults until
// their owners exist.
class Postazione::ServiziRicezionePostazione : public ServiziRicezione {
public:
    explicit ServiziRicezionePostazione(Postazione& p) : p_(p) {}

    // Of the windows the buttons open, only the command window is there.
    bool Disponibile(FinestraRicezione f) const override {
        return f == FinestraRicezione::Comandi && p_.modelloComandi != nullptr;
    }
    bool CodaRecordVuota(int16_t linea) const override {
        return !p_.comm || !p_.comm->StatoSeriali.valido(linea) || p_.comm->StatoSeriali[linea].codaRecord.NumVoci == 0;
    }
    void RichiediStato(int16_t chiave) override {
        if (p_.comandi) p_.comandi->RichiediStato(chiave);
    }
    int32_t SogliaEventi() const override { return p_.stato.SogliaEventi; }
    bool EditSensoriAperto() const override { return p_.stato.EditSensoriAperto; }
    bool CaricaComandi(int16_t chiave) override {
        if (!p_.modelloComandi) return false;
        p_.modelloComandi->CaricaComandi(chiave);
        return true;
    }
    bool ComandoPermesso(int16_t classe) const override;
    bool RichiedePassword(int16_t chiave, int16_t classe) const override;
    bool MostraPassword(int16_t richiesta) override;
    void SpegniSirena() override {
        if (p_.sirena) p_.sirena->SpegniSirena();
    }
    void Beep() override { QApplication::beep(); }
    void PushFinestra() override {
        p_.pila.PushFinestra(finestre::Ricezione, -1);
        p_.pila.AttivaFinestraTop();
    }
    void PopFinestra() override { p_.pila.PopFinestra(); }

private:
    Postazione& p_;
};

// The windows the main window's items open, those that exist: the reception window, the
// information window, the confirmation dialog, the printer settings, the help file and the
// link components' diagnostic windows.
class Postazione::ServiziMenuPostazione : public ServiziMenu {
public:
    explicit ServiziMenuPostazione(Postazione& p) : p_(p) {}

    bool Disponibile(FinestraMenu f) const override {
        switch (f) {
        case FinestraMenu::FrmRicezione: return p_.ricezione != nullptr;
        case FinestraMenu::FrmInfo: return true;
        default: return false;
        }
    }
    // The diagnostic windows of the link components that exist; no operator change, event
    // replay or video client yet.
    bool Disponibile(AzioneMenu a) const override {
        switch (a) {
        case AzioneMenu::DebugRete: return p_.LinkRete != nullptr;
        case AzioneMenu::DebugTalvane: return p_.LinkTalvane != nullptr;
        case AzioneMenu::DebugDiretto: return p_.LinkDiretto != nullptr;
        default: return false;
        }
    }
    bool Mostra(FinestraMenu f) override {
        switch (f) {
        case FinestraMenu::FrmRicezione:
            if (!p_.ricezione) return false;
            p_.ricezione->Mostra();
            return true;
        case FinestraMenu::FrmInfo: p_.Info().Mostra(); return true;
        default: return false;
        }
    }
    void ImpostaModificaMappaServer(bool si) override { p_.stato.ModificaMappaServer = si; }
    void Conferma(int16_t azione, const QString& messaggio, const QString& cosa) override {
        p_.Conferma().Chiedi(azione, messaggio, cosa);
    }
    // Right 6 of the operator in force: until the operators' rights exist, nobody holds every
    // right while no operator is defined and none once operators exist.
    void ImpostaStampanti() override {
        Stampa::istanza().ImpostaStampanti(p_.diritti.DirittoAccesso(diritti::ImpostaStampanti) ? -1 : 0);
    }
    void MostraGuida() override {
        if (QFile::exists(p_.FileGuida))
            QDesktopServices::openUrl(QUrl::fromLocalFile(p_.FileGuida));
        else
            RegErrore(0, 0, 53, QStringLiteral("mnuhelp: %1").arg(p_.FileGuida));
    }
    std::vector<TipoLinea> TipiLinee() const override {
        std::vector<TipoLinea> tipi;
        if (p_.linee)
            for (int i = 1; i <= p_.linee->NumSeriali(); ++i) tipi.push_back(p_.linee->Seriali[i].tipoLinea);
        return tipi;
    }
    void MostraDebug(ComponenteDebug c) override {
        QWidget* w = nullptr;
        if (c == ComponenteDebug::LinkRete && p_.LinkRete) w = p_.LinkRete->FinestraDebug();
        if (c == ComponenteDebug::LinkTalvane && p_.LinkTalvane) w = p_.LinkTalvane->MostraDebug();
        if (c == ComponenteDebug::LinkDiretto && p_.LinkDiretto) w = p_.LinkDiretto->MostraDebug();
        if (w) {
            w->show();
            w->raise();
        }
    }

private:
    Postazione& p_;
};

Postazione::Postazione(Opzioni opzioni)
    : opzioni_(std::move(opzioni)),
      servizi_(std::make_unique<Servizi>(*this)),
      serviziDispatch_(std::make_unique<ServiziDispatchPostazione>(*this)),
      serviziConferma_(std::make_unique<ConfermaPostazione>(*this)),
      tickPrincipale_(*servizi_),
      start_([this] { start_Timer(); }),
      tick_([this] { tickPrincipale_.Tick(); }) {
    start_.unoSolo(true);
}

Postazione::~Postazione() {
    // However the program ends, no events row that waits is lost (nothing is done when none waits).
    if (eventi) eventi->SalvaRigheInUscita();
    // The acknowledgement window goes before the queue it shows.
    delete frmAck_.data();
    // The lines and their handlers go before the services and links they call.
    pal.reset();
    comandi.reset();
    decodifica.reset();
    comm.reset();
    if (chiavi) chiavi->Disiscrivi(statiRicevitore);
}

bool Postazione::Avvia() {
    bianco_ = std::make_unique<Bianco>();
    if (opzioni_.mostraFinestre) bianco_->showMaximized();
    frmbase_ = std::make_unique<frmbase>();
    frmbase_->allaRiattivazione = [this] { pila.AttivaFinestraTop(); };
    const Ui::frmbase& u = frmbase_->ui();
    const std::pair<QAction*, int16_t> lingue[] = {
        {u.mnuLingua1, 1}, {u.mnuLingua2, 2}, {u.mnuLingua3, 3}, {u.mnuLingua4, 4}, {u.mnuLingua5, 5},
        {u.mnuLingua6, 6}, {u.mnuLingua7, 7}, {u.mnuLingua8, 8}, {u.mnuLingua9, 9}, {u.mnuLingua10, 10},
    };
    for (const auto& [a, n] : lingue) QObject::connect(a, &QAction::triggered, [this, n = n] { ScegliLingua(n); });
    // The other items, the toolbar and the receiver indicators (exit and information included).
    serviziMenu_ = std::make_unique<ServiziMenuPostazione>(*this);
    menu_ = std::make_unique<MenuPrincipale>(*frmbase_, *serviziMenu_);
    serviziRicezione_ = std::make_unique<ServiziRicezionePostazione>(*this);
    pila.registra(finestre::Ricezione,
                  {[this] { return ricezione ? ricezione->PerifericaEvento : int16_t(-1); },
                   [this](int16_t k) {
                       if (ricezione) ricezione->PerifericaEvento = k;
                   },
                   [this] {
                       if (!ricezione || !frmRicezione_ || !ricezione->Visibile()) return false;
                       ricezione->Abilita(true);
                       frmRicezione_->activateWindow();
                       return true;
                   }});
    pila.registra(finestre::Principale, {{}, {}, [this] {
                      if (!frmbase_ || !frmbase_->isVisible()) return false;
                      frmbase_->setEnabled(true);
                      frmbase_->activateWindow();
                      return true;
                  }});
    Carica();
    if (caricaFallita_) return false;
    menu_->AggiornaVoci();   // the windows made by the load
    if (opzioni_.mostraFinestre) frmbase_->showMaximized();
    frmbase_->activateWindow();
    start_.impostaIntervallo(20);
    return true;
}

void Postazione::InitPercorsi() {
    const QString PercorsoConfig = opzioni_.PercorsoConfig;
    cfg = std::make_unique<Configurazione>(PercorsoConfig);
    impostazioni.carica(cfg->FileCfg());
    linee = std::make_unique<ConfigurazioneLinee>(PercorsoConfig, impostazioni);
    linee->LoadCfgWKS();
    cfg->PercorsoDb = linee->WKS.DBPath.isEmpty() ? PercorsoConfig : linee->WKS.DBPath;
    periferiche = std::make_unique<DatabasePeriferiche>(cfg->PercorsoDb, linee->WKS.IdHi, impostazioni);
    linee->WKS.PercorsoDbServer = periferiche->GetPathDBServer(linee->WKS.IdHi);

    Testi::istanza().Init(650, PercorsoConfig);
    Log::istanza().Init(100);
    Log::istanza().ImpostaCartella(PercorsoConfig);
    Stampa& s = Stampa::istanza();
    s.Init(PercorsoConfig);
    s.ImpostaCartellaDati(cfg->PercorsoDb);

    const QPixmap sfondo(QDir(PercorsoConfig).filePath(QStringLiteral("map/base.wmf")));
    if (!sfondo.isNull()) frmbase_->ui().ImgSfondo->setPixmap(sfondo);
}

void Postazione::Carica() {
    // Every step runs even when an earlier one failed; the routines log their own errors.
    Passi p(QString(), 0);
    auto passo = [&](auto&& f) { p.passo(f); p.annulla(); };

    passo([&] { stato.AzzeraAvvio(); });
    passo([&] { pila.PushFinestra(finestre::Principale, -1); });
    passo([&] { codici = CodiciFrame::Scegli(); });
    passo([&] { InitPercorsi(); });
    passo([&] {
        if (linee->WKS.tipoWKS == 3 || linee->WKS.tipoWKS == 4) {
            stato.PostazioneTerminale = true;
            stato.AvvisiSospesi = false;
        }
    });

    passo([&] {
        suoni = std::make_unique<Suoni>(*cfg);
        suono = CreaSuono(impostazioni);
        sirena = std::make_unique<Sirena>(*suono, *suoni);
        sirena->SpegniSirena();
    });

    eventi = std::make_unique<DatabaseEventi>(cfg->PercorsoDb, linee->WKS.tipoWKS, linee->WKS.IdWKS);
    if (Esito e = eventi->InitDbEventi(); !e.ok()) {
        RegErrore(0, 0, e.numero, QStringLiteral("InitDbEventi: %1").arg(e.descrizione));
        if (opzioni_.erroreFatale) opzioni_.erroreFatale(QStringLiteral("error opening DataBase or SHARE missing"));
        caricaFallita_ = true;
        if (opzioni_.termina) opzioni_.termina();
        return;
    }

    passo([&] {
        cfg->LoadParametri();
        stato.SogliaEventi = cfg->Parametri.valore(6);
    });
    passo([&] { RefreshVersione(); });
    passo([&] { LoadFiltri(FiltriEventi, *cfg); });
    passo([&] { cfg->LoadCfgPrint(); });
    passo([&] {
        frmbase_->ui().PADmnu->menuAction()->setVisible(false);
        nomi.NumTipiEvento = 50;
    });
    passo([&] { linee->LoadSeriali(); });
    passo([&] {
        vistaLinee = std::make_unique<VistaLineeConfigurazione>(*linee);
        liste = std::make_unique<ListePeriferiche>(*vistaLinee, *periferiche, serviziListe, eventi.get(),
                                                   Orologio::sistema());
        accessoListe = std::make_unique<AccessoListeConfigurazione>(*liste);
        chiavi = std::make_unique<TabellaChiavi>(*liste, *vistaLinee, *periferiche, serviziChiavi);
        chiavi->Iscrivi(statiRicevitore);
        stati = std::make_unique<StatiChiavi>(*chiavi, statiRicevitore);
        // The event engine: the active-event lists and the key flags, telling their changes.
        listeEventi = std::make_unique<ListeEventi>(*chiavi, *liste, nomi, *suoni, Testi::istanza(), serviziListeEventi,
                                                    notifiche);
        flag = std::make_unique<FlagChiavi>(*chiavi, *stati, codaEventi, notifiche, *listeEventi);
    });
    passo([&] {
        // The reception window, loaded now and kept for the run.
        ricezione = std::make_unique<Ricezione>(*chiavi, *stati, *liste, *vistaLinee, *listeEventi, *flag, notifiche,
                                                Orologio::sistema(), *serviziRicezione_);
        frmRicezione_ = std::make_unique<FrmRicezione>(*ricezione);
        frmRicezione_->Etichetta(Testi::istanza());
        ricezione->Carica(cfg->Parametri.valore(12));
    });
    passo([&] {
        // Event dispatch, with the acknowledgement and print queues it fills.
        descrizioni = std::make_unique<DescrizioniEventi>(*liste, *suoni, Testi::istanza());
        stampaEventi = std::make_unique<StampaEventi>(Stampa::istanza(), cfg->stampa, nomi, *chiavi, *descrizioni,
                                                      Orologio::sistema());
        codaAck = std::make_unique<CodaAck>(*chiavi, *liste, nomi, codaEventi, eventi.get(), serviziAck);
        dispatch = std::make_unique<DispatchEventi>(codaEventi, *listeEventi, *codaAck, *sirena, stampaEventi->CodaStampa,
                                                    Stampa::istanza(), FiltriEventi, nomi, *chiavi, *liste, *vistaLinee,
                                                    *serviziDispatch_);
    });
    passo([&] { return CreaLinee(); });
    passo([&] { return CreaComandi(); });
    passo([&] {
        if (!comm) return;
        comm->ScanTipiSeriali();
        stato.PresenzaPAD = comm->PresenzaPAD;
        stato.PresenzaTLV = comm->PresenzaTLV;
        stato.PresenzaTTV = comm->PresenzaTTV;
    });
    passo([&] {
        linee->LoadSchedini();
        linee->AllocaSchedini();
        LoadControlsCfgSeriale(*linee, *accessoListe);
    });
    passo([&] {
        // This workstation's code on the links: server number and station number, two digits each.
        if (comm && comm->PresenzaRete) {
            // A parameter too large for the component is refused (0, logged), in this order.
            int16_t p[5] = {};
            const int id[5] = {13, 9, 14, 15, 16};
            for (int i = 0; i < 5; ++i) p[i] = cfg->Parametro16(id[i], QStringLiteral("AvviaLink"));
            LinkRete->Configura(int16_t(linee->WKS.IdHi * 100 + linee->WKS.IdLo), p[0], p[1], p[2], p[3], p[4]);
        }
    });
    passo([&] {
        if (comm && comm->PresenzaTLV && LinkTalvane) LinkTalvane->Inizializza();
    });
    passo([&] { if (comm) comm->InitStatoSeriali(); });
    passo([&] {
        InitCodaStringhe(CodaGiroMappe, 100, CodaPiena::SovrascriveERegistra, "CodaGiroMappe");
        codaEventi.svuota();
        InitCodaStringhe(CodaRichiestePassword, 100, CodaPiena::Cresce, "CodaRichiestePassword");
    });
    passo([&] { if (comm) comm->CreaFrameControllo(); });
    passo([&] { stato.ElencoInCorso = false; });
    // Panel lists and keys: the total list, the terminal bindings, the panels on line with
    // their keys reset, and the line and station of every bound panel.
    passo([&] { liste->LoadListaTotalePeriferiche(); });
    passo([&] { LoadTerminalControls(*linee, *accessoListe); });
    passo([&] { flag->ResetStati(); });   // rebuilds the keys of the panels on line, all in their initial state
    passo([&] { chiavi->LoadSchediniPeriferiche(); });
    passo([&] {
        if (!suoni) suoni = std::make_unique<Suoni>(*cfg);
        suoni->LoadSuoni();
    });
    // Lines: opened by kind, poll lists loaded, tick timers started.
    passo([&] { if (comm) comm->OpenMultiCom(); });
    passo([&] { if (comm) comm->LoadEnquireListaTutte(); });
    passo([&] { if (comm) comm->SetIntervalliTick(); });
    passo([&] {
        if (stato.PostazioneTerminale) NascondiVociRiservate();
    });
    passo([&] {
        frmbase_->setWindowTitle(Testi::istanza().Testo(86) + QStringLiteral(" - ") + linee->GetTitoloWKS());
    });
}

// The link components, the line service with its receiver-bus handler and command records,
// the archive writer of the event engine and the decoder, wired to one another.
Esito Postazione::CreaLinee() {
    if (!linee || !chiavi || !liste || !vistaLinee || !flag || !stati) {
        const Esito e = Esito::errore(-1, QStringLiteral("CreaLinee: the key table or the lines are missing"));
        RegErrore(0, 0, e.numero, e.descrizione);
        return e;
    }
    LinkRete = std::make_unique<clsLinkRete>(impostazioni);
    LinkDiretto = std::make_unique<clsLinkDiretto>(impostazioni);
    LinkTalvane = std::make_unique<clsLinkTalvane>(impostazioni);
    linkLinee_ = std::make_unique<LinkLineeReali>(*linee, *LinkRete, *LinkDiretto, *LinkTalvane);
    chiaviLinee_ = std::make_unique<ChiaviLinee>(*chiavi, *liste);
    serviziLinee_ = std::make_unique<ServiziLineePostazione>(*this);
    ricevitore_ = std::make_unique<RicevitorePostazione>(*this);
    serviziDecodifica_ = std::make_unique<DecodificaPostazione>(*this);
    decodificatore_ = std::make_unique<DecodificatoreLineePostazione>(*this);
    comm = std::make_unique<FrmComm>(FrmComm::Collegamenti{*linee, *serviziLinee_, *serviziLinee_, *chiaviLinee_,
                                                           *decodificatore_, *linkLinee_, codici, Orologio::sistema(),
                                                           FrmComm::PorteReali(impostazioni)});
    comandi = std::make_unique<ComandiDiretti>(*comm, *serviziLinee_, *ricevitore_, codici);
    pal = std::make_unique<PalHandler>(
        PalHandler::Collegamenti{*comm, *serviziLinee_, *ricevitore_, statiRicevitore, *stati, *comandi, codici});
    comm->ImpostaGestore(TipoLinea::PAL, pal.get());
    registro = std::make_unique<RegistroEventi>(*chiavi, *liste, *vistaLinee, eventi.get(), Orologio::sistema());
    decodifica = std::make_unique<DecodificaEventi>(DecodificaEventi::Collegamenti{
        *chiavi, *stati, *liste, *vistaLinee, *flag, *registro, *serviziLinee_, *serviziDecodifica_,
        Orologio::sistema()});
    return {};
}

// What the command queue and the command window reach: the window stack, the "no dialog"
// flag and the event pop-up for the operator's messages. The exclusion, disabling and
// modular exclusion windows and the inclusion of every zone keep their neutral defaults:
// none is there.
class Postazione::FinestraComandiPostazione : public ServiziFinestraComandi,
                                              public ServiziAzioniComandi,
                                              public ServiziComandi {
public:
    explicit FinestraComandiPostazione(Postazione& p) : p_(p) {}

    int16_t PushFinestra(int16_t id, int16_t chiave) override { return p_.pila.PushFinestra(id, chiave); }
    void TogliFinestra() override { p_.pila.TogliFinestra(); }
    void PopFinestra() override { p_.pila.PopFinestra(); }
    void AttivaFinestraTop() override { p_.pila.AttivaFinestraTop(); }
    void ImpostaNessunDialogo(bool si) override { p_.stato.NessunDialogo = si; }

    void AvvisaOperatore(const QString& testo, const QString& descrizione) override {
        frmMsg& m = p_.Popup();
        m.ImpostaLabel1(descrizione);
        m.ImpostaLabel2(testo);
        m.Mostra();
    }

private:
    Postazione& p_;
};

// The command queue over the lines' senders, the command window's actions and model, and the
// window, registered on the window stack with its key.
Esito Postazione::CreaComandi() {
    if (!comm || !comandi || !ricevitore_ || !linee || !serviziLinee_ || !stati) {
        const Esito e = Esito::errore(-1, QStringLiteral("CreaComandi: the lines are missing"));
        RegErrore(0, 0, e.numero, e.descrizione);
        return e;
    }
    serviziComandi_ = std::make_unique<FinestraComandiPostazione>(*this);
    FinestraComandiPostazione& s = *serviziComandi_;
    mittenteComandi = std::make_unique<MittenteLinee>(*comandi);
    comandiInCoda = std::make_unique<ComandiInCoda>(
        ComandiInCoda::Collegamenti{*ricevitore_, comm->Comandi(), *mittenteComandi, *serviziLinee_, s});
    azioniComandi = std::make_unique<AzioniComandi>(
        AzioniComandi::Collegamenti{*comandiInCoda, *mittenteComandi, *stati, diritti, linee->WKS, s});
    modelloComandi = std::make_unique<ModelloComandi>(
        ModelloComandi::Collegamenti{*ricevitore_, *stati, *azioniComandi, *comandiInCoda, diritti, s});
    frmComandi_ = std::make_unique<frmComandi>(*modelloComandi);
    pila.registra(finestre::Comandi, {[this] { return azioniComandi ? azioniComandi->PerifericaComandi : int16_t(-1); },
                                      [this](int16_t k) {
                                          if (azioniComandi) azioniComandi->PerifericaComandi = k;
                                      },
                                      [this] {
                                          if (!frmComandi_ || !frmComandi_->isVisible()) return false;
                                          frmComandi_->setEnabled(true);
                                          frmComandi_->activateWindow();
                                          return true;
                                      }});
    return {};
}

// The reception window asks the rights in force as the command window does.
bool Postazione::ServiziRicezionePostazione::ComandoPermesso(int16_t classe) const {
    const int16_t k = p_.chiavi ? p_.chiavi->GetKeyFinestraAttiva() : int16_t(-1);
    return p_.diritti.ComandiPermessi() && p_.diritti.GetLivelloComando(k, classe) != 0;
}
bool Postazione::ServiziRicezionePostazione::RichiedePassword(int16_t chiave, int16_t classe) const {
    return p_.diritti.RichiedePassword(chiave, classe);
}
// The password dialog is not there yet: the reception window stays usable.
bool Postazione::ServiziRicezionePostazione::MostraPassword(int16_t richiesta) {
    return p_.diritti.MostraPassword(richiesta);
}

frmAck* Postazione::finestraAck() const { return frmAck_.data(); }

frmMsg& Postazione::Popup() {
    if (!popup_) popup_ = std::make_unique<frmMsg>(*icone);
    return *popup_;
}

FrmConferma& Postazione::Conferma() {
    if (!conferma_) conferma_ = std::make_unique<FrmConferma>(*serviziConferma_, schermo);
    return *conferma_;
}

FrmInfo& Postazione::Info() {
    if (!info_) info_ = std::make_unique<FrmInfo>(frmbase_.get());
    return *info_;
}

void Postazione::NascondiVociRiservate() {
    Ui::frmbase& u = frmbase_->ui();
    for (QAction* a : {u.MnuCollegamenti->menuAction(), u.mnuTerminali, u.mnuImpostaPeriferiche, u.Mappamnu,
                       u.mnuImpostaOperatori, u.MnuIcone->menuAction(), u.mnuArchAuto, u.separatore2, u.separatore3})
        a->setVisible(false);
    // Toolbar positions 1, 2, 3, 4, 10 and 11: keys "a" and "b" with their separators, the
    // separator before key "f", and key "f" (odd positions are keys, even ones separators).
    const QList<QAction*> pulsanti = u.Toolbar1->actions();
    for (int posizione : {1, 2, 3, 4, 10, 11})
        if (posizione <= pulsanti.size()) pulsanti[posizione - 1]->setVisible(false);
}

void Postazione::TerminaProgramma() {
    if (terminato_) return;
    terminato_ = true;
    // The last attempt at the events rows that wait; what still cannot be stored goes to the
    // recovery file, stored at the next start.
    if (eventi) eventi->SalvaRigheInUscita();
    if (opzioni_.termina) opzioni_.termina();
}

void Postazione::RichiestaUscita() {
    if (terminato_) return;
    Passi p(QStringLiteral("RichiestaUscita"));
    // The exit does not wait for the operator: an open confirmation dialog goes.
    if (conferma_ && conferma_->aperto()) conferma_->AnnullaButton_Click();
    // Asked again while the deferred exit runs, or with no main tick to carry it out: the
    // program ends now, in the same order.
    if (stato.ChiusuraInCorso || !tick_.attivo()) {
        p.passo([&] { return serviziConferma_->LogoutOperatore(); });
        p.registra();
        TerminaProgramma();
        return;
    }
    if (!EseguiUscita(*serviziConferma_, p))
        p.passo([&] { serviziConferma_->AbilitaFinestra(ServiziConferma::Finestra::Principale, false); });
}

void Postazione::RefreshVersione() {
    Passi p(QStringLiteral("RefreshVersione"));
    const Testi& t = Testi::istanza();
    p.passo([&] { nomi.LoadNomiEventi(t); });
    p.passo([&] { frmbase_->Etichetta(t, linee ? linee->GetTitoloWKS() : QString()); });
    p.passo([&] {
        if (frmRicezione_) frmRicezione_->Etichetta(t);
    });
    p.passo([&] { FileGuida = korb::FileGuida(opzioni_.PercorsoConfig, t.GetLingua()); });
}

void Postazione::ScegliLingua(int16_t lingua) {
    Testi::istanza().SetLingua(lingua);
    RefreshVersione();
}

void Postazione::start_Timer() {
    if (start_.intervallo() == 0) return;   // a stale event
    start_.impostaIntervallo(0);
    Passi p(QStringLiteral("frmbase:start"));
    p.passo([&] { schermo.MisuraSchermo(*frmbase_); });
    p.passo([&] {
        IntervalloComandi = cfg->Parametri.valore(5);
        if (IntervalloComandi == 0) IntervalloComandi = 1100;
        if (comm) comm->ImpostaIntervalloComandi(IntervalloComandi);
    });
    p.passo([&] {
        if (!diritti.OperatoriDefiniti()) {
            stato.AvvisiSospesi = false;
            frmbase_->activateWindow();
            stato.NessunDialogo = true;
        }
    });
    p.passo([&] { tick_.impostaIntervallo(cfg->Parametri.valore(8)); });
}

} // namespace korb
