#include "app/Postazione.h"

#include "app/Installazione.h"
#include "app/frmbase.h"
#include "base/FileConfigurazione.h"
#include "base/RegErrore.h"
#include "lines/FrmComm.h"
#include "platform/Orologio.h"
#include "platform/Testi.h"
#include "ui_frmbase.h"

#include <QAction>
#include <QDir>
#include <QPixmap>

namespace korb {

Postazione::Postazione(Opzioni opzioni)
    : opzioni_(std::move(opzioni)),
      base_(opzioni_.PercorsoConfig),
      linee_(opzioni_.PercorsoConfig, base_.impostazioni),
      dispositivi_(opzioni_.PercorsoConfig),
      avanzamento_(opzioni_.mostraFinestre),
      moduli_{&base_, &periferiche_, &finestrePeriferiche_, &linee_, &finestreLinee_, &eventi_, &finestreEventi_, &operatori_, &viste_, &dispositivi_, &rete_, &archivio_, &finestreArchivio_, &frame_},
      tickPrincipale_({stato_, code_, moduli_, eventi_, sostituti_.archivio, archivio_, archivio_, operatori_,
                       [this] { TerminaProgramma(); }}),
      start_([this] { start_Timer(); }),
      tick_([this] { tickPrincipale_.Tick(); }) {
    Sostituti& s = sostituti_;
    periferiche_.Collega({base_.impostazioni, linee_.vistaLinee, {linee_, eventi_, viste_, dispositivi_, pila_},
                          linee_, operatori_});
    finestrePeriferiche_.Collega({periferiche_, linee_.vistaLinee, base_.impostazioni, stato_, finestre_, operatori_,
                                  viste_.catalogo, s.sceltaIcona, frame_, linee_, dispositivi_, opzioni_.PercorsoConfig,
                                  [this] { return eventi_.suono.get(); },
                                  [this] { return frame_.menu() && frame_.menu()->OrdineAlfabetico; },
                                  [this] {
                                      frame_.AbilitaFinestra(FinestreConferma::Finestra::Principale, true);
                                      if (frmbase_) frmbase_->activateWindow();
                                  },
                                  &base_.schermo, s.immagini});
    linee_.Collega({base_, stato_, periferiche_, eventi_, {frame_, dispositivi_, rete_, s.simulazione},
                    eventi_, eventi_, finestreEventi_, s.comandiMON});
    finestreLinee_.Collega({linee_, finestre_});
    eventi_.Collega({base_, stato_, periferiche_, linee_, code_, pila_, operatori_, s.archivio, viste_, viste_, viste_,
                     viste_.catalogo, s.finestreEventi, s.dispositivi, dispositivi_, finestreEventi_});
    finestreEventi_.Collega({eventi_, periferiche_, finestre_, pila_, code_, viste_.catalogo, opzioni_.mostraFinestre, frame_,
                             base_, [this] { frame_.AbilitaFinestra(FinestreConferma::Finestra::Principale, true); }});
    operatori_.Collega({base_.cfg, periferiche_, linee_.vistaLinee, pila_, finestreEventi_});
    operatori_.CollegaSessione({stato_, linee_, base_.impostazioni, [this] { return archivio_.eventi.get(); }, frame_,
                                s.loginServer, s.dispositivi, finestre_, pila_, base_.schermo, Orologio::sistema(),
                                opzioni_.mostraFinestre});
    viste_.Collega({base_.cfg, base_.schermo, [this] { return finestreEventi_.frmRicezione.get(); },
                   [this] { return periferiche_.liste.get(); }, [this] { return periferiche_.chiavi.get(); },
                   [this] { return linee_.vistaLinee.tipoWKS(); }, [this] { return eventi_.listeEventi.get(); },
                   base_.FiltriEventi, s.viste});
    dispositivi_.Collega({frame_, s.dispositivi, s.telecamereAuto, s.videoTapeAuto, s.dispositivi,
                          [this] { return linee_.linee.WKS.IdHi; }, [this] { return linee_.linee.WKS.tipoWKS; },
                          [this] {
                              return FontiRegole{periferiche_.chiavi.get(), periferiche_.liste.get(), eventi_.stati.get(),
                                                 eventi_.listeEventi.get()};
                          }});
    rete_.Collega({base_, linee_, periferiche_, operatori_, s.rete, finestre_,
                   [this] { frame_.AbilitaFinestra(FinestreConferma::Finestra::Principale, true); }});
    archivio_.Collega({base_.cfg, stato_, Orologio::sistema(), avanzamento_});
    finestreArchivio_.Collega({archivio_, stato_, finestre_,
                               [this] { frame_.AbilitaFinestra(FinestreConferma::Finestra::Principale, true); }});
    frame_.Collega({finestre_, stato_, base_, linee_, operatori_, operatori_, s.schedaOperatore, finestrePeriferiche_, archivio_,
                    opzioni_.PercorsoConfig, [this] { TerminaProgramma(); }});
    avanzamento_.disposizione = &finestre_.disposizione;
    start_.unoSolo(true);
}

Postazione::~Postazione() {
    // However the program ends, no events row that waits is lost (nothing is done when none waits).
    archivio_.SalvaRigheInUscita();
    // The lines and their handlers go before the services and links they call.
    linee_.sch.reset();
    linee_.pal.reset();
    linee_.comandi.reset();
    eventi_.decodifica.reset();
    linee_.comm.reset();
}

bool Postazione::Avvia() {
    bianco_ = std::make_unique<Bianco>();
    if (opzioni_.mostraFinestre) bianco_->showMaximized();
    frmbase_ = std::make_unique<frmbase>();
    finestre_.disposizione.ImpostaPrincipale(frmbase_.get());
    // A click on the main window while one of its windows holds it disabled brings that one
    // back. While it is usable the operator is at its menus: the windows over it stay in
    // sight (it owns them) and keep their state, and the focus stays with the menus.
    frmbase_->allaRiattivazione = [this] {
        if (!frmbase_->isEnabled()) pila_.AttivaFinestraTop();
    };
    const Ui::frmbase& u = frmbase_->ui();
    const std::pair<QAction*, int16_t> lingue[] = {
        {u.mnuLingua1, 1}, {u.mnuLingua2, 2}, {u.mnuLingua3, 3}, {u.mnuLingua4, 4}, {u.mnuLingua5, 5},
        {u.mnuLingua6, 6}, {u.mnuLingua7, 7}, {u.mnuLingua8, 8}, {u.mnuLingua9, 9}, {u.mnuLingua10, 10},
    };
    for (const auto& [a, n] : lingue) QObject::connect(a, &QAction::triggered, [this, n = n] { ScegliLingua(n); });
    // The other items, the toolbar and the receiver indicators (exit and information included).
    frame_.CreaMenu(*frmbase_);
    pila_.registra(finestre::Principale, {{}, {}, [this] {
                       if (!frmbase_ || !frmbase_->isVisible()) return false;
                       frmbase_->setEnabled(true);
                       frmbase_->activateWindow();
                       return true;
                   }});
    Carica();
    if (caricaFallita_) return false;
    if (MenuPrincipale* m = frame_.menu()) m->AggiornaVoci();   // the link components made by the load
    if (opzioni_.mostraFinestre) frmbase_->showMaximized();
    frmbase_->activateWindow();
    if (!avvisiFile_.isEmpty() && opzioni_.avviso) opzioni_.avviso(avvisiFile_.join(QStringLiteral("\n\n")));
    start_.impostaIntervallo(20);
    return true;
}

void Postazione::InitPercorsi() {
    base_.CaricaImpostazioni();
    ConfigurazioneLinee& L = linee_.linee;
    L.LoadCfgWKS();
    base_.cfg.PercorsoDb = L.WKS.DBPath.isEmpty() ? opzioni_.PercorsoConfig : L.WKS.DBPath;
    L.WKS.PercorsoDbServer = periferiche_.ApriDatabase(base_.cfg.PercorsoDb, L.WKS.IdHi);
    if (periferiche_.periferiche) periferiche_.periferiche->impostaTelecomandi(&dispositivi_);
    base_.InitServizi();

    const QPixmap sfondo(QDir(opzioni_.PercorsoConfig).filePath(QStringLiteral("map/base.wmf")));
    if (!sfondo.isNull()) frmbase_->ui().ImgSfondo->setPixmap(sfondo);
}

void Postazione::Carica() {
    // Every step runs even when an earlier one failed; the routines log their own errors.
    Passi p(QString(), 0);
    auto passo = [&](auto&& f) { p.passo(f); p.annulla(); };
    const ConfigWKS& wks = linee_.linee.WKS;

    passo([&] { stato_.AzzeraAvvio(); });
    passo([&] { pila_.PushFinestra(finestre::Principale, -1); });
    passo([&] { linee_.ScegliCodici(); });
    passo([&] { InitPercorsi(); });
    // Once the texts and the log are set: the configuration files that are missing, unreadable,
    // damaged or read-only, for the operator's message at the end of the start.
    passo([&] {
        avvisiFile_ = ControllaFileConfigurazione(opzioni_.PercorsoConfig, DatabaseNuovaInstallazione().elenco(),
                                                  Testi::istanza());
    });
    passo([&] {
        if (wks.tipoWKS == 3 || wks.tipoWKS == 4) {
            stato_.PostazioneTerminale = true;
            stato_.AvvisiSospesi = false;
        }
    });
    passo([&] { eventi_.CreaSirena(); });

    if (Esito e = archivio_.InitDbEventi(base_.cfg.PercorsoDb, wks.tipoWKS, wks.IdWKS); !e.ok()) {
        RegErrore(0, 0, e.numero, QStringLiteral("InitDbEventi: %1").arg(e.descrizione));
        if (opzioni_.erroreFatale) opzioni_.erroreFatale(QStringLiteral("error opening DataBase or SHARE missing"));
        caricaFallita_ = true;
        if (opzioni_.termina) opzioni_.termina();
        return;
    }
    ScrittoreEventi* righe = archivio_.eventi.get();

    passo([&] {
        base_.cfg.LoadParametri();
        stato_.SogliaEventi = base_.cfg.Parametri.valore(6);
    });
    passo([&] { RefreshVersione(); });
    passo([&] { return operatori_.LoadListaOperatori(); });
    passo([&] { LoadFiltri(base_.FiltriEventi, base_.cfg); });
    passo([&] { base_.cfg.LoadCfgPrint(); });
    passo([&] { viste_.AvviaIcone(); });
    passo([&] { operatori_.InitOperatori(); });
    passo([&] {
        frame_.NascondiMenuPAD();
        base_.nomi.NumTipiEvento = 50;
    });
    passo([&] { linee_.linee.LoadSeriali(); });
    passo([&] {
        periferiche_.CreaTabelle(righe);
        linee_.CreaAccessoListe();
        linee_.SeguiChiavi();
        // The event engine: the active-event lists and the key flags, telling their changes.
        eventi_.CreaFlag();
        viste_.CreaViste();
    });
    passo([&] {
        // The reception window, loaded now and kept for the run.
        eventi_.CreaRicezione();
        finestreEventi_.CreaRicezione();
        eventi_.CaricaRicezione();
    });
    passo([&] { eventi_.CreaDispatch(righe); });
    passo([&] {
        const Esito e = linee_.CreaLinee();
        if (e.ok()) {
            eventi_.CreaDecodifica(righe);
            rete_.CreaServizi();
        }
        return e;
    });
    passo([&] {
        const Esito e = eventi_.CreaComandi();
        if (e.ok()) finestreEventi_.CreaComandi();
        return e;
    });
    passo([&] { linee_.ScanTipiSeriali(); });
    passo([&] { linee_.CaricaStazioni(); });
    passo([&] { linee_.AvviaRete(); });
    passo([&] { linee_.AvviaTalvane(); });
    passo([&] { linee_.InitStatoSeriali(); });
    passo([&] {
        viste_.giro.CreaCoda();
        eventi_.SvuotaCodaEventi();
        InitCodaStringhe(sostituti_.loginServer.CodaRichiestePassword, 100, CodaPiena::Cresce, "CodaRichiestePassword");
    });
    passo([&] { linee_.CreaFrameControllo(); });
    passo([&] { stato_.ElencoInCorso = false; });
    // Panel lists and keys: the total list, the terminal bindings, the panels on line with
    // their keys reset, and the line and station of every bound panel.
    passo([&] {
        if (periferiche_.liste) periferiche_.liste->LoadListaTotalePeriferiche();
    });
    passo([&] { linee_.LoadTerminalControls(); });
    passo([&] { finestrePeriferiche_.LoadListaPeriferiche(); });
    passo([&] { eventi_.ResetStati(); });
    passo([&] {
        if (periferiche_.chiavi) periferiche_.chiavi->LoadSchediniPeriferiche();
    });
    passo([&] { base_.suoni.LoadSuoni(); });
    // Lines: opened by kind, poll lists loaded, tick timers started.
    passo([&] { linee_.OpenMultiCom(); });
    passo([&] { linee_.LoadEnquireListaTutte(); });
    passo([&] { linee_.InviaTerminalsListaTutte(); });
    passo([&] { linee_.SetIntervalliTick(); });
    // A line whose port did not open receives nothing: the operator is told with the files.
    passo([&] {
        if (linee_.comm) avvisiFile_ << linee_.comm->AvvisiPorteNonAperte(Testi::istanza());
    });
    passo([&] {
        // Terminals keep the schedule's zero start values, so no automatic job runs there.
        if (stato_.PostazioneTerminale) frame_.NascondiVociRiservate();
        else archivio_.InitDatiStorico();
    });
    passo([&] { frmbase_->setWindowTitle(Testi::istanza().Testo(86) + QStringLiteral(" - ") + linee_.linee.GetTitoloWKS()); });
}

void Postazione::TerminaProgramma() {
    if (terminato_) return;
    terminato_ = true;
    // The last attempt at the events rows that wait; what still cannot be stored goes to the
    // recovery file, stored at the next start.
    archivio_.SalvaRigheInUscita();
    if (opzioni_.termina) opzioni_.termina();
}

void Postazione::RichiestaUscita() {
    if (terminato_) return;
    frame_.RichiestaUscita(!tick_.attivo());
}

void Postazione::RefreshVersione() {
    Passi p(QStringLiteral("RefreshVersione"));
    const Testi& t = Testi::istanza();
    p.passo([&] { base_.nomi.LoadNomiEventi(t); });
    p.passo([&] { frmbase_->Etichetta(t, linee_.linee.GetTitoloWKS()); });
    p.passo([&] { finestrePeriferiche_.Etichetta(t); });
    p.passo([&] { finestreEventi_.Etichetta(t); });
    p.passo([&] { return operatori_.MostraOperatoreCorrente(); });
    p.passo([&] { frame_.ImpostaGuida(t.GetLingua()); });
}

void Postazione::ScegliLingua(int16_t lingua) {
    Testi::istanza().SetLingua(lingua);
    RefreshVersione();
}

void Postazione::start_Timer() {
    if (start_.intervallo() == 0) return;   // a stale event
    start_.impostaIntervallo(0);
    Passi p(QStringLiteral("frmbase:start"));
    p.passo([&] { base_.schermo.MisuraSchermo(*frmbase_); });
    p.passo([&] { linee_.AvviaComandi(); });
    p.passo([&] {
        if (!operatori_.OperatoriDefiniti()) {
            stato_.AvvisiSospesi = false;
            frmbase_->activateWindow();
            stato_.NessunDialogo = true;
        } else {
            operatori_.MostraLogin();   // warnings stay held back until somebody logs in
        }
    });
    p.passo([&] { tick_.impostaIntervallo(base_.cfg.Parametri.valore(8)); });
}

} // namespace korb
