#pragma once
// The low-level command records of the lines whose panels take raw records (receiver bus,
// interface bus, direct link and the others): each operator command becomes one or more
// records, queued on the line (AccodaComandoDiretto) and later framed and paced by the line's
// own handler. The event engine's PescaComando calls the routines here for every line: the
// routers hand the commands of PAD, TCP and TER lines to the records of ComandiPAD, those of
// MON lines to ComandiAltreLinee, and build the records of the other lines here.
//
// A record: start code, board byte, sector byte, then per shape the user code and the data
// bytes, and the end code. The receiver-bus pacing reads the shapes back: a 9-byte record with
// byte 6 at position 8 heads a multi-record command, records of 5 to 7 bytes continue it.
//
// What the records need of the key table, the event engine, the archive and the other line
// kinds comes through CollegamentiRicevitore; the direct-link component through LinkLinee;
// the settings from Configurazione.
#include "lines/CodiciFrame.h"
#include "lines/TipoLinea.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace korb {

struct Chiave;
struct Periferica;
class ComandiPAD;
class Configurazione;
class FrmComm;
class LinkLinee;

// The key table as the lines see it (look-ups).
class ServiziRicevitore {
public:
    virtual ~ServiziRicevitore() = default;
    virtual int16_t NumChiavi() const = 0;
    virtual const Chiave* chiave(int16_t k) const = 0;   // nullptr when k is no key
    // The live key of the station with board `codScheda` on the line; subunit 9 any live one; <= 0 none.
    virtual int16_t GetKeyPAD(int16_t linea, int16_t codScheda, int16_t subunit) const = 0;
    // The key's panel, nullptr when it is on no list.
    virtual const Periferica* PerifericaChiave(int16_t k) const = 0;
    // IdScheda of the station serving the key's panel; 0 when the panel is on no line.
    virtual int16_t IdSchedaChiave(int16_t k) const = 0;
    // The key's user code as four bytes of value 0..9.
    virtual QByteArray GetCodUsoKey(int16_t k) const = 0;
};

// The event engine: a command put in the key's queue, and the archive rows of an operator's
// command.
class EventiRicevitore {
public:
    virtual ~EventiRicevitore() = default;
    virtual void NuovoComandoInCoda(int16_t k, int16_t codice, int16_t parametro) = 0;
    // The parameter is the command's: a zone code of five digits for the panel family.
    virtual void RegComandoOperatore(int16_t k, int16_t codice, int32_t parametro, const QByteArray& operatore,
                                     int16_t postazione) = 0;
    virtual void RegComandoSettore(int16_t k, int16_t f1, int16_t f3, int16_t f4, const QByteArray& operatore,
                                   int16_t postazione) = 0;
};

// The event pop-up, shown without waiting: a message and the key's description (the
// receiver-bus warnings of a subunit that stopped answering and of a bad answer).
class AvvisiRicevitore {
public:
    virtual ~AvvisiRicevitore() = default;
    virtual void MostraMessaggio(const QString& messaggio, const QString& descrizione) = 0;
};

// The monitoring (MON) lines, whose commands go to their server as texts. They are not called
// while HaMittente answers no for that line kind.
class ComandiAltreLinee {
public:
    virtual ~ComandiAltreLinee() = default;
    virtual void InviaComandoMON(int16_t k, int16_t codice, int16_t parametro, bool conOperatore,
                                 const QByteArray& operatore, int16_t postazione) = 0;
    virtual void InviaComandoZonaMON(int16_t k, int16_t f1, int16_t f2, int16_t f3, int16_t f4,
                                     const QByteArray& operatore, int16_t postazione) = 0;
};

// What the command records and the receiver-bus handler reach, one seam per provider.
struct CollegamentiRicevitore {
    ServiziRicevitore& chiavi;
    EventiRicevitore& eventi;
    AvvisiRicevitore& avvisi;
    ComandiAltreLinee& altreLinee;
};

// --- Record shapes, built from the key's board byte, sector byte and user code.
struct TestaRecord {
    uint8_t scheda = 0;
    uint8_t settore = 0;     // key subunit - 1 for 1..8, 0 for 0
    QByteArray codice;       // four bytes
};

