#include "app/TickPrincipale.h"

#include "archive/LavoriArchivio.h"
#include "base/Modulo.h"
#include "base/RegErrore.h"
#include "base/ServiziCoda.h"
#include "base/ServiziDiritti.h"
#include "base/StatoPostazione.h"
#include "events/Sirena.h"

namespace korb {

void TickPrincipale::Tick() {
    if (terminato_) return;
    Passi p(QStringLiteral("frmbase:Tick"));

    ciclo_ = int16_t(ciclo_ % 300 + 1);
    if (++inattivo_ > 10000) inattivo_ = 0;

    if (ciclo_ % 10 == 0) p.passo([&] { c_.sirena.CicloPrincipale(ciclo_); });

    if (c_.stato.ChiusuraInCorso && UscitaDifferita(p)) {
        p.passo([&] { return c_.operatore.LogoutOperatore(); });
        terminato_ = true;
        if (c_.termina) c_.termina();
        return;
    }

    if (++archivio_ > 60000) {
        archivio_ = 0;
        c_.stato.ControlloArchivioAuto = true;
    }

    LavoroArchivio(p);
    p.passo([&] { c_.righe.RiprovaRigheEventi(); });
    ServizioCode(p);

    if (ciclo_ % 20 == 0) p.passo([&] { return c_.operatore.MostraOperatoreCorrente(); });
}

// Every module is asked in start-up order until one is not ready; a module that cannot answer
// counts as not ready. The limit of ticks ends the wait in any case.
bool TickPrincipale::UscitaDifferita(Passi& p) {
    ++uscita_;
    bool chiuso = true;
    for (Modulo* m : c_.moduli) {
        p.passo([&] { chiuso = m->ProntoChiusura(); });
        if (!chiuso) break;
    }
    return chiuso || uscita_ > MaxTickUscita;
}

void TickPrincipale::LavoroArchivio(Passi& p) {
    if (ciclo_ % 10 == 0 && c_.stampaRicerca.StampaRicercaInCorso()) {
        p.passo([&] { return c_.stampaRicerca.StampaRicercaPasso(); });
        return;
    }
    // The request flag of the job that ran is cleared whatever the job's outcome.
    StatoPostazione& s = c_.stato;
    if (s.ControlloArchivioAuto) {
        p.passo([&] { return c_.archivio.ControllaArchivioAuto(); });
        s.ControlloArchivioAuto = false;
    } else if (s.RichiestaCreaStorico) {
        p.passo([&] { return c_.archivio.CreaStoricoOra(); });
        s.RichiestaCreaStorico = false;
    } else if (s.RichiestaTravaso) {
        p.passo([&] { return c_.archivio.TravasaOra(); });
        s.RichiestaTravaso = false;
    }
}

// The first queue that has work and takes its turn is served; a queue that declines its turn
// (a printer not ready) leaves it to the next one.
void TickPrincipale::ServizioCode(Passi& p) {
    for (const RegistroCode::Voce& v : c_.code.voci()) {
        bool lavoro = false;
        p.passo([&] { lavoro = v.servizio->HaLavoro(inattivo_); });
        if (!lavoro) continue;
        bool servita = true;
        p.passo([&] { servita = v.servizio->Servi(); });
        if (v.azzeraInattivi) inattivo_ = 0;
        if (servita) return;
    }
}

} // namespace korb
