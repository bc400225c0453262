#pragma once
// The demo workstation and the devices that feed it: the configuration of the demo folder
// (one server with a receiver-bus line and a TCP station line, five panels of kinds 0, 1
// and 3) and the simulators behind its lines, which raise an alarm, a fault and their
// restores on one panel after the other.
//
// The receiver-bus line reaches its simulated receiver through a pseudo-terminal whose slave
// changes on every run: the configuration names the link `ricevitore` inside the demo folder
// (by its absolute path, so that each demo folder has a port of its own),
// and the simulators point that link at their pseudo-terminal when they start. The TCP
// stations dial the workstation over the real network link (TLS with a pre-shared key) and
// dial again while it is not there, so the workstation may start after them or restart.
//
// The scenario, one step per period, cycling through the panels: alarm at a zone, alarm
// restore, fault, fault restore; each panel moves to its next zone after a cycle. A TCP
// panel's fault is a panel fault record; a receiver-bus board's fault is that it stops
// answering (the line's "no answer" fault, raised once until it answers again). A
// receiver-bus panel ends its alarm as such a panel does, in two statuses: the alarm memory
// dropped (an "alarm memory" event), then the reset at the next step, so a step must leave
// the line the time to poll every board (a second is plenty). A TCP panel whose station is
// not connected is skipped. Each record a TCP panel receives (an operator's command) is
// written to the diary as it arrives.
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/RicevitoreSimulato.h"
#include "tests/peers/StazioneTcpFinta.h"
#include "tests/support/PseudoTerminale.h"

#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace korb::test {

// Name of the link to the receiver's pseudo-terminal inside the demo folder.
inline const QString LinkRicevitoreDemo = QStringLiteral("ricevitore");

// The demo configuration. `dispositivo` is the receiver-bus line's device (the link inside the
// demo folder, DispositivoRicevitoreDemo); `scostamento` the TCP port offset.
ConfigurazioneProva ConfigurazioneDemo(int scostamento, const QString& dispositivo);

// The receiver-bus line's device of the demo folder `cartella`: the link by its absolute path.
// A relative one would be the same name in every demo folder, so the second demo started on
// one host would find the port's lock taken by the first and its line would never open.
QString DispositivoRicevitoreDemo(const QString& cartella);
// Makes the folder's cfg.MDB name DispositivoRicevitoreDemo(cartella) as the receiver-bus
// line's port (a folder written by an older demo, or moved since, names another path);
// nothing is written when it does already.
Esito PuntaRicevitoreDemo(const QString& cartella);

class SimulatoriDemo {
public:
    // The receiver answers the boards of `c`'s receiver-bus lines, the stations of its TCP
    // lines dial 127.0.0.1 at their ports with its link key.
    explicit SimulatoriDemo(const ConfigurazioneProva& c);
    ~SimulatoriDemo();

    bool aperto() const { return pty_.aperto(); }
    QString dispositivo() const { return pty_.dispositivo(); }
    // Points `percorso` (a symbolic link, replaced when present) at the pseudo-terminal.
    Esito collegaDispositivo(const QString& percorso) const;

    // Starts the timers: the receiver every 5 ms, the dialling of the stations every second,
    // a scenario step every `periodoMs`.
    void avvia(int periodoMs);
    void ferma();

    // One scenario step; false when no panel could act (every station offline).
    bool passo();
    // Answers what the line wrote so far; dials the stations that are not connected.
    void servi();
    void collegaStazioni();
    int stazioniCollegate() const;
    // Frames the line has written to the receiver so far.
    int frameLetti() const { return letti_; }

    // Each scenario action as one line of text ("Banca centrale: alarm at zone 1").
    std::function<void(const QString&)> diario;

private:
    struct Pannello {
        QString nome;
        int16_t zone = 8;
        int16_t zona = 1;     // the zone of the next alarm
        int fase = 0;         // 0 alarm, 1 alarm restore, 2 fault, 3 fault restore
        // Receiver-bus board, or -1.
        int scheda = -1;
        bool allarme = false, guasto = false, resetInAttesa = false;
        // TCP station, or -1.
        int stazione = -1;
    };

    void aggiornaScheda(const Pannello& p);
    void inviaStazione(const Pannello& p, const QByteArray& testo);
    void scrivi(const Pannello& p, const QString& cosa);

    ConfigurazioneProva c_;
    PseudoTerminale pty_;
    RicevitoreSimulato ricevitore_{pty_};
    std::vector<Pannello> pannelli_;
    std::vector<std::unique_ptr<StazioneTcpFinta>> stazioni_;   // by panel, null for boards
    std::vector<qint64> composta_;                               // when each station last dialled
    size_t prossimo_ = 0;
    int letti_ = 0;
    QTimer servizio_, chiamate_, scenario_;
};

} // namespace korb::test
