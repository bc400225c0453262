#pragma once
// The lines as the key table, the panel lists and the event engine see them: VistaLinee
// with the kind of each line, which the engine acts on.
#include "lines/TipoLinea.h"
#include "peripherals/ListaChiavi.h"

namespace korb {

class VistaLineeTipi : public VistaLinee {
public:
    // Sconosciuto for a line that does not exist.
    virtual TipoLinea TipoDiLinea(int linea) const = 0;

    bool IsLineaMON(int linea) const final { return TipoDiLinea(linea) == TipoLinea::MON; }
    bool IsLineaTER(int linea) const final { return TipoDiLinea(linea) == TipoLinea::TER; }
};

} // namespace korb
