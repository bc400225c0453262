/*
 * Loads, lists, saves and deletes operator records, opening the database afresh for each of these
 * calls, so the object itself keeps just the folder path. A load clears the record, reads the row,
 * decodes the rights if asked and fetches the per-panel rows through leggiAlcune when a level
 * needs them. Saving and deleting treat both tables within one transaction. The steps run through
 * a Passi object and are chained with &&, so a failed step skips those that depend on it and
 * p.ultimo() carries the outcome to the caller.
 */
#include "operators/DatabaseOperatori.h"

#include "base/RegErrore.h"
#include "base/UpdateRecordset.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <limits>

namespace korb {

namespace {

// The column names are plain strings repeated in the queries and in the save, so a rename has to
// be made in all of them.
SchemaCampo testo(const char* n) { return {QString::fromLatin1(n), TipoCampo::Testo}; }
SchemaCampo intero(const char* n) { return {QString::fromLatin1(n), TipoCampo::Intero}; }

const QString Operatori = QStringLiteral("operatori");
const QString Alcune = QStringLiteral("alcune");
// Shared by load, save and delete so that they agree on which rows belong to a code: "ab1" finds
// "AB1". NOCASE folds ASCII letters only.
const QString DoveCodice = QStringLiteral("CodOperatore = ? COLLATE NOCASE");

// A 16-bit number of a column, false when it is Null or does not fit.
bool numero16(const Recordset& rs, int colonna, int16_t& valore) {
    if (rs.nullo(colonna)) return false;
    // The fallback lies far below the 16-bit range, so a value replaced by it is refused by the
    // next check. 32767 passes, 32768 does not, and `valore` is left alone on refusal.
    const int32_t v = rs.lungo(colonna, std::numeric_limits<int32_t>::min());
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) return false;
    valore = int16_t(v);
    return true;
}

// No level and no access right: a record that could not be read grants nothing.
void SenzaDiritti(Operatore& op) {
    // Count and array are emptied together, because the loops over the entries go by NumAlcune.
    op.Livello.fill(0);
    op.SoloConPassword.fill(0);
    op.Accessi.fill(0);
    op.NumAlcune = 0;
    op.Alcune.svuota();
}

// Stops at the first field that is refused; the caller's chain then skips the update, so a
// half-filled record is not stored.
Esito imposta(Recordset& rs, const Campi& campi) {
    for (const auto& [nome, valore] : campi)
        if (Esito e = rs.imposta(nome, valore); !e.ok()) return e;
    return {};
}

Esito aggiorna(Recordset& rs) {
    // Turns the plain true or false of UpdateRecordset into an Esito, the form the step chain
    // passes on.
    return UpdateRecordset(rs) ? Esito{} : Esito::errore(codici::RecordBloccato, QStringLiteral("record not stored"));
}

} // namespace

Schema DatabaseOperatori::schema() {
    const SchemaTabella operatori{
        Operatori,
        {testo("CodOperatore"), testo("Cognome"), testo("Nome"), testo("Indirizzo"), testo("Cap"), testo("Citta"),
         testo("Provincia"), testo("Telefono"), testo("Password"), testo("Accessi"), testo("Nessuna")},
        {},
        {{QStringLiteral("operatori_codice"), {QStringLiteral("CodOperatore")}}}};
    const SchemaTabella alcune{Alcune,
                               {testo("CodOperatore"), intero("ServId"), intero("CodPeriferica"), testo("NORL")},
                               {},
                               {{QStringLiteral("alcune_codice"), {QStringLiteral("CodOperatore")}}}};
    return Schema{{operatori, alcune}};
}

QString DatabaseOperatori::PercorsoFile() const { return TrovaFile(PercorsoDb_, NomeFile); }

Esito DatabaseOperatori::apri(Database& db) const {
    // Built on the first call and kept for the life of the program, so the address handed to the
    // database stays valid.
    static const Schema s = schema();
    return db.apri(PercorsoFile(), Durata::CartellaDati, &s);
}

