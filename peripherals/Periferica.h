#pragma once
// The in-memory image of one configured panel: identity, texts, kind, user code, nine sectors,
// five auxiliary inputs, five remote-control outputs, its zones or, for a modular panel, its
// slots with their lines and zones, its line binding and its change stamp. A Periferica is a
// plain value: every list inside it belongs to it, and copies never share one.
//
// Flags are 16-bit integers, -1 for true and 0 for false; a value read from a database keeps
// the integer stored. Arrays are indexed by the numbers the system uses (sectors 0..8, inputs
// and outputs 1..5, slots 0..8, lines 1..2, direct lines 1..8); the entries outside those
// ranges exist but are never used.
#include "peripherals/Sensore.h"
#include "peripherals/Telecomando.h"

#include <QString>
#include <array>
#include <cstdint>

namespace korb {

class Impostazioni;

struct Settore {
    QString Descrizione;
    QString CodUso;           // 4-digit user code
    int16_t Attivo = 0;
    QString Note;
    float MappaTop = 100;
    float MappaLeft = 100;

    bool operator==(const Settore&) const = default;
};

struct Ausiliario {
    int16_t Risposta = -1;        // reports the state of a remote-control output
    int16_t NumTelecomando = 0;   // output 0..5 it belongs to
    int16_t ComeZona = 0;         // counts as zone 140 + its number
    int16_t SegueCentrale = 0;

    bool operator==(const Ausiliario&) const = default;
};

// One device list of a slot line, indexed by device number 1..99.
struct ModuloLinea {
    TabellaUno<Sensore> Sensori;
    int16_t NumSensori = 0;

    bool operator==(const ModuloLinea&) const = default;
};

// One line of a kind-1 slot: list 1 holds its sensors, list 2 its modules.
struct LineaSlot {
    int16_t Attiva = -1;
    QString TestoRiservato;       // only copied and downloaded
    QString Descrizione;
    std::array<korb::ModuloLinea, 3> ModuloLinea{};   // 1..2
    TabellaUno<QString> NomiZone;                      // zone names by zone number, "" for gaps
    QString MaxZona = QStringLiteral("0");             // decimal text: the highest named zone

    bool operator==(const LineaSlot&) const = default;
};

// Slot kinds.
enum : int16_t { SlotLineeDirette = 0, SlotLinee = 1, SlotSemplice = 2, SlotCanali = 3 };

// One board of a modular panel.
struct Slot {
    QString Descrizione;
    QString CodEprom;             // kind letter i/j/k/l and the board's 2-character code
    int16_t Attivo = -1;
    int16_t Tipo = SlotLineeDirette;
    std::array<korb::LineaSlot, 3> LineaSlot{};       // 1..2, kind 1
    int16_t NumLineeDirette = 8;
    std::array<Sensore, 9> SensoriDiretti{};          // 1..8, kind 0
    std::array<QString, 3> Canale{};                  // 1..2, kind 3

    bool operator==(const Slot&) const = default;
};

inline constexpr int NumSettori = 8;
inline constexpr int NumAusiliari = 5;
inline constexpr int NumTelecomandi = 5;
inline constexpr int MaxSlot = 7;          // slots 1..7; slot 8 exists and is never used
inline constexpr int NumLineeSlot = 2;
inline constexpr int NumModuliLinea = 2;
inline constexpr int NumSensoriDiretti = 8;
inline constexpr int MaxZonaLinea = 99;    // zone names and devices of a slot line: 1..99
inline constexpr int MaxZonaPeriferica = 999;   // zones of a panel's own list: three digits, as
                                                // events and downloads carry them

struct Periferica {
    int16_t ServId = 0;
    int16_t CodPeriferica = 0;
    QString Descrizione;
    QString Breve;
    QString Locazione;
    int16_t AbilitaReleCentrale1 = 0;
    int16_t AbilitaReleCentrale2 = 0;
    int16_t Telecomandi = 0;
    std::array<korb::Telecomando, 6> Telecomando{};   // 1..5
    int16_t IngressiAusiliari = 0;
    std::array<korb::Ausiliario, 6> Ausiliario{};     // 1..5
    QString Note;
    QString CodUso;
    int16_t Tipo = 0;
    std::array<korb::Settore, 9> Settore{};           // 0 = the panel itself, 1..8
    float MappaTop = 100;
    float MappaLeft = 100;
    TabellaUno<Sensore> Sensori;                       // zones of a panel that is not modular
    int16_t NumSensori = 0;
    int16_t NumSlot = 0;
    std::array<korb::Slot, 9> Slot{};                 // 1..NumSlot; 0 travels with copies
    int16_t IdxSeriale = 0;
    int16_t IdxSchedino = 0;
    QString UltimaModifica = QStringLiteral("00:0000000000");

    bool operator==(const Periferica&) const = default;
};

// Number of slots of a panel kind: 7 for kind 3, 3 for kind 5, 1 for kind 6, else 0.
int16_t GetNumSlot(int16_t Tipo);
// -1 for the sector panels (kinds 1 and 2), else 0.
int16_t IsCentraleASettori(int16_t Tipo);

// Resets every field to the defaults of panel (ServId, CodPeriferica); the user codes of the
// panel and its sectors are the setting CodUsoPredefinito. The zone lists keep their entries,
// only their counts go to 0.
void clearperiferica(int16_t ServId, int16_t CodPeriferica, Periferica& P, const Impostazioni& impostazioni);
// Resets slot n: name, code "ia" + the n-th letter, active, kind 0, both lines active with no
// zones and empty device lists (counts 0), eight direct lines reset with their numbers.
void ClearSlot(int16_t n, Slot& S);
// Deep copy. Sector 0 of the copy is the panel itself (its name, user code, notes and place,
// active unless it is a sector panel); a source without zones leaves the destination's zone
// list in place with count 0; copied zones keep the destination's walk-test marks.
void CopyPeriferica(const Periferica& sorgente, Periferica& destinazione);
void CopySlot(const Slot& sorgente, Slot& destinazione);

// Grows the panel's zone list to n entries (new entries reset) when it is shorter.
void NewSensore(int n, Periferica& P);
// Grows device list m of line l of slot s to n mod 100 entries when it is shorter; a slot,
// line or list outside 1..7, 1..2, 1..2 is refused and logged.
void NewSensoreAna(int n, Periferica& P, int s, int l, int m);

// The 5-character stored text of auxiliary input n (1..5): Risposta, NumTelecomando, ComeZona,
// SegueCentrale and the panel's IngressiAusiliari.
QString CodificaAusiliare(const Periferica& P, int n);
// Reads such a text into input n; character 5 sets IngressiAusiliari only for input 1.
void DecodificaAusiliare(const QString& testo, Periferica& P, int n);

} // namespace korb
