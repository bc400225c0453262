/*
 * Turns events into fixed-width texts and sends them over the link by two routes that share one
 * text builder. Queued strings are parsed, split into slot, line and zone, and sent to the
 * matching stations of the first terminal line. A state request instead walks the keys of one
 * panel, reads their flags and listed rows, and sends to the single station that was named. On
 * both routes an empty text means the event cannot be expressed, and nothing is sent.
 */
#include "events/InoltroTerminali.h"

#include "base/RegErrore.h"
#include "events/ListeEventi.h"
#include "events/StatiChiavi.h"
#include "events/StringaEvento.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/LinkLinee.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Coda.h"
#include "platform/Numeri.h"

#include <algorithm>

namespace korb {

namespace {

// The slot and line digits of a zone code (its second and first of five digits).
int16_t CifraSlot(int32_t codiceZona) { return int16_t(std::clamp<int32_t>(codiceZona, 0, 99999) / 1000 % 10); }
int16_t CifraLinea(int32_t codiceZona) { return int16_t(std::clamp<int32_t>(codiceZona, 0, 99999) / 10000); }

// Event types whose listed rows with a zone go in a state answer.
bool TipoConZonaInStato(int16_t t) {
    // A row that has a zone but a type not listed here is left out of the state answer altogether;
    // it is not sent without its zone.
    switch (t) {
    case 3:
    case 10:
    case 11:
    case 12:
    case 14:
    case 27:
    case 28:
    case 50: return true;
    default: return false;
    }
}

} // namespace

QByteArray TestoEventoTerminale(QByteArrayView oraData, int16_t servId, int16_t codPeriferica, int16_t settore,
                                char lettera, int16_t tipo, int16_t slot, int16_t lineaZona, int32_t zona) {
    const bool h = slot != 0;
    const QByteArray campi[] = {CifreFisse(servId, 2), CifreFisse(codPeriferica, 3),
                                h ? CifreFisse(lineaZona, 1) : QByteArray("0"), CifreFisse(h ? slot : settore, 1),
                                CifreFisse(tipo, 3), CifreFisse(int16_t(std::abs(zona) % 1000), 3)};
    // One bad field rejects the whole text: the reader finds fields by position, so an empty one
    // would shift everything after it.
    bool valido = oraData.size() == 13 && (lettera == 'E' || lettera == 'R');
    for (const QByteArray& c : campi) valido = valido && !c.isEmpty();
    if (!valido) {
        RegErrore(0, 0, 0, QStringLiteral("GetTestoEventoTerminale: a value does not fit its field (server %1, panel %2, "
                                          "type %3, slot %4, line %5, sector %6)")
                               .arg(servId).arg(codPeriferica).arg(tipo).arg(slot).arg(lineaZona).arg(settore));
        return {};
    }
    return QByteArray(1, h ? 'H' : 'P') + campi[0] + campi[1] + campi[2] + campi[3] + lettera + campi[4] + campi[5] +
           QByteArray(oraData.data(), oraData.size());
}

// Types count from 1 and filter positions from 0. With the filter "101", type 2 is held back, type
// 3 passes, and type 4 passes because it lies beyond the end. Types below 1 are refused first,
// which also keeps the index from going negative.
bool FiltroInoltra(const Schedino& S, int16_t tipo) {
    if (tipo < 1) return false;
    return tipo > S.FiltroEventi.size() || S.FiltroEventi.at(tipo - 1) == QLatin1Char('1');
}

QByteArray InoltroTerminali::GetTestoEventoTerminale(QByteArrayView oraData, int16_t chiave, char lettera, int16_t tipo,
                                                     int16_t slot, int16_t lineaZona, int32_t zona) const {
    const Chiave* K = c_.chiavi.chiave(chiave);
    const Periferica* P = K ? c_.liste.ListaPerOnLine.at(K->IdxPerOnLine, "GetTestoEventoTerminale") : nullptr;
    if (!P) {
        RegErrore(0, 0, 9, QStringLiteral("GetTestoEventoTerminale: key %1 has no panel").arg(chiave));
        return {};
    }
    return TestoEventoTerminale(oraData, P->ServId, P->CodPeriferica, K->Settore, lettera, tipo, slot, lineaZona, zona);
}

int16_t InoltroTerminali::PrimaLineaTER() const {
    // Lines are numbered from 1, which leaves 0 free to mean none.
    for (int l = 1; l <= c_.linee.NumSeriali(); ++l)
        if (c_.linee.Seriali[l].tipoLinea == TipoLinea::TER) return int16_t(l);
    return 0;
}

const Schedino* InoltroTerminali::stazione(int16_t linea, int16_t s) const {
    if (!c_.linee.Seriali.valido(linea)) return nullptr;
    const Seriale& L = c_.linee.Seriali[linea];
    return s >= 1 && s <= L.numSchedini ? L.schedini.at(s, "InoltroTerminali") : nullptr;
}

void InoltroTerminali::PescaEventiTerminali() {
    Passi p(QStringLiteral("error PescaEventiTerminali"));
    // Dropped and unreadable strings count towards the turn's limit too.
    for (int n = 0; n < PerTurno && c_.codaTerminali.Conta() > 0; ++n) {
        const QByteArray s = c_.codaTerminali.Pesca();
        // Tested after the string is taken, so the queue keeps emptying even when there is nowhere
        // to send.
        if (PrimaLineaTER() == 0) {
            if (!senzaTerRegistrato_)
                RegErrore(0, 0, 0, QStringLiteral("PescaEventiTerminali: no terminal line, the events to forward are dropped"));
            senzaTerRegistrato_ = true;
            continue;
        }
        const std::optional<CampiStringaEvento> e = LeggiStringaEvento(s);
        if (!e) {
            p.errore(Esito::errore(13, QStringLiteral("not an event string")));
            continue;
        }
        p.passo([&] {
            // Any string type other than "N" goes out as a restore. The zone code is split here
            // because the text keeps only its last three digits, so the line and slot digits must
            // travel separately.
            InviaEventoATerminali(e->oraData, e->chiave, e->tipo == 'N' ? 'E' : 'R', e->tipoEvento, CifraSlot(e->codiceZona),
                                  CifraLinea(e->codiceZona), e->codiceZona % 1000);
        });
    }
}

void InoltroTerminali::InviaEventoATerminali(QByteArrayView oraData, int16_t chiave, char lettera, int16_t tipo, int16_t slot,
                                             int16_t lineaZona, int32_t zona) {
    Passi p(QStringLiteral("error InviaEventoATerminali"));
    const QByteArray testo = GetTestoEventoTerminale(oraData, chiave, lettera, tipo, slot, lineaZona, zona);
    // A non-empty text proves that the key and its panel exist, so this return must stay ahead of
    // the unchecked use of K below.
    if (testo.isEmpty()) return;
    const int16_t l = PrimaLineaTER();
    if (l == 0) return;
    const Chiave* K = c_.chiavi.chiave(chiave);
    const Periferica& P = c_.liste.ListaPerOnLine[K->IdxPerOnLine];   // checked by the text
    const Seriale& L = c_.linee.Seriali[l];
    for (int s = 1; s <= L.numSchedini && s <= L.schedini.Num(); ++s) {
        const Schedino& S = L.schedini[s];
        // The smaller of the declared count and the real list size, so that the search range
        // cannot run past the end of the list.
        const int n = std::min<int>(S.numPerTerminale, S.listaPerTerminale.Num());
        const bool assegnato = std::any_of(S.listaPerTerminale.begin(), S.listaPerTerminale.begin() + n, [&](const PerTerminale& e) {
            return e.ServId == P.ServId && e.CodPeriferica == P.CodPeriferica;
        });
        if (!assegnato || S.abilitato == 0 || S.operatoreLoggato == 0) continue;
        // Here the filter applies to restores as well as new events, unlike in
        // InviaEventoAlTerminale.
        if (S.Remoto != 0 && !FiltroInoltra(S, tipo)) continue;
        p.passo([&] { return c_.link.Invia(l, int16_t(s), testo); });
    }
}

void InoltroTerminali::InviaEventoAlTerminale(int16_t linea, int16_t s, QByteArrayView oraData, int16_t chiave, char lettera,
                                              int16_t tipo, int16_t slot, int16_t lineaZona, int32_t zona) {
    Passi p(QStringLiteral("error InviaEventoAlTerminale"));
    const QByteArray testo = GetTestoEventoTerminale(oraData, chiave, lettera, tipo, slot, lineaZona, zona);
    const Schedino* S = stazione(linea, s);
    if (testo.isEmpty() || !S) return;
    // Restores skip the filter, so a remote station asking for the state still learns that a key
    // is not ready even if its filter holds back type 1.
    if (lettera == 'E' && S->Remoto != 0 && !FiltroInoltra(*S, tipo)) return;
    p.passo([&] { return c_.link.Invia(linea, s, testo); });
}

void InoltroTerminali::InviaStatoAlTerminale(int16_t linea, int16_t s, int16_t ServId, int16_t CodPeriferica) {
    // Taken once, so all ready and not-ready states of one answer carry the same time; listed
    // events keep their own.
    const QByteArray ora = GetOraeDataCorrente(c_.orologio.adesso());
    for (int k = 1; k <= c_.chiavi.NumChiavi(); ++k) {
        const Chiave* K = c_.chiavi.chiave(k);
        // No early exit after a match, because several keys can belong to the same panel.
        if (!K || K->CodPeriferica != CodPeriferica || K->ServId != ServId) continue;
        const StatoChiave* st = c_.stati.stato(k);
        // A key without state counts as having both flags clear, so it is reported as a restore of
        // type 1.
        InviaStatoChiave(linea, s, ora, st && st->Evento1 != 0, int16_t(k), 1);
        InviaStatoChiave(linea, s, ora, st && st->Evento2 != 0, int16_t(k), 2);
        InviaEventiListaAlTerminale(linea, s, int16_t(k));
    }
}

void InoltroTerminali::InviaStatoChiave(int16_t linea, int16_t s, QByteArrayView oraData, bool flag, int16_t chiave, int16_t tipo) {
    // A clear flag is reported only for type 1. A key with Evento1 clear and Evento2 set therefore
    // sends "R" for type 1, then "E" for type 2.
    if (flag) InviaEventoAlTerminale(linea, s, oraData, chiave, 'E', tipo, 0, 0, 0);
    else if (tipo == 1) InviaEventoAlTerminale(linea, s, oraData, chiave, 'R', tipo, 0, 0, 0);
}

void InoltroTerminali::InviaEventiListaAlTerminale(int16_t linea, int16_t s, int16_t chiave) {
    const ListeEventi& le = c_.listeEventi;
    for (int r = 0; r < le.NumRighe(); ++r) {
        if (le.ItemData(r) != chiave) continue;
        const int16_t tipo = le.TipoDiRiga(r);
        const int32_t zona = le.ZonaDiRiga(r);
        if (zona <= 0) InviaEventoAlTerminale(linea, s, le.ListaOeD(r), chiave, 'E', tipo, 0, 0, 0);
        else if (TipoConZonaInStato(tipo))
            InviaEventoAlTerminale(linea, s, le.ListaOeD(r), chiave, 'E', tipo, CifraSlot(zona), CifraLinea(zona), zona % 1000);
    }
}

} // namespace korb