Esito DatabaseOperatori::LoadOperatore(const QString& codice, Operatore& op, bool conDiritti, bool* trovato) const {
    ClearOperatore(op);
    op.CodOperatore = codice;
    if (trovato) *trovato = false;
    // Run before every return, so NomeCompleto always follows the two names. The blank is added
    // even when Nome is empty: surname "AB" alone gives "AB ".
    auto fine = [&] { op.NomeCompleto = op.Cognome + QLatin1Char(' ') + op.Nome; };
    if (IsNessuno(codice)) {
        fine();
        return {};
    }
    Passi p(QStringLiteral("Error LoadOperatore"));
    Database db;
    Recordset rs;
    // The query is a step of its own that runs only after a successful opening; a failure of
    // either ends in the branch below.
    const bool letto =
        p.passo([&] { return apri(db); }) &&
        p.passo([&] {
            // Should several rows share a code, the one with the lowest rowid counts.
            return rs.apriSnapshot(db, QStringLiteral("SELECT * FROM operatori WHERE ") + DoveCodice + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                                   {codice});
        });
    if (!letto) {
        if (conDiritti) SenzaDiritti(op);
        fine();
        return p.ultimo();
    }
    // A missing row is not an error: the result is a success, and only `trovato` tells the caller
    // that the code is unknown.
    if (rs.Eof()) {
        op.Cognome = codice;
        if (conDiritti) SenzaDiritti(op);
        fine();
        return {};
    }
    if (trovato) *trovato = true;
    op.Cognome = rs.testo(QStringLiteral("Cognome"));
    op.Nome = rs.testo(QStringLiteral("Nome"));
    op.Indirizzo = rs.testo(QStringLiteral("Indirizzo"));
    op.Cap = rs.testo(QStringLiteral("Cap"));
    op.Citta = rs.testo(QStringLiteral("Citta"));
    op.Provincia = rs.testo(QStringLiteral("Provincia"));
    op.Telefono = rs.testo(QStringLiteral("Telefono"));
    // The stored form only: the plain password is known at log-in, from what was typed.
    op.PasswordCodificata = rs.testo(QStringLiteral("Password"));
    if (conDiritti) {
        DecodificaAccessi(rs.testo(QStringLiteral("Accessi")), op);   // Null: nothing
        const int nessuna = rs.colonna(QStringLiteral("Nessuna"));
        if (!rs.nullo(nessuna)) {
            DecodificaNessuna(rs.testo(nessuna), op);
            // Only level 2 depends on single panels, so the second query is spared otherwise. If
            // it fails, the error is returned but the rest of the record stays filled; NumAlcune
            // is then 0, and level 2 allows no panel.
            if (std::find(op.Livello.begin(), op.Livello.end(), int16_t(2)) != op.Livello.end())
                p.passo([&] { return leggiAlcune(db, op); });
        }
    }
    fine();
    return p.ultimo();
}

Esito DatabaseOperatori::LoadAlcune(Operatore& op) const {
    Passi p(QStringLiteral("Error LoadAlcune"));
    Database db;
    op.NumAlcune = 0;
    op.Alcune.svuota();
    // The && serves as control flow and its value is dropped, since p.ultimo() already holds the
    // outcome.
    p.passo([&] { return apri(db); }) && p.passo([&] { return leggiAlcune(db, op); });
    return p.ultimo();
}

// Works on a database the caller has opened, and needs op.CodOperatore set beforehand. Entries are
// emptied before the query, so a failed one leaves none of an earlier operator.
Esito DatabaseOperatori::leggiAlcune(Database& db, Operatore& op) const {
    op.NumAlcune = 0;
    op.Alcune.svuota();
    Recordset rs;
    if (Esito e = rs.apriSnapshot(db, QStringLiteral("SELECT ServId, CodPeriferica, NORL FROM alcune WHERE ") + DoveCodice +
                                          QStringLiteral(" ORDER BY rowid"),
                                  {op.CodOperatore});
        !e.ok())
        return e;
    const int cServ = rs.colonna(QStringLiteral("ServId")), cPer = rs.colonna(QStringLiteral("CodPeriferica")),
              cNorl = rs.colonna(QStringLiteral("NORL"));
    for (; !rs.Eof(); rs.MoveNext()) {
        DirittiPeriferica d;
        if (rs.nullo(cNorl) || !numero16(rs, cServ, d.ServId) || !numero16(rs, cPer, d.CodPeriferica)) continue;
        const QString norl = rs.testo(cNorl);
        // Position k of the text is class k: "101" sets classes 0 and 2 to -1 and the others to 0,
        // including those beyond the end of the text.
        for (int k = 0; k < NumClassiComando; ++k)
            d.classe[size_t(k)] = k < norl.size() && norl.at(k) == QLatin1Char('1') ? int16_t(-1) : int16_t(0);
        op.Alcune.aggiungi(d);
    }
    // Taken from the array after the loop, so skipped rows are not counted.
    op.NumAlcune = int16_t(op.Alcune.Num());
    return {};
}

Esito DatabaseOperatori::LeggiIndice(QVector<ListaOperatori::Voce>& voci) const {
    voci.clear();
    Passi p(QStringLiteral("Error LoadListaOperatori"));
    Database db;
    Recordset rs;
    if (!p.passo([&] { return apri(db); }) ||
        !p.passo([&] {
            return rs.apriSnapshot(db, QStringLiteral("SELECT CodOperatore, Cognome, Nome, Accessi FROM operatori ORDER BY rowid"));
        }))
        return p.ultimo();
    // Column positions are looked up once, before the loop, instead of by name for each row.
    const int cCod = rs.colonna(QStringLiteral("CodOperatore")), cCog = rs.colonna(QStringLiteral("Cognome")),
              cNom = rs.colonna(QStringLiteral("Nome")), cAcc = rs.colonna(QStringLiteral("Accessi"));
    for (; !rs.Eof(); rs.MoveNext()) {
        ListaOperatori::Voce v;
        v.codice = rs.testo(cCod);
        v.testo = TestoListaOperatore(v.codice, rs.testo(cCog), rs.testo(cNom));
        const QString accessi = rs.testo(cAcc);
        // Only the first character of Accessi is needed for the index, so the record is not
        // decoded: "1..." gives -1, an empty or Null text gives 0.
        v.diritto0 = !accessi.isEmpty() && accessi.at(0) == QLatin1Char('1') ? int16_t(-1) : int16_t(0);
        voci.push_back(std::move(v));
    }
    return {};
}

