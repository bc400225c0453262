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
#include <optional>
#include <vector>

namespace korb {

class ComandiInCoda;
class MittenteComandi;
class ServiziDiritti;
class StatiChiavi;
struct ConfigWKS;

// The windows some buttons reach beyond the command queue.
enum class AzioneFinestra { Esclusione, Disabilita, PEsclusione };

// The windows some buttons open.
class ServiziAzioniComandi {
public:
    virtual ~ServiziAzioniComandi() = default;
    // Whether the window is there.
    virtual bool Disponibile(AzioneFinestra a) const = 0;
    // Each answers whether the window was shown.
    virtual bool MostraEsclusione() = 0;                // the zone-exclusion window
    virtual bool MostraDisabilita() = 0;                // the zone-disabling window
    virtual bool MostraPEsclusione(int16_t modo) = 0;   // the modular-panel exclusion window, mode 0 or -1
    // The key of the exclusion, modular exclusion and disabling windows.
    virtual void ImpostaPerifericheFinestre(int16_t chiave) = 0;
};

// The zones the active-event lists hold excluded (type 10) for a key, from the last row to
// the first.
class EsclusioniChiave {
public:
    virtual ~EsclusioniChiave() = default;
    virtual std::vector<int32_t> ZoneEscluse(int16_t chiave) const = 0;
};

// The parameter of the panel-family commands 16, 17 and 18 for a zone, written as the digits
// line, slot, module index - 1 and the zone within the module (two digits); nothing (logged
// with `routine`) when a digit or the zone does not fit.
//  - ParametroIncludiZona: from a zone code (slot, line and zone z of ScomponiCodiceZona;
//    module 1 for z up to 100, else module 2 and z mod 100);
//  - ParametroSensoreMappa: from a zone of the sensor map of group `gruppo` (the slot) and
//    sub-group `sottogruppo` (its line), numbered as that map numbers it (module 1 up to 100,
//    else module 2 and zone mod 100). A map without a group (0) names a plain zone: the
//    parameter is the zone itself.
std::optional<int32_t> ParametroIncludiZona(int32_t codiceZona, const char* routine);

// Whether the operator in force may give commands of class `classe` to the key's panel now:
// commands at all, and the class at level 1, or at level 2 with his flag for that panel.
bool ClassePermessa(const ServiziDiritti& diritti, int16_t chiave, int16_t classe);
std::optional<int32_t> ParametroSensoreMappa(int16_t gruppo, int16_t sottogruppo, int32_t zona, const char* routine);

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
        const EsclusioniChiave& esclusioni;   // the active-event lists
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
    // The commands of a panel-family key, with the operator in force; each answers whether
    // every command it makes was queued.
    // Commands 12 and 13.
    bool InviaComando12(int16_t chiave);
    bool InviaComando13(int16_t chiave);
    // Command 17 for every zone the lists hold excluded for the key, the newest first.
    bool IncludiTutteZone(int16_t chiave);
    // Command 17 for one zone code.
    bool IncludiZona(int16_t chiave, int32_t codiceZona);
    // Commands 17, 16 and 18 for a zone of the sensor map shown, of group `gruppo` and
    // sub-group `sottogruppo` (see ParametroSensoreMappa).
    bool IncludiSensoreSelezionato(int16_t chiave, int16_t gruppo, int16_t sottogruppo, int32_t zona);
    bool EscludiSensoreSelezionato(int16_t chiave, int16_t gruppo, int16_t sottogruppo, int32_t zona);
    bool ValoriSensoreSelezionato(int16_t chiave, int16_t gruppo, int16_t sottogruppo, int32_t zona);
    // Every pending counter of the key back to 0.
    void AzzeraAttese(int16_t chiave);

    // This workstation's code: ServId x 100 + workstation number.
    int16_t CodicePostazione() const;

private:
    bool pendente(int16_t codice);
    bool famiglia(int16_t chiave, int16_t codice, std::optional<int32_t> parametro);
    bool sensoreMappa(int16_t chiave, int16_t codice, int16_t gruppo, int16_t sottogruppo, int32_t zona, const char* routine);

    Collegamenti c_;
};

} // namespace korb
