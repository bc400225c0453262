/*
 * Loads and saves the relay cards, the settings of their relays and the relays' automatic rules in
 * an SQLite file. LoadListaRelvo has to run first, because the other loads and the two saves find
 * their card by its position in the shared card table and take the idrelvo of the rows from it.
 * Each operation opens its own database and runs its steps through a Passi object, going on only
 * while they succeed. The saves and the deletion return the last result, while the loads only fill
 * the table.
 */
#include "devices/DatabaseRelay.h"

#include "base/RegErrore.h"
#include "devices/LetturaDispositivi.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QDir>
#include <QList>

namespace korb {

namespace {

SchemaCampo intero(const char* nome) { return SchemaCampo(QString::fromLatin1(nome), TipoCampo::Intero, 0); }
SchemaCampo testo(const char* nome) { return SchemaCampo(QString::fromLatin1(nome), TipoCampo::Testo); }

const QString TestoListaRelay = QStringLiteral("Error loading relay list");

// SQLite leaves rowid out of *, so it is selected by itself under the name in ColonnaRiga. The
// table and the condition go into the text as they are, so pass literals here and bind values
// through the ? marks.
QString riga(const char* tabella, const char* dove) {
    return QStringLiteral("SELECT rowid AS %1, * FROM %2 WHERE %3 ORDER BY rowid")
        .arg(LetturaDispositivi::ColonnaRiga, QLatin1String(tabella), QLatin1String(dove));
}

} // namespace

Schema DatabaseRelay::schema() {
    const SchemaTabella relvo{QStringLiteral("Relvo"),
                              {intero("idrelvo"), intero("Tipo"), testo("AddrLed"), intero("Irq"), intero("Card_Index")},
                              {}};
    const SchemaTabella relays{
        QStringLiteral("Relays"),
        {intero("idrelvo"), intero("NumRelay"), intero("abilitato"), intero("TLed"), SchemaCampo(QStringLiteral("SLed"), TipoCampo::Intero, 10),
         intero("BLed"), SchemaCampo(QStringLiteral("FLed"), TipoCampo::Intero, -1), intero("DisAuto"), testo("Descrizione")},
        {QStringLiteral("idrelvo"), QStringLiteral("NumRelay")}};
    // ServId has no default: the rows of an older file get Null, read as the own server.
    const SchemaTabella relay{QStringLiteral("Relay"),
                              {intero("idrelvo"), intero("NumRelay"), intero("TipoEvento"),
                               SchemaCampo(QStringLiteral("ServId"), TipoCampo::Intero), intero("CodPeriferica"),
                               intero("Settore"), intero("NumSensore")},
                              {},
                              {{QStringLiteral("Relay_relay"), {QStringLiteral("idrelvo"), QStringLiteral("NumRelay")}}}};
    return Schema{{relvo, relays, relay}};
}

Esito DatabaseRelay::apri(Database& db) const {
    // Built on the first open and then shared by every DatabaseRelay, since the schema depends on
    // no instance data.
    static const Schema s = schema();
    return db.apri(QDir(percorso_).filePath(NomeFile), Durata::CartellaConfigurazione, &s);
}

void DatabaseRelay::LoadListaRelvo() {
    Passi p(TestoListaRelay);
    TabellaUno<SchedaIO>& L = schede_.ListaSchedeIO;
    // The relays and rules loaded into the old cards go too, so LoadRelays and LoadAutoRelay must
    // run again for each card after this.
    L.svuota();
    Database db;
    Recordset rs;
    if (!p.passo([&] { return apri(db); }) ||
        !p.passo([&] {
            return rs.apriSnapshot(db, QStringLiteral("SELECT rowid AS %1, * FROM Relvo ORDER BY rowid").arg(LetturaDispositivi::ColonnaRiga));
        }))
        return;
    // Cards are addressed by an int16_t position elsewhere, so rows beyond 32767 cards are not
    // read.
    for (; !rs.Eof() && L.Num() < INT16_MAX; rs.MoveNext()) {
        LetturaDispositivi r(rs, p, NomeFile, QStringLiteral("Relvo"));
        SchedaIO S;
        S.idrelvo = r.intero("idrelvo");
        S.Tipo = r.intero("Tipo");
        S.NumPunti = NumPuntiTipo(S.Tipo);
        // A card of a type without points is still added below, so the cards after it keep the
        // position given by their row.
        if (S.NumPunti > 0) {
            S.AddrLed = r.testo("AddrLed").value_or(QString());
            S.Irq = r.lungo("Irq");
            S.Card_Index = r.lungo("Card_Index");
            ClearPuntiRelay(S);
        }
        L.aggiungi(std::move(S));
    }
}

void DatabaseRelay::LoadRelays(int16_t scheda) {
    Passi p(TestoListaRelay);
    SchedaIO* S = schede_.ListaSchedeIO.at(scheda, "LoadRelays");
    if (!S) return;
    // Done before the file is opened: a relay without a row, or a whole card whose file fails to
    // open, is left with the defaults.
    ClearPuntiRelay(*S);
    Database db;
    Recordset rs;
    if (!p.passo([&] { return apri(db); }) || !p.passo([&] { return rs.apriSnapshot(db, riga("Relays", "idrelvo = ?"), {S->idrelvo}); }))
        return;
    for (; !rs.Eof(); rs.MoveNext()) {
        LetturaDispositivi r(rs, p, NomeFile, QStringLiteral("Relays"));
        const int16_t n = r.intero("NumRelay");
        if (n < 1 || n > S->NumPunti) continue;   // beyond the card's points
        PuntoRelay& P = S->Punti[n];
        // A fresh point, whose values serve as the fallback for each column read below.
        const PuntoRelay d;
        P.abilitato = r.siNo("abilitato", d.abilitato);
        P.TLed = r.siNo("TLed", d.TLed);
        P.SLed = r.lungo("SLed", d.SLed);
        P.BLed = r.siNo("BLed", d.BLed);
        P.FLed = r.siNo("FLed", d.FLed);
        P.DisAuto = r.siNo("DisAuto", d.DisAuto);
        P.Descrizione = r.testo("Descrizione").value_or(NomeRelay(n));
    }
}

void DatabaseRelay::LoadAutoRelay(int16_t scheda) {
    Passi p(QStringLiteral("Error loading automatico list"));
    SchedaIO* S = schede_.ListaSchedeIO.at(scheda, "LoadAutoRelay");
    if (!S) return;
    // Emptied before the file is opened, so a failed load leaves the card without rules instead of
    // with the earlier ones.
    for (PuntoRelay& P : S->Punti) {
        P.NumRegole = 0;
        P.Regole.svuota();
    }
    Database db;
    Recordset rs;
    // One read per card: in table order, each row goes to its relay's list.
    if (!p.passo([&] { return apri(db); }) || !p.passo([&] { return rs.apriSnapshot(db, riga("Relay", "idrelvo = ?"), {S->idrelvo}); }))
        return;
    for (; !rs.Eof(); rs.MoveNext()) {
        LetturaDispositivi r(rs, p, NomeFile, QStringLiteral("Relay"));
        const int16_t n = r.intero("NumRelay");
        if (n < 1 || n > S->NumPunti) continue;
        PuntoRelay& P = S->Punti[n];
        // NumRegole is an int16_t and could not count rule 32768. The row is passed over and the
        // loop goes on, because later rows may belong to other relays of the card.
        if (P.NumRegole == INT16_MAX) continue;
        RegolaAuto R;
        R.TipoEvento = r.intero("TipoEvento");
        // Only Null is replaced here. A stored 0 stays 0, which IndicizzaRegola also accepts as
        // the own server.
        R.ServId = r.nullo("ServId") ? ServIdProprio : r.intero("ServId");
        R.CodPeriferica = r.intero("CodPeriferica");
        R.Settore = r.intero("Settore");
        R.NumSensore = r.intero("NumSensore");
        // The list counts from 1, so the position of the new rule is also the number of rules: the
        // third one added gives 3.
        P.NumRegole = int16_t(P.Regole.aggiungi(R));
    }
}

Esito DatabaseRelay::SaveRelay(int16_t scheda, int16_t relay) {
    Passi p(QStringLiteral("Error save relay "));
    const SchedaIO* S = schede_.ListaSchedeIO.at(scheda, "SaveRelay");
    const PuntoRelay* P = S ? S->Punti.at(relay, "SaveRelay") : nullptr;
    if (!P) {
        p.annulla();
        return Esito::errore(9, QStringLiteral("SaveRelay: no relay %1 of card %2").arg(relay).arg(scheda));
    }
    Database db;
    Recordset rs;
    // Each step runs only if the one before succeeded. The query on card and relay decides the
    // last one: no row found means a new row, otherwise the existing row is edited, so repeated
    // saves do not pile up rows.
    if (p.passo([&] { return apri(db); }) &&
        p.passo([&] { return rs.apriDynaset(db, QStringLiteral("Relays"), QStringLiteral("idrelvo = ? AND NumRelay = ?"), {S->idrelvo, relay}); }) &&
        p.passo([&] { return rs.Eof() ? rs.AddNew() : rs.Edit(); })) {
        const Campi campi{{QStringLiteral("idrelvo"), S->idrelvo},     {QStringLiteral("NumRelay"), relay},
                          {QStringLiteral("abilitato"), P->abilitato}, {QStringLiteral("TLed"), P->TLed},
                          {QStringLiteral("SLed"), P->SLed},           {QStringLiteral("BLed"), P->BLed},
                          {QStringLiteral("FLed"), P->FLed},           {QStringLiteral("DisAuto"), P->DisAuto},
                          {QStringLiteral("Descrizione"), P->Descrizione}};
        bool impostati = true;
        // The step stands before && impostati, so every field is tried even after one has failed.
        // A single failure is still enough to give up the whole row below.
        for (const auto& [campo, valore] : campi) impostati = p.passo([&] { return rs.imposta(campo, valore); }) && impostati;
        if (impostati)
            p.passo([&] { return rs.Update(); });
        else
            rs.CancelUpdate();
    }
    return p.ultimo();
}

Esito DatabaseRelay::SaveAutoRelay(int16_t scheda, int16_t relay) {
    Passi p(QStringLiteral("Error save automatico list"));
    const SchedaIO* S = schede_.ListaSchedeIO.at(scheda, "SaveAutoRelay");
    const PuntoRelay* P = S ? S->Punti.at(relay, "SaveAutoRelay") : nullptr;
    if (!P) {
        p.annulla();
        return Esito::errore(9, QStringLiteral("SaveAutoRelay: no relay %1 of card %2").arg(relay).arg(scheda));
    }
    Database db;
    // Without a transaction nothing may be deleted, so a failure here returns before the old rules
    // are touched.
    if (!p.passo([&] { return apri(db); }) || !p.passo([&] { return db.iniziaTransazione(); })) return p.ultimo();
    // The old rows go first and the rules are inserted again in list order. The load sorts by
    // rowid, so it reads them back in that same order.
    bool riuscito = p.passo([&] {
        return db.esegui(QStringLiteral("DELETE FROM Relay WHERE idrelvo = ? AND NumRelay = ?"), {S->idrelvo, relay});
    });
    // The loop is bounded by both the count and the real length of the list, so a count that is
    // too high does not read past the end. The first failed step ends it.
    for (int i = 1; riuscito && i <= P->NumRegole && i <= P->Regole.Num(); ++i) {
        const RegolaAuto& R = P->Regole[i];
        if (R.TipoEvento == -1) continue;   // deleted in the editor
        // A rule with ServId 0 is stored under ServIdProprio, so a saved row names its server
        // outright and does not depend on how 0 or Null is read.
        riuscito = p.passo([&] {
            return db.esegui(QStringLiteral("INSERT INTO Relay (idrelvo, NumRelay, TipoEvento, ServId, CodPeriferica, Settore, "
                                            "NumSensore) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                             {S->idrelvo, relay, R.TipoEvento, R.ServId ? R.ServId : ServIdProprio, R.CodPeriferica,
                              R.Settore, R.NumSensore});
        });
    }
    // All of the relay's rules or none: a failure leaves the rows it had.
    if (riuscito)
        p.passo([&] { return db.confermaTransazione(); });
    else
        db.annullaTransazione();
    return p.ultimo();
}

Esito DatabaseRelay::DelRegolePeriferica(int16_t ServId, int16_t CodPeriferica) {
    Passi p(QStringLiteral("Error DelPeriferica"));
    Database db;
    if (p.passo([&] { return apri(db); }))
        p.passo([&] {
            // ServId is bound twice: once for the rows that name it, once to test whether it is
            // the own server, whose rows may hold Null. With ServIdProprio 2, deleting panel 7 of
            // server 2 removes the rows (2, 7) and (Null, 7); deleting panel 7 of server 3 removes
            // only (3, 7). Being one statement, it needs no transaction around it.
            return db.esegui(QStringLiteral("DELETE FROM Relay WHERE CodPeriferica = ? AND (ServId = ? OR (ServId IS NULL AND ? = ?))"),
                             {CodPeriferica, ServId, ServId, ServIdProprio});
        });
    return p.ultimo();
}

} // namespace korb
