/*
 * Loads and saves panels in one database file per server, creating a missing file from the
 * template first. Reading lays defaults into a `Periferica` and then overlays the stored row, the
 * modular structure, the zones, the remote-control outputs and the change stamp. Saving puts the
 * panel's row, zones and structure into one transaction, and only after its commit hands the
 * outputs and the stamp to their own stores. Reads of single panels may share connections held in
 * `aperti_` while a block read is active; saves and whole-server loads open their own.
 */
#include "peripherals/DatabasePeriferiche.h"

#include "base/RegErrore.h"
#include "base/Routine.h"
#include "base/UpdateRecordset.h"
#include "peripherals/LetturaRighe.h"
#include "peripherals/TabellaSensori.h"
#include "peripherals/TabelleModulari.h"
#include "platform/Impostazioni.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace korb {

namespace {

using namespace lettura;

const QString Periferiche = QStringLiteral("Periferiche");

// Map columns of sector s: MappaTop/MappaLeft for sector 1, MappaTop2.. for the others.
QString mappaTop(int s) { return s == 1 ? QStringLiteral("MappaTop") : numerato("MappaTop", s); }
QString mappaLeft(int s) { return s == 1 ? QStringLiteral("MappaLeft") : numerato("MappaLeft", s); }

// A statement refused because another connection holds the file is tried again, as a
// record update is.
template <class F>
Esito conTentativi(F&& f) {
    // Only the locked-record code leads to another attempt; success or any other error returns at
    // once. There is no wait after the last attempt, and the caller gets that attempt's result.
    // `f` may therefore run up to TentativiUpdate times and must be repeatable after a refusal.
    Esito e;
    for (int tentativo = 1; tentativo <= TentativiUpdate; ++tentativo) {
        e = f();
        if (e.numero != codici::RecordBloccato || tentativo == TentativiUpdate) break;
        QThread::msleep(AttesaTraTentativiMs);
    }
    return e;
}

// Gives `temporaneo` the name `destinazione` unless that name exists; a name that another
// workstation gave meanwhile counts as done. The file appears whole or not at all.
Esito rinominaSenzaSovrascrivere(const QString& temporaneo, const QString& destinazione) {
    // The kernel checks for the target and renames in one step, so no other process can slip a
    // file in between. EEXIST means that the target is already there, which is what the caller
    // wanted; the temporary file then stays behind for the caller to remove.
    const QByteArray da = QFile::encodeName(temporaneo);
    const QByteArray a = QFile::encodeName(destinazione);
    if (::renameat2(AT_FDCWD, da.constData(), AT_FDCWD, a.constData(), RENAME_NOREPLACE) == 0 || errno == EEXIST) return {};
    // These three codes say that the kernel or the file system lacks the no-replace flag, so the
    // hard link is tried. Any other code is a real failure and is reported with the system's text.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return Esito::errore(codici::ErroreIO, QStringLiteral("cannot create %1: %2").arg(destinazione, QString::fromLocal8Bit(strerror(errno))));
    // File systems without the no-replace rename: a hard link never replaces either.
    if (::link(da.constData(), a.constData()) == 0 || errno == EEXIST) return {};
    // After a successful link the file has two names; creaDaModello removes the temporary one.
    return Esito::errore(codici::ErroreIO, QStringLiteral("cannot create %1: %2").arg(destinazione, QString::fromLocal8Bit(strerror(errno))));
}

} // namespace

// `modifiche_` is built from the member PercorsoDb_, not from the parameter, which has been moved
// from by then. This relies on PercorsoDb_ being declared before `modifiche_` in the class.
DatabasePeriferiche::DatabasePeriferiche(QString PercorsoDb, int16_t ServId, const Impostazioni& impostazioni,
                                         const Orologio& orologio)
    : PercorsoDb_(std::move(PercorsoDb)), ServId_(ServId), impostazioni_(impostazioni), modifiche_(PercorsoDb_, orologio) {}

