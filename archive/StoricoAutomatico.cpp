/*
 * Keeps the schedule record in step with its stored three-character text and works out the next
 * dates from today. Loading turns the text into Dati, and saving turns Dati back into text. The
 * date rules also correct an out-of-range period, so the period and the date calculated from it
 * agree. Saving does not refresh the dates; the caller does that afterwards.
 */
#include "archive/StoricoAutomatico.h"

#include "base/RegErrore.h"
#include "base/StatoPostazione.h"
#include "platform/Numeri.h"
#include "platform/Orologio.h"

namespace korb {

namespace {

int16_t Cifra(QChar c) { return int16_t(Val(QString(c))); }

} // namespace

QDate StoricoAutomatico::Oggi() const { return orologio_.adesso().date(); }

void StoricoAutomatico::InitDatiStorico() {
    stato_.ControlloArchivioAuto = false;
    GetDatiStorico();
}

Esito StoricoAutomatico::GetDatiStorico() {
    Passi p(QStringLiteral("errore GetDatiStorico"));
    Dati.Automatico = false;
    Dati.PeriodoCreazione = 1;
    Dati.PeriodoTrasferimento = 1;
    QString testo;
    if (!p.passo([&] { return cfg_.LeggiOpzioniStorico(testo); })) return p.ultimo();
    if (testo.size() > 2) {
        Dati.Automatico = testo[0] == QLatin1Char('1');
        Dati.PeriodoCreazione = Cifra(testo[1]);
        Dati.PeriodoTrasferimento = Cifra(testo[2]);
        // The period is passed by reference and may be corrected in Dati. The text "190" gives
        // automatic on, creation period 9 brought back to 1, and transfer period 0, daily.
        Dati.DataProssimaCreazione = ProssimaCreazione(Dati.PeriodoCreazione);
        Dati.DataProssimoTrasferimento = ProssimoTrasferimento(Dati.PeriodoTrasferimento);
    }
    return {};
}

Esito StoricoAutomatico::SaveDatiStorico() {
    Passi p(QStringLiteral("errore SaveDatiStorico"));
    // One digit each: a period out of its range is stored as the date rules read it.
    if (Dati.PeriodoCreazione < 0 || Dati.PeriodoCreazione >= PeriodiCreazione) Dati.PeriodoCreazione = 1;
    if (Dati.PeriodoTrasferimento < 0 || Dati.PeriodoTrasferimento >= PeriodiTrasferimento) Dati.PeriodoTrasferimento = 1;
    const QString testo = QString(Dati.Automatico ? QLatin1Char('1') : QLatin1Char('0')) +
                          QString::number(Dati.PeriodoCreazione) + QString::number(Dati.PeriodoTrasferimento);
    p.passo([&] { return cfg_.ScriviOpzioniStorico(testo); });
    return p.ultimo();
}

QDate StoricoAutomatico::ProssimoTrasferimento(int16_t& periodo) const {
    if (periodo < 0 || periodo >= PeriodiTrasferimento) periodo = 1;
    // The search starts tomorrow, so a job done today is not due again today: on a Monday the
    // weekly rule gives the Monday seven days later.
    QDate d = Oggi().addDays(1);
    const auto adatto = [&](QDate g) {
        switch (periodo) {
        case 0: return true;
        case 1: return g.dayOfWeek() == Qt::Monday;
        default: return g.day() == 1;
        }
    };
    while (!adatto(d)) d = d.addDays(1);
    return d;
}

QDate StoricoAutomatico::ProssimaCreazione(int16_t& periodo) const {
    if (periodo < 0 || periodo >= PeriodiCreazione) periodo = 1;
    const auto meseAdatto = [&](int m) {
        switch (periodo) {
        case 0: return true;
        // The remainder is 1 for months 1, 4, 7 and 10. On 1 April the quarterly rule therefore
        // gives 1 July, and on 15 February it gives 1 April.
        case 1: return m % 3 == 1;        // January, April, July, October
        case 2: return m == 1 || m == 7;
        default: return m == 1;
        }
    };
    QDate d = Oggi().addDays(1);
    while (d.day() != 1 || !meseAdatto(d.month())) d = d.addDays(1);
    return d;
}

} // namespace korb
