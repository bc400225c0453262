#pragma once
// The event state of the keys: one StatoChiave per key of the key table, by the same index.
// The event engine (the decoders, the flag routines, the reception and command models) is its
// only writer; the lines and the views read it through const access or through the seams the
// engine implements for them.
//
// The table follows the key table through AzzeramentoChiavi: an entry is put back in its reset
// state when its key is made, taken back or deleted and at the full reset of start, and the
// table is emptied with the key table. An index it holds no entry for is logged and gives
// nullptr, as the key table's own look-up does.
//
// The pending-command counters that the receiver bus keeps per key are that line handler's
// (AtteseComandi); the engine starts and ends them here, and the table hands the request on.
// The receiver bus reads what it needs of the state through VistaEventiChiavi.
// Flags are -1 set, 0 clear; counters are 16-bit signed. Single thread, no locking.
#include "lines/StatiRicevitore.h"
#include "peripherals/ListaChiavi.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <deque>

namespace korb {

struct StatoChiave {
    QByteArray UltimoStato2 = QByteArrayLiteral("YYYYY");   // last status text decoded; differs from any real one
    int16_t ContaNoRisposta = 0;
    std::array<int16_t, 6> Ausiliario28{};   // 1..5
    std::array<int16_t, 6> Ausiliario27{};   // 1..5
    std::array<int16_t, 6> Evento24{};       // 1..5
    int16_t Evento17 = 0;
    int16_t Evento42 = 0;
    int16_t Evento1 = 0;
    int16_t Evento2 = 0;
    int16_t Evento21 = 0;
    int16_t GuastoPAD = 0;
    int16_t Evento8 = 0;
    int16_t Ripetuti17 = 0;
    int16_t Inserita = 0;
    int16_t Evento5 = 0;
    int16_t Evento7 = 0;
    int16_t Evento6 = 0;
    int16_t Evento4 = 0;
    int16_t Evento20 = 0;
    int16_t PrimoStato = -1;   // until the first status after a reset has been decoded
    int16_t Conferma5 = 0;
    int16_t Conferma7 = 0;
    int16_t Conferma6 = 0;
    int16_t Conferma4 = 0;
    int16_t Conferma20 = 0;
    int16_t Guasto = 0;
    int16_t Evento11 = 0;
    int16_t Evento18 = 0;
    int16_t Evento9 = 0;
    int16_t Evento15 = 0;
    int16_t Ripetuti18 = 0;
    int16_t Ripetuti9 = 0;
    int16_t ContaRipristino10 = 0;
    int16_t Ripetuti3 = 0;
    int16_t Allarme = 0;
    int16_t Evento14 = 0;
    int16_t Evento12 = 0;
    int16_t NumDisabilitate = 0;
    int16_t Evento3 = 0;
    int16_t Evento10 = 0;
    int16_t RichiestaStato = 0;
    int16_t Evento19 = 0;
    int16_t Evento22 = 0;
    int16_t Evento23 = 0;
    int16_t Evento13 = 0;
    int16_t Evento16 = 0;
    int16_t MemoriaAllarme = 0;
    int16_t WalkTest = 0;
    int16_t TestCompleto = 0;
    int16_t Riserva = 0;
    int16_t Evento39 = 0;
    int16_t Evento40 = 0;

    bool operator==(const StatoChiave&) const = default;
};

class StatiChiavi : public AzzeramentoChiavi, public VistaEventiChiavi {
public:
    // Follows the key table (subscribed for the table's life or its own, whichever is shorter).
    StatiChiavi(TabellaChiavi& chiavi, AtteseComandi& attese);
    // Not bound to a key table: entries come with the notices (a test plays the table).
    explicit StatiChiavi(AtteseComandi& attese);
    ~StatiChiavi() override;
    StatiChiavi(const StatiChiavi&) = delete;
    StatiChiavi& operator=(const StatiChiavi&) = delete;

    int16_t NumChiavi() const { return int16_t(stati_.size()); }
    bool esiste(int k) const { return k >= 1 && k <= NumChiavi(); }
    // The state of key k, or nullptr (logged) when the table holds no entry k.
    StatoChiave* stato(int k);
    const StatoChiave* stato(int k) const;

    // Pending commands of the receiver bus: `tipo` is the event type the command asks for
    // (20, 4, 5, 6, 7); see AtteseComandi.
    void AvviaAttesa(int16_t k, int16_t tipo, int16_t invii);
    void FineAttesa(int16_t k, int16_t tipo);
    void FineAttese(int16_t k);
    int16_t Attesa(int16_t k, int16_t tipo) const;

    // VistaEventiChiavi. A key without state reads as neutral. After StatoDaRileggere the next
    // status decoded for the key counts as a change (its last status text becomes one no panel
    // sends).
    bool StatoPendente(int16_t k) const override;
    bool EventoAttivo(int16_t k, int16_t tipo) const override;
    int16_t ContaRipristino10(int16_t k) const override;
    void StatoDaRileggere(int16_t k) override;

    // AzzeramentoChiavi: entry k back to its reset state (the table grows to k); every entry gone.
    void ChiaveAzzerata(int16_t k) override;
    void ChiaviSvuotate() override;

private:
    TabellaChiavi* chiavi_ = nullptr;
    AtteseComandi& attese_;
    std::deque<StatoChiave> stati_;   // by key index - 1; references stay valid as it grows
};

} // namespace korb
