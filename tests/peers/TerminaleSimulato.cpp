/*
 * Plays its part on a real link by polling: avvia opens the link and queues the first request,
 * then servi and aspetta alternate short runs of the event loop with leggi, which empties the
 * link, records each message and answers through rispondi. Nothing is read between those calls, so
 * a test must keep one of them running while the server waits for a reply.
 */
#include "tests/peers/TerminaleSimulato.h"

#include "base/MessaggiServizio.h"
#include "platform/Numeri.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace korb::test {

// The station number packs both parts: servId 3 and numero 2 give 302. link_ refers into estremo_,
// which is declared before it and so is built first.
TerminaleSimulato::TerminaleSimulato(int16_t servId, int16_t numero, int porta, int scostamento, const QString& chiave,
                                     int unitaMs)
    : servId_(servId), numero_(numero), porta_(porta), chiave_(chiave), estremo_(100 * servId + numero, scostamento, unitaMs),
      link_(estremo_.nuovoLink()) {}

bool TerminaleSimulato::avvia() {
    // A monitoring line of a local terminal: it dials the server's station, on 1500 + its own
    // number, from the unused local port 1500; the server is workstation servId-00.
    if (!link_.Apri(QStringLiteral("MON"), 1500, int16_t(porta_), QStringLiteral("127.0.0.1"), 1, servId_, 0, 5, 0, 0, chiave_).ok())
        return false;
    link_.Collega(0, 0);
    rispondi(104);
    return true;
}

void TerminaleSimulato::rispondi(int16_t codice) {
    const QByteArray m = CreaMsgServizio(codice, servId_, numero_, 0, 0, {});
    inviati << m;
    link_.Invia(m);
}

void TerminaleSimulato::leggi() {
    while (link_.MessaggioPresente()) {
        const QByteArray m = link_.LeggiMessaggio();
        ricevuti << m;
        // The code sits in bytes 5 to 7; a shorter message is recorded but not parsed, since
        // sliced needs those bytes to exist.
        if (!m.startsWith('Q') || m.size() < 8) continue;
        switch (Val(QByteArrayView(m).sliced(5, 3))) {
        case 116:
        case 106: rispondi(114); break;
        case 105: rispondi(119); break;
        case 115: rispondi(118); break;
        default: break;
        }
    }
}

void TerminaleSimulato::servi(int ms) {
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        leggi();
    } while (t.elapsed() < ms);
}

bool TerminaleSimulato::aspetta(int n, int ms) {
    QElapsedTimer t;
    t.start();
    while (ricevuti.size() < n && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        leggi();
    }
    return ricevuti.size() >= n;
}

} // namespace korb::test
