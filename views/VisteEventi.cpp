/*
 * Answers the questions of the VisteAperte base class and carries out its actions by passing each
 * to one of three objects: the map model, the map tour or the windows. It keeps no state of its
 * own. The objects are held by reference and must outlive it, and the current map's key and level
 * are read from the model that ModuloViste also changes.
 */
#include "views/VisteEventi.h"

#include "views/FinestreViste.h"
#include "views/GiroMappe.h"
#include "views/ModelloMappa.h"

namespace korb {

bool VisteEventi::MappaServerAperta() const { return f_.MappaServerAperta(); }
// The tour answers for the map window, and ModuloViste::mostraMappa asks it the same question, so
// both act on one answer.
bool VisteEventi::MappaAperta() const { return giro_.MappaAperta(); }
bool VisteEventi::SchedaAperta() const { return f_.SchedaAperta(); }
bool VisteEventi::PannelloAperto() const { return f_.PannelloAperto(); }
bool VisteEventi::ClickSensoreAperto() const { return f_.ClickSensoreAperto(); }
bool VisteEventi::PanClickPerifericaVisibile() const { return f_.PanClickPerifericaVisibile(); }
int16_t VisteEventi::PerifericaScheda() const { return f_.PerifericaScheda(); }
int16_t VisteEventi::LivelloScheda() const { return f_.LivelloScheda(); }
int16_t VisteEventi::PerifericaPannello() const { return f_.PerifericaPannello(); }
bool VisteEventi::SettoreCliccato() const { return f_.SettoreCliccato(); }
int16_t VisteEventi::ZonaCliccata() const { return f_.ZonaCliccata(); }
// 0 until a map has been chosen. The value remains after the map window closes, so it does not
// show that a map is visible.
int16_t VisteEventi::ChiaveMappaCorrente() const { return mappa_.MappaCorrente.Chiave; }
int16_t VisteEventi::PrioritaMappaCorrente() const { return mappa_.MappaCorrente.Priorita; }

void VisteEventi::AggiornaScheda() { f_.AggiornaScheda(); }
void VisteEventi::LoadEventiPannello() { f_.LoadEventiPannello(); }
void VisteEventi::AggiornaMappa() { f_.AggiornaMappa(); }
void VisteEventi::SetStatoClickSensore() { f_.SetStatoClickSensore(); }

QString VisteEventi::GetMappaZona(int16_t chiave, int16_t slot, int16_t linea, int16_t modulo, int16_t zona, int16_t n) const {
    return mappa_.GetMappaZona(chiave, slot, linea, modulo, zona, n);
}

void VisteEventi::AddEventoMappaGiro(int16_t chiave, int16_t slot, int16_t linea, const QString& file) {
    giro_.AddEventoMappaGiro(chiave, slot, linea, file);
}

void VisteEventi::SetMappaCorrente(int16_t chiave, int16_t slot, int16_t linea, const QString& file, int16_t livello) {
    // This call leaves Priorita as it was, so the level has to be written separately. No window is
    // touched here.
    mappa_.SetMappaCorrente(chiave, slot, linea, file);
    // The level that raised the map: a later event replaces it only with a higher one.
    mappa_.MappaCorrente.Priorita = livello;
}

// Shows the window without asking for a redraw; UpdateMappaCorrente is a separate step here,
// whereas ModuloViste::mostraMappa joins the two.
void VisteEventi::MostraMappa() { f_.MostraMappa(); }
void VisteEventi::ChiudiClickSensore() { f_.ChiudiClickSensore(); }
void VisteEventi::UpdateMappaCorrente() { f_.UpdateMappaCorrente(); }
void VisteEventi::ChiudiScheda() { f_.ChiudiScheda(); }
void VisteEventi::MostraScheda(int16_t chiave, int16_t livello) { f_.MostraScheda(chiave, livello); }

} // namespace korb