// Describes the table column by column, using the same name helpers as ReadPeriferica and
// SavePeriferica. A column added here has to be added to both of them too, or it will be neither
// filled nor read.
SchemaTabella DatabasePeriferiche::SchemaPeriferiche() {
    SchemaTabella t{Periferiche, {}, {}};
    auto intero = [&](const QString& c) { t.campi << SchemaCampo(c, TipoCampo::Intero); };
    auto testo = [&](const QString& c) { t.campi << SchemaCampo(c, TipoCampo::Testo); };
    auto reale = [&](const QString& c) { t.campi << SchemaCampo(c, TipoCampo::Reale); };
    intero(QStringLiteral("codPeriferica"));
    testo(QStringLiteral("descrizione"));
    testo(QStringLiteral("breve"));
    testo(QStringLiteral("locazione"));
    testo(QStringLiteral("coduso"));
    intero(QStringLiteral("tipo"));
    intero(QStringLiteral("AbilitaReleCentrale1"));
    intero(QStringLiteral("AbilitaReleCentrale2"));
    intero(QStringLiteral("Telecomandi"));
    for (int i = 1; i <= NumAusiliari; ++i) testo(numerato("Ausiliare", i));
    testo(QStringLiteral("note"));
    for (int s = 1; s <= NumSettori; ++s) testo(numerato("coduso", s));
    for (int s = 1; s <= NumSettori; ++s) testo(numerato("Settore", s));
    for (int s = 1; s <= NumSettori; ++s) intero(numerato("Attivo", s));
    for (int s = 1; s <= NumSettori; ++s) testo(numerato("Note", s));
    // Sector 1 has the unnumbered pair, so the numbered map columns begin at 2.
    reale(QStringLiteral("MappaTop"));
    reale(QStringLiteral("MappaLeft"));
    for (int s = 2; s <= NumSettori; ++s) reale(mappaTop(s));
    for (int s = 2; s <= NumSettori; ++s) reale(mappaLeft(s));
    // No key on codPeriferica: a single INTEGER key would become the rowid, and table order
    // (the order panels were added) would turn into the order of their numbers. A plain index
    // finds a panel's row without reading the whole table.
    t.indici << SchemaIndice{QStringLiteral("Periferiche_codPeriferica"), {QStringLiteral("codPeriferica")}};
    return t;
}

Schema DatabasePeriferiche::schema() {
    return Schema{{SchemaPeriferiche(), SchemaSensori(), SchemaSlot(), SchemaLinee(), SchemaZone()}};
}

// Server 7 gives DBKorb07.mdb; 0, -3 and 120 all give DBKorb01.mdb. A caller for whom another
// server's file would be wrong must check the range itself.
QString DatabasePeriferiche::NomeFileServer(int16_t n) {
    if (n < 1 || n > 99) n = 1;
    return QString::asprintf("DBKorb%02d.mdb", int(n));
}

// The path is returned even when the copy could not be made, so it can name a file that does not
// exist; the callers learn of it from their own open.
QString DatabasePeriferiche::GetPathDBServer(int16_t n) {
    const QString percorso = TrovaFile(PercorsoDb_, NomeFileServer(n));
    if (!QFileInfo::exists(percorso)) creaDaModello(percorso);
    return percorso;
}

Esito DatabasePeriferiche::creaDaModello(const QString& destinazione) {
    const QString modello = TrovaFile(PercorsoDb_, NomeModello);
    if (!QFileInfo::exists(modello))
        return Esito::errore(codici::FileNonTrovato, QStringLiteral("file not found: %1").arg(modello));
    // The copy is made under a name of its own and then given its name, so that another
    // workstation never opens a half-written file.
    static std::atomic<int> contatore{0};
    // For example DBKorb03.mdb.nuovo-4711-1: the process id separates processes, and the counter,
    // shared by all instances, separates copies within one process. The file lies beside its
    // destination because neither a rename nor a hard link can cross file systems.
    const QString temporaneo = destinazione + QStringLiteral(".nuovo-%1-%2").arg(QCoreApplication::applicationPid()).arg(++contatore);
    Esito e = copiaDatabase(modello, temporaneo);
    if (e.ok()) e = rinominaSenzaSovrascrivere(temporaneo, destinazione);
    // Needed after a failed copy, after the hard link and when the destination already existed;
    // after a real rename there is nothing left under this name.
    QFile::remove(temporaneo);
    return e;
}

