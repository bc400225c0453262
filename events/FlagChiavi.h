#pragma once
// The condition flags of the keys and the emitters of their event strings. The decoders call
// a set routine when an event is decoded and a restore routine when it ends; each routine
// sets or clears the key's flags and queues the matching "N" and "R" strings in CodaEventi,
// in a fixed order that dispatch, the lists and the terminals rely on:
//   - setting one condition ends others (arming ends "ready", "not ready" ends alarms and
//     faults, entering programming ends nearly everything);
//   - panel-level faults, alarms and programming are kept on every sector key of a sector
//     panel, while their string is queued once, for the key that received the event;
//   - the summaries Inserita, Guasto and Allarme rise with their first member and fall only
//     when the last member is gone (Evento21 raises Guasto without being a member).
// Flags are -1 set, 0 clear, in the keys' event state (StatiChiavi). A key index that is not
// in the table is logged and changes nothing. Every key entering or leaving a state the views
// list is told through NotificheEventi, to whoever subscribes; the active-event lists are
// asked and emptied directly. Single thread, no locking.
#include <QByteArrayView>
#include <cstdint>

namespace korb {

struct StatoChiave;
class CodaEventi;
class ListeEventi;
class NotificheEventi;
class StatiChiavi;
class TabellaChiavi;

class FlagChiavi {
public:
    FlagChiavi(TabellaChiavi& chiavi, StatiChiavi& stati, CodaEventi& coda, NotificheEventi& notifiche,
               ListeEventi& eventi);
    FlagChiavi(const FlagChiavi&) = delete;
    FlagChiavi& operator=(const FlagChiavi&) = delete;

    // Emitters. `ora` is the event's 13-character time text (empty: now); restores carry now.
    void NuovoEvento(QByteArrayView ora, int16_t chiave, int16_t tipo, int32_t zona, int16_t settore);
    void AggiornaEvento(QByteArrayView ora, int16_t chiave, int16_t tipo, int32_t zona, int16_t settore);
    void RipristinoEvento(int16_t chiave, int16_t tipo);
    // The zone goes in the zone field and, when it is 1..99, again in the two-digit field
    // ("00" otherwise: dispatch reads that field only for types 24..26).
    void RipristinoEventoZona(int16_t chiave, int16_t tipo, int32_t zona);
    // Type 0: every listed event of the key ends (a deleted key).
    void RipristinoLinea(int16_t chiave);

    // Set routines.
    void SetEvento1(QByteArrayView ora, int16_t k);
    void SetEvento2(QByteArrayView ora, int16_t k);
    void SetEvento3(QByteArrayView ora, int16_t k, int32_t zona);
    void SetEvento4(QByteArrayView ora, int16_t k);
    void SetEvento5(QByteArrayView ora, int16_t k);
    void SetEvento6(QByteArrayView ora, int16_t k);
    void SetEvento7(QByteArrayView ora, int16_t k);
    void SetEvento8(QByteArrayView ora, int16_t k);
    void SetEvento9(QByteArrayView ora, int16_t k);
    void SetEvento10(QByteArrayView ora, int16_t k, int32_t zona);
    void SetEvento11(QByteArrayView ora, int16_t k, int32_t zona);
    void SetEvento12(QByteArrayView ora, int16_t k, int32_t zona);
    void SetEvento13(QByteArrayView ora, int16_t k);
    void SetEvento14(QByteArrayView ora, int16_t k, int32_t zona);
    void SetEvento15(QByteArrayView ora, int16_t k);
    void SetEvento16(QByteArrayView ora, int16_t k);
    void SetEvento17(QByteArrayView ora, int16_t k);
    void SetEvento18(QByteArrayView ora, int16_t k);
    void SetEvento19(QByteArrayView ora, int16_t k);
    void SetEvento20(QByteArrayView ora, int16_t k);
    void SetEvento21(QByteArrayView ora, int16_t k);
    void SetEvento22(QByteArrayView ora, int16_t k);
    void SetEvento23(QByteArrayView ora, int16_t k);
    void SetEvento24(QByteArrayView ora, int16_t k, int16_t n);   // remote-control output 1..5
    void SetEvento27(QByteArrayView ora, int16_t k, int16_t n);   // auxiliary input 1..5 open
    void SetEvento28(QByteArrayView ora, int16_t k, int16_t n);   // auxiliary input 1..5 in alarm
    void SetEvento39(QByteArrayView ora, int16_t k);
    void SetEvento40(QByteArrayView ora, int16_t k);
    void SetEvento42(QByteArrayView ora, int16_t k);
    // A zone included again; when it was the key's last excluded zone the exclusion ends.
    void SetEvento50(QByteArrayView ora, int16_t k, int32_t zona);
    void SetEsitoChiamata(QByteArrayView ora, int16_t k, int16_t tipo);   // 51..55

