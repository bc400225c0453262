/*
 * Owns the panel windows and joins them to the menu registry, the rights, the panel lists and the
 * confirmation dialog. Collega keeps the links and registers three show functions; each checks its
 * right, then gets its window from a getter that makes it on first use. A deletion or print asked
 * for in a window goes to the dialog, which carries it out through the routines at the end. c_ is
 * empty until Collega, so that call must come before any showing or request.
 */
#include "peripherals/finestre/ModuloFinestrePeriferiche.h"

#include "base/DisposizioneFinestre.h"
#include "base/RegErrore.h"
#include "base/RegistroFinestre.h"
#include "base/Schermo.h"
#include "base/ServiziDiritti.h"
#include "base/StatoPostazione.h"
#include "peripherals/ModificaPeriferica.h"
#include "peripherals/ModuloPeriferiche.h"
#include "peripherals/finestre/FinestreSensori.h"
#include "peripherals/finestre/FrmImpPeriferiche.h"
#include "peripherals/finestre/FrmTipiSensori.h"
#include "platform/Orologio.h"
#include "platform/Suono.h"
#include "platform/Testi.h"

namespace korb {

ModuloFinestrePeriferiche::ModuloFinestrePeriferiche() = default;

ModuloFinestrePeriferiche::~ModuloFinestrePeriferiche() {
    // The settings window refers to the list window, the zone windows and the edit model: it
    // goes first.
    impostazioni_.reset();
    // The zone windows hold a reference to the edit model, so the model goes after them.
    zone_.reset();
    modifica_.reset();
}

void ModuloFinestrePeriferiche::Collega(Collegamenti c) {
    c_.emplace(std::move(c));
    RegistroFinestre& r = c_->registro;
    RegistroFinestre::Finestra lista([this] { return MostraLista(); });
    // Goes through the getter, so the list window is made here if it does not exist yet.
    lista.abilita = [this](bool si) {
        if (FrmLPeriferiche* w = FinestraLista()) w->setEnabled(si);
    };
    r.Registra(FinestraMenu::FrmLPeriferiche, lista);
    RegistroFinestre::Finestra elenco([this] { return MostraElenco(); });
    elenco.abilita = [this](bool si) {
        if (FrmElPeriferiche* w = FinestraElenco()) w->setEnabled(si);
    };
    r.Registra(FinestraMenu::FrmElPeriferiche, elenco);
    RegistroFinestre::Finestra tipi([this] { return MostraTipiSensori(); });
    // Tests the pointer and not the getter: enabling or disabling does not make this window.
    tipi.abilita = [this](bool si) {
        if (tipiSensori_) tipiSensori_->setEnabled(si);
    };
    r.Registra(FinestraMenu::FrmTipiSensori, tipi);
    // Only windows already made are told of a change; the sensor-type window asks for its right in
    // Carica anyway. The rows object is the connection's context, so the connection ends with it.
    QObject::connect(&const_cast<ServiziDiritti&>(c_->diritti).Notifiche(), &NotificheDiritti::dirittiCambiati,
                     &c_->periferiche.righe, [this] {
                         if (lista_) lista_->AggiornaDiritti();
                         if (tipiSensori_) tipiSensori_->AggiornaDiritti();
                     });
}

// The workstation's sound is asked for at each call, as it may be made later than this module.
// Until then a silent one stands in, made once and kept so that the reference returned stays
// valid.
Suono& ModuloFinestrePeriferiche::suono() {
    if (Suono* s = c_ && c_->suono ? c_->suono() : nullptr) return *s;
    if (!senzaSuono_) senzaSuono_ = std::make_unique<SuonoSilenzioso>();
    return *senzaSuono_;
}

void ModuloFinestrePeriferiche::Beep() { suono().Beep(); }

FrmLPeriferiche* ModuloFinestrePeriferiche::FinestraLista() {
    if (!lista_ && c_) {
        lista_ = std::make_unique<FrmLPeriferiche>(FrmLPeriferiche::Collegamenti{c_->periferiche.righe, *this});
        // Done once, together with the making; later calls only return the window.
        c_->registro.disposizione.Possiedi(*lista_);
    }
    return lista_.get();
}

// Gives nullptr, and makes nothing, while the lists, the keys or the list window are lacking; a
// later call tries again.
FrmImpPeriferiche* ModuloFinestrePeriferiche::FinestraImpostazioni() {
    if (impostazioni_ || !c_) return impostazioni_.get();
    ModuloPeriferiche& per = c_->periferiche;
    FrmLPeriferiche* lista = FinestraLista();
    if (!per.liste || !per.chiavi || !lista) return nullptr;
    // Made in order of dependence: the edit model first, then the zone windows that refer to it,
    // then the settings window that refers to both and to the list window.
    modifica_ = std::make_unique<ModificaPeriferica>(ModificaPeriferica::Collegamenti{
        *per.liste, *per.chiavi, c_->impostazioni, Orologio::sistema(), suono(), c_->linee.ServIdProprio()});
    zone_ = std::make_unique<FinestreSensori>(
        FinestreSensori::Collegamenti{*modifica_, c_->tipiSensore, c_->immagini, c_->schermo, &c_->registro.disposizione});
    impostazioni_ = std::make_unique<FrmImpPeriferiche>(
        FrmImpPeriferiche::Collegamenti{*modifica_, *lista, zone_.get(), c_->stato.PresenzaTLV, c_->stato.PresenzaTTV,
                                        &c_->diritti, c_->schermo});
    // Opened by the panel list window, which it disables meanwhile.
    c_->registro.disposizione.Possiedi(*impostazioni_, DisposizioneFinestre::Posto::Libero, lista);
    return impostazioni_.get();
}

FrmElPeriferiche* ModuloFinestrePeriferiche::FinestraElenco() {
    if (!elenco_ && c_ && c_->periferiche.liste) {
        // The workstation's role is tested once, here, when the window is made.
        elenco_ = std::make_unique<FrmElPeriferiche>(
            FrmElPeriferiche::Collegamenti{*c_->periferiche.liste, c_->linee.tipoWKS() == 0, *this});
        c_->registro.disposizione.Possiedi(*elenco_);
    }
    return elenco_.get();
}

FrmTipiSensori* ModuloFinestrePeriferiche::FinestraTipiSensori() {
    if (!tipiSensori_ && c_) {
        tipiSensori_ = std::make_unique<FrmTipiSensori>(FrmTipiSensori::Collegamenti{
            c_->tipiSensore, c_->sceltaIcona, c_->diritti, c_->schermo, c_->abilitaPrincipale});
        c_->registro.disposizione.Possiedi(*tipiSensori_);
    }
    return tipiSensori_.get();
}

// The rows are emptied first, so that a second load does not add to the old ones, and the window
// is told only when the load is over.
void ModuloFinestrePeriferiche::LoadListaPeriferiche() {
    if (!c_ || !c_->periferiche.liste) return;
    c_->periferiche.righe.Svuota();
    c_->periferiche.liste->LoadListaPeriferiche();
    if (FrmLPeriferiche* w = FinestraLista()) w->RigheCaricate();
}

void ModuloFinestrePeriferiche::Etichetta(const Testi& t) {
    if (FrmLPeriferiche* w = FinestraLista()) w->Etichetta(t);
}

bool ModuloFinestrePeriferiche::MostraLista() {
    // c_ is used unchecked in the three show functions because they are reached only through what
    // Collega registered. False means the window was not shown, for want of the right or of the
    // window itself.
    if (!c_->diritti.DirittoAccesso(diritti::Periferiche)) return false;
    FrmLPeriferiche* w = FinestraLista();
    if (!w) return false;
    // Sized before centring, since the captions may have changed the width since the last showing.
    w->adjustSize();
    Schermo::CentraForm(*w);
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

bool ModuloFinestrePeriferiche::MostraElenco() {
    if (!c_->diritti.DirittoAccesso(diritti::ElencoPeriferiche)) return false;
    FrmElPeriferiche* w = FinestraElenco();
    if (!w) return false;
    // The order is asked at each showing; with no function given the listing is not alphabetical.
    w->Mostra(c_->ordineAlfabetico && c_->ordineAlfabetico());
    return true;
}

bool ModuloFinestrePeriferiche::MostraTipiSensori() {
    if (!c_->diritti.DirittoAccesso(FrmTipiSensori::DirittoTipiSensori)) return false;
    FrmTipiSensori* w = FinestraTipiSensori();
    if (!w) return false;
    // Loaded before it is shown, so that old edits do not appear. If the window is already open,
    // this replaces what was typed.
    w->Carica();
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

const ListePeriferiche* ModuloFinestrePeriferiche::ListeNumerazione() const {
    return c_ ? c_->periferiche.liste.get() : nullptr;
}

bool ModuloFinestrePeriferiche::PeriferichePermesse() const { return c_ && c_->diritti.DirittoAccesso(diritti::Periferiche); }

void ModuloFinestrePeriferiche::NuovaPeriferica(int16_t n) {
    FrmImpPeriferiche* w = FinestraImpostazioni();
    if (!w) {
        RegErrore(0, 0, -1, QStringLiteral("NuovaPeriferica: the panel settings window cannot be shown"));
        // With no settings window there is none to give control back to the list window on
        // closing, so it is done here.
        if (lista_) lista_->RiabilitaLPeriferiche(false);
        return;
    }
    // Prepared before it is shown, so the previous panel's data is not seen.
    w->NewPeriferica(n);
    w->show();
    w->raise();
}

void ModuloFinestrePeriferiche::ApriPeriferica() {
    FrmImpPeriferiche* w = FinestraImpostazioni();
    // The list window stays enabled while a panel is edited.
    if (!w || !w->ApriPeriferica()) return;
    w->show();
    w->raise();
}

// Only asks: the deletion is done by the routines below, when the dialog calls them.
void ModuloFinestrePeriferiche::ChiediCancellazione(const QString& riga) {
    c_->conferma.ConfermaCancellazione(Testi::istanza().Testo(15), riga);
}

void ModuloFinestrePeriferiche::ListaChiusa() {
    if (c_->abilitaPrincipale) c_->abilitaPrincipale();
}

void ModuloFinestrePeriferiche::ChiediStampaScheda(int16_t ServId, int16_t CodPeriferica, const QString& descrizione) {
    c_->conferma.ConfermaStampaScheda(ServId, CodPeriferica, Testi::istanza().Testo(372), descrizione);
}

void ModuloFinestrePeriferiche::ElencoChiuso() {
    if (c_->abilitaPrincipale) c_->abilitaPrincipale();
}

// -1 stands both for no list window and for no right.
int16_t ModuloFinestrePeriferiche::PerifericaSelezionata() const {
    if (!lista_) return -1;
    // The right is asked again when the deletion is confirmed: it may have gone meanwhile.
    if (!PeriferichePermesse()) {
        RegErrore(0, 0, -1, QStringLiteral("DelPeriferica: the operator may not set up panels"));
        return -1;
    }
    return lista_->PerifericaSelezionata();
}

int16_t ModuloFinestrePeriferiche::ServIdProprio() const { return c_ ? c_->linee.ServIdProprio() : int16_t(0); }

void ModuloFinestrePeriferiche::RemPerDaListaPeriferiche(int16_t CodPeriferica) {
    c_->periferiche.righe.RemPerDaListaPeriferiche(CodPeriferica);
}

// The stored data goes first, then the devices in memory. Without the panel databases neither is
// touched, and the result is the same empty Esito.
Esito ModuloFinestrePeriferiche::DelPeriferica(int16_t ServId, int16_t CodPeriferica) {
    const ModuloPeriferiche& per = c_->periferiche;
    if (!per.periferiche) return {};
    // Made for this one deletion, from the paths and the own server as they are now.
    CancellazionePeriferica(per.periferiche->PercorsoDb(), c_->PercorsoConfig, c_->linee.ServIdProprio())
        .DelPeriferica(ServId, CodPeriferica);
    // The rules that name the panel leave the devices in memory too, so that no later save
    // writes them back.
    c_->dispositivi.DimenticaPeriferica(ServId, CodPeriferica);
    return {};
}

Esito ModuloFinestrePeriferiche::DelPerifericaLinks(int16_t ServId, int16_t CodPeriferica) {
    c_->links.DelPerifericaLinks(ServId, CodPeriferica);
    return {};
}

void ModuloFinestrePeriferiche::TogliPerDaSeriale(int16_t ServId, int16_t CodPeriferica) {
    // Before the keys exist there is nothing to take out.
    if (c_->periferiche.chiavi) c_->periferiche.chiavi->TogliPerDaSeriale(ServId, CodPeriferica);
}

Esito ModuloFinestrePeriferiche::CancellaDaListaTotale(int16_t ServId, int16_t CodPeriferica) {
    if (c_->periferiche.liste) c_->periferiche.liste->CancellaDaListaTotale(ServId, CodPeriferica);
    return {};
}

Esito ModuloFinestrePeriferiche::StampaSchedaPeriferica(int16_t ServId, int16_t CodPeriferica) {
    // The sheet object lives for one print only and reads the panel databases and the sensor
    // types; without the databases nothing is printed.
    if (c_->periferiche.periferiche)
        SchedaPeriferica(*c_->periferiche.periferiche, c_->tipiSensore).StampaSchedaPeriferica(ServId, CodPeriferica);
    return {};
}

} // namespace korb