// Counts the block reads in progress, so that they can nest: with two alive, the end of the inner
// one brings the count from 2 to 1 and the connections stay. They are dropped at 0, and the count
// cannot go below it. The stamp file is told of each change in the same way.
void DatabasePeriferiche::tieni(bool si) {
    tenuto_ = std::max(tenuto_ + (si ? 1 : -1), 0);
    modifiche_.TieniAperto(si);
    if (tenuto_ == 0) aperti_.clear();
}

// Returns a connection owned either by `aperti_` or by the caller's `locale`, so the pointer must
// not outlive the block read or that local. Null means that the open failed, with the reason in
// `esito`. When a held connection is reused `esito` is not touched, so the caller has to pass it
// in as a success.
Database* DatabasePeriferiche::daLeggere(int16_t n, Database& locale, Esito& esito) {
    static const Schema s = schema();
    const QString percorso = GetPathDBServer(n);
    if (tenuto_ > 0)
        if (const auto it = aperti_.find(percorso); it != aperti_.end() && it->second.aperto()) return &it->second;
    // A map entry whose open failed stays in the map unopened; the check above passes over it and
    // the next read tries again. Adding other servers does not move existing entries, so pointers
    // already given out remain valid.
    Database& db = tenuto_ > 0 ? aperti_[percorso] : locale;
    esito = db.apri(percorso, Durata::CartellaDati, &s);
    return esito.ok() ? &db : nullptr;
}

bool DatabasePeriferiche::LoadPeriferica(int16_t ServId, int16_t CodPeriferica, Periferica& P) {
    bool trovata = false;
    {
        // The inner block ends the recordset and a local connection before the stamp is read from
        // the other file. `locale` is declared before `rs`, so the recordset goes first.
        Passi p(QStringLiteral("errore LoadPeriferica"));
        Database locale;
        Database* db = nullptr;
        Recordset rs;
        if (p.passo([&] {
                Esito e;
                db = daLeggere(ServId, locale, e);
                return e;
            }))
            p.passo([&] {
                return rs.apriSnapshot(*db, QStringLiteral("SELECT * FROM Periferiche WHERE codperiferica = ? ORDER BY rowid"),
                                       {CodPeriferica});
            });
        // Defaults are set whether or not the query worked, so P is complete even when the result
        // is false. They must come before ReadPeriferica, which leaves Null columns as it finds
        // them.
        clearperiferica(ServId, CodPeriferica, P, impostazioni_);
        // An open recordset also implies that `db` is not null, which makes the dereference below
        // valid.
        trovata = rs.aperto() && rs.FindFirst({{QStringLiteral("codperiferica"), CodPeriferica}});
        if (trovata) ReadPeriferica(*db, rs, P);
    }
    modifiche_.LoadModificaPeriferica(ServId, CodPeriferica, P);
    return trovata;
}

