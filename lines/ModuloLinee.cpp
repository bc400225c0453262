/*
 * Builds and wires the objects that run the lines, then forwards calls from other modules to them.
 * Collega must come first, because several start-up steps read the collaborators it stores.
 * CreaLinee then makes the links, the line service and the handlers, and ScanTipiSeriali finds the
 * kinds of line present, on which AvviaRete, AvviaTalvane and ProntoChiusura depend. Until
 * CreaLinee has run the pointers are null, and the methods that forward to them do nothing or give
 * a neutral answer.
 */
#include "lines/ModuloLinee.h"

#include "base/ModuloBase.h"
#include "base/RegErrore.h"
#include "base/RegistroDatabase.h"
#include "base/StatoPostazione.h"
#include "lines/BindingPeriferiche.h"
#include "lines/SchemaLinks.h"
#include "peripherals/ModuloPeriferiche.h"
#include "platform/LinkDiretto.h"
#include "platform/LinkRete.h"
#include "platform/LinkTalvane.h"
#include "platform/Orologio.h"

#include <algorithm>


namespace korb {

// The class declares linee before vistaLinee, so linee is complete when it is passed on here; the
// two declarations must keep that order.
ModuloLinee::ModuloLinee(const QString& PercorsoConfig, const Impostazioni& impostazioni)
    : linee(PercorsoConfig, impostazioni), vistaLinee(linee) {}

ModuloLinee::~ModuloLinee() {
    // The lines and their handlers go before the links they call.
    vistaLinee.TerminaleCambiato = nullptr;
    // Users go before what they were built with: listeTerminali, sch and pal were given comm, pal
    // also comandi, and comandi comm. The links stay until the members are destroyed in reverse
    // order of declaration, so they outlive linkLinee and invioStazioni.
    listeTerminali.reset();
    sch.reset();
    pal.reset();
    comandi.reset();
    comm.reset();
    // The key table must still exist here, since only a raw pointer to it is kept. The
    // subscription has to end before statiRicevitore is destroyed with the other members.
    if (chiaviSeguite_) chiaviSeguite_->Disiscrivi(statiRicevitore);
}

void ModuloLinee::DichiaraDatabase(RegistroDatabase& r) {
    // Links.mdb holds the keys of the lines and stations: readable by its owner only.
    r.Dichiara({{SchemaLinks::NomeFile, Durata::CartellaConfigurazione, SchemaLinks::schema(), {}, Accesso::Proprietario},
                // The PAD service-signal texts, in the data folder; the site fills the table.
                {MessaggiServizioPAD::NomeFile, Durata::CartellaDati, MessaggiServizioPAD::schema(), {}}});
}

// Without panel lists accessoListe stays null, and CaricaStazioni and LoadTerminalControls skip
// their panel steps; this therefore has to run before them.
void ModuloLinee::CreaAccessoListe() {
    if (c_->periferiche.liste) accessoListe = std::make_unique<AccessoListeConfigurazione>(*c_->periferiche.liste);
}

void ModuloLinee::SeguiChiavi() {
    // The pointer doubles as a flag, so a second call does not subscribe statiRicevitore again.
    if (!c_->periferiche.chiavi || chiaviSeguite_) return;
    chiaviSeguite_ = c_->periferiche.chiavi.get();
    chiaviSeguite_->Iscrivi(statiRicevitore);
}

// Fails before creating anything if the key table or the panel lists are missing, since both are
// dereferenced below. Each object is given some of those made above it, so the statements cannot
// be reordered freely.
Esito ModuloLinee::CreaLinee() {
    ModuloPeriferiche& per = c_->periferiche;
    if (!per.chiavi || !per.liste) {
        const Esito e = Esito::errore(-1, QStringLiteral("CreaLinee: the key table or the lines are missing"));
        RegErrore(0, 0, e.numero, e.descrizione);
        return e;
    }
    const Impostazioni& imp = c_->base.impostazioni;
    LinkRete = std::make_unique<clsLinkRete>(imp);
    LinkDiretto = std::make_unique<clsLinkDiretto>(imp);
    LinkTalvane = std::make_unique<clsLinkTalvane>(imp);
    linkLinee = std::make_unique<LinkLineeReali>(linee, *LinkRete, *LinkDiretto, *LinkTalvane);
    invioStazioni = std::make_unique<InvioStazioniLinee>(linee, *linkLinee);
    chiaviLinee = std::make_unique<ChiaviLinee>(*per.chiavi, *per.liste, vistaLinee);
    comm = std::make_unique<FrmComm>(FrmComm::Collegamenti{linee, c_->base.cfg, c_->stato, c_->base.nomi, c_->servizi,
                                                           *chiaviLinee, c_->decodificatore, *linkLinee, codici,
                                                           Orologio::sistema(), FrmComm::PorteReali(imp)});
    const CollegamentiRicevitore ricevitore{*chiaviLinee, c_->eventi, c_->avvisi, c_->altreLinee};
    comandi = std::make_unique<ComandiDiretti>(*comm, c_->base.cfg, ricevitore, *linkLinee, codici);
    pal = std::make_unique<PalHandler>(PalHandler::Collegamenti{*comm, c_->base.cfg, ricevitore, statiRicevitore,
                                                                c_->vistaEventi, *comandi, codici,
                                                                imp.VerificaChecksumRicevitore()});
    comm->ImpostaGestore(TipoLinea::PAL, pal.get());
    listeTerminali = std::make_unique<ListeTerminali>(ListeTerminali::Collegamenti{linee, *comm, *linkLinee, *per.liste});
    // The lambda uses listeTerminali unchecked, which is why the destructor clears it before
    // releasing the lists.
    vistaLinee.TerminaleCambiato = [this](int l, int s) { listeTerminali->InviaTerminalsLista(int16_t(l), int16_t(s)); };
    sch = std::make_unique<SchHandler>(
        SchHandler::Collegamenti{*comm, ricevitore, statiRicevitore, c_->vistaEventi, c_->decodificatore, codici});
    comm->ImpostaGestore(TipoLinea::SCH, sch.get());
    return {};
}

// Logs the checksum setting only if a receiver-bus line is configured. The three flags are copied,
// not shared, so a new scan must go through here to refresh the workstation's state.
void ModuloLinee::ScanTipiSeriali() {
    if (!comm) return;
    comm->ScanTipiSeriali();
    const std::vector<TipoLinea> tipi = TipiLinee();
    if (std::find(tipi.begin(), tipi.end(), TipoLinea::PAL) != tipi.end())
        RegErrore(0, 0, 0, c_->base.impostazioni.VerificaChecksumRicevitore()
                               ? QStringLiteral("Receiver-bus answers: checksum checked (VerificaChecksumRicevitore = 1)")
                               : QStringLiteral("Receiver-bus answers: checksum not checked (VerificaChecksumRicevitore = 0)"));
    c_->stato.PresenzaPAD = comm->PresenzaPAD;
    c_->stato.PresenzaTLV = comm->PresenzaTLV;
    c_->stato.PresenzaTTV = comm->PresenzaTTV;
}

void ModuloLinee::CaricaStazioni() {
    linee.LoadSchedini();
    linee.AllocaSchedini();
    if (accessoListe) LoadControlsCfgSeriale(linee, *accessoListe);
}

void ModuloLinee::AvviaRete() {
    if (!comm || !comm->PresenzaRete) return;
    // This workstation's code on the links: server number and station number, two digits
    // each. A parameter too large for the component is refused (0, logged), in this order.
    int16_t p[5] = {};
    const int id[5] = {13, 9, 14, 15, 16};
    // Values follow the order of id, not the parameter numbers: p[0] is parameter 13, p[1] is 9,
    // and p[2] to p[4] are 14 to 16.
    for (int i = 0; i < 5; ++i) p[i] = c_->base.cfg.Parametro16(id[i], QStringLiteral("AvviaLink"));
    // Server 12 with station 34 gives 12 * 100 + 34 = 1234; a station number of 100 or more would
    // run into the server's digits.
    LinkRete->Configura(int16_t(linee.WKS.IdHi * 100 + linee.WKS.IdLo), p[0], p[1], p[2], p[3], p[4]);
}

void ModuloLinee::AvviaTalvane() {
    if (comm && comm->PresenzaTLV && LinkTalvane) LinkTalvane->Inizializza();
}

void ModuloLinee::InitStatoSeriali() {
    if (comm) comm->InitStatoSeriali();
}

void ModuloLinee::CreaFrameControllo() {
    if (comm) comm->CreaFrameControllo();
}

void ModuloLinee::LoadTerminalControls() {
    if (accessoListe) korb::LoadTerminalControls(linee, *accessoListe);
}

void ModuloLinee::OpenMultiCom() {
    if (comm) comm->OpenMultiCom();
}

void ModuloLinee::LoadEnquireListaTutte() {
    if (comm) comm->LoadEnquireListaTutte();
}

void ModuloLinee::InviaTerminalsListaTutte() {
    if (listeTerminali) listeTerminali->InviaTerminalsListaTutte();
}

void ModuloLinee::SetIntervalliTick() {
    if (comm) comm->SetIntervalliTick();
}

void ModuloLinee::AvviaComandi() {
    IntervalloComandi = c_->base.cfg.Parametri.valore(5);
    if (IntervalloComandi == 0) IntervalloComandi = 1100;
    if (comm) comm->ImpostaIntervalloComandi(IntervalloComandi);
}

// False until the lines are idle. After that the links are asked in turn, network, panel-family,
// direct, a later one only once the earlier ones have closed. A link is skipped when no line of
// its kind is present, because CreaLinee makes the component even then.
bool ModuloLinee::ProntoChiusura() {
    if (comm && !comm->LineeInattive()) return false;
    bool chiuso = true;
    if (comm && comm->PresenzaRete) chiuso = !LinkRete || LinkRete->Chiuso();
    if (chiuso && comm && comm->PresenzaTLV) chiuso = !LinkTalvane || LinkTalvane->ProntoChiusura();
    if (chiuso && comm && comm->PresenzaDIR) chiuso = !LinkDiretto || LinkDiretto->ProntoChiusura();
    return chiuso;
}

void ModuloLinee::LoadEnquireLista(int16_t linea) {
    if (comm) comm->LoadEnquireLista(linea);
}

void ModuloLinee::SetIntervalloTick(int16_t linea) {
    if (comm) comm->SetIntervalloTick(linea);
}

void ModuloLinee::RispostaPannello(int16_t linea, bool risponde) {
    if (comm) comm->RispostaPannello(linea, risponde);
}

// An invalid line or a missing line service counts as empty here, whereas LineaSenzaRecord answers
// false in those cases; for a valid line the two agree.
bool ModuloLinee::CodaRecordVuota(int16_t linea) const {
    return !comm || !comm->StatoSeriali.valido(linea) || comm->StatoSeriali[linea].codaRecord.NumVoci == 0;
}

bool ModuloLinee::LineaSenzaRecord(int16_t linea) const {
    return comm && comm->StatoSeriali.valido(linea) && comm->StatoSeriali[linea].codaRecord.NumVoci == 0;
}

void ModuloLinee::RichiediStato(int16_t chiave) {
    if (comandi) comandi->RichiediStato(chiave);
}

void ModuloLinee::InoltraRecord(int16_t ServId, int16_t CodPeriferica, const QByteArray& record) {
    if (LinkRete) LinkRete->Inoltra(ServId, CodPeriferica, record);
}

void ModuloLinee::FermaLinkRete() {
    if (LinkRete) LinkRete->AvviaChiusura();
}

// The first two tests are false while comm is null, so nothing is announced before the line
// service exists.
bool ModuloLinee::AnnunciModifiche() const {
    return PresenzaRete() && PresenzaTER() && !(c_ && c_->stato.PostazioneTerminale);
}

void ModuloLinee::AnnunciaModifica(const Periferica& P) {
    if (LinkRete) LinkRete->AnnunciaModifica(P.ServId, P.CodPeriferica, P.UltimaModifica.toLatin1());
}

bool ModuloLinee::AccettaMessaggi(int16_t linea, int16_t stazione) {
    return invioStazioni && invioStazioni->AccettaMessaggi(linea, stazione);
}

bool ModuloLinee::InviaMessaggio(int16_t linea, int16_t stazione, const QByteArray& messaggio) {
    return invioStazioni && invioStazioni->InviaMessaggio(linea, stazione, messaggio);
}

// One entry per line, in line order, so a kind used by several lines appears several times.
std::vector<TipoLinea> ModuloLinee::TipiLinee() const {
    std::vector<TipoLinea> tipi;
    for (int i = 1; i <= linee.NumSeriali(); ++i) tipi.push_back(linee.Seriali[i].tipoLinea);
    return tipi;
}

// Tells whether the component has been made, not whether a line uses it.
bool ModuloLinee::ComponentePresente(ComponenteDebug c) const {
    switch (c) {
    case ComponenteDebug::LinkRete: return LinkRete != nullptr;
    case ComponenteDebug::LinkTalvane: return LinkTalvane != nullptr;
    case ComponenteDebug::LinkDiretto: return LinkDiretto != nullptr;
    }
    return false;
}

QWidget* ModuloLinee::FinestraDebug(ComponenteDebug c) {
    switch (c) {
    case ComponenteDebug::LinkRete: return LinkRete ? LinkRete->FinestraDebug() : nullptr;
    case ComponenteDebug::LinkTalvane: return LinkTalvane ? LinkTalvane->MostraDebug() : nullptr;
    case ComponenteDebug::LinkDiretto: return LinkDiretto ? LinkDiretto->MostraDebug() : nullptr;
    }
    return nullptr;
}

} // namespace korb
