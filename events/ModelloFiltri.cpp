/*
 * Edits the event-filter settings on a working copy and replaces the live table once the copy has
 * been stored. Apri fills the copy and has to run before the settings are read or changed. The
 * setters share imposta, which writes one value into one column for the given types, and Salva
 * closes the round by storing first and copying after.
 */
#include "events/ModelloFiltri.h"

#include "base/NomiEventi.h"
#include "base/RegErrore.h"
#include "base/Suoni.h"

#include <algorithm>

namespace korb {

namespace {

// Types count from 1 and index the columns directly, so 0 is refused as well.
bool TipoValido(int16_t t) { return t >= 1 && t <= TabellaFiltri::NumTipi; }

} // namespace

void ModelloFiltri::Apri() { CopiaFiltri(c_.FiltriEventi, FiltriInModifica); }

int ModelloFiltri::NumTipi() const { return std::clamp(int(c_.nomi.NumTipiEvento), 0, int(TabellaFiltri::NumTipi)); }

QString ModelloFiltri::NomeTipo(int16_t t) const { return c_.nomi.nome(t); }

QStringList ModelloFiltri::NomiSuoni(const QString& beep) const {
    QStringList s{beep};
    // Slot n lands at item n because the plain beep already holds item 0, so a list position can
    // be used as the slot number.
    for (int n = 1; n <= Suoni::NumSuoni; ++n) s << c_.suoni.DescrSuoni.valore(n, "NomiSuoni");
    return s;
}

ModelloFiltri::Scelta ModelloFiltri::Selezione(const std::vector<int16_t>& tipi) const {
    Scelta s;
    // The defaults of Scelta are the neutral state, so an empty or multiple selection needs
    // nothing more.
    if (tipi.size() != 1) return s;
    const int16_t t = tipi.front();
    if (!TipoValido(t)) {
        RegErrore(0, 0, 9, QStringLiteral("frmEventi:ListEV_Click"));
        return s;
    }
    const TabellaFiltri& f = FiltriInModifica;
    const auto i = size_t(t);
    s.neutra = false;
    s.beep = f.BeepEv[i] != 0;
    s.mess = f.MessEv[i] != 0;
    s.stampa = f.StampaEv[i] != 0;
    s.ripeti = f.RipetiSuono[i] != 0;
    // A stored view or sound out of range is shown as 0 while the working copy keeps it: a view of
    // 7 reads as 0 until the operator sets another.
    s.vista = f.AttivaEv[i] >= 1 && f.AttivaEv[i] <= 3 ? f.AttivaEv[i] : int16_t(0);
    s.suono = f.SuonoEv[i] >= 0 && f.SuonoEv[i] <= TabellaFiltri::MaxSuono ? f.SuonoEv[i] : int16_t(0);
    return s;
}

// `voci` selects the column. A bad type does not stop the others: for types 3, 0 and 5 the values
// of 3 and 5 are written and one error is logged for the call.
void ModelloFiltri::imposta(TabellaFiltri::Voci TabellaFiltri::*voci, const std::vector<int16_t>& tipi, int16_t valore) {
    bool fuori = false;
    for (int16_t t : tipi) {
        if (TipoValido(t)) (FiltriInModifica.*voci)[size_t(t)] = valore;
        else fuori = true;
    }
    if (fuori) RegErrore(0, 0, 9, QStringLiteral("frmEventi"));
}

// On is stored as -1 and off as 0; Selezione takes any nonzero value as on.
void ModelloFiltri::ImpostaBeep(const std::vector<int16_t>& tipi, bool a) { imposta(&TabellaFiltri::BeepEv, tipi, a ? -1 : 0); }
void ModelloFiltri::ImpostaMess(const std::vector<int16_t>& tipi, bool a) { imposta(&TabellaFiltri::MessEv, tipi, a ? -1 : 0); }
void ModelloFiltri::ImpostaStampa(const std::vector<int16_t>& tipi, bool a) {
    imposta(&TabellaFiltri::StampaEv, tipi, a ? -1 : 0);
}
void ModelloFiltri::ImpostaRipeti(const std::vector<int16_t>& tipi, bool a) {
    imposta(&TabellaFiltri::RipetiSuono, tipi, a ? -1 : 0);
}

void ModelloFiltri::ImpostaVista(const std::vector<int16_t>& tipi, int16_t vista) {
    if (vista < 0 || vista > 3) {
        RegErrore(0, 0, 9, QStringLiteral("frmEventi:AttEv_Click"));
        return;
    }
    imposta(&TabellaFiltri::AttivaEv, tipi, vista);
}

void ModelloFiltri::ImpostaSuono(const std::vector<int16_t>& tipi, int16_t slot) {
    if (slot < 0 || slot > TabellaFiltri::MaxSuono) {
        RegErrore(0, 0, 9, QStringLiteral("frmEventi:ListaSuoni_Click"));
        return;
    }
    imposta(&TabellaFiltri::SuonoEv, tipi, slot);
    // Going back to another slot does not undo this: the repetition stays on until ImpostaRipeti
    // clears it.
    if (slot == 0) imposta(&TabellaFiltri::RipetiSuono, tipi, -1);
}

Esito ModelloFiltri::Salva() {
    const Esito e = SetFiltri(FiltriInModifica, c_.cfg);
    // Copying only after success keeps the live table equal to what is stored.
    if (e.ok()) CopiaFiltri(FiltriInModifica, c_.FiltriEventi);
    return e;
}

} // namespace korb
