/*
 * Moves zone data between the panel edit buffer and the controls of four kinds of zone window, and
 * keeps the zone list of a line module. The current slot, line, module and zone numbers live in
 * ModificaPeriferica, and Record() turns them into the one record that loading, storing, closing
 * and the map places work on. Carica comes first, since for an auxiliary input it also sets the
 * zone number Record() reads. Registra then copies the controls back, or Chiudi frees a zone that
 * was never stored. An NTipo of -1 marks a free record throughout.
 */
#include "peripherals/ZoneInModifica.h"

#include "base/RegErrore.h"
#include "peripherals/Periferica.h"
#include "platform/Numeri.h"
#include "platform/Testi.h"

#include <algorithm>

namespace korb {

namespace {

QString testo(int n) { return Testi::istanza().Testo(int16_t(n)); }

// The lists sort by the code units of their texts, whatever the locale.
bool primaDi(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; }

// Pads with a zero, 7 giving "07", so that sorting 1..99 as text gives the order of the numbers.
QString dueCifre(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Refuses an empty name, either kind of slash and ".." anywhere, so "a..b" fails too.
bool nomeNudo(const QString& nome) {
    return !nome.isEmpty() && !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) &&
           !nome.contains(QLatin1String(".."));
}

// Modules count from 1 within the current line. Null, with a log entry, comes back for a bad slot,
// line or module, so callers test the result before using it.
ModuloLinea* moduloCorrente(ModificaPeriferica& m, int modulo) {
    LineaSlot* L = LineaCorrenteSlot(m);
    if (!L) return nullptr;
    if (modulo < 1 || modulo > NumModuliLinea) {
        RegErrore(0, 0, 9, QStringLiteral("error ModuloLinea: no module %1").arg(modulo));
        return nullptr;
    }
    return &L->ModuloLinea[size_t(modulo)];
}

} // namespace

int16_t CodiceFinestraZona(FinestraZona f) {
    switch (f) {
    case FinestraZona::frmSens: return 1;
    case FinestraZona::frmImpAux: return 2;
    case FinestraZona::frmLineaConv: return 3;
    case FinestraZona::frmSensAna: return 7;
    }
    return 0;
}

// Only the value is judged: "8" comes back as typed, while "9" and an empty text become "1".
QString SettoreCorretto(const QString& t) {
    const int64_t v = Val(t);
    return v < 1 || v > NumSettori ? QStringLiteral("1") : t;
}

QString ZonaCorretta(const QString& t) {
    const int64_t v = Val(t);
    return v < 1 || v > MaxZonaLinea ? QStringLiteral("1") : t;
}

LineaSlot* LineaCorrenteSlot(ModificaPeriferica& m) {
    const int s = m.IdxSlotInModifica, l = m.LineaCorrente;
    if (s < 1 || s > MaxSlot || l < 1 || l > NumLineeSlot) {
        RegErrore(0, 0, 9, QStringLiteral("error LineaSlot: slot %1, line %2").arg(s).arg(l));
        return nullptr;
    }
    return &m.PerInModifica.Slot[size_t(s)].LineaSlot[size_t(l)];
}

// Resolves the record anew at each call from the buffer's current numbers, so a change of
// SensoreCorrente, LineaCorrente or SottoLineaCorrente changes the record the next call gives.
// Callers use the pointer at once and do not keep it, as growing the zone list may move the
// records.
Sensore* ZonaInModifica::Record() {
    Periferica& P = m_.PerInModifica;
    const int16_t n = m_.SensoreCorrente;
    switch (f_) {
    case FinestraZona::frmSens:
    case FinestraZona::frmImpAux:
        // A number must lie both in the list and within NumSensori, because the list can be longer
        // than the count. Otherwise index -1 is passed to at() for the logged null.
        return P.Sensori.valido(n) && n <= P.NumSensori ? &P.Sensori[n] : P.Sensori.at(-1, "error Sensore");
    case FinestraZona::frmLineaConv: {
        const int s = m_.IdxSlotInModifica, l = m_.LineaCorrente;
        if (s >= 1 && s <= MaxSlot && l >= 1 && l <= NumSensoriDiretti) return &P.Slot[size_t(s)].SensoriDiretti[size_t(l)];
        RegErrore(0, 0, 9, QStringLiteral("error frmLineaConv: slot %1, line %2").arg(s).arg(l));
        return nullptr;
    }
    case FinestraZona::frmSensAna: {
        ModuloLinea* M = moduloCorrente(m_, m_.SottoLineaCorrente);
        if (!M) return nullptr;
        return M->Sensori.valido(n) && n <= M->NumSensori ? &M->Sensori[n] : M->Sensori.at(-1, "error frmSensAna");
    }
    }
    return nullptr;
}

int16_t ZonaInModifica::Numero() const {
    switch (f_) {
    case FinestraZona::frmImpAux: return m_.AusiliarioCorrente;
    case FinestraZona::frmLineaConv: return m_.LineaCorrente;
    default: return m_.SensoreCorrente;
    }
}

// Module 2 of the analog line has its own word: zone 7 there reads text 485, a blank and 7, while
// in module 1 it is text 118.
QString ZonaInModifica::Titolo() const {
    int n = 118;
    if (f_ == FinestraZona::frmImpAux) n = 423;
    else if (f_ == FinestraZona::frmLineaConv) n = 487;
    else if (f_ == FinestraZona::frmSensAna && m_.SottoLineaCorrente == 2) n = 485;
    return testo(n) + QLatin1Char(' ') + QString::number(Numero());
}

bool ZonaInModifica::SettoreVisibile() const {
    return (f_ == FinestraZona::frmSens || f_ == FinestraZona::frmImpAux) && (m_.TipoScelto == 1 || m_.TipoScelto == 2);
}

void ZonaInModifica::Carica(CampiSensore& c, const NomiTipiSensore& nomi) {
    Periferica& P = m_.PerInModifica;
    switch (f_) {
    case FinestraZona::frmSens:
        if (m_.SensoreNuovo) {
            m_.addsensore(c, false, nomi);
        } else if (const Sensore* S = Record()) {
            LoadSensore(c, *S, nomi);
        }
        break;
    case FinestraZona::frmImpAux: {
        const int i = m_.AusiliarioCorrente;
        if (i < 1 || i > NumAusiliari) {
            RegErrore(0, 0, 9, QStringLiteral("error frmImpAux: no auxiliary input %1").arg(i));
            return;
        }
        // The auxiliary inputs use the panel zones from 141 on, input 3 being zone 143. The number
        // is set before Record() is called, which finds the zone by it.
        m_.SensoreCorrente = int16_t(140 + i);
        c.SegueCentrale = P.Ausiliario[size_t(i)].SegueCentrale != 0;
        // A panel with fewer zones is first grown up to this one. A zone that exists but is free
        // is also prepared as new; only one in use is loaded from its record.
        if (P.NumSensori < m_.SensoreCorrente) {
            NewSensore(m_.SensoreCorrente, P);
            m_.addsensore(c, true, nomi);
        } else if (const Sensore* S = Record(); S && S->NTipo == -1) {
            m_.addsensore(c, true, nomi);
        } else if (S) {
            LoadSensore(c, *S, nomi);
        }
        break;
    }
    case FinestraZona::frmLineaConv:
        if (const Sensore* S = Record()) LoadSensore(c, *S, nomi);
        break;
    case FinestraZona::frmSensAna:
        if (m_.SensoreNuovo) {
            addsensoreAna(c, nomi);
        } else if (const Sensore* S = Record()) {
            LoadSensore(c, *S, nomi);
        }
        break;
    }
}

void ZonaInModifica::LoadSensore(CampiSensore& c, const Sensore& S, const NomiTipiSensore& nomi) {
    Passi p(QStringLiteral("error LoadSensore"));
    // A free direct line is shown as type 1, the type its store gives it; the record stays
    // free until then, so that a line opened and closed unstored is no zone.
    const int16_t tipo = f_ == FinestraZona::frmLineaConv && S.NTipo == -1 ? int16_t(1) : S.NTipo;
    c.DescrSensore = S.Descrizione;
    c.ImgSens = tipo;
    c.ListaMappe.clear();
    // The map places are filled without gaps, so the first empty one ends the list. This keeps
    // list entry k - 1 equal to place k, which TogliMappa and MappaScelta rely on.
    for (int k = 1; k <= NumMappeSensore && !S.Mappe[size_t(k)].Mappa.isEmpty(); ++k) c.ListaMappe << S.Mappe[size_t(k)].Mappa;
    c.Livello = S.Livello;
    c.RichiestoAck = S.RichiestoAck != 0;
    c.Azione1 = S.Azione1;
    c.Azione2 = S.Azione2;
    UpdateBottoniMappe(c);
    LoadListaTipiSensori(c, tipo, nomi);
    if (f_ == FinestraZona::frmSens || f_ == FinestraZona::frmImpAux) c.settore = QString::number(S.Settore);
    if (f_ == FinestraZona::frmSensAna) {
        c.Zona = QString::number(S.Zona);
        LoadListaZone(c);
    }
}

// Fills the controls for a new zone without touching the record; the values reach it only through
// Registra.
void ZonaInModifica::addsensoreAna(CampiSensore& c, const NomiTipiSensore& nomi) {
    Passi p(QStringLiteral("error addsensore"));
    c.DescrSensore = testo(m_.SottoLineaCorrente == 2 ? 485 : 118) + QLatin1Char(' ') + QString::number(m_.SensoreCorrente);
    c.ImgSens = 0;
    c.ListaMappe.clear();
    c.Zona = QStringLiteral("1");
    c.RichiestoAck = false;
    c.Azione1.clear();
    c.Azione2.clear();
    c.Livello = 0;
    UpdateBottoniMappe(c);
    LoadListaTipiSensori(c, 0, nomi);
    LoadListaZone(c);
}

void ZonaInModifica::LoadListaZone(CampiSensore& c) {
    Passi p(QStringLiteral("error LoadListaZone"));
    c.ListaZone.clear();
    // Stays -1 when the line cannot be found, and Registra then leaves the record's zone as it is.
    c.ZonaScelta = -1;
    const LineaSlot* L = LineaCorrenteSlot(m_);
    if (!L) {
        p.errore(9);
        return;
    }
    for (int z = 1; z <= MaxZonaLinea; ++z) c.ListaZone << TestoZonaLinea(*L, z);
    const Sensore* S = Record();
    const int zona = S ? S->Zona : 1;
    // Entries count from 0 and zones from 1, so zone 12 selects entry 11. A zone outside 1..99
    // selects the first entry.
    c.ZonaScelta = int16_t(zona >= 1 && zona <= MaxZonaLinea ? zona - 1 : 0);
}

void ZonaInModifica::Registra(const CampiSensore& campi) {
    // Works on a copy, because the sector text may be corrected before it is stored.
    CampiSensore c = campi;
    Periferica& P = m_.PerInModifica;
    switch (f_) {
    case FinestraZona::frmSens:
        c.settore = SettoreCorretto(c.settore);
        m_.SalvaSensoreFinestra(m_.SensoreCorrente, P, c);
        break;
    case FinestraZona::frmImpAux:
        c.settore = SettoreCorretto(c.settore);
        m_.SalvaAusiliareFinestra(m_.SensoreCorrente, P, c);
        break;
    case FinestraZona::frmLineaConv:
    case FinestraZona::frmSensAna: {
        // The maps are not copied here: TogliMappa and MappaScelta have already written them to
        // the record.
        Sensore* S = Record();
        if (!S) break;
        S->NumSensore = Numero();
        S->Descrizione = c.DescrSensore;
        S->NTipo = c.TipoSensore;
        // Back from list entry to zone number: entry 11 stores zone 12.
        if (f_ == FinestraZona::frmSensAna && c.ZonaScelta >= 0) S->Zona = int16_t(c.ZonaScelta + 1);
        S->Livello = c.Livello;
        S->RichiestoAck = c.RichiestoAck ? -1 : 0;
        S->Azione1 = c.Azione1;
        S->Azione2 = c.Azione2;
        break;
    }
    }
    // Clearing the flag keeps a following Chiudi from freeing the zone just stored.
    m_.SensoreNuovo = 0;
}

void ZonaInModifica::Chiudi() {
    // The flag is still set only if nothing was stored since the zone was opened as new. Auxiliary
    // inputs and direct lines are left as they are.
    if (m_.SensoreNuovo && (f_ == FinestraZona::frmSens || f_ == FinestraZona::frmSensAna))
        if (Sensore* S = Record()) S->NTipo = -1;
    m_.SensoreNuovo = 0;
}

void ZonaInModifica::SettoreCambiato(const QString& t) {
    const int64_t v = Val(t);
    // Clamped before narrowing, so that 70000 becomes 32767 and does not wrap to another number.
    m_.SettoreCorrente = int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

bool ZonaInModifica::TogliMappa(CampiSensore& c, int riga) {
    const int n = int(c.ListaMappe.size());
    if (riga < 0 || riga >= n) {
        m_.Beep();
        return false;
    }
    Sensore* S = Record();
    if (S) {
        // Entry riga is place riga + 1. With three maps and riga 0, place 2 moves to 1 and 3 to 2,
        // then place 3 is cleared. The bound on k keeps k + 1 within the places.
        for (int k = riga + 1; k < n && k < NumMappeSensore; ++k) S->Mappe[size_t(k)] = S->Mappe[size_t(k + 1)];
        S->Mappe[size_t(std::min(n, NumMappeSensore))] = MappaSensore{};
    }
    c.ListaMappe.removeAt(riga);
    UpdateBottoniMappe(c);
    return true;
}

bool ZonaInModifica::MappaScelta(CampiSensore& c, const ConsegnaImmagini& consegna, const QString& nome) {
    if (!nomeNudo(nome)) {
        RegErrore(0, 0, -1, QStringLiteral("error MappaScelta: \"%1\" is not a bare file name of the map folder").arg(nome));
        return false;
    }
    const int k = consegna.IndiceMappaSensore;
    const int n = int(c.ListaMappe.size());
    // A new map may only take the place right after the last, and only while one is free, so no
    // gap arises. A change needs a place already filled. With two maps, adding requires k = 3 and
    // changing k = 1 or 2.
    const bool aggiungi = consegna.AggiungiMappa != 0 && k == n + 1 && n < NumMappeSensore;
    const bool cambia = !consegna.AggiungiMappa && consegna.CambiaMappa != 0 && k >= 1 && k <= n;
    // The record is looked up only for a valid request, so a null here covers both a bad place and
    // a missing record, and nothing has been changed yet.
    Sensore* S = aggiungi || cambia ? Record() : nullptr;
    if (!S) {
        RegErrore(0, 0, 9, QStringLiteral("error MappaScelta: no map place %1 of %2").arg(k).arg(n));
        return false;
    }
    if (aggiungi) c.ListaMappe << nome;
    else c.ListaMappe[k - 1] = nome;
    // A replaced place takes 100 and 100 again, not the values that went with its former map.
    S->Mappe[size_t(k)] = MappaSensore{nome, 100, 100};
    UpdateBottoniMappe(c);
    return true;
}

std::vector<RigaLista> ListaSensoriSlot(ModificaPeriferica& m, int modulo, bool perZona) {
    Passi p(QStringLiteral("error LoadListaSensoriSlot"));
    std::vector<RigaLista> righe;
    const ModuloLinea* M = moduloCorrente(m, modulo);
    if (!M) {
        p.errore(9);
        return righe;
    }
    for (int i = 1; i <= MaxZonaLinea && i <= M->NumSensori && i <= M->Sensori.Num(); ++i) {
        const Sensore& S = M->Sensori[i];
        if (S.NTipo == -1) continue;
        // Zone 7 on line zone 3 gives "07 - 03 name", or "03 - 07 name" by zone.
        const QString nn = dueCifre(i), zz = dueCifre(S.Zona);
        const QString riga = (perZona ? zz : nn) + QStringLiteral(" - ") + (perZona ? nn : zz) + QLatin1Char(' ') + S.Descrizione;
        // Each row goes in at its sorted place, after those with an equal text, so the vector is
        // in order at every step.
        const auto dove = std::upper_bound(righe.begin(), righe.end(), riga,
                                           [](const QString& t, const RigaLista& r) { return primaDi(t, r.testo); });
        righe.insert(dove, RigaLista{riga, int16_t(i)});
    }
    return righe;
}

int16_t NuovoNumSensoreSlot(ModificaPeriferica& m, int modulo, const std::vector<RigaLista>& righe) {
    Passi p(QStringLiteral("error NuovoNumSensore"));
    // A last row with number 12 proposes 13. The number is also left in SensoreCorrente, where
    // Record() will look for it.
    m.SensoreCorrente = righe.empty() ? int16_t(1) : int16_t(righe.back().dato + 1);
    if (m.SensoreCorrente >= 100) {
        const ModuloLinea* M = moduloCorrente(m, modulo);
        int16_t n = 100;
        // With 99 in the last row the search runs from 1 for the first unused number. The test
        // against NumSensori stands before the indexing, and a number past the count is taken as
        // free. Without a module the result stays 100.
        for (int16_t i = 1; M && i <= MaxZonaLinea; ++i)
            if (i > M->NumSensori || !M->Sensori.valido(i) || M->Sensori[i].NTipo == -1) {
                n = i;
                break;
            }
        m.SensoreCorrente = n;
    }
    return m.SensoreCorrente;
}

bool DelSensoreSlot(ModificaPeriferica& m, int modulo, int16_t n) {
    ModuloLinea* M = moduloCorrente(m, modulo);
    // Neither the list nor NumSensori shrinks on removal, so the zones after n keep their numbers.
    if (!M || n < 1 || n > M->NumSensori) return false;
    Sensore* S = M->Sensori.at(n, "error DelSensoreSlot");
    if (!S) return false;
    S->NTipo = -1;
    clearsensore(n, *S);
    S->NumSensore = -1;   // its stored row goes at the next store
    return true;
}

QString TestoZonaLinea(const LineaSlot& L, int z) {
    // MaxZona is kept as text. A name beyond it is ignored even if the list still holds one.
    const int64_t massimo = Val(L.MaxZona);
    if (z <= massimo && L.NomiZone.valido(z) && !L.NomiZone[z].isEmpty()) return L.NomiZone[z];
    return testo(484) + QLatin1Char(' ') + dueCifre(z);
}

bool RinominaZona(LineaSlot& L, int z, const QString& nome, const QString& testoAttuale) {
    const QString t = nome.trimmed();
    // Comparing with the text on show means that confirming the default text unchanged does not
    // store it as a name.
    if (t.isEmpty() || t == testoAttuale.trimmed() || z < 1 || z > MaxZonaLinea) return false;
    // With MaxZona "3" and z = 6, names 4 and 5 are cleared, 6 takes the new name and MaxZona
    // becomes "6".
    const int64_t massimo = Val(L.MaxZona);
    if (massimo < z) {
        // The names past the old MaxZona are no names: they are cleared as the list grows.
        const int vecchio = int(std::clamp<int64_t>(massimo, 0, MaxZonaLinea));
        if (L.NomiZone.Num() < z) L.NomiZone.ridimensiona(z);
        for (int k = vecchio + 1; k < z; ++k) L.NomiZone[k].clear();
        L.MaxZona = QString::number(z);
    } else if (L.NomiZone.Num() < z) {
        // MaxZona can already cover z while the name list is shorter; the list must reach z before
        // the name is written.
        L.NomiZone.ridimensiona(z);
    }
    L.NomiZone[z] = t;
    return true;
}

} // namespace korb
