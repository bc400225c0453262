/*
 * Routes a received service message to the handler for its code. The first character and the line
 * are checked before the text is parsed, then the code range, and in places the line kind, picks
 * one handler. It runs as a step of Passi, so its failure is collected there and not returned to
 * the caller.
 */
#include "network/ComunicazioneServizio.h"

#include "base/RegErrore.h"
#include "lines/ConfigurazioneLinee.h"

namespace korb {

void ComunicazioneServizio::ComunicazioneDiServizio(int16_t linea, int16_t stazione, const QByteArray& messaggio) {
    if (!messaggio.startsWith('Q') || !linee_.Seriali.valido(linea)) return;
    Passi p(QStringLiteral("error ComunicazioneDiServizio"));
    const MessaggioServizio m = LeggiMessaggioServizio(messaggio);
    const TipoLinea tipo = linee_.Seriali[linea].tipoLinea;
    const int16_t c = m.codice;
    if (c >= 104 && c <= 119) {
        // On another line kind a code in this range is dropped, because the later branches are not
        // tried.
        if (tipo == TipoLinea::TER || tipo == TipoLinea::MON || tipo == TipoLinea::TCP || tipo == TipoLinea::TTV)
            p.passo([&] { return g_.collegamento.ComunicazioneCollegamento(linea, stazione, m); });
    } else if (c == 121) {
        if (tipo == TipoLinea::TER) p.passo([&] { return g_.collegamento.ComunicazioneCollegamento(linea, stazione, m); });
    } else if (c == 122) {
        p.passo([&] { return g_.collegamento.ComunicazioneCollegamento(linea, stazione, m); });
    } else if (c == 131) {
        p.passo([&] { return g_.testi.RiceviTesto(linea, stazione, m); });
    } else if (c >= 141 && c <= 149) {
        p.passo([&] { return g_.login.ComunicazioneLogin(c, linea, stazione, m.servId, m.numero, m.dati); });
    } else if (c >= 200 && c <= 299) {
        // This handler gets the whole message, header included, not the parsed fields.
        p.passo([&] { return g_.configurazione.RiceviConfigurazione(linea, stazione, messaggio); });
    } else if (c >= 300 && c <= 399) {
        p.passo([&] { return g_.operatori.RiceviOperatore(linea, stazione, messaggio); });
    } else if (c >= 401 && c <= 406) {
        p.passo([&] { return g_.registro.RigaCollegamento(linea, stazione, m); });
    }
}

} // namespace korb
