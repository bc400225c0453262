#pragma once
// The module of the field devices. Built so far: the I/O cards and their relays, loaded from
// Relay.MDB when a relay ("REL") line exists, switched in their output modes and read back
// every second; the automatic rules of every device kind as event dispatch runs them, with
// the relays' and the remote controls' rule-key indexes; and the remote-control store
// (Telecom.MDB), which the panel database asks to load and save a panel's outputs. The cards
// run on the simulated card driver, the only one on this platform.
//
// Each kind of device serves its rules through one executor (EsecutoreRegole), registered
// by kind; dispatch asks the kinds in its own fixed order. The relays and remote controls
// are built here; the cameras' and video tapes' executors and the remote-control actions are
// given to Collega (stand-ins until they are built).
#include "base/Modulo.h"
#include "devices/AutoRelay.h"
#include "devices/AutoTelecom.h"
#include "devices/DatabaseRelay.h"
#include "devices/DatabaseTelecom.h"
#include "devices/RegoleAuto.h"
#include "devices/SchedeIO.h"
#include "devices/ServiziDispositivi.h"
#include "devices/UsciteRelay.h"
#include "events/RegoleAutomatiche.h"
#include "lines/ServiziLinee.h"
#include "peripherals/DispositiviPeriferica.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/TelecomandiPeriferica.h"
#include "platform/SchedaIOSimulata.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace korb {

class RegistroDatabase;

class ModuloDispositivi : public Modulo,
                          public DispositiviLinee,
                          public RegoleAutomatiche,
                          public RegoleChiavi,
                          public TelecomandiPeriferica,
                          public DispositiviPeriferica {
public:
    struct Collegamenti {
        MenuRelay& menu;
        ServiziVideo& video;
        EsecutoreRegole& telecamere;           // the cameras' rules
        EsecutoreRegole& videoTape;            // the video tapes' rules
        AzioniTelecomando& azioniTelecomando;  // what a remote-control rule does
        std::function<int16_t()> servIdProprio;   // this workstation's ServId, known once its row is read
        std::function<int16_t()> tipoWKS;         // its role
        std::function<FontiRegole()> fonti;       // where the still-active tests read, once made
    };

    // `PercorsoConfig`: where Relay.MDB and Telecom.MDB are.
    explicit ModuloDispositivi(const QString& PercorsoConfig);
    ModuloDispositivi(const ModuloDispositivi&) = delete;
    ModuloDispositivi& operator=(const ModuloDispositivi&) = delete;

    // Relay.MDB and Telecom.MDB, in the configuration folder.
    static void DichiaraDatabase(RegistroDatabase& registro);

    void Collega(Collegamenti c);
    // The executor of one kind of device (replacing the one registered before).
    void RegistraEsecutore(Dispositivo d, EsecutoreRegole& e) { esecutori_[size_t(d)] = &e; }

    // Registers a relay after its settings were edited (the card table holds the edit): its
    // row, its rules, the rule tree, each step past a failure. The first failure is returned
    // (logged by its step), so that the editor never reports a failed save as done.
    Esito RegRelay(int16_t scheda, int16_t relay);
    void CreaIndiceAutoRelay();

    bool ProntoChiusura() override { return true; }
    // DispositiviLinee. The relays: cards, relays and rules loaded, the rule tree rebuilt, the
    // relay items shown when there is a card, the cards initialised with every output off and
    // their read-back started. The service runs also with no card.
    bool AvviaRelay() override;
    bool AvviaVideoCamera() override { return c_->video.AvviaVideoCamera(); }
    bool AvviaVideoTape() override { return c_->video.AvviaVideoTape(); }

    // RegoleAutomatiche
    int16_t NumNodi(Dispositivo d) const override;
    Esito Esegui(Dispositivo d, int16_t tipo, int16_t CodPeriferica, int16_t Settore, int16_t sensore, int16_t on) override;

    // RegoleChiavi and TelecomandiPeriferica: the remote controls' index, for this role.
    void CreaIndiceAutoTelecom() override;
    // TelecomandiPeriferica
    void LoadListaTelecom(Periferica& P) override;
    void LoadAutoTelecom(Periferica& P) override;
    bool SaveTelecom(const Periferica& P) override;
    bool SaveAutoTelecom(const Periferica& P) override;

    // DispositiviPeriferica: the relays' rule rows naming the panel go from Relay.MDB, the
    // panel's outputs and the rules naming it from Telecom.MDB, the relays' rules naming it
    // from the card table; then both indexes are rebuilt. Every step runs; the last failure
    // is returned ("Error DelPeriferica").
    Esito DelPerifericaDispositivi(int16_t ServId, int16_t CodPeriferica) override;
    Esito DimenticaPeriferica(int16_t ServId, int16_t CodPeriferica) override;

    DriverSimulati driver;
    SchedeIO schede{driver};
    UsciteRelay uscite{schede};
    DatabaseRelay relay;
    DatabaseTelecom telecom;
    AutoRelay autoRelay{schede, uscite, fonti_};
    AutoTelecom autoTelecom{fonti_};

private:
    int16_t servId() const { return c_ && c_->servIdProprio ? c_->servIdProprio() : int16_t(0); }
    // The sources of the still-active tests as they stand now.
    void aggiornaFonti();

    FontiRegole fonti_;
    std::array<EsecutoreRegole*, std::size(DispositiviRegole)> esecutori_{};
    std::optional<Collegamenti> c_;
};

} // namespace korb
