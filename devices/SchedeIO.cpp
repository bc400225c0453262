/*
 * Turns card and point numbers into driver calls on 8-bit output ports. The port routines look the
 * card up in ListaSchedeIO, find the driver of its type, make the card current through
 * SelezionaSchedaIO and only then touch a port. UltimaSchedaSelezionata is what they share: it
 * spares a repeated selection and must match the card the driver holds. Errors travel back as
 * Esito, and Segnala turns a run of failures into one log entry.
 */
#include "devices/SchedeIO.h"

#include "base/RegErrore.h"
#include "platform/DriverSchedaIO.h"

namespace korb {

namespace {

constexpr int32_t FuoriIntervallo = 9;   // a card or point that does not exist

Esito fuori(const QString& testo) { return Esito::errore(FuoriIntervallo, testo); }

} // namespace

DriverSchedaIO* SchedeIO::driver(const SchedaIO& S) const {
    return NumPuntiTipo(S.Tipo) > 0 ? driver_.Driver(S.Tipo) : nullptr;
}

Esito SchedeIO::InizializzaSchedaIO(int16_t scheda, const QString& AddrLed) {
    Passi p(QStringLiteral("Error loading serial settings"));
    SchedaIO* S = ListaSchedeIO.at(scheda, "InizializzaSchedaIO");
    if (!S) {
        p.annulla();
        return fuori(QStringLiteral("InizializzaSchedaIO: no card %1").arg(scheda));
    }
    if (S->AddrLedIniz == AddrLed) return {};
    // Stored before the driver runs and kept if it fails, so a second call with the same text does
    // not initialise again.
    S->AddrLedIniz = AddrLed;
    if (DriverSchedaIO* D = driver(*S)) p.passo([&] { return D->Inizializza(S->Card_Index, IndirizzoBase(AddrLed), S->Irq); });
    return p.ultimo();
}

Esito SchedeIO::SelezionaSchedaIO(int16_t scheda, const QString& AddrLed) {
    const SchedaIO* S = ListaSchedeIO.at(scheda, "SelezionaSchedaIO");
    if (!S) return fuori(QStringLiteral("SelezionaSchedaIO: no card %1").arg(scheda));
    if (UltimaSchedaSelezionata == AddrLed) return {};
    DriverSchedaIO* D = driver(*S);
    if (!D) return {};   // nothing is selected in any driver
    // The text is kept only once the card is current: after a failed selection the next
    // access tries again instead of writing to whichever card the driver holds.
    Esito e = D->ImpostaScheda(S->Card_Index);
    if (e.ok()) UltimaSchedaSelezionata = AddrLed;
    return e;
}

Esito SchedeIO::cambiaBit(int16_t scheda, const QString& AddrLed, int16_t punto, bool acceso, const char* chi) {
    const SchedaIO* S = ListaSchedeIO.at(scheda, chi);
    if (!S) return fuori(QStringLiteral("%1: no card %2").arg(QLatin1String(chi)).arg(scheda));
    // Points count from 1. A bad number is logged here because Segnala ignores errors numbered
    // FuoriIntervallo.
    if (punto < 1 || punto > S->NumPunti) {
        const Esito e = fuori(QStringLiteral("%1: card %2 has no point %3").arg(QLatin1String(chi)).arg(scheda).arg(punto));
        RegErrore(0, 0, e.numero, e.descrizione);
        return e;
    }
    DriverSchedaIO* D = driver(*S);
    if (!D) return {};
    const PosizionePunto pos = PosizioneDi(punto);
    // Selection comes before the read because the port address names no card: the driver works on
    // whichever card is current.
    if (Esito e = SelezionaSchedaIO(scheda, AddrLed); !e.ok()) return e;
    int32_t valore = 0;
    if (Esito e = D->LeggiPorta(pos.indirizzo(), valore); !e.ok()) return e;
    const int32_t peso = 1 << pos.bit;
    // Past this test the bit is known to differ, so adding or subtracting its weight changes that
    // bit alone. Bit 3 weighs 8: a port holding 5 becomes 13 when switched on, while switching off
    // finds the bit clear and writes nothing.
    if (bool(valore & peso) == acceso) return {};
    return D->ScriviPorta(pos.indirizzo(), acceso ? valore + peso : valore - peso);
}

Esito SchedeIO::SetBitRelay(int16_t scheda, const QString& AddrLed, int16_t punto) {
    return cambiaBit(scheda, AddrLed, punto, true, "SetBitRelay");
}

Esito SchedeIO::ClearBitRelay(int16_t scheda, const QString& AddrLed, int16_t punto) {
    return cambiaBit(scheda, AddrLed, punto, false, "ClearBitRelay");
}

Esito SchedeIO::LeggiSchedaIO(int16_t scheda) {
    SchedaIO* S = ListaSchedeIO.at(scheda, "LeggiSchedaIO");
    if (!S) return fuori(QStringLiteral("LeggiSchedaIO: no card %1").arg(scheda));
    DriverSchedaIO* D = driver(*S);
    if (!D) return {};
    if (Esito e = SelezionaSchedaIO(scheda, S->AddrLed); !e.ok()) return e;
    // A port address is group * 256 + port, so port 2 of group 1 is 258. A failed read ends the
    // scan: points already read have their new Stato, the rest keep the old one.
    for (int g = 0; g < NumGruppiTipo(S->Tipo); ++g)
        for (int porta = 0; porta <= 2; ++porta) {
            int32_t valore = 0;
            if (Esito e = D->LeggiPorta(g * 256 + porta, valore); !e.ok()) return e;
            // Bits for which PuntoDi gives no valid point are skipped. A port value of 5 sets
            // Stato to -1 for bits 0 and 2 and to 0 for the others.
            for (int bit = 0; bit <= 7; ++bit)
                if (const int n = PuntoDi(g, porta, bit); S->Punti.valido(n)) S->Punti[n].Stato = (valore >> bit) & 1 ? -1 : 0;
        }
    return {};
}

Esito SchedeIO::AccendiUsciteSchedaIO(int16_t scheda, const QString& AddrLed) {
    const SchedaIO* S = ListaSchedeIO.at(scheda, "AccendiUsciteSchedaIO");
    if (!S) return fuori(QStringLiteral("AccendiUsciteSchedaIO: no card %1").arg(scheda));
    DriverSchedaIO* D = driver(*S);
    if (!D) return {};
    const int gruppi = S->Tipo == 1 ? 1 : 2;
    for (int g = 0; g < gruppi; ++g)
        for (int porta = 0; porta <= 2; ++porta) {
            if (Esito e = SelezionaSchedaIO(scheda, AddrLed); !e.ok()) return e;
            if (Esito e = D->ScriviPorta(g * 256 + porta, 255); !e.ok()) return e;
        }
    return {};
}

Esito SchedeIO::SpegniUsciteSchedaIO(int16_t scheda, const QString& AddrLed) {
    const SchedaIO* S = ListaSchedeIO.at(scheda, "SpegniUsciteSchedaIO");
    if (!S) return fuori(QStringLiteral("SpegniUsciteSchedaIO: no card %1").arg(scheda));
    DriverSchedaIO* D = driver(*S);
    if (!D) return {};
    if (Esito e = SelezionaSchedaIO(scheda, AddrLed); !e.ok()) return e;
    // The first failed write ends the loop and leaves the remaining ports as they were. Stato is
    // not touched here; LeggiSchedaIO updates it.
    for (int g = 0; g < NumGruppiTipo(S->Tipo); ++g)
        for (int porta = 0; porta <= 2; ++porta)
            if (Esito e = D->ScriviPorta(g * 256 + porta, 0); !e.ok()) return e;
    return {};
}

void SchedeIO::GetPuntoRelay(int16_t scheda, int16_t relay, PuntoRelay& destinazione) const {
    ClearPuntoRelay(destinazione, relay);
    if (const SchedaIO* S = ListaSchedeIO.at(scheda, "GetPuntoRelay"))
        if (const PuntoRelay* P = S->Punti.at(relay, "GetPuntoRelay")) CopiaPuntoRelay(destinazione, *P);
}

void SchedeIO::Segnala(int16_t scheda, Accesso a, const Esito& e, const QString& routine) {
    if (e.ok()) {
        guaste_.erase({scheda, a});
        return;
    }
    // The number is tested before the insert, so a wrong card or point does not mark the card as
    // failing. The insert reports false when the pair is already there, which silences the
    // repeats.
    if (e.numero == FuoriIntervallo || !guaste_.insert({scheda, a}).second) return;   // logged already
    RegErrore(0, 0, e.numero,
              QStringLiteral("%1: I/O card %2 does not answer (%3); further failures of the kind are not logged")
                  .arg(routine)
                  .arg(scheda)
                  .arg(e.descrizione));
}

} // namespace korb