// Each gives the record, or nothing (logged) when a value does not fit its byte.
std::optional<QByteArray> RecordSettore(const TestaRecord& h, int codice, const CodiciFrame& c);    // 9
std::optional<QByteArray> RecordAt(const TestaRecord& h, const CodiciFrame& c);                     // 9
std::optional<QByteArray> RecordTestaMultiplo(const TestaRecord& h, const CodiciFrame& c);          // 9
std::optional<QByteArray> RecordValore(const TestaRecord& h, int valore, const CodiciFrame& c);     // 5
std::optional<QByteArray> RecordCifre(const TestaRecord& h, QByteArrayView cifre, const CodiciFrame& c);   // 6, 7
std::optional<QByteArray> RecordEsclusione(const TestaRecord& h, int zona, const CodiciFrame& c);   // 11
std::optional<QByteArray> RecordValoreSingolo(const TestaRecord& h, int valore, const CodiciFrame& c);   // 10
std::optional<QByteArray> RecordZona(const TestaRecord& h, int f1, int f2, int f3, const CodiciFrame& c);   // 11

// Shapes the receiver-bus pacing looks for.
bool IsRecordTesta(QByteArrayView r);          // 9 bytes, byte 6 at position 8
bool IsRecordContinuazione(QByteArrayView r);  // 5 to 7 bytes
bool IsRecordSenzaRisposta(QByteArrayView r);  // "A", "B" or "D" at position 8

// The forms a command takes on its way to a panel: a sector command ("C"), a remote-control
// output ("T"), the multi-field command, a status request, the "@" command, and the
// commands of the panel family ("H").
enum class FormaComando { Settore, Zona, Multiplo, Stato, At, Famiglia };

// Whether a line of kind `tipo` has a sender for commands of this form today.
// This is the only table of it: the command queue refuses a command without one, the command
// window disables its button, and the routers below neither send nor archive one.
// Receiver-bus (PAL) lines frame and pace the records of this file, interface-bus (SCH) lines
// send them through their transfer dialogue, direct (DIR) lines hand them to the direct-link
// component; PAD, TCP and TER lines take the records of ComandiPAD for the forms their routers
// send there (PAD and TCP: sector commands, exclusions, status requests, "@" and multiple
// commands; TER: sector commands, exclusions and multiple commands). The panel-family commands
// ("H") leave on TLV and TTV lines (the event engine's ComandiFamiglia). Nothing else sends
// yet: the texts forwarded on MON lines (no server carries them out yet). A remote-control
// output on a PAD or TCP line has no record at all.
bool HaMittente(TipoLinea tipo, FormaComando forma);

class ComandiDiretti {
public:
    ComandiDiretti(FrmComm& comm, const Configurazione& cfg, CollegamentiRicevitore ricevitore, LinkLinee& link,
                   const CodiciFrame& codici);
    ~ComandiDiretti();

    // Why a command of this form for key k cannot leave now, naming the line (and the station
    // on PAD, TCP and TER lines); "" when it can. A command of a PAD, TCP or TER line waiting
    // for its station's link to come up can leave.
    QString Ostacolo(int16_t k, FormaComando forma) const;

    void InviaComandoSettore(int16_t k, int16_t codice, int16_t parametro, bool conOperatore,
                             const QByteArray& operatore, int16_t postazione);
    void InviaComandoZona(int16_t k, int16_t f1, int16_t f2, int16_t f3, int16_t f4, const QByteArray& operatore,
                          int16_t postazione);
    void InviaComandoAt(int16_t k);
    void RichiediStato(int16_t k);
    void InviaComandoMultiplo(int16_t k, const QByteArray& operatore, int16_t postazione);
    // Queues one record: to the direct-link component on a DIR line, else to the line's record
    // queue (the panel's own queue, with "00", on an interface-bus line) when a panel entry of
    // the line has the record's board; false when it is dropped.
    bool AccodaComandoDiretto(int16_t linea, const QByteArray& record);

    // Kind of the key's line; Sconosciuto for a key without one.
    TipoLinea TipoLineaChiave(int16_t k) const { return tipoLinea(k); }

    // The records of PAD and network lines, which the routers above hand their commands to.
    ComandiPAD& PAD() { return *pad_; }

private:
    // False, with a log entry, when the key's line has no sender for the form. The command
    // queue has told the operator already when the command was given; what reaches here all
    // the same (a terminal's command, the status requests the engine makes) is only logged.
    bool mittente(int16_t k, FormaComando forma, const char* routine, int16_t codice = 0) const;
    std::optional<TestaRecord> testa(int16_t k, const char* routine) const;
    TipoLinea tipoLinea(int16_t k) const;
    int16_t linea(int16_t k) const;
    bool aSettori(int16_t k) const;
    bool accodaTutti(int16_t k, const std::vector<std::optional<QByteArray>>& records);
    bool sequenzaValore(int16_t k, int valore);
    void azzeraTimeout(int16_t k);

    FrmComm& comm_;
    const Configurazione& cfg_;
    CollegamentiRicevitore r_;
    LinkLinee& link_;
    const CodiciFrame& codici_;
    std::unique_ptr<ComandiPAD> pad_;
};

} // namespace korb
