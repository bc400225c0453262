/*
 * Carries zones between the rows of `Sensori` and the zone lists of a panel in memory. LoadSensori
 * takes a panel's rows in one pass, uses slot, line and device list to choose the list a row
 * belongs to, and fills a fresh default record before copying it there. For saving, both
 * SaveSensori overloads go through salva, which opens the rows of one list and hands its occupied
 * entries to ScriviSensore. Saving removes nothing, so zones deleted in memory leave the table
 * only when DelSensori is called as well.
 */
#include "peripherals/TabellaSensori.h"

#include "base/RegErrore.h"
#include "base/UpdateRecordset.h"
#include "peripherals/LetturaRighe.h"

namespace korb {

namespace {

using namespace lettura;

constexpr int32_t FuoriIntervallo = 9;   // subscript out of range


// Values bound to this text must follow its order, with the zone number last, as DelSensore passes
// them.
const QString CriterioChiave =
    QStringLiteral("CodPeriferica = ? AND Slot = ? AND Linea = ? AND Modulo = ? AND NumSensore = ?");

// Shared by both SaveSensori overloads: `voce` turns a position into its entry, or into nullptr
// when the list has no such position, so conta may exceed the length of the list. The recordset
// holds the rows of one list only, and ScriviSensore searches for its row inside it.
template <class Voce>
Esito salva(Database& db, int16_t CodPeriferica, Voce voce, int conta, int16_t slot, int16_t linea, int16_t modulo) {
    Passi p(QStringLiteral("error SaveSensori"));
    Recordset rs;
    if (!p.passo([&] {
            return rs.apriDynaset(db, QStringLiteral("Sensori"), QStringLiteral("CodPeriferica = ? AND Slot = ? AND Linea = ? AND Modulo = ?"),
                                  {CodPeriferica, slot, linea, modulo});
        }))
        return p.ultimo();
    for (int k = 1; k <= conta; ++k) {
        const Sensore* S = voce(k);
        // The position k becomes the stored zone number; the entry's own NumSensore is not
        // consulted. The loop goes on after a zone that could not be written.
        if (S && S->NTipo != -1) p.passo([&] { return ScriviSensore(rs, CodPeriferica, int16_t(k), slot, linea, modulo, *S); });
    }
    return p.ultimo();
}

} // namespace

SchemaTabella SchemaSensori() {
    SchemaTabella t{QStringLiteral("Sensori"), {}, {}};
    for (const char* c : {"CodPeriferica", "Slot", "Linea", "Modulo", "NumSensore"})
        t.campi << SchemaCampo(QLatin1String(c), TipoCampo::Intero);
    t.campi << SchemaCampo(QStringLiteral("descrizione"), TipoCampo::Testo);
    for (const char* c : {"Ntipo", "Settore", "Zona", "Livello", "RichiestoAck"})
        t.campi << SchemaCampo(QLatin1String(c), TipoCampo::Intero);
    t.campi << SchemaCampo(QStringLiteral("Azione1"), TipoCampo::Testo) << SchemaCampo(QStringLiteral("Azione2"), TipoCampo::Testo);
    for (int i = 1; i <= NumMappeSensore; ++i) t.campi << SchemaCampo(numerato("Mappa", i), TipoCampo::Testo);
    for (int i = 1; i <= NumMappeSensore; ++i) t.campi << SchemaCampo(numerato("MappaTop", i), TipoCampo::Reale);
    for (int i = 1; i <= NumMappeSensore; ++i) t.campi << SchemaCampo(numerato("MappaLeft", i), TipoCampo::Reale);
    for (int i = 1; i <= NumNORL; ++i) t.campi << SchemaCampo(numerato("NORL", i), TipoCampo::Testo);
    t.chiave = QStringList{QStringLiteral("CodPeriferica"), QStringLiteral("Slot"), QStringLiteral("Linea"),
                           QStringLiteral("Modulo"), QStringLiteral("NumSensore")};
    // A panel's zones are read in table order: this index gives them in that order, where the
    // key's would have to be sorted.
    t.indici << SchemaIndice{QStringLiteral("Sensori_CodPeriferica"), {QStringLiteral("CodPeriferica")}};
    return t;
}

namespace {

// The columns of `Sensori` in a recordset, found once for all its rows (-1 for a missing one).
struct ColonneSensori {
    // Finding the names here saves a search by name for every column of every row. Element 0 of
    // the arrays stays unused, so that their indexes match those of Mappe and NORL in Sensore.
    explicit ColonneSensori(const Recordset& rs) {
        auto c = [&](const char* nome) { return rs.colonna(QLatin1String(nome)); };
        descrizione = c("descrizione");
        NTipo = c("Ntipo");
        Livello = c("Livello");
        RichiestoAck = c("RichiestoAck");
        Azione1 = c("Azione1");
        Azione2 = c("Azione2");
        Settore = c("Settore");
        Zona = c("Zona");
        for (int i = 1; i <= NumMappeSensore; ++i) {
            Mappa[size_t(i)] = rs.colonna(numerato("Mappa", i));
            MappaTop[size_t(i)] = rs.colonna(numerato("MappaTop", i));
            MappaLeft[size_t(i)] = rs.colonna(numerato("MappaLeft", i));
        }
        for (int i = 1; i <= NumNORL; ++i) NORL[size_t(i)] = rs.colonna(numerato("NORL", i));
        NumSensore = c("NumSensore");
        Slot = c("Slot");
        Linea = c("Linea");
        Modulo = c("Modulo");
    }
    int descrizione, NTipo, Livello, RichiestoAck, Azione1, Azione2, Settore, Zona;
    std::array<int, NumMappeSensore + 1> Mappa{}, MappaTop{}, MappaLeft{};
    std::array<int, NumNORL + 1> NORL{};
    int NumSensore, Slot, Linea, Modulo;
};

// The present value of a field is its own fallback, so S must hold sensible values before the
// call. LoadSensori clears it first, and a Null column then yields the default.
void leggiSensore(Sensore& S, const Recordset& rs, const ColonneSensori& k) {
    if (!rs.nullo(k.descrizione)) S.Descrizione = senzaBlank(rs.testo(k.descrizione));
    S.NTipo = rs.intero(k.NTipo, S.NTipo);
    S.Livello = rs.intero(k.Livello, S.Livello);
    S.RichiestoAck = rs.intero(k.RichiestoAck, S.RichiestoAck);
    S.Azione1 = rs.testo(k.Azione1, S.Azione1);
    S.Azione2 = rs.testo(k.Azione2, S.Azione2);
    if (!rs.nullo(k.Settore)) {
        const int16_t v = rs.intero(k.Settore, S.Settore);
        S.Settore = (v < 1 || v > NumSettori) ? 1 : v;
    }
    if (!rs.nullo(k.Zona)) {
        const int16_t v = rs.intero(k.Zona, S.Zona);
        S.Zona = (v < 1 || v > MaxZonaLinea) ? 1 : v;
    }
    for (size_t i = 1; i <= NumMappeSensore; ++i) {
        // With maps in places 1 and 3 and Null in place 2, only place 1 is read; place 3 keeps the
        // map and coordinates S already had.
        if (rs.nullo(k.Mappa[i])) break;
        MappaSensore& M = S.Mappe[i];
        M.Mappa = rs.testo(k.Mappa[i]);
        M.MappaTop = float(rs.reale(k.MappaTop[i], M.MappaTop));
        M.MappaLeft = float(rs.reale(k.MappaLeft[i], M.MappaLeft));
    }
    for (size_t i = 1; i <= NumNORL; ++i) S.NORL[i] = rs.testo(k.NORL[i], S.NORL[i]);
}

} // namespace

// Looks up the columns again on each call. A loop over many rows should build ColonneSensori once
// and call leggiSensore, as LoadSensori does.
void ReadSensore(Sensore& S, const Recordset& rs) { leggiSensore(S, rs, ColonneSensori(rs)); }

// P.NumSlot must be set before this runs, because rows of slots above it are passed over.
Esito LoadSensori(Database& db, int16_t CodPeriferica, Periferica& P) {
    Passi p(QStringLiteral("error LoadSensori"));
    Recordset rs;
    // Reset before the query, so that a failed open leaves a count of 0 and not the count of an
    // earlier load.
    P.NumSensori = 0;
    if (!p.passo([&] {
            return rs.apriSnapshot(db, QStringLiteral("SELECT * FROM Sensori WHERE CodPeriferica = ? ORDER BY rowid"), {CodPeriferica});
        }))
        return p.ultimo();
    const ColonneSensori k(rs);
    // Keeps the slot index inside P.Slot even when NumSlot is negative or above MaxSlot.
    const int numSlot = std::clamp<int>(P.NumSlot, 0, MaxSlot);
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.nullo(k.NumSensore)) continue;
        // Held as int until the range test has passed, so that narrowing to int16_t cannot turn a
        // large number into a valid one.
        const int numero = rs.lungo(k.NumSensore, 0);
        const int slot = rs.lungo(k.Slot, 0);
        const int linea = rs.lungo(k.Linea, 0);
        const int modulo = rs.lungo(k.Modulo, 0);
        enum { Zone, Diretta, Dispositivo } dove;
        int massimo;
        // Slot 0 is tested first and takes the row whatever its line and device list say; a direct
        // line likewise ignores Modulo.
        if (slot == 0) {
            dove = Zone;
            massimo = MaxZonaPeriferica;
        } else if (slot >= 1 && slot <= numSlot && linea == 0) {
            dove = Diretta;
            massimo = NumSensoriDiretti;
        } else if (slot >= 1 && slot <= numSlot && linea >= 1 && linea <= NumLineeSlot && modulo >= 1 &&
                   modulo <= NumModuliLinea) {
            dove = Dispositivo;
            massimo = MaxZonaLinea;
        } else {
            continue;   // a slot the panel does not have (rows outlive a change of kind)
        }
        // The limit is that of the list chosen above: number 12 is accepted for a device, but as a
        // direct line it is logged and skipped.
        if (numero < 1 || numero > massimo) {
            p.errore(FuoriIntervallo);
            continue;
        }
        // A new record for each row keeps the values of one zone from passing to the next where
        // columns are Null.
        Sensore S;
        clearsensore(int16_t(numero), S);
        leggiSensore(S, rs, k);
        p.passo([&] {
            switch (dove) {
            case Zone:
                // Must come before the copy, which indexes the list at this number.
                NewSensore(numero, P);
                copysensore(S, P.Sensori[numero]);
                break;
            // copysensore leaves the WalkTest mark of the line as it is, so loading the row again
            // does not wipe it.
            case Diretta: copysensore(S, P.Slot[size_t(slot)].SensoriDiretti[size_t(numero)]); break;
            case Dispositivo: {
                NewSensoreAna(numero, P, slot, linea, modulo);
                copysensore(S, P.Slot[size_t(slot)].LineaSlot[size_t(linea)].ModuloLinea[size_t(modulo)].Sensori[numero]);
                break;
            }
            }
        });
    }
    return p.ultimo();
}

