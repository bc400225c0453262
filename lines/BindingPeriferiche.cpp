/*
 * Copies the rows of two Links.mdb tables, in rowid order, into the stations held in Seriali. Both
 * loaders open their table through one helper, resolve each row to a line and a station, and pass
 * over rows that do not resolve. The first keeps one panel per station and tells the lists of each
 * change; the second appends to a list per station and asks the lists only for an index. Failures
 * gather in Passi, so false can come back with the good rows already stored.
 */
#include "lines/BindingPeriferiche.h"

#include "base/RegErrore.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/LetturaLinks.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <limits>

namespace korb {

namespace {

// With no default label, a compiler that checks enum switches can point at a line type added
// later; until it is listed, the last return refuses it.
bool LineaDiPeriferiche(TipoLinea tipo) {
    switch (tipo) {
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::PAD:
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TLV:
    case TipoLinea::DIR: return true;
    case TipoLinea::Sconosciuto:
    case TipoLinea::TER:
    case TipoLinea::MON:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: return false;
    }
    return false;
}

// The first station of the line with that IdScheda, 0 when none.
int StazioneDi(const Seriale& L, int16_t idscheda) {
    // The smaller count is the bound because numSchedini may exceed what was loaded: 8 declared
    // with 5 loaded searches 1..5.
    for (int i = 1; i <= std::min<int>(L.numSchedini, L.schedini.Num()); ++i)
        if (L.schedini[i].IdScheda == idscheda) return i;
    return 0;
}

bool ApriTabella(ConfigurazioneLinee& configurazione, Passi& p, Database& db, Recordset& rs, const QString& tabella) {
    // The && keeps the query from running on a database that did not open.
    return p.passo([&] { return configurazione.ApriLinks(db); }) &&
           p.passo([&] {
               // The rowid alias gives log entries a row number, and the ordering decides which of
               // two rows for one station is the later.
               return rs.apriSnapshot(db, QStringLiteral("SELECT rowid AS %1, * FROM %2 ORDER BY rowid")
                                              .arg(LetturaLinks::ColonnaRiga, NomeSql(tabella)));
           });
}

} // namespace

bool LoadControlsCfgSeriale(ConfigurazioneLinee& configurazione, AccessoListePeriferiche& liste) {
    Passi p(QStringLiteral("errore LoadControlsCfgSeriale"));
    Database db;
    Recordset rs;
    if (!ApriTabella(configurazione, p, db, rs, QStringLiteral("Controls"))) return false;
    auto& Seriali = configurazione.Seriali;
    for (; !rs.Eof(); rs.MoveNext()) {
        LetturaLinks r(rs, p, QStringLiteral("Controls"));
        const int16_t idseriale = r.intero("idseriale");
        const int16_t servid = r.intero("servid");
        const int16_t codperiferica = r.intero("codperiferica");
        const int16_t idscheda = r.intero("idscheda");
        if (r.errori() || idseriale <= 0) continue;
        int linea = 0;
        for (int j = 1; j <= Seriali.Num(); ++j)
            if (Seriali[j].IdSeriale == idseriale) linea = j;   // the line that holds the stations of that id
        // The type is tested only on the line finally chosen; an earlier panel line with the same
        // id is not tried instead.
        if (linea == 0 || !LineaDiPeriferiche(Seriali[linea].tipoLinea)) continue;
        const int stazione = StazioneDi(Seriali[linea], idscheda);
        if (stazione == 0) continue;
        Schedino& S = Seriali[linea].schedini[stazione];
        // CodPeriferica 0 marks a free station, and a repeat of the same panel is no conflict.
        // Both ids are compared: 3-12 and 4-12 are different panels. This must run before S is
        // overwritten, since the old ids are read from it.
        if (S.CodPeriferica != 0 && (S.CodPeriferica != codperiferica || S.IdHi != servid)) {
            // The station's earlier panel is left on no station, not on one that serves another panel.
            RegErrore(0, 0, 0,
                      QStringLiteral("Links.mdb Controls row %1: station %2 of line %3 was panel %4-%5's, now %6-%7's")
                          .arg(rs.lungo(LetturaLinks::ColonnaRiga))
                          .arg(idscheda)
                          .arg(idseriale)
                          .arg(S.IdHi)
                          .arg(S.CodPeriferica)
                          .arg(servid)
                          .arg(codperiferica));
            liste.SetLineaPeriferica(S.IdHi, S.CodPeriferica, 0, 0);
        }
        S.IdHi = servid;
        S.CodPeriferica = codperiferica;
        // The lists receive positions in Seriali and schedini, not the idseriale and idscheda of
        // the row.
        liste.SetLineaPeriferica(servid, codperiferica, int16_t(linea), int16_t(stazione));
    }
    return !p.fallito();
}

bool LoadTerminalControls(ConfigurazioneLinee& configurazione, const AccessoListePeriferiche& liste) {
    Passi p(QStringLiteral("errore LoadTerminalControls"));
    Database db;
    Recordset rs;
    if (!ApriTabella(configurazione, p, db, rs, QStringLiteral("terminals"))) return false;
    auto& Seriali = configurazione.Seriali;
    int linea = 0;
    for (int j = 1; j <= Seriali.Num() && linea == 0; ++j)
        if (Seriali[j].tipoLinea == TipoLinea::TER) linea = j;
    // Having no terminal line is a normal configuration, not a failure.
    if (linea == 0) return true;
    Seriale& L = Seriali[linea];
    for (; !rs.Eof(); rs.MoveNext()) {
        LetturaLinks r(rs, p, QStringLiteral("terminals"));
        const int16_t servid = r.intero("servid");
        const int16_t codperiferica = r.intero("codperiferica");
        const int16_t idscheda = r.intero("idscheda");
        if (r.errori()) continue;
        const int stazione = StazioneDi(L, idscheda);
        if (stazione == 0) continue;
        Schedino& S = L.schedini[stazione];
        // The count is a 16-bit number, so one more after 32767 would overflow it.
        if (S.numPerTerminale == std::numeric_limits<int16_t>::max()) {
            r.errore(9, QStringLiteral("station %1 has too many panels").arg(idscheda));
            continue;
        }
        PerTerminale voce;
        if (const int16_t indice = liste.IndiceListaTotale(servid, codperiferica); indice > 0)
            voce = PerTerminale{codperiferica, servid, indice};
        // The count rises first because it is also the 1-based place of the new entry: from 2 it
        // becomes 3, the table grows to 3 if shorter, and slot 3 is written. Nothing here resets
        // the count, so a second load would append the same panels again.
        ++S.numPerTerminale;
        if (S.listaPerTerminale.Num() < S.numPerTerminale) S.listaPerTerminale.ridimensiona(S.numPerTerminale);
        S.listaPerTerminale[S.numPerTerminale] = voce;
    }
    return !p.fallito();
}

} // namespace korb
