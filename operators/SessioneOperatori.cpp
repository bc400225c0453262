// The operator's session: log-in and log-out, their rows and printed lines, the banner, the
// credentials of the local monitoring lines, the operator change.
#include "base/Configurazione.h"
#include "base/PilaFinestre.h"
#include "base/RegErrore.h"
#include "base/RegistroFinestre.h"
#include "base/RigaEvento.h"
#include "base/Schermo.h"
#include "base/StatoPostazione.h"
#include "events/ServiziFinestre.h"
#include "lines/FrmComm.h"
#include "lines/ModuloLinee.h"
#include "operators/FinestrePassword.h"
#include "ui_frmpassw.h"
#include "operators/ModuloOperatori.h"
#include "operators/PasswordOperatore.h"
#include "operators/RigheOperatore.h"
#include "platform/Impostazioni.h"
#include "platform/Orologio.h"
#include "platform/Stampa.h"
#include "platform/Testi.h"

#include <QLocale>

namespace korb {

namespace {

constexpr int16_t StampanteEventi = 1;
constexpr int16_t TipoLogin = 30, TipoLogout = 29;
// Numbers of language texts; the operator label serves both the printed lines and the banner.
constexpr int16_t TestoOperatore = 362, TestoLogin = 368, TestoLogout = 367;

} // namespace

// Stores the session's services and registers the two callbacks that reach this module from
// outside. Until this has run s_ is empty, which is why the methods below test it before use. The
// callbacks hold this object's address, so it must stay in place for as long as they can be
// called.
void ModuloOperatori::CollegaSessione(Sessione s) {
    s_.emplace(std::move(s));
    s_->registro.Registra(FinestraMenu::frmpassw, {[this] {
                              CambioOperatore();
                              return true;
                          }});
    // The dialog stays on the stack while its action waits; brought back when a window above
    // it closes.
    s_->pilaFinestre.registra(finestre::Password, {{}, {}, [this] {
                                  // With no action waiting there is nothing to bring back, and the
                                  // stack is told so by false.
                                  if (!PasswordAperta()) return false;
                                  if (password_ && password_->isVisible()) {
                                      password_->setEnabled(true);
                                      password_->raise();
                                      password_->activateWindow();
                                  }
                                  return true;
                              }});
}

// IdHi 3 and IdLo 7 give 307. The number identifies one workstation only while IdLo stays below
// 100. Without a session it is 0.
int16_t ModuloOperatori::CodicePostazione() const {
    if (!s_) return 0;
    const ConfigWKS& w = s_->linee.linee.WKS;
    return int16_t(w.IdHi * 100 + w.IdLo);
}

// Opens the log-in and returns without waiting for an answer; ConfermaLogin finishes the work when
// the window calls it back. What is changed here (NessunDialogo, loginAperto_, the disabled main
// window) is put back only there, after an accepted log-in. The window is created once and reused,
// so it is relabelled and emptied at each opening.
void ModuloOperatori::MostraLogin() {
    if (!s_) {
        RegErrore(0, 0, 0, QStringLiteral("frmpassw: the session is not connected"));
        return;
    }
    Passi p(QStringLiteral("frmpassw"));
    if (!login_) {
        login_ = std::make_unique<frmpassw>([this](const QString& c, const QString& pw) { ConfermaLogin(c, pw); });
        s_->registro.disposizione.Possiedi(*login_);
    }
    s_->stato.NessunDialogo = false;
    p.passo([&] { login_->Etichetta(Testi::istanza()); });
    login_->Azzera();
    // Set even when windows are not shown, since ConfermaLogin refuses any answer while it is
    // false.
    loginAperto_ = true;
    p.passo([&] { s_->finestra.AbilitaPrincipale(false); });
    if (s_->mostraFinestre) {
        login_->show();
        if (s_->schermo.LarghezzaSchermo != Schermo::LarghezzaProgetto) Schermo::CentraForm(*login_);
        login_->raise();
        login_->activateWindow();
        login_->ui().Codice->setFocus();
    }
}

// A refused answer beeps and changes nothing else: the window stays open, the main window stays
// disabled and another attempt can follow. Once the answer is accepted the result is true, without
// regard to what the single steps report.
bool ModuloOperatori::ConfermaLogin(const QString& codice, const QString& password) {
    if (!s_ || !loginAperto_) return false;
    // The order matters: VerificaLogin comes last because on success it already replaces the
    // current operator, so every other condition must have held by then.
    const bool accettato = !codice.isEmpty() && !password.isEmpty() && codice.size() == 4 && codice != CodiceNessuno &&
                           EsisteOperatore(codice) != 0 && VerificaLogin(codice, password) != 0;
    if (!accettato) {
        if (c_) c_->avvisi.Beep();
        return false;
    }
    Passi p(QStringLiteral("frmpassw"));
    // These steps read OperatoreCorrente, which VerificaLogin has just filled, including the plain
    // password that PropagaOperatore sends.
    p.passo([&] { return LoginOperatore(); });
    p.passo([&] { return MostraOperatoreCorrente(); });
    p.passo([&] { PropagaOperatore(); });
    s_->stato.NessunDialogo = true;
    s_->stato.AvvisiSospesi = false;
    p.passo([&] { s_->finestra.AbilitaPrincipale(true); });
    loginAperto_ = false;
    if (login_) {
        login_->hide();
        login_->Azzera();   // unloaded: nothing typed stays in the window
    }
    return true;
}

// Returns -1 when the password matches and 0 otherwise. The row is read into a local record, so an
// unknown code or a wrong password leaves both the current and the previous operator as they were.
int16_t ModuloOperatori::VerificaLogin(const QString& codice, const QString& password) {
    Operatore letto;
    bool trovato = false;
    if (!database().LoadOperatore(codice, letto, true, &trovato).ok() || !trovato) return 0;
    if (!VerificaPassword(password, letto.PasswordCodificata)) return 0;
    // The outgoing operator must be kept before the next line overwrites him.
    CopyOperatore(OperatoreCorrente, OperatorePrecedente);
    CopyOperatore(letto, OperatoreCorrente);
    // The plain password, for the monitoring lines and the password dialog; in memory only.
    OperatoreCorrente.Password = password;
    const QString debug = s_ ? s_->impostazioni.PasswordDebug() : QString();
    // The debug menu depends on the password typed, not on the operator's row: the same text is
    // also checked against the stored debug password. An empty setting gives 0.
    OperatoreCorrente.Debug = !debug.isEmpty() && VerificaPassword(password, debug) ? int16_t(-1) : int16_t(0);
    ApplicaNoLockOut(OperatoreCorrente);
    notifiche_.Cambiati();
    if (s_) {
        std::array<bool, NumDirittiAccesso> d{};
        // The rights are asked of DirittoAccesso rather than copied from Accessi, because the
        // rights checks decide what is in force.
        for (int k = 0; k < NumDirittiAccesso; ++k) d[size_t(k)] = DirittoAccesso(int16_t(k));
        s_->finestra.ApplicaDiritti(d, OperatoreCorrente.Debug != 0);
    }
    return -1;
}

// Records the log-in of the operator already in OperatoreCorrente: first the event row, then the
// printed line, then the video client when a video server is configured.
Esito ModuloOperatori::LoginOperatore() {
    Passi p(QString(), 22);
    p.passo([&] { return RegLogin(); });
    int16_t pronta = 0;
    Stampa& st = Stampa::istanza();
    p.passo([&] { st.Apri(StampanteEventi, pronta); });
    // pronta starts at 0, so unless Apri sets it nothing is printed and there is nothing to close.
    if (pronta) {
        p.passo([&] { return StampaLogin(); });
        p.passo([&] { st.Chiudi(StampanteEventi); });
    }
    if (s_ && s_->video.NumServerVideo() > 0) p.passo([&] { return s_->video.DownLoadOperatoreVideo(); });
    const Esito e = p.ultimo();
    return e;
}

// Moves the current operator to OperatorePrecedente and puts nobody in his place. The copy has to
// come first, because RegLogout and StampaLogout take the code and name from OperatorePrecedente.
// If nobody was logged in, no row is written and the printer is not opened.
Esito ModuloOperatori::LogoutOperatore() {
    Passi p(QString(), 22);
    CopyOperatore(OperatoreCorrente, OperatorePrecedente);
    p.passo([&] { return LoadOperatore(CodiceNessuno, OperatoreCorrente, true); });
    notifiche_.Cambiati();
    p.passo([&] { return RegLogout(); });
    if (!IsNessuno(OperatorePrecedente.CodOperatore)) {
        int16_t pronta = 0;
        Stampa& st = Stampa::istanza();
        p.passo([&] { st.Apri(StampanteEventi, pronta); });
        if (pronta) {
            p.passo([&] { return StampaLogout(); });
            p.passo([&] { st.Chiudi(StampanteEventi); });
        }
    }
    return p.ultimo();
}

// The log-in window opens first, which disables the main window, and the old operator is logged
// out right after, before the new one has answered. With an empty operator list neither happens
// and the current operator stays.
void ModuloOperatori::CambioOperatore() {
    Passi p(QStringLiteral("CambioOperatore"));
    if (lista.Conta() > 0) {
        p.passo([&] { MostraLogin(); });
        p.passo([&] { return LogoutOperatore(); });
    }
    if (!s_) return;
    const ConfigurazioneLinee& L = s_->linee.linee;
    for (int i = 1; i <= L.NumSeriali(); ++i) {
        const Seriale& ser = L.Seriali[i];
        // Only remote monitoring lines are asked for a new log-in here; the local ones get the new
        // credentials from PropagaOperatore once the log-in is accepted.
        if (ser.tipoLinea == TipoLinea::MON && ser.Remoto != 0)
            p.passo([&] { s_->loginServer.RichiediLoginServer(int16_t(i), true); });
    }
}

// Gives the new operator's code and password to each local monitoring line: as a message where the
// line is connected and logged in, and in the record kept for its server in every case. A message
// that cannot be built or sent is logged, and the loop goes on.
void ModuloOperatori::PropagaOperatore() {
    if (!s_) return;
    ModuloLinee& ml = s_->linee;
    ConfigurazioneLinee& L = ml.linee;
    // No separator is needed: ConfermaLogin accepts only four-character codes, so the password
    // starts at the fifth character.
    const QByteArray dati = OperatoreCorrente.CodOperatore.toLatin1() + OperatoreCorrente.Password.toLatin1();
    for (int i = 1; i <= L.NumSeriali(); ++i) {
        const Seriale& ser = L.Seriali[i];
        if (ser.tipoLinea != TipoLinea::MON || ser.Remoto != 0) continue;
        if (ser.connessa != 0 && ser.loggata == -1 && ml.linkLinee) {
            const QByteArray m = CreaMsgServizio(141, L.WKS.IdHi, L.WKS.IdLo, 0, 0, dati);
            if (m.isEmpty() || !ml.linkLinee->Invia(int16_t(i), 0, m))
                RegErrore(0, 0, 0, QStringLiteral("PropagaOperatore: the log-in was not sent on line %1").arg(i));
        }
        // Starting from the record already held for the server keeps its levels and rights; only
        // the code and password are replaced.
        Operatore op;
        CopyOperatore(diritti.OperatoreServer(i), op);
        op.CodOperatore = OperatoreCorrente.CodOperatore;
        op.Password = OperatoreCorrente.Password;
        diritti.ImpostaOperatoreServer(i, op);
    }
    notifiche_.Cambiati();
}

namespace {

RigaEvento RigaOperatore(const QDateTime& adesso, int16_t tipo, const QString& codice, int16_t postazione) {
    RigaEvento r;
    r.TipoEvento = tipo;
    // The seconds are cut, not rounded: 08:05:59 is stored as 08:05.
    r.oraEvento = adesso.time().toString(QStringLiteral("hh:mm:ss")).left(5);
    r.dataEvento = adesso.date();
    r.stato = 1;
    r.EvAck = 0;
    r.OperatoreEvento = codice;
    r.Jolly = postazione;
    return r;
}

} // namespace

Esito ModuloOperatori::RegLogin() {
    // The writer is asked for at each call and may be absent. A non-null w also proves that s_ is
    // set, so s_ can be used below without another test.
    ScrittoreEventi* w = s_ && s_->eventi ? s_->eventi() : nullptr;
    if (!w) return Esito::errore(codici::DatabaseNonAperto, QStringLiteral("RegLogin: no events table"));
    // A row that cannot be stored now is kept by the writer and stored later.
    w->RegistraRiga(RigaOperatore(s_->orologio.adesso(), TipoLogin, OperatoreCorrente.CodOperatore, CodicePostazione()));
    return {};
}

Esito ModuloOperatori::RegLogout() {
    // Tested before the writer, so a log-out of nobody succeeds even without an events table.
    if (IsNessuno(OperatorePrecedente.CodOperatore)) return {};
    ScrittoreEventi* w = s_ && s_->eventi ? s_->eventi() : nullptr;
    if (!w) return Esito::errore(codici::DatabaseNonAperto, QStringLiteral("RegLogout: no events table"));
    w->RegistraRiga(RigaOperatore(s_->orologio.adesso(), TipoLogout, OperatorePrecedente.CodOperatore, CodicePostazione()));
    return {};
}

// Expects the printer to be open already: LoginOperatore opens it before this call and closes it
// afterwards.
Esito ModuloOperatori::StampaLogin() {
    if (!s_ || !c_) return Esito::errore(-1, QStringLiteral("StampaLogin: not connected"));
    const Testi& t = Testi::istanza();
    Stampa::istanza().Riga(StampanteEventi, 0,
                           GetRigaStampaOperatore(s_->orologio.adesso(), OperatoreCorrente.NomeCompleto, t.Testo(TestoLogin),
                                                  OperatoreCorrente.CodOperatore, c_->cfg.stampa, t.Testo(TestoOperatore)),
                           -1);
    return {};
}

// Prints the operator who has left, so LogoutOperatore must have filled OperatorePrecedente before
// calling it.
Esito ModuloOperatori::StampaLogout() {
    if (IsNessuno(OperatorePrecedente.CodOperatore)) return {};
    if (!s_ || !c_) return Esito::errore(-1, QStringLiteral("StampaLogout: not connected"));
    const Testi& t = Testi::istanza();
    Stampa::istanza().Riga(StampanteEventi, 0,
                           GetRigaStampaOperatore(s_->orologio.adesso(), OperatorePrecedente.NomeCompleto, t.Testo(TestoLogout),
                                                  OperatorePrecedente.CodOperatore, c_->cfg.stampa, t.Testo(TestoOperatore)),
                           -1);
    return {};
}

// The date follows the system's short format while the time is fixed as hours and minutes. Without
// a session the system clock stands in for the session's.
QString ModuloOperatori::TestoBanner() const {
    const QDateTime adesso = s_ ? s_->orologio.adesso() : QDateTime::currentDateTime();
    return Testi::istanza().Testo(TestoOperatore) + QLatin1Char(' ') + OperatoreCorrente.NomeCompleto + QStringLiteral(" - ") +
           QLocale::system().toString(adesso.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           adesso.time().toString(QStringLiteral("hh:mm")) + QLatin1Char(' ');
}

// The text is built at the moment of the call, so the time in the banner moves on only when this
// is called again. Without a session it does nothing and reports no error.
Esito ModuloOperatori::MostraOperatoreCorrente() {
    if (!s_) return {};
    s_->finestra.MostraBanner(TestoBanner(), Testi::istanza().FontName());
    return {};
}

} // namespace korb
