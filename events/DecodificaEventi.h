#pragma once
// The event engine's side of the lines: is handed one received record of a line (the line
// service takes it from the line's receive queue), finds its key and turns it into condition
// flags, event strings and archive rows. It reads nothing of the line but its kind, and tells
// the line's handler only that a panel went silent or answers again.
//
//  - Text records (PAD, TCP, MON "P"/"D"/"H") carry an event code and a kind letter; they go
//    through SmistaEvento to NuovoEventoDaCodice or RipristinoDaCodice.
//  - Status records (receiver-bus and other polled lines, MON "S") carry four status bytes
//    and a zone; DecodificaStato derives the events from how the status looks and how it
//    compares with the last status of the same key.
//
// A record is accepted only for a key of the line it came on (a MON record for a key of
// that MON line, a PAD/TCP/PAL/TLV/TTV record for a panel registered on that line, a
// direct-link record for a panel bound to a direct line of this workstation). A record that
// cannot be read, names no such key or indexes out of range is dropped with a log entry;
// the line goes on with the next one. A zone field that cannot be read (it carries a sign)
// never costs the event: it is decoded at zone 0, with a log entry (one per line and minute,
// with a count). Single thread.
#include "lines/CodiciFrame.h"
#include "platform/RegistroLimitato.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

namespace korb {

class AccessoLinee;
class Configurazione;
class FlagChiavi;
class ListePeriferiche;
class Orologio;
class RegistroEventi;
class StatiChiavi;
class TabellaChiavi;
class VistaLineeTipi;
struct EventoTLV;
struct Periferica;
struct StatoChiave;
struct StatoPostazione;

// The duplicate filter of zone events (FiltroDuplicati.h).
class FiltroEventi {
public:
    virtual ~FiltroEventi() = default;
    // -1 when the event is new and must be raised.
    virtual int16_t FiltroDuplicati(QByteArrayView ora, int16_t chiave, int16_t tipo, int32_t zona) = 0;
    // A zone event of a text record, which is one event and never a repeat: -1 when it is
    // raised, 0 when the walk test or a disabled zone holds it back.
    virtual int16_t FiltroZonaTesto(QByteArrayView ora, int16_t chiave, int16_t tipo, int32_t zona) = 0;
};

// What the decoder needs of parts of the engine not built into it: the zone names and analog
// values of panel-family records.
class ServiziDecodifica {
public:
    virtual ~ServiziDecodifica() = default;
    // An analog-value record ("V"), and the zone text a record carries.
    virtual void ValoreAnalogico(int16_t chiave, const EventoTLV& record) = 0;
    virtual void NomeZona(int16_t chiave, const EventoTLV& record) = 0;
};

// The line service hands its records over through the event engine's DecodificatoreLinee,
// whose Decodifica and RipristinaEsitiChiamata land here.
class DecodificaEventi {
public:
    struct Collegamenti {
        TabellaChiavi& chiavi;
        StatiChiavi& statiChiavi;          // the keys' event state
        ListePeriferiche& liste;
        VistaLineeTipi& linee;
        FlagChiavi& flag;
        RegistroEventi& registro;
        const Configurazione& cfg;         // parameters 4 and 10
        const StatoPostazione& stato;      // SogliaEventi, SimulazioneAttiva
        AccessoLinee& servizioLinee;       // silent panels, record queues, PAD present, status requests,
                                           // records forwarded
        const CodiciFrame& codici;         // braces: status records in hexadecimal
        ServiziDecodifica& servizi;
        const Orologio& orologio;
        FiltroEventi& filtro;
    };
    explicit DecodificaEventi(Collegamenti c) : c_(c) {}

    // One received record of the line: it goes to the reader of the line's kind.
    void Decodifica(int16_t linea, const QByteArray& record);
    // Restores the call-result states 51..55 of the key.
    void RipristinaEsitiChiamata(int16_t chiave);

