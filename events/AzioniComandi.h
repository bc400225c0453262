#pragma once
// The actions of the command window on its key, `PerifericaComandi`, which this class owns.
// The command window calls them once the operator's rights are checked; the password dialog
// calls them after a correct password.
//
// Arming and disarming commands leave a pending counter on the key (5 sends), which the
// receiver-bus line keeps and uses to send the command again until the panel reports the
// state asked for; the event that confirms it clears the counter:
//   command 1 Attesa20 (event 20) | 2 Attesa4 | 3 Attesa5 | 4 Attesa6 | 7 Attesa7
// The other buttons open the exclusion and disabling windows or send a multi-field command.
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace korb {

class ComandiInCoda;
class MittenteComandi;
class ServiziDiritti;
class StatiChiavi;
struct ConfigWKS;

// What some buttons reach beyond the command queue: three windows and one routine.
enum class AzioneFinestra { Esclusione, Disabilita, PEsclusione, IncludiTutteZone };

// The windows some buttons open, and the panel-family inclusion of every zone.
class ServiziAzioniComandi {
public:
    virtual ~ServiziAzioniComandi() = default;
    // Whether the window (or the routine) is there.
    virtual bool Disponibile(AzioneFinestra a) const = 0;
    // Each answers whether the window was shown.
    virtual bool MostraEsclusione() = 0;                // the zone-exclusion window
    virtual bool MostraDisabilita() = 0;                // the zone-disabling window
    virtual bool MostraPEsclusione(int16_t modo) = 0;   // the modular-panel exclusion window, mode 0 or -1
    // The key of the exclusion, modular exclusion and disabling windows.
    virtual void ImpostaPerifericheFinestre(int16_t chiave) = 0;
    // Queues the inclusion of every excluded zone of a panel-family key.
    virtual void IncludiTutteZone(int16_t chiave) = 0;
};

class AzioniComandi {
public:
    static constexpr int16_t SendPendenti = 5;

    struct Collegamenti {
        ComandiInCoda& coda;
        MittenteComandi& mittente;     // the multi-field command goes straight to the line
        StatiChiavi& stati;            // the pending counters go through it to the receiver bus
        ServiziDiritti& operatori;
        const ConfigWKS& wks;
        ServiziAzioniComandi& finestre;
    };
    explicit AzioniComandi(Collegamenti c) : c_(c) {}

    int16_t PerifericaComandi = -1;

    // Button 0: command 1. Each answers whether the command was queued.
    bool InviaComando1(int16_t bottone = 0);
    // Buttons 1, 2, 3, 6: commands 2, 3, 4, 7; any other button nothing.
    bool InviaComandoPendente(int16_t bottone);
    // Buttons 4 (multi-field command), 5, 7, 15, 16 (windows); any other nothing. Whether the
    // command was handed to the line or the window shown: a multi-field command on a line
    // without a sender for it is refused (logged, the operator told).
    bool EseguiComandoFinestra(int16_t bottone, QByteArrayView operatore, int16_t postazione);
    // Whether what a button reaches beyond the queue is there.
    bool Disponibile(AzioneFinestra a) const { return c_.finestre.Disponibile(a); }
    // Commands 12 and 13 of a panel-family key, with the operator in force.
    bool InviaComando12(int16_t chiave);
    bool InviaComando13(int16_t chiave);
    void IncludiTutteZone(int16_t chiave) { c_.finestre.IncludiTutteZone(chiave); }
    // Every pending counter of the key back to 0.
    void AzzeraAttese(int16_t chiave);

    // This workstation's code: ServId x 100 + workstation number.
    int16_t CodicePostazione() const;

private:
    bool pendente(int16_t codice);

    Collegamenti c_;
};

} // namespace korb
