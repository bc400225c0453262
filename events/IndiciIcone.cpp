/*
 * A fixed many-to-one lookup from event type to icon slot that reaches slots 0 to 10 only.
 * Unlisted types, zero and negatives included, give -1, so the result must be tested before it is
 * used as a picture index.
 */
#include "events/IndiciIcone.h"

namespace korb {

int16_t IndiceIconaTipoEvento(int16_t tipo) {
    switch (tipo) {
    case 12: case 13: case 16: case 19: case 22: case 23: case 28: return icone::Allarme;
    case 9: case 11: case 15: case 18: case 21: case 39: case 40: return icone::Guasto;
    case 51: case 52: case 53: case 54: case 55: return icone::Guasto;
    case 10: case 50: return icone::Esclusione;
    case 3: case 27: return icone::ZonaAperta;
    case 14: return icone::Incendio;
    case 1: return icone::Pronto;
    case 2: return icone::NonPronto;
    case 17: case 42: return icone::Programmazione;
    case 4: case 5: case 6: case 7: return icone::Inserito;
    case 32: case 33: return icone::ZoneDisabilitate;
    case 34: case 35: return icone::WalkTestInCorso;
    default: return -1;
    }
}

} // namespace korb
