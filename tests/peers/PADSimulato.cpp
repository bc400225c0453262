/*
 * Turns the line's bytes into commands or frames and queues the replies in uscita_, which is
 * written out only by Servi. In command mode byteDellaLinea gathers a text line for rigaDiComando;
 * in the data phase it gathers a frame for frameDellaLinea. connetti switches from the first to
 * the second and resets the call's state, after which turno_, prossimo_ and attesaAck_ decide what
 * the panel sends and which acknowledgements count. Panel data in pannelli_ outlasts the call.
 */
#include "tests/peers/PADSimulato.h"

#include "tests/support/PseudoTerminale.h"

#include <algorithm>

namespace korb::test {

namespace {
constexpr char DLE = 16;
constexpr char CR = 13;
constexpr int MaxRiga = 256;
constexpr int MaxFrame = 4096;
} // namespace

PADSimulato::PADSimulato(PseudoTerminale& filo, QList<QByteArray> testi, CodiciFrame codici)
    : filo_(filo), testi_(std::move(testi)), codici_(codici) {}

char PADSimulato::checksum(QByteArrayView testo) const {
    uint8_t x = codici_.CodiceInizio;
    // Starts at 1 because the seed already stands for the start code at index 0.
    for (qsizetype i = 1; i < testo.size(); ++i) x ^= uint8_t(testo[i]);
    if (x == codici_.CodiceInizio || x == codici_.CodiceFine || x == 13 || x == 16) x = 1;
    return char(x);
}

bool PADSimulato::ChecksumGiusto(const QByteArray& frame) const {
    const qsizetype n = frame.size();
    return n >= 3 && frame[n - 2] == checksum(QByteArrayView(frame).first(n - 2));
}

static QByteArray chiudi(QByteArray f, char ck, bool errato, const CodiciFrame& c) {
    // A wrong checksum is still a byte a frame may carry.
    if (errato) ck = ck == 'A' ? 'B' : 'A';
    f.append(ck);
    f.append(char(c.CodiceFine));
    return f;
}

QByteArray PADSimulato::FrameDati(int16_t codScheda, const QList<QByteArray>& record, bool checksumErrato) const {
    QByteArray f(1, char(codici_.CodiceInizio));
    f += "001" + QByteArray::number(codScheda).rightJustified(3, '0');
    // The count is one character and includes the closing "9." record: two records give 48 + 3 =
    // 51, '3', and fifty give 99, 'c'.
    f.append(char(48 + record.size() + 1));
    for (const QByteArray& r : record) f += ">" + r;
    f += ">9.";
    return chiudi(f, checksum(f), checksumErrato, codici_);
}

QByteArray PADSimulato::FrameControllo(char corpo, bool checksumErrato) const {
    QByteArray f(1, char(codici_.CodiceInizio));
    f.append(corpo);
    return chiudi(f, checksum(f), checksumErrato, codici_);
}

QByteArray PADSimulato::Segnale(int16_t segnale) const {
    // An unknown signal yields an empty array, so queueing it sends nothing.
    if (segnale < 1 || segnale > testi_.size()) return {};
    return "[" + testi_[segnale - 1] + "]";
}

void PADSimulato::InviaSegnale(int16_t segnale) { invia(Segnale(segnale)); }

void PADSimulato::Servi(int ms) {
    QByteArray letti = ms > 0 ? filo_.leggi(1, ms) : QByteArray();
    letti += filo_.leggi(1 << 16, 0);   // what else is there now
    for (char c : letti) byteDellaLinea(uint8_t(c));
    // Silence only discards the output: the bytes were still processed, so the transcript,
    // commands and call state have moved on.
    if (muto) uscita_.clear();
    if (uscita_.isEmpty()) return;
    const qsizetype n = goccia > 0 ? std::min<qsizetype>(goccia, uscita_.size()) : uscita_.size();
    filo_.scrivi(uscita_.left(n));
    uscita_.remove(0, n);
}

void PADSimulato::byteDellaLinea(uint8_t b) {
    const char c = char(b);
    trascrizione.append(c);
    // Tested before anything else, so a 16 inside a frame also ends the data phase; this is why
    // the checksum may not take that value.
    if (c == DLE) {
        // Back to command mode from any mode; the call stays up until cleared.
        comandi << QByteArrayLiteral("<DLE>");
        inDati_ = inFrame_ = false;
        riga_.clear();
        invia("PAD>");
        return;
    }
    if (inDati_) {
        if (inFrame_) {
            accFrame_.append(c);
            if (b == codici_.CodiceFine) {
                inFrame_ = false;
                frameDellaLinea(accFrame_);
            } else if (accFrame_.size() > MaxFrame) {
                // A frame above 4096 bytes without an end code is dropped unanswered, and the
                // search for a start code resumes.
                inFrame_ = false;
            }
        } else if (b == codici_.CodiceInizio) {
            accFrame_ = QByteArray(1, c);
            inFrame_ = true;
        }
        return;
    }
    if (c == CR) {
        rigaDiComando(riga_);
        riga_.clear();
    } else if (riga_.size() < MaxRiga) {
        riga_.append(c);
    }
}

void PADSimulato::rigaDiComando(const QByteArray& riga) {
    comandi << riga;
    if (riga.isEmpty()) {
        invia("PAD>");
    } else if (riga.startsWith("CALL ")) {
        const auto it = chiamate_.constFind(riga.mid(5));
        if (it == chiamate_.constEnd()) return;
        switch (it->risposta) {
        case Risposta::Connessa:
            // Queued before connetti, so the connect signal precedes whatever the panel sends.
            InviaSegnale(2);
            connetti(it->codScheda, false);
            break;
        case Risposta::Rifiutata: InviaSegnale(it->segnale); break;
        case Risposta::Attesa: InviaSegnale(5); break;
        case Risposta::Silenzio: break;
        }
    } else if (riga == "Clr") {
        InviaSegnale(4);
        chiamataAperta_ = inDati_ = false;
    }
}

void PADSimulato::connetti(int16_t codScheda, bool entrante) {
    chiamataAperta_ = inDati_ = true;
    inFrame_ = false;
    entrante_ = entrante;
    scheda_ = codScheda;
    prossimo_ = 0;
    attesaAck_ = false;
    primoFrame_ = true;
    turno_ = entrante ? Turno::Pannello : Turno::Linea;
    if (entrante) inviaCorrente();
}

void PADSimulato::ChiamataEntrante(int16_t codScheda) {
    InviaSegnale(8);
    connetti(codScheda, true);
}

void PADSimulato::ChiudiChiamata(int16_t segnale) {
    InviaSegnale(segnale);
    chiamataAperta_ = inDati_ = inFrame_ = false;
}

void PADSimulato::inviaCorrente() {
    // A board the test never set up gets a default entry here: no frames, so the panel goes
    // straight to its END.
    Pannello& p = pannelli_[scheda_];
    if (p.muto) return;
    if (primoFrame_ && testoVagante) InviaSegnale(testoVagante);
    primoFrame_ = false;
    const bool errato = p.checksumErrati > 0;
    // Repeats use up the count too: with 2, a frame goes out wrong twice and right on the third
    // sending.
    if (errato) --p.checksumErrati;
    invia(prossimo_ < p.frame.size() ? FrameDati(scheda_, p.frame[prossimo_], errato) : FrameControllo('<', errato));
    attesaAck_ = true;
}

void PADSimulato::frameDellaLinea(const QByteArray& frame) {
    Pannello& p = pannelli_[scheda_];
    if (p.muto) return;
    if (!ChecksumGiusto(frame)) {
        invia(FrameControllo('#'));
        return;
    }
    const QByteArray corpo = frame.mid(1, frame.size() - 3);
    if (corpo == "=") {
        // Only an acknowledgement the panel is waiting for advances it, so a duplicate cannot skip
        // a frame.
        if (turno_ != Turno::Pannello || !attesaAck_) return;
        attesaAck_ = false;
        if (prossimo_ >= p.frame.size()) {
            // Its END was acknowledged: in an incoming call the line's turn comes now.
            turno_ = entrante_ ? Turno::Linea : Turno::Finito;
            return;
        }
        ++prossimo_;
        inviaCorrente();
    } else if (corpo == "#") {
        if (turno_ == Turno::Pannello && attesaAck_) inviaCorrente();
    } else if (corpo == "<") {
        // Acknowledged in any turn, but only in the line's own turn does it pass control on, so a
        // repeated END does not restart the panel.
        invia(FrameControllo('='));
        if (turno_ != Turno::Linea) return;
        if (entrante_) {
            turno_ = Turno::Finito;
        } else {
            turno_ = Turno::Pannello;
            inviaCorrente();
        }
    } else {
        invia(FrameControllo('='));
        // "001" board(3) count, then ">" + record for each record, the closing "9." included.
        QList<QByteArray> record = corpo.mid(7).split('>');
        if (!record.isEmpty() && record.first().isEmpty()) record.removeFirst();
        p.ricevuti << record;
    }
}

} // namespace korb::test
