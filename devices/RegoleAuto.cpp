/*
 * Builds the digit keys of events and rules, indexes device rules by key and tests whether a
 * rule's condition still holds. AlberoAuto chains the nodes that share a key, so a lookup starts
 * at Trova and follows Seguente. StatoRegole works down from a device's rule list to a single
 * key's flags or to the active-event rows, reading the sources through a reference that its owner
 * keeps current.
 */
#include "devices/RegoleAuto.h"

#include "events/ClassiEventi.h"
#include "events/ListeEventi.h"
#include "events/StatiChiavi.h"
#include "events/StringaEvento.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"

#include <algorithm>

namespace korb {

namespace {

// `v` in at least `cifre` digits, -1 as 0 (a negative value keeps its sign otherwise).
void Cifre(QByteArray& k, int16_t v, int cifre) {
    if (v == -1) v = 0;
    const QByteArray n = QByteArray::number(std::abs(int(v)));
    if (v < 0) k += '-';
    k += QByteArray(std::max<int>(0, cifre - int(n.size())), '0') + n;
}

} // namespace

// Type 3, panel 12, sector 1, sensor 5 give "030121005", and the short key is "030121". The widths
// are minimums: a longer number is not cut and lengthens the key.
QByteArray GetChiaveAuto(int16_t TipoEvento, int16_t CodPeriferica, int16_t Settore, int16_t NumSensore) {
    QByteArray k;
    k.reserve(9);
    Cifre(k, TipoEvento, 2);
    Cifre(k, CodPeriferica, 3);
    Cifre(k, Settore, 1);
    if (NumSensore != SensoreChiaveBreve) Cifre(k, NumSensore, 3);
    return k;
}

void AlberoAuto::Svuota() {
    nodi_.clear();
    catene_.clear();
}

bool AlberoAuto::Aggiungi(int16_t Indice, int16_t Numero, const QByteArray& ChiaveAuto) {
    // Node numbers are int16_t, so one node more could not be numbered.
    if (nodi_.size() >= size_t(MaxNodi)) return false;
    nodi_.push_back({Indice, Numero, ChiaveAuto, -1});
    const int16_t n = NumNodi();
    const auto [it, nuova] = catene_.try_emplace(ChiaveAuto, Catena{n, n});
    if (!nuova) {
        // Node numbers start at 1 and vector positions at 0. If nodes 1 and 4 share a key, node 1
        // gets Seguente 4 and ultimo becomes 4, so appending needs no walk along the chain.
        nodi_[size_t(it->second.ultimo - 1)].Seguente = n;
        it->second.ultimo = n;
    }
    return true;
}

int16_t AlberoAuto::Trova(const QByteArray& ChiaveAuto) const {
    const auto it = catene_.find(ChiaveAuto);
    return it == catene_.end() ? int16_t(-1) : it->second.primo;
}

bool StatoRegole::EventoAttivo(int16_t T, int16_t j) const {
    const StatoChiave* s = f_.stati && f_.stati->esiste(j) ? f_.stati->stato(j) : nullptr;
    if (!s) return false;
    const auto ausiliario = [](const std::array<int16_t, 6>& a) {
        // Element 0 is skipped; the inputs are elements 1 to 5.
        return std::any_of(a.begin() + 1, a.end(), [](int16_t v) { return v != 0; });
    };
    switch (T) {
    case 3: return s->Evento3 != 0;
    case 4: return s->Evento4 != 0;
    case 5: return s->Evento5 != 0;
    case 6: return s->Evento6 != 0;
    case 7: return s->Evento7 != 0;
    case 8: return s->Evento8 != 0;
    case 9: return s->Evento9 != 0;
    case 10: return s->Evento10 != 0;
    case 11: return s->Evento11 != 0;
    // Type 12 stops counting as active while 13 or 16 is set, even though its own flag stays up.
    case 12: return s->Evento12 != 0 && s->Evento13 == 0 && s->Evento16 == 0;
    case 13: return s->Evento13 != 0;
    case 14: return s->Evento14 != 0;
    case 15: return s->Evento15 != 0;
    case 16: return s->Evento16 != 0;
    case 17: return s->Evento17 != 0;
    case 18: return s->Evento18 != 0;
    case 19: return s->Evento19 != 0;
    case 20: return s->Evento20 != 0;
    case 21: return s->Evento21 != 0;
    case 22: return s->Evento22 != 0;
    case 23: return s->Evento23 != 0;
    case 27: return ausiliario(s->Ausiliario27);
    case 28: return ausiliario(s->Ausiliario28);
    case 42: return s->Evento42 != 0;
    default: return false;
    }
}

bool StatoRegole::EventoAttivoServer(int16_t T) const {
    if (!f_.chiavi) return false;
    const TabellaUno<Chiave>& L = f_.chiavi->lista();
    for (int j = 1; j <= L.Num(); ++j)
        if (L[j].ServId == f_.ServIdProprio && EventoAttivo(T, int16_t(j))) return true;
    return false;
}

bool StatoRegole::RegolaAttiva(int16_t T, int16_t P, int16_t S, int16_t N) const {
    if (!f_.chiavi || !f_.liste) return false;
    const TabellaUno<Chiave>& L = f_.chiavi->lista();
    int16_t j = -1;
    // The loop ends at the first match, so a later key of the same panel is not consulted even if
    // its flag is set.
    for (int i = 1; i <= L.Num() && j < 0; ++i) {
        const Chiave& K = L[i];
        if (K.ServId != f_.ServIdProprio || K.CodPeriferica != P) continue;
        // A panel not on line leaves Q null, and its key must then match the sector as well.
        const Periferica* Q = f_.liste->ListaPerOnLine.valido(K.IdxPerOnLine) ? &f_.liste->ListaPerOnLine[K.IdxPerOnLine] : nullptr;
        const bool senzaSettori = Q && (Q->Tipo == 0 || Q->Tipo == 4 || GetTipoCentrale(*Q) != 0);
        if (senzaSettori || K.Settore == S) j = int16_t(i);
    }
    if (j < 0) return false;
    // A rule without a particular sensor is settled by the key's flag; the event list is searched
    // only for N above 0.
    if (N <= 0) return EventoAttivo(T, j);
    if (!f_.eventi) return false;
    const ListeEventi& E = *f_.eventi;
    for (int r = 0; r < E.NumRighe(); ++r) {
        if (E.ItemData(r) != j || E.TipoDiRiga(r) != T || E.ZonaDiRiga(r) <= 0) continue;
        // The zone is capped before narrowing to int16_t, so a large value cannot wrap round to
        // another number. N is compared with zona as ScomponiCodiceZona leaves it.
        int16_t zona = int16_t(std::min<int32_t>(E.ZonaDiRiga(r), INT16_MAX)), slot = 0, linea = 0, modulo = 0;
        ScomponiCodiceZona(zona, slot, linea, modulo);
        if (zona == N) return true;
    }
    return false;
}

bool StatoRegole::RegoleAttive(const TabellaUno<RegolaAuto>& regole, int16_t NumRegole) const {
    // Bounded by both the count and the table, so a count larger than the list reads nothing past
    // its end.
    for (int i = 1; i <= NumRegole && i <= regole.Num(); ++i) {
        const RegolaAuto& R = regole[i];
        if (R.TipoEvento == -1 || R.CodPeriferica == -1) continue;
        if (R.ServId != 0 && R.ServId != f_.ServIdProprio) continue;   // another server's panel
        // Panel 0 stands for any panel of this server, and the rule's sector and sensor are then
        // ignored. One active rule is enough to end the search.
        if (R.CodPeriferica == 0 ? EventoAttivoServer(R.TipoEvento)
                                 : RegolaAttiva(R.TipoEvento, R.CodPeriferica, R.Settore, R.NumSensore))
            return true;
    }
    return false;
}

} // namespace korb
