#include "peripherals/Telecomando.h"

#include "platform/Testi.h"

namespace korb {

void cleartelecom(Telecomando& T, int16_t n) {
    T.Abilitato = 0;
    T.DisAuto = 0;
    T.Descrizione = Testi::istanza().Testo(int16_t(145 + n));
    T.NumRegole = 0;
    T.Regole.svuota();
}

void copytelecom(Telecomando& destinazione, const Telecomando& sorgente) {
    destinazione.Abilitato = sorgente.Abilitato;
    destinazione.DisAuto = sorgente.DisAuto;
    destinazione.Descrizione = sorgente.Descrizione;
    const int n = std::max<int>(sorgente.NumRegole, 0);
    destinazione.NumRegole = int16_t(n);
    destinazione.Regole.svuota();
    destinazione.Regole.ridimensiona(n);
    // A source whose list is shorter than its count gives empty rules for the rest.
    for (int i = 1; i <= n; ++i)
        if (sorgente.Regole.valido(i)) destinazione.Regole[i] = sorgente.Regole[i];
}

} // namespace korb
