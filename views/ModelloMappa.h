#pragma once
// The map being shown (MappaCorrente) and the look-ups every map view shares: for one zone of
// a panel, the file, the position and the icon type of its map places under the three panel
// layouts (plain zones, direct lines of a slot, devices of a slot line), the panel's first
// map, and the copy of the clicked zone. It reads the panels on line and the keys through
// FontiMappe and writes only MappaCorrente, which keeps its value while the map window is
// closed so that reopening it shows the same map.
#include "peripherals/Sensore.h"
#include "views/ElencoMappe.h"

#include <QSet>
#include <QString>
#include <cstdint>

namespace korb {

struct DatiMappa {
    QString Titolo;
    QString File;               // empty: no map
    int16_t Chiave = 0;         // 0: no map chosen yet
    int16_t Gruppo = 0;         // slot on a modular panel
    int16_t SottoGruppo = 0;    // line 1..2 of that slot; 0 for direct lines and plain panels
    int16_t Periferica = -1;    // the key's panel in ListaPerOnLine, -1 for none
    int16_t Priorita = 0;       // level an event's zone must exceed to replace the map shown
    korb::Sensore Sensore;      // the zone last clicked on the map
};

// Where a position of a map place was never set.
inline constexpr float PosizioneNonImpostata = 100;

class ModelloMappa {
public:
    explicit ModelloMappa(const FontiMappe& fonti);

    DatiMappa MappaCorrente;

    // The map becomes current with no title, the key's panel and no clicked zone; the title is
    // then the slot's description (group not 0) or the key's. Priorita is kept. Logs once,
    // with the map's key, when the key or the slot cannot be read.
    void SetMappaCorrente(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, const QString& file);
    // The panel's first map, then the map of the zone's place 1 when it has one (zone code 0
    // keeps the first map). Priorita becomes 0.
    void SetMappaDaPeriferica(int16_t chiave, int32_t codiceZona);
    // The first place-1 file of MappaCorrente's panel (of its key's sector on a sector panel);
    // on a modular panel also the slot (Gruppo) and line (SottoGruppo) it lies on.
    QString GetPrimaMappa();

    // Map place n (1..4) of a zone: its file ("" for none), its position (100, 100 for none)
    // and its sensor type (1 for none). A stored name that is not a bare file name is no map
    // (logged once per name).
    QString GetMappaZona(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, int16_t modulo, int16_t zona, int16_t n) const;
    void GetPosizioneZona(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, int16_t modulo, int16_t zona, int16_t n,
                          float& left, float& top) const;
    int16_t GetTipoIconaZona(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, int16_t modulo, int16_t zona) const;

    // Copies the clicked zone (as the map numbers it: device + 100 for module 2 of a slot line)
    // into MappaCorrente.Sensore; the defaults when the map has no panel or no such zone.
    void SetSensoreCliccato(int16_t zona);

private:
    struct Zona {
        const Periferica* P = nullptr;
        const Chiave* K = nullptr;
        const Sensore* S = nullptr;
    };
    // The zone's record under the layout its group and sub-group name; S null when none.
    Zona zona(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, int16_t modulo, int16_t z) const;
    const Periferica* periferica(const Chiave& K) const;
    bool nomeValido(const QString& file) const;

    const FontiMappe& fonti_;
    mutable QSet<QString> rifiutate_;   // refused names, logged once each
};

} // namespace korb
