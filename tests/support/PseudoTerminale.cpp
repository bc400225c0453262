/*
 * Plays the far end of a serial line over a pseudo-terminal pair. Writes and reads go through the
 * non-blocking master, retrying until a deadline, while the slave descriptor kept here serves to
 * query line settings and waiting bytes. Once closed, both descriptors are -1 and the calls report
 * failure or return nothing.
 */
#include "tests/support/PseudoTerminale.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace korb::test {

PseudoTerminale::PseudoTerminale() {
    termios grezzo{};
    cfmakeraw(&grezzo);
    grezzo.c_cflag |= CLOCAL | CREAD;
    cfsetspeed(&grezzo, B9600);
    char nome[256] = {};
    int m = -1, s = -1;
    if (::openpty(&m, &s, nome, &grezzo, nullptr) != 0) return;
    termios t{};
    if (::tcgetattr(m, &t) == 0) {
        cfmakeraw(&t);
        ::tcsetattr(m, TCSANOW, &t);
    }
    ::fcntl(m, F_SETFL, ::fcntl(m, F_GETFL) | O_NONBLOCK);
    // Stored only after success, so a failed openpty leaves both at -1 and aperto() false.
    master_ = m;
    slave_ = s;
    dispositivo_ = QString::fromLocal8Bit(nome);
}

PseudoTerminale::~PseudoTerminale() { chiudi(); }

void PseudoTerminale::chiudi() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
}

// A write may take only part of the data, so `fatti` marks where the next one resumes. On false,
// some bytes may already have gone out.
bool PseudoTerminale::scrivi(const QByteArray& dati, int attesaMs) {
    if (master_ < 0) return false;
    QDeadlineTimer scadenza(attesaMs);
    qsizetype fatti = 0;
    while (fatti < dati.size()) {
        const ssize_t n = ::write(master_, dati.constData() + fatti, size_t(dati.size() - fatti));
        if (n > 0) {
            fatti += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (scadenza.hasExpired()) return false;
        pollfd p{master_, POLLOUT, 0};
        ::poll(&p, 1, int(qMin<qint64>(scadenza.remainingTime(), 50)));
    }
    return true;
}

QByteArray PseudoTerminale::leggi(int n, int attesaMs) {
    QByteArray letti;
    if (master_ < 0) return letti;
    QDeadlineTimer scadenza(attesaMs);
    char buf[4096];
    while (letti.size() < n) {
        // Asking for no more than is missing leaves bytes beyond `n` queued for the next call.
        const ssize_t k = ::read(master_, buf, size_t(qMin<qsizetype>(sizeof buf, n - letti.size())));
        if (k > 0) {
            letti.append(buf, k);
            continue;
        }
        if (k < 0 && errno != EAGAIN && errno != EINTR) break;   // EIO: no slave open
        // Tested after the read, so a zero wait still collects what is already there.
        if (scadenza.hasExpired()) break;
        pollfd p{master_, POLLIN, 0};
        ::poll(&p, 1, int(qMin<qint64>(scadenza.remainingTime(), 50)));
    }
    return letti;
}

bool PseudoTerminale::impostazioniSlave(termios& t) const {
    return slave_ >= 0 && ::tcgetattr(slave_, &t) == 0;
}

int PseudoTerminale::inAttesaSlave() const {
    int n = 0;
    return slave_ >= 0 && ::ioctl(slave_, FIONREAD, &n) == 0 ? n : -1;
}

bool PseudoTerminale::scriviEAttendi(const QByteArray& dati, int attesaMs) {
    // The earlier backlog is the baseline: with 3 bytes waiting and 4 written, it waits for 7.
    // This holds only while nobody reads the slave meanwhile.
    const int prima = inAttesaSlave();
    if (prima < 0 || !scrivi(dati, attesaMs)) return false;
    for (QDeadlineTimer t(attesaMs); !t.hasExpired(); ::usleep(200))
        if (inAttesaSlave() >= prima + int(dati.size())) return true;
    return inAttesaSlave() >= prima + int(dati.size());
}

} // namespace korb::test
