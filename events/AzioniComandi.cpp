#include "events/AzioniComandi.h"

#include "base/RegErrore.h"
#include "events/ComandiInCoda.h"
#include "base/ServiziDiritti.h"
#include "events/StatiChiavi.h"
#include "lines/ConfigurazioneLinee.h"

namespace korb {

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
    return (bottone == 1 || bottone == 2 || bottone == 3 || bottone == 6) && pendente(int16_t(bottone + 1));
}

bool AzioniComandi::EseguiComandoFinestra(int16_t bottone, QByteArrayView operatore, int16_t postazione) {
    switch (bottone) {
    case 4:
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

bool AzioniComandi::InviaComando12(int16_t chiave) {
    return c_.coda.NuovoComandoInCoda(chiave, 12, 0, true, c_.operatori.CodiceOperatore(), CodicePostazione());
}

bool AzioniComandi::InviaComando13(int16_t chiave) {
    return c_.coda.NuovoComandoInCoda(chiave, 13, 0, true, c_.operatori.CodiceOperatore(), CodicePostazione());
}

} // namespace korb
