/*
 * Turns the panels bound to the stations of the lines into numbered keys, and answers which key a
 * station, an on-line record or a panel stands for. Creation runs from LoadSchede through AddKey,
 * which loads the panel and picks its subunits, to NewKey, which chooses an index, fills the
 * station slot and the key, then resets state and gathers maps. UpdateCentrale and
 * TogliPerDaSeriale change bindings later through UpdateKey and DelKey, and afterwards have the
 * line lists rebuilt. The station slot is the link between both sides: look-ups by line read it,
 * so slot, key and on-line record must change together.
 */
#include "peripherals/ListaChiavi.h"

#include "base/RegErrore.h"
#include "base/Routine.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListePeriferiche.h"

#include <algorithm>

namespace korb {

namespace {

QString unita(int16_t ServId, int16_t CodPeriferica, int subunit, int linea, int schedino) {
    return QStringLiteral("panel %1-%2 subunit %3 on station %4 of line %5")
        .arg(ServId)
        .arg(CodPeriferica)
        .arg(subunit)
        .arg(schedino)
        .arg(linea);
}

// QualsiasiSubunit (9) fails this test on purpose of its range: chiaveDaSchedino then searches all
// the slots instead of one.
bool subunitValida(int u) { return u >= 0 && u <= MaxSubunit; }

} // namespace

TabellaChiavi::TabellaChiavi(ListePeriferiche& liste, VistaLinee& linee, DatabasePeriferiche& database, ServiziChiavi servizi)
    : liste_(liste), linee_(linee), database_(database), servizi_(servizi) {}

Chiave* TabellaChiavi::chiave(int k) { return ListaChiavi.at(k, "ListaChiavi"); }
const Chiave* TabellaChiavi::chiave(int k) const { return ListaChiavi.at(k, "ListaChiavi"); }

// The key in a station slot, 0 for none. A slot naming no key of the table counts as empty.
int16_t TabellaChiavi::chiaveDelloSlot(int linea, int schedino, int subunit) const {
    // A subunit outside 0..8 or a station that does not exist reads as an empty slot, so callers
    // need no range check of their own before asking.
    if (!subunitValida(subunit) || !linee_.esisteSchedino(linea, schedino)) return 0;
    const int16_t k = linee_.ChiaveSchedino(linea, schedino, subunit);
    if (k <= 0) return 0;
    if (k > ListaChiavi.Num()) {
        RegErrore(0, 0, 9, QStringLiteral("ListaChiavi: slot %1 of station %2 of line %3 holds key %4, which does not exist")
                               .arg(subunit)
                               .arg(schedino)
                               .arg(linea)
                               .arg(k));
        return 0;
    }
    // The key is not tested for deletion here; a caller that needs a live one compares
    // CodPeriferica with -1 itself.
    return k;
}

// Steps 2..4 of GetKeyPAD on an existing station.
int16_t TabellaChiavi::chiaveDaSchedino(int linea, int schedino, int16_t subunit) const {
    // With a subunit outside 0..8 the first live key wins, in subunit order: with keys in slots 0
    // and 3, slot 0 answers; with slot 0 empty, slot 3 does.
    if (!subunitValida(subunit)) {
        for (int u = 0; u <= MaxSubunit; ++u) {
            const int16_t k = chiaveDelloSlot(linea, schedino, u);
            if (k > 0 && ListaChiavi[k].CodPeriferica != -1) return k;
        }
        return -1;
    }
    int16_t k = chiaveDelloSlot(linea, schedino, subunit);
    // Subunit 1 falls back to the whole panel when its own slot is empty. Other subunits have no
    // such fallback: asking for 2 on a station with only slot 0 filled gives -1.
    if (subunit == 1 && k <= 0) k = chiaveDelloSlot(linea, schedino, 0);
    if (k <= 0 || ListaChiavi[k].CodPeriferica == -1) return -1;
    return k;
}

// A panel "Nord" with sector 2 "Cucina" gives "Nord Cucina" for subunit 2 and plain "Nord" for
// subunit 0. The subunit indexes P.Settore unchecked, so it must already be known to lie in 0..8.
void TabellaChiavi::impostaTesti(Chiave& K, int16_t subunit, const Periferica& P) const {
    K.Descrizione = subunit == 0 ? P.Descrizione : P.Descrizione + QLatin1Char(' ') + P.Settore[size_t(subunit)].Descrizione;
    K.DescrPeriferica = P.Descrizione;
}

// Loads the panel from its server's database; false when it is not there (P holds its defaults).
bool TabellaChiavi::caricaPeriferica(int16_t ServId, int16_t CodPeriferica, Periferica& P) {
    return database_.LoadPeriferica(ServId, CodPeriferica, P);
}

void TabellaChiavi::LoadSchede() {
    Passi p(QStringLiteral("errore LoadSchede"));
    // Every station's panel is loaded in turn: through one connection to each file.
    const DatabasePeriferiche::LetturaInBlocco blocco(database_);
    // The on-line list, the keys and their origins are emptied together because they refer to each
    // other by index; a survivor of one would point into the new contents of another.
    liste_.ListaPerOnLine.svuota();
    ListaChiavi.svuota();
    origini_.clear();
    // Subscribers drop their state before the first new key is made, since the new keys use the
    // same indexes again from 1.
    for (AzzeramentoChiavi* a : azzeramenti_) a->ChiaviSvuotate();
    // Old slot numbers must go before any AddKey. A slot still holding 5 would name a wrong unit
    // as soon as the new table reached five keys, and NewKey would delete that unit's key to free
    // the slot.
    for (int l = 1; l <= linee_.NumSeriali(); ++l)
        for (int s = 1; s <= linee_.NumSchedini(l); ++s)
            for (int u = 0; u <= MaxSubunit; ++u) linee_.ImpostaChiaveSchedino(l, s, u, 0);
    const int16_t proprio = linee_.ServIdProprio();
    for (int l = 1; l <= linee_.NumSeriali(); ++l) {
        if (linee_.IsLineaMON(l) || linee_.IsLineaTER(l)) continue;
        for (int s = 1; s <= linee_.NumSchedini(l); ++s) {
            const int16_t cod = linee_.CodPerifericaSchedino(l, s);
            if (cod == 0) continue;
            if (cod < 0) {
                // A station left without its panel carries no key.
                RegErrore(0, 0, 9, QStringLiteral("errore LoadSchede: station %1 of line %2 names panel %3").arg(s).arg(l).arg(cod));
                continue;
            }
            p.passo([&] { AddKey(proprio, int16_t(l), int16_t(s), cod); });
        }
    }
    // Maps and rules are rebuilt once, after the last station, so that they see the complete
    // table.
    p.passo([&] { servizi_.viste.UpdateListaMappe(); });
    p.passo([&] { servizi_.regole.CreaIndiceAutoTelecom(); });
}

// Unlike LoadSchede this walks the lines of every kind, and takes the server from the station
// itself. Stations with code 0 or below are passed over.
void TabellaChiavi::LoadSchediniPeriferiche() {
    for (int l = 1; l <= linee_.NumSeriali(); ++l)
        for (int s = 1; s <= linee_.NumSchedini(l); ++s)
            if (const int16_t cod = linee_.CodPerifericaSchedino(l, s); cod > 0)
                liste_.SetLineaPeriferica(linee_.IdHiSchedino(l, s), cod, int16_t(l), int16_t(s));
}

void TabellaChiavi::NewKey(int16_t linea, int16_t schedino, int16_t subunit, const Periferica& P) {
    Passi p(QStringLiteral("errore NewKey"));
    // A panel without sectors has one key, subunit 0. The other subunits are dropped quietly,
    // which lets AddKey offer every active one without looking at the panel type.
    if (!IsCentraleASettori(P.Tipo) && subunit != 0) return;
    if (!subunitValida(subunit) || !linee_.esisteSchedino(linea, schedino)) {
        RegErrore(0, 0, 9,
                  QStringLiteral("errore NewKey: %1 does not exist")
                      .arg(unita(P.ServId, P.CodPeriferica, subunit, linea, schedino)));
        return;
    }
    const Origine origine{P.ServId, P.CodPeriferica, subunit, linea, schedino};

    // The slot's key is taken back when it stands for this very unit; another unit's key
    // is deleted first, so that no key is left live without its slot.
    int k = 0;
    // If the slot holds panel 12 and panel 15 now takes the station, the key of 12 is deleted
    // through DelKey, which also raises its restore event. If it already holds this unit, its
    // index is kept and the record is rewritten below.
    if (const int16_t presente = chiaveDelloSlot(linea, schedino, subunit); presente > 0) {
        if (origini_[size_t(presente - 1)] == origine && ListaChiavi[presente].CodPeriferica == P.CodPeriferica)
            k = presente;
        else
            DelKey(linea, schedino, subunit);
    }
    // A deleted key is taken back only if all five fields of its origin match. The same panel
    // moved to another station therefore gets a different index, and its old one stays reserved
    // for the old place.
    for (int i = 1; k == 0 && i <= ListaChiavi.Num(); ++i)
        if (ListaChiavi[i].CodPeriferica == -1 && origini_[size_t(i - 1)] == origine) k = i;
    if (k == 0) {
        // The limit is tested only after the search for an old index, so a unit that comes back is
        // still served when the table is full.
        if (ListaChiavi.Num() >= MaxChiavi) {
            RegErrore(0, 0, 9,
                      QStringLiteral("errore NewKey: the key table is full (%1 keys), %2 gets no key")
                          .arg(MaxChiavi)
                          .arg(unita(P.ServId, P.CodPeriferica, subunit, linea, schedino)));
            return;
        }
        k = ListaChiavi.aggiungi(Chiave{});
        // One origin is added for each key added, which keeps origini_[k - 1] the origin of key k.
        // The two must grow together.
        origini_.push_back(origine);
    }

    p.passo([&] { linee_.ImpostaChiaveSchedino(linea, schedino, subunit, int16_t(k)); });
    const int16_t i = liste_.NewPerOnLine(P);
    p.passo([&] {
        // The record is built afresh and moved over the old one, so a key taken back keeps no maps
        // or texts from its earlier life.
        Chiave K;
        K.IdxPerOnLine = i;
        K.IdxSeriale = linea;
        // The on-line record learns its line and station here; GetKeyDaPOL and GetIdSchedadaPOL
        // start from these two fields.
        if (Periferica* R = liste_.ListaPerOnLine.at(i, "errore NewKey")) {
            R->IdxSchedino = schedino;
            R->IdxSeriale = linea;
        }
        impostaTesti(K, subunit, P);
        K.CodPeriferica = P.CodPeriferica;
        K.ServId = P.ServId;
        K.Settore = subunit;
        ListaChiavi[k] = std::move(K);
    });
    // The reset follows the new record, so a subscriber that looks the key up finds the unit it
    // now stands for. LoadMappeKey also needs the record in place, because it fills the map list
    // inside it.
    p.passo([&] { ResetStatoKey(int16_t(k)); });
    p.passo([&] { LoadMappeKey(int16_t(k), subunit, P); });
}

void TabellaChiavi::AddKey(int16_t ServId, int16_t linea, int16_t schedino, int16_t CodPeriferica) {
    Passi p(QStringLiteral("errore AddKey"));
    if (!linee_.esisteSchedino(linea, schedino)) {
        RegErrore(0, 0, 9,
                  QStringLiteral("errore AddKey: panel %1-%2 is bound to station %3 of line %4, which does not exist")
                      .arg(ServId)
                      .arg(CodPeriferica)
                      .arg(schedino)
                      .arg(linea));
        return;
    }
    Periferica P;
    // A failed load is logged but does not end the routine: the steps below go on with the values
    // P then holds.
    if (!caricaPeriferica(ServId, CodPeriferica, P))
        RegErrore(0, 0, 0,
                  QStringLiteral("errore AddKey: panel %1-%2 of station %3 of line %4 is not in its database")
                      .arg(ServId)
                      .arg(CodPeriferica)
                      .arg(schedino)
                      .arg(linea));
    // These panels get a single key for the whole, whatever their sectors say.
    if (IsTalvane(P.Tipo)) {
        p.passo([&] { NewKey(linea, schedino, 0, P); });
        return;
    }
    for (int16_t u = 0; u <= MaxSubunit; ++u)
        if (P.Settore[size_t(u)].Attivo != 0) p.passo([&] { NewKey(linea, schedino, u, P); });
}

void TabellaChiavi::UpdateKey(int16_t subunit, const Periferica& P) {
    Passi p(QStringLiteral("errore UpdateKey"));
    if (!IsCentraleASettori(P.Tipo) && subunit != 0) return;
    // A panel without line or station gives -1 and an empty slot gives 0; both lead to NewKey,
    // which logs a station that does not exist.
    const int16_t k = (P.IdxSeriale > 0 && P.IdxSchedino > 0) ? chiaveDelloSlot(P.IdxSeriale, P.IdxSchedino, subunit) : -1;
    // A slot held by another panel's key is a new unit for this one.
    if (k <= 0 || ListaChiavi[k].CodPeriferica != P.CodPeriferica || ListaChiavi[k].ServId != P.ServId) {
        p.passo([&] { NewKey(P.IdxSeriale, P.IdxSchedino, subunit, P); });
        return;
    }
    // The same unit keeps its index and is not reset, so the run-time state held by the
    // subscribers survives an edit of names or sensors.
    p.passo([&] { impostaTesti(ListaChiavi[k], subunit, P); });
    p.passo([&] { LoadMappeKey(k, subunit, P); });
}

void TabellaChiavi::DelKey(int16_t linea, int16_t schedino, int16_t subunit) {
    const int16_t k = chiaveDelloSlot(linea, schedino, subunit);
    if (k == 0) return;
    // The restore event goes first, while the key still names its panel and its slot is still
    // filled. The reset comes last, so that it also clears whatever that event changed in the
    // subscribers.
    servizi_.eventi.RipristinoLinea(k);
    ListaChiavi[k].CodPeriferica = -1;
    linee_.ImpostaChiaveSchedino(linea, schedino, subunit, 0);
    ResetStatoKey(k);
}

void TabellaChiavi::UpdateCentrale(const Periferica& P) {
    Passi p(QStringLiteral("error UpdateCentrale"));
    // Index 0 means the panel is not on line; there is then no record to refresh.
    if (const int16_t i = liste_.GetIdxPerOnLine(P.ServId, P.CodPeriferica))
        p.passo([&] { CopyPeriferica(P, liste_.ListaPerOnLine[i]); });
    const int16_t L = P.IdxSeriale, S = P.IdxSchedino;
    // A panel not bound to a line is finished once its on-line record is refreshed: it has no
    // slots to bring up to date.
    if (L <= 0 || S <= 0 || L > linee_.NumSeriali()) return;
    if (!linee_.esisteSchedino(L, S)) {
        RegErrore(0, 0, 9,
                  QStringLiteral("error UpdateCentrale: panel %1-%2 is bound to station %3 of line %4, which does not exist")
                      .arg(P.ServId)
                      .arg(P.CodPeriferica)
                      .arg(S)
                      .arg(L));
        return;
    }
    // All nine subunits are visited, so that a sector switched off loses its key. With 0 and 2
    // active on a sector panel, these two are updated or created and DelKey runs for 1 and 3..8,
    // doing nothing where the slot is empty.
    for (int16_t u = 0; u <= MaxSubunit; ++u) {
        if (P.Settore[size_t(u)].Attivo == -1 && (u == 0 || IsCentraleASettori(P.Tipo)))
            p.passo([&] { UpdateKey(u, P); });
        else
            p.passo([&] { DelKey(L, S, u); });
    }
    // The line list, reception window, maps and rules are refreshed only after the subunit loop,
    // when the keys have their final shape.
    p.passo([&] { servizi_.linee.LoadEnquireLista(L); });
    p.passo([&] { servizi_.eventi.AggiornaPerifericheRicezione(); });
    p.passo([&] { servizi_.viste.UpdateListaMappe(); });
    p.passo([&] { servizi_.regole.CreaIndiceAutoTelecom(); });
}

void TabellaChiavi::AggiornaMappeERegole() {
    Passi p(QStringLiteral("error AggiornaMappeERegole"));
    p.passo([&] { servizi_.viste.UpdateListaMappe(); });
    p.passo([&] { servizi_.regole.CreaIndiceAutoTelecom(); });
}

void TabellaChiavi::TogliPerDaSeriale(int16_t ServId, int16_t CodPeriferica) {
    for (int l = 1; l <= linee_.NumSeriali(); ++l) {
        const bool terminale = linee_.IsLineaTER(l);
        for (int s = 1; s <= linee_.NumSchedini(l); ++s) {
            if (terminale) {
                // Terminal stations only lose their assignment of the panel; no key is deleted for
                // them, as LoadSchede makes none on such lines.
                linee_.TogliDaTerminale(l, s, ServId, CodPeriferica);
            } else if (linee_.CodPerifericaSchedino(l, s) == CodPeriferica && linee_.IdHiSchedino(l, s) == ServId) {
                // Keys are deleted while the station still names its panel, and only then is it
                // detached. The scan does not stop at the first match, so a panel found on several
                // stations leaves them all.
                for (int16_t u = 0; u <= MaxSubunit; ++u) DelKey(int16_t(l), int16_t(s), u);
                linee_.StaccaSchedino(l, s);
            }
        }
    }
    const int16_t i = liste_.GetIdxPerOnLine(ServId, CodPeriferica);
    if (i == 0) return;
    Periferica& R = liste_.ListaPerOnLine[i];
    // The line is saved before the record is cleared, because its lists must be rebuilt below.
    // With both fields at 0, GetKeyDaPOL answers -1 for this panel.
    const int16_t linea = R.IdxSeriale;
    R.IdxSeriale = 0;
    R.IdxSchedino = 0;
    if (linea > 0) {
        servizi_.linee.LoadEnquireLista(linea);
        servizi_.linee.SetIntervalloTick(linea);
        servizi_.eventi.AggiornaPerifericheRicezione();
    }
}

void TabellaChiavi::ResetStatoKey(int16_t k) {
    if (!chiave(k)) return;
    // The loop runs over the live subscriber list, so a ChiaveAzzerata must not call Iscrivi or
    // Disiscrivi.
    for (AzzeramentoChiavi* a : azzeramenti_) a->ChiaveAzzerata(k);
}

void TabellaChiavi::Iscrivi(AzzeramentoChiavi& a) {
    // A second subscription of the same object is ignored, so it is told once per reset.
    if (std::find(azzeramenti_.begin(), azzeramenti_.end(), &a) == azzeramenti_.end()) azzeramenti_.push_back(&a);
}

void TabellaChiavi::Disiscrivi(AzzeramentoChiavi& a) { std::erase(azzeramenti_, &a); }

void TabellaChiavi::LoadMappeKey(int16_t k, int16_t subunit, const Periferica& P) {
    Chiave* K = chiave(k);
    if (!K) return;
    // The list is rebuilt from nothing, which also sets the event count of each map back to 0.
    K->MappeChiave.svuota();
    K->NumMappeChiave = 0;
    auto mappa1 = [](const Sensore& S) -> const QString& { return S.Mappe[1].Mappa; };
    if (IsTalvane(P.Tipo)) {
        for (int s = 1; s <= std::min<int>(P.NumSlot, MaxSlot); ++s) {
            const Slot& slot = P.Slot[size_t(s)];
            if (slot.Tipo == SlotLineeDirette) {
                for (int d = 1; d <= NumSensoriDiretti; ++d) AddMappaKey(k, mappa1(slot.SensoriDiretti[size_t(d)]));
            } else if (slot.Tipo == SlotLinee) {
                for (int l = 1; l <= NumLineeSlot; ++l)
                    for (int m = 1; m <= NumModuliLinea; ++m) {
                        const ModuloLinea& M = slot.LineaSlot[size_t(l)].ModuloLinea[size_t(m)];
                        // The stored count is capped by the sensors really held: a count of 5 over
                        // a list of 3 reads three.
                        for (int n = 1; n <= std::min<int>(M.NumSensori, M.Sensori.Num()); ++n) AddMappaKey(k, mappa1(M.Sensori[n]));
                    }
            }
        }
        return;
    }
    const bool settori = IsCentraleASettori(P.Tipo);
    for (int n = 1; n <= std::min<int>(P.NumSensori, P.Sensori.Num()); ++n) {
        const Sensore& S = P.Sensori[n];
        // Sensors of type -1 are skipped. On a sector panel each key takes only the sensors of its
        // own subunit; otherwise the key takes them all.
        if (S.NTipo != -1 && (!settori || S.Settore == subunit)) AddMappaKey(k, mappa1(S));
    }
}

void TabellaChiavi::AddMappaKey(int16_t k, const QString& nome) {
    Chiave* K = chiave(k);
    if (!K || nome.isEmpty()) return;
    // Each map is listed once, compared case by case: sensors on A, B and A leave two entries, and
    // NumMappeChiave is 2.
    for (const ContatoreMappa& m : K->MappeChiave)
        if (m.File == nome) return;
    K->NumMappeChiave = int16_t(K->MappeChiave.aggiungi(ContatoreMappa{nome, 0}));
}

int16_t TabellaChiavi::GetKeyPAD(int16_t linea, int16_t codScheda, int16_t subunit) const {
    Passi p(QStringLiteral("error GetKeyPAD"));
    if (linea < 1 || linea > linee_.NumSeriali()) {
        p.errore(9);
        return -1;
    }
    const int16_t s = GetIdxSchedino(linea, codScheda);
    if (s == -1) return -1;
    return chiaveDaSchedino(linea, s, subunit);
}

int16_t TabellaChiavi::GetKeyDaPOL(int16_t idxPerOnLine, int16_t subunit) const {
    Passi p(QStringLiteral("error GetKeyDaPOL"));
    const Periferica* R = liste_.ListaPerOnLine.at(idxPerOnLine, "error GetKeyDaPOL");
    if (!R || R->IdxSeriale <= 0 || R->IdxSchedino <= 0) return -1;
    // An unbound panel gives a quiet -1 above, whereas a record naming a station that does not
    // exist is logged as an error.
    if (!linee_.esisteSchedino(R->IdxSeriale, R->IdxSchedino)) {
        p.errore(9);
        return -1;
    }
    return chiaveDaSchedino(R->IdxSeriale, R->IdxSchedino, subunit);
}

int16_t TabellaChiavi::GetKeyDaServPer(int16_t ServId, int16_t CodPeriferica, int16_t subunit) const {
    if (CodPeriferica == -1) return -1;   // deleted keys answer for no panel
    const TabellaUno<Periferica>& online = liste_.ListaPerOnLine;
    for (int k = 1; k <= ListaChiavi.Num(); ++k) {
        const Chiave& K = ListaChiavi[k];
        if (K.CodPeriferica != CodPeriferica || K.ServId != ServId) continue;
        // The first match in index order answers. For types 0 and 4 and the IsTalvane ones, the
        // panel's first key serves whatever subunit was asked.
        if (K.Settore == subunit || subunit == QualsiasiSubunit) return int16_t(k);
        if (online.valido(K.IdxPerOnLine)) {
            const int16_t tipo = online[K.IdxPerOnLine].Tipo;
            if (tipo == 0 || tipo == 4 || IsTalvane(tipo)) return int16_t(k);
        }
    }
    return -1;
}

QByteArray TabellaChiavi::GetCodUsoKey(int16_t k) const {
    const Chiave* K = chiave(k);
    if (!K) return {};
    const Periferica* R = liste_.ListaPerOnLine.at(K->IdxPerOnLine, "GetCodUsoKey");
    if (!R || !subunitValida(K->Settore)) return {};
    QString codice = K->Settore == 0 ? R->CodUso : R->Settore[size_t(K->Settore)].CodUso;
    // Short codes are filled with zeros on the left and long ones cut after four characters: "42"
    // gives 0, 0, 4, 2 and "12345" gives 1, 2, 3, 4. A character that is no digit counts as 0.
    if (codice.size() < 4) codice = codice.rightJustified(4, QLatin1Char('0'));
    QByteArray risultato(4, '\0');
    for (int i = 0; i < 4; ++i) {
        const QChar c = codice.at(i);
        risultato[i] = char(c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - u'0' : 0);
    }
    return risultato;
}

int16_t TabellaChiavi::GetIdxSchedino(int16_t linea, int16_t codScheda) const {
    int16_t trovato = -1;
    if (linea < 1 || linea > linee_.NumSeriali()) return -1;
    // The loop goes on after a match, so with the same board code on stations 2 and 5 the answer
    // is 5.
    for (int s = 1; s <= linee_.NumSchedini(linea); ++s)
        if (linee_.IdSchedaSchedino(linea, s) == codScheda) trovato = int16_t(s);
    return trovato;
}

QString TabellaChiavi::GetIndPAD(int16_t linea, int16_t codScheda) const {
    if (codScheda < 1 || codScheda > 999) return {};
    const int16_t s = GetIdxSchedino(linea, codScheda);
    return s == -1 ? QString() : linee_.IndPADSchedino(linea, s);
}

int16_t TabellaChiavi::GetIdSchedadaPOL(int16_t idxPerOnLine) const {
    Passi p(QStringLiteral("error GetIdSchedadaPOL"));
    const Periferica* R = liste_.ListaPerOnLine.at(idxPerOnLine, "error GetIdSchedadaPOL");
    if (!R || R->IdxSeriale <= 0 || R->IdxSchedino <= 0) return 0;
    if (!linee_.esisteSchedino(R->IdxSeriale, R->IdxSchedino)) {
        p.errore(9);
        return 0;
    }
    return linee_.IdSchedaSchedino(R->IdxSeriale, R->IdxSchedino);
}

int16_t TabellaChiavi::IsKeyASettori(int16_t k) const {
    const Chiave* K = chiave(k);
    if (!K) return 0;
    const Periferica* R = liste_.ListaPerOnLine.at(K->IdxPerOnLine, "IsKeyASettori");
    // The test's own value is passed on, so callers should compare with 0; an unknown key or a
    // missing on-line record gives 0.
    return R ? IsCentraleASettori(R->Tipo) : 0;
}

} // namespace korb
