#pragma once
// The I/O cards of the workstation and their relay outputs, as the relay store loads them
// from Relay.MDB: the card record with its relays, each relay with its settings, its run-time
// state and its automatic rules; and where each point of a card lies on the card's ports.
#include "base/TabellaUno.h"
#include "peripherals/Telecomando.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace korb {

// One relay output of a card. Exactly one of FLed, BLed, TLed is set by the editor; a relay
// with both TLed and BLed (only through the database) is timed. Lampeggio, Contatore and Stato
// are run-time fields, never stored.
struct PuntoRelay {
    int16_t abilitato = 0;     // shown on the relay panel and indexed for rules
    int16_t Lampeggio = 0;     // -1 while the relay blinks
    int32_t Contatore = 0;     // timed relay: 0 not counting, else 1 + seconds elapsed
    int16_t TLed = 0;          // timed mode, SLed seconds
    int32_t SLed = 10;
    int16_t BLed = 0;          // blinking mode
    int16_t FLed = -1;         // steady mode
    int16_t Stato = 0;         // output read back from the card: -1 on
    int16_t DisAuto = 0;       // switched off when none of its rules is active any more
    QString Descrizione;
    int16_t NumRegole = 0;
    TabellaUno<RegolaAuto> Regole;   // 1..NumRegole
};

// One card, a row of table Relvo. Cards of type 1, 2 and 3 have 24, 48 and 144 points; a card
// of any other type has none and no driver.
struct SchedaIO {
    int16_t idrelvo = 0;
    int16_t Tipo = 0;
    int16_t NumPunti = 0;
    QString AddrLed;           // base address as text
    std::optional<QString> AddrLedIniz;   // AddrLed of the last initialisation; none after loading
    int16_t FaseBlink = 0;     // blink phase, -1 or 0
    int32_t Card_Index = 0;    // the card's number for its driver
    int32_t Irq = 0;
    TabellaUno<PuntoRelay> Punti;   // 1..NumPunti
};

// Points and port groups of a card type (0 for a type without a driver).
int16_t NumPuntiTipo(int16_t tipo);
int NumGruppiTipo(int16_t tipo);

// Where point n (1-based) lies: group (n-1)/24, port 0..2 (A, B, C) of eight points each,
// bit 0..7. The driver addresses the port as group * 256 + port.
struct PosizionePunto {
    int gruppo = 0;
    int porta = 0;
    int bit = 0;
    int32_t indirizzo() const { return gruppo * 256 + porta; }
    bool operator==(const PosizionePunto&) const = default;
};
PosizionePunto PosizioneDi(int punto);
// The point of bit `bit` of port `porta` of group `gruppo`: 24 * group + 8 * port + bit + 1.
int PuntoDi(int gruppo, int porta, int bit);

// The base address of an AddrLed text: decimal digits, or hexadecimal digits after "&H"
// (octal after "&O"), either case; blanks anywhere are skipped and reading stops at the first
// character that does not belong to the number. A text without a number, or a value that does
// not fit 32 bits, gives 0.
uint32_t IndirizzoBase(const QString& AddrLed);

// The default name of relay n: "Relay 007".
QString NomeRelay(int16_t n);
// Gives `P` the defaults of relay n: disabled, steady, 10 seconds, off, no rules.
void ClearPuntoRelay(PuntoRelay& P, int16_t n);
// Gives every relay of the card the defaults, numbered 1..NumPunti.
void ClearPuntiRelay(SchedaIO& S);
// Copies every field, the rules into a list sized to the source's count.
void CopiaPuntoRelay(PuntoRelay& destinazione, const PuntoRelay& sorgente);

} // namespace korb
