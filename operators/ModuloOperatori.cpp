/*
 * Ties the operator index, the current and previous operators and the rights checks to the
 * operator database. Loads and saves go to the database first and then bring the index into line,
 * and changes of the operators in force are announced through notifiche_. The nested Linee gives
 * the checks their view of keys and lines, and answers with neutral values until Collega has been
 * called.
 */
#include "operators/ModuloOperatori.h"

#include "base/Configurazione.h"
#include "base/PilaFinestre.h"
#include "base/RegErrore.h"
#include "base/RegistroDatabase.h"
#include "events/ServiziFinestre.h"
#include "operators/FinestrePassword.h"
#include "peripherals/ModuloPeriferiche.h"

namespace korb {

ModuloOperatori::ModuloOperatori() {
    OperatoreCorrente.CodOperatore = CodiceNessuno;
    OperatorePrecedente.CodOperatore = CodiceNessuno;
}

ModuloOperatori::~ModuloOperatori() = default;

void ModuloOperatori::DichiaraDatabase(RegistroDatabase& r) {
    r.Dichiara({{DatabaseOperatori::NomeFile, Durata::CartellaDati, DatabaseOperatori::schema(), {}, Accesso::Proprietario}});
}

DatabaseOperatori ModuloOperatori::database() const { return DatabaseOperatori(c_ ? c_->cfg.PercorsoDb : QString()); }

Esito ModuloOperatori::LoadListaOperatori() {
    QVector<ListaOperatori::Voce> voci;
    const Esito e = database().LeggiIndice(voci);
    if (e.ok())
        lista.Sostituisci(std::move(voci));
    else
        lista.Guasta();
    // Told after a failed read too, because the index state decides what nobody may do.
    notifiche_.Cambiati();
    return e;
}

void ModuloOperatori::InitOperatori() {
    LoadOperatore(CodiceNessuno, OperatorePrecedente, true);
    LoadOperatore(CodiceNessuno, OperatoreCorrente, true);
    notifiche_.Cambiati();
}

Esito ModuloOperatori::LoadOperatore(const QString& codice, Operatore& op, bool conDiritti) const {
    return database().LoadOperatore(codice, op, conDiritti);
}

Esito ModuloOperatori::LoadAlcune(Operatore& op) const { return database().LoadAlcune(op); }

Esito ModuloOperatori::SaveOperatore() {
    const Operatore& op = OperatoreInModifica;
    const bool nuovo = NuovoOperatore == -1;
    const Esito e = database().SalvaOperatore(op, nuovo);
    // Leaving before the index is touched keeps it equal to the file when the save fails.
    if (!e.ok()) return e;
    // A changed surname or name can move the row, so the old one goes and Aggiungi finds the new
    // place.
    if (!nuovo) lista.Togli(op.CodOperatore);
    lista.Aggiungi({op.CodOperatore, TestoListaOperatore(op.CodOperatore, op.Cognome, op.Nome), op.Accessi[0]});
    NuovoOperatore = 0;
    return e;
}

// Touches the database alone; the index row goes through TogliOperatoreDaLista.
Esito ModuloOperatori::DelOperatore() { return database().DelOperatore(CodOperatoreInModifica); }

void ModuloOperatori::ApplicaNoLockOut(Operatore& op) const {
    // Only the record in memory changes. With no row holding the right, a 0 becomes -1; once some
    // row holds it, 0 stays 0.
    if (op.Accessi[0] != -1) op.Accessi[0] = lista.QualcunoConDiritto0() ? int16_t(0) : int16_t(-1);
}

Esito ModuloOperatori::CambiaOperatore(const QString& codice) {
    // Must come before the load, which writes over OperatoreCorrente.
    CopyOperatore(OperatoreCorrente, OperatorePrecedente);
    const Esito e = LoadOperatore(codice, OperatoreCorrente, true);
    notifiche_.Cambiati();
    return e;
}

void ModuloOperatori::ImpostaOperatoreServer(int linea, const Operatore& op) {
    diritti.ImpostaOperatoreServer(linea, op);
    notifiche_.Cambiati();
}

bool ModuloOperatori::ComandoPermesso(int16_t classe) {
    const int16_t chiave = c_ ? c_->pila.MappaFinestraTop() : int16_t(-1);
    return diritti.ComandoPermesso(chiave, classe) != 0;
}

PannelloChiave ModuloOperatori::Linee::Pannello(int16_t chiave) const {
    const TabellaChiavi* t = m_.c_ ? m_.c_->periferiche.chiavi.get() : nullptr;
    if (!t || chiave < 1 || chiave > t->NumChiavi()) return {};
    const Chiave* C = t->chiave(chiave);
    // A deleted key keeps its index but stands for no panel.
    if (!C || C->CodPeriferica < 0 || C->IdxSeriale <= 0) return {};
    return {C->IdxSeriale, C->ServId, C->CodPeriferica};
}

int ModuloOperatori::Linee::NumSeriali() const { return m_.c_ ? m_.c_->linee.NumSeriali() : 0; }

bool ModuloOperatori::Linee::LineaRemotaMON(int linea) const {
    // Both conditions must hold; a false answer leaves the panel to this workstation's operator.
    return m_.c_ && m_.c_->linee.IsLineaMON(linea) && m_.c_->linee.RemotoLinea(linea) != 0;
}

} // namespace korb
