#pragma once
// The key table: the run-time directory of every addressable unit that is on line. A key
// (`Chiave`) is one panel as a whole (subunit 0) or one sector 1..8 of a sector panel, reached
// through one station of one line. Received records find their key by line, board code and
// subunit; event and command strings carry the key's index in three digits. The table holds
// the keys' identity only: the event engine and the line handlers keep their run-time state
// by the same index and hear of every reset through AzzeramentoChiavi.
//
// Keys are never removed while the program runs: a deleted key keeps its index, with
// `CodPeriferica` -1 and its station slot cleared, so every index handed out stays valid for
// the strings already queued. A unit that comes back (same server, panel, subunit, line and
// station) takes back its old index, reset as a new key; only a unit never seen before
// appends. The table holds at most MaxChiavi keys, the indexes three digits can carry: past
// that a new key is refused and logged, and its station slot stays empty.
//
// The table reads and writes the lines and stations through VistaLinee, and tells the lines,
// the reception window, the maps and the automatic rules of a change through ServiziChiavi;
// their owners implement both. Single thread, no locking.
#include "base/PilaFinestre.h"
#include "base/TabellaUno.h"
#include "peripherals/Periferica.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace korb {

class DatabasePeriferiche;
class ListePeriferiche;

inline constexpr int MaxChiavi = 999;
inline constexpr int MaxSubunit = 8;      // subunits 0..8 of a station
inline constexpr int16_t QualsiasiSubunit = 9;

// One map on which a key's zones are drawn, with the key's active events on it.
struct ContatoreMappa {
    QString File;
    int16_t NumEventi = 0;

    bool operator==(const ContatoreMappa&) const = default;
};

// The identity of a key: the unit it stands for, the line that reaches it, its texts and the
// maps its zones are drawn on. Its event state (condition flags and counters) is the event
// engine's, in a table of its own with the same indexes; what the receiver-bus exchange keeps
// of it is that line handler's.
struct Chiave {
    int16_t IdxPerOnLine = 0;
    int16_t IdxSeriale = 0;
    int16_t ServId = 0;
    int16_t CodPeriferica = 0;     // -1: deleted key
    QString Descrizione;
    QString DescrPeriferica;
    int16_t Settore = 0;           // subunit 0..8
    int16_t NumMappeChiave = 0;
    TabellaUno<ContatoreMappa> MappeChiave;   // 1..NumMappeChiave

    bool operator==(const Chiave&) const = default;
};

// Told when the run-time state of keys starts again, by those who keep it (the event engine,
// the receiver-bus handler): a key made, taken back or deleted, every key at the full reset
// of start, and the whole table emptied before it is rebuilt.
class AzzeramentoChiavi {
public:
    virtual ~AzzeramentoChiavi() = default;
    virtual void ChiaveAzzerata(int16_t chiave) = 0;
    virtual void ChiaviSvuotate() = 0;
};

// What the key table and the panel lists read and write of the lines and their stations.
// Lines are 1..NumSeriali, stations 1..NumSchedini(linea); outside those ranges the readers
// give 0 or "" and the writers do nothing.
class VistaLinee {
public:
    virtual ~VistaLinee() = default;

    virtual int16_t ServIdProprio() const = 0;      // this workstation's server
    virtual int16_t tipoWKS() const = 0;            // 0 stand-alone .. 4 remote terminal
    virtual int NumSeriali() const = 0;
    // A "MON" line (this workstation's link to a server), a "TER" line (this server's terminals).
    virtual bool IsLineaMON(int linea) const = 0;
    virtual bool IsLineaTER(int linea) const = 0;
    virtual int16_t RemotoLinea(int linea) const = 0;
    virtual int16_t IdHiLinea(int linea) const = 0;   // the server at the other end of a MON line
    virtual int NumSchedini(int linea) const = 0;

    virtual int16_t CodPerifericaSchedino(int linea, int schedino) const = 0;
    virtual int16_t IdHiSchedino(int linea, int schedino) const = 0;
    virtual int16_t IdSchedaSchedino(int linea, int schedino) const = 0;
    virtual QString IndPADSchedino(int linea, int schedino) const = 0;
    // Slot `chiavi`(subunit) of the station: a key index, 0 for none.
    virtual int16_t ChiaveSchedino(int linea, int schedino, int subunit) const = 0;
    virtual void ImpostaChiaveSchedino(int linea, int schedino, int subunit, int16_t chiave) = 0;
    // The station serves no panel any more: its CodPeriferica and IdHi become -1.
    virtual void StaccaSchedino(int linea, int schedino) = 0;
    // On a terminal station: the first assignment of the panel gets -1 in all three fields.
    virtual void TogliDaTerminale(int linea, int schedino, int16_t ServId, int16_t CodPeriferica) = 0;

    bool esisteSchedino(int linea, int schedino) const {
        return linea >= 1 && linea <= NumSeriali() && schedino >= 1 && schedino <= NumSchedini(linea);
    }
};

// What the key routines tell the subsystems above of a key change, one seam per provider.
// The lines rebuild a line's run-time panel list and enquiry queue and restart its timer.
class LineeChiavi {
public:
    virtual ~LineeChiavi() = default;
    virtual void LoadEnquireLista(int16_t linea) = 0;
    virtual void SetIntervalloTick(int16_t linea) = 0;
};

