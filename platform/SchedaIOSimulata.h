#pragma once
// The simulated I/O card driver, the only backend of DriverSchedaIO on this platform: one
// object stands for one driver library and every card it drives. Each card number has its
// own in-memory ports (0 until written); a read-back gives what was written last. Until a
// card is made current the driver's current card is card 0.
//
// For the tests it keeps a log of every call with its arguments, also of the calls that
// failed, and it fails on demand: one routine, every call that concerns one card number, or
// every call (a driver that cannot be used). A failed write changes no port; a failed read
// leaves the caller's value as it was. A port address outside the model's groups holds
// nothing: a write to it is logged and kept nowhere, its read-back gives 0.
#include "platform/DriverSchedaIO.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <set>

namespace korb {

class SchedaIOSimulata : public DriverSchedaIO {
public:
    enum class Routine { Inizializza, ImpostaScheda, ScriviPorta, LeggiPorta };

    // `gruppi`: the model's number of port groups (1, 2 or 6).
    explicit SchedaIOSimulata(int gruppi) : gruppi_(gruppi) {}

    Esito Inizializza(int32_t scheda, uint32_t indirizzoBase, int32_t irq) override;
    Esito ImpostaScheda(int32_t scheda) override;
    Esito ScriviPorta(int32_t porta, int32_t valore) override;
    Esito LeggiPorta(int32_t porta, int32_t& valore) override;

    // The calls in order, one text each: "Inizializza 0 768 5", "ImpostaScheda 0",
    // "ScriviPorta 258 4", "LeggiPorta 258".
    const QStringList& chiamate() const { return chiamate_; }
    void svuotaChiamate() { chiamate_.clear(); }

    // What port `porta` of card `scheda` holds; a test may set it as the card would hold it.
    int32_t porta(int32_t scheda, int32_t porta) const;
    void impostaPorta(int32_t scheda, int32_t porta, int32_t valore);
    int32_t schedaCorrente() const { return corrente_; }
    // The card numbers initialised, with the base address and interrupt of their last call.
    struct Inizializzazione {
        uint32_t indirizzoBase = 0;
        int32_t irq = 0;
    };
    const std::map<int32_t, Inizializzazione>& inizializzate() const { return inizializzate_; }

    // Failures: every later call of `r`; every call while card `scheda` is concerned (its
    // initialisation, its selection, the ports while it is current); every call at all.
    void falliscaRoutine(Routine r, bool si = true);
    void falliscaScheda(int32_t scheda, bool si = true);
    void inutilizzabile(bool si = true) { inutilizzabile_ = si; }

    static constexpr int32_t ErroreDriver = 48;   // the library could not be used

private:
    bool valida(int32_t porta) const;
    Esito esito(Routine r, int32_t scheda) const;

    int gruppi_;
    int32_t corrente_ = 0;
    std::map<int32_t, std::map<int32_t, int32_t>> porte_;
    std::map<int32_t, Inizializzazione> inizializzate_;
    QStringList chiamate_;
    std::set<Routine> routineGuaste_;
    std::set<int32_t> schedeGuaste_;
    bool inutilizzabile_ = false;
};

// The three simulated driver libraries, one per card model.
class DriverSimulati : public DriverSchedeIO {
public:
    DriverSchedaIO* Driver(int16_t tipo) override { return Simulata(tipo); }
    SchedaIOSimulata* Simulata(int16_t tipo);

private:
    SchedaIOSimulata modello1_{1}, modello2_{2}, modello3_{6};
};

} // namespace korb
