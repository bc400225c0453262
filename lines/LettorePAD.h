#pragma once
// The receive side of a PAD line. On a PAD line three kinds of input share one byte stream:
// the PAD's prompt "PAD>", its service signals "[" + text + "]", and the frames of the panel
// at the far end (start code ... end code). LeggiPAD reads the line's port one byte at a time
// and runs three recognisers side by side over each byte; the first one that completes
// delivers its text into the line's StatoLetturaPAD, and reading stops until the dialogue
// has taken it (cleared testoRicevuto or frameRicevutoFlag). The bytes not read stay in the
// port, so nothing is lost while a delivery waits.
//
// The recognisers, for each byte b:
//   prompt  collecting: append b; else "P" starts it. ">" ends it; only "PAD>" is delivered.
//   signal  collecting: append a blank or a code 65..93 ("A".."Z", "[", "\", "]"), any other
//           byte abandons it; else "[" starts it. "]" ends it and delivers it, brackets included.
//   frame   collecting: append b; else the start code starts it. The end code delivers it whole,
//           unchecked (the dialogue checks it).
// A delivery stops all three collections (a delivered prompt stops the other two); a prompt
// that is not "PAD>" stops only itself. Reading stops at any of these ends or when the port
// has nothing more; collections go on over the next ticks. A "P" inside a frame starts the
// prompt recogniser, so the next ">" (a record separator) stops the reading without a
// delivery and the frame is collected further on the next tick.
//
// A collection that grows past LimiteRaccolta bytes (noise holding "P", "[" or the start code
// and never its end) is abandoned, logged once a minute per line with a count: a valid item
// is far shorter (a frame of 50 records is about 1.3 KB). One call reads at most
// LetturaMassima bytes, far more than a tick of a PAD line carries.
//
// Each byte read is echoed to the PAD monitor (EcoPAD), as are the deliveries.
#include "lines/CodiciFrame.h"
#include "platform/RegistroLimitato.h"

#include <QByteArray>
#include <cstdint>
#include <functional>

namespace korb {

class EcoPAD;
class PortaSeriale;

// What the framer keeps of one PAD line between ticks; it goes with the line's PAD state.
struct StatoLetturaPAD {
    QByteArray accPrompt;              // prompt being collected
    bool inPrompt = false;
    QByteArray accServizio;            // service signal being collected
    bool inServizio = false;
    QByteArray accFrame2;              // frame being collected
    bool inFrame2 = false;
    QByteArray frameRicevuto;          // the delivered prompt, signal or frame
    bool testoRicevuto = false;        // a prompt or service signal waits in frameRicevuto
    bool frameRicevutoFlag = false;    // a frame waits in frameRicevuto
};

class LettorePAD {
public:
    static constexpr int LimiteRaccolta = 4096;
    static constexpr int LetturaMassima = 4096;

    struct Collegamenti {
        // The line's port (FrmComm::Comunicazione), nullptr for none.
        std::function<PortaSeriale*(int16_t linea)> porta;
        const CodiciFrame& codici;
        EcoPAD& eco;
        const Orologio& orologio = Orologio::sistema();   // of the rate-limited log
    };

    explicit LettorePAD(Collegamenti c) : c_(std::move(c)), registro_(c_.orologio) {}

    // One tick's reading of line `linea` into `s`; nothing while a delivery waits in `s`.
    void LeggiPAD(int16_t linea, StatoLetturaPAD& s);

    // Collections abandoned at the bound on the line (tests, diagnostics).
    int64_t RaccolteAbbandonate(int16_t linea) const;

private:
    void limita(int16_t linea, QByteArray& acc, bool& in, const char* quale);

    Collegamenti c_;
    RegistroLimitato registro_;
};

} // namespace korb
