/*
 * Answers the two opening messages of a terminal on a TER line and keeps its login state in the
 * live station record. Request 104 marks the station busy and clears any earlier login; ready 114
 * then either admits a local station straight away, when no operators are defined, or asks for a
 * login. The sending steps run through Passi, and the outcome goes back to the caller as an Esito.
 */
#include "network/HandshakeTerminali.h"

#include "base/MessaggiServizio.h"
#include "base/RegErrore.h"
#include "base/ServiziDiritti.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/FrmComm.h"
#include "lines/LinkLinee.h"
#include "lines/ListeTerminali.h"
#include "platform/Log.h"
#include "platform/Numeri.h"
#include "platform/Testi.h"

namespace korb {

Esito HandshakeTerminali::ComunicazioneCollegamento(int16_t linea, int16_t stazione, const MessaggioServizio& m) {
    Seriale* L = c_.linee.Seriali.valido(linea) ? &c_.linee.Seriali[linea] : nullptr;
    if (!L || L->tipoLinea != TipoLinea::TER || stazione < 1 || stazione > L->numSchedini || !L->schedini.valido(stazione))
        return {};
    Schedino& S = L->schedini[stazione];
    switch (m.codice) {
    case 104: return richiesta(linea, stazione, S);
    case 114: return pronto(linea, stazione, S);
    default: return {};
    }
}

bool HandshakeTerminali::rispondi(int16_t linea, int16_t stazione, int16_t codice) {
    const ConfigWKS& w = c_.linee.WKS;
    const QByteArray r = CreaMsgServizio(codice, w.IdHi, w.IdLo, 0, 0, {});
    return !r.isEmpty() && c_.link.Invia(linea, stazione, r);
}

// Opening and closing the list with nothing between them makes it empty. Neither call's result is
// looked at, so this returns true.
bool HandshakeTerminali::listaVuota(int16_t linea, int16_t stazione) {
    c_.link.InizioLista(linea, stazione);
    c_.link.FineLista(linea, stazione);
    return true;
}

Esito HandshakeTerminali::richiesta(int16_t linea, int16_t stazione, Schedino& S) {
    Passi p(QString(), 0);
    if (S.abilitato == 0) {
        p.passo([&] { return listaVuota(linea, stazione); });
        p.passo([&] { return rispondi(linea, stazione, 105); });
    } else if (S.occupato == 0) {
        // Set before the answer, so a repeated 104 finds the station busy and gets no reply;
        // pronto clears it when it admits the station.
        S.occupato = -1;
        p.passo([&] { return rispondi(linea, stazione, 116); });
        S.connesso = 0;
        S.operatoreLoggato = 0;
        S.pwdOperatore.clear();
    }
    // The error number is read from p before annulla, and the failure is returned for the caller
    // to log.
    const Esito e = p.fallito() ? Esito::errore(p.ultimo().numero, QStringLiteral("104 on line %1 station %2").arg(linea).arg(stazione)) : Esito{};
    p.annulla();
    return e;
}

Esito HandshakeTerminali::pronto(int16_t linea, int16_t stazione, Schedino& S) {
    Passi p(QString(), 0);
    if (S.abilitato == 0) {
        p.passo([&] { return listaVuota(linea, stazione); });
        p.passo([&] { return rispondi(linea, stazione, 105); });
    } else if (!c_.diritti.OperatoriDefiniti() && S.Remoto == 0) {
        // A repeated 114 from a station already at -1 gets the answers again but no second log
        // line.
        if (S.operatoreLoggato != -1)
            p.passo([&] {
                Log::istanza().Scrivi(0, 0, 0, Testi::istanza().Testo(541) + QLatin1Char(' ') +
                                                   QString::fromLatin1(CifreFisse(S.IdHi, 2) + '-' + CifreFisse(S.IdLo, 2)));
            });
        p.passo([&] { return rispondi(linea, stazione, 142); });
        p.passo([&] { c_.liste.TrasmettiListaCodPeriferiche(linea, stazione); });
        S.operatoreLoggato = -1;
        S.connesso = -1;
        S.occupato = 0;
    } else {
        S.operatoreLoggato = 0;
        p.passo([&] { return rispondi(linea, stazione, 145); });
    }
    const Esito e = p.fallito() ? Esito::errore(p.ultimo().numero, QStringLiteral("114 on line %1 station %2").arg(linea).arg(stazione)) : Esito{};
    p.annulla();
    return e;
}

} // namespace korb
