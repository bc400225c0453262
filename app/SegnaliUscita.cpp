/*
 * Carries SIGTERM, SIGHUP and SIGINT out of signal context into the Qt event loop. The handler
 * writes a byte, the notifier wakes on the read end, and leggi turns bytes into calls of the
 * callback. The pipe is at file scope because a signal handler receives no object pointer.
 */
#include "app/SegnaliUscita.h"

#include "base/RegErrore.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace korb {

namespace {

int tubo[2] = {-1, -1};   // read end, write end
constexpr int Segnali[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void gestoreSegnale(int) {
    const int e = errno;
    const char c = 1;
    // Non-blocking: a full pipe already holds a request.
    [[maybe_unused]] const ssize_t n = ::write(tubo[1], &c, 1);
    // The signal may land between a failed call and the code that reads its errno.
    errno = e;
}

} // namespace

SegnaliUscita::SegnaliUscita(std::function<void()> richiesta, QObject* parent)
    : QObject(parent), richiesta_(std::move(richiesta)) {
    // A refused instance keeps notificatore_ null, so its destructor leaves the first one's pipe
    // and handlers alone.
    if (tubo[0] >= 0) {
        RegErrore(0, 0, 0, QStringLiteral("SegnaliUscita: the exit signals are already handled"));
        return;
    }
    if (::pipe2(tubo, O_NONBLOCK | O_CLOEXEC) != 0) {
        RegErrore(0, 0, errno, QStringLiteral("SegnaliUscita: no pipe, the exit signals keep their default"));
        tubo[0] = tubo[1] = -1;
        return;
    }
    notificatore_ = new QSocketNotifier(tubo[0], QSocketNotifier::Read, this);
    connect(notificatore_, &QSocketNotifier::activated, this, [this] { leggi(); });
    struct sigaction sa {};
    sa.sa_handler = gestoreSegnale;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    // Handlers go in only once the pipe exists, and the destructor resets them before closing it.
    for (int s : Segnali) ::sigaction(s, &sa, nullptr);
}

SegnaliUscita::~SegnaliUscita() {
    if (!notificatore_) return;
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int s : Segnali) ::sigaction(s, &sa, nullptr);
    delete notificatore_;
    notificatore_ = nullptr;
    ::close(tubo[0]);
    ::close(tubo[1]);
    tubo[0] = tubo[1] = -1;
}

void SegnaliUscita::leggi() {
    char buf[16];
    ssize_t n;
    int segnali = 0;
    while ((n = ::read(tubo[0], buf, sizeof buf)) > 0) segnali += int(n);
    for (int i = 0; i < segnali; ++i)
        if (richiesta_) richiesta_();
}

} // namespace korb
