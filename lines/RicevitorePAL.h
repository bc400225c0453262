#pragma once
// The receiver-bus line (kind "PAL"): the workstation is the bus master. Each tick of the line
// runs PalHandler, which polls the panels of the line in turn, sends the queued command
// records between the polls, reads one answer per exchange and turns it into status records
// on the line's receive queue, one per subunit worth decoding.
//
// One exchange: a frame chosen on one tick is written on the next (Pronta -> InAttesa); the
// answer is awaited for at most 11 further ticks, after which a no-answer fault record (code
// 124) is queued for the panel addressed; the tick after the answer or the fault ends the
// exchange (Conclusa -> Pronta), drains the receive queue and chooses the next frame. A board
// just addressed is not addressed again until another board was served or the line was idle
// for 7 ticks; after a multi-record head or continuation record `Parametri`(2) command turns
// (10 when 0) pass before the next one, and the board is not polled meanwhile. The line holds
// back before a poll while its receive queue has no room for one exchange.
//
// Answers, binary (length 4n + 6):  S, BCD board, status byte 1, n, n records of 4 bytes, CK, E
//          hexadecimal (brace mode, 8n + 10): S, board(2), status(2), n(2), n x 8 hex, CK(2), E
// Status record of subunit k: binary S board status k r1 r2 r3 r4 E (9 bytes); hexadecimal
// S board(2) status(2) k 8 hex E (15 bytes). The answer's checksum is the XOR seeded with 254
// over the answer from the board to the last record (over the hexadecimal pairs in brace
// mode), or 1 where that XOR is a code a frame may not carry; an answer whose checksum is
// wrong is a bad answer, as one of bad layout (unless the setting VerificaChecksumRicevitore
// is 0, for a receiver that computes it otherwise).
//
// The answer decoded belongs to the frame just sent: what waits on the port when a frame is
// about to be written (noise, a late answer, a frame of an exchange that timed out) is thrown
// away, and every complete frame a tick brings is read, the first one after the frame was
// written being the answer. What is thrown away is counted per line and logged once a minute
// with its count.
//
// The handler keeps its protocol state per line (StatoLineaPAL) and what it keeps of each key
// in StatiRicevitore; of the line's StatoSeriale it uses the queues, the panel entries and the
// ready flag. FrmComm::Tick guards the line's `libera` flag around the call; Esegui runs only
// while the line is `pronta`. The byte reader, the frame writer and the no-answer fault record
// are shared with the interface bus (GestoreBus).
#include "lines/BusSeriale.h"
#include "lines/CodiciFrame.h"
#include "lines/ComandiDiretti.h"
#include "lines/ServiziLinee.h"
#include "lines/StatiRicevitore.h"
#include "lines/StatoSeriale.h"
#include "platform/RegistroLimitato.h"

#include <QByteArray>
#include <cstdint>
#include <map>

