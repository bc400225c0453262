#pragma once
// What the line service needs of the rest of the workstation, as interfaces that lines/ owns
// and the higher subsystems implement, one per provider (the workstation connects them):
//  - ServiziLinee: the main window's items and receiver indicators, the field devices and the
//    workstation network (each saying whether it serves its kinds of line: a line that
//    nothing serves stays closed) and the event replay. The settings are read
//    from Configurazione and the workstation's flags from StatoPostazione directly.
//  - AccessoChiaviLinee: the key table and panel lists (look-ups only).
//  - DecodificatoreLinee: the event engine's side of the lines (decoding, commands, room in
//    the event queue).
//  - GestoreLinea: the protocol handler of one line kind, run by the line's tick.
#include "lines/TipoLinea.h"

#include <QByteArray>
#include <cstdint>

namespace korb {

struct Periferica;

// Pictures of the receiver indicators: an index of the main window's image list, or one of
// the two base pictures.
namespace indicatore {
inline constexpr int16_t Spento = -1;     // ImgBase(0)
inline constexpr int16_t Acceso = -2;     // ImgBase(1), serial kinds without their own picture
inline constexpr int16_t TCP = 12;
inline constexpr int16_t PAD = 14;
inline constexpr int16_t TLV = 15;
inline constexpr int16_t PAL = 16;
inline constexpr int16_t REL = 18;
inline constexpr int16_t TTV = 23;
inline constexpr int16_t DIR = 25;
inline constexpr int16_t TLC = 27;
inline constexpr int16_t CMD = 28;
} // namespace indicatore

// The main window: the menu items of the line kinds present, and the receiver indicators of
// lines 1..8 (lines beyond the eighth have none): shown for the configured lines, each with
// the picture of its state (namespace indicatore).
class FinestraLinee {
public:
    virtual ~FinestraLinee() = default;
    virtual void MostraMenuPAD() = 0;
    virtual void MostraMenuTerminali() = 0;
    virtual void MostraRicevitore(int16_t linea) = 0;
    virtual void IndicatoreRicevitore(int16_t linea, int16_t immagine) = 0;
};

// The field-device services that the line-kind scan starts for REL, TLC and CMD lines; each
// says whether the service runs (false: the kind's lines are not served).
class DispositiviLinee {
public:
    virtual ~DispositiviLinee() = default;
    virtual bool AvviaRelay() = 0;
    virtual bool AvviaVideoCamera() = 0;
    virtual bool AvviaVideoTape() = 0;
};

// The workstation network: whether it handles what lines of a network kind (MON, TER) carry
// besides panel records (a kind it does not serve is not opened), the messages of network
// lines that are not panel records, and the terminals' queued commands. A message comes with
// the station whose link delivered it (0: the line's own link, MON lines): that station is its
// sender, whatever its header says.
class ReteLinee {
public:
    virtual ~ReteLinee() = default;
    virtual bool ServizioRete(TipoLinea tipo) const = 0;
    virtual void ComunicazioneDiServizio(int16_t linea, int16_t stazione, const QByteArray& messaggio) = 0;
    virtual void ComunicazioneListaCentrali(int16_t linea, const QByteArray& messaggio) = 0;
    virtual void RiceviConfigurazione(int16_t linea, int16_t stazione, const QByteArray& messaggio) = 0;
    virtual void PollTerminali(int16_t linea) = 0;
};

// The replay of recorded events: while it runs (StatoPostazione::SimulazioneAttiva) a line's
// tick runs one step of it in place of its handler.
class SimulazioneLinee {
public:
    virtual ~SimulazioneLinee() = default;
    virtual void SimulaEvento() = 0;
};

struct ServiziLinee {
    FinestraLinee& finestra;
    DispositiviLinee& dispositivi;
    ReteLinee& rete;
    SimulazioneLinee& simulazione;
};

class AccessoChiaviLinee {
public:
    virtual ~AccessoChiaviLinee() = default;
    // The key's user code as four characters of value 0..9.
    virtual QByteArray GetCodUsoKey(int16_t chiave) const = 0;
    // The live key of (ServId, CodPeriferica, subunit); subunit 9 the first live one; 0 none.
    virtual int16_t GetKeyDaServPer(int16_t ServId, int16_t CodPeriferica, int16_t subunit) const = 0;
    // The live key of the panel with board code `codScheda` on line `linea`; 0 none.
    virtual int16_t GetKeyPAD(int16_t linea, int16_t codScheda, int16_t subunit) const = 0;
    // The panel of the key when it is in ListaPerOnLine, else nullptr.
    virtual const Periferica* PerifericaOnLine(int16_t chiave) const = 0;
};

class DecodificatoreLinee {
public:
    virtual ~DecodificatoreLinee() = default;
    // Decodes one record the line received (the line service took it from the receive queue).
    virtual void Decodifica(int16_t linea, const QByteArray& record) = 0;
    // Takes one command string from the line's command queue and sends it.
    virtual void PescaComando(int16_t linea) = 0;
    // Restores the call-result states 51..55 of the key.
    virtual void RipristinaEsitiChiamata(int16_t chiave) = 0;
    // Free places of CodaEventi within its capacity; decoding waits below 100.
    virtual int PostiLiberiCodaEventi() const = 0;
};

// Each handler keeps its own protocol state per line; StatoSeriale holds what the line kinds
// share (the queues, the panel entries, the ready and busy flags).
class GestoreLinea {
public:
    virtual ~GestoreLinea() = default;
    // One tick of the line's protocol.
    virtual void Esegui(int16_t linea) = 0;
    // A new sector command was built for the line (its command time-out starts again).
    virtual void ComandoSettore(int16_t linea) = 0;
    // The decoder found a panel of the line silent (false) or answering again (true).
    virtual void RispostaPannello(int16_t linea, bool risponde) = 0;
};

} // namespace korb
