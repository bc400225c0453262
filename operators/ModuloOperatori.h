#pragma once
// The module of the operators: the operator index (ListaOperatori), the operator of this
// workstation and the one before him, the operator the settings windows edit, the operator
// of each remote monitoring line's server, and the operator database (DatabaseOperatori). It
// provides the rights seam every folder asks (ServiziDiritti) through the rights checks of
// DirittiOperatori, and tells every change of the rights in force through its notices.
//
// An index that could not be read counts as one with operators, so its trouble never opens
// every right.
//
// The session (SessioneOperatori.cpp): the log-in window frmpassw, which checks the code and
// password against the stored digest; the log-in and log-out rows of the events table and
// their printed lines; the banner; the credentials handed to the local monitoring lines; the
// operator change. The plain password is kept in memory only, from what was typed at log-in,
// for the lines that need it and for the password dialog.
//
// The password dialog FPassword (PasswordProtetta.cpp) grants one protected action: it asks
// the password of the operator who answers for the action's panel, checks the rights again
// when the password is confirmed, carries out the action captured when it was asked, once,
// and leaves the window stack as it found it.
#include "base/Modulo.h"
#include "base/ServiziDiritti.h"
#include "operators/DatabaseOperatori.h"
#include "operators/DirittiOperatori.h"
#include "operators/ListaOperatori.h"
#include "operators/Operatore.h"
#include "operators/ServiziSessione.h"
#include "platform/Esito.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace korb {

class Avvisi;
class Configurazione;
class FPassword;
class Impostazioni;
class ModuloLinee;
class ModuloPeriferiche;
class Orologio;
class PilaFinestre;
class RegistroDatabase;
class RegistroFinestre;
class Schermo;
class ScrittoreEventi;
class ServiziPila;
class VistaLinee;
class frmpassw;
struct StatoPostazione;

class ModuloOperatori : public Modulo, public ServiziDiritti, public SessioneOperatore {
public:
    struct Collegamenti {
        const Configurazione& cfg;        // the data folder, which holds operator.mdb
        const ModuloPeriferiche& periferiche;   // the key table
        const VistaLinee& linee;          // the lines' kinds and Remoto
        ServiziPila& pila;                // the key of the topmost window; the password dialog's entry
        Avvisi& avvisi;                   // the beep of a refused action
    };
    // What the session reaches; everything outlives the module.
    struct Sessione {
        StatoPostazione& stato;           // NessunDialogo, AvvisiSospesi
        ModuloLinee& linee;               // this workstation, the monitoring lines and their links
        const Impostazioni& impostazioni; // PasswordDebug
        std::function<ScrittoreEventi*()> eventi;   // the events table, once it is open
        FinestraOperatore& finestra;
        LoginServer& loginServer;
        VideoOperatore& video;
        RegistroFinestre& registro;       // the operator change of the menu and toolbar
        PilaFinestre& pilaFinestre;       // the password dialog's place on the window stack
        const Schermo& schermo;
        const Orologio& orologio;
        bool mostraFinestre = true;
    };

    ModuloOperatori();
    ~ModuloOperatori() override;
    ModuloOperatori(const ModuloOperatori&) = delete;
    ModuloOperatori& operator=(const ModuloOperatori&) = delete;

    // operator.mdb, in the data folder, readable by its owner only.
    static void DichiaraDatabase(RegistroDatabase& registro);

    void Collega(Collegamenti c) { c_.emplace(c); }
    // Registers the operator change with the main menu and the password dialog with the
    // window stack.
    void CollegaSessione(Sessione s);

    // Start-up steps: the operator index from operator.mdb; nobody as the current and the
    // previous operator.
    Esito LoadListaOperatori();
    void InitOperatori();

    // The operator database, opened per call (DatabaseOperatori).
    Esito LoadOperatore(const QString& codice, Operatore& op, bool conDiritti) const;
    Esito LoadAlcune(Operatore& op) const;
    // Writes OperatoreInModifica (a new operator while NuovoOperatore is -1) with its
    // per-panel entries; once stored, its index row is put in again (sorted) and NuovoOperatore
    // is 0. A failed save changes neither the file nor the index.
    Esito SaveOperatore();
    // Deletes the operator of CodOperatoreInModifica with his per-panel rows.
    Esito DelOperatore();
    // The index.
    int16_t EsisteOperatore(const QString& codice) const { return lista.EsisteOperatore(codice); }
    void TogliOperatoreDaLista() { lista.Togli(CodOperatoreInModifica); }
    QString GetDescrOperatore(const QString& codice) const { return lista.GetDescrOperatore(codice); }
    // The log-in's rule that somebody can always reach the operator settings: an operator
    // without access right 0 gets it while no operator of the index holds it.
    void ApplicaNoLockOut(Operatore& op) const;

    // The operator of this workstation becomes `codice`, read with his rights, and the one
    // before becomes the previous operator; the rights in force are told.
    Esito CambiaOperatore(const QString& codice);
    // The operator logged in on the server of line `linea`; the rights in force are told.
    void ImpostaOperatoreServer(int linea, const Operatore& op);
    const Operatore& OperatoreServer(int linea) const { return diritti.OperatoreServer(linea); }

    // --- The session.