// Overlays one stored row on the defaults in P: the getters receive the present value as their
// fallback, and values that need converting are tested for Null first. The panel number is not
// read from the row, so P.CodPeriferica must be set beforehand; the slots, lines and zones are
// looked up by it.
void DatabasePeriferiche::ReadPeriferica(Database& db, const Recordset& rs, Periferica& P) {
    Passi p(QStringLiteral("errore ReadPeriferica"));
    p.passo([&] {
        P.Descrizione = rs.testo(QStringLiteral("descrizione"), P.Descrizione);
        if (!nullo(rs, QStringLiteral("breve"))) P.Breve = senzaBlank(rs.testo(QStringLiteral("breve")));
        P.Locazione = rs.testo(QStringLiteral("locazione"), P.Locazione);
        P.Telecomandi = rs.intero(QStringLiteral("Telecomandi"), P.Telecomandi);
        for (int i = 1; i <= NumAusiliari; ++i)
            if (!nullo(rs, numerato("Ausiliare", i))) DecodificaAusiliare(rs.testo(numerato("Ausiliare", i)), P, i);
        P.Note = rs.testo(QStringLiteral("note"), P.Note);
        P.CodUso = rs.testo(QStringLiteral("coduso"), P.CodUso);
        if (!nullo(rs, QStringLiteral("tipo"))) {
            P.Tipo = rs.intero(QStringLiteral("tipo"), P.Tipo);
            // Entry 0 is worked out from the type and has no columns; the loop over the stored
            // sectors starts at 1 and leaves it alone. The slot count also follows from the type,
            // and both are set before the modular structure is loaded.
            P.Settore[0].Attivo = IsCentraleASettori(P.Tipo) ? 0 : -1;
            P.NumSlot = GetNumSlot(P.Tipo);
        }
        for (int s = 1; s <= NumSettori; ++s) {
            korb::Settore& S = P.Settore[size_t(s)];
            S.CodUso = rs.testo(numerato("coduso", s), S.CodUso);
            S.Descrizione = rs.testo(numerato("Settore", s), S.Descrizione);
            S.Attivo = rs.intero(numerato("Attivo", s), S.Attivo);
            S.Note = rs.testo(numerato("Note", s), S.Note);
            S.MappaTop = float(rs.reale(mappaTop(s), S.MappaTop));
            S.MappaLeft = float(rs.reale(mappaLeft(s), S.MappaLeft));
        }
        // The panel's own place is kept in sector 1's columns.
        P.MappaTop = P.Settore[1].MappaTop;
        P.MappaLeft = P.Settore[1].MappaLeft;
    });
    if (IsTalvane(P.Tipo)) LoadStrutturaModulare(db, P.CodPeriferica, P);
    p.passo([&] {
        // Flags are brought to -1 for yes and 0 for no, the same two values that SavePeriferica
        // writes.
        if (!nullo(rs, QStringLiteral("AbilitaReleCentrale1")))
            P.AbilitaReleCentrale1 = rs.siNo(QStringLiteral("AbilitaReleCentrale1")) ? -1 : 0;
        if (!nullo(rs, QStringLiteral("AbilitaReleCentrale2")))
            P.AbilitaReleCentrale2 = rs.siNo(QStringLiteral("AbilitaReleCentrale2")) ? -1 : 0;
    });
    LoadSensori(db, P.CodPeriferica, P);
    // The outputs come last, when P already holds its type, structure and zones. Without a service
    // this part is skipped.
    if (telecomandi_) {
        p.passo([&] { telecomandi_->LoadListaTelecom(P); });
        p.passo([&] { telecomandi_->LoadAutoTelecom(P); });
    }
}

void DatabasePeriferiche::LoadStrutturaModulare(Database& db, int16_t CodPeriferica, Periferica& P) {
    LoadSlots(db, CodPeriferica, P);
    LoadLinee(db, CodPeriferica, P);
    LoadZone(db, CodPeriferica, P);
}

// Opens the server's file and the stamp file once for the whole list, without using the held
// connections. If the panels cannot be read, the list stays as it was; entries already in it are
// kept in every case, so calls for several servers add up.
void DatabasePeriferiche::LoadPerifericheServer(int16_t ServId, TabellaUno<Periferica>& ListaTotalePeriferiche) {
    if (ServId <= 0) return;
    static const Schema s = schema();
    static const Schema sm = ModifichePeriferiche::schema();
    Database db;
    Recordset rs;
    if (!db.apri(GetPathDBServer(ServId), Durata::CartellaDati, &s).ok()) return;
    if (!rs.apriSnapshot(db, QStringLiteral("SELECT * FROM Periferiche ORDER BY rowid")).ok()) return;
    // Without a readable Modifica.mdb the panels keep the default stamp.
    Database dbModifiche;
    Recordset rsModifiche;
    if (dbModifiche.apri(modifiche_.percorsoFile(), Durata::CartellaDati, &sm).ok())
        rsModifiche.apriSnapshot(dbModifiche, QStringLiteral("SELECT * FROM Periferiche WHERE ServId = ? ORDER BY rowid"), {ServId});
    // One snapshot with all of the server's stamps serves every panel in this loop, instead of one
    // query per panel. A Null panel number is taken as 0.
    for (; !rs.Eof(); rs.MoveNext()) {
        Periferica P;
        const int16_t codice = rs.intero(QStringLiteral("codperiferica"), 0);
        clearperiferica(ServId, codice, P, impostazioni_);
        ReadPeriferica(db, rs, P);
        if (rsModifiche.aperto()) ModifichePeriferiche::ReadModificaPeriferica(rsModifiche, ServId, codice, P);
        ListaTotalePeriferiche.aggiungi(std::move(P));
    }
}

