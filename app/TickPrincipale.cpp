#include "app/TickPrincipale.h"

#include "base/RegErrore.h"

namespace korb {

void TickPrincipale::Tick() {
    if (terminato_) return;
    Passi p(QStringLiteral("frmbase:Tick"));

    ciclo_ = int16_t(ciclo_ % 300 + 1);
    if (++inattivo_ > 10000) inattivo_ = 0;

    if (ciclo_ % 10 == 0) p.passo([&] { if (s_.BeepRipetuto()) s_.Beep(); });

    if (s_.ChiusuraInCorso()) {
        bool fine = false;
        p.passo([&] { fine = UscitaDifferita(); });
        if (fine) {
            p.passo([&] { return s_.LogoutOperatore(); });
            terminato_ = true;
            s_.Termina();
            return;
        }
    }

    if (++archivio_ > 60000) {
        archivio_ = 0;
        p.passo([&] { s_.ImpostaControlloArchivioAuto(true); });
    }

    LavoroArchivio(p);
    p.passo([&] { s_.RiprovaRigheEventi(); });
    ServizioCode(p);

    if (ciclo_ % 20 == 0) p.passo([&] { return s_.MostraOperatoreCorrente(); });
}

bool TickPrincipale::UscitaDifferita() {
    ++uscita_;
    bool chiuso = false;
    if (s_.LineeInattive()) {
        chiuso = true;
        if (s_.PresenzaRete()) chiuso = s_.ChiusoRete();
        if (chiuso && s_.PresenzaTLV()) chiuso = s_.ChiusoTalvane();
        if (chiuso && s_.PresenzaDIR()) chiuso = s_.ChiusoDiretto();
    }
    return chiuso || uscita_ > MaxTickUscita;
}

void TickPrincipale::LavoroArchivio(Passi& p) {
    if (ciclo_ % 10 == 0 && s_.StampaRicercaInCorso()) {
        p.passo([&] { return s_.StampaRicercaPasso(); });
        return;
    }
    // The request flag of the job that ran is cleared whatever the job's outcome.
    if (s_.ControlloArchivioAuto()) {
        p.passo([&] { return s_.ControllaArchivioAuto(); });
        s_.ImpostaControlloArchivioAuto(false);
    } else if (s_.RichiestaCreaStorico()) {
        p.passo([&] { return s_.CreaStoricoOra(); });
        s_.ImpostaRichiestaCreaStorico(false);
    } else if (s_.RichiestaTravaso()) {
        p.passo([&] { return s_.TravasaOra(); });
        s_.ImpostaRichiestaTravaso(false);
    }
}

void TickPrincipale::ServizioCode(Passi& p) {
    if (s_.EventiInCoda() > 0) {
        p.passo([&] { return s_.PescaEvento(); });
        inattivo_ = 0;
        return;
    }
    if (s_.TerminaliInCoda() > 0) {
        p.passo([&] { return s_.PescaEventiTerminali(); });
        return;
    }
    if (s_.StampeInCoda() > 0 && (inattivo_ > 10 || s_.StampeInCoda() > 50)) {
        bool servita = true;
        p.passo([&] { servita = s_.PescaStampa(); });
        if (servita) return;
    }
    if (s_.AckInCoda() > 0 && !s_.AckAperto()) {
        p.passo([&] { return s_.MostraAck(); });
        return;
    }
    if (s_.ValoriAnalogiciInCoda() > 0 && !s_.VAAperto()) {
        p.passo([&] { return s_.MostraValoriAnalogici(); });
        return;
    }
    if (s_.MsgTerminaliInCoda() > 0 && !s_.MsgTerminaliAperto()) {
        p.passo([&] { return s_.MostraMsgTerminali(); });
        return;
    }
    if (s_.RichiestePasswordInCoda() > 0 && !s_.PasswordServerAperto()) p.passo([&] { return s_.MostraPasswordServer(); });
}

} // namespace korb