    // The log-in window, without waiting: "no dialog" cleared, the main window disabled.
    void MostraLogin();
    bool LoginAperto() const { return loginAperto_; }
    frmpassw* FinestraLogin() const { return login_.get(); }
    // Enter in the window's password box: the code must be given, the password too, the code
    // must be 4 characters, not "0000", an operator's, and the password his. Any refusal beeps
    // and changes nothing. On success the operator logs in, the banner shows him, the
    // monitoring lines get his credentials, warnings are no longer held back, the main window
    // is enabled and the log-in window closes; true.
    bool ConfermaLogin(const QString& codice, const QString& password);
    // -1 when `password` is the operator's: he becomes the current operator (the current one
    // becomes the previous), with the no-lock-out rule, the debug flag and his plain password,
    // and the menus follow his rights. 0 otherwise, with nothing changed.
    int16_t VerificaLogin(const QString& codice, const QString& password);
    // The log-in row, the log-in line on the event printer, the video client's rights.
    Esito LoginOperatore();
    // The operator change of the main menu and toolbar: with operators, the main window
    // disabled, the log-in window shown and the operator logged out; then every remote
    // monitoring line asks its server for a log-in again.
    void CambioOperatore();
    // The current operator's code and plain password to each local monitoring line: sent to
    // the server on a line that is connected and accepted, kept as the line's server operator
    // in every case.
    void PropagaOperatore();
    Esito RegLogin();
    Esito RegLogout();
    Esito StampaLogin();
    Esito StampaLogout();
    // Text 362, the operator's name, today's date and the time, as the banner shows them.
    QString TestoBanner() const;
    // Jolly of the rows: own ServId * 100 + own workstation number.
    int16_t CodicePostazione() const;

    // SessioneOperatore: the current operator becomes the previous one and nobody is
    // current; the log-out row and line name who left (none for nobody).
    Esito LogoutOperatore() override;
    Esito MostraOperatoreCorrente() override;

    // --- The password dialog.

    bool PasswordAperta() const { return attesa_.has_value(); }
    FPassword* FinestraPassword() const { return password_.get(); }
    // The request code of the action waiting, -1 when none.
    int16_t RichiestaPassword() const { return attesa_ ? attesa_->azione.richiesta : int16_t(-1); }
    // Enter in the dialog's password box. A wrong password beeps and leaves the dialog open.
    // The right one (in any case) carries out the action once, unless the rights it needs are
    // no longer in force or another operator answers for the panel now: that is refused with a
    // beep and a log entry. Either way the dialog closes. True when the action went ahead.
    bool ConfermaPassword(const QString& testo);
    // The cancel button: nothing is done and "no dialog" is set again.
    void AnnullaPassword();

    bool ProntoChiusura() override { return true; }

    // ServiziDiritti
    bool OperatoriDefiniti() const override { return lista.OperatoriDefiniti(); }
    QByteArray CodiceOperatore() const override { return OperatoreCorrente.CodOperatore.toLatin1(); }
    bool DirittoAccesso(int16_t diritto) const override { return diritti.DirittoAccesso(diritto); }
    bool ComandiPermessi() const override { return diritti.ComandiPermessi(); }
    int16_t GetLivelloComando(int16_t chiave, int16_t classe) const override { return diritti.GetLivelloComando(chiave, classe); }
    void GetDirittiPeriferica(int16_t chiave, DirittiPeriferica& d) const override { diritti.GetDirittiPeriferica(chiave, d); }
    bool ComandoPermesso(int16_t classe) override;
    bool RichiedePassword(int16_t chiave, int16_t classe) override { return diritti.RichiedePassword(chiave, classe) != 0; }
    bool MostraPassword(const AzioneProtetta& azione) override;
    NotificheDiritti& Notifiche() override { return notifiche_; }

    ListaOperatori lista;
    Operatore OperatoreCorrente;
    Operatore OperatorePrecedente;
    Operatore OperatoreInModifica;
    QString CodOperatoreInModifica;
    int16_t NuovoOperatore = 0;
    // The checks, over the keys and lines of the connected modules (which it only refers to).
    DirittiOperatori diritti{linee_, lista, OperatoreCorrente};

private:
    // The keys and lines as the checks read them, through the connected modules.
    class Linee : public LineeDiritti {
    public:
        explicit Linee(const ModuloOperatori& m) : m_(m) {}
        PannelloChiave Pannello(int16_t chiave) const override;
        int NumSeriali() const override;
        bool LineaRemotaMON(int linea) const override;

    private:
        const ModuloOperatori& m_;
    };

    DatabaseOperatori database() const;
    // The operator who answers for the key's line and whose password the dialog expects:
    // the line's server operator on a remote monitoring line, else the current one.
    const Operatore& responsabilePassword(int16_t linea) const;
    // Unloads the password dialog: its window-stack entry goes, the box is emptied.
    void chiudiPassword(bool ripristinaDialogo);

    struct Attesa {
        AzioneProtetta azione;
        int16_t linea = -1;     // LineaPassword when it was asked
        QString codice;         // the operator whose password is expected
        QString attesa;         // the plain password expected
    };

    std::optional<Collegamenti> c_;
    std::optional<Sessione> s_;
    std::unique_ptr<frmpassw> login_;
    std::unique_ptr<FPassword> password_;
    bool loginAperto_ = false;
    std::optional<Attesa> attesa_;
    Linee linee_{*this};
    NotificheDiritti notifiche_;
};

} // namespace korb
