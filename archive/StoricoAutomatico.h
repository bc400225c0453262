#pragma once
// The history schedule: whether the transfer to history and the creation of new history
// archives run by themselves and how often, with the two dates at which the automatic check
// acts. It is read at start on the workstations that are not terminals, edited in the window
// ArchAuto, and stored in cfg.MDB as the three characters of `OpzioniStorico` of the settings
// row (the automatic flag "1"/"0", the creation period, the transfer period), a column of its
// own, so that a save never changes the print-line settings of `Options`. The dates are never
// stored: they are computed from today (the clock given) whenever the schedule is loaded or
// saved.
#include "base/Configurazione.h"
#include "platform/Esito.h"

#include <QDate>
#include <cstdint>

namespace korb {

class Orologio;
struct StatoPostazione;

struct DatiStorico {
    bool Automatico = false;            // the scheduled jobs are on
    int16_t PeriodoCreazione = 0;       // 0 monthly, 1 quarterly, 2 half-yearly, 3 yearly new archive
    int16_t PeriodoTrasferimento = 0;   // 0 daily, 1 weekly, 2 monthly transfer
    QDate DataProssimoTrasferimento;
    QDate DataProssimaCreazione;
};

class StoricoAutomatico {
public:
    static constexpr int16_t PeriodiCreazione = 4, PeriodiTrasferimento = 3;

    // Everything it is given outlives it.
    StoricoAutomatico(const Configurazione& cfg, const Orologio& orologio, StatoPostazione& stato)
        : cfg_(cfg), orologio_(orologio), stato_(stato) {}

    // Starts with every field zero or empty (so on terminals, which never load it, no
    // automatic job runs).
    DatiStorico Dati;

    // Start-up: the automatic check is not due, and the schedule is loaded.
    void InitDatiStorico();
    // Loads the record: automatic off and both periods 1, then, when the stored text is longer
    // than 2 characters, its three values and both next dates. A failure is logged with
    // "errore GetDatiStorico" and leaves those defaults, without dates.
    Esito GetDatiStorico();
    // Stores the three characters from the record; the stored text's characters from the
    // fourth on are kept. A failure is logged with "errore SaveDatiStorico"; the record stays.
    Esito SaveDatiStorico();

    // The next day after today of a transfer with `periodo` (0 tomorrow, 1 the next Monday, 2
    // the next 1st of a month) and of a new archive (the next 1st of a month that is any month,
    // a quarter's, a half-year's or January's). A period outside its range becomes 1, written
    // back into `periodo`.
    QDate ProssimoTrasferimento(int16_t& periodo) const;
    QDate ProssimaCreazione(int16_t& periodo) const;

    QDate Oggi() const;

private:
    const Configurazione& cfg_;
    const Orologio& orologio_;
    StatoPostazione& stato_;
};

} // namespace korb
