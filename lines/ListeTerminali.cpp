/*
 * Decides what each terminal station is sent: an offer of the link, its panel list or an empty
 * list. InviaTerminalsListaTutte goes through the stations of one line and calls
 * InviaTerminalsLista for each, which leaves the list itself to TrasmettiListaCodPeriferiche. The
 * choice rests on the station's abilitato, numPerTerminale and operatoreLoggato, and offering the
 * link also resets the station's connection state.
 */
#include "lines/ListeTerminali.h"

#include "base/MessaggiServizio.h"
#include "base/RegErrore.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/FrmComm.h"
#include "lines/LinkLinee.h"
#include "lines/ServiziLinee.h"
#include "peripherals/ListePeriferiche.h"

namespace korb {

namespace {

constexpr int32_t ErroreIndice = 9;

Schedino* StazioneTER(ConfigurazioneLinee& cfg, int16_t linea, int16_t stazione) {
    if (!cfg.Seriali.valido(linea)) return nullptr;
    Seriale& L = cfg.Seriali[linea];
    // Stations count from 1, so the line's own link, station 0, is refused; valido also guards
    // against a numSchedini larger than the array.
    if (L.tipoLinea != TipoLinea::TER || stazione < 1 || stazione > L.numSchedini || !L.schedini.valido(stazione))
        return nullptr;
    return &L.schedini[stazione];
}

} // namespace

void ListeTerminali::TrasmettiListaCodPeriferiche(int16_t linea, int16_t stazione) {
    Passi p(QStringLiteral("error TrasmettiListaCodPeriferiche"));
    const Schedino* S = StazioneTER(c_.configurazione, linea, stazione);
    if (!S) {
        p.errore(Esito::errore(ErroreIndice, QStringLiteral("no terminal station %1 on line %2").arg(stazione).arg(linea)));
        return;
    }
    p.passo([&] { c_.link.InizioLista(linea, stazione); });
    // The smaller count wins: with numPerTerminale 5 and 3 entries held, the loop stops at 3.
    const int n = std::min<int>(S->numPerTerminale, S->listaPerTerminale.Num());
    for (int i = 1; i <= n; ++i) {
        const PerTerminale& e = S->listaPerTerminale[i];
        if (e.CodPeriferica <= 0) continue;
        p.passo([&] {
            // A bad index drops this entry alone; later entries and the list end still go out.
            if (!c_.liste.ListaTotalePeriferiche.valido(e.IdxTotale)) return false;
            const Periferica& P = c_.liste.ListaTotalePeriferiche[e.IdxTotale];
            c_.link.VoceLista(linea, stazione, e.ServId, e.CodPeriferica, P.UltimaModifica.toLatin1());
            return true;
        });
    }
    p.passo([&] { c_.link.FineLista(linea, stazione); });
}

void ListeTerminali::InviaTerminalsLista(int16_t linea, int16_t stazione) {
    Passi p(QStringLiteral("error InviaTerminalsLista"));
    Schedino* S = StazioneTER(c_.configurazione, linea, stazione);
    if (!S || S->abilitato == 0) return;
    if (S->numPerTerminale != 0) {
        if (c_.comm.StatoSeriali.valido(linea)) c_.comm.StatoSeriali[linea].numPerif = 1;
        if (S->operatoreLoggato == 0) {
            p.passo([&] { c_.link.Collega(linea, stazione, 0, 0); });
            // These fields are set outside the steps, so they change even when Collega fails.
            S->occupato = -1;
            S->connesso = 0;
            S->operatoreLoggato = 0;
            S->pwdOperatore.clear();
            const ConfigWKS& w = c_.configurazione.WKS;
            p.passo([&] {
                const QByteArray m = CreaMsgServizio(116, w.IdHi, w.IdLo, 0, 0, {});
                // An empty message is not sent and makes the step return false.
                return !m.isEmpty() && c_.link.Invia(linea, stazione, m);
            });
        } else {
            p.passo([&] { TrasmettiListaCodPeriferiche(linea, stazione); });
        }
    } else if (S->operatoreLoggato != 0) {
        // Start and end share one step, so an exception from the first call skips the second.
        p.passo([&] {
            c_.link.InizioLista(linea, stazione);
            c_.link.FineLista(linea, stazione);
        });
    }
}

void ListeTerminali::InviaTerminalsListaTutte() {
    ConfigurazioneLinee& cfg = c_.configurazione;
    for (int l = 1; l <= cfg.NumSeriali(); ++l) {
        if (cfg.Seriali[l].tipoLinea != TipoLinea::TER) continue;
        c_.comm.ImpostaIndicatore(l, indicatore::Spento);
        for (int s = 1; s <= cfg.Seriali[l].numSchedini; ++s) InviaTerminalsLista(int16_t(l), int16_t(s));
        return;   // only the first TER line
    }
}

} // namespace korb
