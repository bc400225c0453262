/*
 * Keeps the queue of maps with active events and steps the map window through it. Events move a
 * count per key and map, and a count leaving or reaching 0 changes the queue.
 * UpdateMappaPeriferica then decides whether the indicator shows, which in turn starts or stops
 * the timer; timer ticks and indicator clicks bring up the next map. The operator's wish, attivo_,
 * is kept apart from the running timer so that a paused tour can resume. CreaCoda sets the queue's
 * capacity and overflow rule, so it belongs before the first event.
 */
#include "views/GiroMappe.h"

#include "base/RegErrore.h"
#include "events/VisteEventiChiave.h"
#include "peripherals/ListaChiavi.h"
#include "views/ModelloMappa.h"

namespace korb {

QByteArray VoceGiro(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, const QString& file) {
    if (chiave < 1 || chiave > MaxChiavi || gruppo < 0 || gruppo > 9 || sottoGruppo < 0 || sottoGruppo > 9) {
        RegErrore(chiave, 0, 9,
                  QStringLiteral("error VoceGiro: key %1, slot %2, line %3 do not fit a map-tour entry")
                      .arg(chiave)
                      .arg(gruppo)
                      .arg(sottoGruppo));
        return {};
    }
    return QByteArray::number(chiave).rightJustified(3, '0') + QByteArray::number(gruppo) + QByteArray::number(sottoGruppo) +
           file.toLatin1();
}

GiroMappe::GiroMappe(ModelloMappa& mappa, std::function<TabellaChiavi*()> chiavi, std::function<void()> ridisegna)
    : mappa_(mappa), chiavi_(std::move(chiavi)), ridisegna_(std::move(ridisegna)), timer_([this] { TimerGiroMappe_Timer(); }) {
    timer_.abilita(false);
}

void GiroMappe::CreaCoda() { InitCodaStringhe(CodaGiroMappe, CapacitaCoda, CodaPiena::SovrascriveERegistra, "CodaGiroMappe"); }

void GiroMappe::AddEventoMappaGiro(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, const QString& file) {
    TabellaChiavi* t = chiavi_ ? chiavi_() : nullptr;
    Chiave* K = t ? t->chiave(chiave) : nullptr;
    if (!K) return;
    // Built before counting, so a key, slot or line that does not fit leaves the count untouched.
    const QByteArray voce = VoceGiro(chiave, gruppo, sottoGruppo, file);
    if (voce.isEmpty()) return;
    for (ContatoreMappa& m : K->MappeChiave) {
        if (m.File != file) continue;
        if (m.NumEventi < INT16_MAX) ++m.NumEventi;
        // Only the step from 0 to 1 queues the map; a second event raises the count to 2 and adds
        // no second entry. The limit above stops the count from wrapping to a negative number.
        if (m.NumEventi == 1) {
            MettiInCoda(CodaGiroMappe, voce);
            UpdateMappaPeriferica();
        }
    }
}

void GiroMappe::RemEventoMappaGiro(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, const QString& file) {
    TabellaChiavi* t = chiavi_ ? chiavi_() : nullptr;
    Chiave* K = t ? t->chiave(chiave) : nullptr;
    if (!K) return;
    const QByteArray voce = VoceGiro(chiave, gruppo, sottoGruppo, file);
    if (voce.isEmpty()) return;
    ContatoreMappa* m = nullptr;
    for (ContatoreMappa& c : K->MappeChiave)
        if (c.File == file) {
            m = &c;
            break;
        }
    if (!m) return;
    if (m->NumEventi > 0) --m->NumEventi;
    if (m->NumEventi != 0) return;
    // The entries before the dropped one go behind those after it, so the map that followed
    // the dropped one is the next shown.
    for (int n = CodaGiroMappe.NumVoci; n > 0; --n) {
        const QByteArray e = PescaDaCoda(CodaGiroMappe);
        if (e == voce) {
            UpdateMappaPeriferica();
            break;
        }
        MettiInCoda(CodaGiroMappe, e);
    }
}

void GiroMappe::RemPerifericaDaGiroMappe(int16_t chiave) {
    TabellaChiavi* t = chiavi_ ? chiavi_() : nullptr;
    Chiave* K = t ? t->chiave(chiave) : nullptr;
    if (!K) return;
    // The zeros keep keys apart: "007" does not match an entry of key 70, which starts with "070".
    const QByteArray prefisso = QByteArray::number(chiave).rightJustified(3, '0');
    // One full turn keeps the other maps in their order. Entries already passed are back in the
    // queue when the indicator is refreshed, so its number is right.
    for (int n = CodaGiroMappe.NumVoci; n > 0; --n) {
        const QByteArray e = PescaDaCoda(CodaGiroMappe);
        if (e.startsWith(prefisso)) UpdateMappaPeriferica();
        else MettiInCoda(CodaGiroMappe, e);
    }
    // Also clears counts of maps the queue has lost by overwriting; otherwise their next event
    // would not be a step from 0 to 1 and would not queue them.
    for (ContatoreMappa& m : K->MappeChiave) m.NumEventi = 0;
}

void GiroMappe::UpdateMappaPeriferica() {
    const DatiMappa& M = mappa_.MappaCorrente;
    // The korb:: prefix selects the free function; the bare name would find this member.
    switch (korb::UpdateMappaPeriferica(aperta_, CodaGiroMappe, M.Chiave, M.File)) {
    case LedGiroMappe::Invariato: break;
    case LedGiroMappe::Nascosto: NascondiLedGiroMappe(); break;
    case LedGiroMappe::Mostrato: MostraLedGiroMappe(); break;
    }
}

void GiroMappe::MostraNextMappa() {
    DatiMappa& M = mappa_.MappaCorrente;
    VoceGiroMappe e;
    if (!GetNextMappaGiro(CodaGiroMappe, e)) return;
    // If the entry obtained is the map on screen and others wait, the queue is asked once more.
    if (e.chiave == M.Chiave && e.file == M.File && CodaGiroMappe.NumVoci > 1) GetNextMappaGiro(CodaGiroMappe, e);
    if (e.chiave < 1) return;   // an entry that cannot be read (logged)
    if (e.chiave == M.Chiave && e.file == M.File) return;
    mappa_.SetMappaCorrente(e.chiave, e.gruppo, e.sottoGruppo, e.file);
    // M refers to the model's own record, so this sets the priority of the map just chosen, and
    // must follow SetMappaCorrente.
    M.Priorita = 0;
    if (ridisegna_) ridisegna_();
}

bool GiroMappe::puoGirare() const { return CodaGiroMappe.NumVoci > 1 || (CodaGiroMappe.NumVoci == 1 && led_); }

void GiroMappe::IniziaGiroMappe() {
    timer_.impostaIntervallo(IntervalloGiro);
    timer_.abilita(true);
    attivo_ = true;
    avvia_ = false;
    ferma_ = puoGirare();
    cambiato();
}

// Leaves attivo_ alone, which makes this a pause: MostraLedGiroMappe or RiabilitaMappa can start
// the tour again.
void GiroMappe::FermaGiroMappe() {
    timer_.impostaIntervallo(0);
    timer_.abilita(false);
    avvia_ = puoGirare();
    ferma_ = false;
    cambiato();
}

void GiroMappe::MostraLedGiroMappe() {
    // Set before FermaGiroMappe, since puoGirare reads it: with a single map queued, the buttons
    // depend on this flag.
    led_ = true;
    testoLed_ = QString::number(CodaGiroMappe.NumVoci);
    FermaGiroMappe();
    if (attivo_ && abilitata_) IniziaGiroMappe();
}

void GiroMappe::NascondiLedGiroMappe() {
    led_ = false;
    testoLed_.clear();
    FermaGiroMappe();
}

void GiroMappe::DisabilitaMappa() {
    abilitata_ = false;
    FermaGiroMappe();
}

void GiroMappe::RiabilitaMappa() {
    abilitata_ = true;
    if (attivo_) IniziaGiroMappe();
    else cambiato();
}

void GiroMappe::CaricaMappa() {
    // Both flags come before the refresh: aperta_ is passed to the indicator's rule, and
    // abilitata_ lets a tour still wanted from an earlier opening start again.
    aperta_ = true;
    abilitata_ = true;
    led_ = avvia_ = ferma_ = false;
    testoLed_.clear();
    if (mappa_.MappaCorrente.Chiave > 0) UpdateMappaPeriferica();
    cambiato();
}

void GiroMappe::ScaricaMappa() {
    // The queue and attivo_ survive the closing, so events keep being counted while the window is
    // away.
    timer_.impostaIntervallo(0);
    timer_.abilita(false);
    aperta_ = false;
    led_ = avvia_ = ferma_ = false;
    testoLed_.clear();
    cambiato();
}

void GiroMappe::TimerGiroMappe_Timer() {
    if (CodaGiroMappe.NumVoci > 0 && attivo_) MostraNextMappa();
    if (CodaGiroMappe.NumVoci == 1) UpdateMappaPeriferica();
}

void GiroMappe::AvviaGiro_Click() { IniziaGiroMappe(); }

void GiroMappe::FermaGiro_Click() {
    FermaGiroMappe();
    // Withdraws the operator's wish, so a later indicator refresh does not restart the timer.
    attivo_ = false;
}

void GiroMappe::IconeMappa_Click() {
    FermaGiroMappe();
    // Cleared before the refresh below, which could otherwise restart the tour just stopped by
    // hand.
    attivo_ = false;
    MostraNextMappa();
    if (CodaGiroMappe.NumVoci == 1) UpdateMappaPeriferica();
}

} // namespace korb
