// The password dialog of a protected action.
#include "base/PilaFinestre.h"
#include "base/RegErrore.h"
#include "base/RegistroFinestre.h"
#include "base/Schermo.h"
#include "base/StatoPostazione.h"
#include "events/ServiziFinestre.h"
#include "operators/FinestrePassword.h"
#include "ui_FPassword.h"
#include "operators/ModuloOperatori.h"
#include "platform/Testi.h"

namespace korb {

namespace {

// The camera codes ask the password of this workstation's operator, whatever line the last
// check named.
bool CodiceTelecamera(int16_t richiesta) { return richiesta == 71 || richiesta == 72; }

} // namespace

const Operatore& ModuloOperatori::responsabilePassword(int16_t linea) const {
    if (linea != -1 && linee_.LineaRemotaMON(linea)) return diritti.OperatoreServer(linea);
    return OperatoreCorrente;
}

bool ModuloOperatori::MostraPassword(const AzioneProtetta& azione) {
    if (!c_ || !azione.esegui) {
        RegErrore(0, 0, 0, QStringLiteral("MostraPassword: request %1 has no action").arg(azione.richiesta));
        return false;
    }
    if (attesa_) {
        // One action at a time: a second request never changes what the open dialog grants.
        RegErrore(0, 0, 0, QStringLiteral("MostraPassword: request %1 refused, request %2 is waiting")
                               .arg(azione.richiesta)
                               .arg(attesa_->azione.richiesta));
        c_->avvisi.Beep();
        return false;
    }
    Passi p(QStringLiteral("FPassword"));
    const int16_t linea = CodiceTelecamera(azione.richiesta) ? int16_t(-1) : diritti.LineaPassword;
    const Operatore& chi = responsabilePassword(linea);
    attesa_ = Attesa{azione, linea, chi.CodOperatore, chi.Password};
    if (s_) s_->stato.NessunDialogo = false;
    if (!password_) {
        password_ = std::make_unique<FPassword>([this](const QString& t) { ConfermaPassword(t); }, [this] { AnnullaPassword(); });
        if (s_) s_->registro.disposizione.Possiedi(*password_);
    }
    p.passo([&] { password_->Etichetta(Testi::istanza(), TestoRichiestaPassword(azione.richiesta)); });
    password_->Azzera();
    p.passo([&] { c_->pila.PushFinestra(finestre::Password, -1); });
    if (!s_ || s_->mostraFinestre) {
        password_->show();
        Schermo::CentraForm(*password_);
        password_->raise();
        password_->activateWindow();
        password_->ui().Password->setFocus();
    }
    return true;
}

bool ModuloOperatori::ConfermaPassword(const QString& testo) {
    if (!attesa_ || !c_) return false;
    const Attesa& a = *attesa_;
    if (a.attesa.isEmpty() || testo.compare(a.attesa, Qt::CaseInsensitive) != 0) {
        c_->avvisi.Beep();
        return false;
    }
    // The rights in force now: the operator who answers for the panel is still the one whose
    // password was asked, and he may still give the class to the panel.
    const bool ancora = responsabilePassword(a.linea).CodOperatore == a.codice &&
                        (a.azione.chiave < 0 || diritti.ComandoPermesso(a.azione.chiave, a.azione.classe) != 0);
    if (!ancora) {
        RegErrore(0, 0, 0, QStringLiteral("FPassword: request %1 refused, its rights are no longer in force")
                               .arg(a.azione.richiesta));
        c_->avvisi.Beep();
        chiudiPassword(true);
        return false;
    }
    const AzioneProtetta azione = a.azione;
    // The dialog leaves the stack before the action, which may open a window of its own.
    chiudiPassword(false);
    bool fatto = false;
    Passi p(QStringLiteral("FPassword"));
    p.passo([&] { fatto = azione.esegui(); });
    if (s_ && !(fatto && azione.apreFinestra)) s_->stato.NessunDialogo = true;
    return fatto;
}

void ModuloOperatori::AnnullaPassword() {
    if (!attesa_) return;
    chiudiPassword(true);
}

void ModuloOperatori::chiudiPassword(bool ripristinaDialogo) {
    attesa_.reset();
    if (password_) {
        password_->hide();
        password_->Azzera();
    }
    if (c_) {
        Passi p(QStringLiteral("FPassword"));
        p.passo([&] { c_->pila.PopFinestra(); });
    }
    if (ripristinaDialogo && s_) s_->stato.NessunDialogo = true;
}

} // namespace korb
