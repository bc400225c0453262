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
// The views, the device rules, the command windows and the pop-up belong to other
// subsystems, reached through ServiziDispatch; the reception window through ServiziEventi.
// Every failing step is skipped, the rest still runs, and one log entry names the routine.
// Single thread.
#include "platform/Coda.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace korb {

class CodaAck;
class CodaEventi;
class ListeEventi;
class ListePeriferiche;
class NomiEventi;
class ServiziEventi;
class Sirena;
class Stampa;
class TabellaChiavi;
class VistaLinee;
struct Periferica;
struct TabellaFiltri;

// What dispatch asks of the views (maps, panel card, synoptic panel), the command windows,
// the device rules, the pop-up and the start-up state. Every call does nothing, or answers
// "closed", "none" or 0, until its owner implements it; whether the terminal forwarding
// exists has no default, since a queue filled for nobody grows without end.
class ServiziDispatch {
public:
    virtual ~ServiziDispatch() = default;

    // Start-up state: warnings suspended until the first login; no modal dialog open; a line
    // of kind "TER" exists.
    virtual bool AvvisiSospesi() const { return false; }
    virtual bool NessunDialogo() const { return false; }
    virtual bool PresenzaTER() const { return false; }
    // Whether the forwarding to terminals takes the strings of CodaTerminali (the main tick's
    // drain); without it nothing is queued there, so the queue cannot grow for the whole run.
    virtual bool InoltroTerminali() const = 0;

    // Wakes the screen where an acoustic warning sounds.
    virtual void SvegliaSchermo() {}
    // The event pop-up: the key's name, the event text and the picture of the event type,
    // shown without waiting.
    virtual void MostraPopup(const QString& descrizione, const QString& testo, int16_t tipo) {}

    // Windows open, and the keys and places they show.
    virtual bool MultipliAperto() const { return false; }
    virtual bool ComandiAperto() const { return false; }
    virtual bool TelecomandiAperto() const { return false; }
    virtual bool MappaAperta() const { return false; }
    virtual bool SchedaAperta() const { return false; }
    virtual bool PannelloAperto() const { return false; }
    virtual bool MappaServerAperta() const { return false; }
    virtual bool ClickSensoreAperto() const { return false; }
    virtual bool PanClickPerifericaVisibile() const { return false; }
    virtual int16_t PerifericaComandi() const { return -1; }
    virtual int16_t PerifericaScheda() const { return -1; }
    virtual int16_t LivelloScheda() const { return 0; }
    virtual int16_t PerifericaPannello() const { return -1; }
    virtual bool SettoreCliccato() const { return false; }
    virtual int16_t ZonaCliccata() const { return 0; }
    virtual int16_t ChiaveMappaCorrente() const { return -1; }
    virtual int16_t PrioritaMappaCorrente() const { return 0; }

    // Refreshes of the windows that show the key of an event.
    virtual void AggiornaScheda() {}          // card's event list (last row selected) and icons
    virtual void LoadEventiPannello() {}      // the synoptic panel pop-up's event list
    virtual void AggiornaMappa() {}           // map's event list (last entry selected) and icons
    virtual void SetStatoClickSensore() {}
    virtual void SetBottoniComandi() {}

    // Raising a view.
    virtual QString GetMappaZona(int16_t chiave, int16_t slot, int16_t linea, int16_t modulo, int16_t zona,
                                 int16_t n) const { return {}; }
    virtual void AddEventoMappaGiro(int16_t chiave, int16_t slot, int16_t linea, const QString& file) {}
    // The map becomes current, raised by an event of level `livello`.
    virtual void SetMappaCorrente(int16_t chiave, int16_t slot, int16_t linea, const QString& file, int16_t livello) {}
    virtual void MostraMappa() {}
    virtual void ChiudiClickSensore() {}
    virtual void UpdateMappaCorrente() {}
    virtual void ChiudiScheda() {}
    // Shows the card of the key, raised by an event of level `livello`.
    virtual void MostraScheda(int16_t chiave, int16_t livello) {}

    // The automatic rules of relays, cameras, video tapes and remote-control outputs: the
    // number of nodes of each tree and its executor.
    virtual int16_t NumNodiAutoRelay() const { return 0; }
    virtual int16_t NumNodiAutoTelecamere() const { return 0; }
    virtual int16_t NumNodiAutoVideoTape() const { return 0; }
    virtual int16_t NumNodiAutoTelecom() const { return 0; }
    virtual void EseguiAutoRelay(int16_t tipo, int16_t CodPeriferica, int16_t Settore, int16_t sensore, int16_t on) {}
    virtual void EseguiAutoVideoCamera(int16_t tipo, int16_t CodPeriferica, int16_t Settore, int16_t sensore, int16_t on) {}
    virtual void EseguiAutoVideoTape(int16_t tipo, int16_t CodPeriferica, int16_t Settore, int16_t sensore, int16_t on) {}
    virtual void EseguiAutoTelecom(int16_t tipo, int16_t CodPeriferica, int16_t Settore, int16_t sensore, int16_t on) {}
};

class DispatchEventi {
public:
    DispatchEventi(CodaEventi& codaEventi, ListeEventi& listeEventi, CodaAck& codaAck, Sirena& sirena, Coda& codaStampa,
                   Stampa& stampa, const TabellaFiltri& filtri, const NomiEventi& nomi, const TabellaChiavi& chiavi,
                   const ListePeriferiche& liste, const VistaLinee& linee, ServiziEventi& ricezione,
                   ServiziDispatch& servizi);
    DispatchEventi(const DispatchEventi&) = delete;
    DispatchEventi& operator=(const DispatchEventi&) = delete;

    // Takes and handles one string of CodaEventi.
    void PescaEvento();

    // The view asked for by the event type: reception window, card or map by its filter.
    void SetTipoVisione(int16_t tipo);
    // Raises and refreshes the views for an event.
    void UpdateShow(int16_t chiave, int16_t slot, int16_t linea, int16_t modulo, int16_t zona, int16_t tipo);
    // Runs the automatic rules for an "N" or "R" event of a key.
    void AzioniAutomatiche(int16_t chiave, int16_t tipo, char tipoStringa, int16_t zona);

    // Event strings waiting to be forwarded to the terminals (only while the forwarding
    // exists, ServiziDispatch::InoltroTerminali).
    Coda CodaTerminali;

    bool VediLista = false, VediScheda = false, VediMappa = false;

private:
    const Periferica* panelDellaChiave(int16_t chiave) const;

    CodaEventi& codaEventi_;
    ListeEventi& listeEventi_;
    CodaAck& codaAck_;
    Sirena& sirena_;
    Coda& codaStampa_;
    Stampa& stampa_;
    const TabellaFiltri& filtri_;
    const NomiEventi& nomi_;
    const TabellaChiavi& chiavi_;
    const ListePeriferiche& liste_;
    const VistaLinee& linee_;
    ServiziEventi& ricezione_;
    ServiziDispatch& servizi_;
};

} // namespace korb
