#pragma once
// What the two serial-bus handlers share: the receiver bus (PalHandler) and the interface bus
// (SchHandler) are both masters on a serial line that write one frame and read the answer.
// GestoreBus holds the byte reader that assembles the answer, the writer that sends a frame,
// and the no-answer fault record of the panel addressed; each handler keeps its own protocol
// state per line, with the exchange of frames (ScambioBus) in it, and hands it over through
// `scambio`. The key memory of the answer decoder (StatiRicevitore) is the same for both.
//
// The answer read belongs to the frame just sent: what waits on the port when a frame is
// about to be written (noise, a late answer) is thrown away, and of the complete frames a
// tick brings the first is the answer, the others are thrown away. Both are counted per line
// and logged once a minute with the count.
#include "lines/CodiciFrame.h"
#include "lines/ComandiDiretti.h"
#include "lines/ServiziLinee.h"
#include "lines/StatiRicevitore.h"
#include "platform/RegistroLimitato.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace korb {

class FrmComm;
class PortaSeriale;

// The frame exchange of one bus line.
struct ScambioBus {
    QByteArray frameInviato;          // the frame being (or last) sent
    QByteArray frameRicevuto;         // the last complete frame read from the port
    bool frameRicevutoFlag = false;   // frameRicevuto not handled yet
    QByteArray accFrame;              // the frame being assembled by the byte reader
    bool inFrame = false;
    // What was thrown away: bytes waiting when a frame was about to be written, and complete
    // frames that came after the answer of an exchange.
    int64_t byteScartati = 0;
    int64_t frameScartati = 0;
};

class GestoreBus : public GestoreLinea {
public:
    // Reads what waits at the port, at most LetturaMassima bytes; the first complete frame goes
    // into `frameRicevuto` (flagged), each later one while it is flagged is thrown away.
    void LeggiByteSeriale(int16_t linea);
    // Throws away what waits at the port and in the byte reader, then writes `frameInviato`.
    void InviaFrame(int16_t linea);
    // Queues a no-answer (or other link) fault record, shaped as a status record, for the
    // panel addressed by `frameInviato` (its board is the frame's second byte).
    void SegnalaGuastoLinea(int16_t linea, int16_t codice);

    // A frame longer than this is dropped unread: the longest answer has 74 bytes.
    static constexpr int MaxFrame = 128;
    // Bytes read from the port in one tick: far more than a tick of the bus carries at its
    // speeds, so only noise is left for the next tick.
    static constexpr int LetturaMassima = 4096;

protected:
    struct Base {
        FrmComm& comm;
        CollegamentiRicevitore ricevitore;
        StatiRicevitore& stati;
        VistaEventiChiavi& eventi;
        const CodiciFrame& codici;
        const Orologio& orologio;
        QString nome;   // the handler's name in log entries
    };
    explicit GestoreBus(Base b)
        : comm_(b.comm), r_(b.ricevitore), stati_(b.stati), eventi_(b.eventi), codici_(b.codici), avvisi_(b.orologio),
          nome_(std::move(b.nome)) {}

    // The exchange of a line of this handler (made on first use).
    virtual ScambioBus& scambio(int16_t linea) = 0;
    // Whether the line's status records, and so its fault records, are hexadecimal text.
    virtual bool recordEsadecimali() const = 0;

    // The kind of a rate-limited log entry of a line: "<handler>: line <n>: <cosa>".
    QString tipoAvviso(int16_t linea, const char* cosa) const {
        return QStringLiteral("%1: line %2: %3").arg(nome_).arg(linea).arg(QLatin1String(cosa));
    }

    FrmComm& comm_;
    CollegamentiRicevitore r_;
    StatiRicevitore& stati_;
    VistaEventiChiavi& eventi_;
    const CodiciFrame& codici_;
    RegistroLimitato avvisi_;
    QString nome_;

private:
    void scartaIngresso(int16_t linea, ScambioBus& st, PortaSeriale* porta);
};

} // namespace korb
