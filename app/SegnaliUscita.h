#pragma once
// The signals by which the system asks the program to end (SIGTERM when the desktop logs out
// or the system shuts down, SIGHUP when the session goes, SIGINT from a terminal) become one
// call in the event loop, so that the program ends in order instead of being killed with rows
// still waiting. The handler only writes a byte to a pipe (the self-pipe pattern: nothing but
// async-signal-safe calls in it); a QSocketNotifier on the other end calls `richiesta` from
// the event loop, once per signal. One instance at a time; the destructor puts the default
// handlers back.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace korb {

class SegnaliUscita : public QObject {
public:
    explicit SegnaliUscita(std::function<void()> richiesta, QObject* parent = nullptr);
    ~SegnaliUscita() override;
    SegnaliUscita(const SegnaliUscita&) = delete;
    SegnaliUscita& operator=(const SegnaliUscita&) = delete;

    // Whether the handlers are in place (the pipe could be made).
    bool attivo() const { return notificatore_ != nullptr; }

private:
    void leggi();

    std::function<void()> richiesta_;
    QSocketNotifier* notificatore_ = nullptr;
};

} // namespace korb
