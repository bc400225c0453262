/*
 * Cuts the bytes read from the pseudo-terminal into frames and hands each to the subclass's
 * rispondi, which can answer at once through scrivi or park the answer for rilascia.
 */
#include "tests/peers/DispositivoBus.h"

#include "tests/support/PseudoTerminale.h"

#include <QDeadlineTimer>
#include <QThread>

namespace korb::test {

int DispositivoBus::servi(int ms) {
    QDeadlineTimer scadenza(ms);
    int letti = 0;
    for (;;) {
        for (char c : filo_.leggi(4096, 0)) {
            const uint8_t b = uint8_t(c);
            if (!inFrame_) {
                if (b != codici_.CodiceInizio) continue;
                inFrame_ = true;
                acc_.clear();
            }
            acc_.append(c);
            if (b == codici_.CodiceFine) {
                inFrame_ = false;
                ricevuti << acc_;
                ++letti;
                rispondi(acc_);
            }
        }
        // An open frame keeps the loop reading until the deadline even after an earlier one was
        // answered; its bytes stay in acc_, so the next call can complete it.
        if ((letti > 0 && !inFrame_) || scadenza.hasExpired()) break;
        QThread::msleep(1);
    }
    return letti;
}

void DispositivoBus::scrivi(const QByteArray& risposta) {
    filo_.scrivi(risposta);
    ++risposte;
}

void DispositivoBus::rilascia() {
    for (const QByteArray& r : trattenute_) scrivi(r);
    trattenute_.clear();
}

bool DispositivoBus::inviaGrezzo(const QByteArray& byte) { return filo_.scrivi(byte); }

} // namespace korb::test
