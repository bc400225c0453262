/*
 * Gives other modules access to the line configuration, the device lists and the link by line and
 * station number, without handing out the tables. The configuration lookups go through the
 * range-checked helpers at the top: a missing line or station reads as 0, an empty string or
 * Sconosciuto, and a write to it does nothing. Sending checks existence in the same way before it
 * reaches the link. RegSchedinoPeriferica ties configuration and lists together by saving first
 * and updating the lists afterwards.
 */
#include "lines/AdattatoriPeriferiche.h"

#include "lines/ConfigurazioneLinee.h"
#include "lines/LinkLinee.h"
#include "peripherals/ListePeriferiche.h"

#include <algorithm>

namespace korb {

namespace {

const Seriale* linea(const ConfigurazioneLinee& cfg, int l) { return cfg.Seriali.valido(l) ? &cfg.Seriali[l] : nullptr; }

// The stored count is limited to the table's size, so it can serve as an index bound: with a table
// of 32, a count of 40 gives 32 and -1 gives 0.
int numero(const Seriale& L) { return std::clamp<int>(L.numSchedini, 0, L.schedini.Num()); }

// Stations are numbered from 1: with a count of 5, numbers 1 to 5 are found, while 0 and 6 give
// nullptr.
const Schedino* stazione(const ConfigurazioneLinee& cfg, int l, int s) {
    const Seriale* L = linea(cfg, l);
    return L && s >= 1 && s <= numero(*L) ? &L->schedini[s] : nullptr;
}

Schedino* stazione(ConfigurazioneLinee& cfg, int l, int s) {
    // Removing const is legitimate here because the caller's configuration is not const; it keeps
    // the range checks in one place.
    return const_cast<Schedino*>(stazione(static_cast<const ConfigurazioneLinee&>(cfg), l, s));
}

// Subunits start at 0, unlike stations, and MaxSubunit itself is included.
bool subunitValida(int u) { return u >= 0 && u <= MaxSubunit; }

} // namespace

int16_t VistaLineeConfigurazione::ServIdProprio() const { return cfg_.WKS.IdHi; }
int16_t VistaLineeConfigurazione::tipoWKS() const { return cfg_.WKS.tipoWKS; }
int VistaLineeConfigurazione::NumSeriali() const { return cfg_.Seriali.Num(); }

TipoLinea VistaLineeConfigurazione::TipoDiLinea(int l) const {
    const Seriale* L = linea(cfg_, l);
    return L ? L->tipoLinea : TipoLinea::Sconosciuto;
}

int16_t VistaLineeConfigurazione::RemotoLinea(int l) const {
    const Seriale* L = linea(cfg_, l);
    return L ? L->Remoto : 0;
}

int16_t VistaLineeConfigurazione::IdHiLinea(int l) const {
    const Seriale* L = linea(cfg_, l);
    return L ? L->IdHi : 0;
}

int VistaLineeConfigurazione::NumSchedini(int l) const {
    const Seriale* L = linea(cfg_, l);
    return L ? numero(*L) : 0;
}

// A missing station reads as 0, whereas one detached by StaccaSchedino reads as -1.
int16_t VistaLineeConfigurazione::CodPerifericaSchedino(int l, int s) const {
    const Schedino* S = stazione(cfg_, l, s);
    return S ? S->CodPeriferica : 0;
}

int16_t VistaLineeConfigurazione::IdHiSchedino(int l, int s) const {
    const Schedino* S = stazione(cfg_, l, s);
    return S ? S->IdHi : 0;
}

int16_t VistaLineeConfigurazione::IdSchedaSchedino(int l, int s) const {
    const Schedino* S = stazione(cfg_, l, s);
    return S ? S->IdScheda : 0;
}

QString VistaLineeConfigurazione::IndPADSchedino(int l, int s) const {
    const Schedino* S = stazione(cfg_, l, s);
    return S ? S->IndPAD : QString();
}

// 0 is returned for a missing station or a bad subunit, so a caller cannot tell these from a
// stored 0.
int16_t VistaLineeConfigurazione::ChiaveSchedino(int l, int s, int u) const {
    const Schedino* S = stazione(cfg_, l, s);
    return S && subunitValida(u) ? S->chiavi[size_t(u)] : 0;
}

void VistaLineeConfigurazione::ImpostaChiaveSchedino(int l, int s, int u, int16_t chiave) {
    if (Schedino* S = stazione(cfg_, l, s); S && subunitValida(u)) S->chiavi[size_t(u)] = chiave;
}

// Only the two codes are blanked. The station keeps its place and the count is unchanged, so the
// numbers of the stations after it do not shift.
void VistaLineeConfigurazione::StaccaSchedino(int l, int s) {
    if (Schedino* S = stazione(cfg_, l, s)) {
        S->CodPeriferica = -1;
        S->IdHi = -1;
    }
}

void VistaLineeConfigurazione::TogliDaTerminale(int l, int s, int16_t ServId, int16_t CodPeriferica) {
    Schedino* S = stazione(cfg_, l, s);
    if (!S) return;
    const int n = std::clamp<int>(S->numPerTerminale, 0, S->listaPerTerminale.Num());
    for (int i = 1; i <= n; ++i) {
        PerTerminale& e = S->listaPerTerminale[i];
        if (e.CodPeriferica == CodPeriferica && e.ServId == ServId) {
            // The entry is blanked in place and the count stays, so later entries keep their
            // positions. If entries 2 and 4 both match, only 2 is cleared and the callback, when
            // set, runs once, after the change.
            e = PerTerminale{-1, -1, -1};
            if (TerminaleCambiato) TerminaleCambiato(l, s);
            return;
        }
    }
}

// Changes the lists only; RegSchedinoPeriferica is the path that saves the assignment as well.
void AccessoListeConfigurazione::SetLineaPeriferica(int16_t ServId, int16_t CodPeriferica, int16_t linea, int16_t schedino) {
    liste_.SetLineaPeriferica(ServId, CodPeriferica, linea, schedino);
}

bool RegSchedinoPeriferica(ConfigurazioneLinee& configurazione, ListePeriferiche& liste, int16_t ServId,
                           int16_t CodPeriferica, int16_t linea, int16_t schedino) {
    // The write logs its own failure.
    if (!configurazione.SaveControlsLinks(ServId, CodPeriferica, linea, schedino)) return false;
    // Reached only after a successful save, so a failed one leaves the lists with the previous
    // assignment.
    liste.SetLineaPeriferica(ServId, CodPeriferica, linea, schedino);
    return true;
}

int16_t AccessoListeConfigurazione::IndiceListaTotale(int16_t ServId, int16_t CodPeriferica) const {
    return liste_.GetIdxPeriferica(ServId, CodPeriferica);
}

int16_t InvioStazioniLinee::IdHiProprio() const { return cfg_.WKS.IdHi; }
int16_t InvioStazioniLinee::IdLoProprio() const { return cfg_.WKS.IdLo; }

bool InvioStazioniLinee::esiste(int16_t l, int16_t s) const {
    // Station 0 stands for the line itself, so only the line has to exist; any other number must
    // be a station of that line.
    return s == 0 ? linea(cfg_, l) != nullptr : stazione(cfg_, l, s) != nullptr;
}

bool InvioStazioniLinee::AccettaMessaggi(int16_t l, int16_t s) { return esiste(l, s) && link_.AccettaMessaggi(l, s); }

bool InvioStazioniLinee::InviaMessaggio(int16_t l, int16_t s, const QByteArray& messaggio) {
    // The link is not called for a destination that does not exist, and false does not tell that
    // case from a refusal by the link.
    return esiste(l, s) && link_.Invia(l, s, messaggio);
}

} // namespace korb