    // Restore routines: each does nothing while its flag is clear.
    void ResetEvento1(int16_t k);
    void ResetEvento2(int16_t k);   // not while a zone is open
    void ResetEvento3(int16_t k);
    void ResetEvento4(int16_t k);
    void ResetEvento5(int16_t k);
    void ResetEvento6(int16_t k);
    void ResetEvento7(int16_t k);
    void ResetEvento8(int16_t k);
    void ResetEvento9(int16_t k);
    void ResetEvento10(int16_t k);
    void ResetEvento11(int16_t k);
    void ResetEvento12(int16_t k);
    void ResetEvento14(int16_t k);
    void ResetEvento15(int16_t k);
    void ResetEvento17(int16_t k);
    void ResetEvento18(int16_t k);
    void ResetEvento19(int16_t k);
    void ResetEvento20(int16_t k);
    void ResetEvento21(int16_t k);
    void ResetEvento22(int16_t k);
    void ResetEvento23(int16_t k);
    void ResetEvento24(int16_t k, int16_t n);
    void ResetEvento27(int16_t k, int16_t n);
    void ResetEvento28(int16_t k, int16_t n);
    void ResetEvento39(int16_t k);
    void ResetEvento40(int16_t k);
    void ResetEvento42(int16_t k);
    void RipristinaEsitiChiamata(int16_t k);

    // Summaries.
    void SetInserita(int16_t k);
    void SetAllarme(int16_t k);
    void SetGuasto(int16_t k);
    void ResetInserita(int16_t k);
    void ResetGuasto(int16_t k);
    void ResetAllarme(int16_t k);
    void ResetMemoriaAllarme(int16_t k);
    // -1 when no member of the summary is set on the key, else 0 (0 for no key as well).
    int16_t NessunaInserita(int16_t k) const;
    int16_t NessunGuasto(int16_t k) const;
    int16_t NessunAllarme(int16_t k) const;

    // Fan-out of panel-level conditions to every sector key of a sector panel.
    void ImpostaFlagSettori(QByteArrayView ora, int16_t k, int16_t tipo);
    void AzzeraFlagSettori(int16_t k, int16_t tipo);
    void IncrRipetutiSettori(int16_t k, int16_t tipo);

    // At start: the views told to forget their open windows, keys rebuilt (LoadSchede), then
    // ResetTutteChiavi. (The event-type names are loaded by the start before.)
    void ResetStati();
    // Every key back to its initial state (told to the views, which refill what they list),
    // then the active-event lists emptied.
    void ResetTutteChiavi();

private:
    StatoChiave* K(int16_t k);
    const StatoChiave* K(int16_t k) const;
    template <class F> void perSettori(int16_t k, F&& f);
    void ImpostaFlagTipo(QByteArrayView ora, int16_t k, int16_t tipo);
    void AzzeraFlagTipo(int16_t k, int16_t tipo);
    void IncrRipetuti(int16_t k, int16_t tipo);
    void EntraInProgrammazione(int16_t k);
    void Armamento(QByteArrayView ora, int16_t k, int16_t tipo, int16_t StatoChiave::*flag);
    void Disarmo(int16_t k, int16_t tipo, int16_t StatoChiave::*flag);
    void ConFanOut(QByteArrayView ora, int16_t k, int16_t tipo, int16_t StatoChiave::*flag);
    void RipristinoFanOut(int16_t k, int16_t tipo, int16_t StatoChiave::*flag);
    bool numeroValido(int16_t n, const char* routine) const;

    TabellaChiavi& chiavi_;
    StatiChiavi& stati_;
    CodaEventi& coda_;
    NotificheEventi& notifiche_;
    ListeEventi& eventi_;
};

} // namespace korb
