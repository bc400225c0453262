#pragma once
// A pseudo-terminal pair as the wire of a serial line in tests: the code under test opens the
// slave device as its serial port, the test (or a simulated receiver or panel) writes and
// reads the master. Both ends are raw, so every byte value passes unchanged.
//
// The helper keeps its own descriptor of the slave open for its whole life, so that the port
// under test may close and reopen without the master seeing a hang-up, and so that bytes
// written before the port opens wait in the slave's queue instead of being echoed.
#include <QByteArray>
#include <QString>

struct termios;

namespace korb::test {

class PseudoTerminale {
public:
    PseudoTerminale();    // opens the pair; aperto() tells whether it worked
    ~PseudoTerminale();
    PseudoTerminale(const PseudoTerminale&) = delete;
    PseudoTerminale& operator=(const PseudoTerminale&) = delete;

    bool aperto() const { return master_ >= 0; }
    QString dispositivo() const { return dispositivo_; }   // path of the slave, e.g. /dev/pts/3

    // Writes every byte to the master, waiting up to `attesaMs` while the pty buffer is full.
    bool scrivi(const QByteArray& dati, int attesaMs = 1000);
    // Collects bytes from the master until `n` have come or `attesaMs` passed; 0 takes only
    // what is there now.
    QByteArray leggi(int n, int attesaMs = 1000);
    // The slave's current line settings (what the port under test set); false when closed.
    bool impostazioniSlave(termios& t) const;
    // Bytes written to the master that the slave has not read yet (-1 when closed): a test
    // waits on it before a tick, since the pseudo-terminal hands bytes over asynchronously.
    int inAttesaSlave() const;
    // Writes `dati` and waits up to `attesaMs` until the slave can read all of them.
    bool scriviEAttendi(const QByteArray& dati, int attesaMs = 1000);

    void chiudi();

private:
    int master_ = -1;
    int slave_ = -1;
    QString dispositivo_;
};

} // namespace korb::test
