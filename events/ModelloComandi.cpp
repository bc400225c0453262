/*
 * Runs the command window without its drawing: which buttons show, which can be pressed and what a
 * press does. Opening puts the window on the stack, takes its key from there and works out the
 * buttons from panel type, key state, operator rights and whether the action can be carried out. A
 * click repeats that check, leaves the stack, runs the action directly or through the password
 * dialog, and closes. The key in use is held by the shared actions object, and chiudeConDialogo_
 * decides whether closing sets the "no dialog" flag back.
 */
#include "events/ModelloComandi.h"

#include "base/RegErrore.h"
#include "events/AzioniComandi.h"
#include "events/ComandiInCoda.h"
#include "events/StatiChiavi.h"
#include "lines/ComandiDiretti.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/Periferica.h"
#include "platform/Testi.h"

#include <initializer_list>

namespace korb {

namespace {

// The three tables are indexed by button number and must stay aligned. A class of -1, as for
// buttons 9 and 10, skips both the rights check and the password.
constexpr std::array<int16_t, ModelloComandi::NumBottoni> Classi{1, 2, 2, 2, 0, 0, 2, 0, 0, -1, -1, 4, 5, 3, 3, 0, 0, 0};
// The code handed to the password dialog, which is not always the button number: button 11 asks
// with 41.
constexpr std::array<int16_t, ModelloComandi::NumBottoni> Richieste{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 41, 42, 33, 34, 43, 44, 45};
constexpr std::array<int16_t, ModelloComandi::NumBottoni> Testi_{247, 246, 245, 244, 249, 243, 242, 448, 449,
                                                                 241, 462, 359, 358, 560, 561, 592, 593, 594};

bool Valido(int i) { return i >= 0 && i < ModelloComandi::NumBottoni; }

} // namespace

int16_t ModelloComandi::ClasseBottone(int i) { return Valido(i) ? Classi[size_t(i)] : int16_t(-1); }
int16_t ModelloComandi::CodiceRichiesta(int i) { return Valido(i) ? Richieste[size_t(i)] : int16_t(-1); }
int16_t ModelloComandi::TestoBottone(int i) { return Valido(i) ? Testi_[size_t(i)] : int16_t(0); }

ModelloComandi::ModelloComandi(Collegamenti c) : c_(c) {
    // The rights can change while the window is open, so the buttons are worked out again at once.
    // The lambda holds this without a context object, which is why the destructor must disconnect
    // it.
    cambioDiritti_ = QObject::connect(&c_.operatori.Notifiche(), &NotificheDiritti::dirittiCambiati, [this] {
        if (aperto_) SetBottoniComandi();
    });
}

ModelloComandi::~ModelloComandi() { QObject::disconnect(cambioDiritti_); }

int16_t ModelloComandi::PerifericaComandi() const { return c_.azioni.PerifericaComandi; }

const ModelloComandi::Bottone& ModelloComandi::bottone(int i) const {
    static const Bottone nessuno{false, false};
    return Valido(i) ? bottoni_[size_t(i)] : nessuno;
}

void ModelloComandi::aggiorna() {
    if (vista_) vista_->Aggiorna();
}

void ModelloComandi::CaricaComandi() { apri(-1); }

void ModelloComandi::CaricaComandi(int16_t chiave) { apri(chiave > 0 ? chiave : int16_t(-1)); }

void ModelloComandi::apri(int16_t chiave) {
    Passi p(QStringLiteral("CaricaComandi"));
    p.passo([&] { c_.stato.NessunDialogo = false; });
    chiudeConDialogo_ = false;
    aperto_ = true;
    // Cleared before the push, so that a push that yields no key does not leave the previous one
    // in force.
    c_.azioni.PerifericaComandi = -1;
    p.passo([&] { c_.azioni.PerifericaComandi = c_.pila.PushFinestra(IdFinestra, chiave); });
    // The key comes from the stack and may differ from the one asked for, so the caption and
    // buttons use K and not the parameter.
    const int16_t K = c_.azioni.PerifericaComandi;
    const Chiave* C = K > 0 ? c_.chiavi.chiave(K) : nullptr;
    didascalia_ = Testi::istanza().Testo(TestoPannello) + QLatin1Char(' ') + (C ? C->Descrizione : QString());
    p.passo([&] {
        if (vista_) vista_->Mostra();
    });
    SetBottoniComandi();
    p.passo([&] { c_.finestre.ImpostaPerifericheFinestre(K); });
}

// Level 1 grants the class outright; level 2 grants it only if the key's rights hold -1 for it;
// any other level refuses. It reads diritti_, so GetDirittiPeriferica must have run for the same
// key first.
bool ModelloComandi::permesso(int16_t classe) const {
    const int16_t livello = c_.operatori.GetLivelloComando(PerifericaComandi(), classe);
    if (livello == 1) return true;
    return livello == 2 && classe >= 0 && classe < NumClassiComando && diritti_.classe[size_t(classe)] == -1;
}

// Sets visibility by panel type, then enabling by key state, and last takes away what rights or
// missing means forbid. It ends with a redraw on both paths.
void ModelloComandi::SetBottoniComandi() {
    const int16_t K = PerifericaComandi();
    const Chiave* C = K > 0 ? c_.chiavi.chiave(K) : nullptr;
    const Periferica* P = C ? c_.chiavi.PerifericaChiave(K) : nullptr;
    const StatoChiave* S = C && c_.stati.esiste(K) ? c_.stati.stato(K) : nullptr;
    auto imposta = [&](std::initializer_list<int> quali, bool Bottone::*campo, bool valore) {
        for (int i : quali) bottoni_[size_t(i)].*campo = valore;
    };
    if (!C || !P || !S) {
        // No key to act on: nothing can be sent.
        for (Bottone& b : bottoni_) b = {false, false};
        aggiorna();
        return;
    }
    c_.operatori.GetDirittiPeriferica(K, diritti_);

    // Panels of type 3, 5 or 6 use buttons 11, 12, 15, 16 and 17 in place of 0 to 6 and 9. Buttons
    // 13 and 14 depend on the panel's own relay settings instead.
    const bool famiglia = P->Tipo == 3 || P->Tipo == 5 || P->Tipo == 6;
    imposta({0, 1, 2, 3, 4, 5, 6, 9}, &Bottone::visibile, !famiglia);
    imposta({11, 12, 15, 16, 17}, &Bottone::visibile, famiglia);
    imposta({7, 8, 10}, &Bottone::visibile, false);
    bottoni_[13].visibile = P->AbilitaReleCentrale1 != 0;
    bottoni_[14].visibile = P->AbilitaReleCentrale2 != 0;

    if (famiglia) {
        imposta({11, 12, 15, 16, 17}, &Bottone::abilitato, true);
    } else {
        if (S->Evento17 == 0 && S->Evento42 == 0) imposta({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, &Bottone::abilitato, true);
        // With Inserita set, button 4 is off and button 5 stays available on type 2 panels alone.
        if (S->Inserita != 0) {
            bottoni_[4].abilitato = false;
            bottoni_[5].abilitato = P->Tipo == 2;
        } else {
            imposta({4, 5}, &Bottone::abilitato, true);
        }
        imposta({1, 2, 3, 6}, &Bottone::abilitato, S->Evento2 == 0);
        bottoni_[8].abilitato = S->NumDisabilitate != 0;
        // Button 9 has class -1, so the loop below does not check its rights; this is where they
        // are applied.
        if (!c_.operatori.ComandiPermessi()) bottoni_[9].abilitato = false;
    }
    imposta({13, 14}, &Bottone::abilitato, true);

    // This pass can disable a button but not enable one, so it must follow the state rules above.
    for (int i = 0; i < NumBottoni; ++i) {
        const int16_t classe = Classi[size_t(i)];
        if (classe >= 0 && !permesso(classe)) bottoni_[size_t(i)].abilitato = false;
        if (!eseguibile(i)) bottoni_[size_t(i)].abilitato = false;
    }
    aggiorna();
}

// Tells whether the means to carry out the button exist now: a sender for the key, a window that
// can open, or both. Button 4 needs a sender for the multiple form.
bool ModelloComandi::eseguibile(int i) const {
    const int16_t K = PerifericaComandi();
    switch (i) {
    case 4: return c_.coda.HaMittente(K, FormaComando::Multiplo);
    // The exclusion windows queue commands for the key; the disabling window sends nothing to
    // the panel.
    case 5: return c_.azioni.Disponibile(AzioneFinestra::Esclusione) && c_.coda.HaMittente(K);
    case 7: return c_.azioni.Disponibile(AzioneFinestra::Disabilita);
    case 15:
    case 16: return c_.azioni.Disponibile(AzioneFinestra::PEsclusione) && c_.coda.HaMittente(K);
    case 8:
    case 10: return false;   // no action
    default: return c_.coda.HaMittente(K);   // the commands queued for the key
    }
}

void ModelloComandi::ComandoButton_Click(int i) {
    if (!Valido(i) || !aperto_) return;
    // The rights in force when the action is taken.
    SetBottoniComandi();
    // The click may come from a picture drawn before the rights or the key state changed, so a
    // refusal here is logged and the window stays open.
    if (!bottoni_[size_t(i)].visibile || !bottoni_[size_t(i)].abilitato) {
        RegErrore(0, 0, 0, QStringLiteral("ComandoButton_Click: button %1 is not available for key %2").arg(i).arg(PerifericaComandi()));
        return;
    }
    Passi p(QStringLiteral("ComandoButton_Click"));
    const bool apreFinestra = i == 5 || i == 7 || i == 8;
    // Buttons 15 and 16 give their place on the stack back as the other commands do, but the
    // modular-panel exclusion window they open keeps the "no dialog" flag clear itself.
    const bool lasciaDialogo = apreFinestra || i == 15 || i == 16;
    if (apreFinestra) {
        // The window it opens takes this one's place on the stack.
        p.passo([&] { c_.pila.TogliFinestra(); });
    } else {
        // Default for commands that open no window: closing sets the "no dialog" flag back.
        chiudeConDialogo_ = true;
        p.passo([&] { c_.pila.PopFinestra(); });
    }
    // Whether the action went ahead; for buttons 5, 7, 8, 15, 16 whether the window (or the password
    // dialog) that sets the "no dialog" flag back itself was shown.
    bool mostrata = false;
    const int16_t classe = Classi[size_t(i)];
    if (classe >= 0 && c_.operatori.RichiedePassword(PerifericaComandi(), classe)) {
        // The action as it stands now: the dialog carries it out for this key, whatever the
        // window works on by the time the password is typed.
        const int16_t K = PerifericaComandi();
        // esegui takes its key from the shared actions object, so K is put there for the call and
        // the previous key is restored afterwards. i and K are captured by value because the click
        // has returned by then; this must still exist.
        AzioneProtetta azione{Richieste[size_t(i)], K, classe, [this, i, K] {
                                  const int16_t prima = c_.azioni.PerifericaComandi;
                                  c_.azioni.PerifericaComandi = K;
                                  const bool fatto = esegui(i);
                                  c_.azioni.PerifericaComandi = prima;
                                  return fatto;
                              },
                              lasciaDialogo};
        p.passo([&] {
            mostrata = c_.operatori.MostraPassword(azione);
            if (!mostrata) RegErrore(0, 0, 0, QStringLiteral("ComandoButton_Click: the password dialog could not be shown"));
        });
    } else {
        p.passo([&] { mostrata = esegui(i); });
    }
    // If the window or password dialog was shown, the flag is left to it. If it was not, nobody
    // else would set it back, so closing does. Button 5 with its window shown gives false here.
    if (lasciaDialogo) chiudeConDialogo_ = !mostrata;
    ChiudiComandi();
}

// Runs the button's action for the current key and returns its outcome. Operator and workstation
// are read here, so after a password they are those in force when the action runs. Buttons 13 and
// 14 queue the same command 11 with 1 or 2; buttons without an action give false.
bool ModelloComandi::esegui(int i) {
    const int16_t K = PerifericaComandi();
    const QByteArray operatore = c_.operatori.CodiceOperatore();
    const int16_t postazione = c_.azioni.CodicePostazione();
    switch (i) {
    case 0: return c_.azioni.InviaComando1(0);
    case 1:
    case 2:
    case 3:
    case 6: return c_.azioni.InviaComandoPendente(int16_t(i));
    case 4:
    case 5:
    case 7:
    case 15:
    case 16: return c_.azioni.EseguiComandoFinestra(int16_t(i), operatore, postazione);
    case 9: return c_.coda.NuovoComandoInCoda(K, 10, 0, true, operatore, postazione);
    case 11: return c_.azioni.InviaComando12(K);
    case 12: return c_.azioni.InviaComando13(K);
    case 13: return c_.coda.NuovoComandoInCoda(K, 11, 1, true, operatore, postazione);
    case 14: return c_.coda.NuovoComandoInCoda(K, 11, 2, true, operatore, postazione);
    case 17: return c_.azioni.IncludiTutteZone(K);
    default: return false;
    }
}

// Does not touch this window's place on the stack: callers remove it first, so that
// AttivaFinestraTop brings up the window now on top.
void ModelloComandi::ChiudiComandi() {
    Passi p(QStringLiteral("ChiudiComandi"));
    for (int i = 1; i < NumBottoni; ++i) bottoni_[size_t(i)].visibile = false;
    aggiorna();
    p.passo([&] {
        if (vista_) vista_->Nascondi();
    });
    // From here a change of rights no longer recomputes the buttons, and further clicks are
    // ignored.
    aperto_ = false;
    if (chiudeConDialogo_) p.passo([&] { c_.stato.NessunDialogo = true; });
    p.passo([&] { c_.pila.AttivaFinestraTop(); });
}

void ModelloComandi::ChiudiComandiButton_Click() {
    // Without this test a second close would pop a window that is not this one.
    if (!aperto_) return;
    chiudeConDialogo_ = true;
    Passi p(QStringLiteral("ChiudiComandiButton_Click"));
    p.passo([&] { c_.pila.PopFinestra(); });
    ChiudiComandi();
}

void ModelloComandi::ChiudiComandiAttiva() { ChiudiComandiButton_Click(); }

} // namespace korb
