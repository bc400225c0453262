#pragma once
// The main tick: takes the incoming events one at a time, feeds the printer, the terminals
// and the pop-up windows from their queues, runs at most one archive job, sounds the repeated
// beep, refreshes the operator banner and carries out a deferred exit. It never touches a
// port. Everything it drives is reached through ServiziTick, which the owners of those queues
// and windows implement; a service not built yet keeps the neutral answer of the base class.
#include "platform/Esito.h"

#include <cstdint>

namespace korb {

class ServiziTick {
public:
    virtual ~ServiziTick() = default;

    // Repeated beep (a sound without a file is due).
    virtual bool BeepRipetuto() const { return false; }
    virtual void Beep() {}

    // Deferred exit.
    virtual bool ChiusuraInCorso() const { return false; }
    virtual bool LineeInattive() const { return true; }   // serial lines idle
    virtual bool PresenzaRete() const { return false; }
    virtual bool PresenzaTLV() const { return false; }
    virtual bool PresenzaDIR() const { return false; }
    virtual bool ChiusoRete() { return true; }            // the link components have closed
    virtual bool ChiusoTalvane() { return true; }
    virtual bool ChiusoDiretto() { return true; }
    virtual Esito LogoutOperatore() { return {}; }
    virtual void Termina() {}

    // Archive work and its request flags.
    virtual bool StampaRicercaInCorso() const { return false; }
    virtual Esito StampaRicercaPasso() { return {}; }
    virtual bool ControlloArchivioAuto() const { return false; }
    virtual void ImpostaControlloArchivioAuto(bool) {}
    virtual bool RichiestaCreaStorico() const { return false; }
    virtual void ImpostaRichiestaCreaStorico(bool) {}
    virtual bool RichiestaTravaso() const { return false; }
    virtual void ImpostaRichiestaTravaso(bool) {}
    virtual Esito ControllaArchivioAuto() { return {}; }
    virtual Esito CreaStoricoOra() { return {}; }
    virtual Esito TravasaOra() { return {}; }

    // Events rows that could not be stored yet are tried again on every tick.
    virtual void RiprovaRigheEventi() {}

    // Queues, in the order the tick serves them.
    virtual int EventiInCoda() const { return 0; }
    virtual Esito PescaEvento() { return {}; }
    virtual int TerminaliInCoda() const { return 0; }
    virtual Esito PescaEventiTerminali() { return {}; }
    virtual int StampeInCoda() const { return 0; }
    // Whether the print queue took its turn: a printer that is not ready leaves the turn to the
    // next queue, and the lines stay queued.
    virtual bool PescaStampa() { return true; }
    virtual int AckInCoda() const { return 0; }
    virtual bool AckAperto() const { return false; }
    virtual Esito MostraAck() { return {}; }
    virtual int ValoriAnalogiciInCoda() const { return 0; }
    virtual bool VAAperto() const { return false; }
    virtual Esito MostraValoriAnalogici() { return {}; }
    virtual int MsgTerminaliInCoda() const { return 0; }
    virtual bool MsgTerminaliAperto() const { return false; }
    virtual Esito MostraMsgTerminali() { return {}; }
    virtual int RichiestePasswordInCoda() const { return 0; }
    virtual bool PasswordServerAperto() const { return false; }
    virtual Esito MostraPasswordServer() { return {}; }

    // Operator and time banner.
    virtual Esito MostraOperatoreCorrente() { return {}; }
};

class TickPrincipale {
public:
    explicit TickPrincipale(ServiziTick& servizi) : s_(servizi) {}

    // One tick of the main timer.
    void Tick();

    int16_t contatoreCiclo() const { return ciclo_; }
    int16_t contatoreInattivo() const { return inattivo_; }
    int32_t contatoreArchivio() const { return archivio_; }
    int16_t contatoreUscita() const { return uscita_; }

    static constexpr int16_t MaxTickUscita = 150;

private:
    bool UscitaDifferita();
    void LavoroArchivio(class Passi& p);
    void ServizioCode(class Passi& p);

    ServiziTick& s_;
    int16_t ciclo_ = 0;
    int16_t inattivo_ = 0;
    int32_t archivio_ = 0;
    int16_t uscita_ = 0;
    bool terminato_ = false;
};

} // namespace korb
