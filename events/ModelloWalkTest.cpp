/*
 * Keeps the walk-test window's state in step with the tests in progress. Opening the window and
 * starting or ending a test set a few fields and then call SetFrmWalkTest, which matches the tabs
 * to the running keys, recomputes the control flags, refills the zone lists and asks the view to
 * redraw. A tab click, an arriving zone and a move by hand take a shorter path through the lists
 * and their flags. Two flags carry the window's life: aperto_ means loaded, inPila_ means shown
 * with a stack entry, so after "Continue" the first is still true and the second false.
 */
#include "events/ModelloWalkTest.h"

#include "base/RegErrore.h"
#include "base/ServiziDiritti.h"
#include "base/StatoPostazione.h"
#include "events/ComandiInCoda.h"
#include "events/ServiziFinestre.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/Sensore.h"

#include <algorithm>

namespace korb {

namespace {
constexpr int16_t ComandoWalkTest = 10;
}

ModelloWalkTest::ModelloWalkTest(Collegamenti c) : c_(c) {
    // The rights decide IniziaAbilitato, so a change recomputes the controls, also while the
    // window is loaded but hidden.
    cambioDiritti_ = QObject::connect(&c_.diritti.Notifiche(), &NotificheDiritti::dirittiCambiati, [this] {
        if (aperto_) SetFrmWalkTest();
    });
}

// The connected lambda holds this; left connected, a later change of rights would call into a
// destroyed object.
ModelloWalkTest::~ModelloWalkTest() { QObject::disconnect(cambioDiritti_); }

QString ModelloWalkTest::descrizione(int16_t k) const {
    // The key is checked before it indexes the list. An unusable key gives an empty text, which
    // callers take as "no panel to test".
    const Chiave* C = k > 0 && c_.chiavi.lista().valido(k) ? &c_.chiavi.lista()[k] : nullptr;
    return C && C->CodPeriferica != -1 ? C->Descrizione : QString();
}

void ModelloWalkTest::aggiorna() {
    if (vista_) vista_->Aggiorna();
}

void ModelloWalkTest::aggiornaPulsante() {
    if (pulsante_) pulsante_->ImmagineWalkTest(!c_.walkTest.ChiaviInTest().empty());
}

// ---- opening and leaving ------------------------------------------------------------------

void ModelloWalkTest::carica() {
    aperto_ = true;
    PerifericaWalkTest = -1;
}

// Leaves inPila_ alone, so the stack entry must be given back by the caller. The running tests are
// not touched: the next opening builds their tabs again from walkTest.
void ModelloWalkTest::scarica() {
    aperto_ = false;
    PerifericaWalkTest = -1;
    schede_.clear();
    selezionata_ = -1;
    daProvare_.Svuota();
    provate_.Svuota();
    controlli_ = {};
    label2_.clear();
}

bool ModelloWalkTest::Apri(int16_t chiave) { return apri(chiave > 0 ? chiave : int16_t(-1), false); }

bool ModelloWalkTest::ApriDaMenu() { return apri(-1, true); }

bool ModelloWalkTest::apri(int16_t chiave, bool daMenu) {
    Passi p(QStringLiteral("FrmWalkTest"));
    // A window that is still loaded keeps its tabs and selection; only the key and the way of
    // opening change.
    if (!aperto_) carica();
    daMenu_ = daMenu;
    PerifericaWalkTest = chiave;
    scegliChiave_ = true;
    p.passo([&] { c_.stato.NessunDialogo = false; });
    SetFrmWalkTest();
    p.passo([&] {
        if (vista_) vista_->Mostra();
    });
    AttivaWinWalkTest();
    return true;
}

void ModelloWalkTest::AttivaWinWalkTest() {
    if (inPila_) return;   // already on the stack: shown again, not pushed twice
    c_.pila.PushFinestra(IdFinestra, PerifericaWalkTest);
    inPila_ = true;
}

void ModelloWalkTest::ContinuaButton_Click() {
    if (!inPila_) return;
    Passi p(QStringLiteral("ContinuaButton_Click"));
    // Hidden, the window raises nothing: events may raise their views again.
    c_.stato.NessunDialogo = true;
    // Cleared before the pop, so a second call stops at the guard above and cannot pop another
    // window's entry.
    inPila_ = false;
    p.passo([&] { c_.pila.PopFinestra(); });
    aggiornaPulsante();
    p.passo([&] {
        if (vista_) vista_->Nascondi();
    });
}

void ModelloWalkTest::ChiudiButton_Click() {
    // Tests aperto_ rather than inPila_, so a window hidden by "Continue" can still be unloaded;
    // its entry is already gone and is not popped twice.
    if (!aperto_) return;
    Passi p(QStringLiteral("ChiudiButton_Click"));
    c_.stato.NessunDialogo = true;
    if (inPila_) {
        inPila_ = false;
        p.passo([&] { c_.pila.PopFinestra(); });
    }
    // The tests go on without the window: their zones are still marked.
    scarica();
    aggiornaPulsante();
    p.passo([&] {
        if (vista_) vista_->Nascondi();
    });
}

// ---- tabs and lists -----------------------------------------------------------------------

void ModelloWalkTest::togliScheda(int i) {
    if (i < 0 || i >= int(schede_.size())) return;
    schede_.erase(schede_.begin() + i);
    // The selection follows its tab: with tab 2 selected, removing tab 0 makes it 1. Removing tab
    // 2 itself leaves -1, which SetFrmWalkTest turns into the first tab.
    if (selezionata_ == i) selezionata_ = -1;
    else if (selezionata_ > i) --selezionata_;
}

void ModelloWalkTest::SetFrmWalkTest() {
    // One tab per running test: the tabs of tests that ended go, the others come.
    const std::vector<int16_t> inTest = c_.walkTest.ChiaviInTest();
    // Backwards, because removing a tab shifts the ones after it and a forward loop would skip
    // one.
    for (int i = int(schede_.size()) - 1; i >= 0; --i)
        if (std::find(inTest.begin(), inTest.end(), schede_[size_t(i)].chiave) == inTest.end()) togliScheda(i);
    // New tabs go to the end, so the selected index still points to the same tab.
    for (int16_t k : inTest)
        if (std::none_of(schede_.begin(), schede_.end(), [k](const Scheda& s) { return s.chiave == k; }))
            schede_.push_back({k, descrizione(k)});
    const int16_t K = PerifericaWalkTest;
    // Opened for a key, or its test just started: its tab is the one selected.
    if (scegliChiave_)
        for (int i = 0; i < int(schede_.size()); ++i)
            if (schede_[size_t(i)].chiave == K) selezionata_ = i;
    // Good for one call: later refreshes, such as a change of rights, leave the operator's chosen
    // tab alone.
    scegliChiave_ = false;
    if (selezionata_ < 0 && !schede_.empty()) selezionata_ = 0;

    label2_ = descrizione(K);
    controlli_.Inizia = !daMenu_ && !label2_.isEmpty() && !c_.walkTest.InCorso(K);
    // Without the rights or a line to send on, the start button stays visible but disabled.
    controlli_.IniziaAbilitato = controlli_.Inizia && c_.diritti.ComandiPermessi() && c_.coda.HaMittente(K);
    controlli_.Termina = controlli_.Continua = !schede_.empty();
    if (!schede_.empty()) {
        // Set before the lists are loaded, because NascondiElenchiTest copies it into Label1.
        controlli_.Etichetta0 = true;
        MostraZoneTest();
    } else {
        daProvare_.Svuota();
        provate_.Svuota();
        NascondiElenchiTest();
        controlli_.Etichetta0 = controlli_.Etichetta1 = controlli_.Ripeti = controlli_.Aggiungi = false;
        controlli_.Label1 = false;
    }
    aggiorna();
}

void ModelloWalkTest::MostraZoneTest() { CaricaZoneTest(GetTabSelezionato().second); }

void ModelloWalkTest::OnWalkTest_Click(int i) {
    if (i < 0 || i >= int(schede_.size())) return;
    selezionata_ = i;
    MostraZoneTest();
    aggiorna();
}

std::pair<int, int16_t> ModelloWalkTest::GetTabSelezionato() const {
    if (selezionata_ < 0 || selezionata_ >= int(schede_.size())) return {0, 0};
    return {selezionata_ + 1, schede_[size_t(selezionata_)].chiave};
}

void ModelloWalkTest::CaricaZoneTest(int16_t k) {
    daProvare_.Svuota();
    provate_.Svuota();
    for (int16_t z : c_.walkTest.ZoneDellaChiave(k)) {
        const Sensore* S = c_.walkTest.SensoreDi(k, z);
        // A sensor without description is listed by its number, so zone 12 shows as "12".
        const QString testo = S->Descrizione.isEmpty() ? QString::number(z) : S->Descrizione;
        (S->WalkTest != 0 ? provate_ : daProvare_).Aggiungi(testo, z);
    }
    if (daProvare_.Num() == 0 && provate_.Num() == 0) {
        NascondiElenchiTest();
        controlli_.WalkZone0 = false;
    } else {
        MostraElenchiTest();
    }
}

void ModelloWalkTest::MostraElenchiTest() {
    controlli_.Etichetta0 = controlli_.Etichetta1 = controlli_.Ripeti = true;
    // With 3 zones to test the list and its button show; with none left they go and Label1
    // appears.
    controlli_.Aggiungi = controlli_.WalkZone0 = daProvare_.Num() > 0;
    controlli_.Label1 = !controlli_.WalkZone0;   // an empty list uncovers "all zones tested"
}

void ModelloWalkTest::NascondiElenchiTest() {
    if (provate_.Num() == 0) controlli_.Etichetta1 = controlli_.Ripeti = false;
    controlli_.WalkZone0 = controlli_.Aggiungi = false;
    controlli_.Label1 = controlli_.Etichetta0;
}

void ModelloWalkTest::ArrivatoZoneTest(int16_t k, int32_t zona) {
    if (zona == 0 || !c_.walkTest.SensoreDi(k, zona)) return;
    // The mark is recorded for any running key, but the lists are reloaded only when its tab is
    // the selected one.
    c_.walkTest.Segna(k, zona, -1);
    if (GetTabSelezionato().second != k) return;
    CaricaZoneTest(k);
    aggiorna();
}

// ---- actions ------------------------------------------------------------------------------

bool ModelloWalkTest::IniziaWalkTestButton_Click() {
    const int16_t k = PerifericaWalkTest;
    if (daMenu_ || descrizione(k).isEmpty()) {
        // Opened from the toolbar there is no panel to start a test on.
        RegErrore(0, 0, 0, QStringLiteral("IniziaWalkTestButton: no panel to test (key %1), refused").arg(k));
        return false;
    }
    if (c_.walkTest.InCorso(k)) {
        SetFrmWalkTest();
        return false;
    }
    if (!c_.diritti.ComandiPermessi()) {
        RegErrore(0, 0, 0, QStringLiteral("IniziaWalkTestButton: commands are not permitted, key %1").arg(k));
        c_.avvisi.Beep();
        SetFrmWalkTest();
        return false;
    }
    // The panel must be told to enter the test: without the command no test starts (the
    // queue logs the refusal and tells the operator).
    if (!c_.coda.NuovoComandoInCoda(k, ComandoWalkTest, 0)) {
        SetFrmWalkTest();
        return false;
    }
    c_.walkTest.ApriWalkTest(k);
    // Without this the new test's tab would appear while another tab stayed selected.
    scegliChiave_ = true;
    SetFrmWalkTest();
    aggiornaPulsante();
    return true;
}

bool ModelloWalkTest::FineWalkTest() {
    // The key is copied here, as its tab is erased before the test is closed.
    const auto [tab, k] = GetTabSelezionato();
    if (tab == 0) return false;
    c_.walkTest.AzzeraZoneTest(k);
    togliScheda(tab - 1);
    c_.walkTest.ChiudiWalkTest(k);
    SetFrmWalkTest();
    aggiornaPulsante();
    return true;
}

bool ModelloWalkTest::sposta(const std::vector<int>& righe, int da, int16_t mark) {
    ModelloZone& sorgente = WalkZone(da);
    ModelloZone& destinazione = WalkZone(1 - da);
    const int16_t k = GetTabSelezionato().second;
    std::vector<int> r;
    for (int i : righe)
        if (i >= 0 && i < sorgente.Num()) r.push_back(i);
    std::sort(r.begin(), r.end());
    // A row given twice would be added twice and its removal would take a neighbour too: {5, 2, 2}
    // becomes {2, 5}.
    r.erase(std::unique(r.begin(), r.end()), r.end());
    if (k == 0 || r.empty()) {
        c_.avvisi.Beep();
        return false;
    }
    for (int i : r) destinazione.Aggiungi(sorgente.Testo(i), sorgente.Zona(i));
    // From the last row up, so the remaining indexes stay valid; removing row 2 first would turn
    // row 5 into row 4.
    for (auto i = r.rbegin(); i != r.rend(); ++i) {
        c_.walkTest.Segna(k, sorgente.Zona(*i), mark);
        sorgente.Togli(*i);
    }
    // Sent back too: a zone to test again leaves the test incomplete.
    c_.walkTest.AggiornaTestCompleto(k);
    MostraElenchiTest();
    aggiorna();
    return true;
}

bool ModelloWalkTest::SegnaZoneTestate(const std::vector<int>& righe) { return sposta(righe, 0, -1); }

bool ModelloWalkTest::RipetiZoneTest(const std::vector<int>& righe) { return sposta(righe, 1, 0); }

} // namespace korb