// The event engine: the restore-all event of a key that goes ("R" event string of type 0),
// and the reception window's panel list refilled (all panels) with its state icons.
class EventiChiavi {
public:
    virtual ~EventiChiavi() = default;
    virtual void RipristinoLinea(int16_t chiave) = 0;
    virtual void AggiornaPerifericheRicezione() = 0;
};

// The views: the list of maps of the keys.
class VisteChiavi {
public:
    virtual ~VisteChiavi() = default;
    virtual void UpdateListaMappe() = 0;
};

// The automatic rules: the index of the remote-control rules.
class RegoleChiavi {
public:
    virtual ~RegoleChiavi() = default;
    virtual void CreaIndiceAutoTelecom() = 0;
};

struct ServiziChiavi {
    LineeChiavi& linee;
    EventiChiavi& eventi;
    VisteChiavi& viste;
    RegoleChiavi& regole;
    const ServiziPila& pila;   // the key of the topmost window that works on one
};

// The owner of ListaChiavi. Works with the panel lists (the on-line record of every key),
// the lines and the panel databases it is given, which outlive it.
class TabellaChiavi {
public:
    TabellaChiavi(ListePeriferiche& liste, VistaLinee& linee, DatabasePeriferiche& database, ServiziChiavi servizi);
    TabellaChiavi(const TabellaChiavi&) = delete;
    TabellaChiavi& operator=(const TabellaChiavi&) = delete;

    int16_t NumChiavi() const { return int16_t(ListaChiavi.Num()); }
    // Key k, or nullptr (logged) when k is not an index of the table.
    Chiave* chiave(int k);
    const Chiave* chiave(int k) const;
    const TabellaUno<Chiave>& lista() const { return ListaChiavi; }

    // At start: empties the on-line list and the table, then gives every station of the lines
    // other than "MON" and "TER" that carries a panel its keys; then maps and rules are rebuilt.
    void LoadSchede();
    // At start after LoadSchede: records each bound station's line and station in both lists.
    void LoadSchediniPeriferiche();

    // Creation and upkeep.
    void NewKey(int16_t linea, int16_t schedino, int16_t subunit, const Periferica& P);
    void AddKey(int16_t ServId, int16_t linea, int16_t schedino, int16_t CodPeriferica);
    void UpdateKey(int16_t subunit, const Periferica& P);
    void DelKey(int16_t linea, int16_t schedino, int16_t subunit);
    void UpdateCentrale(const Periferica& P);
    // The map list of the views and the remote-control rules' index, rebuilt after keys changed.
    void AggiornaMappeERegole();
    void TogliPerDaSeriale(int16_t ServId, int16_t CodPeriferica);
    // The run-time state of key k starts again: every subscriber is told.
    void ResetStatoKey(int16_t k);
    // The keepers of the keys' run-time state; not owned, each unsubscribes before it goes.
    void Iscrivi(AzzeramentoChiavi& a);
    void Disiscrivi(AzzeramentoChiavi& a);
    void LoadMappeKey(int16_t k, int16_t subunit, const Periferica& P);
    void AddMappaKey(int16_t k, const QString& nome);

    // Look-ups: a key index, -1 for none.
    int16_t GetKeyPAD(int16_t linea, int16_t codScheda, int16_t subunit) const;
    int16_t GetKeyDaPOL(int16_t idxPerOnLine, int16_t subunit) const;
    int16_t GetKeyDaServPer(int16_t ServId, int16_t CodPeriferica, int16_t subunit) const;
    int16_t GetKeyFinestraAttiva() const { return servizi_.pila.MappaFinestraTop(); }
    // The user code of the key's sector as four bytes of value 0..9; "" for no key.
    QByteArray GetCodUsoKey(int16_t k) const;
    // Station of the line with that board code (the last one), -1 when none.
    int16_t GetIdxSchedino(int16_t linea, int16_t codScheda) const;
    // The station's IndPAD; "" for a code outside 1..999 or no station with it.
    QString GetIndPAD(int16_t linea, int16_t codScheda) const;
    // IdScheda of the station serving on-line panel i; 0 when it has none.
    int16_t GetIdSchedadaPOL(int16_t idxPerOnLine) const;
    // -1 when the key's panel is a sector panel.
    int16_t IsKeyASettori(int16_t k) const;

private:
    // Where a key was made: the unit it stands for, kept when it is deleted.
    struct Origine {
        int16_t ServId = 0, CodPeriferica = 0, subunit = 0, linea = 0, schedino = 0;
        bool operator==(const Origine&) const = default;
    };
    int16_t chiaveDelloSlot(int linea, int schedino, int subunit) const;
    int16_t chiaveDaSchedino(int linea, int schedino, int16_t subunit) const;
    void impostaTesti(Chiave& K, int16_t subunit, const Periferica& P) const;
    bool caricaPeriferica(int16_t ServId, int16_t CodPeriferica, Periferica& P);

    TabellaUno<Chiave> ListaChiavi;
    std::vector<Origine> origini_;   // by key index - 1
    std::vector<AzzeramentoChiavi*> azzeramenti_;
    ListePeriferiche& liste_;
    VistaLinee& linee_;
    DatabasePeriferiche& database_;
    ServiziChiavi servizi_;
};

} // namespace korb
