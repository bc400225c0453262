#pragma once
// The two in-memory lists of whole panel records. ListaTotalePeriferiche holds every panel
// this workstation knows: its own server's and those of the servers it reaches over remote
// "MON" lines, loaded at start; the settings and listing windows, the event descriptions and
// the terminal assignments work on it. ListaPerOnLine holds one record per panel that has
// keys (see ListaChiavi.h), panels of other servers reached over MON lines included; a
// panel is found in it by (ServId, CodPeriferica), and its record is replaced in place when
// the panel comes again, never removed, so that the keys' indexes into it stay valid.
//
// In both lists IdxSeriale and IdxSchedino of a record are the line and station serving the
// panel (0 for none).
//
// Saving a panel goes through the panel databases; the panel list window, the network
// announcement and the current operator are reached through ServiziListePeriferiche, the
// events table through ScrittoreEventi. Single thread, no locking.
#include "base/ServiziDiritti.h"
#include "base/TabellaUno.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/Periferica.h"
#include "platform/Esito.h"

#include <QString>
#include <cstdint>

namespace korb {

class DatabasePeriferiche;
class Orologio;
class ScrittoreEventi;
class VistaLinee;

// What the panel lists ask of the windows and subsystems above them, one seam per provider.
// The panel list window: its rows, text "000 Descrizione", item data the panel number.
class FinestraListaPeriferiche {
public:
    virtual ~FinestraListaPeriferiche() = default;
    virtual void RemPerDaListaPeriferiche(int16_t CodPeriferica) = 0;
    virtual void AggiungiRigaListaPeriferiche(const QString& testo, int16_t CodPeriferica) = 0;
};

// The workstation network, which announces a changed panel to the terminals.
class AnnunciPeriferiche {
public:
    virtual ~AnnunciPeriferiche() = default;
    // True when the network is present, this is not a terminal and terminal lines exist.
    virtual bool AnnunciModifiche() const = 0;
    virtual void AnnunciaModifica(const Periferica& P) = 0;
};

struct ServiziListePeriferiche {
    FinestraListaPeriferiche& finestra;
    AnnunciPeriferiche& annunci;
    const ServiziDiritti& diritti;   // the operator written into the change rows
};

// The row text of a panel in the panel list window: number as "000", a blank, its name.
QString RigaListaPeriferiche(const Periferica& P);

class ListePeriferiche {
public:
    // `eventi` may be null on a workstation that writes no events rows.
    ListePeriferiche(const VistaLinee& linee, DatabasePeriferiche& database, ServiziListePeriferiche servizi,
                     ScrittoreEventi* eventi, const Orologio& orologio);
    ListePeriferiche(const ListePeriferiche&) = delete;
    ListePeriferiche& operator=(const ListePeriferiche&) = delete;

    TabellaUno<Periferica> ListaTotalePeriferiche;
    TabellaUno<Periferica> ListaPerOnLine;
    int16_t NumTotalePeriferiche() const { return int16_t(ListaTotalePeriferiche.Num()); }
    int16_t NumPerOnLine() const { return int16_t(ListaPerOnLine.Num()); }

    // At start: the own server's panels, then those of each remote MON line's server (one
    // that differs from the own), in line order; nothing on terminals (roles 3 and 4).
    void LoadListaTotalePeriferiche();

    // Total list look-ups: the first entry with both numbers.
    int16_t EsistePeriferica(int16_t ServId, int16_t CodPeriferica) const;   // -1 / 0
    int16_t GetIdxPeriferica(int16_t ServId, int16_t CodPeriferica) const;   // 0 when none
    int16_t GetPerifericaDaListaTotale(int16_t ServId, int16_t CodPeriferica, Periferica& P) const;   // -1 / 0
    // nuovo -1 appends a copy; otherwise the first entry of the same panel is replaced by
    // one, and nothing happens when there is none.
    void UpdateListaTotalePeriferiche(const Periferica& P, int16_t nuovo);

    // The first on-line record of the panel, 0 when none.
    int16_t GetIdxPerOnLine(int16_t ServId, int16_t CodPeriferica) const;
    // The record goes into the on-line list, replacing the panel's record when there is one;
    // its index.
    int16_t NewPerOnLine(const Periferica& P);

    // Records line and station (0, 0 for none) in every record of the panel in both lists.
    // A line or station that does not exist is logged and recorded as none.
    void SetLineaPeriferica(int16_t ServId, int16_t CodPeriferica, int16_t linea, int16_t schedino);

    // Saves a panel edited in the settings window and updates the total list and the panel
    // list window's row; announces the change over the network. The lists follow the files:
    // when nothing was stored no list changes and nothing is announced; when the panel was
    // stored but its stamp was not (the result tells these apart), the lists take the new
    // panel with the stamp Modifica.mdb still holds, and so does the announcement.
    SalvataggioPeriferica RegPeriferica(const Periferica& P);
    // Saves a panel received from another workstation and announces it as stored; the lists
    // stay.
    SalvataggioPeriferica AggPeriferica(const Periferica& P);
    // Appends the programming-changed event (type 31) of the panel to the events table.
    bool RegEvModifica(int16_t ServId, int16_t CodPeriferica);
    // The first panel number 1..999 that the own server's panels do not use; 1 when all are.
    int16_t GetNuovoCodPeriferica() const;

    // The panel list window's rows at start: one per own-server panel of the total list.
    void LoadListaPeriferiche();
    // A deleted panel: every entry of the total list with both numbers gets server and number
    // 0, the rest of its record kept; the count stays, and look-ups no longer find it.
    void CancellaDaListaTotale(int16_t ServId, int16_t CodPeriferica);

private:
    // P as its files now hold it after `salvato`: with the stamp Modifica.mdb kept when the
    // new one was not stored.
    Periferica ComeSalvata(const Periferica& P, const SalvataggioPeriferica& salvato) const;

    const VistaLinee& linee_;
    DatabasePeriferiche& database_;
    ServiziListePeriferiche servizi_;
    ScrittoreEventi* eventi_;
    const Orologio& orologio_;
};

} // namespace korb
