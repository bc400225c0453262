#pragma once
// Event dispatch: one queued event string becomes everything the operators see and the
// workstation does about it, in this order: the active-event lists, the acknowledgement queue,
// the sound, the pop-up, the print queue, the choice and raising of a view (reception window,
// panel card or site map), the automatic device actions of this server's panels and the
// forwarding to terminal workstations. The main tick calls PescaEvento once per tick while
// CodaEventi holds a string, so events are handled one at a time, in arrival order.
//
// New events ("N", types 1..55) are listed (but types 1, 2, 25, 33, 35, 38 and 50), sounded,
// popped up and printed by the event filters; restores ("R") and updates ("U") remove the
// listed event, and an update lists it again with its new time. Until the first login
// (AvvisiSospesi) nothing beeps or pops up, but events are still listed, printed and
// forwarded. No keystroke is sent to any window: where the screen must wake, the views are
// asked to wake it. A string of another kind, or a new event of a type outside 1..55,
// changes nothing but the view choice, which it clears.
//
// The views, the reception window, the device rules, the command windows and the pop-up
// belong to other owners, reached through one seam each (ServiziViste.h, ServiziFinestre.h,
// RegoleAutomatiche.h); the lists tell their own changes to the views (NotificheEventi).
// Every failing step is skipped, the rest still runs, and one log entry names the routine.
// Single thread.
#include "events/ServiziViste.h"
#include "platform/Coda.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace korb {

class AccessoLinee;
class Avvisi;
class CodaAck;
class CodaEventi;
class ListeEventi;
class ListePeriferiche;
class NomiEventi;
class FinestraComandi;
class FinestraMultipli;
class FinestraTelecomandi;
class RegoleAutomatiche;
class VistaRicezione;
class Sirena;
class Stampa;
class TabellaChiavi;
class VistaLineeTipi;
struct Periferica;
struct StatoPostazione;
struct TabellaFiltri;

class DispatchEventi {
public:
    struct Collegamenti {
        CodaEventi& codaEventi;
        ListeEventi& listeEventi;
        CodaAck& codaAck;
        Sirena& sirena;
        Coda& codaStampa;
        Stampa& stampa;
        const TabellaFiltri& filtri;
        const NomiEventi& nomi;
        const TabellaChiavi& chiavi;
        const ListePeriferiche& liste;
        const VistaLineeTipi& linee;
        VistaRicezione& ricezione;          // the reception window
        const StatoPostazione& stato;        // AvvisiSospesi, NessunDialogo
        AccessoLinee& servizioLinee;         // terminal lines present
        ServiziViste& viste;
        FinestraComandi& comandi;
        FinestraMultipli& multipli;
        FinestraTelecomandi& telecomandi;
        RegoleAutomatiche& regole;
        Avvisi& avvisi;                      // the pop-up and the screen
    };
    explicit DispatchEventi(Collegamenti c) : c_(c) {}
    DispatchEventi(const DispatchEventi&) = delete;
    DispatchEventi& operator=(const DispatchEventi&) = delete;

    // Takes and handles one string of CodaEventi.
    void PescaEvento();

    // The view asked for by the event type: reception window, card or map by its filter.
    void SetTipoVisione(int16_t tipo);
    // The choice of view for an event: the view set by SetTipoVisione, the event's place and
    // level, and whether the windows outside the views leave room to raise one.
    SceltaVista Scelta(int16_t chiave, int16_t slot, int16_t linea, int16_t modulo, int16_t zona, int16_t tipo) const;
    // Raises the reception window and refreshes the command window for an event, then hands
    // the choice of view to the views.
    void UpdateShow(int16_t chiave, int16_t slot, int16_t linea, int16_t modulo, int16_t zona, int16_t tipo);
    // Runs the automatic rules for an "N" or "R" event of a key; false when a failure ended
    // them (logged), so that the event runs no more of them.
    bool AzioniAutomatiche(int16_t chiave, int16_t tipo, char tipoStringa, int16_t zona);

    // Event strings waiting to be forwarded to the terminals (InoltroTerminali drains it).
    Coda CodaTerminali;

    SceltaVista::Vista Visione = SceltaVista::Vista::Nessuna;

private:
    const Periferica* panelDellaChiave(int16_t chiave) const;

    Collegamenti c_;
};

} // namespace korb