// The row is stored under the `numero` given, whatever S.NumSensore holds. The key columns are set
// along with the others because a row begun with AddNew does not have them yet.
Esito ScriviSensore(Recordset& rs, int16_t CodPeriferica, int16_t numero, int16_t slot, int16_t linea, int16_t modulo,
                    const Sensore& S) {
    Passi p(QStringLiteral("error SaveSensore"));
    // With no rows in the recordset the search is left out and the zone is added.
    const bool trovato = rs.RecordCount() > 0 &&
        rs.FindFirst({{QStringLiteral("CodPeriferica"), CodPeriferica}, {QStringLiteral("Slot"), slot},
                      {QStringLiteral("Linea"), linea}, {QStringLiteral("Modulo"), modulo},
                      {QStringLiteral("NumSensore"), numero}});
    if (!p.passo([&] { return trovato ? rs.Edit() : rs.AddNew(); })) return p.ultimo();
    // Each column is a step of its own, so that p knows of a failure in any of them when it is
    // asked before the update.
    auto poni = [&](const QString& campo, const QVariant& v) { p.passo([&] { return rs.imposta(campo, v); }); };
    poni(QStringLiteral("CodPeriferica"), CodPeriferica);
    poni(QStringLiteral("Slot"), slot);
    poni(QStringLiteral("Linea"), linea);
    poni(QStringLiteral("Modulo"), modulo);
    poni(QStringLiteral("NumSensore"), numero);
    poni(QStringLiteral("descrizione"), S.Descrizione);
    poni(QStringLiteral("Ntipo"), S.NTipo);
    poni(QStringLiteral("Settore"), S.Settore);
    poni(QStringLiteral("Zona"), S.Zona);
    poni(QStringLiteral("Livello"), S.Livello);
    poni(QStringLiteral("RichiestoAck"), S.RichiestoAck);
    poni(QStringLiteral("Azione1"), S.Azione1);
    poni(QStringLiteral("Azione2"), S.Azione2);
    for (int i = 1; i <= NumMappeSensore; ++i) poni(numerato("Mappa", i), S.Mappe[size_t(i)].Mappa);
    for (int i = 1; i <= NumMappeSensore; ++i) poni(numerato("MappaTop", i), double(S.Mappe[size_t(i)].MappaTop));
    for (int i = 1; i <= NumMappeSensore; ++i) poni(numerato("MappaLeft", i), double(S.Mappe[size_t(i)].MappaLeft));
    for (int i = 1; i <= NumNORL; ++i) poni(numerato("NORL", i), S.NORL[size_t(i)]);
    // One column that could not be set drops the whole row: the change is cancelled and
    // UpdateRecordset is not reached, so no half-filled zone is stored.
    if (p.fallito()) {
        rs.CancelUpdate();
        return p.ultimo();
    }
    p.passo([&] { return UpdateRecordset(rs); });
    return p.ultimo();
}

