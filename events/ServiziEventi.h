#pragma once
// What the event engine asks of the windows above it: the reception window's panel list and
// active-event lists, the event-type names and the "window open" flags of the views. The
// owners of those windows implement it and the composition root wires it; every call does
// nothing (or answers "none") until then.
#include <cstdint>

namespace korb {

class ServiziEventi {
public:
    virtual ~ServiziEventi() = default;

    // The reception window's panel list: the key is appended / removed only when the state
    // class of the filter in force is `classe` (0 ready, 1 not ready, 2 armed, 3 alarm,
    // 4 fault, 5 exclusion, 6 programming, 7 disabled zones, 8 walk test).
    virtual void AddChiaveSeFiltro(int16_t classe, int16_t chiave) {}
    virtual void RemChiaveSeFiltro(int16_t classe, int16_t chiave) {}

    // True when the active-event lists hold an entry of the key with that type in a zone
    // other than `zonaEsclusa`.
    virtual bool EventoInListe(int16_t chiave, int16_t tipo, int32_t zonaEsclusa) const { return false; }

    // At start: reloads the event-type names and clears the "window open" flags of the
    // views and of the command windows.
    virtual void CaricaNomiEventi() {}
    virtual void AzzeraFinestreAperte() {}
    // Refills the reception window's panel list with every key (filter 13).
    virtual void RiempiPerifericheRicezione() {}
    // Empties the four active-event lists and refreshes the state icons.
    virtual void SvuotaListeEventi() {}

    // Event dispatch raising the reception window: whether it is visible; making it visible
    // (RicezioneAperta set, the window pushed on the window stack with the key of the windows
    // below, the top window activated); refreshing its state icons.
    virtual bool RicezioneVisibile() const { return false; }
    virtual void MostraRicezione() {}
    virtual void SetStatoIconeRicezione() {}
};

} // namespace korb
