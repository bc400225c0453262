/*
 * Turns button presses and zone choices into panel commands. Arming and disarming commands go
 * through pendente, which queues for PerifericaComandi and then starts the wait for the confirming
 * event; panel-family commands go through famiglia, which takes the key from its caller and starts
 * no wait. Zone commands first pack their zone into one number, and an empty result stops them
 * before the queue. The AzioniComandi methods do not test the operator's rights, so that check
 * belongs before the call.
 */
#include "events/AzioniComandi.h"

#include "base/RegErrore.h"
#include "events/ComandiInCoda.h"
#include "base/ServiziDiritti.h"
#include "events/StatiChiavi.h"
#include "events/StringaEvento.h"
#include "peripherals/Periferica.h"
#include "lines/ConfigurazioneLinee.h"

namespace korb {

namespace {

// line, slot, module index - 1, zone (two digits), as one number.
std::optional<int32_t> Parametro(int linea, int slot, int modulo, int zona, const char* routine) {
    const bool cifra = linea >= 0 && linea <= 9 && slot >= 0 && slot <= 9 && modulo >= 1 && modulo <= 10;
    if (!cifra || zona < 0 || zona > 99) {
        RegErrore(0, 0, 0, QStringLiteral("%1: line %2, slot %3, module %4, zone %5 do not form a zone parameter; nothing queued")
                               .arg(QLatin1String(routine)).arg(linea).arg(slot).arg(modulo).arg(zona));
        return std::nullopt;
    }
    return linea * 10000 + slot * 1000 + (modulo - 1) * 100 + zona;
}

} // namespace

std::optional<int32_t> ParametroIncludiZona(int32_t codiceZona, const char* routine) {
    // Tested before the cast to int16_t, which would turn a larger code into a different zone.
    if (codiceZona < 0 || codiceZona > INT16_MAX) {
        RegErrore(0, 0, 0, QStringLiteral("%1: zone code %2 out of range; nothing queued").arg(QLatin1String(routine)).arg(codiceZona));
        return std::nullopt;
    }
    int16_t z = int16_t(codiceZona), slot = 0, linea = 0, modulo = 0;
    ScomponiCodiceZona(z, slot, linea, modulo);
    int m = 1;
    // The module is derived from z, not taken from modulo: z 145 becomes module 2, zone 45.
    if (z > 100) {
        m = 2;
        z = int16_t(z % 100);
    }
    return Parametro(linea, slot, m, z, routine);
}

std::optional<int32_t> ParametroSensoreMappa(int16_t gruppo, int16_t sottogruppo, int32_t zona, const char* routine) {
    if (gruppo <= 0) {
        // No group: the map is a plain panel's, whose zone is its own parameter.
        if (zona >= 0 && zona <= MaxZonaPeriferica) return zona;
        RegErrore(0, 0, 0, QStringLiteral("%1: zone %2 out of range; nothing queued").arg(QLatin1String(routine)).arg(zona));
        return std::nullopt;
    }
    int m = 1;
    if (zona > 100) {
        m = 2;
        zona %= 100;
    }
    // The sub-group goes in as the line and the group as the slot: group 3, sub-group 2, zone 145
    // give 23145. A negative zone passes the split unchanged and is refused by Parametro.
    return Parametro(sottogruppo, gruppo, m, zona, routine);
}

bool ClassePermessa(const ServiziDiritti& diritti, int16_t chiave, int16_t classe) {
    // The class bounds are tested first because classe indexes d.classe below.
    if (!diritti.ComandiPermessi() || classe < 0 || classe >= NumClassiComando) return false;
    const int16_t livello = diritti.GetLivelloComando(chiave, classe);
    if (livello == 1) return true;
    if (livello != 2) return false;
    DirittiPeriferica d;
    diritti.GetDirittiPeriferica(chiave, d);
    return d.classe[size_t(classe)] == -1;
}

int16_t AzioniComandi::CodicePostazione() const { return int16_t(c_.wks.IdHi * 100 + c_.wks.IdLo); }

void AzioniComandi::AzzeraAttese(int16_t chiave) {
    if (!c_.stati.esiste(chiave)) {
        RegErrore(0, 0, 0, QStringLiteral("AzzeraAttese: no key %1").arg(chiave));
        return;
    }
    c_.stati.FineAttese(chiave);
}

bool AzioniComandi::pendente(int16_t codice) {
    const int16_t k = PerifericaComandi;
    // A command that could not be queued leaves nothing pending.
    if (!c_.coda.NuovoComandoInCoda(k, codice, 0, true, c_.operatori.CodiceOperatore(), CodicePostazione())) return false;
    // Older waits are dropped before a new one starts, so command 3 given after command 2 ends the
    // wait for event 4 and starts the one for event 5.
    AzzeraAttese(k);
    if (!c_.stati.esiste(k)) return true;
    // The event type each command asks the panel for.
    switch (codice) {
    case 1: c_.stati.AvviaAttesa(k, 20, SendPendenti); break;
    case 2: c_.stati.AvviaAttesa(k, 4, SendPendenti); break;
    case 3: c_.stati.AvviaAttesa(k, 5, SendPendenti); break;
    case 4: c_.stati.AvviaAttesa(k, 6, SendPendenti); break;
    case 7: c_.stati.AvviaAttesa(k, 7, SendPendenti); break;
    default: break;
    }
    return true;
}

bool AzioniComandi::InviaComando1(int16_t bottone) { return bottone == 0 && pendente(1); }

bool AzioniComandi::InviaComandoPendente(int16_t bottone) {
    // The command number is the button plus one, so button 6 sends command 7.
    return (bottone == 1 || bottone == 2 || bottone == 3 || bottone == 6) && pendente(int16_t(bottone + 1));
}

bool AzioniComandi::EseguiComandoFinestra(int16_t bottone, QByteArrayView operatore, int16_t postazione) {
    switch (bottone) {
    case 4:
        // Checked beforehand because the send below gives no result to this method: true means the
        // command was handed over, not that the panel carried it out.
        if (!c_.coda.VerificaMittente(PerifericaComandi, FormaComando::Multiplo, "EseguiComandoFinestra", 6)) return false;
        c_.mittente.InviaComandoMultiplo(PerifericaComandi, operatore.toByteArray(), postazione);
        return true;
    case 5: return c_.finestre.MostraEsclusione();
    case 7: return c_.finestre.MostraDisabilita();
    case 15: return c_.finestre.MostraPEsclusione(0);
    case 16: return c_.finestre.MostraPEsclusione(-1);
    default: return false;
    }
}

bool AzioniComandi::famiglia(int16_t chiave, int16_t codice, std::optional<int32_t> parametro) {
    if (!parametro) return false;
    return c_.coda.NuovoComandoInCoda(chiave, codice, *parametro, true, c_.operatori.CodiceOperatore(), CodicePostazione());
}

// The 0 is a parameter that is present with value zero, so it passes the empty test in famiglia.
bool AzioniComandi::InviaComando12(int16_t chiave) { return famiglia(chiave, 12, 0); }

bool AzioniComandi::InviaComando13(int16_t chiave) { return famiglia(chiave, 13, 0); }

bool AzioniComandi::IncludiTutteZone(int16_t chiave) {
    bool tutti = true;
    // IncludiZona stands left of && so that it runs for each zone even after one has failed; the
    // other order would skip the rest. With no excluded zones nothing is queued and the answer is
    // true.
    for (int32_t zona : c_.esclusioni.ZoneEscluse(chiave)) tutti = IncludiZona(chiave, zona) && tutti;
    return tutti;
}

bool AzioniComandi::IncludiZona(int16_t chiave, int32_t codiceZona) {
    return famiglia(chiave, 17, ParametroIncludiZona(codiceZona, "IncludiZona"));
}

bool AzioniComandi::sensoreMappa(int16_t chiave, int16_t codice, int16_t gruppo, int16_t sottogruppo, int32_t zona,
                                 const char* routine) {
    return famiglia(chiave, codice, ParametroSensoreMappa(gruppo, sottogruppo, zona, routine));
}

// Queues the same command 17 as IncludiZona, but builds the parameter from map numbers instead of
// a zone code.
bool AzioniComandi::IncludiSensoreSelezionato(int16_t chiave, int16_t gruppo, int16_t sottogruppo, int32_t zona) {
    return sensoreMappa(chiave, 17, gruppo, sottogruppo, zona, "IncludiSensoreSelezionato");
}

bool AzioniComandi::EscludiSensoreSelezionato(int16_t chiave, int16_t gruppo, int16_t sottogruppo, int32_t zona) {
    return sensoreMappa(chiave, 16, gruppo, sottogruppo, zona, "EscludiSensoreSelezionato");
}

bool AzioniComandi::ValoriSensoreSelezionato(int16_t chiave, int16_t gruppo, int16_t sottogruppo, int32_t zona) {
    return sensoreMappa(chiave, 18, gruppo, sottogruppo, zona, "ValoriSensoreSelezionato");
}

} // namespace korb
