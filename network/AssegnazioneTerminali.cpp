/*
 * Edits which panels the stations of a terminal line follow, and their event filters, on a copy of
 * the line table, then carries the differences into the live table. Carica fills the copy,
 * LoadListaTerminali picks the line and ScegliStazione the station; the methods that list, add and
 * remove panels work on that choice, so they need this order. Removed entries stay as empty slots,
 * which keeps entry numbers steady, until Registra leaves them out, stores the result and sends it
 * to the stations.
 */
#include "network/AssegnazioneTerminali.h"

#include "base/RegErrore.h"
#include "lines/FrmComm.h"
#include "lines/ListeTerminali.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Numeri.h"

#include <algorithm>

namespace korb {

namespace {

QString Due(int16_t n) { return QString::fromLatin1(CifreFisse(std::max<int16_t>(n, 0), 2)); }
QString Tre(int16_t n) { return QString::fromLatin1(CifreFisse(std::max<int16_t>(n, 0), 3)); }

// The non-empty entries of a station, in order.
std::vector<PerTerminale> Piene(const Schedino& S) {
    std::vector<PerTerminale> v;
    // The loop stops at the smaller of the count and the table size. Slots holding panels 5, 0, 7
    // come back as 5, 7.
    const int n = std::min<int>(S.numPerTerminale, S.listaPerTerminale.Num());
    for (int i = 1; i <= n; ++i)
        if (S.listaPerTerminale[i].IdxTotale > 0) v.push_back(S.listaPerTerminale[i]);
    return v;
}

void ImpostaLista(Schedino& S, const std::vector<PerTerminale>& v) {
    S.listaPerTerminale.svuota();
    // One slot is kept even for an empty list; numPerTerminale, then 0, is what says that nothing
    // is assigned.
    S.listaPerTerminale.ridimensiona(std::max<int>(int(v.size()), 1));
    for (size_t i = 0; i < v.size(); ++i) S.listaPerTerminale[int(i) + 1] = v[i];
    S.numPerTerminale = int16_t(v.size());
}

} // namespace

QString AssegnazioneTerminali::RigaPeriferica(int16_t ServId, int16_t CodPeriferica, const QString& descrizione) {
    return Due(ServId) + QLatin1Char('-') + Tre(CodPeriferica) + QLatin1Char(' ') + descrizione;
}

QString AssegnazioneTerminali::TitoloStazione(int16_t linea, int16_t stazione) const {
    const Seriale* L = SerialiEdit.valido(linea) ? &SerialiEdit[linea] : nullptr;
    const Schedino* S = L && L->schedini.valido(stazione) ? &L->schedini[stazione] : nullptr;
    if (!S) return {};
    if (S->Descrizione.trimmed().isEmpty()) return c_.linee.GetDescrSchedinoTCP(linea, stazione);
    QString t = Due(S->IdHi);
    // A local station shows both ids, a remote one only IdHi: ids 1 and 2 give "01-02" or "01"
    // before the description.
    if (S->Remoto == 0) t += QLatin1Char('-') + Due(S->IdLo);
    return t + QLatin1Char(' ') + S->Descrizione;
}

void AssegnazioneTerminali::Carica() {
    CopiaListaSeriali(c_.linee.Seriali, SerialiEdit);
    // Indexes chosen on the earlier copy may not fit the new one.
    Linea = Stazione = -1;
}

QList<AssegnazioneTerminali::Voce> AssegnazioneTerminali::LoadListaTerminali() {
    QList<Voce> voci;
    for (int l = 1; l <= SerialiEdit.Num(); ++l) {
        if (SerialiEdit[l].tipoLinea != TipoLinea::TER) continue;
        const Seriale& L = SerialiEdit[l];
        for (int s = 1; s <= L.numSchedini && s <= L.schedini.Num(); ++s)
            voci.push_back({TitoloStazione(int16_t(l), int16_t(s)), int16_t(s)});
        // Linea is set only when the line has stations; the entries carry the station index that
        // ScegliStazione takes.
        if (!voci.isEmpty()) Linea = int16_t(l);
        break;   // only the first TER line
    }
    return voci;
}

// Null when no line is chosen or the line lacks the station. The pointer leads into SerialiEdit,
// so it must not be kept across Carica.
Schedino* AssegnazioneTerminali::stazioneEdit(int16_t s) {
    if (!SerialiEdit.valido(Linea) || !SerialiEdit[Linea].schedini.valido(s)) return nullptr;
    return &SerialiEdit[Linea].schedini[s];
}

const Schedino* AssegnazioneTerminali::stazioneEdit(int16_t s) const {
    return const_cast<AssegnazioneTerminali*>(this)->stazioneEdit(s);
}

void AssegnazioneTerminali::ScegliStazione(int16_t stazione) { Stazione = stazioneEdit(stazione) ? stazione : int16_t(-1); }

bool AssegnazioneTerminali::StazioneRemota() const {
    const TabellaUno<Seriale>& live = c_.linee.Seriali;
    if (!live.valido(Linea) || !live[Linea].schedini.valido(Stazione)) return false;
    return live[Linea].schedini[Stazione].Remoto != 0;
}

QList<AssegnazioneTerminali::Voce> AssegnazioneTerminali::LoadListaQuali() const {
    QList<Voce> voci;
    const Schedino* S = stazioneEdit(Stazione);
    if (!S) return voci;
    const TabellaUno<Periferica>& tot = c_.liste.ListaTotalePeriferiche;
    const int n = std::min<int>(S->numPerTerminale, S->listaPerTerminale.Num());
    for (int i = 1; i <= n; ++i) {
        const PerTerminale& e = S->listaPerTerminale[i];
        // Emptied slots are passed over but i still counts them, so dato is the slot number that
        // Togli expects: with slot 2 emptied, the rows carry 1 and 3.
        if (e.IdxTotale <= 0 || e.CodPeriferica <= 0 || !tot.valido(e.IdxTotale)) continue;
        voci.push_back({RigaPeriferica(e.ServId, e.CodPeriferica, tot[e.IdxTotale].Descrizione), int16_t(i)});
    }
    return voci;
}

QList<AssegnazioneTerminali::Voce> AssegnazioneTerminali::LoadListaDisponibili() const {
    QList<Voce> voci;
    const Schedino* S = stazioneEdit(Stazione);
    if (!S) return voci;
    const bool remota = StazioneRemota();
    const TabellaUno<Periferica>& tot = c_.liste.ListaTotalePeriferiche;
    const int n = std::min<int>(S->numPerTerminale, S->listaPerTerminale.Num());
    for (int p = 1; p <= tot.Num(); ++p) {
        const Periferica& P = tot[p];
        if (P.CodPeriferica <= 0 || (remota && P.ServId != c_.linee.WKS.IdHi)) continue;
        bool assegnata = false;
        // A slot emptied by Togli holds 0 and matches no p, so its panel is offered again at once.
        for (int i = 1; i <= n && !assegnata; ++i) assegnata = S->listaPerTerminale[i].IdxTotale == p;
        if (!assegnata) voci.push_back({RigaPeriferica(P.ServId, P.CodPeriferica, P.Descrizione), int16_t(p)});
    }
    return voci;
}

int16_t AssegnazioneTerminali::Aggiungi(int16_t idxTotale) {
    Schedino* S = stazioneEdit(Stazione);
    const TabellaUno<Periferica>& tot = c_.liste.ListaTotalePeriferiche;
    if (!S || !tot.valido(idxTotale)) return 0;
    // The new entry goes after the last slot even when an earlier one is empty: with three slots
    // and the second emptied, the result is 4. The table grows only when it has no room.
    const int16_t n = int16_t(S->numPerTerminale + 1);
    if (S->listaPerTerminale.Num() < n) S->listaPerTerminale.ridimensiona(n);
    S->listaPerTerminale[n] = {tot[idxTotale].CodPeriferica, tot[idxTotale].ServId, idxTotale};
    S->numPerTerminale = n;
    return n;
}

int16_t AssegnazioneTerminali::Togli(int16_t voce) {
    Schedino* S = stazioneEdit(Stazione);
    if (!S || voce < 1 || voce > S->numPerTerminale || !S->listaPerTerminale.valido(voce)) return 0;
    const int16_t idx = S->listaPerTerminale[voce].IdxTotale;
    // numPerTerminale is left alone, so the other entry numbers stay valid. Emptying the same slot
    // again returns 0.
    S->listaPerTerminale[voce] = PerTerminale{0, 0, 0};
    return idx;
}

QString AssegnazioneTerminali::FiltroStazione(int16_t stazione, int numTipi) const {
    const Schedino* S = stazioneEdit(stazione);
    QString f = S ? S->FiltroEventi.left(numTipi) : QString();
    // A stored "101" with numTipi 5 becomes "10111"; an unknown station gives all "1".
    return f.leftJustified(numTipi, QLatin1Char('1'));
}

void AssegnazioneTerminali::ImpostaFiltro(int16_t stazione, const QString& filtro) {
    if (Schedino* S = stazioneEdit(stazione)) S->FiltroEventi = filtro;
}

Esito AssegnazioneTerminali::Registra() {
    TabellaUno<Seriale>& live = c_.linee.Seriali;
    if (!live.valido(Linea) || !SerialiEdit.valido(Linea)) return {};
    Seriale& L = live[Linea];
    const Seriale& E = SerialiEdit[Linea];
    Esito esito;
    std::vector<int16_t> cambiate;
    std::vector<std::vector<PerTerminale>> prima(size_t(L.numSchedini) + 1);
    for (int s = 1; s <= L.numSchedini && s <= L.schedini.Num() && s <= E.schedini.Num(); ++s) {
        Schedino& S = L.schedini[s];
        const Schedino& T = E.schedini[s];
        if (T.FiltroEventi != S.FiltroEventi) {
            const QString vecchio = S.FiltroEventi;
            // SaveFiltroEventi is given the live station, so the new text goes in before the call
            // and the old one returns if it fails.
            S.FiltroEventi = T.FiltroEventi;
            if (!c_.linee.SaveFiltroEventi(S)) {
                S.FiltroEventi = vecchio;
                esito = Esito::errore(codici::ErroreIO, QStringLiteral("the event filter of station %1 was not stored").arg(s));
            }
        }
        // Order counts. A live list 5, 7 against slots 5, 0, 7 is unchanged, while removing 5 and
        // adding it again leaves 0, 7, 5, which gives 7, 5 and is a change.
        const std::vector<PerTerminale> nuove = Piene(T);
        bool cambiata = int(nuove.size()) != S.numPerTerminale;
        for (size_t i = 0; !cambiata && i < nuove.size(); ++i)
            cambiata = !S.listaPerTerminale.valido(int(i) + 1) || S.listaPerTerminale[int(i) + 1].IdxTotale != nuove[i].IdxTotale;
        if (!cambiata) continue;
        prima[size_t(s)].assign(S.listaPerTerminale.begin(), S.listaPerTerminale.begin() +
                                                              std::clamp<int>(S.numPerTerminale, 0, S.listaPerTerminale.Num()));
        ImpostaLista(S, nuove);
        cambiate.push_back(int16_t(s));
    }
    if (cambiate.empty()) return esito;
    // The save gets only the line number, so the live lists are changed before it; on failure each
    // one goes back from prima. Filters stored above stay.
    if (!c_.linee.SaveTerminalsLinks(Linea)) {
        for (int16_t s : cambiate) ImpostaLista(L.schedini[s], prima[size_t(s)]);
        return Esito::errore(codici::ErroreIO, QStringLiteral("the terminal assignments were not stored"));
    }
    Passi p(QStringLiteral("error RegistraButton"));
    // Sending comes after the save, so no terminal gets a list that was not stored.
    for (int16_t s : cambiate) {
        const Schedino& S = L.schedini[s];
        if (S.operatoreLoggato != 0 || S.Remoto == 0) p.passo([&] { c_.terminali.InviaTerminalsLista(Linea, s); });
        p.passo([&] { c_.comm.SetIntervalloTick(Linea); });
    }
    return esito;
}

} // namespace korb
