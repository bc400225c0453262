#include "devices/ModuloDispositivi.h"

#include "base/RegErrore.h"
#include "base/RegistroDatabase.h"

namespace korb {

void ModuloDispositivi::DichiaraDatabase(RegistroDatabase& r) {
    r.Dichiara({{DatabaseRelay::NomeFile, Durata::CartellaConfigurazione, DatabaseRelay::schema(), {}}});
}

bool ModuloDispositivi::AvviaRelay() {
    Passi p(QStringLiteral("AvviaRelay"));
    p.passo([&] {
        if (c_->servIdProprio) relay.ServIdProprio = c_->servIdProprio();
    });
    p.passo([&] { relay.LoadListaRelvo(); });
    for (int16_t c = 1; c <= schede.NumSchedeIO(); ++c) {
        p.passo([&] { relay.LoadRelays(c); });
        p.passo([&] { relay.LoadAutoRelay(c); });
    }
    p.passo([&] { c_->indiceRelay.CreaIndiceAutoRelay(); });
    p.passo([&] {
        if (schede.NumSchedeIO() > 0) c_->menu.MostraMenuRelay();
    });
    p.passo([&] { uscite.InitRelvo(); });
    return true;
}

Esito ModuloDispositivi::RegRelay(int16_t scheda, int16_t numero) {
    Passi p(QStringLiteral("Error reg. relay "));
    if (!schede.ListaSchedeIO.valido(scheda) || !schede.ListaSchedeIO[scheda].Punti.valido(numero)) {
        const Esito e = Esito::errore(9, QStringLiteral("RegRelay: no relay %1 of card %2").arg(numero).arg(scheda));
        p.errore(e);
        return e;
    }
    Esito primo;
    for (const Esito& e : {relay.SaveRelay(scheda, numero), relay.SaveAutoRelay(scheda, numero)})
        if (!e.ok() && primo.ok()) primo = e;
    p.passo([&] { c_->indiceRelay.CreaIndiceAutoRelay(); });
    return primo;
}

} // namespace korb
