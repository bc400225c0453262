#pragma once
// A repeating or one-shot timer of the event loop. An interval of 0 (or less) stops it, as
// the system's timers did, instead of firing continuously. The handler is a plain callable,
// so tests call it directly instead of waiting.
#include <QObject>
#include <QTimer>
#include <functional>

namespace korb {

class Temporizzatore : public QObject {
    Q_OBJECT
public:
    enum class Precisione { Normale, Alta };

    explicit Temporizzatore(std::function<void()> gestore, Precisione p = Precisione::Normale,
                            QObject* parent = nullptr);

    void impostaIntervallo(int ms);  // 0 or less stops the timer
    int intervallo() const { return intervallo_; }
    void abilita(bool si);           // Enabled: runs while set and the interval is above 0
    bool abilitato() const { return abilitato_; }
    bool attivo() const { return timer_.isActive(); }
    void unoSolo(bool si) { timer_.setSingleShot(si); }

    // Runs the handler now, as one tick would; a tick that arrives while the handler is
    // still running (through a nested event loop) is skipped.
    void scatta();

private:
    void aggiorna();

    QTimer timer_;
    std::function<void()> gestore_;
    int intervallo_ = 0;
    bool abilitato_ = true;
    bool inCorso_ = false;
};

} // namespace korb
