/*
 * Runs the dialogue of an interface-bus line as a state machine that takes at most one step per
 * tick. Esegui first collects the received bytes, then passo runs the current step: inizioTurno
 * picks the panel and the kind of turn, the sending steps transmit frameInviato, and the waiting
 * steps judge the answer through attendi, leggi and conta. Status answers are decoded into the
 * line's receive queue; command records go from the panel's queue into data frames and come back
 * through rimettiFrame when undelivered. The per-panel attesaSCH outlives the turn and decides
 * whether data may be sent and whether a failure is reported.
 */
#include "lines/InterfacciaSCH.h"

#include "base/RegErrore.h"
#include "lines/FrmComm.h"
#include "lines/ProtocolloFrame.h"
#include "lines/RicevitorePAL.h"
#include "platform/Log.h"

#include <algorithm>

namespace korb {

StatoLineaSCH& SchHandler::Linea(int16_t linea) { return linee_[linea]; }

const StatoLineaSCH* SchHandler::Linea(int16_t linea) const {
    const auto it = linee_.find(linea);
    return it == linee_.end() ? nullptr : &it->second;
}

// Looks up without creating entries: an unknown line or board reads as 0, the same value as a
// panel with no wait.
int16_t SchHandler::AttesaSCH(int16_t linea, int16_t codScheda) const {
    const StatoLineaSCH* st = Linea(linea);
    if (!st) return 0;
    const auto it = st->pannelli.find(codScheda);
    return it == st->pannelli.end() ? int16_t(0) : it->second.attesaSCH;
}

void SchHandler::Esegui(int16_t linea) {
    // While the line is not ready nothing advances, not even tickInStato, so a wait for an answer
    // is suspended rather than timed out.
    StatoSeriale* sl = comm_.StatoSeriali.at(linea, "SchHandler");
    if (!sl || sl->pronta == 0) return;
    StatoLineaSCH& st = Linea(linea);
    Passi passi(QStringLiteral("error SchHandler"));
    avvisi_.Scarica();
    // Bytes are read before the step, so an answer completed on this tick is judged on this tick.
    passi.passo([&] { LeggiByteSeriale(linea); });
    passi.passo([&] { passo(linea, *sl, st); });
}

void SchHandler::vai(StatoLineaSCH& st, StatoSCH nuovo) {
    st.stato = nuovo;
    // Every change of step restarts the wait, also when a frame is sent again, so each attempt has
    // its full time.
    st.tickInStato = 0;
}

PerifericaSeriale* SchHandler::corrente(StatoSeriale& sl, const StatoLineaSCH& st) const {
    // The smaller of the configured count and the real table size bounds the index; nullptr tells
    // passo that the panel is gone.
    const int n = std::min(int(sl.numPerif), sl.perif.Num());
    return st.perifCorrente >= 1 && st.perifCorrente <= n ? &sl.perif[st.perifCorrente] : nullptr;
}

QByteArray SchHandler::controllo(int16_t scheda, char codice) const {
    QByteArray corpo;
    corpo.append(char(uint8_t(scheda))).append(codice);
    return CreaFrame(corpo, codici_);
}

void SchHandler::inizioTurno(int16_t linea, StatoSeriale& sl, StatoLineaSCH& st) {
    // A turn starts only while the receive queue has room for all one exchange can bring.
    if (!comm_.PuoRicevere(linea, RecordPerScambioBus)) return;
    // The commands waiting now; one put back while they are handed over waits for the next turn.
    for (int n = sl.codaComandi.NumVoci; n > 0 && sl.codaComandi.NumVoci > 0; --n) dec_.PescaComando(linea);
    const int numero = std::min(int(sl.numPerif), sl.perif.Num());
    if (numero <= 0) return;
    // Rotation from 1 to numero: with three panels 0 gives 1, 1 gives 2, 2 gives 3 and 3 gives 1
    // again. A count that has shrunk still yields a valid entry.
    st.perifCorrente = int16_t(std::max<int>(st.perifCorrente, 0) % numero + 1);
    st.erroriSCH = 0;
    st.ripetizioniSCH = 0;
    PerifericaSeriale& p = sl.perif[st.perifCorrente];
    int16_t& attesa = pannello(st, p).attesaSCH;
    if (attesa == 0) {
        vai(st, p.coda.NumVoci > 0 ? StatoSCH::Annuncio : StatoSCH::Poll);
        return;
    }
    // One unit is spent per turn: a value of 3 gives three polling turns, and data can go out on
    // the fourth.
    attesa = int16_t(std::max(attesa - 1, 0));
    vai(st, StatoSCH::Poll);
}

SchHandler::Letta SchHandler::leggi(int16_t linea, const StatoLineaSCH& st, int16_t scheda) {
    const QByteArray& f = st.frameRicevuto;
    if (!VerificaChecksum(f, codici_)) {
        avvisi_.Scrivi(tipoAvviso(linea, "bad checksum"),
                       QStringLiteral("SchHandler: line %1: answer with a bad checksum: %2").arg(linea).arg(Leggibile(f, 80)));
        return {Tipo::ChecksumErrato};
    }
    // Short answers carry the raw board byte, data answers the BCD one. The size is tested first,
    // so the indexed bytes exist.
    if (f.size() == 5 && uint8_t(f[1]) == scheda && QByteArrayView("#=<>").contains(f[2])) return {Tipo::Corta, f[2]};
    // A data answer names its board in BCD; one of another board is not the answer of this poll.
    if (f.size() > 9 && uint8_t(f[1]) == BCDScheda(scheda)) return {Tipo::Dati};
    avvisi_.Scrivi(tipoAvviso(linea, "unexpected answer"),
                   QStringLiteral("SchHandler: line %1: unexpected answer for board %2: %3").arg(linea).arg(scheda).arg(Leggibile(f, 80)));
    return {Tipo::Altra};
}

bool SchHandler::conta(StatoLineaSCH& st, const Letta& letta) {
    int16_t& contatore = letta.tipo == Tipo::Corta && letta.codice == '#' ? st.ripetizioniSCH : st.erroriSCH;
    ++contatore;
    // The fifth answer of one sort returns false. The two counters are separate, so four repeats
    // and four errors together still allow another try.
    return contatore < LimiteDialogo;
}

void SchHandler::rimettiFrame(PerifericaSeriale& p, StatoLineaSCH& st) {
    int16_t& attesa = pannello(st, p).attesaSCH;
    // A wait already running is kept; otherwise the panel is polled for three turns before its
    // data is tried again.
    if (attesa == 0) attesa = 3;
    const QByteArray& f = st.frameInviato;
    // An announce frame carries no record. A two-byte record body also makes a 5-byte frame, but
    // its third byte is the sequence digit 0 to 9, never "!".
    if (f.size() == 5 && f[2] == '!') return;
    // Back at the tail, then the queue turned until it is the first record again. Its sequence
    // byte, checksum and end code stand where the end code and filler stood: the three bytes
    // the next data frame drops.
    MettiInCoda(p.coda, f);
    // With A and B waiting, the queue is A B F after the put-back; two turns give B F A, then F A
    // B.
    for (int n = p.coda.NumVoci - 1; n > 0; --n) MettiInCoda(p.coda, PescaDaCoda(p.coda));
}

bool SchHandler::attendi(int16_t linea, StatoSeriale& sl, StatoLineaSCH& st, Letta& letta) {
    ++st.tickInStato;
    PerifericaSeriale* p = corrente(sl, st);
    // The answer is tested before the time-out, so one arriving on the last tick still counts.
    // Without one, the eleventh tick in the step fails the dialogue.
    if (st.frameRicevutoFlag) {
        st.frameRicevutoFlag = false;
        letta = leggi(linea, st, p ? p->codScheda : int16_t(-1));
        return true;
    }
    if (st.tickInStato > AttesaMassima) {
        if (st.stato == StatoSCH::AttesaDati && p) rimettiFrame(*p, st);
        vai(st, StatoSCH::Guasto);
    }
    return false;
}

void SchHandler::passo(int16_t linea, StatoSeriale& sl, StatoLineaSCH& st) {
    // Handled before the panel look-up: on a new line perifCorrente is 0, corrente gives nullptr,
    // and no turn could ever start.
    if (st.stato == StatoSCH::InizioTurno) {
        inizioTurno(linea, sl, st);
        return;
    }
    PerifericaSeriale* p = corrente(sl, st);
    if (!p) {
        // The line's panels changed under the dialogue.
        vai(st, StatoSCH::InizioTurno);
        return;
    }
    const int16_t scheda = p->codScheda;
    int16_t& attesa = pannello(st, *p).attesaSCH;
    Letta r;
    auto corta = [&](char c) { return r.tipo == Tipo::Corta && r.codice == c; };

    switch (st.stato) {
    case StatoSCH::InizioTurno: break;

    case StatoSCH::Poll:
        st.frameInviato = controllo(scheda, '?');
        vai(st, StatoSCH::InviaPoll);
        break;
    case StatoSCH::InviaPoll:
        InviaFrame(linea);
        vai(st, StatoSCH::AttesaPoll);
        break;
    case StatoSCH::AttesaPoll:
        if (!attendi(linea, sl, st, r)) break;
        // The poll again, but the repeat counts: a panel always answering "#" holds the bus no longer.
        if (corta('#')) vai(st, conta(st, r) ? StatoSCH::InviaPoll : StatoSCH::Guasto);
        else vai(st, r.tipo == Tipo::Dati ? StatoSCH::Risposta : StatoSCH::Ripeti);
        break;
    case StatoSCH::Ripeti:
        st.frameInviato = controllo(scheda, '#');
        InviaFrame(linea);
        vai(st, StatoSCH::AttesaRipeti);
        break;
    case StatoSCH::AttesaRipeti:
        if (!attendi(linea, sl, st, r)) break;
        if (r.tipo == Tipo::Dati) vai(st, StatoSCH::Risposta);
        else vai(st, conta(st, r) ? StatoSCH::Ripeti : StatoSCH::Guasto);
        break;
    case StatoSCH::Risposta:
        // The checksum was verified above, in either frame mode.
        DecodificaBinariaPAL(st.frameRicevuto, {linea, sl.codaRicevuti, stati_, eventi_, nullptr}, r_, codici_);
        vai(st, StatoSCH::InizioTurno);
        comm_.PescaRicevuti(linea);
        break;

    case StatoSCH::Annuncio:
        st.frameInviato = controllo(scheda, '!');
        vai(st, StatoSCH::InviaAnnuncio);
        break;
    case StatoSCH::InviaAnnuncio:
        InviaFrame(linea);
        vai(st, StatoSCH::AttesaAnnuncio);
        break;
    case StatoSCH::AttesaAnnuncio:
        if (!attendi(linea, sl, st, r)) break;
        if (corta('>')) {
            // Set only on acceptance, so a panel that never accepts the announcement still has 0
            // here and its failure is reported.
            attesa = 4;
            vai(st, StatoSCH::Dati);
        } else if (corta('<')) {
            vai(st, StatoSCH::Fine);
        } else {
            vai(st, conta(st, r) ? StatoSCH::InviaAnnuncio : StatoSCH::Guasto);
        }
        break;

    case StatoSCH::Dati: {
        // This also counts the pass that finds the queue empty: two records take the value from 4
        // to 5, 6 and 7, so seven polling turns follow. The cap prevents overflow.
        if (attesa < INT16_MAX) ++attesa;
        if (p->coda.NumVoci <= 0) {
            vai(st, StatoSCH::Fine);
            break;
        }
        const QByteArray record = PescaDaCoda(p->coda);
        // Three bytes are cut off below, so a shorter record would not leave even two bytes of
        // body. It is discarded, not put back.
        if (record.size() < 5) {
            RegErrore(0, 0, 0, QStringLiteral("SchHandler: line %1 board %2: a record of %3 bytes dropped: %4")
                                   .arg(linea).arg(scheda).arg(record.size()).arg(Leggibile(record, 16)));
            break;   // the next record on the next tick
        }
        // The limits apply to each record, so a long transfer is not ended by scattered errors.
        st.erroriSCH = 0;
        st.ripetizioniSCH = 0;
        QByteArray f = record.chopped(3);
        f.append(char(p->coda.IndiceLettura % 10));
        f.append(CalcolaChecksum(f, codici_));
        f.append(char(codici_.CodiceFine));
        st.frameInviato = f;
        vai(st, StatoSCH::InviaDati);
        break;
    }
    case StatoSCH::InviaDati:
        InviaFrame(linea);
        vai(st, StatoSCH::AttesaDati);
        break;
    case StatoSCH::AttesaDati:
        if (!attendi(linea, sl, st, r)) break;
        if (corta('>')) {
            vai(st, StatoSCH::Dati);
        } else if (corta('<')) {
            vai(st, StatoSCH::DatoRifiutato);
        } else if (conta(st, r)) {
            // The same frame goes out again with its sequence byte unchanged, since the record has
            // already left the queue.
            vai(st, StatoSCH::InviaDati);
        } else {
            // Whatever ended the dialogue, the record stays first in its queue.
            rimettiFrame(*p, st);
            vai(st, StatoSCH::Guasto);
        }
        break;
    case StatoSCH::DatoRifiutato:
        rimettiFrame(*p, st);
        vai(st, StatoSCH::InizioTurno);
        break;

    case StatoSCH::Fine:
        // Still 0 only when the announcement was refused; the panel then gets three polling turns
        // before the next one.
        if (attesa == 0) attesa = 3;
        st.frameInviato = controllo(scheda, '.');
        vai(st, StatoSCH::InviaFine);
        break;
    case StatoSCH::InviaFine:
        InviaFrame(linea);
        vai(st, StatoSCH::AttesaFine);
        break;
    case StatoSCH::AttesaFine:
        if (!attendi(linea, sl, st, r)) break;
        if (corta('=')) vai(st, StatoSCH::InizioTurno);
        else vai(st, conta(st, r) ? StatoSCH::InviaFine : StatoSCH::Guasto);
        break;

    case StatoSCH::Guasto: {
        // A panel left at 5 by a failed transfer and then silent is reported on its fifth polling
        // turn, when inizioTurno has brought the value down to 0.
        const bool guasto = attesa == 0;
        vai(st, StatoSCH::InizioTurno);
        if (guasto) SegnalaGuastoLinea(linea, 124);
        comm_.PescaRicevuti(linea);
        break;
    }
    }
}

} // namespace korb
