#pragma once
// The interface-bus line (kind "SCH"): the workstation serves the panels of the line one at a
// time in a fixed rotation, one step of a state machine per 50 ms tick. On its turn a panel is
// polled for its status or, when command records wait in its own queue, gets them through a
// transfer dialogue: announce, one data frame per record, end of transfer.
//
// Frames to the panel (b = the raw board byte, CK = CalcolaChecksum of what comes before it):
//   poll S b "?" CK E     repeat request S b "#" CK E     announce S b "!" CK E
//   end of transfer S b "." CK E
//   data: the next record of the panel's queue without its end code and its "00" filler,
//         the byte (the queue's read index after the take) mod 10, CK, E
// Answers: a short answer is exactly S b X CK E for the current board, X one of "#" (repeat),
// "=" (end acknowledged), "<" (not accepted), ">" (ready); a data answer is a receiver-bus
// binary answer (S, BCD board, status byte 1, n, records, CK, E) of the current board, more
// than 9 bytes, decoded by the receiver-bus binary decoder in both frame modes. Every answer's
// checksum is checked with VerificaChecksum.
//
// A "#" with a good checksum counts as a repeat, any other unexpected or bad answer as an
// error; the fifth of either in one dialogue ends it in the failure state, as does a wait of
// more than 10 ticks. The failure state queues the no-answer fault record 124 only for a
// panel whose `attesaSCH` is 0. `attesaSCH` becomes 4 when a panel accepts a transfer and
// grows by one each time a data frame is chosen; while it is above 0 the panel is polled on
// its turns instead of being sent data, one turn per unit.
//
// Bounded: a poll answered "#" is sent again, but counted as a repeat, so that a panel that
// always answers "#" cannot hold the bus; a turn hands the line's waiting commands over only
// as many as wait when it starts; a turn starts only while the receive queue has room for the
// records one exchange can bring. A data record that could not be delivered is put back first
// in its panel's queue, whatever ended the dialogue.
#include "lines/BusSeriale.h"
#include "lines/StatoSeriale.h"

#include <map>

namespace korb {

class DecodificatoreLinee;

// The numbered steps of a panel's turn.
enum class StatoSCH : int16_t {
    InizioTurno = 1,
    Poll = 11, InviaPoll = 12, AttesaPoll = 13, Ripeti = 14, AttesaRipeti = 15, Risposta = 16,
    Annuncio = 21, InviaAnnuncio = 22, AttesaAnnuncio = 23,
    Dati = 31, InviaDati = 32, AttesaDati = 33,
    DatoRifiutato = 41, Fine = 42, InviaFine = 43, AttesaFine = 44,
    Guasto = 51,
};

// The handler's state of one panel of an interface-bus line.
struct StatoPannelloSCH {
    int16_t attesaSCH = 0;   // turns on which the panel is polled instead of sent data
};

// The handler's state of one interface-bus line, with its frame exchange.
struct StatoLineaSCH : ScambioBus {
    StatoSCH stato = StatoSCH::InizioTurno;
    int16_t tickInStato = 0;     // ticks waited in the current step
    int16_t perifCorrente = 0;   // panel entry of the turn, 1..numPerif
    int16_t erroriSCH = 0;       // bad or unexpected answers in this dialogue
    int16_t ripetizioniSCH = 0;  // repeat requests ("#") in this dialogue
    std::map<int16_t, StatoPannelloSCH> pannelli;   // by board code
};

class SchHandler : public GestoreBus {
public:
    struct Collegamenti {
        FrmComm& comm;
        CollegamentiRicevitore ricevitore;   // key look-ups, messages
        StatiRicevitore& stati;              // what the bus handlers keep of each key
        VistaEventiChiavi& eventi;           // the keys' event state, read only
        DecodificatoreLinee& decodificatore; // takes the line's commands (PescaComando)
        const CodiciFrame& codici;
        const Orologio& orologio = Orologio::sistema();   // the minute of the rate-limited entries
    };
    explicit SchHandler(Collegamenti c)
        : GestoreBus({c.comm, c.ricevitore, c.stati, c.eventi, c.codici, c.orologio, QStringLiteral("SchHandler")}),
          dec_(c.decodificatore) {}

    void Esegui(int16_t linea) override;   // SchHandler
    // Interface-bus lines have no command time-out and no count of silent panels.
    void ComandoSettore(int16_t) override {}
    void RispostaPannello(int16_t, bool) override {}

    // The state of an interface-bus line (made on first use).
    StatoLineaSCH& Linea(int16_t linea);
    const StatoLineaSCH* Linea(int16_t linea) const;
    // `attesaSCH` of the panel with board `codScheda` on the line.
    int16_t AttesaSCH(int16_t linea, int16_t codScheda) const;

    // Limit of repeats and of errors in one dialogue.
    static constexpr int16_t LimiteDialogo = 5;
    // Ticks a step waits for an answer before the dialogue fails.
    static constexpr int16_t AttesaMassima = 10;

protected:
    ScambioBus& scambio(int16_t linea) override { return Linea(linea); }
    // The interface bus decodes its answers into binary status records in both frame modes.
    bool recordEsadecimali() const override { return false; }

private:
    enum class Tipo { Corta, Dati, Altra, ChecksumErrato };
    struct Letta {
        Tipo tipo = Tipo::Altra;
        char codice = 0;   // of a short answer
    };

    void passo(int16_t linea, StatoSeriale& sl, StatoLineaSCH& st);
    void inizioTurno(int16_t linea, StatoSeriale& sl, StatoLineaSCH& st);
    // Waiting for an answer: true with the answer in `letta`; false while waiting or when the
    // wait has ended in the failure state.
    bool attendi(int16_t linea, StatoSeriale& sl, StatoLineaSCH& st, Letta& letta);
    Letta leggi(int16_t linea, const StatoLineaSCH& st, int16_t scheda);
    // Counts an unexpected answer; true while the dialogue may try again.
    bool conta(StatoLineaSCH& st, const Letta& letta);
    void vai(StatoLineaSCH& st, StatoSCH nuovo);
    QByteArray controllo(int16_t scheda, char codice) const;
    void rimettiFrame(PerifericaSeriale& p, StatoLineaSCH& st);
    PerifericaSeriale* corrente(StatoSeriale& sl, const StatoLineaSCH& st) const;
    StatoPannelloSCH& pannello(StatoLineaSCH& st, const PerifericaSeriale& p) { return st.pannelli[p.codScheda]; }

    DecodificatoreLinee& dec_;
    std::map<int16_t, StatoLineaSCH> linee_;   // by line
};

} // namespace korb
