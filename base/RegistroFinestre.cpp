#include "base/RegistroFinestre.h"

#include "base/RegErrore.h"

namespace korb {

void RegistroFinestre::Registra(FinestraMenu f, Finestra finestra) {
    if (finestra.idPila >= 0) pila_.registra(finestra.idPila, finestra.pila);
    finestre_[f] = std::move(finestra);
    if (cambiata) cambiata();
}

bool RegistroFinestre::Mostra(FinestraMenu f) {
    auto it = finestre_.find(f);
    if (it == finestre_.end() || !it->second.mostra) return false;
    // A window that fails while showing counts as not shown, so its caller enables itself
    // again; the failure is logged here.
    Passi p(QStringLiteral("RegistroFinestre:Mostra %1").arg(int(f)));
    bool mostrata = false;
    p.passo([&] { mostrata = it->second.mostra(); });
    return mostrata;
}

void RegistroFinestre::Abilita(FinestraMenu f, bool abilita) {
    auto it = finestre_.find(f);
    if (it != finestre_.end() && it->second.abilita) it->second.abilita(abilita);
}

} // namespace korb
