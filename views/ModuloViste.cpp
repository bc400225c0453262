#include "views/ModuloViste.h"

#include "base/RegistroDatabase.h"
#include "events/finestre/FrmRicezione.h"
#include "peripherals/ListePeriferiche.h"

#include <QComboBox>

namespace korb {

void ModuloViste::DichiaraDatabase(RegistroDatabase& r) {
    r.Dichiara({{CatalogoIcone::NomeFile, Durata::CartellaDati, CatalogoIcone::schema(), {}}});
}

void ModuloViste::Collega(Collegamenti c) {
    catalogo.Collega({c.cfg, c.schermo, c.ricezione});
    c_.emplace(std::move(c));
}

void ModuloViste::UpdateListaMappe() {
    mappe.UpdateListaMappe();
    modelloMappe.LoadListaMappe();
    FrmRicezione* f = c_ && c_->ricezione ? c_->ricezione() : nullptr;
    QComboBox* combo = f ? f->findChild<QComboBox*>(QStringLiteral("ListaMappe")) : nullptr;
    if (combo && combo->model() != &modelloMappe) combo->setModel(&modelloMappe);
}

const TabellaUno<Periferica>& ModuloViste::perOnLine() const {
    static const TabellaUno<Periferica> nessuna;
    const ListePeriferiche* l = c_ && c_->liste ? c_->liste() : nullptr;
    return l ? l->ListaPerOnLine : nessuna;
}

const Chiave* ModuloViste::chiave(int16_t k) const {
    const TabellaChiavi* t = c_ && c_->chiavi ? c_->chiavi() : nullptr;
    return t && t->lista().valido(k) ? &t->lista()[k] : nullptr;
}

int16_t ModuloViste::GetKeyDaServPer(int16_t ServId, int16_t CodPeriferica, int16_t subunit) const {
    const TabellaChiavi* t = c_ && c_->chiavi ? c_->chiavi() : nullptr;
    return t ? t->GetKeyDaServPer(ServId, CodPeriferica, subunit) : -1;
}

void ModuloViste::AvviaIcone() {
    // Each routine logs its own failure; the next still runs.
    catalogo.LoadCfgDimIcone();
    catalogo.InitIcone();
    catalogo.LoadIcone();
    catalogo.SetIconeRicezione();
}

} // namespace korb
