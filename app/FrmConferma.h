#pragma once
// The confirmation dialog. A caller sets the action to confirm (AzioneConferma), the question
// and a detail line, and shows the dialog without waiting; the dialog disables the calling
// window of that action. Continue carries out the action itself, Cancel (also the window's
// close and Escape) only re-enables the caller. The exit of the program goes through it.
//
// | action | caller                  | on Continue                                        |
// |--------|-------------------------|----------------------------------------------------|
// | 1      | panel list window       | deletes the selected panel of the own server       |
// | 3      | main window             | clears the events archive (a failure is shown)     |
// | 7      | main window             | exit: deferred while PAD or network lines exist    |
// | 8      | operator listing        | prints the chosen operator's data sheet            |
// | 9      | panel listing           | prints the data sheet of StampaServId/StampaCodPeriferica |
//
// The windows and routines it reaches belong to other owners, one seam each (Collegamenti);
// the "no dialog" flag and the line kinds present are the workstation's state.
#include "platform/Esito.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

namespace Ui {
class FrmConferma;
}

namespace korb {

class AccessoLinee;
class CancellazioneArchivio;
class ConfermePeriferiche;
class Passi;
class Schermo;
class SchedaOperatore;
class SessioneOperatore;
struct StatoPostazione;

// The windows that call the dialog, enabled again when it closes, and the program's end;
// the workstation provides them.
class FinestreConferma {
public:
    enum class Finestra { Nessuna, ListaPeriferiche, Principale, ElencoOperatori, ElencoPeriferiche };

    virtual ~FinestreConferma() = default;
    virtual void AbilitaFinestra(Finestra f, bool abilita) = 0;
    // Ends the program at once.
    virtual void Termina() = 0;
};

class FrmConferma : public QDialog {
    Q_OBJECT
public:
    static constexpr int16_t EliminaPeriferica = 1, CancellaEventi = 3, Uscita = 7, StampaOperatore = 8,
                             StampaPeriferica = 9;
    // The language text of an events archive that was not cleared.
    static constexpr int16_t TestoArchivioNonCancellato = 1250;

    struct Collegamenti {
        FinestreConferma& finestre;
        StatoPostazione& stato;               // NessunDialogo, PresenzaPAD, ChiusuraInCorso
        ConfermePeriferiche& periferiche;     // actions 1 and 9
        CancellazioneArchivio& archivio;      // action 3
        AccessoLinee& linee;                  // action 7: network lines, the network link stopped
        SessioneOperatore& operatore;         // action 7: log-out
        SchedaOperatore& scheda;              // action 8
    };
    // Everything it is given outlives the dialog.
    FrmConferma(Collegamenti c, const Schermo& schermo, QWidget* parent = nullptr);
    ~FrmConferma() override;

    Ui::FrmConferma& ui() { return *ui_; }

    // The calling window of an action; Nessuna for an action the dialog does not know.
    static FinestreConferma::Finestra Chiamante(int16_t azione);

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

    // The warning of an action that failed, while it is shown (action 3: nothing was deleted).
    QMessageBox* avviso() const { return avviso_; }

private:
    void Esegui(Passi& p);
    void AbilitaChiamante(bool abilita);
    void Chiudi();
    // A warning shown without waiting, over the main window.
    void Avvisa(const QString& testo, const QString& dettaglio);

    Collegamenti c_;
    const Schermo& schermo_;
    std::unique_ptr<Ui::FrmConferma> ui_;
    bool aperto_ = false;
    QPointer<QMessageBox> avviso_;
};

// The exit (action 7), also asked for without the dialog when the system ends the program:
// while PAD or network lines exist it is deferred (ChiusuraInCorso, the network link told to
// stop) and the main tick ends the program once the lines are idle; otherwise the operator is
// logged out and the program ends at once. True when it has ended. Steps that fail are kept
// in `p`.
bool EseguiUscita(const FrmConferma::Collegamenti& c, Passi& p);

} // namespace korb
