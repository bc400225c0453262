/*
 * Connects the map list, the shown map, the map tour and the icon catalogue to the windows and
 * tables received in Collega. A request to show a map first updates the model in mappa and then
 * reaches the window through finestre. The members query this object for panels and keys, and it
 * fetches them through the stored functions at each call, so tables made after Collega are still
 * found. Collega therefore comes first, and CreaViste once the key table and event lists exist.
 */
#include "views/ModuloViste.h"

#include "base/Filtri.h"
#include "base/RegErrore.h"
#include "base/RegistroDatabase.h"
#include "events/StringaEvento.h"
#include "events/ZonaEvento.h"
#include "events/finestre/FrmRicezione.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Numeri.h"

#include <QComboBox>

namespace korb {

void ModuloViste::DichiaraDatabase(RegistroDatabase& r) {
    r.Dichiara({{CatalogoIcone::NomeFile, Durata::CartellaDati, CatalogoIcone::schema(), {}}});
}

void ModuloViste::Collega(Collegamenti c) {
    // Must precede the move below, which empties the functions held in c, including the one that
    // yields the reception window.
    catalogo.Collega({c.cfg, c.schermo, c.ricezione});
    // Built in place because a struct with reference members cannot be assigned.
    c_.emplace(std::move(c));
}

// The list is rebuilt before the combo's model loads it. If the reception window does not exist
// yet, the model is still filled and a later call attaches it. A combo that already has this model
// is left alone.
void ModuloViste::UpdateListaMappe() {
    mappe.UpdateListaMappe();
    modelloMappe.LoadListaMappe();
    FrmRicezione* f = c_ && c_->ricezione ? c_->ricezione() : nullptr;
    QComboBox* combo = f ? f->findChild<QComboBox*>(QStringLiteral("ListaMappe")) : nullptr;
    if (combo && combo->model() != &modelloMappe) combo->setModel(&modelloMappe);
}

// If either table is missing, visteEventi keeps its earlier value. On a first run that is null,
// and MostraEvento then does nothing.
void ModuloViste::CreaViste() {
    const ListeEventi* l = c_ && c_->listeEventi ? c_->listeEventi() : nullptr;
    const TabellaChiavi* t = c_ && c_->chiavi ? c_->chiavi() : nullptr;
    if (!l || !t) {
        RegErrore(0, 0, 9, QStringLiteral("error CreaViste: the key table or the active-event lists are missing"));
        return;
    }
    visteEventi = std::make_unique<VisteEventi>(*l, *t, mappa, giro, c_->finestre);
}

bool ModuloViste::MappaServerAperta() const { return c_ && c_->finestre.MappaServerAperta(); }

void ModuloViste::MostraEvento(const SceltaVista& scelta) {
    if (visteEventi) visteEventi->MostraEvento(scelta);
}

bool ModuloViste::VistaDisponibile(FinestraRicezione f) const {
    if (!c_) return false;
    // The map list has no window of its own to ask about, so it counts as available when either
    // kind of map can be shown.
    if (f == FinestraRicezione::ListaMappe)
        return c_->finestre.VistaDisponibile(FinestraRicezione::Mappa) ||
               c_->finestre.VistaDisponibile(FinestraRicezione::MappaServer);
    return c_->finestre.VistaDisponibile(f);
}

bool ModuloViste::VoceDisponibile(const VoceMappa& v) const {
    // A key above 0 marks a panel's map, anything else a server map. ApriMappaDaLista splits the
    // entries by the same test, so the two must change together.
    return c_ && c_->finestre.VistaDisponibile(v.Chiave > 0 ? FinestraRicezione::Mappa : FinestraRicezione::MappaServer);
}

void ModuloViste::MostraMappaServer() {
    if (c_) c_->finestre.MostraMappaServer();
}

void ModuloViste::mostraMappa() {
    if (!c_) return;
    // An open window would otherwise keep the old map's icons while its clicks reach the new
    // map's panel.
    if (giro.MappaAperta()) c_->finestre.UpdateMappaCorrente();
    c_->finestre.MostraMappa();
}

void ModuloViste::MostraMappa(int16_t chiave, int32_t zona) {
    // The model is updated even before Collega has run; only the window step needs the links.
    mappa.SetMappaDaPeriferica(chiave, zona);
    mostraMappa();
}

void ModuloViste::MostraScheda(int16_t chiave) {
    if (c_) c_->finestre.MostraScheda(chiave, 0);
}

void ModuloViste::MostraDestroSensore(int16_t chiave, int32_t zona) {
    if (c_) c_->finestre.MostraDestroSensore(chiave, zona);
}

void ModuloViste::ApriMappaDaLista(int16_t n) {
    if (!mappe.voci().valido(n)) return;
    const VoceMappa& v = mappe.voci()[n];
    if (v.Chiave <= 0) {
        // "Main01.bmp": the server is the number of the last six characters.
        if (c_) c_->finestre.MostraMappaServerDi(int16_t(Val(v.File.right(6))));
        return;
    }
    mappa.SetMappaCorrente(v.Chiave, v.Gruppo, v.SottoGruppo, v.File);
    // SetMappaCorrente keeps the old level, so it is reset here. Otherwise a map chosen from the
    // list would hold off events with the level of the map it replaced.
    mappa.MappaCorrente.Priorita = 0;
    mostraMappa();
}

// Undoes for one zone what AddEventoMappaGiro counted, so key, slot, line and file have to match
// those used when the event was added. The zone code is limited to 1 to 32767 before it is
// narrowed to 16 bits.
void ModuloViste::RemZonaDaGiroMappe(int16_t k, int16_t tipo, int32_t z) {
    if (!c_ || k == -1 || z <= 0 || z > INT16_MAX) return;
    // The type is checked against the table's range before it is used as an index. Only types
    // whose view digit is 3 go on.
    if (tipo < 1 || tipo > TabellaFiltri::NumTipi || c_->filtri.AttivaEv[size_t(tipo)] != 3) return;
    const Chiave* K = chiave(k);
    const TabellaUno<Periferica>& pol = perOnLine();
    if (!K || !pol.valido(K->IdxPerOnLine)) return;
    // The code is split into slot, line, module and zone, which together select the sensor record.
    int16_t n = int16_t(z), slot = 0, linea = 0, modulo = 0;
    ScomponiCodiceZona(n, slot, linea, modulo);
    const EsitoSensore e = SensoreEvento(pol[K->IdxPerOnLine], slot, linea, modulo, n);
    if (!e.sensore) return;
    giro.RemEventoMappaGiro(k, slot, linea, e.sensore->Mappe[1].Mappa);
}

// Returns a reference, so the empty table is static and outlives the call. Callers then find no
// valid index instead of needing a null test.
const TabellaUno<Periferica>& ModuloViste::perOnLine() const {
    static const TabellaUno<Periferica> nessuna;
    const ListePeriferiche* l = c_ && c_->liste ? c_->liste() : nullptr;
    return l ? l->ListaPerOnLine : nessuna;
}

// Null when the key table is not there yet or k is outside it, so one test by the caller covers
// both.
const Chiave* ModuloViste::chiave(int16_t k) const {
    const TabellaChiavi* t = c_ && c_->chiavi ? c_->chiavi() : nullptr;
    return t && t->lista().valido(k) ? &t->lista()[k] : nullptr;
}

int16_t ModuloViste::GetKeyDaServPer(int16_t ServId, int16_t CodPeriferica, int16_t subunit) const {
    const TabellaChiavi* t = c_ && c_->chiavi ? c_->chiavi() : nullptr;
    return t ? t->GetKeyDaServPer(ServId, CodPeriferica, subunit) : -1;
}

// Collega must have run, since it gives the catalogue its configuration, screen and reception
// window.
void ModuloViste::AvviaIcone() {
    // Each routine logs its own failure; the next still runs.
    catalogo.LoadCfgDimIcone();
    catalogo.InitIcone();
    catalogo.LoadIcone();
    catalogo.SetIconeRicezione();
}

} // namespace korb
