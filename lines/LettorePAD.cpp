/*
 * Feeds the bytes of a line's port to three collectors at once and hands over at most one finished
 * text per call. The collectors' progress is kept in the caller's StatoLetturaPAD, so an item cut
 * off between two calls is carried on if the same object comes back for that line. The object
 * itself holds just the links and the log.
 */
#include "lines/LettorePAD.h"

#include "lines/MonitorPAD.h"
#include "platform/PortaSeriale.h"

namespace korb {

namespace {

// This text is also the key under which RaccolteAbbandonate looks up the count, so limita and that
// lookup must build it identically.
QString tipoLimite(int16_t linea) { return QStringLiteral("PAD line %1: collection past its bound").arg(linea); }

// The range takes in "]" (93), so the closing bracket is already in accServizio when LeggiPAD
// tests for the end.
bool ammessoNelSegnale(int b) { return b == ' ' || (b >= 65 && b <= 93); }

} // namespace

void LettorePAD::limita(int16_t linea, QByteArray& acc, bool& in, const char* quale) {
    // Exactly 4096 bytes are still kept; the 4097th abandons the collection.
    if (!in || acc.size() <= LimiteRaccolta) return;
    registro_.Scrivi(tipoLimite(linea),
                     QStringLiteral("PAD line %1: a %2 of more than %3 bytes without its end abandoned")
                         .arg(linea)
                         .arg(QLatin1String(quale))
                         .arg(LimiteRaccolta),
                     acc.size());
    acc.clear();
    in = false;
}

void LettorePAD::LeggiPAD(int16_t linea, StatoLetturaPAD& s) {
    // An empty std::function throws when called, hence the test before the call.
    PortaSeriale* porta = c_.porta ? c_.porta(linea) : nullptr;
    if (!porta || s.testoRicevuto || s.frameRicevutoFlag || porta->byteInAttesa() <= 0) return;
    const int inizio = c_.codici.CodiceInizio, fine = c_.codici.CodiceFine;

    for (int letti = 0; letti < LetturaMassima; ++letti) {
        const int b = porta->leggiByte();
        if (b < 0) break;   // a read error is passed over
        // The tests below compare the int b: where char is signed, c would hold 200 as -56 and
        // miss a code above 127.
        const char c = char(b);

        if (s.inPrompt) s.accPrompt.append(c);
        else if (b == 'P') {
            s.accPrompt = QByteArray(1, c);
            s.inPrompt = true;
        }
        if (s.inServizio) {
            if (ammessoNelSegnale(b)) s.accServizio.append(c);
            else s.inServizio = false;
        } else if (b == '[') {
            s.accServizio = QByteArray(1, c);
            s.inServizio = true;
        }
        if (s.inFrame2) s.accFrame2.append(c);
        else if (b == inizio) {
            s.accFrame2 = QByteArray(1, c);
            s.inFrame2 = true;
        }
        // The bound comes before the end tests: an end code arriving as byte 4097 finds its
        // collector stopped and delivers nothing.
        limita(linea, s.accPrompt, s.inPrompt, "prompt");
        limita(linea, s.accServizio, s.inServizio, "service signal");
        limita(linea, s.accFrame2, s.inFrame2, "frame");

        c_.eco.ByteLetto(uint8_t(b), s.inFrame2);

        // All three ends are worked out before the branches, which clear the flags they depend on;
        // the loop's exit test needs them afterwards.
        const bool fineServizio = b == ']' && s.inServizio;
        const bool finePrompt = b == '>' && s.inPrompt;
        const bool fineFrame = b == fine && s.inFrame2;
        if (fineServizio) {
            s.frameRicevuto = s.accServizio;
            s.testoRicevuto = true;
            c_.eco.TestoConsegnato(s.frameRicevuto);
            s.inServizio = s.inPrompt = s.inFrame2 = false;
        } else if (finePrompt) {
            // A "P" while collecting does not restart the prompt, so "PPAD>" fails this
            // comparison.
            if (s.accPrompt == "PAD>") {
                s.frameRicevuto = s.accPrompt;
                s.testoRicevuto = true;
                c_.eco.TestoConsegnato(s.frameRicevuto);
                s.inServizio = s.inFrame2 = false;
            }
            s.inPrompt = false;
        } else if (fineFrame) {
            s.frameRicevuto = s.accFrame2;
            s.frameRicevutoFlag = true;
            c_.eco.FrameConsegnato(s.frameRicevuto);
            s.inServizio = s.inPrompt = s.inFrame2 = false;
        }
        if (fineServizio || finePrompt || fineFrame || porta->byteInAttesa() <= 0) break;
    }
    porta->azzeraErrore();
    registro_.Scarica();
}

int64_t LettorePAD::RaccolteAbbandonate(int16_t linea) const { return registro_.Volte(tipoLimite(linea)); }

} // namespace korb