namespace korb {

class Configurazione;
class FrmComm;
class PortaSeriale;

// The phases of one exchange.
enum class FaseScambio : int16_t {
    Pronta = 1,     // idle, or a frame chosen and about to be written
    InAttesa = 2,   // the frame written, its answer awaited
    Conclusa = 3,   // answered, sent without answer or timed out; the next tick closes it
};

// The handler's state of one receiver-bus line, with its frame exchange.
struct StatoLineaPAL : ScambioBus {
    FaseScambio stato = FaseScambio::Pronta;
    int16_t tickInStato = 0;          // ticks waited for the answer
    int16_t watchdogPAL = 0;          // ticks since the last exchange was concluded
    bool framePendente = false;       // a chosen frame is being exchanged
    int16_t erroriPAL = 0;            // panels of the line without answer, as the decoder tells
    bool alternaPoll = false;         // true on a poll turn, false on a command turn
    QByteArray ultimoPoll;            // board byte of the last poll
    QByteArray ultimoComando;         // board byte of the last command record
    int16_t idle = 0;                 // ticks in a row on which nothing was sent
    int16_t timeoutComando = 0;       // countdown after the last command record
    int16_t holdoff = 0;              // command hold-off countdown
};

// The 9-byte poll of a panel entry: S, board, sector byte, user code, "?", E.
QByteArray CreaPollPAL(const PerifericaSeriale& p, const CodiciFrame& c);

// BCD byte of a board 0..99 (12 -> 0x12); -1 outside.
int BCDScheda(int scheda);

// Whether the checksum of an answer is right (the layout is not looked at).
bool ChecksumRispostaPAL(QByteArrayView risposta, const CodiciFrame& codici);

// The checksum check of the decoders; an answer that fails it is logged through `avvisi`.
struct ControlloChecksum {
    bool attivo = true;
    RegistroLimitato* avvisi = nullptr;
};

// Where the decoders of an answer put what they find: the line, its receive queue, and the
// handler's state of the line's keys; and what they read of the keys' event state. Without a
// checksum check every answer of valid layout is decoded.
struct DestinoRisposta {
    int16_t linea = 0;
    CodaStringhe& ricevuti;
    StatiRicevitore& stati;
    const VistaEventiChiavi& eventi;
    const ControlloChecksum* checksum = nullptr;
};

// Checks the layout of an answer and queues its status records: an unchanged status of a key
// is forwarded again on every third answer, or at once while the key waits for a restore or a
// pending state; subunits left out of the answer, and answers of bad layout, count as missed
// answers of their key, and the seventh in a row shows a message.
void DecodificaRispostaPAL(QByteArrayView risposta, const DestinoRisposta& d, const CollegamentiRicevitore& r,
                           const CodiciFrame& codici);
// The two decoders; the binary one also serves interface-bus lines.
void DecodificaBinariaPAL(QByteArrayView risposta, const DestinoRisposta& d, const CollegamentiRicevitore& r,
                          const CodiciFrame& codici);
void DecodificaEsadecimalePAL(QByteArrayView risposta, const DestinoRisposta& d, const CollegamentiRicevitore& r,
                              const CodiciFrame& codici);

class PalHandler : public GestoreBus {
public:
    struct Collegamenti {
        FrmComm& comm;
        const Configurazione& cfg;        // parameter 2: the command hold-off
        CollegamentiRicevitore ricevitore;   // key look-ups, messages, commands
        StatiRicevitore& stati;          // what the handler keeps of each key
        VistaEventiChiavi& eventi;       // the keys' event state, read only
        ComandiDiretti& comandi;
        const CodiciFrame& codici;
        bool verificaChecksum = true;    // the setting VerificaChecksumRicevitore
        const Orologio& orologio = Orologio::sistema();   // the minute of the rate-limited entries
    };
    explicit PalHandler(Collegamenti c)
        : GestoreBus({c.comm, c.ricevitore, c.stati, c.eventi, c.codici, c.orologio, QStringLiteral("PalHandler")}),
          cfg_(c.cfg), comandi_(c.comandi), checksum_{c.verificaChecksum, &avvisi_} {}

    void Esegui(int16_t linea) override;   // PalHandler
    // A new sector command for the line: the command time-out starts again.
    void ComandoSettore(int16_t linea) override;
    // The decoder found a panel of the line silent (false) or answering again (true).
    void RispostaPannello(int16_t linea, bool risponde) override;

    // The state of a receiver-bus line (made on first use).
    StatoLineaPAL& Linea(int16_t linea);
    const StatoLineaPAL* Linea(int16_t linea) const;

    void DecodificaRispostaPAL(int16_t linea);
    // Answers of the line not decoded for their checksum.
    int64_t ChecksumErrati(int16_t linea) const {
        return avvisi_.Volte(QStringLiteral("PalHandler: line %1: bad checksum").arg(linea));
    }

protected:
    ScambioBus& scambio(int16_t linea) override { return Linea(linea); }
    bool recordEsadecimali() const override { return codici_.ModoGraffe != 0; }

private:
    void passoScambio(int16_t linea, StatoLineaPAL& st);
    void scegliFrame(int16_t linea, StatoSeriale& sl, StatoLineaPAL& st);
    QByteArray prossimoRecord(int16_t linea, StatoSeriale& sl, const StatoLineaPAL& st);
    void controlloTimeout(int16_t linea, const StatoSeriale& sl);
    void riapri(int16_t linea, StatoLineaPAL& st);

    const Configurazione& cfg_;
    ComandiDiretti& comandi_;
    ControlloChecksum checksum_;
    std::map<int16_t, StatoLineaPAL> linee_;   // by line
};

} // namespace korb
