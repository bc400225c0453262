#pragma once
// The module of the event windows: the reception window, the command window, the walk-test
// and zone-disabling windows, the acknowledgement window, the analog-value window and the
// event pop-up over the event engine's models, which show the general state pictures of the
// views' icon catalogue (IconeGenerali). It makes them at their start-up steps and registers
// them: the reception window with the main menu and the window stack, the command,
// zone-disabling and both exclusion windows with the window stack, the walk-test window with the main menu (the
// toolbar's walk-test button, whose picture it keeps) and the window stack, the
// acknowledgement window as the queue the main tick serves after the printer, and the
// analog-value window as the one it serves after that; the event-filter settings window
// (made on first use over its model) with the main menu. It provides the notices to the operator (Avvisi, and AvvisiRicevitore
// for the lines): the pop-up and its messages, the screen woken where a warning sounds, the
// beep.
#include "base/Modulo.h"
#include "base/ServiziCoda.h"
#include "events/ServiziFinestre.h"
#include "lines/ComandiDiretti.h"
#include "events/finestre/IconeGenerali.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace korb {

class FrmRicezione;
class FrmWalkTest;
class PulsanteWalkTest;
class ModuloEventi;
class ModuloPeriferiche;
class PilaFinestre;
class RegistroFinestre;
class Testi;
class frmAck;
class frmComandi;
class frmDisabilita;
class FrmEsclusione;
class FrmPEsclusione;
class ModuloBase;
class ModelloFiltri;
class frmEventi;
class frmMsg;
class frmVA;

class ModuloFinestreEventi : public Modulo, public Avvisi, public AvvisiRicevitore {
public:
    struct Collegamenti {
        ModuloEventi& eventi;
        ModuloPeriferiche& periferiche;   // the keys and panels the analog reports name
        RegistroFinestre& registro;
        PilaFinestre& pila;
        RegistroCode& code;
        IconeGenerali& icone;   // the state pictures and the state icons' tooltip
        bool mostraFinestre;   // windows opened by the main tick are shown (false in tests)
        PulsanteWalkTest& pulsanteWalkTest;   // the toolbar's walk-test button
        ModuloBase& base;                      // the live filter table, cfg.MDB, sounds, type names
        std::function<void()> abilitaPrincipale;   // the main window enabled again
    };

    ModuloFinestreEventi();
    ~ModuloFinestreEventi() override;
    ModuloFinestreEventi(const ModuloFinestreEventi&) = delete;
    ModuloFinestreEventi& operator=(const ModuloFinestreEventi&) = delete;

    // Registers the acknowledgement window's queue with the main tick and the event-filter
    // settings window with the main menu.
    void Collega(Collegamenti c);

    // Start-up steps: the reception window once its model exists (kept for the whole run),
    // the command window once its model exists, with the walk-test and zone-disabling ones.
    void CreaRicezione();
    void CreaComandi();
    // Captions in the current language.
    void Etichetta(const Testi& testi);

    // The event pop-up, made on first use.
    frmMsg& Popup();
    // The acknowledgement window while it is open.
    frmAck* finestraAck() const;
    // The analog-value window while it is open, and its flag (-1 while open).
    frmVA* finestraVA() const;
    int16_t VAAperto = 0;
    // The event-filter settings window, made on first use; nullptr before the module is connected.
    frmEventi* FinestraFiltri();

    bool ProntoChiusura() override { return true; }
    // Avvisi
    void SvegliaSchermo() override;
    void MostraPopup(const QString& descrizione, const QString& testo, int16_t tipo) override;
    void Beep() override;
    // The operator's message: the key's description in the first label, the text in the second.
    void AvvisaOperatore(const QString& testo, const QString& descrizione) override;
    // AvvisiRicevitore: the lines' warnings, the message in the first label.
    void MostraMessaggio(const QString& messaggio, const QString& descrizione) override;

    std::unique_ptr<FrmRicezione> frmRicezione;
    std::unique_ptr<frmComandi> finestraComandi;
    std::unique_ptr<FrmWalkTest> finestraWalkTest;
    std::unique_ptr<frmDisabilita> finestraDisabilita;
    std::unique_ptr<FrmEsclusione> finestraEsclusione;   // the zone-exclusion window
    std::unique_ptr<FrmPEsclusione> finestraPEsclusione;   // the modular-panel exclusion window

private:
    // The acknowledgement window, opened while acknowledgements wait and it is not open;
    // each acknowledgement closes it and a later tick opens it again.
    class CodaFinestraAck : public ServizioCoda {
    public:
        explicit CodaFinestraAck(ModuloFinestreEventi& m) : m_(m) {}
        bool HaLavoro(int16_t) const override;
        bool Servi() override;

    private:
        ModuloFinestreEventi& m_;
    };

    // The analog-value window, opened while reports wait and it is not open; its button
    // closes it and a later tick opens it again for the next report.
    class CodaFinestraVA : public ServizioCoda {
    public:
        explicit CodaFinestraVA(ModuloFinestreEventi& m) : m_(m) {}
        bool HaLavoro(int16_t) const override;
        bool Servi() override;

    private:
        ModuloFinestreEventi& m_;
    };

    std::optional<Collegamenti> c_;
    std::unique_ptr<frmMsg> popup_;
    std::unique_ptr<ModelloFiltri> modelloFiltri_;
    std::unique_ptr<frmEventi> frmEventi_;
    QPointer<frmAck> frmAck_;
    QPointer<frmVA> frmVA_;
    CodaFinestraAck codaAck_{*this};
    CodaFinestraVA codaVA_{*this};
};

} // namespace korb
