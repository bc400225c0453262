#pragma once
// The module of the field devices. Built so far: the I/O cards and their relays, loaded from
// Relay.MDB when a relay ("REL") line exists, switched in their output modes and read back
// every second. The cards run on the simulated card driver, the only one on this platform.
// It provides the start of the relays to the line-kind scan; the camera and video-tape
// services and the relays' rule tree are not built yet, and their stand-ins are called in
// their place.
#include "base/Modulo.h"
#include "devices/DatabaseRelay.h"
#include "devices/SchedeIO.h"
#include "devices/ServiziDispositivi.h"
#include "devices/UsciteRelay.h"
#include "lines/ServiziLinee.h"
#include "platform/SchedaIOSimulata.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace korb {

class RegistroDatabase;

class ModuloDispositivi : public Modulo, public DispositiviLinee {
public:
    struct Collegamenti {
        MenuRelay& menu;
        IndiceRelay& indiceRelay;
        ServiziVideo& video;
        std::function<int16_t()> servIdProprio;   // this workstation's ServId, known once its row is read
    };

    // `PercorsoConfig`: where Relay.MDB is.
    explicit ModuloDispositivi(const QString& PercorsoConfig) : relay(schede, PercorsoConfig) {}
    ModuloDispositivi(const ModuloDispositivi&) = delete;
    ModuloDispositivi& operator=(const ModuloDispositivi&) = delete;

    // Relay.MDB, in the configuration folder.
    static void DichiaraDatabase(RegistroDatabase& registro);

    void Collega(Collegamenti c) { c_.emplace(std::move(c)); }

    // Registers a relay after its settings were edited (the card table holds the edit): its
    // row, its rules, the rule tree, each step past a failure. The first failure is returned
    // (logged by its step), so that the editor never reports a failed save as done.
    Esito RegRelay(int16_t scheda, int16_t relay);

    bool ProntoChiusura() override { return true; }
    // DispositiviLinee. The relays: cards, relays and rules loaded, the rule tree rebuilt, the
    // relay items shown when there is a card, the cards initialised with every output off and
    // their read-back started. The service runs also with no card.
    bool AvviaRelay() override;
    bool AvviaVideoCamera() override { return c_->video.AvviaVideoCamera(); }
    bool AvviaVideoTape() override { return c_->video.AvviaVideoTape(); }

    DriverSimulati driver;
    SchedeIO schede{driver};
    UsciteRelay uscite{schede};
    DatabaseRelay relay;

private:
    std::optional<Collegamenti> c_;
};

} // namespace korb
