#pragma once
// What the line service needs of the rest of the workstation, as interfaces that lines/ owns
// and the higher subsystems implement (the composition root wires them):
//  - ServiziLinee: settings and flags of the workstation, the steps of other subsystems that
//    the line-kind scan runs, and the handling of network messages that are not panel
//    records. Each has a neutral default, so a service not built yet changes nothing.
//  - ServiziApertura: what serves each kind of line beyond the line service's own handlers
//    (the field-device services, the workstation network), and the receiver indicators of
//    the main window. No defaults: a line that nothing serves must be known, not guessed.
//  - AccessoChiaviLinee: the key table and panel lists (look-ups only).
//  - DecodificatoreLinee: the event engine's side of the lines (decoding, commands).
//  - GestoreLinea: the protocol handler of one line kind, run by the line's tick.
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

class ServiziLinee {
public:
    virtual ~ServiziLinee() = default;

    // Parametri(id) of cfg.MDB.
    virtual int32_t Parametro(int id) const { return 0; }
    virtual int32_t SogliaEventi() const { return 0; }
    virtual bool PostazioneTerminale() const { return false; }

    virtual bool ChiusuraInCorso() const { return false; }
    virtual bool SimulazioneAttiva() const { return false; }
    // One step of the event replay, run by a line's tick in place of its handler.
    virtual void SimulaEvento() {}

    // Work during which received records are not decoded (they wait in their queues).
    virtual bool ElencoInCorso() const { return false; }
    virtual bool ControlloArchivioAuto() const { return false; }
    virtual bool RichiestaCreaStorico() const { return false; }
    virtual bool RichiestaTravaso() const { return false; }
    // Free places of CodaEventi within its capacity; decoding waits below 100.
    virtual int PostiLiberiCodaEventi() const { return 1 << 30; }

    // Steps of the line-kind scan.
    virtual void CaricaTestiPAD() {}
    virtual void MostraMenuPAD() {}
    virtual void MostraMenuTerminali() {}
    virtual void ImpostaNumTipiEvento(int16_t n) {}

    // Network messages that are not panel records, and the terminals' queued commands.
    virtual void ComunicazioneDiServizio(int16_t linea, const QByteArray& messaggio) {}
    virtual void ComunicazioneListaCentrali(int16_t linea, const QByteArray& messaggio) {}
    virtual void RiceviConfigurazione(int16_t linea, const QByteArray& messaggio) {}
    virtual void PollTerminali(int16_t linea) {}
};

class ServiziApertura {
public:
    virtual ~ServiziApertura() = default;

    // The device services that the line-kind scan starts for REL, TLC and CMD lines; each
    // says whether the service runs (false: the kind's lines are not served).
    virtual bool AvviaRelay() = 0;
    virtual bool AvviaVideoCamera() = 0;
    virtual bool AvviaVideoTape() = 0;
    // Whether the workstation network handles what MON and TER lines carry besides panel
    // records (service, panel-list and configuration messages, the terminals' poll and panel
    // lists); without it those lines are not served.
    virtual bool ServizioRete() const = 0;

    // Receiver indicators of lines 1..8 (lines beyond the eighth have none): shown for the
    // configured lines, each with the picture of its state (namespace indicatore).
    virtual void MostraRicevitore(int16_t linea) = 0;
    virtual void IndicatoreRicevitore(int16_t linea, int16_t immagine) = 0;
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
    // Takes exactly one record from the line's receive queue and decodes it.
    virtual void AllarmeArrivato(int16_t linea) = 0;
    // Takes one command string from the line's command queue and sends it.
    virtual void PescaComando(int16_t linea) = 0;
    // Restores the call-result states 51..55 of the key.
    virtual void RipristinaEsitiChiamata(int16_t chiave) = 0;
};

class GestoreLinea {
public:
    virtual ~GestoreLinea() = default;
    // One tick of the line's protocol.
    virtual void Esegui(int16_t linea) = 0;
};

} // namespace korb
