/*
 * Keeps port values in maps nested by card and port number. Each driver call first logs itself,
 * then asks `esito` whether a failure was requested, and changes state or output only if none was.
 * ImpostaScheda selects the card that later ScriviPorta and LeggiPorta calls act on, whereas
 * `porta` and `impostaPorta` name their card and bypass both the log and the failures.
 */
#include "platform/SchedaIOSimulata.h"

namespace korb {

// An address is group * 256 + port, with ports 0 to 2 in each group: 258 is group 1, port 2, so it
// needs a model with at least two groups.
bool SchedaIOSimulata::valida(int32_t porta) const {
    return porta >= 0 && porta / 256 < gruppi_ && porta % 256 <= 2;
}

Esito SchedaIOSimulata::esito(Routine r, int32_t scheda) const {
    if (inutilizzabile_ || routineGuaste_.count(r) || schedeGuaste_.count(scheda))
        return Esito::errore(ErroreDriver, QStringLiteral("I/O card driver not usable (card %1)").arg(scheda));
    return {};
}

Esito SchedaIOSimulata::Inizializza(int32_t scheda, uint32_t indirizzoBase, int32_t irq) {
    chiamate_ << QStringLiteral("Inizializza %1 %2 %3").arg(scheda).arg(indirizzoBase).arg(irq);
    Esito e = esito(Routine::Inizializza, scheda);
    if (e.ok()) inizializzate_[scheda] = {indirizzoBase, irq};
    return e;
}

Esito SchedaIOSimulata::ImpostaScheda(int32_t scheda) {
    chiamate_ << QStringLiteral("ImpostaScheda %1").arg(scheda);
    // The failure check uses the card being selected, not the current one, so a failing current
    // card does not prevent switching to another. On failure the old card stays current.
    Esito e = esito(Routine::ImpostaScheda, scheda);
    if (e.ok()) corrente_ = scheda;
    return e;
}

Esito SchedaIOSimulata::ScriviPorta(int32_t porta, int32_t valore) {
    chiamate_ << QStringLiteral("ScriviPorta %1 %2").arg(porta).arg(valore);
    Esito e = esito(Routine::ScriviPorta, corrente_);
    // Only the low 8 bits are kept: 260 is stored as 4 and -1 as 255.
    if (e.ok() && valida(porta)) porte_[corrente_][porta] = valore & 0xFF;
    return e;
}

Esito SchedaIOSimulata::LeggiPorta(int32_t porta, int32_t& valore) {
    chiamate_ << QStringLiteral("LeggiPorta %1").arg(porta);
    Esito e = esito(Routine::LeggiPorta, corrente_);
    if (e.ok()) valore = this->porta(corrente_, porta);
    return e;
}

// Uses find instead of operator[], so reading an unwritten port adds no entry.
int32_t SchedaIOSimulata::porta(int32_t scheda, int32_t porta) const {
    const auto s = porte_.find(scheda);
    if (s == porte_.end()) return 0;
    const auto p = s->second.find(porta);
    return p == s->second.end() ? 0 : p->second;
}

void SchedaIOSimulata::impostaPorta(int32_t scheda, int32_t porta, int32_t valore) {
    if (valida(porta)) porte_[scheda][porta] = valore & 0xFF;
}

void SchedaIOSimulata::falliscaRoutine(Routine r, bool si) {
    if (si)
        routineGuaste_.insert(r);
    else
        routineGuaste_.erase(r);
}

void SchedaIOSimulata::falliscaScheda(int32_t scheda, bool si) {
    if (si)
        schedeGuaste_.insert(scheda);
    else
        schedeGuaste_.erase(scheda);
}

SchedaIOSimulata* DriverSimulati::Simulata(int16_t tipo) {
    switch (tipo) {
    case 1: return &modello1_;
    case 2: return &modello2_;
    case 3: return &modello3_;
    default: return nullptr;
    }
}

} // namespace korb
