/*
 * Loads and stores the modular side of a panel: its slots, their lines and the names of the zones
 * on those lines. The loaders read the panel's rows through righe, skip those whose numbers fall
 * outside the arrays, and fill P in place. P.NumSlot must be set before LoadLinee and LoadZone,
 * which ignore slots above it. The writers open the panel's rows once per table and store each
 * record through scrivi. SaveLinee and SaveZone go by the Tipo of each slot, so it must be loaded
 * or set before they run.
 */
#include "peripherals/TabelleModulari.h"

#include "base/RegErrore.h"
#include "base/UpdateRecordset.h"
#include "peripherals/LetturaRighe.h"
#include "platform/Numeri.h"
#include "platform/Recordset.h"

#include <algorithm>

namespace korb {

namespace {

using namespace lettura;

SchemaCampo intero(const char* nome) { return SchemaCampo(QLatin1String(nome), TipoCampo::Intero); }
SchemaCampo testo(const char* nome) { return SchemaCampo(QLatin1String(nome), TipoCampo::Testo); }

// Keeps loops and indexes within P.Slot: a NumSlot of -1 gives 0, and the loops over slots then do
// not run.
int numSlot(const Periferica& P) { return std::clamp<int>(P.NumSlot, 0, MaxSlot); }

// The rows of one panel, in table order.
Esito righe(Database& db, const char* tabella, int16_t CodPeriferica, Recordset& rs) {
    // SQL parameters stand for values, not for table names, so the name is put into the text; the
    // callers pass fixed names. The panel number is bound.
    return rs.apriSnapshot(db, QStringLiteral("SELECT * FROM %1 WHERE codperiferica = ? ORDER BY rowid").arg(QLatin1String(tabella)),
                           {CodPeriferica});
}

// Finds the row of `chiave` (changed) or starts a new one, sets `valori` and stores it.
Esito scrivi(Recordset& rs, const Campi& chiave, const Campi& valori) {
    // `chiave` serves the search only. Its columns must be repeated in `valori`, or a row begun
    // with AddNew would be stored without them.
    const bool trovato = rs.FindFirst(chiave);
    Esito e = trovato ? rs.Edit() : rs.AddNew();
    for (const auto& [campo, v] : valori) {
        // After the first failure no further column is set, and the change begun above is
        // cancelled below.
        if (!e.ok()) break;
        e = rs.imposta(campo, v);
    }
    if (!e.ok()) {
        rs.CancelUpdate();
        return e;
    }
    // A store that fails is turned into an Esito, so that the caller's step sees it like any other
    // failure.
    return UpdateRecordset(rs) ? Esito{} : Esito::errore(-1, QStringLiteral("row not stored"));
}

} // namespace

// The key columns are the ones SaveSlots searches by, so a change to one must be made in the
// other. The same holds for SchemaLinee with SaveLinee and SchemaZone with SaveZone.
SchemaTabella SchemaSlot() {
    return {QStringLiteral("Slot"),
            {intero("codperiferica"), intero("numslot"), testo("descrizione"), testo("CodEprom"), intero("Attivo"),
             intero("Tipo"), testo("Canale1"), testo("Canale2")},
            {QStringLiteral("codperiferica"), QStringLiteral("numslot")}};
}

SchemaTabella SchemaLinee() {
    return {QStringLiteral("Linee"),
            {intero("codperiferica"), intero("numslot"), intero("numlinea"), testo("descrizione"), intero("attiva")},
            {QStringLiteral("codperiferica"), QStringLiteral("numslot"), QStringLiteral("numlinea")}};
}

SchemaTabella SchemaZone() {
    return {QStringLiteral("Zone"),
            {intero("codperiferica"), intero("numslot"), intero("numlinea"), intero("numzona"), testo("descrizione")},
            {QStringLiteral("codperiferica"), QStringLiteral("numslot"), QStringLiteral("numlinea"), QStringLiteral("numzona")}};
}

Esito LoadSlots(Database& db, int16_t CodPeriferica, Periferica& P) {
    Passi p(QStringLiteral("errore LoadSlots"));
    Recordset rs;
    if (!p.passo([&] { return righe(db, "Slot", CodPeriferica, rs); })) return p.ultimo();
    for (; !rs.Eof(); rs.MoveNext()) {
        const int s = rs.lungo(QStringLiteral("numslot"), 0);
        // A slot number that is Null reads as 0 and is dropped here too. The bound is MaxSlot, so
        // this loader does not depend on P.NumSlot.
        if (s < 1 || s > MaxSlot) continue;
        Slot& S = P.Slot[size_t(s)];
        // Null is tested first so that the description already in the record stays.
        if (!nullo(rs, QStringLiteral("descrizione"))) S.Descrizione = senzaBlank(rs.testo(QStringLiteral("descrizione")));
        S.CodEprom = rs.testo(QStringLiteral("CodEprom"), S.CodEprom);
        S.Attivo = rs.intero(QStringLiteral("Attivo"), S.Attivo);
        // SaveLinee and SaveZone use this value to decide which slots they write.
        S.Tipo = rs.intero(QStringLiteral("Tipo"), S.Tipo);
        if (!nullo(rs, QStringLiteral("Canale1"))) S.Canale[1] = senzaBlank(rs.testo(QStringLiteral("Canale1")));
        if (!nullo(rs, QStringLiteral("Canale2"))) S.Canale[2] = senzaBlank(rs.testo(QStringLiteral("Canale2")));
    }
    return p.ultimo();
}

Esito LoadLinee(Database& db, int16_t CodPeriferica, Periferica& P) {
    Passi p(QStringLiteral("errore LoadLinee"));
    Recordset rs;
    if (!p.passo([&] { return righe(db, "Linee", CodPeriferica, rs); })) return p.ultimo();
    for (; !rs.Eof(); rs.MoveNext()) {
        const int s = rs.lungo(QStringLiteral("numslot"), 0);
        const int l = rs.lungo(QStringLiteral("numlinea"), 0);
        // The numbers are checked before they index the arrays; a Null one reads as 0 and fails
        // the test.
        if (l < 1 || l > NumLineeSlot || s < 1 || s > numSlot(P)) continue;
        LineaSlot& L = P.Slot[size_t(s)].LineaSlot[size_t(l)];
        if (!nullo(rs, QStringLiteral("descrizione"))) L.Descrizione = senzaBlank(rs.testo(QStringLiteral("descrizione")));
        L.Attiva = rs.intero(QStringLiteral("attiva"), L.Attiva);
    }
    return p.ultimo();
}

// Rows may come in any zone order. Starting from MaxZona "0", a row for zone 5 clears names 1..5,
// sets MaxZona to "5" and stores its name. A later row for zone 3 is only stored, while one for
// zone 8 first clears 6..8.
Esito LoadZone(Database& db, int16_t CodPeriferica, Periferica& P) {
    Passi p(QStringLiteral("errore LoadZone"));
    Recordset rs;
    if (!p.passo([&] { return righe(db, "Zone", CodPeriferica, rs); })) return p.ultimo();
    for (; !rs.Eof(); rs.MoveNext()) {
        const int s = rs.lungo(QStringLiteral("numslot"), 0);
        const int l = rs.lungo(QStringLiteral("numlinea"), 0);
        const int z = rs.lungo(QStringLiteral("numzona"), 0);
        if (l < 1 || l > NumLineeSlot || s < 1 || s > numSlot(P) || z < 1 || z > MaxZonaLinea) continue;
        const QString nome = rs.testo(QStringLiteral("descrizione"));
        // Skipped before MaxZona is touched, so a blank name cannot raise it. The stripped text
        // serves this test only; the name is kept as it was read.
        if (senzaBlank(nome).isEmpty()) continue;
        LineaSlot& L = P.Slot[size_t(s)].LineaSlot[size_t(l)];
        // MaxZona is text and is parsed again for each row, because an earlier row may have raised
        // it.
        const int massimo = int(std::clamp<int64_t>(Val(L.MaxZona), 0, MaxZonaLinea));
        if (z > massimo) {
            if (L.NomiZone.Num() < z) L.NomiZone.ridimensiona(z);
            for (int k = massimo + 1; k <= z; ++k) L.NomiZone[k].clear();   // a reset keeps old names past MaxZona
            // Raised at once: with the old limit still in place, a following row for a higher zone
            // would clear the name stored by this one.
            L.MaxZona = QString::number(z);
        } else if (L.NomiZone.Num() < z) {
            // MaxZona already covers this zone but the list is shorter, so it grows without
            // clearing any name.
            L.NomiZone.ridimensiona(z);
        }
        L.NomiZone[z] = nome;
    }
    return p.ultimo();
}

Esito SaveSlots(Database& db, const Periferica& P) {
    Passi p(QStringLiteral("error SaveSlots"));
    Recordset rs;
    if (!p.passo([&] { return rs.apriDynaset(db, QStringLiteral("Slot"), QStringLiteral("codperiferica = ?"), {P.CodPeriferica}); }))
        return p.ultimo();
    // Every slot up to NumSlot gets a row, even one that still holds its defaults. A slot that
    // fails does not end the loop.
    for (int s = 1; s <= numSlot(P); ++s) {
        const Slot& S = P.Slot[size_t(s)];
        p.passo([&] {
            return scrivi(rs, {{QStringLiteral("codperiferica"), P.CodPeriferica}, {QStringLiteral("numslot"), s}},
                          {{QStringLiteral("codperiferica"), P.CodPeriferica},
                           {QStringLiteral("numslot"), s},
                           {QStringLiteral("descrizione"), S.Descrizione},
                           {QStringLiteral("CodEprom"), S.CodEprom},
                           {QStringLiteral("Attivo"), S.Attivo},
                           {QStringLiteral("Tipo"), S.Tipo},
                           {QStringLiteral("Canale1"), S.Canale[1]},
                           {QStringLiteral("Canale2"), S.Canale[2]}});
        });
    }
    return p.ultimo();
}

Esito SaveLinee(Database& db, const Periferica& P) {
    Passi p(QStringLiteral("error SaveLinee"));
    Recordset rs;
    if (!p.passo([&] { return rs.apriDynaset(db, QStringLiteral("Linee"), QStringLiteral("codperiferica = ?"), {P.CodPeriferica}); }))
        return p.ultimo();
    for (int s = 1; s <= numSlot(P); ++s) {
        // Slots of another kind are passed over, and rows they may have in the table stay as they
        // are.
        if (P.Slot[size_t(s)].Tipo != SlotLinee) continue;
        // Both lines are written whether or not they are active, since Attiva is itself one of the
        // stored values.
        for (int l = 1; l <= NumLineeSlot; ++l) {
            const LineaSlot& L = P.Slot[size_t(s)].LineaSlot[size_t(l)];
            p.passo([&] {
                return scrivi(rs,
                              {{QStringLiteral("codperiferica"), P.CodPeriferica}, {QStringLiteral("numslot"), s},
                               {QStringLiteral("numlinea"), l}},
                              {{QStringLiteral("codperiferica"), P.CodPeriferica},
                               {QStringLiteral("numlinea"), l},
                               {QStringLiteral("numslot"), s},
                               {QStringLiteral("descrizione"), L.Descrizione},
                               {QStringLiteral("attiva"), L.Attiva}});
            });
        }
    }
    return p.ultimo();
}

Esito SaveZone(Database& db, const Periferica& P) {
    Passi p(QStringLiteral("error SaveZone"));
    Recordset rs;
    if (!p.passo([&] { return rs.apriDynaset(db, QStringLiteral("Zone"), QStringLiteral("codperiferica = ?"), {P.CodPeriferica}); }))
        return p.ultimo();
    for (int s = 1; s <= numSlot(P); ++s) {
        if (P.Slot[size_t(s)].Tipo != SlotLinee) continue;
        for (int l = 1; l <= NumLineeSlot; ++l) {
            const LineaSlot& L = P.Slot[size_t(s)].LineaSlot[size_t(l)];
            const int massimo = int(std::clamp<int64_t>(Val(L.MaxZona), 0, MaxZonaLinea));
            // The text limit and the list length are independent, so both are tested: MaxZona "12"
            // with a list of 10 ends at 10. Names past MaxZona are not written, as they may be
            // left over from before a reset.
            for (int z = 1; z <= massimo && z <= L.NomiZone.Num(); ++z) {
                if (L.NomiZone[z].isEmpty()) continue;
                p.passo([&] {
                    return scrivi(rs,
                                  {{QStringLiteral("codperiferica"), P.CodPeriferica}, {QStringLiteral("numslot"), s},
                                   {QStringLiteral("numlinea"), l}, {QStringLiteral("numzona"), z}},
                                  {{QStringLiteral("codperiferica"), P.CodPeriferica},
                                   {QStringLiteral("numlinea"), l},
                                   {QStringLiteral("numslot"), s},
                                   {QStringLiteral("numzona"), z},
                                   {QStringLiteral("descrizione"), L.NomiZone[z]}});
                });
            }
        }
    }
    return p.ultimo();
}

} // namespace korb
