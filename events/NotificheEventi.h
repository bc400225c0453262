#pragma once
// The event engine's change notices, one object that every view subscribes to: the reception
// window, the maps and the map tour, the synoptic panel, the panel card, the zone pop-ups and
// the terminals. Two owners emit them:
//   - the key flags (FlagChiavi): a key enters or leaves one of the states the views show,
//     and every key is back to its start (ResetTutteChiavi, ResetStati);
//   - the active-event lists (ListeEventi): rows appended, rows removed, the lists emptied.
// Row numbers are those of the lists after the change; a removal names the rows the lists
// had before it. A key notice carries what changed: it may come just before the flag itself
// is written (the flag routines tell first, then set), so a subscriber takes the change from
// the notice rather than from the key. Notices are plain direct signals on the one thread;
// whoever wants fewer repaints coalesces them itself.
#include <QObject>
#include <cstdint>

namespace korb {

// The state classes of a key that the views list (the reception window's state filters).
enum class ClasseStato : int16_t {
    Pronta = 0,            // Evento1
    NonPronta = 1,         // Evento2
    Inserita = 2,
    Allarme = 3,
    Guasto = 4,
    Esclusione = 5,        // Evento10
    Programmazione = 6,    // Evento17 or Evento42
    ZoneDisabilitate = 7,  // NumDisabilitate above 0
    WalkTest = 8,
};

// What changed on a key: the state class it entered (`entrata`) or left.
struct CambioChiave {
    ClasseStato classe = ClasseStato::Pronta;
    bool entrata = false;
    bool operator==(const CambioChiave&) const = default;
};

class NotificheEventi : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The key flags' two notices.
    void Entra(int16_t chiave, ClasseStato c) { emit chiaveCambiata(chiave, CambioChiave{c, true}); }
    void Esce(int16_t chiave, ClasseStato c) { emit chiaveCambiata(chiave, CambioChiave{c, false}); }

signals:
    void chiaveCambiata(int16_t chiave, korb::CambioChiave cambio);
    // Every key was put back in its initial state (no flag set).
    void chiaviAzzerate();
    // The start resets the engine: the views forget the windows they had open.
    void statiAzzerati();

    // Rows prima..ultima of the active-event lists were appended / removed.
    void righeInserite(int prima, int ultima);
    void righeRimosse(int prima, int ultima);
    // The lists were emptied (also when their last row went).
    void listeSvuotate();
};

} // namespace korb

Q_DECLARE_METATYPE(korb::CambioChiave)
