#include "events/AzioniComandi.h"

#include "base/RegErrore.h"
#include "events/ComandiInCoda.h"
#include "events/ServiziOperatori.h"
#include "lines/ComandiDiretti.h"
#include "lines/ConfigurazioneLinee.h"
#include "peripherals/ListaChiavi.h"

namespace korb {

void ServiziAzioniComandi::IncludiTutteZone(int16_t chiave) {
    RegErrore(0, 0, 0, QStringLiteral("IncludiTutteZone: not available, key %1").arg(chiave));
}

int16_t AzioniComandi::CodicePostazione() const { return int16_t(c_.wks.IdHi * 100 + c_.wks.IdLo); }

void AzioniComandi::AzzeraAttese(int16_t chiave) {
    Chiave* K = c_.chiavi.chiave(chiave);
    if (!K) {
        RegErrore(0, 0, 0, QStringLiteral("AzzeraAttese: no key %1").arg(chiave));
        return;
    }
    K->Attesa20 = K->Attesa4 = K->Attesa5 = K->Attesa6 = K->Attesa7 = 0;
}

void AzioniComandi::pendente(int16_t codice) {
    const int16_t k = PerifericaComandi;
    // A command that could not be queued leaves nothing pending.
    if (!c_.coda.NuovoComandoInCoda(k, codice, 0, true, c_.operatori.CodiceOperatore(), CodicePostazione())) return;
    AzzeraAttese(k);
    Chiave* K = c_.chiavi.chiave(k);
    if (!K) return;
    switch (codice) {
    case 1: K->Attesa20 = SendPendenti; break;
    case 2: K->Attesa4 = SendPendenti; break;
    case 3: K->Attesa5 = SendPendenti; break;
    case 4: K->Attesa6 = SendPendenti; break;
    case 7: K->Attesa7 = SendPendenti; break;
    default: break;
    }
}

void AzioniComandi::InviaComando1(int16_t bottone) {
    if (bottone == 0) pendente(1);
}

void AzioniComandi::InviaComandoPendente(int16_t bottone) {
    if (bottone == 1 || bottone == 2 || bottone == 3 || bottone == 6) pendente(int16_t(bottone + 1));
}

void AzioniComandi::EseguiComandoFinestra(int16_t bottone, QByteArrayView operatore, int16_t postazione) {
    switch (bottone) {
    case 4: c_.mittente.InviaComandoMultiplo(PerifericaComandi, operatore.toByteArray(), postazione); break;
    case 5: c_.finestre.MostraEsclusione(); break;
    case 7: c_.finestre.MostraDisabilita(); break;
    case 15: c_.finestre.MostraPEsclusione(0); break;
    case 16: c_.finestre.MostraPEsclusione(-1); break;
    default: break;
    }
}

void AzioniComandi::InviaComando12(int16_t chiave) {
    c_.coda.NuovoComandoInCoda(chiave, 12, 0, true, c_.operatori.CodiceOperatore(), CodicePostazione());
}

void AzioniComandi::InviaComando13(int16_t chiave) {
    c_.coda.NuovoComandoInCoda(chiave, 13, 0, true, c_.operatori.CodiceOperatore(), CodicePostazione());
}

} // namespace korb