Esito DatabaseOperatori::SalvaOperatore(const Operatore& op, bool nuovo) const {
    Passi p(QStringLiteral("Error SaveOperatore"));
    Database db;
    // The transaction begins before the row is looked up, so the check that it exists and the
    // writes belong together.
    if (!p.passo([&] { return apri(db); }) || !p.passo([&] { return db.iniziaTransazione(); })) return p.ultimo();
    Recordset rs;
    bool ok = p.passo([&] { return rs.apriDynaset(db, Operatori, DoveCodice, {op.CodOperatore}); });
    if (ok && !nuovo && rs.Eof()) {
        // The row went (another workstation deleted it): nothing is stored, and the save says so.
        p.errore(Esito::errore(codici::NessunRecordCorrente, QStringLiteral("operator %1 has no row").arg(op.CodOperatore)));
        ok = false;
    }
    // AddNew or Edit has to come before the fields are set, and the update after them.
    ok = ok && p.passo([&] { return nuovo ? rs.AddNew() : rs.Edit(); }) &&
         p.passo([&] {
             // The code is written on an edit too; as the lookup ignores case, this can change the
             // case of the stored letters.
             return imposta(rs, {{QStringLiteral("CodOperatore"), op.CodOperatore},
                                 {QStringLiteral("Cognome"), op.Cognome},
                                 {QStringLiteral("Nome"), op.Nome},
                                 {QStringLiteral("Indirizzo"), op.Indirizzo},
                                 {QStringLiteral("Cap"), op.Cap},
                                 {QStringLiteral("Citta"), op.Citta},
                                 {QStringLiteral("Provincia"), op.Provincia},
                                 {QStringLiteral("Telefono"), op.Telefono},
                                 {QStringLiteral("Password"), op.PasswordCodificata},
                                 {QStringLiteral("Accessi"), CodificaAccessi(op)},
                                 {QStringLiteral("Nessuna"), CodificaNessuna(op)}});
         }) &&
         p.passo([&] { return aggiorna(rs); });

    Recordset alcune;
    ok = ok && p.passo([&] { return alcune.apriDynaset(db, Alcune, DoveCodice, {op.CodOperatore}); });
    // Entries count from 1. Each pass renews `ok`, so the loop ends at the first entry that fails
    // and nothing is committed.
    for (int i = 1; ok && i <= op.NumAlcune; ++i) {
        const DirittiPeriferica* d = op.Alcune.at(i, "SaveAlcune");
        // NumAlcune larger than the array would end here: the whole save is given up rather than
        // stored with entries left out.
        if (!d) {
            p.errore(Esito::errore(9, QStringLiteral("per-panel entry %1 missing").arg(i)));
            ok = false;
            break;
        }
        // A match puts the record set on the panel's row, which Edit then changes.
        const bool esiste = alcune.FindFirst({{QStringLiteral("ServId"), int(d->ServId)}, {QStringLiteral("CodPeriferica"), int(d->CodPeriferica)}});
        ok = p.passo([&] { return esiste ? alcune.Edit() : alcune.AddNew(); }) &&
             p.passo([&] {
                 return imposta(alcune, {{QStringLiteral("CodOperatore"), op.CodOperatore},
                                         {QStringLiteral("CodPeriferica"), int(d->CodPeriferica)},
                                         {QStringLiteral("ServId"), int(d->ServId)},
                                         {QStringLiteral("NORL"), CodificaNORL(*d)}});
             }) &&
             p.passo([&] { return aggiorna(alcune); });
    }
    ok = ok && p.passo([&] { return db.confermaTransazione(); });
    // Reached after a failed commit as well as after any failed step since the transaction began.
    if (!ok) db.annullaTransazione();   // the rows of before stay
    return p.ultimo();
}

Esito DatabaseOperatori::DelOperatore(const QString& codice) const {
    Passi p(QStringLiteral("Error DelOperatore"));
    Database db;
    if (!p.passo([&] { return apri(db); }) || !p.passo([&] { return db.iniziaTransazione(); })) return p.ultimo();
    // The per-panel rows go too: an operator made later with the same code starts afresh.
    const bool ok = p.passo([&] { return db.esegui(QStringLiteral("DELETE FROM operatori WHERE ") + DoveCodice, {codice}); }) &&
                    p.passo([&] { return db.esegui(QStringLiteral("DELETE FROM alcune WHERE ") + DoveCodice, {codice}); }) &&
                    p.passo([&] { return db.confermaTransazione(); });
    // If the second delete fails, the operator's row deleted by the first one comes back.
    if (!ok) db.annullaTransazione();
    return p.ultimo();
}

} // namespace korb
