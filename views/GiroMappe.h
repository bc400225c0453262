#pragma once
// The map tour: the queue of the maps that show at least one active event, and what the map
// window shows of it (the tour indicator with the count of queued maps, the start and stop
// buttons, the 10-second timer that steps through the maps). Each key counts per map of its
// list (Chiave::MappeChiave) the active events whose zone shows there; a map joins the queue
// when its count goes from 0 to 1 and leaves it when the count is back at 0.
//
// The counts live in the key table, and the tour is their only writer (the key table resets
// them when it rebuilds a key's list). The queue keeps the overwrite rule of the string queue:
// past 100 maps the oldest entry is lost, with a log entry. The window (made by the views'
// map window) shows this state and calls the click handlers; every change of what it shows is
// told through AlCambio. Entry text: the key as "000", the slot digit, the line digit, the file.
#include "lines/CodaStringhe.h"
#include "platform/Temporizzatore.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace korb {

class ModelloMappa;
class TabellaChiavi;

class GiroMappe {
public:
    static constexpr int CapacitaCoda = 100;
    static constexpr int IntervalloGiro = 10000;   // ms

    // `ridisegna` redraws the open map window after the tour changed MappaCorrente.
    GiroMappe(ModelloMappa& mappa, std::function<TabellaChiavi*()> chiavi, std::function<void()> ridisegna);

    // The queue, created at start (InitCodaStringhe with the overwrite-and-log rule).
    CodaStringhe CodaGiroMappe;
    void CreaCoda();

    // The event engine's side: one active event more or less on a map of the key, and every
    // map of a key dropped at once.
    void AddEventoMappaGiro(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, const QString& file);
    void RemEventoMappaGiro(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, const QString& file);
    void RemPerifericaDaGiroMappe(int16_t chiave);

    // The indicator refreshed from the queue (nothing while the map window is not loaded).
    void UpdateMappaPeriferica();

    // The map window's members.
    void MostraNextMappa();
    void IniziaGiroMappe();
    void FermaGiroMappe();
    void MostraLedGiroMappe();
    void NascondiLedGiroMappe();
    void DisabilitaMappa();
    void RiabilitaMappa();
    // The window is loaded (the indicator is refreshed when a map is set) and unloaded.
    void CaricaMappa();
    void ScaricaMappa();
    // The timer's tick and the clicks of the start button, the stop button and the indicator.
    void TimerGiroMappe_Timer();
    void AvviaGiro_Click();
    void FermaGiro_Click();
    void IconeMappa_Click();

    bool MappaAperta() const { return aperta_; }
    bool MappaAbilitata() const { return abilitata_; }
    // The operator wants the tour to run; kept while it is paused (window disabled, LED hidden).
    bool GiroMappeAttivo() const { return attivo_; }
    bool LedVisibile() const { return led_; }            // IconeMappa and Label1
    const QString& TestoLed() const { return testoLed_; } // Label1: the number of queued maps
    bool AvviaVisibile() const { return avvia_; }        // ComandoGiroMappe(0)
    bool FermaVisibile() const { return ferma_; }        // ComandoGiroMappe(1)
    const Temporizzatore& TimerGiroMappe() const { return timer_; }

    void AlCambio(std::function<void()> f) { cambio_ = std::move(f); }

private:
    // The tour can run with two maps queued, or with one while the indicator shows.
    bool puoGirare() const;
    void cambiato() {
        if (cambio_) cambio_();
    }

    ModelloMappa& mappa_;
    std::function<TabellaChiavi*()> chiavi_;
    std::function<void()> ridisegna_;
    std::function<void()> cambio_;
    Temporizzatore timer_;
    bool aperta_ = false, abilitata_ = true, attivo_ = false;
    bool led_ = false, avvia_ = false, ferma_ = false;
    QString testoLed_;
};

// The queue entry of a map: "kkk" + slot digit + line digit + file; empty (logged) when the key
// is not 1..999 or the slot or line is not one digit.
QByteArray VoceGiro(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, const QString& file);

} // namespace korb
