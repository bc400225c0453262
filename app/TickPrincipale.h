#pragma once
// The main tick: takes the incoming events one at a time, feeds the printer, the terminals
// and the pop-up windows from their queues, runs at most one archive job, sounds the repeated
// beep, refreshes the operator banner and carries out a deferred exit. It never touches a
// port.
//
// What it drives is registered with it or reached through one seam per provider: the queues
// of RegistroCode, walked in their order of priority; the modules, asked at a deferred exit
// whether they are ready to close; the siren, the archive jobs and the rows still to store,
// and the operator's session.
#include "platform/Esito.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace korb {

class LavoriArchivio;
class StampaRicerca;
class Modulo;
class Passi;
class RegistroCode;
class RigheArchivio;
class SegnaleCiclico;
class SessioneOperatore;
struct StatoPostazione;

class TickPrincipale {
public:
    struct Collegamenti {
        StatoPostazione& stato;              // ChiusuraInCorso and the archive requests
        const RegistroCode& code;
        const std::vector<Modulo*>& moduli;  // in start-up order
        SegnaleCiclico& sirena;
        StampaRicerca& stampaRicerca;
        LavoriArchivio& archivio;
        RigheArchivio& righe;
        SessioneOperatore& operatore;
        std::function<void()> termina;       // ends the program
    };
    explicit TickPrincipale(Collegamenti c) : c_(std::move(c)) {}

    // One tick of the main timer.
    void Tick();

    int16_t contatoreCiclo() const { return ciclo_; }
    int16_t contatoreInattivo() const { return inattivo_; }
    int32_t contatoreArchivio() const { return archivio_; }
    int16_t contatoreUscita() const { return uscita_; }

    static constexpr int16_t MaxTickUscita = 150;

private:
    bool UscitaDifferita(Passi& p);
    void LavoroArchivio(Passi& p);
    void ServizioCode(Passi& p);

    Collegamenti c_;
    int16_t ciclo_ = 0;
    int16_t inattivo_ = 0;
    int32_t archivio_ = 0;
    int16_t uscita_ = 0;
    bool terminato_ = false;
};

} // namespace korb
