#pragma once
// The module of the application frame's own windows over the main window: the menus and
// toolbar, the confirmation dialog, the information window, the printer settings and the
// help file. It registers the windows it owns with the main menu (the information window and
// the printer settings; a new window of the frame is one more registration here), and
// provides what the lines, the dialog and the operator's session ask of the main window: the
// items of the line kinds present, the receiver indicators, the enabling of the dialog's
// callers, the program's end, the banner and the menus by the operator's rights.
#include "app/FrmConferma.h"
#include "app/MenuPrincipale.h"
#include "base/Modulo.h"
#include "devices/ServiziDispositivi.h"
#include "events/ModelloWalkTest.h"
#include "lines/ServiziLinee.h"
#include "peripherals/ConfermePeriferiche.h"
#include "operators/ServiziSessione.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace korb {

class CancellazioneArchivio;
class ConfermePeriferiche;
class FrmInfo;
class ModuloBase;
class ModuloLinee;
class RegistroFinestre;
class ServiziDiritti;
class SchedaOperatore;
class SessioneOperatore;
class Testi;
class frmbase;
struct StatoPostazione;

class ModuloFrame : public Modulo,
                    public FinestraLinee,
                    public MenuRelay,
                    public FinestreConferma,
                    public ServiziMenu,
                    public RichiesteConferma,
                    public PulsanteWalkTest,
                    public FinestraOperatore {
public:
    struct Collegamenti {
        RegistroFinestre& registro;
        StatoPostazione& stato;
        ModuloBase& base;                   // the screen measures
        ModuloLinee& linee;                 // the DEBUG items, the network at exit
        ServiziDiritti& diritti;            // right 6: the printer settings
        SessioneOperatore& operatore;
        SchedaOperatore& scheda;            // the operator listing's data sheet
        ConfermePeriferiche& periferiche;
        CancellazioneArchivio& archivio;    // action 3 of the confirmation dialog
        QString PercorsoConfig;             // where the help files are
        std::function<void()> termina;      // ends the program
    };

    ModuloFrame();
    ~ModuloFrame() override;
    ModuloFrame(const ModuloFrame&) = delete;
    ModuloFrame& operator=(const ModuloFrame&) = delete;

    // Registers the frame's windows with the main menu.
    void Collega(Collegamenti c);

    // Stage 1: the menus over the main window, which outlives the module.
    void CreaMenu(frmbase& finestra);
    // Start-up steps: the PAD item hidden before the line scan; the settings items and toolbar
    // buttons hidden on a restricted workstation.
    void NascondiMenuPAD();
    void NascondiVociRiservate();
    // The help file of the current language.
    void ImpostaGuida(int16_t lingua);
    // The exit asked for by the system (a signal at logout or shutdown): the main menu's
    // exit without its confirmation dialog, which goes if it is open. Asked again during a
    // deferred exit, or with `subito` (the main tick is stopped), the program ends at once.
    void RichiestaUscita(bool subito);

    // The confirmation dialog and the information window, made on first use.
    FrmConferma& Conferma();
    FrmInfo& Info();
    MenuPrincipale* menu() const { return menu_.get(); }
    const QString& FileGuida() const { return fileGuida_; }

    bool ProntoChiusura() override { return true; }
    // FinestraLinee
    void MostraMenuPAD() override;
    void MostraMenuTerminali() override;
    void MostraRicevitore(int16_t linea) override;
    void IndicatoreRicevitore(int16_t linea, int16_t immagine) override;
    // MenuRelay
    void MostraMenuRelay() override;
    // FinestreConferma
    void AbilitaFinestra(Finestra f, bool abilita) override;
    void Termina() override;
    // ServiziMenu
    void Conferma(int16_t azione, const QString& messaggio, const QString& cosa) override;
    void MostraGuida() override;
    // RichiesteConferma: actions 1 and 9 of the confirmation dialog.
    void ConfermaCancellazione(const QString& messaggio, const QString& cosa) override;
    void ConfermaStampaScheda(int16_t ServId, int16_t CodPeriferica, const QString& messaggio, const QString& cosa) override;
    // PulsanteWalkTest: the toolbar's key "i" shows the running picture while a walk test runs.
    void ImmagineWalkTest(bool inCorso) override;
    // FinestraOperatore
    void AbilitaPrincipale(bool abilita) override { AbilitaFinestra(Finestra::Principale, abilita); }
    void MostraBanner(const QString& testo, const QString& font) override;
    void ApplicaDiritti(const std::array<bool, NumDirittiAccesso>& diritti, bool debug) override;

private:
    FrmConferma::Collegamenti collegamentiConferma();

    std::optional<Collegamenti> c_;
    frmbase* finestra_ = nullptr;
    std::unique_ptr<MenuPrincipale> menu_;
    std::unique_ptr<FrmConferma> conferma_;
    std::unique_ptr<FrmInfo> info_;
    QString fileGuida_;
};

} // namespace korb
