#pragma once
// The remote-control outputs of a panel as the panel record holds them: each output with its
// flags, name and automatic rules. The outputs' own tables and the rule tree belong to the
// remote-control service; the panel only resets and copies them.
#include "peripherals/ConfrontoTabelle.h"

#include <QString>
#include <cstdint>

namespace korb {

// One automatic rule of a device: the event that switches it.
struct RegolaAuto {
    int16_t TipoEvento = 0;      // -1 = rule deleted in an edit copy
    int16_t ServId = 0;          // the panel's server; 0 where it is not known: this workstation's own
    int16_t CodPeriferica = 0;
    int16_t Settore = 0;
    int16_t NumSensore = 0;

    bool operator==(const RegolaAuto&) const = default;
};

// One remote-control output.
struct Telecomando {
    int16_t Abilitato = 0;
    int16_t DisAuto = 0;
    QString Descrizione;
    int16_t NumRegole = 0;
    TabellaUno<RegolaAuto> Regole;   // 1..NumRegole

    bool operator==(const Telecomando&) const = default;
};

// Defaults of output n: flags 0, language text 145 + n as its name, no rules.
void cleartelecom(Telecomando& T, int16_t n);
// Deep copy: flags, name, count and the rules 1..count into a list sized to the count.
void copytelecom(Telecomando& destinazione, const Telecomando& sorgente);

} // namespace korb
