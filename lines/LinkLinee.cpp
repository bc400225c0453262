/*
 * Turns line and station numbers into link objects and passes calls on to them. Posto finds the
 * place where a network link is kept, rete also requires it to be filled, and talvane does the
 * same for the object of a whole line. ApriLinkRete and ApriPortaTalvane fill those places, so
 * they have to run before the calls that use them. The direct-link calls, and the receiving and
 * command calls of the Talvane component, skip the lookup and go straight to the shared objects.
 */
#include "lines/LinkLinee.h"

#include "base/RegErrore.h"
#include "lines/ConfigurazioneLinee.h"
#include "platform/LinkDiretto.h"
#include "platform/LinkRete.h"
#include "platform/LinkTalvane.h"

namespace korb {

// All four arguments are kept as references and must outlive this object.
LinkLineeReali::LinkLineeReali(ConfigurazioneLinee& configurazione, clsLinkRete& reteCondivisa, clsLinkDiretto& diretto,
                               clsLinkTalvane& talvaneCondiviso)
    : cfg_(configurazione), reteCondivisa_(reteCondivisa), diretto_(diretto), talvaneCondiviso_(talvaneCondiviso) {}

namespace {

// Gives the address of the shared_ptr and not the link, so that ApriLinkRete can fill an empty
// place. Null means there is no such line or station; a non-null result may still point to an
// empty shared_ptr, so callers test both. The address lies inside the configuration and is meant
// for immediate use, not for keeping.
std::shared_ptr<clsLinkRete>* Posto(ConfigurazioneLinee& cfg, int16_t linea, int16_t stazione, const char* chi) {
    Seriale* s = cfg.Seriali.at(linea, chi);
    if (!s) return nullptr;
    if (stazione == 0) return &s->linkRete;
    Schedino* st = s->schedini.at(stazione, chi);
    return st ? &st->linkRete : nullptr;
}

} // namespace

clsLinkRete* LinkLineeReali::rete(int16_t linea, int16_t stazione, const char* chi) {
    // Just the empty place is logged here; for a missing line or station, chi was already passed
    // to at(). The raw pointer returned is good only while a shared_ptr still holds the link, and
    // ApriLinkRete on the same station replaces the one kept here.
    std::shared_ptr<clsLinkRete>* p = Posto(cfg_, linea, stazione, chi);
    if (p && *p) return p->get();
    if (p) RegErrore(0, 0, 0, QStringLiteral("%1: line %2 station %3 has no link").arg(QLatin1String(chi)).arg(linea).arg(stazione));
    return nullptr;
}

clsLinkTalvane* LinkLineeReali::talvane(int16_t linea, const char* chi) {
    Seriale* s = cfg_.Seriali.at(linea, chi);
    if (s && s->linkTalvane) return s->linkTalvane.get();
    if (s) RegErrore(0, 0, 0, QStringLiteral("%1: line %2 has no link").arg(QLatin1String(chi)).arg(linea));
    return nullptr;
}

Esito LinkLineeReali::ApriLinkRete(int16_t linea, int16_t stazione, TipoLinea tipo, int16_t primaPorta,
                                   int16_t secondaPorta, const QString& IP, int16_t idHi, int16_t idLo, int16_t timeOut,
                                   int16_t livello, int16_t conferma, const QString& MK) {
    std::shared_ptr<clsLinkRete>* p = Posto(cfg_, linea, stazione, "ApriLinkRete");
    // Opening reports a missing place to its caller as error 9, where the other network calls
    // return nothing, false or an empty text.
    if (!p) return Esito::errore(9, QStringLiteral("ApriLinkRete: no line %1 station %2").arg(linea).arg(stazione));
    *p = std::make_shared<clsLinkRete>(reteCondivisa_);
    // The new object is in place before Apri runs and stays there if Apri fails. After a failed
    // opening, rete therefore still finds a link and does not log "has no link".
    return (*p)->Apri(NomeTipoLinea(tipo), primaPorta, secondaPorta, IP, linea, idHi, idLo, timeOut, livello, conferma, MK);
}

void LinkLineeReali::Collega(int16_t linea, int16_t stazione, int16_t codPeriferica, int16_t idScheda) {
    if (auto* r = rete(linea, stazione, "Collega")) r->Collega(codPeriferica, idScheda);
}
void LinkLineeReali::Ferma(int16_t linea, int16_t stazione) {
    if (auto* r = rete(linea, stazione, "Ferma")) r->Ferma();
}
void LinkLineeReali::ImpostaSlot(int16_t linea, int16_t stazione, int16_t slot, const QByteArray& codEprom) {
    if (auto* r = rete(linea, stazione, "ImpostaSlot")) r->ImpostaSlot(slot, codEprom);
}
void LinkLineeReali::ImpostaTipo(int16_t linea, int16_t stazione, TipoLinea tipo) {
    if (auto* r = rete(linea, stazione, "ImpostaTipo")) r->ImpostaTipo(NomeTipoLinea(tipo));
}
bool LinkLineeReali::Invia(int16_t linea, int16_t stazione, const QByteArray& testo) {
    auto* r = rete(linea, stazione, "Invia");
    return r && r->Invia(testo);
}
bool LinkLineeReali::AccettaMessaggi(int16_t linea, int16_t stazione) {
    // Uses Posto and not rete, so asking about a station without a link adds no "has no link"
    // entry to the log.
    std::shared_ptr<clsLinkRete>* p = Posto(cfg_, linea, stazione, "AccettaMessaggi");
    return p && *p && (*p)->AccettaMessaggi();   // a station without a link takes nothing
}
bool LinkLineeReali::MessaggioPresente(int16_t linea, int16_t stazione) {
    std::shared_ptr<clsLinkRete>* p = Posto(cfg_, linea, stazione, "MessaggioPresente");
    return p && *p && (*p)->MessaggioPresente();   // a station without a link simply has nothing
}
QByteArray LinkLineeReali::LeggiMessaggio(int16_t linea, int16_t stazione) {
    // This goes through rete, so an empty place is logged, unlike in MessaggioPresente; asking
    // there first avoids the entry. An empty result alone does not tell a missing link from an
    // empty message.
    auto* r = rete(linea, stazione, "LeggiMessaggio");
    return r ? r->LeggiMessaggio() : QByteArray();
}
void LinkLineeReali::InizioLista(int16_t linea, int16_t stazione) {
    if (auto* r = rete(linea, stazione, "InizioLista")) r->InizioLista();
}
void LinkLineeReali::VoceLista(int16_t linea, int16_t stazione, int16_t servId, int16_t codPeriferica,
                               const QByteArray& timbro) {
    if (auto* r = rete(linea, stazione, "VoceLista")) r->VoceLista(servId, codPeriferica, timbro);
}
void LinkLineeReali::FineLista(int16_t linea, int16_t stazione) {
    if (auto* r = rete(linea, stazione, "FineLista")) r->FineLista();
}

void LinkLineeReali::ConfiguraLinkDiretto(int16_t porta, int16_t servId, int16_t codPeriferica, int16_t sogliaEventi,
                                          int16_t tipo, int16_t parametro10) {
    diretto_.ConfiguraLink(porta, servId, codPeriferica, sogliaEventi, tipo, parametro10);
}
bool LinkLineeReali::ApriLinkDiretto(int16_t parametro7) { return diretto_.ApriLink(parametro7); }
void LinkLineeReali::ChiudiLinkDiretto() { diretto_.ChiudiLink(); }
QByteArray LinkLineeReali::RiceviStringaDiretto() { return diretto_.RiceviStringa(); }
void LinkLineeReali::InviaRecordDiretto(const QByteArray& record) { diretto_.InviaRecord(record); }

void LinkLineeReali::ApriPortaTalvane(int16_t linea, int16_t porta) {
    Seriale* s = cfg_.Seriali.at(linea, "ApriPortaTalvane");
    if (!s) return;
    // Any earlier object of the line is dropped from its place here, so AvviaLinkTalvane and the
    // registrations that follow reach the new one.
    s->linkTalvane = std::make_shared<clsLinkTalvane>(talvaneCondiviso_);
    // The order is port then line, the reverse of this method's own parameters; both are int16_t,
    // so the compiler would not notice a swap.
    s->linkTalvane->ApriPorta(porta, linea);
}
bool LinkLineeReali::AvviaLinkTalvane(int16_t linea, int16_t parametro7) {
    auto* t = talvane(linea, "AvviaLinkTalvane");
    // False also covers a line for which ApriPortaTalvane has not yet made an object.
    return t && t->AvviaLink(parametro7);
}
void LinkLineeReali::RegistraPeriferica(int16_t linea, const QByteArray& indPAD, int16_t codPeriferica) {
    if (auto* t = talvane(linea, "RegistraPeriferica")) t->RegistraPeriferica(indPAD, codPeriferica);
}
void LinkLineeReali::RegistraSlotTalvane(int16_t linea, const QByteArray& indPAD, int16_t slot, const QByteArray& codEprom) {
    if (auto* t = talvane(linea, "RegistraSlotTalvane")) t->RegistraSlot(indPAD, slot, codEprom);
}
// The shared component is asked by line number, not the line's own object, so a line without one
// is not logged here.
QByteArray LinkLineeReali::RiceviStringaTalvane(int16_t linea) { return talvaneCondiviso_.RiceviStringa(linea); }
bool LinkLineeReali::Comando12(int16_t codPeriferica) { return talvaneCondiviso_.Comando12(codPeriferica); }
bool LinkLineeReali::Comando13(int16_t codPeriferica) { return talvaneCondiviso_.Comando13(codPeriferica); }
bool LinkLineeReali::ComandoParametro(int16_t codPeriferica, const QByteArray& operazione, int16_t slot, int16_t linea,
                                      const QByteArray& lettera, int16_t zona) {
    // linea is merely passed on as an argument; unlike in the registrations, it selects no object.
    return talvaneCondiviso_.ComandoParametro(codPeriferica, operazione, slot, linea, lettera, zona);
}

} // namespace korb
