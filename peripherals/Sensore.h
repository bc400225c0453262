#pragma once
// One zone of a panel: a plain zone, a direct line of a slot or a device of a slot line.
// Zone lists are 1-based and indexed by zone (or device) number; an entry that holds no zone
// has NTipo -1, and an entry with both NTipo and NumSensore -1 is a zone deleted in the
// settings window, whose stored row goes at the next save.
#include "peripherals/ConfrontoTabelle.h"

#include <QString>
#include <array>
#include <cstdint>

namespace korb {

// One place of a zone on a site map (twips).
struct MappaSensore {
    QString Mappa;            // picture file of the map
    float MappaLeft = 100;
    float MappaTop = 100;

    bool operator==(const MappaSensore&) const = default;
};

struct Sensore {
    int16_t NumSensore = 0;   // zone number; -1 marks an entry deleted in the settings window
    QString Descrizione;
    int16_t NTipo = -1;       // sensor type 0..20; -1 = free entry
    int16_t Settore = 1;      // 1..8
    int16_t Livello = 0;
    std::array<MappaSensore, 5> Mappe{};   // places 1..4
    std::array<QString, 6> NORL{};         // texts 1..5
    int16_t WalkTest = 0;     // seen in the running walk test; not stored
    int16_t RichiestoAck = 0;
    QString Azione1;
    QString Azione2;
    int16_t Zona = 1;         // 1..99
    int16_t ModuloOrigine = 0; // device list a zone clicked on a map came from; not stored

    bool operator==(const Sensore&) const = default;
};

inline constexpr int NumMappeSensore = 4;
inline constexpr int NumNORL = 5;

// The defaults of a zone numbered n: free, sector 1, zone 1, level 0, places at 100/100 with
// no map, NORL texts "0000".
void clearsensore(int16_t n, Sensore& S);
// Copies every field except WalkTest, which stays the destination's.
void copysensore(const Sensore& sorgente, Sensore& destinazione);

// Grows `lista`, whose count is `conta`, to n entries when the count is below n: entries
// past the old count are reset with their numbers.
void CresciSensori(TabellaUno<Sensore>& lista, int16_t& conta, int n);

} // namespace korb
