/*
 * Builds rows for the events table and hands them to the writer. The public methods ask archivia()
 * whether this workstation's role writes them, get a row with the key's panel fields from
 * rigaChiave(), add time, type and operator, and pass it to scrivi(), the one place that uses the
 * writer. Panel events carry the time of their own text; commands and test rows carry the clock's.
 * The object keeps references and a raw pointer, so what it is given must outlive it.
 */
#include "events/RegistroEventi.h"
#include "base/RegErrore.h"
#include "base/RigaEvento.h"
#include "events/StringaEvento.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Orologio.h"

namespace korb {

// Codes 5, 8, 9, 10, 14 and 15 have no case but lie in 1..17: they give 0 and their row is still
// written. Code 18 gives nullopt, on which RegComandoOperatore writes nothing, so the two results
// must stay distinct.
std::optional<int16_t> TipoEventoComando(int16_t comando) {
    switch (comando) {
    case 1: return int16_t(20);
    case 2: return int16_t(4);
    case 3: return int16_t(5);
    case 4: return int16_t(6);
    case 6: return int16_t(10);
    case 7: return int16_t(7);
    case 11: return int16_t(41);
    case 12: return int16_t(13);
    case 13: return int16_t(39);
    case 16: return int16_t(10);
    case 17: return int16_t(50);
    default: break;
    }
    if (comando >= 1 && comando <= 17) return int16_t(0);
    return std::nullopt;
}

int16_t TipoEventoLettera(int16_t lettera) {
    switch (lettera) {
    case 'A': return 25;
    case 'B': return 24;
    case 'D': return 26;
    default: return 0;
    }
}

RegistroEventi::RegistroEventi(const TabellaChiavi& chiavi, const ListePeriferiche& liste, const VistaLinee& linee,
                               ScrittoreEventi* eventi, const Orologio& orologio, OperatoreCorrente operatore)
    : chiavi_(chiavi), liste_(liste), linee_(linee), eventi_(eventi), orologio_(orologio), operatore_(std::move(operatore)) {}

// The role is read again at each call, so a changed role counts from the next row on.
bool RegistroEventi::archivia() const {
    const int16_t ruolo = linee_.tipoWKS();
    return ruolo != 2 && ruolo != 3;
}

QString RegistroEventi::operatoreCorrente() const { return operatore_ ? operatore_() : QStringLiteral("0000"); }

void RegistroEventi::oraCorrente(RigaEvento& riga) const {
    const QDateTime adesso = orologio_.adesso();
    riga.oraEvento = TestoOra(adesso.time());
    riga.dataEvento = adesso.date();
}

std::optional<RigaEvento> RegistroEventi::rigaChiave(int16_t k, int32_t zona, const char* routine) const {
    const Chiave* K = chiavi_.chiave(k);
    if (!K) return std::nullopt;
    RigaEvento r;
    r.CodPeriferica = K->CodPeriferica;
    r.NumSettore = K->Settore;
    // The on-line panel record gives the server number; when there is none, the key's own copy is
    // used and the row is still written.
    const Periferica* P = liste_.ListaPerOnLine.at(K->IdxPerOnLine, routine);
    r.ServId = P ? P->ServId : K->ServId;
    // The column is 16-bit: a zone code beyond it is stored as 0, with a log entry.
    if (zona < INT16_MIN || zona > INT16_MAX) {
        RegErrore(0, 0, 6, QStringLiteral("error %1: zone %2 does not fit the events table, stored as 0")
                               .arg(QLatin1String(routine)).arg(zona));
        zona = 0;
    }
    r.NumZona = int16_t(zona);
    return r;
}

void RegistroEventi::scrivi(const RigaEvento& riga, const char* routine) {
    if (!eventi_) {
        RegErrore(0, 0, 0, QStringLiteral("error %1: the events database is not open, type %2 of panel %3-%4 not stored")
                               .arg(QLatin1String(routine)).arg(riga.TipoEvento).arg(riga.ServId).arg(riga.CodPeriferica));
        return;
    }
    // A row that cannot be stored now is kept and retried by the writer, which logs it.
    eventi_->RegistraRiga(riga);
}

void RegistroEventi::RegEvento(QByteArrayView ora, int16_t k, int16_t tipo, int32_t zona) {
    if (!archivia()) return;
    const Chiave* K = chiavi_.chiave(k);
    if (!K) return;
    // Tested before rigaChiave(), so a relayed event does not leave a zone-range log entry either.
    if (linee_.TipoLinea(K->IdxSeriale) == QLatin1String("MON")) return;
    auto r = rigaChiave(k, zona, "RegEvento");
    if (!r) return;
    const QDateTime quando = GetOraeData(ora, orologio_);
    r->oraEvento = TestoOra(quando.time());
    r->dataEvento = quando.date();
    r->TipoEvento = tipo;
    r->stato = 1;
    r->EvAck = 0;
    r->OperatoreEvento = operatoreCorrente();
    scrivi(*r, "RegEvento");
}

void RegistroEventi::RegComandoOperatore(int16_t k, int16_t comando, int32_t zona, const QString& operatore,
                                         int16_t postazione) {
    const int16_t ruolo = linee_.tipoWKS();
    // Narrower than archivia(): a role such as 0 passes there, and RegComandoSettore would write
    // for it, but this method does not.
    if (!archivia() || (ruolo != 1 && ruolo != 4)) return;
    const auto tipo = TipoEventoComando(comando);
    if (!tipo) return;
    auto r = rigaChiave(k, zona, "RegComandoOperatore");
    if (!r) return;
    oraCorrente(*r);
    r->TipoEvento = *tipo;
    r->stato = 2;
    r->EvAck = 0;
    r->OperatoreEvento = operatore;
    r->Jolly = postazione;
    scrivi(*r, "RegComandoOperatore");
}

void RegistroEventi::RegComandoSettore(int16_t k, int16_t lettera, int32_t zona, int16_t stato, const QString& operatore,
                                       int16_t postazione) {
    if (!archivia()) return;
    auto r = rigaChiave(k, zona, "RegComandoSettore");
    if (!r) return;
    oraCorrente(*r);
    // A letter other than A, B or D gives type 0 and its row is still written.
    r->TipoEvento = TipoEventoLettera(lettera);
    r->stato = stato;
    r->EvAck = 0;
    r->OperatoreEvento = operatore;
    r->Jolly = postazione;
    scrivi(*r, "RegComandoSettore");
}

// Leaves stato, EvAck and Jolly as rigaChiave() returned them. Apart from the type, 34 here and 35
// there, RegFineTest builds the same row.
void RegistroEventi::RegInizioTest(int16_t k) {
    if (!archivia()) return;
    auto r = rigaChiave(k, 0, "RegInizioTest");
    if (!r) return;
    oraCorrente(*r);
    r->TipoEvento = 34;
    r->OperatoreEvento = operatoreCorrente();
    scrivi(*r, "RegInizioTest");
}

void RegistroEventi::RegFineTest(int16_t k) {
    if (!archivia()) return;
    auto r = rigaChiave(k, 0, "RegFineTest");
    if (!r) return;
    oraCorrente(*r);
    r->TipoEvento = 35;
    r->OperatoreEvento = operatoreCorrente();
    scrivi(*r, "RegFineTest");
}

} // namespace korb
