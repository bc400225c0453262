/*
 * Builds the objects of the event engine in start-up steps and passes outside calls on to them.
 * Each step hands references to earlier objects to the new ones, so the sequence matters: siren
 * and flags come before reception and dispatch, the decoder after both, the commands last. From
 * then on the main tick serves the event, forwarding and print queues through three small
 * adapters. The module's forwarding methods test their object first, so a call that comes before
 * its step does nothing or gives a neutral answer.
 */
#include "events/ModuloEventi.h"

#include "base/ModuloBase.h"
#include "base/RegErrore.h"
#include "base/StatoPostazione.h"
#include "lines/ModuloLinee.h"
#include "peripherals/ModuloPeriferiche.h"
#include "platform/Orologio.h"
#include "platform/Stampa.h"
#include "platform/Suono.h"
#include "platform/Testi.h"

namespace korb {

// Defined here rather than in the header because the unique_ptr members need complete types to be
// destroyed, and the header only declares Suono.
ModuloEventi::ModuloEventi() = default;

ModuloEventi::~ModuloEventi() {
    // The decoder goes before the lines it reads.
    decodifica.reset();
}

void ModuloEventi::Collega(Collegamenti c) {
    // The struct holds references and so cannot be assigned; emplace builds the copy in place. The
    // start-up steps read c_ without testing it, so this call must precede them.
    c_.emplace(c);
    // Events come first and restart the idle count; printing waits for idle ticks.
    c_->code.Registra(priorita::Eventi, codaDispatch_, true);
    c_->code.Registra(priorita::Terminali, codaInoltro_);
    c_->code.Registra(priorita::Stampa, codaStampa_);
}

// Must run before CreaRicezione and CreaDispatch, which both dereference sirena. The player is
// declared before the siren in the class, so it is destroyed after the siren that was built on it.
void ModuloEventi::CreaSirena() {
    suono = CreaSuono(c_->base.impostazioni);
    sirena = std::make_unique<Sirena>(*suono, c_->base.suoni);
    sirena->SpegniSirena();
}

void ModuloEventi::CreaFlag() {
    // Without the key table none of the three objects is made. CreaDecodifica tests flag and
    // CreaComandi tests stati and listeEventi, so both then stop with a logged error.
    if (!c_->periferiche.chiavi) return;
    ModuloPeriferiche& p = c_->periferiche;
    ModuloBase& b = c_->base;
    stati = std::make_unique<StatiChiavi>(*p.chiavi, c_->linee.statiRicevitore);
    listeEventi = std::make_unique<ListeEventi>(*p.chiavi, *p.liste, b.nomi, b.suoni, Testi::istanza(),
                                                c_->tipiSensore, c_->visteListe, notifiche);
    // Comes last because it is built on both objects above. Lists and flags get the same
    // notifiche, so a view that subscribes once hears both.
    flag = std::make_unique<FlagChiavi>(*p.chiavi, *stati, codaEventi, notifiche, *listeEventi);
}

// Needs the key table and the objects of CreaSirena and CreaFlag, all dereferenced here. ricarica
// takes the plain pointer of ricezione, so it has to be made second.
void ModuloEventi::CreaRicezione() {
    ModuloPeriferiche& p = c_->periferiche;
    ricezione = std::make_unique<Ricezione>(
        *p.chiavi, *stati, *p.liste, c_->linee.vistaLinee, *listeEventi, *flag, notifiche, Orologio::sistema(),
        ServiziRicezione{c_->stato, c_->linee, c_->visteRicezione, *this, c_->multipli, c_->telecomandi, c_->diritti,
                         *sirena, c_->pila, c_->avvisi});
    ricarica = std::make_unique<RicaricaPeriferica>(
        RicaricaPeriferica::Collegamenti{*p.periferiche, *p.liste, *p.chiavi, ricezione.get()});
}

void ModuloEventi::CaricaRicezione() {
    if (ricezione) ricezione->Carica(c_->base.cfg.Parametri.valore(12));
}

// Dispatch is made last because it takes the acknowledgement queue and the print queue inside
// stampaEventi by reference. The lines it puts there are printed later by the CodaStampa adapter.
// The module passes itself as the way to the windows, so the command model, made only in
// CreaComandi, need not exist yet.
void ModuloEventi::CreaDispatch(ScrittoreEventi* eventi) {
    ModuloPeriferiche& p = c_->periferiche;
    ModuloBase& b = c_->base;
    descrizioni = std::make_unique<DescrizioniEventi>(*p.liste, b.suoni, Testi::istanza());
    stampaEventi = std::make_unique<StampaEventi>(Stampa::istanza(), b.cfg.stampa, b.nomi, *p.chiavi, *descrizioni,
                                                  Orologio::sistema());
    codaAck = std::make_unique<CodaAck>(*p.chiavi, *p.liste, b.nomi, codaEventi, eventi, ServiziAck{c_->diritti, c_->verbali});
    dispatch = std::make_unique<DispatchEventi>(DispatchEventi::Collegamenti{
        codaEventi, *listeEventi, *codaAck, *sirena, stampaEventi->CodaStampa, Stampa::istanza(), b.FiltriEventi,
        b.nomi, *p.chiavi, *p.liste, c_->linee.vistaLinee, *this, c_->stato, c_->linee, c_->viste,
        *this, c_->multipli, c_->telecomandi, c_->regole, c_->avvisi});
}

void ModuloEventi::CreaDecodifica(ScrittoreEventi* eventi) {
    ModuloPeriferiche& p = c_->periferiche;
    ModuloLinee& l = c_->linee;
    // On this return the decoder, registro, walkTest and the rest stay null: Decodifica then
    // ignores records and the Reg methods write nothing.
    if (!l.comm || !flag) {
        RegErrore(0, 0, -1, QStringLiteral("CreaDecodifica: the lines are missing"));
        return;
    }
    // The operator code is asked for through a function, at the time it is needed, so a change of
    // operator after start-up is followed. The function captures this, so registro must not
    // outlive the module.
    registro = std::make_unique<RegistroEventi>(*p.chiavi, *p.liste, l.vistaLinee, eventi, Orologio::sistema(),
                                                [this] { return QString::fromLatin1(c_->diritti.CodiceOperatore()); });
    walkTest = std::make_unique<WalkTest>(
        WalkTest::Collegamenti{*p.chiavi, *p.liste, *stati, *flag, notifiche, *registro, Orologio::sistema()});
    // The objects form a chain: the walk test uses registro, the filter uses the walk test, zone
    // disabling uses the filter, and the decoder takes registro, nomiValori and the filter. Moving
    // one up would dereference a null pointer.
    filtro = std::make_unique<FiltroListe>(
        FiltroListe::Collegamenti{*listeEventi, codaEventi, *p.chiavi, *stati, *flag, c_->stato, *walkTest});
    disabilitazione = std::make_unique<DisabilitazioneZone>(
        DisabilitazioneZone::Collegamenti{*stati, *flag, notifiche, *filtro, *registro, Orologio::sistema()});
    nomiValori = std::make_unique<NomiValoriFamiglia>(
        NomiValoriFamiglia::Collegamenti{CodaValoriAnalogici, *p.chiavi, *p.liste, *p.periferiche, l});
    decodifica = std::make_unique<DecodificaEventi>(DecodificaEventi::Collegamenti{
        *p.chiavi, *stati, *p.liste, l.vistaLinee, *flag, *registro, c_->base.cfg, c_->stato, l, l.codici,
        *nomiValori, Orologio::sistema(), *filtro});
    // Forwarding reads the terminal queue inside dispatch, so it exists only when CreaDispatch ran
    // earlier. Otherwise inoltro stays null and its adapter reports no work.
    if (dispatch && l.linkLinee)
        inoltro = std::make_unique<InoltroTerminali>(InoltroTerminali::Collegamenti{
            dispatch->CodaTerminali, l.linee, *l.linkLinee, *p.chiavi, *stati, *p.liste, *listeEventi, Orologio::sistema()});
}

// Builds the command path from the sender up: family sender, line sender, queue, actions, window
// model, each built on earlier ones. When a requirement is missing nothing is made, and the error
// is both logged and returned to the caller.
Esito ModuloEventi::CreaComandi() {
    ModuloLinee& l = c_->linee;
    if (!l.comm || !l.comandi || !l.chiaviLinee || !l.linkLinee || !stati || !listeEventi) {
        const Esito e = Esito::errore(-1, QStringLiteral("CreaComandi: the lines are missing"));
        RegErrore(0, 0, e.numero, e.descrizione);
        return e;
    }
    famiglia = std::make_unique<ComandiFamiglia>(
        ComandiFamiglia::Collegamenti{*l.chiaviLinee, *l.comm, *l.linkLinee, *this, c_->avvisi});
    mittenteComandi = std::make_unique<MittenteLinee>(*l.comandi, *famiglia);
    comandiInCoda = std::make_unique<ComandiInCoda>(
        ComandiInCoda::Collegamenti{*l.chiaviLinee, l.comm->Comandi(), *mittenteComandi, c_->base.cfg, *this,
                                    c_->avvisi});
    azioniComandi = std::make_unique<AzioniComandi>(AzioniComandi::Collegamenti{
        *comandiInCoda, *mittenteComandi, *stati, c_->diritti, l.linee.WKS, *this, *listeEventi});
    modelloComandi = std::make_unique<ModelloComandi>(ModelloComandi::Collegamenti{
        *l.chiaviLinee, *stati, *azioniComandi, *comandiInCoda, c_->diritti, c_->pila, c_->stato, *this});
    ModuloPeriferiche& p = c_->periferiche;
    if (walkTest) {
        modelloWalkTest = std::make_unique<ModelloWalkTest>(ModelloWalkTest::Collegamenti{
            *walkTest, *p.chiavi, *comandiInCoda, c_->diritti, c_->pila, c_->stato, c_->avvisi});
        // The walk test was made in CreaDecodifica, before its window model could exist, so the
        // model is attached to it afterwards.
        walkTest->ImpostaFinestra(modelloWalkTest.get());
    }
    // Without CreaDecodifica there is no disabling object, so this model is left out and
    // Disponibile answers false for it. The two exclusion models below depend only on the command
    // queue and are made regardless.
    if (disabilitazione)
        modelloDisabilita = std::make_unique<ModelloDisabilita>(ModelloDisabilita::Collegamenti{
            *p.chiavi, *p.liste, *listeEventi, *disabilitazione, c_->pila, c_->stato, c_->avvisi});
    modelloEsclusione = std::make_unique<ModelloEsclusione>(ModelloEsclusione::Collegamenti{
        *p.chiavi, *p.liste, *comandiInCoda, c_->diritti, l.linee.WKS, c_->pila, c_->stato, c_->avvisi});
    modelloPEsclusione = std::make_unique<ModelloPEsclusione>(ModelloPEsclusione::Collegamenti{
        *p.chiavi, *p.liste, *comandiInCoda, c_->diritti, l.linee.WKS, c_->pila, c_->stato, c_->avvisi});
    return {};
}

// Rebuilds the keys of the panels on line, all in their initial state.
void ModuloEventi::ResetStati() {
    if (flag) flag->ResetStati();
}

void ModuloEventi::RipristinoLinea(int16_t chiave) {
    if (flag) flag->RipristinoLinea(chiave);
}

void ModuloEventi::AggiornaPerifericheRicezione() {
    if (!ricezione) return;
    ricezione->LoadListaPerifericheFiltro(Ricezione::FiltroTutte);
    ricezione->SetStatoIconeRicezione();
}

void ModuloEventi::Decodifica(int16_t linea, const QByteArray& record) {
    if (decodifica) decodifica->Decodifica(linea, record);
}

void ModuloEventi::PescaComando(int16_t linea) {
    if (comandiInCoda) comandiInCoda->PescaComando(linea);
}

void ModuloEventi::RipristinaEsitiChiamata(int16_t chiave) {
    if (decodifica) decodifica->RipristinaEsitiChiamata(chiave);
}

void ModuloEventi::NuovoComandoInCoda(int16_t k, int16_t codice, int16_t parametro) {
    if (comandiInCoda) comandiInCoda->NuovoComandoInCoda(k, codice, parametro);
}

// fromLatin1 turns each byte into one character, so the conversion accepts every byte value.
void ModuloEventi::RegComandoOperatore(int16_t k, int16_t codice, int32_t parametro, const QByteArray& operatore,
                                       int16_t postazione) {
    if (registro) registro->RegComandoOperatore(k, codice, parametro, QString::fromLatin1(operatore), postazione);
}

void ModuloEventi::RegComandoSettore(int16_t k, int16_t f1, int16_t f3, int16_t f4, const QByteArray& operatore,
                                     int16_t postazione) {
    if (registro) registro->RegComandoSettore(k, f1, f3, f4, QString::fromLatin1(operatore), postazione);
}

void ModuloEventi::MostraRicezione() {
    if (ricezione) ricezione->Mostra();
}

void ModuloEventi::SetStatoIconeRicezione() {
    if (ricezione) ricezione->SetStatoIconeRicezione();
}

int16_t ModuloEventi::PerifericaComandi() const {
    return modelloComandi ? modelloComandi->PerifericaComandi() : int16_t(-1);
}

void ModuloEventi::SetBottoniComandi() {
    if (modelloComandi) modelloComandi->SetBottoniComandi();
}

// True means that the model exists and was asked to load the key; it does not tell how the load
// went.
bool ModuloEventi::CaricaComandi(int16_t chiave) {
    if (!modelloComandi) return false;
    modelloComandi->CaricaComandi(chiave);
    return true;
}

// A model alone is not enough: its window must also have attached a view. An action other than
// Disabilita and Esclusione falls through to the modular-panel model, so a new AzioneFinestra
// value needs its own line here.
bool ModuloEventi::Disponibile(AzioneFinestra a) const {
    if (a == AzioneFinestra::Disabilita) return modelloDisabilita && modelloDisabilita->HaVista();
    if (a == AzioneFinestra::Esclusione) return modelloEsclusione && modelloEsclusione->HaVista();
    return modelloPEsclusione && modelloPEsclusione->HaVista();
}

// The mode is set before Carica, so that the load runs with the mode asked for and not the
// previous one.
bool ModuloEventi::MostraPEsclusione(int16_t modo) {
    if (!modelloPEsclusione) return false;
    modelloPEsclusione->SetIncludi(modo);
    return modelloPEsclusione->Carica();
}

// Gives the same key to each model that exists. It only sets the field; loading is left to the
// Mostra methods.
void ModuloEventi::ImpostaPerifericheFinestre(int16_t chiave) {
    if (modelloDisabilita) modelloDisabilita->PerifericaDisabilita = chiave;
    if (modelloEsclusione) modelloEsclusione->PerifericaEsclusione = chiave;
    if (modelloPEsclusione) modelloPEsclusione->PerifericaPEsclusione = chiave;
}

std::vector<int16_t> ModuloEventi::PrendiZoneSelezionate() {
    return modelloEsclusione ? modelloEsclusione->PrendiZoneSelezionate() : std::vector<int16_t>{};
}

void ModuloEventi::CicloPrincipale(int contatoreCicli) {
    if (sirena) sirena->CicloPrincipale(contatoreCicli);
}

// dispatch is not tested here because HaLavoro already requires it, so Servi may be called only
// after HaLavoro said yes.
bool ModuloEventi::CodaDispatch::Servi() {
    m_.dispatch->PescaEvento();
    return true;
}

// One line waits until the 11th idle tick; 50 lines at 10 idle ticks still wait, while 51 lines
// are printed even with no idle tick. Before CreaDispatch the count is 0, so there is no work.
bool ModuloEventi::CodaStampa::HaLavoro(int16_t tickInattivi) const {
    const int righe = m_.stampaEventi ? m_.stampaEventi->CodaStampa.Conta() : 0;
    return righe > 0 && (tickInattivi > 10 || righe > 50);
}

} // namespace korb
