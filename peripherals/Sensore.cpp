/*
 * Sets zone records to their defaults, copies them without disturbing a running walk test, and
 * lengthens zone lists by resetting the entries they gain.
 */
#include "peripherals/Sensore.h"

#include <algorithm>

namespace korb {

void clearsensore(int16_t n, Sensore& S) {
    S.NumSensore = n;
    S.Descrizione.clear();
    S.NTipo = -1;
    S.Settore = 1;
    S.Livello = 0;
    for (int i = 1; i <= NumMappeSensore; ++i) S.Mappe[size_t(i)] = MappaSensore{QString(), 100, 100};
    for (int i = 1; i <= NumNORL; ++i) S.NORL[size_t(i)] = QStringLiteral("0000");
    S.WalkTest = 0;
    S.RichiestoAck = 0;
    S.Azione1.clear();
    S.Azione2.clear();
    S.Zona = 1;
    S.ModuloOrigine = 0;
}

void copysensore(const Sensore& sorgente, Sensore& destinazione) {
    // The assignment of the whole record also overwrites WalkTest, so the old mark is set aside
    // first and put back afterwards.
    const int16_t walkTest = destinazione.WalkTest;
    destinazione = sorgente;
    destinazione.WalkTest = walkTest;
}

void CresciSensori(TabellaUno<Sensore>& lista, int16_t& conta, int n) {
    if (conta >= n) return;
    // A negative count is taken as 0. With conta 3 and n 5, entries 4 and 5 are reset.
    const int primo = std::max<int>(conta, 0) + 1;
    if (lista.Num() < n) lista.ridimensiona(n);
    // Entries past the count may hold an older zone (a reset keeps the list, not the count).
    for (int k = primo; k <= n; ++k) clearsensore(int16_t(k), lista[k]);
    conta = int16_t(n);
}

} // namespace korb
