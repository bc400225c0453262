/*
 * Runs a handler from a QTimer that is active only while enabled with a positive interval. Both
 * setters go through aggiorna, and each timeout goes to scatta, which blocks reentry and logs what
 * the handler throws.
 */
#include "platform/Temporizzatore.h"

#include "platform/Log.h"

namespace korb {

Temporizzatore::Temporizzatore(std::function<void()> gestore, Precisione p, QObject* parent)
    : QObject(parent), gestore_(std::move(gestore)) {
    timer_.setTimerType(p == Precisione::Alta ? Qt::PreciseTimer : Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &Temporizzatore::scatta);
}

void Temporizzatore::impostaIntervallo(int ms) {
    intervallo_ = ms;
    aggiorna();
}

void Temporizzatore::abilita(bool si) {
    abilitato_ = si;
    aggiorna();
}

void Temporizzatore::aggiorna() {
    if (abilitato_ && intervallo_ > 0) {
        // Setting the same values again keeps the current period: 900 ms into 1000, abilita(true)
        // leaves 100 to go.
        if (!timer_.isActive() || timer_.interval() != intervallo_) timer_.start(intervallo_);
    } else {
        timer_.stop();
    }
}

void Temporizzatore::scatta() {
    if (inCorso_ || !gestore_) return;
    inCorso_ = true;
    try {
        gestore_();
    } catch (...) {
        // A handler never takes the event loop down; the failure is left in the log.
        Log::istanza().Scrivi(0, 0, -1, QStringLiteral("Temporizzatore: errore nel gestore"));
    }
    inCorso_ = false;
}

} // namespace korb
