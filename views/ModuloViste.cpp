#include "views/ModuloViste.h"

#include "base/RegistroDatabase.h"

namespace korb {

void ModuloViste::DichiaraDatabase(RegistroDatabase& r) {
    r.Dichiara({{CatalogoIcone::NomeFile, Durata::CartellaDati, CatalogoIcone::schema(), {}}});
}

void ModuloViste::Collega(Collegamenti c) { catalogo.Collega({c.cfg, c.schermo, std::move(c.ricezione)}); }

void ModuloViste::AvviaIcone() {
    // Each routine logs its own failure; the next still runs.
    catalogo.LoadCfgDimIcone();
    catalogo.InitIcone();
    catalogo.LoadIcone();
    catalogo.SetIconeRicezione();
}

} // namespace korb
