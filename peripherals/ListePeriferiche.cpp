/*
 * Keeps the two in-memory panel lists in step with the panel databases. Look-ups go through one
 * linear search by server and panel number, and the lists count from 1, so index 0 can mean "not
 * found". A save writes the database first, then brings the list window, the total list and the
 * network announcement to what was really stored. LoadListaPeriferiche reads the total list, so
 * LoadListaTotalePeriferiche has to run before it.
 */
#include "peripherals/ListePeriferiche.h"

#include "base/Schermo.h"

#include "base/RegErrore.h"
#include "base/RigaEvento.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "platform/Orologio.h"

#include <vector>

namespace korb {

namespace {

// Walks the list from 1 and stops at the first match. The 0 it gives for no match is what lets
// callers use the result directly as a condition.
int trovaPrima(const TabellaUno<Periferica>& lista, int16_t ServId, int16_t CodPeriferica) {
    for (int i = 1; i <= lista.Num(); ++i)
        if (lista[i].CodPeriferica == CodPeriferica && lista[i].ServId == ServId) return i;
    return 0;
}

} // namespace

// The number is padded to three digits, so panel 7 named Ingresso gives "007 Ingresso". The name
// is filled in last, so a percent marker inside it is not taken for a place to fill.
QString RigaListaPeriferiche(const Periferica& P) {
    return QStringLiteral("%1 %2").arg(P.CodPeriferica, 3, 10, QLatin1Char('0')).arg(P.Descrizione);
}

ListePeriferiche::ListePeriferiche(const VistaLinee& linee, DatabasePeriferiche& database, ServiziListePeriferiche servizi,
                                   ScrittoreEventi* eventi, const Orologio& orologio)
    : linee_(linee), database_(database), servizi_(servizi), eventi_(eventi), orologio_(orologio) {}

void ListePeriferiche::LoadListaTotalePeriferiche() {
    Passi p(QStringLiteral("errore LoadListaTotalePeriferiche"));
    ListaTotalePeriferiche.svuota();
    const int16_t ruolo = linee_.tipoWKS();
    // The list is already empty here, so a role outside 0..2 ends with no panels rather than with
    // the previous ones.
    if (ruolo != 0 && ruolo != 1 && ruolo != 2) return;
    const int16_t proprio = linee_.ServIdProprio();
    // Round 0 stands for the own server, which puts its panels ahead of the remote ones; serial
    // lines count from 1. A remote line whose server is the own one is skipped, since its panels
    // came in round 0.
    for (int n = 0; n <= linee_.NumSeriali(); ++n) {
        int16_t server = 0;
        if (n == 0)
            server = proprio;
        else if (linee_.IsLineaMON(n) && linee_.RemotoLinea(n) != 0 && linee_.IdHiLinea(n) != proprio)
            server = linee_.IdHiLinea(n);
        if (server > 0) p.passo([&] { database_.LoadPerifericheServer(server, ListaTotalePeriferiche); });
    }
}

int16_t ListePeriferiche::EsistePeriferica(int16_t ServId, int16_t CodPeriferica) const {
    return trovaPrima(ListaTotalePeriferiche, ServId, CodPeriferica) ? -1 : 0;
}

int16_t ListePeriferiche::GetIdxPeriferica(int16_t ServId, int16_t CodPeriferica) const {
    return int16_t(trovaPrima(ListaTotalePeriferiche, ServId, CodPeriferica));
}

int16_t ListePeriferiche::GetPerifericaDaListaTotale(int16_t ServId, int16_t CodPeriferica, Periferica& P) const {
    const int i = trovaPrima(ListaTotalePeriferiche, ServId, CodPeriferica);
    if (i == 0) return 0;
    // P is written only on a match; after a return of 0 the caller's record is as it was.
    CopyPeriferica(ListaTotalePeriferiche[i], P);
    return -1;
}

void ListePeriferiche::UpdateListaTotalePeriferiche(const Periferica& P, int16_t nuovo) {
    Passi p(QStringLiteral("error UpdateListaTotalePeriferiche"));
    p.passo([&] {
        if (nuovo == -1) {
            // Indexes and counts of this list are handed out as int16_t, so it must not grow past
            // 32767 entries.
            if (ListaTotalePeriferiche.Num() >= INT16_MAX) {
                p.errore(Esito::errore(9, QStringLiteral("the total panel list is full")));
                return;
            }
            Periferica copia;
            CopyPeriferica(P, copia);
            ListaTotalePeriferiche.aggiungi(std::move(copia));
        } else if (const int i = trovaPrima(ListaTotalePeriferiche, P.ServId, P.CodPeriferica)) {
            CopyPeriferica(P, ListaTotalePeriferiche[i]);
        }
    });
}

int16_t ListePeriferiche::GetIdxPerOnLine(int16_t ServId, int16_t CodPeriferica) const {
    return int16_t(trovaPrima(ListaPerOnLine, ServId, CodPeriferica));
}

int16_t ListePeriferiche::NewPerOnLine(const Periferica& P) {
    Passi p(QStringLiteral("error NewPerOnLine"));
    // The step below captures i by reference: an append sets it to the new index, and a full list
    // leaves it 0, which is then what the caller gets.
    int i = trovaPrima(ListaPerOnLine, P.ServId, P.CodPeriferica);
    p.passo([&] {
        if (i == 0) {
            if (ListaPerOnLine.Num() >= INT16_MAX) {
                p.errore(Esito::errore(9, QStringLiteral("the on-line panel list is full")));
                return;
            }
            // An empty record is appended first, so that a new and a known panel are filled by the
            // same copy below.
            i = ListaPerOnLine.aggiungi(Periferica{});
        }
        CopyPeriferica(P, ListaPerOnLine[i]);
    });
    return int16_t(i);
}

void ListePeriferiche::SetLineaPeriferica(int16_t ServId, int16_t CodPeriferica, int16_t linea, int16_t schedino) {
    // The pair 0, 0 means "no line" and skips the existence check. A pair with just one zero is
    // still checked.
    const bool nessuna = linea == 0 && schedino == 0;
    if (!nessuna && !linee_.esisteSchedino(linea, schedino)) {
        RegErrore(0, 0, 9,
                  QStringLiteral("error SetLineaPeriferica: panel %1-%2 bound to station %3 of line %4, which does not exist")
                      .arg(ServId)
                      .arg(CodPeriferica)
                      .arg(schedino)
                      .arg(linea));
        // Both numbers are cleared together, so a record does not keep a line without its station
        // or the reverse.
        linea = 0;
        schedino = 0;
    }
    // Every matching record is updated, not just the first, so duplicate entries of a panel agree
    // on its line.
    for (auto* lista : {&ListaPerOnLine, &ListaTotalePeriferiche})
        for (Periferica& P : *lista)
            if (P.CodPeriferica == CodPeriferica && P.ServId == ServId) {
                P.IdxSeriale = linea;
                P.IdxSchedino = schedino;
            }
}

Periferica ListePeriferiche::ComeSalvata(const Periferica& P, const SalvataggioPeriferica& salvato) const {
    // Reads the old stamp from the total list, so it has to be called before
    // UpdateListaTotalePeriferiche overwrites that entry.
    Periferica Q = P;
    if (!salvato.timbroSalvato) {
        // Modifica.mdb still holds the stamp it had: the one the total list was given from it,
        // or none for a panel that was not there.
        const int i = salvato.aggiunta == -1 ? 0 : trovaPrima(ListaTotalePeriferiche, P.ServId, P.CodPeriferica);
        Q.UltimaModifica = i ? ListaTotalePeriferiche[i].UltimaModifica : TimbroAssente;
    }
    return Q;
}

SalvataggioPeriferica ListePeriferiche::RegPeriferica(const Periferica& P) {
    Passi p(QStringLiteral("error RegPeriferica"));
    Clessidra clessidra;
    SalvataggioPeriferica salvato = database_.SavePeriferica(P);
    if (!salvato.pannelloSalvato) {
        p.errore(salvato.esito);
        return salvato;
    }
    // The panel's file holds the new panel even when what follows it failed: the lists and
    // the announcement follow the files.
    const Periferica Q = ComeSalvata(P, salvato);
    // A partial failure is recorded but does not stop the steps below, because the panel itself is
    // stored.
    if (!salvato.ok()) p.errore(salvato.esito);
    p.passo([&] {
        // A known panel's row is removed and added again, since its name may have changed. A new
        // panel (aggiunta -1) has no row to remove.
        if (salvato.aggiunta != -1) servizi_.finestra.RemPerDaListaPeriferiche(Q.CodPeriferica);
        servizi_.finestra.AggiungiRigaListaPeriferiche(RigaListaPeriferiche(Q), Q.CodPeriferica);
    });
    // aggiunta uses the same convention as nuovo: -1 appends, anything else replaces the existing
    // entry.
    p.passo([&] { UpdateListaTotalePeriferiche(Q, salvato.aggiunta); });
    p.passo([&] {
        if (servizi_.annunci.AnnunciModifiche()) servizi_.annunci.AnnunciaModifica(Q);
    });
    // A failure in the window, list or announcement steps also reaches the caller through esito,
    // while pannelloSalvato and timbroSalvato keep what the database reported.
    if (p.fallito()) salvato.esito = p.ultimo();
    return salvato;
}

SalvataggioPeriferica ListePeriferiche::AggPeriferica(const Periferica& P) {
    Passi p(QStringLiteral("error AggPeriferica"));
    Clessidra clessidra;
    SalvataggioPeriferica salvato = database_.SavePeriferica(P);
    if (!salvato.pannelloSalvato) {
        p.errore(salvato.esito);
        return salvato;
    }
    if (!salvato.ok()) p.errore(salvato.esito);
    p.passo([&] {
        // The stamp is corrected as in RegPeriferica, but the total list is only read here.
        if (servizi_.annunci.AnnunciModifiche()) servizi_.annunci.AnnunciaModifica(ComeSalvata(P, salvato));
    });
    if (p.fallito()) salvato.esito = p.ultimo();
    return salvato;
}

bool ListePeriferiche::RegEvModifica(int16_t ServId, int16_t CodPeriferica) {
    if (!eventi_) return false;
    // The clock is read once, so the date and time of the row belong together even around
    // midnight.
    const QDateTime adesso = orologio_.adesso();
    RigaEvento r;
    r.CodPeriferica = CodPeriferica;
    r.ServId = ServId;
    r.NumSettore = 0;
    r.TipoEvento = 31;
    r.NumZona = 0;
    r.oraEvento = adesso.time().toString(QStringLiteral("hh:mm"));
    r.dataEvento = adesso.date();
    r.stato = 1;
    r.EvAck = 0;
    r.OperatoreEvento = QString::fromLatin1(servizi_.diritti.CodiceOperatore());
    // A row the writer cannot store now is kept by it, stored later and logged there.
    return eventi_->RegistraRiga(r);
}

int16_t ListePeriferiche::GetNuovoCodPeriferica() const {
    const int16_t proprio = linee_.ServIdProprio();
    // The size of 1000 lets a panel number index its own flag; slot 0 is unused. With 1, 2 and 4
    // taken the result is 3. Entries zeroed by CancellaDaListaTotale fail the range test, so a
    // deleted panel's number becomes free again.
    std::vector<bool> usato(1000, false);
    for (const Periferica& P : ListaTotalePeriferiche)
        if (P.ServId == proprio && P.CodPeriferica >= 1 && P.CodPeriferica <= 999) usato[size_t(P.CodPeriferica)] = true;
    for (int16_t n = 1; n <= 999; ++n)
        if (!usato[size_t(n)]) return n;
    return 1;
}

// Rows are only added, so any the window already shows stay there. Each row is its own step.
void ListePeriferiche::LoadListaPeriferiche() {
    Passi p(QStringLiteral("errore LoadListaPeriferiche"));
    const int16_t proprio = linee_.ServIdProprio();
    for (const Periferica& P : ListaTotalePeriferiche)
        if (P.ServId == proprio)
            p.passo([&] { servizi_.finestra.AggiungiRigaListaPeriferiche(RigaListaPeriferiche(P), P.CodPeriferica); });
}

// Entries are zeroed in place because removing them would shift the later ones and make indexes
// obtained from GetIdxPeriferica point at other panels.
void ListePeriferiche::CancellaDaListaTotale(int16_t ServId, int16_t CodPeriferica) {
    for (Periferica& P : ListaTotalePeriferiche)
        if (P.ServId == ServId && P.CodPeriferica == CodPeriferica) {
            P.ServId = 0;
            P.CodPeriferica = 0;
        }
}

} // namespace korb
