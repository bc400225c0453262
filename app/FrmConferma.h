#pragma once
// The confirmation dialog. A caller sets the action to confirm (AzioneConferma), the question
// and a detail line, and shows the dialog without waiting; the dialog disables the calling
// window of that action. Continue carries out the action itself, Cancel (also the window's
// close and Escape) only re-enables the caller. The exit of the program goes through it.
//
// | action | caller                  | on Continue                                        |
// |--------|-------------------------|----------------------------------------------------|
// | 1      | panel list window       | deletes the selected panel of the own server       |
// | 3      | main window             | clears the events archive                          |
// | 7      | main window             | exit: deferred while PAD or network lines exist    |
// | 8      | operator listing        | prints the chosen operator's data sheet            |
// | 9      | panel listing           | prints the data sheet of StampaServId/StampaCodPeriferica |
//
// The windows and routines it reaches belong to other owners; it reaches them through
// ServiziConferma, whose defaults do nothing until their owner is wired.
#include "platform/Esito.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

namespace Ui {
class FrmConferma;
}

namespace korb {

class Passi;
class Schermo;

class ServiziConferma {
public:
    // The windows that call the dialog.
    enum class Finestra { Nessuna, ListaPeriferiche, Principale, ElencoOperatori, ElencoPeriferiche };

    virtual ~ServiziConferma() = default;

    virtual void AbilitaFinestra(Finestra f, bool abilita) {}
    // -1 while no dialog is open, 0 while one is.
    virtual void ImpostaNessunDialogo(bool nessuno) {}

    // Action 1: the panel code of the selected row of the panel list window (-1 for none),
    // the own server number, and the steps of the deletion.
    virtual int16_t PerifericaSelezionata() const { return -1; }
    virtual int16_t ServIdProprio() const { return 0; }
    virtual void RemPerDaListaPeriferiche(int16_t CodPeriferica) {}
    virtual Esito DelPeriferica(int16_t ServId, int16_t CodPeriferica) { return {}; }
    virtual Esito DelPerifericaLinks(int16_t ServId, int16_t CodPeriferica) { return {}; }
    virtual void TogliPerDaSeriale(int16_t ServId, int16_t CodPeriferica) {}
    virtual Esito CancellaDaListaTotale(int16_t ServId, int16_t CodPeriferica) { return {}; }

    // Action 3.
    virtual Esito CancellaArchivioEventi() { return {}; }

    // Action 7.
    virtual bool PresenzaPAD() const { return false; }
    virtual bool PresenzaRete() const { return false; }
    virtual void AvviaChiusuraDifferita() {}   // ChiusuraInCorso: the main tick ends the program
    virtual void FermaLinkRete() {}
    virtual Esito LogoutOperatore() { return {}; }
    virtual void Termina() {}

    // Actions 8 and 9.
    virtual Esito StampaOperatore() { return {}; }
    virtual Esito StampaSchedaPeriferica(int16_t ServId, int16_t CodPeriferica) { return {}; }
};

// The exit (action 7), also asked for without the dialog when the system ends the program:
// while PAD or network lines exist it is deferred (ChiusuraInCorso, the network link told to
// stop) and the main tick ends the program once the lines are idle; otherwise the operator is
// logged out and the program ends at once. True when it has ended. Steps that fail are kept
// in `p`.
bool EseguiUscita(ServiziConferma& s, Passi& p);

class FrmConferma : public QDialog {
    Q_OBJECT
public:
    static constexpr int16_t EliminaPeriferica = 1, CancellaEventi = 3, Uscita = 7, StampaOperatore = 8,
                             StampaPeriferica = 9;

    // `servizi` and `schermo` outlive the dialog.
    FrmConferma(ServiziConferma& servizi, const Schermo& schermo, QWidget* parent = nullptr);
    ~FrmConferma() override;

    Ui::FrmConferma& ui() { return *ui_; }

    // The calling window of an action; Nessuna for an action the dialog does not know.
    static ServiziConferma::Finestra Chiamante(int16_t azione);

    // Set by the caller before the dialog is shown.
    int16_t AzioneConferma = 0;
    // Action 9: the panel whose data sheet is printed, as the panel listing keeps them.
    QString StampaServId, StampaCodPeriferica;

    // Sets the action, the question and the detail line, then shows the dialog.
    void Chiedi(int16_t azione, const QString& messaggio, const QString& cosa);
    // Load and show: captions and fonts, centred within the main window area, the caller
    // disabled.
    void Mostra();
    bool aperto() const { return aperto_; }

    void ContinuaButton_Click();
    void AnnullaButton_Click();

    // Closing the window or Escape cancel.
    void reject() override;

private:
    void Esegui(Passi& p);
    void AbilitaChiamante(bool abilita);
    void Chiudi();

    ServiziConferma& servizi_;
    const Schermo& schermo_;
    std::unique_ptr<Ui::FrmConferma> ui_;
    bool aperto_ = false;
};

} // namespace korb
