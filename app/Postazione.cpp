#include "app/Postazione.h"

#include "app/frmbase.h"
#include "app/shared/RegErrore.h"
#include "platform/Log.h"
#include "platform/Stampa.h"
#include "platform/Testi.h"
#include "ui_frmbase.h"

#include <QDir>
#include <QPixmap>

namespace korb {

// What the main tick drives, from the owners of the workstation.
class Postazione::Servizi : public ServiziTick {
public:
    explicit Servizi(Postazione& p) : p_(p) {}

    bool ChiusuraInCorso() const override { return p_.ChiusuraInCorso; }
    void Termina() override {
        if (p_.opzioni_.termina) p_.opzioni_.termina();
    }
    bool ControlloArchivioAuto() const override { return p_.ControlloArchivioAuto; }
    void ImpostaControlloArchivioAuto(bool v) override { p_.ControlloArchivioAuto = v; }
    bool RichiestaCreaStorico() const override { return p_.RichiestaCreaStorico; }
    void ImpostaRichiestaCreaStorico(bool v) override { p_.RichiestaCreaStorico = v; }
    bool RichiestaTravaso() const override { return p_.RichiestaTravaso; }
    void ImpostaRichiestaTravaso(bool v) override { p_.RichiestaTravaso = v; }
    void RiprovaRigheEventi() override {
        if (p_.eventi && p_.eventi->righeInAttesa() > 0) p_.eventi->RiprovaRighe();
    }
    int RichiestePasswordInCoda() const override { return p_.CodaRichiestePassword.NumVoci; }

private:
    Postazione& p_;
};

Postazione::Postazione(Opzioni opzioni)
    : opzioni_(std::move(opzioni)),
      servizi_(std::make_unique<Servizi>(*this)),
      tickPrincipale_(*servizi_),
      start_([this] { start_Timer(); }),
      tick_([this] { tickPrincipale_.Tick(); }) {
    start_.unoSolo(true);
}

Postazione::~Postazione() = default;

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
    pila.registra(finestre::Principale, {{}, {}, [this] {
                      if (!frmbase_ || !frmbase_->isVisible()) return false;
                      frmbase_->setEnabled(true);
                      frmbase_->activateWindow();
                      return true;
                  }});
    Carica();
    if (caricaFallita_) return false;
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

    passo([&] {
        AvvisiSospesi = true;
        GiroMappeAttivo = false;
        ControlloArchivioAuto = RichiestaCreaStorico = RichiestaTravaso = false;
        EditSensoriAperto = ModificaMappaServer = false;
        PresenzaPAD = PresenzaTLV = PresenzaTTV = false;
        SogliaEventi = 0;
        ChiusuraInCorso = false;
        PostazioneTerminale = false;
    });
    passo([&] { pila.PushFinestra(finestre::Principale, -1); });
    passo([&] { codici = CodiciFrame::Scegli(); });
    passo([&] { InitPercorsi(); });
    passo([&] {
        if (linee->WKS.tipoWKS == 3 || linee->WKS.tipoWKS == 4) {
            PostazioneTerminale = true;
            AvvisiSospesi = false;
        }
    });

    eventi = std::make_unique<DatabaseEventi>(cfg->PercorsoDb, linee->WKS.tipoWKS);
    if (Esito e = eventi->InitDbEventi(); !e.ok()) {
        RegErrore(0, 0, e.numero, QStringLiteral("InitDbEventi: %1").arg(e.descrizione));
        if (opzioni_.erroreFatale) opzioni_.erroreFatale(QStringLiteral("error opening DataBase or SHARE missing"));
        caricaFallita_ = true;
        if (opzioni_.termina) opzioni_.termina();
        return;
    }

    passo([&] {
        cfg->LoadParametri();
        SogliaEventi = cfg->Parametri.valore(6);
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
        flag = std::make_unique<FlagChiavi>(*chiavi, codaEventi, serviziEventi);
    });
    passo([&] {
        linee->LoadSchedini();
        linee->AllocaSchedini();
        LoadControlsCfgSeriale(*linee, *accessoListe);
    });
    passo([&] {
        InitCodaStringhe(CodaGiroMappe, 100, CodaPiena::SovrascriveERegistra, "CodaGiroMappe");
        codaEventi.svuota();
        InitCodaStringhe(CodaRichiestePassword, 100, CodaPiena::Cresce, "CodaRichiestePassword");
    });
    passo([&] { ElencoInCorso = false; });
    // Panel lists and keys: the total list, the terminal bindings, the panels on line with
    // their keys reset, and the line and station of every bound panel.
    passo([&] { liste->LoadListaTotalePeriferiche(); });
    passo([&] { LoadTerminalControls(*linee, *accessoListe); });
    passo([&] { flag->ResetStati(); });   // rebuilds the keys of the panels on line, all in their initial state
    passo([&] { chiavi->LoadSchediniPeriferiche(); });
    passo([&] {
        suoni = std::make_unique<Suoni>(*cfg);
        suoni->LoadSuoni();
    });
    passo([&] {
        if (PostazioneTerminale) NascondiVociRiservate();
    });
    passo([&] {
        frmbase_->setWindowTitle(Testi::istanza().Testo(86) + QStringLiteral(" - ") + linee->GetTitoloWKS());
    });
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

void Postazione::RefreshVersione() {
    Passi p(QStringLiteral("RefreshVersione"));
    const Testi& t = Testi::istanza();
    p.passo([&] { nomi.LoadNomiEventi(t); });
    p.passo([&] { frmbase_->Etichetta(t, linee ? linee->GetTitoloWKS() : QString()); });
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
    });
    p.passo([&] {
        if (!operatoriDefiniti()) {
            AvvisiSospesi = false;
            frmbase_->activateWindow();
            NessunDialogo = true;
        }
    });
    p.passo([&] { tick_.impostaIntervallo(cfg->Parametri.valore(8)); });
}

} // namespace korb
