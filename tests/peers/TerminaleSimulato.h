#pragma once
// A local terminal at the far end of a server's terminal line, for tests on loopback: its
// monitoring line's link dials the server (workstation servId-00) from workstation
// servId-numero, asks for the link (104) as the line does at start, answers the server's
// handshake (116 and 106 with 114, a refusal 105 with 119, a logoff 115 with 118), and records
// everything it receives, in order. It reads its link whenever the test runs the event loop
// through it.
#include "tests/peers/EstremoRete.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace korb::test {

class TerminaleSimulato {
public:
    // `porta`: the port the server's station listens on, before `scostamento`. The time-out of
    // the link is 5 units of `unitaMs`, as the server's side counts it (seconds).
    TerminaleSimulato(int16_t servId, int16_t numero, int porta, int scostamento, const QString& chiave,
                      int unitaMs = 1000);

    // Opens the link and queues the link request; false when the link could not be opened.
    bool avvia();
    // Runs the event loop for `ms`, answering and recording what arrives.
    void servi(int ms);
    // Runs it until `n` messages were received in all, at most `ms`; whether they were.
    bool aspetta(int n, int ms);
    bool collegato() const { return link_.Collegato(); }

    // One message to the server.
    bool invia(const QByteArray& m) { return link_.Invia(m); }

    QList<QByteArray> ricevuti;   // every message received, in order
    QList<QByteArray> inviati;    // every message sent, in order

private:
    void leggi();
    void rispondi(int16_t codice);

    int16_t servId_, numero_;
    int porta_;
    QString chiave_;
    EstremoRete estremo_;
    clsLinkRete& link_;
};

} // namespace korb::test
