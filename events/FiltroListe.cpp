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

    // Each waiting string as dispatch will apply it to the lists; its fields are read in
    // place (kind, type, key, zone code, auxiliary number), without building the string's parts.
    c_.coda.PerOgniStringa([&](const QByteArray& s) {
        if (s.size() < 13) return;
        const char* d = s.constData();
        int campo[4] = {0, 0, 0, 0};
        static constexpr int inizio[4] = {1, 3, 6, 11}, lunghezza[4] = {2, 3, 5, 2};
        for (int f = 0; f < 4; ++f)
            for (int i = inizio[f]; i < inizio[f] + lunghezza[f]; ++i) {
                if (d[i] < '0' || d[i] > '9') return;
                campo[f] = campo[f] * 10 + (d[i] - '0');
            }
        const char tipoStringa = d[0];
        const int16_t t = int16_t(campo[0]), ks = int16_t(campo[1]);
        const int32_t codiceZona = campo[2];
        const int16_t aux = int16_t(campo[3]);
        if (tipoStringa == 'R' && codiceZona == 0 && aux == 0) {
            if (t == 0 && ks == L) n = 0;   // every row of the key
            else if (t == tipo && t != 1 && t != 2 && c_.liste.ChiaveDiLista(ks, t) == L) n = 0;
            return;
        }
        if (t != tipo || (ks != L && c_.liste.ChiaveDiLista(ks, t) != L)) return;
        // The zone value dispatch lists, or removes.
        const int32_t z = tipoStringa == 'R' ? ((t >= 24 && t <= 26) ? aux : codiceZona) : (aux != 0 ? aux : codiceZona);
        if (zona && z != *zona) return;
        switch (tipoStringa) {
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

    if (const StatoChiave* C = c_.stati.stato(k); C && C->WalkTest && !IsEventoDiCentrale(tipo)) {
        if (tipo != 32) c_.walkTest.ZonaInTest(ora, k, tipo, zona);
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

int16_t FiltroListe::FiltroZonaTesto(QByteArrayView ora, int16_t k, int16_t tipo, int32_t zona) {
    if (zona <= 0 || zona >= 146) return -1;
    if (const StatoChiave* C = c_.stati.stato(k); C && C->WalkTest) {
        c_.walkTest.ZonaInTest(ora, k, tipo, zona);
        return 0;
    }
    return (tipo == 12 || tipo == 14) && Elencati(k, 32, zona) > 0 ? int16_t(0) : int16_t(-1);
}

} // namespace korb