    // Readers of one record of the line: -1 when it was read and handed on, else 0.
    int16_t LeggiEventoPAD(int16_t linea, QByteArrayView record);
    int16_t LeggiEventoMON(int16_t linea, QByteArrayView record);
    int16_t LeggiEventoDIR(int16_t linea, QByteArrayView record);
    int16_t LeggiEventoTLV(int16_t linea, QByteArrayView record);
    int16_t LeggiEventoTTV(int16_t linea, QByteArrayView record);
    int16_t LeggiStatoLinea(int16_t linea, QByteArrayView record);

    void SmistaEvento(QByteArrayView ora, int16_t k, QByteArrayView lettera, int16_t codice, int32_t zona);
    void NuovoEventoDaCodice(QByteArrayView ora, int16_t k, int16_t codice, int32_t zona);
    void RipristinoDaCodice(QByteArrayView ora, int16_t k, int16_t codice, int32_t zona);

    // Status decoding of the decoder fields for key k.
    void DecodificaStato(QByteArrayView ora, int16_t k);
    void DecodificaCambio(QByteArrayView ora, int16_t k);
    void DecodificaRipetuto(QByteArrayView ora, int16_t k);

    void DecodificaEvento21(QByteArrayView ora, int16_t k);
    void DecodificaEsitoChiamata(QByteArrayView ora, int16_t k);
    void DecodificaEvento17(QByteArrayView ora, int16_t k);
    void DecodificaInserimento(QByteArrayView ora, int16_t k);
    void DecodificaEvento1(QByteArrayView ora, int16_t k);
    void DecodificaEvento2(QByteArrayView ora, int16_t k);
    void DecodificaEvento9(QByteArrayView ora, int16_t k);
    void DecodificaEvento18(QByteArrayView ora, int16_t k);
    void DecodificaEvento8(QByteArrayView ora, int16_t k);
    void DecodificaEvento10(QByteArrayView ora, int16_t k);
    void DecodificaEvento15(QByteArrayView ora, int16_t k);
    void DecodificaEvento19(QByteArrayView ora, int16_t k);
    void DecodificaEvento22(QByteArrayView ora, int16_t k);
    void DecodificaEvento23(QByteArrayView ora, int16_t k);
    void DecodificaEvento11(QByteArrayView ora, int16_t k);
    void DecodificaEvento12(QByteArrayView ora, int16_t k);
    void DecodificaEvento13(QByteArrayView ora, int16_t k);
    void DecodificaEvento14(QByteArrayView ora, int16_t k);
    void DecodificaEvento3(QByteArrayView ora, int16_t k);
    void DecodificaAusiliario(QByteArrayView ora, int16_t n, int16_t k);

    // Decoder fields, filled by the readers (or by a test).
    int16_t ByteStato1 = 0, CodiceSubunita = 0, ByteStato2 = 0, ByteStato3 = 0, ByteStato4 = 0, NumeroZona = 0;
    // One counter of repeated statuses for all keys, 1..50.
    int16_t ContaRipetizioni = 0;

private:
    StatoChiave* K(int16_t k);
    const Periferica* Pannello(int16_t k) const;
    bool b1(int i) const { return BitStato1[size_t(i)] != 0; }
    bool b2(int i) const { return BitStato2[size_t(i)] != 0; }
    bool b3(int i) const { return BitStato3[size_t(i)] != 0; }
    bool StatoSemplice() const { return b3(3) && b3(4); }
    bool nuovo(QByteArrayView ora, int16_t k, int16_t tipo, int32_t zona);
    void Solleva(QByteArrayView ora, int16_t k, int16_t tipo);
    void SollevaZona(QByteArrayView ora, int16_t k, int16_t tipo);
    bool fermaNoRisposta(int16_t k);
    void RegolaZonaAperta(int16_t k);
    QByteArray oraCorrente() const;
    int16_t leggiTLV(int16_t linea, QByteArrayView record, bool ttv);
    void scarta(int16_t linea, const QString& perche) const;
    int32_t zonaLeggibile(int16_t linea, int32_t zona);
    void zonaIlleggibile(int16_t linea, const QString& come);

    Collegamenti c_;
    RegistroLimitato avvisi_{c_.orologio};
    std::array<int16_t, 9> BitStato1{}, BitStato2{}, BitStato3{};   // 1..8
};

} // namespace korb
