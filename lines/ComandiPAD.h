#pragma once
// The command records of PAD and network lines. An operator command for a panel on a PAD,
// TCP, TER (or, later, MON) line becomes one or two short records of small values, built
// from the key: S its subunit (decreased by 1 above 0), U the four digits of its sector's
// user code, B the board of the station serving its panel. CodificaRecord turns each value
// v into the byte v + 48 ("0".."9", then ":" for 10, ";" for 11, "<" for 12, "p" for "@"),
// and AccodaRecord hands the records to the line:
//  - PAD: into the queue of the line's first panel entry with board B, for the PAD dialogue
//    to frame (the queue grows rather than lose a record);
//  - TCP, TTV, TER: through the link of the line's first station whose IdScheda is B;
//  - MON: through the line's own link, B in three digits before each record.
//
// Records (values before encoding; "then" is a second record sent right after the first):
//
//   command                 | sector panel (kinds 1, 2)             | other panels
//   code c                  | S U c                                 | same
//   code 11, parameter p    | S U 11 7 p                            | same
//   status (also code 35)   | S U 6 then S 10                       | S U 6 10
//   multiple command        | S U 6 then S 11                       | S U 6 11
//   zone exclusion, zone 0  | S U 6                                 | S U 6 0 0
//   zone exclusion, zone z  | kind 2: S z/100 z/10%10 z%10;         | S U 6 z/10 z%10
//                           | kind 1: S z/10 z%10                   |
//   "@"                     | S U "@"                               | same
//
// A command is handed whole or not at all: every record is encoded and the destination
// checked before any leaves. A command whose value would not fit a byte once encoded, whose
// board no panel entry or station of the line has, or whose station's link takes no message
// (not open, stopped, closing) is refused with one log entry naming the routine, the key, the
// line and the station, and the operator is told. Each builder answers whether the command
// was taken; the zone-exclusion and multiple-command builders archive what was taken (and
// nothing else), the caller the other commands.
#include "base/TabellaUno.h"
#include "lines/ComandiDiretti.h"
#include "platform/Esito.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace korb {

class ConfigurazioneLinee;
class FrmComm;
class LinkLinee;
struct StatoSeriale;

// A record before encoding: one small value per byte to be.
using RecordGrezzo = std::vector<int>;

// Each value v as the byte v + 48; nothing when a value is outside 0..207 (the caller logs).
std::optional<QByteArray> CodificaRecord(const RecordGrezzo& r);

// The first status request of a PAD line's panels: "9?", as it is, into the queue of every
// panel entry of the line, behind what already waits there.
void RichiestaStatoIniziale(StatoSeriale& st);

class ComandiPAD {
public:
    ComandiPAD(FrmComm& comm, CollegamentiRicevitore ricevitore, LinkLinee& link)
        : comm_(comm), r_(ricevitore), link_(link) {}

    // Encodes the records of one command and hands them, in order, to the destination of
    // board `scheda` on the line; none of them when one cannot be encoded or the destination
    // cannot take them (the reason in the result, not logged).
    Esito AccodaRecord(int16_t linea, const std::vector<RecordGrezzo>& records, int16_t scheda);
    // Why the key's panel cannot take records now, naming the line and the station; "" when
    // it can.
    QString Ostacolo(int16_t k) const;

    // The builders; true when every record of the command was taken.
    bool InviaComandoPAD(int16_t k, int16_t codice, int16_t parametro, const QByteArray& operatore, int16_t postazione);
    bool RichiediStatoPAD(int16_t k);
    bool InviaComandoMultiploPAD(int16_t k, const QByteArray& operatore, int16_t postazione);
    bool InviaComandoAtPAD(int16_t k);
    bool ComandoZonaPAD(int16_t k, int16_t zona, const QByteArray& operatore, int16_t postazione);
    // Zone z (not 0) of a sector panel.
    bool ComandoZonaSettorePAD(int16_t k, int16_t zona, const QByteArray& operatore, int16_t postazione);

private:
    struct DatiChiave {
        int16_t linea = 0;
        int S = 0;
        RecordGrezzo U;        // four digits
        int16_t scheda = 0;
        int16_t tipo = 0;      // the panel's kind
        bool aSettori = false;
    };
    std::optional<DatiChiave> dati(int16_t k, QString* perche) const;
    // Where board `scheda` of the line is served: the line's station (0 for the line's own
    // link) or panel entry; why not, in `perche`.
    std::optional<int> destinazione(int16_t linea, int16_t scheda, QString* perche) const;
    QString nomeLinea(int16_t linea) const;
    // The key's data, or the command refused.
    std::optional<DatiChiave> prepara(int16_t k, const char* routine, const QString& comando);
    // Hands the records of key k's command, or refuses it.
    bool invia(int16_t k, const DatiChiave& d, const std::vector<RecordGrezzo>& records, const char* routine,
               const QString& comando);
    // One log entry and the operator's message; the result's number is the message's text.
    void rifiuta(int16_t k, const char* routine, const QString& comando, const Esito& e);
    static RecordGrezzo SU(const DatiChiave& d, std::initializer_list<int> coda);

    FrmComm& comm_;
    CollegamentiRicevitore r_;
    LinkLinee& link_;
};

} // namespace korb
