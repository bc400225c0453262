/*
 * Runs walk tests by keeping two places in step: the key's flags in its StatoChiave and the marks
 * on the sensors of its on-line panel. Pannello turns a key into that panel and DellaChiave
 * filters the sensors, and the zone methods build on the two. A report marks its zone, recomputes
 * TestCompleto and only then reaches the window. Starting and ending a test do not touch the
 * sensor marks here; clearing them is the separate call AzzeraZoneTest.
 */
#include "events/WalkTest.h"

#include "events/FlagChiavi.h"
#include "events/NotificheEventi.h"
#include "events/RegistroEventi.h"
#include "events/StatiChiavi.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/Periferica.h"
#include "platform/Orologio.h"

namespace korb {

namespace {
// Marks are compared with exactly -1 below, so a mark of 1 would count as not seen.
constexpr int16_t Si = -1;
}

// Both the key and its panel index are range-checked, so callers need only test for nullptr. The
// method is const but returns a writable panel, through which Segna sets the marks.
Periferica* WalkTest::Pannello(int16_t k) const {
    const Chiave* C = c_.chiavi.lista().valido(k) ? &c_.chiavi.lista()[k] : nullptr;
    if (!C || C->CodPeriferica == -1 || !c_.liste.ListaPerOnLine.valido(C->IdxPerOnLine)) return nullptr;
    return &c_.liste.ListaPerOnLine[C->IdxPerOnLine];
}

// Reads the key's entry without checking k, so call it only after Pannello(k) has returned a
// panel.
bool WalkTest::DellaChiave(int16_t k, const Periferica& P, const Sensore& S) const {
    if (S.NTipo == -1) return false;
    return !IsCentraleASettori(P.Tipo) || S.Settore == c_.chiavi.lista()[k].Settore;
}

bool WalkTest::InCorso(int16_t k) const {
    const StatoChiave* S = c_.stati.esiste(k) ? c_.stati.stato(k) : nullptr;
    return S && S->WalkTest != 0;
}

std::vector<int16_t> WalkTest::ChiaviInTest() const {
    std::vector<int16_t> k;
    // Keys count from 1. A key whose flag is set but whose panel is not on line is left out.
    for (int16_t i = 1; i <= c_.stati.NumChiavi(); ++i)
        if (InCorso(i) && Pannello(i)) k.push_back(i);
    return k;
}

std::vector<int16_t> WalkTest::ZoneDellaChiave(int16_t k) const {
    std::vector<int16_t> zone;
    const Periferica* P = Pannello(k);
    if (!P) return zone;
    // Bounded by both the declared count and the table: with NumSensori 16 and a table of 8, it
    // stops at zone 8.
    for (int16_t z = 1; z <= P->NumSensori && z <= P->Sensori.Num(); ++z)
        if (DellaChiave(k, *P, P->Sensori[z])) zone.push_back(z);
    return zone;
}

const Sensore* WalkTest::SensoreDi(int16_t k, int32_t zona) const {
    const Periferica* P = Pannello(k);
    // Only the range is checked, not NTipo or the sector, so a sensor found here need not be among
    // ZoneDellaChiave.
    if (!P || zona < 1 || zona > P->NumSensori || zona > P->Sensori.Num()) return nullptr;
    return &P->Sensori[int(zona)];
}

bool WalkTest::Segna(int16_t k, int32_t zona, int16_t mark) {
    Periferica* P = Pannello(k);
    if (!P || zona < 1 || zona > P->NumSensori || zona > P->Sensori.Num()) return false;
    // TestCompleto is not recomputed here; whoever changes marks calls AggiornaTestCompleto
    // afterwards.
    P->Sensori[int(zona)].WalkTest = mark;
    return true;
}

void WalkTest::AzzeraZoneTest(int16_t k) {
    for (int16_t z : ZoneDellaChiave(k)) Segna(k, z, 0);
}

void WalkTest::AggiornaTestCompleto(int16_t k) {
    StatoChiave* C = c_.stati.esiste(k) ? c_.stati.stato(k) : nullptr;
    const Periferica* P = Pannello(k);
    if (!C || !P) return;
    bool tutte = true;
    // One unmarked zone is enough for 0. A panel with no zones for the key never enters the loop
    // and gives -1.
    for (int16_t z : ZoneDellaChiave(k)) tutte = tutte && P->Sensori[z].WalkTest == Si;
    C->TestCompleto = tutte ? Si : int16_t(0);
}

void WalkTest::ApriWalkTest(int16_t k) {
    StatoChiave* C = c_.stati.esiste(k) ? c_.stati.stato(k) : nullptr;
    if (!C) return;
    const QByteArray ora = c_.orologio.testoAdesso();
    // Tested before the flag is set, so starting a test that already runs does not enter the class
    // again, though event 34 is still raised and recorded.
    if (!C->WalkTest) c_.notifiche.Entra(k, ClasseStato::WalkTest);
    C->WalkTest = Si;
    C->TestCompleto = 0;
    c_.flag.NuovoEvento(ora, k, 34, 0, 0);
    c_.registro.RegEvento(ora, k, 34, 0);
}

void WalkTest::ChiudiWalkTest(int16_t k) {
    StatoChiave* C = c_.stati.esiste(k) ? c_.stati.stato(k) : nullptr;
    // Ending a test that is not running does nothing, which keeps each Esce paired with an earlier
    // Entra.
    if (!C || !C->WalkTest) return;
    const QByteArray ora = c_.orologio.testoAdesso();
    c_.flag.RipristinoEvento(k, 34);
    c_.notifiche.Esce(k, ClasseStato::WalkTest);
    C->WalkTest = 0;
    C->TestCompleto = 0;
    c_.registro.RegEvento(ora, k, 35, 0);
    c_.flag.NuovoEvento(ora, k, 35, 0, 0);
}

void WalkTest::ZonaInTest(QByteArrayView, int16_t k, int16_t tipo, int32_t zona) {
    StatoChiave* C = c_.stati.esiste(k) ? c_.stati.stato(k) : nullptr;
    if (!C || !C->WalkTest) return;
    // A zone already marked is skipped, so the window hears of it once. With zones 1 to 3 and only
    // 3 left, its report sets TestCompleto to -1 before the window is told.
    if (const Sensore* S = SensoreDi(k, zona); S && S->WalkTest != Si) {
        Segna(k, zona, Si);
        AggiornaTestCompleto(k);
        if (finestra_ && finestra_->WalkTestAperto()) finestra_->ArrivatoZoneTest(k, zona);
    }
    // An open zone leaves the panel not ready, which the test does not announce.
    if (tipo == 3 && !C->Evento2) {
        // Evento2 guards the class: a second open zone finds it set and does not enter NonPronta
        // again. This runs even for a zone already marked.
        c_.notifiche.Entra(k, ClasseStato::NonPronta);
        C->Evento2 = Si;
    }
}

} // namespace korb
