/*
 * Drives the frame exchange on a receiver-bus line, one step per tick, and unpacks the answers
 * into status records. Esegui reads the port, advances the exchange in progress, and with none
 * pending lets scegliFrame take a poll or a command record; StatoLineaPAL carries the chosen frame
 * and the phase from tick to tick. The board marks ultimoPoll and ultimoComando steer the choice
 * of both polls and records. Answers go to the free decoders, which check length and count before
 * the checksum; AccodaStati then compares each record with the state kept for its key to decide
 * what reaches the receive queue.
 */
#include "lines/RicevitorePAL.h"

#include "base/Configurazione.h"
#include "base/RegErrore.h"
#include "lines/FrmComm.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/Periferica.h"
#include "platform/Log.h"
#include "platform/PortaSeriale.h"
#include "platform/Testi.h"

#include <algorithm>

namespace korb {

namespace {

// A hexadecimal digit's value, -1 for any other character.
int EsaCifra(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
// Reads a character that is no hexadecimal digit as 0, so the board number can be formed before
// the answer has been checked.
int Esa(char c) { return std::max(EsaCifra(c), 0); }

// Board of an answer: two BCD digits, as the nibbles of one byte or as two characters.
int SchedaBCD(uint8_t b) { return (b >> 4) * 10 + (b & 15); }
// Both forms give the same number: the byte 0x12 and the characters '1' '2' are board 12.
int SchedaBCD(char alta, char bassa) { return Esa(alta) * 10 + Esa(bassa); }

// The raw byte after the start code, not decoded: scegliFrame and prossimoRecord compare it
// between polls, records and the two board marks.
QByteArray Scheda(QByteArrayView frame) { return frame.size() >= 2 ? frame.sliced(1, 1).toByteArray() : QByteArray(); }

// Looks at the next entry without taking it. IndiceLettura counts from 1, hence the -1 into Voci;
// an empty queue gives an empty array.
QByteArray Primo(const CodaStringhe& c) {
    return c.NumVoci > 0 && c.IndiceLettura >= 1 && size_t(c.IndiceLettura) <= c.Voci.size() ? c.Voci[size_t(c.IndiceLettura - 1)]
                                                                                                 : QByteArray();
}

} // namespace

QByteArray CreaPollPAL(const PerifericaSeriale& p, const CodiciFrame& c) {
    QByteArray f;
    f.append(char(c.CodiceInizio)).append(char(uint8_t(p.codScheda)));
    // Subunits 1..8 travel as 0..7; a value outside that range is sent as 0.
    f.append(char(p.subunit >= 1 && p.subunit <= 8 ? p.subunit - 1 : 0));
    // Cut or zero-padded to exactly 4 bytes, so that the "?" stays at index 7 and the frame at 9
    // bytes. The poll carries no checksum.
    f.append(p.codice.leftJustified(4, '\0', true));
    f.append('?').append(char(c.CodiceFine));
    return f;
}

int BCDScheda(int scheda) { return scheda >= 0 && scheda <= 99 ? (scheda / 10) << 4 | scheda % 10 : -1; }

// ---------------------------------------------------------------------------------------------

StatoLineaPAL& PalHandler::Linea(int16_t linea) { return linee_[linea]; }

// Unlike the other overload this one adds no entry: a line not used so far gives null.
const StatoLineaPAL* PalHandler::Linea(int16_t linea) const {
    const auto it = linee_.find(linea);
    return it == linee_.end() ? nullptr : &it->second;
}

void PalHandler::Esegui(int16_t linea) {
    StatoSeriale* p = comm_.StatoSeriali.at(linea, "PalHandler");
    if (!p || p->pronta == 0) return;
    StatoSeriale& sl = *p;
    StatoLineaPAL& st = Linea(linea);
    Passi passi(QStringLiteral("error PalHandler"));
    avvisi_.Scarica();

    // Read before the exchange is advanced, so that an answer completed on this tick is handled on
    // this tick.
    passi.passo([&] { LeggiByteSeriale(linea); });

    // Sees the Conclusa left by the previous tick, before passoScambio turns it back to Pronta.
    // The count also runs while the line is idle, so 721 ticks in a row without a concluded
    // exchange reopen the port.
    st.watchdogPAL = st.stato == FaseScambio::Conclusa ? int16_t(0) : int16_t(st.watchdogPAL + 1);
    if (st.watchdogPAL > 720) riapri(linea, st);
    // Tested in Pronta only, so that an answer being awaited is not cut off. The count is cleared
    // first, and the reopened line needs three more reports to get here again.
    if (st.stato == FaseScambio::Pronta && st.erroriPAL > 2) {
        st.erroriPAL = 0;
        riapri(linea, st);
    }

    if (st.framePendente) passi.passo([&] { passoScambio(linea, st); });

    // Refilled while one poll may still be queued; that poll keeps its place ahead of the new
    // round. Panel entries count from 1 and are bounded by both numPerif and the list itself.
    if (sl.codaPoll.NumVoci <= 1)
        for (int i = 1; i <= sl.numPerif && i <= sl.perif.Num(); ++i) MettiInCoda(sl.codaPoll, CreaPollPAL(sl.perif[i], codici_));

    // Tested again after passoScambio, which may just have closed an exchange: the next frame is
    // then chosen on the same tick and written on the next.
    if (!st.framePendente) passi.passo([&] { scegliFrame(linea, sl, st); });

    // The tick that sets 250 already lowers it to 249, so the value 1 comes 248 ticks later. The
    // following tick makes it 0, and the check runs once per countdown.
    if (st.timeoutComando > 0) {
        --st.timeoutComando;
        if (st.timeoutComando == 1) passi.passo([&] { controlloTimeout(linea, sl); });
    }
}

void PalHandler::ComandoSettore(int16_t linea) {
    // Zero stops the countdown; scegliFrame sets it to 250 again when it takes the last waiting
    // command record.
    if (comm_.StatoSeriali.valido(linea)) Linea(linea).timeoutComando = 0;
}

void PalHandler::RispostaPannello(int16_t linea, bool risponde) {
    if (!comm_.StatoSeriali.valido(linea)) return;
    StatoLineaPAL& st = Linea(linea);
    // A balance of silent and recovered panels, not a total: three reports of silence and one of
    // recovery leave 2, which does not reopen the port.
    if (!risponde) ++st.erroriPAL;
    else if (st.erroriPAL > 0) --st.erroriPAL;
}

// Abandons the exchange: a frame already chosen is dropped and not put back in its queue.
void PalHandler::riapri(int16_t linea, StatoLineaPAL& st) {
    st.stato = FaseScambio::Pronta;
    st.watchdogPAL = 0;
    st.framePendente = false;
    // The queues stay as they are.
    comm_.ApriSeriale(linea);
}

void PalHandler::passoScambio(int16_t linea, StatoLineaPAL& st) {
    switch (st.stato) {
    case FaseScambio::Pronta:
        // The phase moves on before the write, so if InviaFrame throws, the line waits and times
        // out instead of writing the same frame again.
        st.stato = FaseScambio::InAttesa;
        InviaFrame(linea);
        break;
    case FaseScambio::InAttesa:
        ++st.tickInStato;
        if (st.frameRicevutoFlag) {
            st.frameRicevutoFlag = false;
            // Set before decoding, so that an answer whose decoding throws still ends its
            // exchange.
            st.stato = FaseScambio::Conclusa;
            DecodificaRispostaPAL(linea);
        } else if (IsRecordSenzaRisposta(st.frameInviato)) {
            // A record that expects no answer ends on the first tick after it was written.
            st.stato = FaseScambio::Conclusa;
        } else if (st.tickInStato > 10) {
            st.stato = FaseScambio::Conclusa;
            SegnalaGuastoLinea(linea, 124);
        }
        break;
    case FaseScambio::Conclusa:
        st.stato = FaseScambio::Pronta;
        st.tickInStato = 0;
        st.framePendente = false;
        // Drained before scegliFrame runs on this same tick, so its PuoRicevere test sees the
        // queue after the last answer was taken out.
        comm_.PescaRicevuti(linea);
        break;
    }
}

void PalHandler::scegliFrame(int16_t linea, StatoSeriale& sl, StatoLineaPAL& st) {
    // Flipped on each call, even when nothing can be sent, so polls and commands take turns. With
    // no command record waiting, a command turn is used for a poll.
    st.alternaPoll = !st.alternaPoll;
    if (sl.pronta == 0 || (sl.codaPoll.NumVoci <= 0 && sl.codaRecord.NumVoci <= 0)) return;

    if (sl.codaRecord.NumVoci <= 0 || st.alternaPoll) {
        // A poll starts an exchange only while the receive queue has room for all it can bring.
        if (sl.codaPoll.NumVoci > 0 && comm_.PuoRicevere(linea, RecordPerScambioBus)) {
            if (sl.codaRecord.NumVoci <= 0) st.holdoff = 0;
            QByteArray poll;
            // Polls of the board last commanded or last polled are discarded, not put back; they
            // return with the next refill in Esegui. If none is left, this turn sends nothing.
            while (sl.codaPoll.NumVoci > 0) {
                poll = PescaDaCoda(sl.codaPoll);
                const QByteArray b = Scheda(poll);
                if (b != st.ultimoComando && b != st.ultimoPoll) break;
                poll.clear();
            }
            if (!poll.isEmpty()) {
                st.frameInviato = poll;
                st.framePendente = true;
                st.ultimoPoll = Scheda(poll);
                // With no records waiting the command mark is dropped, so the board last commanded
                // can be polled again after this one.
                if (sl.codaRecord.NumVoci <= 0) st.ultimoComando.clear();
            }
        }
    } else if (st.holdoff >= 2) {
        // Counts command turns, not ticks. From 10, nine such turns bring it down to 1, and the
        // tenth clears both marks and may send. Copying the command mark to the poll mark keeps
        // the board out of the polls meanwhile.
        --st.holdoff;
        st.ultimoPoll = st.ultimoComando;
    } else {
        if (st.holdoff == 1) {
            st.ultimoComando.clear();
            st.ultimoPoll.clear();
            st.holdoff = 0;
        }
        const QByteArray r = prossimoRecord(linea, sl, st);
        if (!r.isEmpty()) {
            st.frameInviato = r;
            st.ultimoComando = Scheda(r);
            if (IsRecordTesta(r) || IsRecordContinuazione(r)) {
                st.ultimoPoll = st.ultimoComando;
                const int32_t h = cfg_.Parametri.valore(2);
                // A parameter outside 1..32767 would not fit the int16_t counter or would give no
                // pause, so 10 is used.
                st.holdoff = int16_t(h > 0 && h <= 32767 ? h : 10);
            }
            st.framePendente = true;
            if (sl.codaRecord.NumVoci <= 0 && sl.codaComandi.NumVoci <= 0) st.timeoutComando = 250;
        } else if (!st.ultimoComando.isEmpty()) {
            // All waiting records belong to the marked boards. Moving the command mark to the poll
            // mark lets the next poll of another board overwrite it, which frees these records.
            st.ultimoPoll = st.ultimoComando;
            st.ultimoComando.clear();
        }
    }

    // A hold-off counts as activity; otherwise the idle rule below would clear the marks before
    // the pause is over.
    if (st.holdoff > 0 || st.framePendente) {
        st.idle = 0;
        return;
    }
    ++st.idle;
    // The poll mark goes first and the command mark on a later idle tick. This lets a line with a
    // single panel poll it again.
    if (st.idle >= 7) {
        if (!st.ultimoPoll.isEmpty()) st.ultimoPoll.clear();
        else if (!st.ultimoComando.isEmpty()) st.ultimoComando.clear();
        else return;
        // The next call flips this to false, so a waiting command record gets the first turn.
        st.alternaPoll = true;
    }
}

// After records were put back behind the queue, it holds the records not looked at (the
// continuation records of `scelto` first) and then the ones put back. Those put back go before
// the records not looked at, so that no command overtakes an earlier one of its own board; the
// continuation records of the chosen command stay at the head.
static void RiordinaDopoRimessi(CodaStringhe& coda, const QByteArray& scelto, int nonVisti) {
    // Example: A is blocked in the queue A1 A2 B1 B2 C1, where B1 is a head and B2 its
    // continuation. After B1 is taken the queue is B2 C1 A1 A2 with nonVisti 2; seguito gets B2,
    // resto C1, rimessi A1 A2, and the result is B2 A1 A2 C1.
    QList<QByteArray> seguito, resto, rimessi;
    if (IsRecordTesta(scelto))
        while (nonVisti > 0 && coda.NumVoci > 0 && IsRecordContinuazione(Primo(coda))) {
            seguito << PescaDaCoda(coda);
            --nonVisti;
        }
    for (; nonVisti > 0 && coda.NumVoci > 0; --nonVisti) resto << PescaDaCoda(coda);
    while (coda.NumVoci > 0) rimessi << PescaDaCoda(coda);
    for (const QList<QByteArray>* parte : {&seguito, &rimessi, &resto})
        for (const QByteArray& x : *parte) MettiInCoda(coda, x);
}

QByteArray PalHandler::prossimoRecord(int16_t linea, StatoSeriale& sl, const StatoLineaPAL& st) {
    // The length at entry bounds the search, since records put back at the tail would otherwise be
    // met again.
    const int n = sl.codaRecord.NumVoci;
    int visti = 0;
    while (sl.codaRecord.NumVoci > 0 && visti < n) {
        const QByteArray r = PescaDaCoda(sl.codaRecord);
        ++visti;
        const QByteArray b = Scheda(r);
        if (b != st.ultimoComando && b != st.ultimoPoll) {
            if (visti > 1) RiordinaDopoRimessi(sl.codaRecord, r, n - visti);
            return r;
        }
        // Put back at the tail; a multi-record command keeps its continuation records behind it.
        comandi_.AccodaComandoDiretto(linea, r);
        // Continuation records follow their head without a look at their board byte, so that none
        // is picked on its own.
        if (IsRecordTesta(r))
            while (visti < n && sl.codaRecord.NumVoci > 0 && IsRecordContinuazione(Primo(sl.codaRecord))) {
                comandi_.AccodaComandoDiretto(linea, PescaDaCoda(sl.codaRecord));
                ++visti;
            }
    }
    // Every record was put back in turn, so the queue has its old order again.
    return {};
}

void PalHandler::controlloTimeout(int16_t linea, const StatoSeriale& sl) {
    for (int16_t k = 1; k <= r_.chiavi.NumChiavi(); ++k) {
        // Tested for each key: as soon as records wait on the line, the remaining keys are left
        // for a later countdown.
        if (sl.codaRecord.NumVoci > 0) return;
        const Chiave* K = r_.chiavi.chiave(k);
        if (!K || K->CodPeriferica == -1 || K->IdxSeriale != linea) continue;
        StatoChiaveRicevitore* S = stati_.stato(k);
        if (!S) continue;
        // Each counter with its command, skipped while the key is armed the way it asks.
        struct Attesa {
            // References into the key's state, so the changes made in the loop below are kept.
            int16_t& contatore;
            int16_t codice;
            bool salta;
            int16_t testo;
        } attese[] = {{S->Attesa20, 1, false, 282},
                      {S->Attesa4, 2, eventi_.EventoAttivo(k, 4), 281},
                      {S->Attesa6, 4, eventi_.EventoAttivo(k, 6), 281},
                      {S->Attesa5, 3, eventi_.EventoAttivo(k, 5), 281},
                      {S->Attesa7, 7, eventi_.EventoAttivo(k, 7), 281}};
        for (Attesa& a : attese) {
            if (a.salta || a.contatore == 0) continue;
            // A counter of 3 that nothing else changes repeats the command on two expiries, and
            // the third logs the message and stops at 0. A counter at 0 is not waiting.
            if (a.contatore <= 1) {
                a.contatore = 0;
                RegErrore(0, a.testo, 0, K->Descrizione);
            } else {
                r_.eventi.NuovoComandoInCoda(k, a.codice, 0);
                --a.contatore;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Answers

void PalHandler::DecodificaRispostaPAL(int16_t linea) {
    // The decoders get a view into this temporary copy, which lives until the call returns, even
    // if frameRicevuto changes meanwhile.
    if (StatoSeriale* sl = comm_.StatoSeriali.at(linea, "DecodificaRispostaPAL"))
        korb::DecodificaRispostaPAL(QByteArray(Linea(linea).frameRicevuto),
                                    {linea, sl->codaRicevuti, stati_, eventi_, &checksum_}, r_, codici_);
}

namespace {

// Whether an answer of valid layout may be decoded: its checksum is right, or not checked. A
// wrong one is logged (rate-limited) and counted on the line.
bool ChecksumAccettato(QByteArrayView f, const DestinoRisposta& d, int scheda, const CodiciFrame& codici) {
    if (!d.checksum || !d.checksum->attivo || ChecksumRispostaPAL(f, codici)) return true;
    // The first text is the key under which ChecksumErrati in the header looks up the count; both
    // must be changed together.
    if (d.checksum->avvisi)
        d.checksum->avvisi->Scrivi(QStringLiteral("PalHandler: line %1: bad checksum").arg(d.linea),
                                   QStringLiteral("PalHandler: line %1: answer of board %2 with a bad checksum, not decoded: %3")
                                       .arg(d.linea)
                                       .arg(scheda)
                                       .arg(Leggibile(f, 80)));
    return false;
}

// For an answer that cannot be split into subunits: the miss is counted on the key found for the
// board with any subunit. Seven misses show the message and restart the count.
void MancataRisposta(const DestinoRisposta& d, int scheda, const CollegamentiRicevitore& r) {
    const int16_t c = r.chiavi.GetKeyPAD(d.linea, int16_t(scheda), QualsiasiSubunit);
    const Chiave* K = c > 0 ? r.chiavi.chiave(c) : nullptr;
    StatoChiaveRicevitore* S = K ? d.stati.stato(c) : nullptr;
    if (!S) return;
    if (++S->ContaMancateRisposte >= 7) {
        S->ContaMancateRisposte = 0;
        r.avvisi.MostraMessaggio(Testi::istanza().Testo(515), K->Descrizione);
    }
}

// The status records of one answer of valid layout: `testa` the bytes every record starts
// with, `settore` the status byte(s), `dati` the n records of `lunghezza` bytes.
void AccodaStati(const DestinoRisposta& d, int scheda, int n, QByteArrayView testa, QByteArrayView settore,
                 QByteArrayView dati, int lunghezza, const CollegamentiRicevitore& r, const CodiciFrame& codici) {
    for (int k = 1; k <= n; ++k) {
        const int16_t c = r.chiavi.GetKeyPAD(d.linea, int16_t(scheda), int16_t(k));
        const Chiave* K = c > 0 ? r.chiavi.chiave(c) : nullptr;
        StatoChiaveRicevitore* S = K ? d.stati.stato(c) : nullptr;
        if (!S) continue;
        S->ContaMancateRisposte = 0;
        const QByteArrayView record = dati.sliced((k - 1) * lunghezza, lunghezza);
        QByteArray stato = settore.toByteArray();
        stato += record;
        // After a forwarded record the count is 0; two equal answers raise it to 2 without
        // forwarding, and the third passes the test and resets it.
        if (stato != S->UltimoStato || S->ContaStatiUguali > 1 || d.eventi.ContaRipristino10(c) > 0 ||
            d.eventi.StatoPendente(c)) {
            S->UltimoStato = stato;
            QByteArray s = testa.toByteArray();
            // The subunit is a raw byte 1..8 in both modes, not a digit character, even though the
            // rest of a brace-mode record is text.
            s.append(char(k));
            s += record;
            s.append(char(codici.CodiceFine));
            MettiInCoda(d.ricevuti, s);
            S->ContaStatiUguali = 0;
        } else {
            ++S->ContaStatiUguali;
        }
    }
    // Subunits the answer left out count as missed answers where their sector is active.
    for (int k = 8; k > n; --k) {
        const int16_t c = r.chiavi.GetKeyPAD(d.linea, int16_t(scheda), int16_t(k));
        const Chiave* K = c > 0 ? r.chiavi.chiave(c) : nullptr;
        const Periferica* P = K ? r.chiavi.PerifericaChiave(c) : nullptr;
        if (!P || P->Settore[size_t(k)].Attivo == 0) continue;
        StatoChiaveRicevitore* S = d.stati.stato(c);
        if (!S) continue;
        if (++S->ContaMancateRisposte >= 7) {
            S->ContaMancateRisposte = 0;
            r.avvisi.MostraMessaggio(Testi::istanza().Testo(514) + QLatin1Char(' ') + QString::number(k), K->Descrizione);
            // One message per answer is enough: the lower subunits are not counted this time.
            break;
        }
    }
}

} // namespace

bool ChecksumRispostaPAL(QByteArrayView f, const CodiciFrame& codici) {
    const bool esa = codici.ModoGraffe != 0;
    const qsizetype lunghezzaCk = esa ? 2 : 1;
    if (f.size() < 2 + lunghezzaCk) return false;
    // In a binary answer of 10 bytes this is 8, so bytes 1..7 are summed; in a brace-mode answer
    // of 18 it is 15, giving seven pairs.
    const qsizetype fineCorpo = f.size() - 1 - lunghezzaCk;   // index of the checksum
    uint8_t x = 254;
    int ck = 0;
    if (esa) {
        if ((fineCorpo - 1) % 2 != 0) return false;
        auto coppia = [&](qsizetype i) {
            const int a = EsaCifra(f[i]), b = EsaCifra(f[i + 1]);
            return a < 0 || b < 0 ? -1 : a * 16 + b;
        };
        for (qsizetype i = 1; i < fineCorpo; i += 2) {
            const int v = coppia(i);
            if (v < 0) return false;
            x ^= uint8_t(v);
        }
        ck = coppia(fineCorpo);
        if (ck < 0) return false;
    } else {
        for (qsizetype i = 1; i < fineCorpo; ++i) x ^= uint8_t(f[i]);
        ck = uint8_t(f[fineCorpo]);
    }
    if (ck == x) return true;
    // The substitute of a code a frame may not carry.
    return ck == 1 && (x == codici.CodiceInizio || x == codici.CodiceFine || x == 13 || x == 16);
}

void DecodificaRispostaPAL(QByteArrayView f, const DestinoRisposta& d, const CollegamentiRicevitore& r,
                           const CodiciFrame& codici) {
    // The shortest answers with one record have 10 bytes, or 18 in brace mode. Anything shorter is
    // ignored without counting a miss.
    if (f.size() <= 9) return;
    if (codici.ModoGraffe != 0) {
        if (f.size() >= 18) DecodificaEsadecimalePAL(f, d, r, codici);
    } else {
        DecodificaBinariaPAL(f, d, r, codici);
    }
}

void DecodificaBinariaPAL(QByteArrayView f, const DestinoRisposta& d, const CollegamentiRicevitore& r,
                          const CodiciFrame& codici) {
    if (f.size() < 4) return;
    const int scheda = SchedaBCD(uint8_t(f[1]));
    int n = uint8_t(f[3]);
    if (n == 0) n = 1;
    // The 6 bytes around the records are start, board, status, count, checksum and end. With 14
    // bytes and a count of 2 the body is 8 = 4 * 2, and the records lie at 4..11.
    const qsizetype corpo = f.size() - 6;
    if (corpo > 0 && corpo % 4 == 0 && corpo == 4 * n && n <= 8 && ChecksumAccettato(f, d, scheda, codici))
        AccodaStati(d, scheda, n, f.first(3), f.sliced(2, 1), f.sliced(4, 4 * n), 4, r, codici);
    else
        MancataRisposta(d, scheda, r);
}

void DecodificaEsadecimalePAL(QByteArrayView f, const DestinoRisposta& d, const CollegamentiRicevitore& r,
                              const CodiciFrame& codici) {
    if (f.size() < 8) return;
    const int scheda = SchedaBCD(f[1], f[2]);
    // Only the second character of the count is read, which is enough for up to 8 records; one
    // that is no digit counts as 0 and so as one record.
    int n = f[6] >= '0' && f[6] <= '9' ? f[6] - '0' : 0;
    if (n == 0) n = 1;
    const qsizetype corpo = f.size() - 10;
    // The tests run left to right: the slices below are cut after the length is known to match,
    // and the checksum is judged, and logged, for a valid layout only. With 26 bytes and a count
    // of 2 the records lie at 7..22.
    if (corpo > 0 && corpo % 8 == 0 && corpo == 8 * n && n <= 8 && ChecksumAccettato(f, d, scheda, codici))
        AccodaStati(d, scheda, n, f.first(5), f.sliced(3, 2), f.sliced(7, 8 * n), 8, r, codici);
    else
        MancataRisposta(d, scheda, r);
}

} // namespace korb
