/*
 * Keeps the state behind the reception window and reacts to three sources: engine notices, clicks
 * and a timer. Notices add or remove single rows of the panel list, or refill it, according to the
 * filter in force. Clicks on the lists set PerifericaEvento and ZonaEvento, which most of the
 * buttons then pass to the services that open other windows. The timer ends old event rows through
 * FlagChiavi and sends pending status requests. Views learn of changes through the signals,
 * emitted after the data has changed.
 */
#include "events/Ricezione.h"

#include "base/RegErrore.h"
#include "events/ClassiEventi.h"
#include "events/FlagChiavi.h"
#include "events/ListeEventi.h"
#include "events/NotificheEventi.h"
#include "events/Sirena.h"
#include "events/StatiChiavi.h"
#include "lines/AccessoLinee.h"
#include "lines/VistaLineeTipi.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Numeri.h"
#include "platform/Orologio.h"
#include "platform/Testi.h"

#include <algorithm>

namespace korb {

namespace {

// Filters 11, 12 and 13 have this class, so single key notices leave their lists untouched.
constexpr int16_t ClasseNessuna = -1;

// The value of a list text written as a signed number (" 12"), 0 when it cannot be read.
int32_t valoreLista(const QString& testo) {
    // The temporary Latin-1 bytes live until the end of this statement, long enough for the parse;
    // the view must not be kept in a variable of its own.
    const auto v = ValInt32(QByteArrayView(testo.toLatin1()));
    return v ? *v : 0;
}

// Lines whose open-zone rows (and fault rows, with a repetition threshold) end by age.
bool RigheATempo(TipoLinea tipo) {
    // There is no default label: a line kind added later reaches the final return false, so its
    // rows do not end by age until it gets a case here.
    switch (tipo) {
    case TipoLinea::PAL:
    case TipoLinea::DIR: return true;
    case TipoLinea::Sconosciuto:
    case TipoLinea::SCH:
    case TipoLinea::PAD:
    case TipoLinea::TLV:
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TER:
    case TipoLinea::MON:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: return false;
    }
    return false;
}

} // namespace

// The result is used as an index into img_, and the same numbers are the filters Img_Click loads,
// so the three must stay aligned. Types 51 to 55 share icon 1 through the default branch: 53 gives
// 1, 60 gives -1.
int16_t IconaStatoEvento(int tipo) {
    switch (tipo) {
    case 12: case 19: case 22: case 23: case 28: return 0;
    case 9: case 11: case 15: case 18: case 21: case 39: case 40: return 1;
    case 10: return 2;
    case 3: case 27: return 3;
    case 14: return 4;
    case 1: return 5;
    case 2: return 6;
    case 17: case 42: return 7;
    case 4: case 5: case 6: case 7: return 8;
    case 32: return 9;
    default: return tipo >= 51 && tipo <= 55 ? 1 : -1;
    }
}

Ricezione::Ricezione(TabellaChiavi& chiavi, StatiChiavi& stati, const ListePeriferiche& liste, const VistaLineeTipi& linee,
                     ListeEventi& eventi, FlagChiavi& flag, NotificheEventi& notifiche, const Orologio& orologio,
                     ServiziRicezione servizi)
    : chiavi_(chiavi), stati_(stati), liste_(liste), linee_(linee), eventi_(eventi), flag_(flag),
      notifiche_(notifiche), orologio_(orologio), s_(servizi), timerZoneAperte_([this] { TimerZoneAperte_Timer(); }) {
    // The notice's class number is compared with the results of ClasseFiltro, so both must use the
    // same numbering.
    connect(&notifiche, &NotificheEventi::chiaveCambiata, this, [this](int16_t k, CambioChiave c) {
        if (c.entrata)
            AddChiaveSeFiltro(int16_t(c.classe), k);
        else
            RemChiaveSeFiltro(int16_t(c.classe), k);
    });
    // A reset of the keys also drops the filter in force: the list comes back with all keys in
    // use.
    connect(&notifiche, &NotificheEventi::chiaviAzzerate, this, [this] { LoadListaPerifericheFiltro(FiltroTutte); });
    connect(&notifiche, &NotificheEventi::listeSvuotate, this, &Ricezione::SetStatoIconeRicezione);
    connect(&notifiche, &NotificheEventi::statiAzzerati, this, [this] { RicezioneDaPannello = false; });
}

// Null for a number outside the key list; callers test it before use.
const Chiave* Ricezione::K(int16_t k) const {
    return chiavi_.lista().valido(k) ? &chiavi_.lista()[k] : nullptr;
}

const StatoChiave* Ricezione::S(int16_t k) const { return stati_.esiste(k) ? stati_.stato(k) : nullptr; }

void Ricezione::Carica(int32_t parametro12) {
    // Twice parameter 12, in 32 bits (its default alone is 60000 ms).
    const int64_t zone = 2 * int64_t(parametro12);
    // The clamp keeps the interval within an int: 1500000000 doubles to 3000000000 and is cut to
    // 2147483647, and a negative parameter gives 0.
    timerZoneAperte_.impostaIntervallo(int(std::clamp<int64_t>(zone, 0, INT32_MAX)));
}

// ---- panel list ----------------------------------------------------------------------------

int16_t Ricezione::ClasseFiltro(int16_t filtro) {
    switch (filtro) {
    case 0: case 4: return 3;
    case 1: return 4;
    case 2: return 5;
    case 3: case 6: return 1;
    case 5: return 0;
    case 7: return 6;
    case 8: return 2;
    case 9: return 7;
    case 10: return 8;
    default: return ClasseNessuna;
    }
}

int16_t Ricezione::TestoFiltro(int16_t filtro) {
    switch (filtro) {
    case 0: case 4: return 352;
    case 1: return 351;
    case 2: return 350;
    case 3: case 6: return 348;
    case 5: return 349;
    case 7: return 353;
    case 8: return 347;
    case 9: return 354;
    case 10: return 517;
    case 13: return 346;
    default: return 0;
    }
}

bool Ricezione::ChiaveNelFiltro(const Chiave& k, const StatoChiave& s, int16_t filtro) {
    // Entries with panel number -1 are left out even of the unfiltered list, so this test must
    // come first.
    if (k.CodPeriferica == -1) return false;
    if (filtro == FiltroTutte) return true;
    switch (ClasseFiltro(filtro)) {
    case 0: return s.Evento1 != 0;
    case 1: return s.Evento2 != 0;
    case 2: return s.Inserita != 0;
    case 3: return s.Allarme != 0;
    case 4: return s.Guasto != 0;
    case 5: return s.Evento10 != 0;
    case 6: return s.Evento17 != 0 || s.Evento42 != 0;
    case 7: return s.NumDisabilitate > 0;
    case 8: return s.WalkTest != 0;
    default: return false;
    }
}

QString Ricezione::DidascaliaPeriferiche() const {
    return testoDidascalia_ ? Testi::istanza().Testo(testoDidascalia_) : QString();
}

// The filter is stored before the rows are filled and stays in force for later notices. A filter
// without a caption text, such as 11, keeps the previous caption.
void Ricezione::LoadListaPerifericheFiltro(int16_t filtro) {
    Passi p(QStringLiteral("LoadListaPerifericheFiltro"));
    periferiche_.clear();
    filtro_ = filtro;
    if (const int16_t t = TestoFiltro(filtro)) testoDidascalia_ = t;
    for (int16_t k = 1; k <= chiavi_.NumChiavi(); ++k)
        p.passo([&] {
            // Uses inserisci() rather than AddChiaveInLista(), so views get one reload signal at
            // the end instead of one per row. A key whose step fails does not stop the loop.
            if (const Chiave* c = K(k); c && S(k) && ChiaveNelFiltro(*c, *S(k), filtro)) inserisci(k);
        });
    emit perifericheRicaricate();
    emit cambiata();
}

// Relies on the notice: the key's flags are not checked again, only whether its class is the one
// shown.
void Ricezione::AddChiaveSeFiltro(int16_t classe, int16_t chiave) {
    if (ClasseFiltro(filtro_) != ClasseNessuna && ClasseFiltro(filtro_) == classe) AddChiaveInLista(chiave);
}

void Ricezione::RemChiaveSeFiltro(int16_t classe, int16_t chiave) {
    if (ClasseFiltro(filtro_) == ClasseNessuna || ClasseFiltro(filtro_) != classe) return;
    // Takes out the first row of the key; if it is listed twice, the other row stays.
    const auto it = std::find_if(periferiche_.begin(), periferiche_.end(),
                                 [&](const RigaPeriferica& r) { return r.chiave == chiave; });
    if (it == periferiche_.end()) return;
    // Computed before erase(), which invalidates the iterator; the signal needs the row's old
    // position.
    const int riga = int(it - periferiche_.begin());
    periferiche_.erase(it);
    emit perifericheRimosse(riga, riga);
}

// Applies no filter, so the caller decides whether the key belongs in the list. An unknown key is
// logged and emits nothing.
void Ricezione::AddChiaveInLista(int16_t chiave) {
    if (const int riga = inserisci(chiave); riga >= 0) emit perifericheInserite(riga, riga);
}

// The list keeps itself sorted by text; an equal text goes after those already listed. The
// row taken, -1 for no key.
int Ricezione::inserisci(int16_t chiave) {
    const Chiave* c = K(chiave);
    if (!c) {
        RegErrore(0, 0, 9, QStringLiteral("AddChiaveInLista: no key %1").arg(chiave));
        return -1;
    }
    // The row keeps the description as it is now; a later change of it shows only when the list is
    // filled again.
    RigaPeriferica r{c->Descrizione, chiave};
    // upper_bound needs a list already sorted by this same locale-aware comparison. With "Alfa",
    // "Beta", "Beta" listed, a new "Beta" takes row 3.
    const auto dopo = std::upper_bound(periferiche_.begin(), periferiche_.end(), r,
                                       [](const RigaPeriferica& a, const RigaPeriferica& b) {
                                           return QString::localeAwareCompare(a.testo, b.testo) < 0;
                                       });
    const auto nuova = periferiche_.insert(dopo, std::move(r));   // may move the rows: begin() after it
    return int(nuova - periferiche_.begin());
}

// ---- state icons ---------------------------------------------------------------------------

void Ricezione::SetStatoIconeRicezione() {
    // Icon 13 tells that a filter is in force, not a key state, so it survives the rebuild; the
    // other icons are worked out from nothing.
    const bool tutte = img_[FiltroTutte];
    img_.fill(false);
    img_[FiltroTutte] = tutte;
    for (int16_t k = 1; k <= chiavi_.NumChiavi(); ++k) {
        const Chiave* c = K(k);
        const StatoChiave* e = S(k);
        if (!c || !e || c->CodPeriferica == -1) continue;
        if (e->Evento1) img_[5] = true;
        if (e->Evento2) img_[6] = true;
        if (e->WalkTest) img_[10] = true;
    }
    // Adds to the icons lit from the key flags and never turns one off. A type counted with 0 rows
    // lights nothing, and one without an icon gives -1 and is skipped before the index is used.
    for (const auto& [tipo, righe] : eventi_.RighePerTipo())
        if (const int16_t i = IconaStatoEvento(tipo); i >= 0 && righe > 0) img_[size_t(i)] = true;
    emit cambiata();
}

// ---- controls ------------------------------------------------------------------------------

void Ricezione::ListaPeriferiche_Click(int riga) {
    if (riga < 0 || riga >= int(periferiche_.size())) return;
    scheda_ = periferiche_[size_t(riga)].testo;
    PerifericaEvento = periferiche_[size_t(riga)].chiave;
    // Clears the zone of an event chosen earlier, so a map opened next is not asked for another
    // panel's zone.
    ZonaEvento = 0;
    emit cambiata();
}

void Ricezione::ListaEventi_Click(int riga) {
    eventi_.Seleziona(riga);
    // The selection is read back from the model instead of trusting riga; when nothing is
    // selected, the previous key and zone stay.
    const int r = eventi_.Selezionata();
    if (r < 0) return;
    PerifericaEvento = eventi_.ItemData(r);
    ZonaEvento = valoreLista(eventi_.ListaZone(r));
}

void Ricezione::ListaEventi_TastoDestro(int riga) {
    // The right click selects the row first, so the pop-up concerns the row under the pointer.
    // Rows with zone 0 get none.
    ListaEventi_Click(riga);
    if (eventi_.Selezionata() < 0 || ZonaEvento == 0) return;
    const Chiave* c = K(PerifericaEvento);
    if (!c || !liste_.ListaPerOnLine.valido(c->IdxPerOnLine)) return;
    if (GetTipoCentrale(liste_.ListaPerOnLine[c->IdxPerOnLine])) s_.viste.MostraDestroSensore(PerifericaEvento, ZonaEvento);
}

void Ricezione::Img_Click(int i) {
    if (i < 0 || i >= NumIcone) return;
    // Any filter but 13 lights icon 13, the way back to the whole list, and choosing 13 puts it
    // out. Set before the load, whose cambiata then covers both changes.
    img_[FiltroTutte] = i != FiltroTutte;
    LoadListaPerifericheFiltro(int16_t(i));
}

void Ricezione::MappaPerButton_Click() {
    if (Disponibile(FinestraRicezione::MappaServer)) s_.viste.MostraMappaServer();
}

void Ricezione::MappaButton_Click() {
    if (!Disponibile(FinestraRicezione::Mappa)) return;
    // The zone is 0 after a click in the panel list and the event's own after a click in the event
    // list.
    if (PerifericaEvento > 0 && !s_.stato.EditSensoriAperto) s_.viste.MostraMappa(PerifericaEvento, ZonaEvento);
}

void Ricezione::SchedaButton_Click() {
    if (PerifericaEvento > 0 && Disponibile(FinestraRicezione::Scheda)) s_.viste.MostraScheda(PerifericaEvento);
}

void Ricezione::ComandiButton_Click() {
    if (PerifericaEvento <= 0 || !Disponibile(FinestraRicezione::Comandi)) return;
    // Disabled before the call, so that an enabling that happens while it runs is not undone
    // afterwards. It is enabled here only when the command window did not open.
    Abilita(false);
    if (!s_.comandi.CaricaComandi(PerifericaEvento)) Abilita(true);
}

bool Ricezione::Disponibile(FinestraRicezione f) const {
    switch (f) {
    case FinestraRicezione::MappaServer:
    case FinestraRicezione::Mappa:
    case FinestraRicezione::Scheda:
    case FinestraRicezione::ListaMappe: return s_.viste.VistaDisponibile(f);
    case FinestraRicezione::Comandi: return s_.comandi.ComandiDisponibile();
    case FinestraRicezione::Telecomandi: return s_.telecomandi.TelecomandiDisponibile();
    case FinestraRicezione::Multipli: return s_.multipli.MultipliDisponibile();
    }
    return false;
}

// The rights in force for a command class, for the key of the top window.
bool Ricezione::ComandoPermesso(int16_t classe) const { return s_.diritti.ComandoPermesso(classe); }

void Ricezione::TelecomandiButton_Click() {
    if (PerifericaEvento <= 0 || !Disponibile(FinestraRicezione::Telecomandi)) return;
    Abilita(false);
    if (!ComandoPermesso(3)) {
        Abilita(true);
        s_.avvisi.Beep();
        return;
    }
    // The password is asked for the key of the active window, which need not be the selected
    // PerifericaEvento.
    const int16_t k = chiavi_.GetKeyFinestraAttiva();
    const bool aperta = s_.diritti.RichiedePassword(k, 3)
                            ? s_.diritti.MostraPassword({RichiestaTelecomandi, k, 3,
                                                         [this] {
                                                             // Runs when the password request calls back,
                                                             // possibly after this method has returned, so it
                                                             // must enable the window itself if the remote
                                                             // controls do not open. It captures this, so the
                                                             // object must still exist then.
                                                             const bool mostrata = s_.telecomandi.MostraTelecomandi();
                                                             if (!mostrata) Abilita(true);
                                                             return mostrata;
                                                         }})
                            : s_.telecomandi.MostraTelecomandi();
    // May repeat the callback's enabling; Abilita() ignores a state already set, so no second
    // signal goes out.
    if (!aperta) Abilita(true);
}

void Ricezione::MultiButton_Click() {
    if (!Disponibile(FinestraRicezione::Multipli)) return;
    Abilita(false);
    if (!s_.multipli.MostraMultipli()) Abilita(true);
}

void Ricezione::SpegniButton_Click() { s_.sirena.SpegniSirena(); }

void Ricezione::ChiudiButton_Click() {
    // The flags are cleared and announced before the pop, so whatever runs during PopFinestra
    // already finds this window closed.
    RicezioneAperta = false;
    visibile_ = false;
    RicezioneDaPannello = false;
    emit cambiata();
    s_.pila.PopFinestra();
}

void Ricezione::ListaMappe_Click(int16_t voce) {
    if (voce >= 0 && Disponibile(FinestraRicezione::ListaMappe)) s_.viste.ApriMappaDaLista(voce);
}

void Ricezione::Mostra() {
    visibile_ = true;
    RicezioneAperta = true;
    emit cambiata();
    // Pushed before AttivaFinestraTop, which acts on the window at the top of the stack.
    s_.pila.PushFinestra(finestre::Ricezione, -1);
    s_.pila.AttivaFinestraTop();
}

void Ricezione::Abilita(bool si) {
    if (abilitata_ == si) return;
    abilitata_ = si;
    emit cambiata();
}

// ---- timers --------------------------------------------------------------------------------

int16_t Ricezione::lineaPeriferica(const Chiave& k) const {
    return liste_.ListaPerOnLine.valido(k.IdxPerOnLine) ? liste_.ListaPerOnLine[k.IdxPerOnLine].IdxSeriale : int16_t(0);
}

void Ricezione::TimerZoneAperte_Timer() {
    Passi p(QStringLiteral("frmricezione:TimerZoneAperte"));
    const QTime ora = orologio_.adesso().time();
    // The phase alternates 1, 0, 1, starting with work on the first tick, so the rest runs every
    // second tick. With parameter 12 at 30000 the timer fires every 60000 ms and the work is done
    // every 120000 ms.
    fase_ = int16_t((fase_ + 1) % 2);
    if (fase_ != 1) return;

    const bool conSoglia = s_.stato.SogliaEventi != 0;
    // From the last row up, because ending an event can remove its row: the rows still to visit
    // keep their numbers.
    for (int r = eventi_.NumRighe() - 1; r >= 0; --r) {
        p.passo([&] {
            const int32_t tipo = valoreLista(eventi_.ListaTE(r));
            // Open-zone rows are always candidates; types 9 and 18 only when a repetition
            // threshold is set.
            if (tipo != 3 && !(conSoglia && (tipo == 9 || tipo == 18))) return;
            const int16_t k = eventi_.ItemData(r);
            const Chiave* c = K(k);
            if (!c) return;
            if (!RigheATempo(linee_.TipoDiLinea(lineaPeriferica(*c)))) return;
            // The row's time is the first five characters of its text, "hh:mm".
            const QString testo = eventi_.ListaEventi(r);
            const int hh = int(Val(testo.mid(0, 2))), mm = int(Val(testo.mid(3, 2)));
            // Old means two minutes or more, by the clock's hour and minute. A row of 10:15 stays
            // at 10:16 and ends at 10:17. Across the hour, a row of 10:59 stays at 11:00 (0 > 0 is
            // false) and ends at 11:01 (1 > 0).
            const bool vecchia = hh == ora.hour() ? ora.minute() > mm + 1 : ora.minute() > mm - 59;
            if (!vecchia) return;
            // An open zone is restored for its own zone; types 9 and 18 are reset for the key as a
            // whole.
            if (tipo == 3)
                flag_.RipristinoEventoZona(k, 3, valoreLista(eventi_.ListaZone(r)));
            else if (tipo == 9)
                flag_.ResetEvento9(k);
            else
                flag_.ResetEvento18(k);
        });
    }

    for (int16_t k = 1; k <= chiavi_.NumChiavi(); ++k) {
        p.passo([&] {
            StatoChiave* c = stati_.stato(k);
            const Chiave* ck = K(k);
            if (!c || !ck) return;
            // The repetition counters restart at each working tick, whatever the threshold, so
            // they count only what came since the previous one.
            c->Ripetuti18 = 0;
            c->Ripetuti9 = 0;
            // While the line still has records queued, the request stays pending and is tried
            // again at the next working tick. The flag is cleared after the call, so a request
            // that throws is also repeated.
            if (c->RichiestaStato && s_.linee.CodaRecordVuota(ck->IdxSeriale)) {
                s_.linee.RichiediStato(k);
                c->RichiestaStato = 0;
            }
        });
    }
}

} // namespace korb