Esito SaveSensori(Database& db, int16_t CodPeriferica, const TabellaUno<Sensore>& lista, int conta, int16_t slot,
                  int16_t linea, int16_t modulo) {
    return salva(db, CodPeriferica, [&](int k) { return lista.valido(k) ? &lista[k] : nullptr; }, conta, slot, linea, modulo);
}

Esito SaveSensori(Database& db, int16_t CodPeriferica, const std::array<Sensore, 9>& lista, int conta, int16_t slot,
                  int16_t linea, int16_t modulo) {
    // Index 0 holds no zone, so the nine elements give positions 1..8; a larger conta yields
    // nullptr and is passed over.
    return salva(db, CodPeriferica, [&](int k) { return k >= 1 && k < int(lista.size()) ? &lista[size_t(k)] : nullptr; },
                 conta, slot, linea, modulo);
}

Esito DelSensore(Database& db, int16_t CodPeriferica, int16_t numero, int16_t slot, int16_t linea, int16_t modulo) {
    Passi p(QStringLiteral("error DelSensore"));
    p.passo([&] {
        return db.esegui(QStringLiteral("DELETE FROM Sensori WHERE ") + CriterioChiave, {CodPeriferica, slot, linea, modulo, numero});
    });
    return p.ultimo();
}

Esito DelSensori(Database& db, int16_t CodPeriferica, const TabellaUno<Sensore>& lista, int conta, int16_t slot,
                 int16_t linea, int16_t modulo) {
    Passi p(QStringLiteral("error DelSensori"));
    // Both fields must be -1. An entry reset by clearsensore keeps its number, for example NTipo
    // -1 with NumSensore 4, and its row stays. The key is built from the position k, since a
    // deleted entry no longer knows its number.
    for (int k = 1; k <= conta && k <= lista.Num(); ++k)
        if (lista[k].NTipo == -1 && lista[k].NumSensore == -1)
            p.passo([&] { return DelSensore(db, CodPeriferica, int16_t(k), slot, linea, modulo); });
    return p.ultimo();
}

} // namespace korb
