#include "events/FiltroListe.h"

#include "base/StatoPostazione.h"
#include "events/ClassiEventi.h"
#include "events/FlagChiavi.h"
#include "events/ListeEventi.h"
#include "events/StatiChiavi.h"
#include "events/StringaEvento.h"
#include "peripherals/ListaChiavi.h"

#include <algorithm>

namespace korb {

int FiltroListe::Elencati(int16_t chiave, int16_t tipo, std::optional<int32_t> zona) const {
    const int16_t L = c_.liste.ChiaveDiLista(chiave, tipo);
    int n = zona ? c_.liste.ContaRighe(L, tipo, *zona) : c_.liste.ContaRighe(L, tipo);

    // Only strings of a key listed under L matter: the key itself, or any key of its panel
    // for a panel-wide event of a sector panel.
    const bool pannello = IsEventoDiCentrale(tipo) && c_.chiavi.IsKeyASettori(chiave);
    if (c_.coda.NumVoci() == 0 || (!pannello && c_.coda.InAttesa(L) == 0 && c_.coda.InAttesa(chiave) == 0)) return n;

    // Each waiting string as dispatch will apply it to the lists.
    c_.coda.PerOgniStringa([&](const QByteArray& s) {
        const auto e = LeggiStringaEvento(s);
        if (!e) return;
        const int16_t t = e->tipoEvento;
        if (e->tipo == 'R' && e->codiceZona == 0 && e->ausiliario == 0) {
            if (t == 0 && e->chiave == L) n = 0;   // every row of the key
            else if (t == tipo && t != 1 && t != 2 && c_.liste.ChiaveDiLista(e->chiave, t) == L) n = 0;
            return;
        }
        if (t != tipo || c_.liste.ChiaveDiLista(e->chiave, t) != L) return;
        // The zone value dispatch lists, or removes.
        const int32_t z = e->tipo == 'R' ? ((t >= 24 && t <= 26) ? e->ausiliario : e->codiceZona)
                                         : (e->ausiliario != 0 ? e->ausiliario : e->codiceZona);
        if (zona && z != *zona) return;
        switch (e->tipo) {
        case 'N':
            if (!TipoNonElencato(t)) ++n;
            break;
        case 'U': n = std::max(n, 1); break;    // the listed row goes and comes back with the new time
        case 'R': n = std::max(n - 1, 0); break; // the most recent row of the zone
        default: break;
        }
    });
    return n;
}

int16_t FiltroListe::FiltroDuplicati(QByteArrayView ora, int16_t k, int16_t tipo, int32_t zona) {
    if (zona <= 0 || zona >= 146) return 0;

    if (const StatoChiave* C = c_.stati.stato(k); C && C->WalkTest) {
        c_.walkTest.ZonaInTest(ora, k, tipo, zona);
        return 0;
    }

    switch (tipo) {
    case 12:
    case 14:
        return Elencati(k, tipo, zona) > 0 || Elencati(k, 32, zona) > 0 ? int16_t(0) : int16_t(-1);
    case 3:
        if (Elencati(k, 3, zona) == 0) return -1;
        c_.flag.AggiornaEvento(ora, k, 3, zona, 0);
        return 0;
    case 9:
    case 18:
        if (Elencati(k, tipo, std::nullopt) == 0) return -1;
        if (c_.stato.SogliaEventi != 0) c_.flag.AggiornaEvento(ora, k, tipo, 0, 0);
        return 0;
    default:
        return Elencati(k, tipo, zona) > 0 ? int16_t(0) : int16_t(-1);
    }
}

} // namespace korb
