/*
 * Loads the line table, the stations and the workstation's identity from the links database into
 * `Seriali` and `WKS`, writes bindings and event filters back, and composes the texts that name
 * them. Data flows one way at start-up: WKS first, because lines and stations copy its IdHi and
 * IdLo, then the lines, then the stations appended to them, and last the fixed stations. The
 * database routines open their own Database through ApriLinks and run their steps through a Passi
 * object, with && chains so that a failed step keeps the later ones from running. The description
 * methods read only the tables in memory.
 */
#include "lines/ConfigurazioneLinee.h"

#include "base/RegErrore.h"
#include "base/Routine.h"
#include "base/UpdateRecordset.h"
#include "lines/LetturaLinks.h"
#include "lines/SchemaLinks.h"
#include "platform/Impostazioni.h"
#include "platform/Recordset.h"

#include <algorithm>
#include <limits>

namespace korb {

namespace {

constexpr int32_t ErroreIndice = 9;          // a line or station that does not exist
constexpr int32_t ErroreDuplicato = 457;     // an identifier used twice

// Format "00", "000": at least `cifre` digits, a minus sign before them.
QString Cifre(int valore, int cifre) {
    // Short numbers are padded and long ones are not cut: with 2 digits, 7 gives "07", 123 gives
    // "123" and -5 gives "-05". The sign is added after the padding, so it does not count as a
    // digit.
    const QString s = QString::number(std::abs(valore)).rightJustified(cifre, QLatin1Char('0'));
    return valore < 0 ? QLatin1Char('-') + s : s;
}

QString TestoIP(const std::array<int16_t, 4>& parti) {
    return QStringLiteral("%1.%2.%3.%4").arg(parti[0]).arg(parti[1]).arg(parti[2]).arg(parti[3]);
}

// "\" read as "/", and a trailing "/" when the folder is not empty.
QString Cartella(QString testo) {
    testo = testo.trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Empty text must stay empty: with a slash added it would name the root folder instead of no
    // folder.
    if (!testo.isEmpty() && !testo.endsWith(QLatin1Char('/'))) testo += QLatin1Char('/');
    return testo;
}

// Numbered columns are read in a loop with this: "MA" and 0 give "MA0".
QString Campo(const char* nome, int n) { return QString::fromLatin1(nome) + QString::number(n); }

} // namespace

// Builds a new station, moves the kept fields into it, then replaces S as a whole. A field added
// to Schedino is therefore reset unless it is also carried over here. The link is moved, not
// recreated, so it stays alive through the reset. The list gets one entry while numPerTerminale is
// 0, which means that this entry is not in use.
void ClearSchedino(Schedino& S) {
    Schedino nuovo;
    nuovo.listaPerTerminale.ridimensiona(1);
    nuovo.operatoreLoggato = S.operatoreLoggato;
    nuovo.codOperatore = std::move(S.codOperatore);
    nuovo.pwdOperatore = std::move(S.pwdOperatore);
    nuovo.livello = S.livello;
    nuovo.conferma = S.conferma;
    nuovo.MK = std::move(S.MK);
    nuovo.linkRete = std::move(S.linkRete);
    S = std::move(nuovo);
}

// Copies field by field, so whatever is not listed keeps the destination's own value. A new
// configuration field of Schedino must be added here too, or the editing windows' copies will lack
// it.
void CopiaSchedino(const Schedino& s, Schedino& d) {
    if (&s == &d) return;
    d.Descrizione = s.Descrizione;
    d.IdSeriale = s.IdSeriale;
    d.IdScheda = s.IdScheda;
    d.IdHi = s.IdHi;
    d.IdLo = s.IdLo;
    d.IndPAD = s.IndPAD;
    d.SA = s.SA;
    d.IP = s.IP;
    d.porta = s.porta;
    d.abilitato = s.abilitato;
    d.connesso = s.connesso;
    d.occupato = s.occupato;
    d.stato = s.stato;
    d.Remoto = s.Remoto;
    d.CodPeriferica = s.CodPeriferica;
    d.FiltroEventi = s.FiltroEventi;
    d.timeout = s.timeout;
    d.chiavi = s.chiavi;
    d.numPerTerminale = s.numPerTerminale;
    d.listaPerTerminale = s.listaPerTerminale;
}

void CopiaListaSeriali(const TabellaUno<Seriale>& sorgente, TabellaUno<Seriale>& destinazione) {
    // Without this test, copying a table onto itself would empty the source on the next line.
    if (&sorgente == &destinazione) return;
    destinazione.svuota();
    destinazione.ridimensiona(sorgente.Num());
    for (int i = 1; i <= sorgente.Num(); ++i) {
        const Seriale& s = sorgente[i];
        Seriale& d = destinazione[i];
        d.tipo = s.tipo;
        d.tipoLinea = s.tipoLinea;
        d.Descrizione = s.Descrizione;
        d.IdSeriale = s.IdSeriale;
        d.Porta = s.Porta;
        d.IdHi = s.IdHi;
        d.IdLo = s.IdLo;
        d.Baude = s.Baude;
        d.Parita = s.Parita;
        d.DataBit = s.DataBit;
        d.StopBit = s.StopBit;
        d.MA = s.MA;
        d.IP = s.IP;
        d.Remoto = s.Remoto;
        d.TimeOut = s.TimeOut;
        d.numSchedini = s.numSchedini;
        // A line without stations keeps the empty table of its new entry; only its count is
        // copied.
        if (s.numSchedini <= 0) continue;
        d.schedini.ridimensiona(s.numSchedini);
        for (int j = 1; j <= s.numSchedini; ++j) {
            // The reset comes first because CopiaSchedino leaves some fields alone. It also gives
            // a defined station when the source's count runs past its table: `at` then yields null
            // and this entry stays at its defaults.
            ClearSchedino(d.schedini[j]);
            if (const Schedino* S = s.schedini.at(j, "CopiaListaSeriali")) CopiaSchedino(*S, d.schedini[j]);
        }
    }
}

ConfigurazioneLinee::ConfigurazioneLinee(QString PercorsoConfig, const Impostazioni& impostazioni)
    : PercorsoConfig_(std::move(PercorsoConfig)), impostazioni_(impostazioni) {}

QString ConfigurazioneLinee::PercorsoFile() const { return TrovaFile(PercorsoConfig_, SchemaLinks::NomeFile); }

Esito ConfigurazioneLinee::ApriLinks(Database& db) {
    // Static, so the schema is built once and the pointer handed to `apri` stays valid after this
    // call.
    static const Schema schema = SchemaLinks::schema();
    Esito e = db.apri(PercorsoFile(), Durata::CartellaConfigurazione, &schema);
    // The permission test follows a successful open and is repeated at each open until it has
    // warned. The flag belongs to the object, so a second ConfigurazioneLinee would warn again.
    if (e.ok() && !avvisoPermessi_ && LeggibileDaAltri(db.percorso())) {
        avvisoPermessi_ = true;
        RegErrore(0, 0, 0, QStringLiteral("%1 is readable by other users: it holds the link keys and needs mode 0600")
                               .arg(db.percorso()));
    }
    return e;
}

// Only the first row counts, by rowid. An empty table is no failure: the defaults below are set
// and the result is still true, so true does not mean that a row was found.
bool ConfigurazioneLinee::LoadCfgWKS() {
    Passi p(QStringLiteral("Error loading wks settings"));
    bool letta = false;
    {
        Database db;
        Recordset rs;
        if (p.passo([&] { return ApriLinks(db); }) &&
            p.passo([&] { return rs.apriSnapshot(db, QStringLiteral("SELECT rowid AS %1, * FROM CfgWKS ORDER BY rowid LIMIT 1")
                                                         .arg(LetturaLinks::ColonnaRiga)); }) &&
            !rs.Eof()) {
            LetturaLinks r(rs, p, QStringLiteral("CfgWKS"));
            r.testo("Descrizione", WKS.Descrizione, false);
            // The folder goes through a local variable so that DBPath keeps its former value when
            // `testo` answers false.
            if (QString cartella; r.testo("DBPath", cartella)) WKS.DBPath = Cartella(cartella);
            WKS.IdWKS = r.intero("IdWKS");
            WKS.tipoWKS = r.intero("tipoWKS");
            WKS.livello = r.intero("livello");
            WKS.conferma = r.siNo("conferma");
            WKS.MK = r.chiave("MK", impostazioni_);
            letta = true;
        }
    }
    // Code 10 splits below into IdHi 0 and IdLo 10. livello, conferma and MK are not touched here
    // and keep what they held before.
    if (!letta) {
        WKS.IdWKS = 10;
        WKS.Descrizione.clear();
        WKS.DBPath.clear();
        WKS.tipoWKS = 0;
    }
    // Splits the code on both paths, read or default: 1203 gives IdHi 12 and IdLo 3. Code that
    // changes IdWKS must redo this split.
    WKS.IdHi = int16_t(WKS.IdWKS / 100);
    WKS.IdLo = int16_t(WKS.IdWKS % 100);
    return !p.fallito();
}

bool ConfigurazioneLinee::LoadSeriali() {
    bool ok = true;
    {
        Passi p(QStringLiteral("Error loading serial settings"));
        // Emptied before the file is opened: after a failed open there are no lines at all rather
        // than old ones. References into Seriali held from before do not survive this call.
        Seriali.svuota();
        Database db;
        Recordset rs;
        if (p.passo([&] { return ApriLinks(db); }) &&
            p.passo([&] { return rs.apriSnapshot(db, QStringLiteral("SELECT rowid AS %1, * FROM Config ORDER BY rowid")
                                                         .arg(LetturaLinks::ColonnaRiga)); })) {
            for (; !rs.Eof(); rs.MoveNext()) {
                LetturaLinks r(rs, p, QStringLiteral("Config"));
                // Line counts are handed out as int16_t by NumSeriali; one line more than 32767
                // would turn the count negative.
                if (Seriali.Num() == std::numeric_limits<int16_t>::max()) {
                    r.errore(ErroreIndice, QStringLiteral("too many lines, the rest is not loaded"));
                    break;
                }
                Seriale s;
                r.testo("tipo", s.tipo, false);
                s.tipoLinea = TipoLineaDaTesto(s.tipo);
                r.testo("Descrizione", s.Descrizione);
                s.IdSeriale = r.intero("IDseriale");
                s.Porta = r.intero("Porta");
                r.testo("Baude", s.Baude);
                r.testo("Parita", s.Parita);
                r.testo("DataBit", s.DataBit);
                r.testo("StopBit", s.StopBit);
                s.Remoto = r.siNo("Remoto");
                // At least 1: a timeout stored as 0 or below, or read as 0 because it is no
                // number, becomes 1.
                s.TimeOut = std::max<int16_t>(r.intero("TimeOut"), 1);
                // A "MON" line belongs to another server, whose code is in Porta: 305 gives IdHi 3
                // and IdLo 5. The other kinds carry this workstation's own code.
                if (s.tipoLinea == TipoLinea::MON) {
                    s.IdHi = int16_t(s.Porta / 100);
                    s.IdLo = int16_t(s.Porta % 100);
                } else {
                    s.IdHi = WKS.IdHi;
                    s.IdLo = WKS.IdLo;
                }
                for (int i = 0; i < 4; ++i) s.MA[size_t(i)] = r.intero(Campo("MA", i));
                s.IP = TestoIP(s.MA);
                s.numSchedini = 0;
                s.abilitata = -1;
                s.livello = r.intero("livello");
                s.conferma = r.siNo("conferma");
                s.MK = r.chiave("MK", impostazioni_);
                // Compares with the lines already in the table, before this one is added, so a
                // line never matches itself. A duplicate is logged but still loaded; the search
                // stops at the first match to log it once per row.
                for (int j = 1; j <= Seriali.Num(); ++j)
                    if (Seriali[j].IdSeriale == s.IdSeriale) {
                        r.errore(ErroreDuplicato, QStringLiteral("line id %1 is also line %2's; the later line takes its stations")
                                                      .arg(s.IdSeriale)
                                                      .arg(j));
                        break;
                    }
                Seriali.aggiungi(std::move(s));
            }
        }
        ok = !p.fallito();
    }
    // Called on its own line, not inside the && below, so that WKS is read even when loading the
    // lines failed.
    const bool wks = LoadCfgWKS();
    return ok && wks;
}

// Appends to the stations the lines already have and clears nothing. Calling it again without
// LoadSeriali in between would load the stations twice.
bool ConfigurazioneLinee::LoadSchedini() {
    Passi p(QStringLiteral("Error loading serial settings"));
    Database db;
    Recordset rs;
    if (!p.passo([&] { return ApriLinks(db); }) ||
        !p.passo([&] {
            return rs.apriSnapshot(db, QStringLiteral("SELECT rowid AS %1, * FROM Schedini WHERE IdScheda > ? ORDER BY rowid")
                                           .arg(LetturaLinks::ColonnaRiga),
                                   {0});
        }))
        return false;
    for (; !rs.Eof(); rs.MoveNext()) {
        LetturaLinks r(rs, p, QStringLiteral("Schedini"));
        const int16_t idScheda = r.intero("IdScheda");
        // The query's filter looks at the stored value, but the conversion to 16 bits can still
        // yield 0, so the converted code is tested again.
        if (idScheda <= 0) continue;
        const int16_t idSeriale = r.intero("IdSeriale");
        // Tables count from 1, so 0 is free to mean that no line was found.
        int linea = 0;
        for (int j = 1; j <= Seriali.Num(); ++j)
            if (Seriali[j].IdSeriale == idSeriale) linea = j;   // the last line of that id takes it
        if (linea == 0) {
            r.errore(ErroreIndice, QStringLiteral("line %1 does not exist; station %2 is not loaded").arg(idSeriale).arg(idScheda));
            continue;
        }
        Seriale& L = Seriali[linea];
        // numSchedini is an int16_t and is increased below; at 32767 one more would overflow it.
        if (L.numSchedini == std::numeric_limits<int16_t>::max()) {
            r.errore(ErroreIndice, QStringLiteral("line %1 has too many stations; station %2 is not loaded").arg(idSeriale).arg(idScheda));
            continue;
        }
        Schedino S;
        // The struct's own defaults leave the assignment list empty; this gives it the one unused
        // entry that stations have after a reset.
        ClearSchedino(S);
        r.testo("Descrizione", S.Descrizione);
        S.IdSeriale = idSeriale;
        S.IdScheda = idScheda;
        r.testo("IndPAD", S.IndPAD);
        S.timeout = std::max<int16_t>(r.intero("timeout"), 1);
        r.testo("FiltroEventi", S.FiltroEventi);
        // A terminal's board code is its workstation code, so 1204 gives IdHi 12 and IdLo 4.
        // Stations of other kinds are served from here and take this workstation's code.
        if (L.tipoLinea == TipoLinea::TER) {
            S.IdHi = int16_t(idScheda / 100);
            S.IdLo = int16_t(idScheda % 100);
        } else {
            S.IdHi = WKS.IdHi;
            S.IdLo = WKS.IdLo;
        }
        for (int i = 0; i < 4; ++i) S.SA[size_t(i)] = r.intero(Campo("SA", i));
        S.IP = TestoIP(S.SA);
        // The network port is the board code itself and replaces the struct's default of 1001.
        S.porta = idScheda;
        S.Remoto = r.siNo("Remoto");
        S.livello = r.intero("livello");
        S.conferma = r.siNo("conferma");
        S.MK = r.chiave("MK", impostazioni_);
        // Count, table size and content change together, in this order: the slot must exist before
        // the station is moved into it. L stays valid because Seriali itself does not change size
        // in this loop.
        ++L.numSchedini;
        L.schedini.ridimensiona(L.numSchedini);
        L.schedini[L.numSchedini] = std::move(S);
    }
    return !p.fallito();
}

// Must run after LoadSchedini, or the rows read for these lines would be appended behind the fixed
// stations. The switch has no default, so a compiler can warn when a new kind of line is not
// handled.
void ConfigurazioneLinee::AllocaSchedini() {
    for (Seriale& L : Seriali) {
        int16_t n = 0;
        switch (L.tipoLinea) {
        case TipoLinea::DIR: n = 1; break;
        case TipoLinea::PAL:
        case TipoLinea::SCH: n = 31; break;
        case TipoLinea::Sconosciuto:
        case TipoLinea::PAD:
        case TipoLinea::TLV:
        case TipoLinea::TCP:
        case TipoLinea::TTV:
        case TipoLinea::TER:
        case TipoLinea::MON:
        case TipoLinea::REL:
        case TipoLinea::TLC:
        case TipoLinea::CMD: break;
        }
        if (n == 0) continue;
        // Fresh stations: nothing read from Schedini for these lines survives.
        L.schedini.svuota();
        L.schedini.ridimensiona(n);
        L.numSchedini = n;
        for (int16_t i = 1; i <= n; ++i) {
            Schedino& S = L.schedini[i];
            ClearSchedino(S);
            S.IdSeriale = L.IdSeriale;
            // The board code equals the position in the table: entry 5 is board 5.
            S.IdScheda = i;
            S.IdHi = WKS.IdHi;
            S.IdLo = WKS.IdLo;
        }
    }
}

namespace {

// Stops at the first field that is refused and returns its error, so that the caller does not
// store a half-filled record.
Esito ImpostaCampi(Recordset& rs, const Campi& campi) {
    for (const auto& [nome, valore] : campi)
        if (Esito e = rs.imposta(nome, valore); !e.ok()) return e;
    return {};
}

} // namespace

bool ConfigurazioneLinee::SaveControlsLinks(int16_t ServId, int16_t CodPeriferica, int linea, int schedino) {
    Passi p(QStringLiteral("Error saving controls links"));
    int16_t idseriale = 0;
    int16_t idscheda = 0;
    if (linea > 0) {
        const Seriale* L = Seriali.at(linea, "SaveControlsLinks");
        const Schedino* S = L ? L->schedini.at(schedino, "SaveControlsLinks") : nullptr;
        // One test covers both lookups: S is null whenever L is, so L can be used below.
        if (!S) {
            p.errore(ErroreIndice);
            return false;
        }
        idseriale = L->IdSeriale;
        idscheda = S->IdScheda;
    }
    Database db;
    Recordset rs;
    if (!p.passo([&] { return ApriLinks(db); }) ||
        !p.passo([&] {
            // The values follow the order of the question marks, panel first and server second,
            // the reverse of this method's parameters. Both are numbers, so a swap would select
            // another panel's row without an error.
            return rs.apriDynaset(db, QStringLiteral("Controls"), QStringLiteral("codperiferica = ? AND ServId = ?"),
                                  {int(CodPeriferica), int(ServId)});
        }))
        return false;
    const bool pronto = p.passo([&] { return rs.Eof() ? rs.AddNew() : rs.Edit(); }) &&
                        p.passo([&] {
                            return ImpostaCampi(rs, {{QStringLiteral("ServId"), int(ServId)},
                                                     {QStringLiteral("codperiferica"), int(CodPeriferica)},
                                                     {QStringLiteral("idseriale"), int(idseriale)},
                                                     {QStringLiteral("idscheda"), int(idscheda)}});
                        });
    return pronto && p.passo([&] { return UpdateRecordset(rs); });
}

bool ConfigurazioneLinee::SaveTerminalsLinks(int linea) {
    Passi p(QStringLiteral("Error saving terminals links"));
    const Seriale* L = Seriali.at(linea, "SaveTerminalsLinks");
    if (!L) {
        p.errore(ErroreIndice);
        return false;
    }
    Database db;
    // When the transaction does not start there is nothing to roll back, so this returns directly;
    // from here on, a failure must reach the rollback at the end.
    if (!p.passo([&] { return ApriLinks(db); }) || !p.passo([&] { return db.iniziaTransazione(); })) return false;
    Recordset rs;
    bool ok = p.passo([&] { return db.esegui(QStringLiteral("DELETE FROM terminals")); }) &&
              p.passo([&] { return rs.apriSoloAggiunta(db, QStringLiteral("terminals")); });
    // `ok` is part of both loop conditions, so the first failed row ends the whole copy. The count
    // is checked against the table through `at`: a count that runs past it fails the save instead
    // of storing a partial list.
    for (int i = 1; ok && i <= L->numSchedini; ++i) {
        const Schedino* S = L->schedini.at(i, "SaveTerminalsLinks");
        if (!S) {
            p.errore(ErroreIndice);
            ok = false;
            break;
        }
        for (int k = 1; ok && k <= S->numPerTerminale; ++k) {
            const PerTerminale* T = S->listaPerTerminale.at(k, "SaveTerminalsLinks");
            if (!T) {
                p.errore(ErroreIndice);
                ok = false;
                break;
            }
            // An entry without a panel is an unused assignment and gets no row.
            if (T->CodPeriferica <= 0) continue;
            ok = p.passo([&] { return rs.AddNew(); }) &&
                 p.passo([&] {
                     return ImpostaCampi(rs, {{QStringLiteral("ServId"), int(T->ServId)},
                                              {QStringLiteral("codperiferica"), int(T->CodPeriferica)},
                                              {QStringLiteral("idscheda"), int(S->IdScheda)}});
                 }) &&
                 p.passo([&] { return UpdateRecordset(rs); });
        }
    }
    // A failed commit also clears `ok` and so leads to the rollback.
    ok = ok && p.passo([&] { return db.confermaTransazione(); });
    if (!ok) db.annullaTransazione();   // the rows of before stay
    return ok;
}

bool ConfigurazioneLinee::SaveFiltroEventi(const Schedino& S) {
    Passi p(QStringLiteral("Error SaveFiltroEventi"));
    Database db;
    Recordset rs;
    if (!p.passo([&] { return ApriLinks(db); }) ||
        !p.passo([&] {
            return rs.apriDynaset(db, QStringLiteral("Schedini"), QStringLiteral("IdSeriale = ? AND IdScheda = ?"),
                                  {int(S.IdSeriale), int(S.IdScheda)});
        }))
        return false;
    // Unlike SaveControlsLinks, this adds no row: a filter belongs to a station that is already
    // stored, so a missing row is an error.
    if (rs.Eof()) {
        p.errore(codici::NessunRecordCorrente);
        return false;
    }
    return p.passo([&] { return rs.Edit(); }) &&
           p.passo([&] { return rs.imposta(QStringLiteral("FiltroEventi"), S.FiltroEventi); }) &&
           p.passo([&] { return UpdateRecordset(rs); });
}

// Shared by the single-statement deletes. Values travel as bound parameters, apart from the SQL
// text, and the statement is not run when the file cannot be opened.
bool ConfigurazioneLinee::eseguiLinks(const QString& testo, const QString& sql, const Parametri& parametri) {
    Passi p(testo);
    Database db;
    return p.passo([&] { return ApriLinks(db); }) && p.passo([&] { return db.esegui(sql, parametri); });
}

// Takes the line's stored id, not its position in Seriali as SaveControlsLinks does. Lines that
// share an id lose their bindings together.
bool ConfigurazioneLinee::DelControlsLinks(int16_t IdSeriale) {
    return eseguiLinks(QStringLiteral("Error Del controls links"), QStringLiteral("DELETE FROM Controls WHERE idseriale = ?"),
                       {int(IdSeriale)});
}

// Only the start and the commit of the transaction go through RiprovaSeBloccato; the two deletes
// run once, between them. The result is the last error held by `p`, and since the rollback does
// not go through `p`, it cannot replace that error.
Esito ConfigurazioneLinee::DelPerifericaLinks(int16_t ServId, int16_t CodPeriferica) {
    Passi p(QStringLiteral("Error DelPeriferica"));
    Database db;
    if (!p.passo([&] { return ApriLinks(db); }) ||
        !p.passo([&] { return RiprovaSeBloccato([&] { return db.iniziaTransazione(); }); }))
        return p.ultimo();
    // Shared by both deletes, so both must name codperiferica before ServId.
    const Parametri chi{int(CodPeriferica), int(ServId)};
    const bool ok = p.passo([&] { return db.esegui(QStringLiteral("DELETE FROM Controls WHERE codperiferica = ? AND ServId = ?"), chi); }) &&
                    p.passo([&] { return db.esegui(QStringLiteral("DELETE FROM terminals WHERE codperiferica = ? AND ServId = ?"), chi); }) &&
                    p.passo([&] { return RiprovaSeBloccato([&] { return db.confermaTransazione(); }); });
    if (!ok) db.annullaTransazione();
    return p.fallito() ? p.ultimo() : Esito{};
}

bool ConfigurazioneLinee::DelTerminalsLinks() {
    return eseguiLinks(QStringLiteral("Error Del terminals links"), QStringLiteral("DELETE FROM terminals"), {});
}

// Rows in `terminals` are written without a line id, so the board code alone selects them.
bool ConfigurazioneLinee::DelTerminalsLinksScheda(int16_t idscheda) {
    return eseguiLinks(QStringLiteral("Error Del terminals links"), QStringLiteral("DELETE FROM terminals WHERE idscheda = ?"),
                       {int(idscheda)});
}

// A "PAL" line on port 3 with 9600, N, 8 and the description Nord reads "5207-RS COM3 9600,N,8
// Nord". Kinds without a label start at "COM"; a line that does not exist gives an empty text.
QString ConfigurazioneLinee::GetDescrSeriale(int linea) const {
    const Seriale* L = Seriali.at(linea, "GetDescrSeriale");
    if (!L) return {};
    QString etichetta;
    switch (L->tipoLinea) {
    case TipoLinea::PAL: etichetta = QStringLiteral("5207-RS "); break;
    case TipoLinea::DIR: etichetta = QStringLiteral("Direct "); break;
    case TipoLinea::PAD: etichetta = QStringLiteral("X25 "); break;
    case TipoLinea::TLV: etichetta = QStringLiteral("TALVANE "); break;
    case TipoLinea::Sconosciuto:
    case TipoLinea::SCH:
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TER:
    case TipoLinea::MON:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: break;
    }
    return etichetta + QStringLiteral("COM") + QString::number(L->Porta) + QLatin1Char(' ') + L->Baude + QLatin1Char(',') +
           L->Parita + QLatin1Char(',') + L->DataBit + QLatin1Char(' ') + L->Descrizione;
}

QString ConfigurazioneLinee::GetDescrSerialeMON(int linea) const {
    const Seriale* L = Seriali.at(linea, "GetDescrSerialeMON");
    if (!L) return {};
    QString prefisso;
    // The remote flag is tested first, so a remote line is never called a slave, even when this
    // workstation is a server. Only the slave text shows the workstation number: IdHi 3 and IdLo 5
    // read "03-05".
    if (L->Remoto) prefisso = QStringLiteral("REMOTE SERVER ") + Cifre(L->IdHi, 2) + QLatin1Char(' ');
    else if (WKS.tipoWKS == 1)
        prefisso = QStringLiteral("SLAVE SERVER ") + Cifre(L->IdHi, 2) + QLatin1Char('-') + Cifre(L->IdLo, 2) + QLatin1Char(' ');
    else prefisso = QStringLiteral("SERVER ") + Cifre(L->IdHi, 2) + QLatin1Char(' ');
    return prefisso + QStringLiteral("TCP/IP ") + TestoIP(L->MA) + QLatin1Char(' ') + L->Descrizione;
}

QString ConfigurazioneLinee::GetDescrSchedinoTCP(int linea, int schedino) const {
    const Seriale* L = Seriali.at(linea, "GetDescrSchedinoTCP");
    const Schedino* S = L ? L->schedini.at(schedino, "GetDescrSchedinoTCP") : nullptr;
    if (!S) return {};
    QString testo;
    switch (L->tipoLinea) {
    case TipoLinea::TER:
        // A remote terminal is named by its server number alone, a local one by both parts: IdHi
        // 12 and IdLo 4 read "12-04". Kinds without a case of their own leave the text empty, so
        // only the description is returned.
        testo = S->Remoto ? QStringLiteral("Remote Terminal ") + Cifre(S->IdHi, 2)
                          : QStringLiteral("Local Terminal ") + Cifre(S->IdHi, 2) + QLatin1Char('-') + Cifre(S->IdLo, 2);
        testo += QStringLiteral(" TCP/IP ") + S->IP + QLatin1Char(' ');
        break;
    case TipoLinea::TCP:
    case TipoLinea::TTV:
        testo = QStringLiteral("Control ") + Cifre(S->IdScheda, 3) + QStringLiteral(" TCP/IP ") + S->IP + QLatin1Char(' ');
        break;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::PAD:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::MON:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: break;
    }
    return testo + QLatin1Char(' ') + S->Descrizione + QLatin1Char(' ');
}

// The first "MON" line with this server number gives the name. Without one the number still
// appears, so that 4 reads "Server 04".
QString ConfigurazioneLinee::GetDescrServer(int16_t ServId) const {
    for (const Seriale& L : Seriali)
        if (L.tipoLinea == TipoLinea::MON && L.IdHi == ServId) return Cifre(ServId, 2) + QLatin1Char(' ') + L.Descrizione;
    return QStringLiteral("Server ") + Cifre(ServId, 2);
}

QString ConfigurazioneLinee::GetDescrTerminale(int16_t IdHi, int16_t IdLo) const {
    const QString numero = Cifre(IdHi, 2) + QLatin1Char('-') + Cifre(IdLo, 2);
    QString testo = QStringLiteral("Terminal ") + numero;
    for (const Seriale& L : Seriali) {
        if (L.tipoLinea != TipoLinea::TER) continue;
        // Bounded by the smaller of count and table size, because the two are separate fields and
        // the entries are read here without `at`.
        for (int i = 1; i <= std::min<int>(L.numSchedini, L.schedini.Num()); ++i) {
            const Schedino& S = L.schedini[i];
            if (S.IdHi == IdHi && S.IdLo == IdLo) {
                testo = numero + QLatin1Char(' ') + S.Descrizione;   // a later "TER" line replaces it
                // Leaves only the inner loop: within a line the first matching station wins, while
                // the search goes on through the later lines.
                break;
            }
        }
    }
    return testo;
}

QString ConfigurazioneLinee::GetTitoloWKS() const {
    const QString hi = Cifre(WKS.IdHi, 2);
    const QString hiLo = hi + QLatin1Char('-') + Cifre(WKS.IdLo, 2);
    QString titolo;
    // Slaves and local terminals share their server's number, so their titles add the workstation
    // number: code 1203 with type 3 reads "Local Terminal 12-03". A type outside 0 to 4 adds no
    // label and leaves a space and the description.
    switch (WKS.tipoWKS) {
    case 0: titolo = QStringLiteral("Stand Alone ") + hi; break;
    case 1: titolo = QStringLiteral("Server ") + hi; break;
    case 2: titolo = QStringLiteral("Slave Server ") + hiLo; break;
    case 3: titolo = QStringLiteral("Local Terminal ") + hiLo; break;
    case 4: titolo = QStringLiteral("Remote Terminal ") + hi; break;
    default: break;
    }
    return titolo + QLatin1Char(' ') + WKS.Descrizione;
}

} // namespace korb