// Works in two stages. The first puts the row, zones and structure into the server's file under
// one transaction, and any failure there returns with nothing stored. The second, after the
// commit, writes the outputs and the stamp; a failure there is reported but undoes nothing.
// Callers should therefore look at `pannelloSalvato` as well as at `esito`.
SalvataggioPeriferica DatabasePeriferiche::SavePeriferica(const Periferica& P) {
    static const Schema s = schema();
    SalvataggioPeriferica risultato;
    Passi p(QStringLiteral("error SavePeriferica"));
    Database db;
    if (!p.passo([&] { return db.apri(GetPathDBServer(P.ServId), Durata::CartellaDati, &s); }) ||
        !p.passo([&] { return conTentativi([&] { return db.iniziaTransazione(); }); })) {
        risultato.esito = p.ultimo();
        return risultato;
    }

    Recordset rs;
    p.passo([&] { return rs.apriDynaset(db, Periferiche, QStringLiteral("codperiferica = ?"), {P.CodPeriferica}); });
    const bool trovato = rs.aperto() && rs.RecordCount() > 0 && rs.FindFirst({{QStringLiteral("codperiferica"), P.CodPeriferica}});
    // Set before anything is written, so it tells which way was chosen, not that the row was
    // stored.
    risultato.aggiunta = trovato ? 0 : -1;
    if (p.passo([&] { return trovato ? rs.Edit() : rs.AddNew(); })) {
        // Each column is a step of its own: a refused value is recorded and the others are still
        // tried, but the row is not updated once any step has failed.
        auto poni = [&](const QString& campo, const QVariant& v) { p.passo([&] { return rs.imposta(campo, v); }); };
        poni(QStringLiteral("codPeriferica"), P.CodPeriferica);
        poni(QStringLiteral("descrizione"), P.Descrizione);
        poni(QStringLiteral("breve"), P.Breve);
        poni(QStringLiteral("locazione"), P.Locazione);
        poni(QStringLiteral("coduso"), P.CodUso);
        poni(QStringLiteral("tipo"), P.Tipo);
        // Any value other than 0 is stored as -1.
        poni(QStringLiteral("AbilitaReleCentrale1"), P.AbilitaReleCentrale1 ? -1 : 0);
        poni(QStringLiteral("AbilitaReleCentrale2"), P.AbilitaReleCentrale2 ? -1 : 0);
        poni(QStringLiteral("Telecomandi"), P.Telecomandi);
        for (int i = 1; i <= NumAusiliari; ++i) poni(numerato("Ausiliare", i), CodificaAusiliare(P, i));
        poni(QStringLiteral("note"), P.Note);
        for (int s = 1; s <= NumSettori; ++s) poni(numerato("coduso", s), P.Settore[size_t(s)].CodUso);
        for (int s = 1; s <= NumSettori; ++s) poni(numerato("Settore", s), P.Settore[size_t(s)].Descrizione);
        for (int s = 1; s <= NumSettori; ++s) poni(numerato("Attivo", s), P.Settore[size_t(s)].Attivo);
        for (int s = 1; s <= NumSettori; ++s) poni(numerato("Note", s), P.Settore[size_t(s)].Note);
        for (int s = 1; s <= NumSettori; ++s) {
            poni(mappaTop(s), double(P.Settore[size_t(s)].MappaTop));
            poni(mappaLeft(s), double(P.Settore[size_t(s)].MappaLeft));
        }
        // A panel without sectors keeps its own place in sector 1's columns.
        if (!IsCentraleASettori(P.Tipo)) {
            // Must follow the sector loop, which has just put sector 1's place into these same two
            // columns. If P.MappaTop is 120 and sector 1 holds 0, the column ends up as 120; in
            // the other order the panel's place would be lost.
            poni(QStringLiteral("MappaTop"), double(P.MappaTop));
            poni(QStringLiteral("MappaLeft"), double(P.MappaLeft));
        }
        if (!p.fallito()) p.passo([&] { return UpdateRecordset(rs); });
    }
    rs.chiudi();

    const int16_t cod = P.CodPeriferica;
    // The address 0, 0, 0 for slot, line and module marks the zones of the panel itself. With a
    // count of 0 neither call is made.
    if (P.NumSensori > 0) {
        p.passo([&] { return DelSensori(db, cod, P.Sensori, P.NumSensori, 0, 0, 0); });
        p.passo([&] { return SaveSensori(db, cod, P.Sensori, P.NumSensori, 0, 0, 0); });
    }
    if (IsTalvane(P.Tipo)) {
        p.passo([&] { return SaveSlots(db, P); });
        p.passo([&] { return SaveLinee(db, P); });
        p.passo([&] { return SaveZone(db, P); });
        // The count is held to 0..MaxSlot so that a wrong NumSlot cannot index past the slot
        // table.
        for (int sl = 1; sl <= std::clamp<int>(P.NumSlot, 0, MaxSlot); ++sl) {
            const korb::Slot& S = P.Slot[size_t(sl)];
            if (S.Tipo == SlotLineeDirette) {
                p.passo([&] { return SaveSensori(db, cod, S.SensoriDiretti, NumSensoriDiretti, int16_t(sl), 0, 0); });
            } else if (S.Tipo == SlotLinee) {
                for (int l = 1; l <= NumLineeSlot; ++l)
                    for (int m = 1; m <= NumModuliLinea; ++m) {
                        const ModuloLinea& M = S.LineaSlot[size_t(l)].ModuloLinea[size_t(m)];
                        // A module without zones is passed over, for the deletion as well as for
                        // the writing.
                        if (M.NumSensori < 1) continue;
                        p.passo([&] { return DelSensori(db, cod, M.Sensori, M.NumSensori, int16_t(sl), int16_t(l), int16_t(m)); });
                        p.passo([&] { return SaveSensori(db, cod, M.Sensori, M.NumSensori, int16_t(sl), int16_t(l), int16_t(m)); });
                    }
            }
        }
    }

    // All rows of the panel or none.
    if (!p.fallito()) p.passo([&] { return conTentativi([&] { return db.confermaTransazione(); }); });
    // Covers both a failed step, where no commit was attempted, and a commit still refused after
    // its retries.
    if (p.fallito()) db.annullaTransazione();
    db.chiudi();
    if (p.fallito()) {
        risultato.esito = p.ultimo();
        return risultato;
    }

    // `p` holds no failure at this point, so whatever it reports from here on concerns only the
    // outputs or the stamp.
    risultato.pannelloSalvato = true;

    if (telecomandi_) {
        p.passo([&] { return telecomandi_->SaveTelecom(P); });
        p.passo([&] { return telecomandi_->SaveAutoTelecom(P); });
    }
    // Tried even if the outputs failed. ScriviTimbro reports only yes or no, so an error is made
    // here to bring the failure into the result: `pannelloSalvato` is then true, `timbroSalvato`
    // false and ok() false.
    risultato.timbroSalvato = modifiche_.ScriviTimbro(P.ServId, P.CodPeriferica, P.UltimaModifica);
    if (!risultato.timbroSalvato)
        p.errore(Esito::errore(-1, QStringLiteral("panel %1-%2 stored, its change stamp not stored in %3")
                                       .arg(P.ServId).arg(P.CodPeriferica).arg(ModifichePeriferiche::NomeFile)));
    if (telecomandi_) p.passo([&] { telecomandi_->CreaIndiceAutoTelecom(); });
    risultato.esito = p.fallito() ? p.ultimo() : Esito{};
    return risultato;
}

// Writes a single zone without touching the panel's row or its stamp. The zone number comes before
// slot, line and module in the parameters but last in the selection, so the order needs care when
// either is changed.
bool DatabasePeriferiche::SaveSensore(int16_t ServId, int16_t CodPeriferica, int16_t numero, int16_t slot, int16_t linea,
                                      int16_t modulo, const Sensore& S) {
    static const Schema s = schema();
    Passi p(QStringLiteral("error SaveSensore"));
    Database db;
    Recordset rs;
    if (!p.passo([&] { return db.apri(GetPathDBServer(ServId), Durata::CartellaDati, &s); })) return false;
    if (!p.passo([&] {
            return rs.apriDynaset(db, QStringLiteral("Sensori"),
                                  QStringLiteral("CodPeriferica = ? AND Slot = ? AND Linea = ? AND Modulo = ? AND NumSensore = ?"),
                                  {CodPeriferica, slot, linea, modulo, numero});
        }))
        return false;
    // The selection holds the zone's stored row, or nothing when this address and number are new;
    // ScriviSensore receives it in either case along with the full key.
    return ScriviSensore(rs, CodPeriferica, numero, slot, linea, modulo, S).ok();
}

} // namespace korb
