#pragma once
// Event printing: the events whose filter asks for it are printed one 80-column line each on
// the event printer (printer 1). Dispatch queues the whole event string in CodaStampa; the
// main tick drains the queue with PescaStampa, so printing never holds up incoming events.
// A printer that is not ready keeps every line queued: the queue only grows until it prints,
// and a warning is logged at the sixth failed opening and at every fifth after it.
//
// The line, left to right: time, date, then the optional panel, place and event columns
// (OpzioniStampa), padded or cut to 80 characters. The column routines serve the archive
// listings too.
#include "platform/Coda.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>

namespace korb {

class DescrizioniEventi;
class NomiEventi;
class Orologio;
class Stampa;
class TabellaChiavi;
struct OpzioniStampa;

inline constexpr int LarghezzaRigaStampa = 80;

// The time in FormatoOra (0 "hh:mm:ss", 1 "hh:mm", 2 "hh:mm AM/PM", 3 the system's long time)
// and the date in FormatoData (0 "dd/mm/yy", 1 "dd/mm/yyyy", 2 "mm/dd/yy", 3 "mm/dd/yyyy",
// 4 the system's short date); "" for any other setting.
QString OraStampa(const QTime& ora, int16_t formato);
QString DataStampa(const QDate& data, int16_t formato);

// Appends the panel column (widened over the place column when the place is empty) and the
// place column, each with its separator, as the settings ask.
void AggiungiDescrRiga(QString& riga, const OpzioniStampa& opzioni, const QString& pannello, const QString& luogo);
// Appends the event column: the status mark ("PC->" for status 2 and 3, "AA->" for 4), the
// type name and a blank, for type 38 the acknowledged type's name and a blank, the zone text.
void AggiungiStatoRiga(QString& riga, const OpzioniStampa& opzioni, const NomiEventi& nomi, int16_t stato,
                       int16_t tipo, int16_t ausiliario, const QString& zona);

class StampaEventi {
public:
    StampaEventi(Stampa& stampa, const OpzioniStampa& opzioni, const NomiEventi& nomi, const TabellaChiavi& chiavi,
                 const DescrizioniEventi& descrizioni, const Orologio& orologio);
    StampaEventi(const StampaEventi&) = delete;
    StampaEventi& operator=(const StampaEventi&) = delete;

    // Event strings waiting for the printer.
    Coda CodaStampa;
    // Failed printer openings, over the whole run.
    int16_t ContaErroriStampa = 0;

    // Prints every queued line when printer 1 can be opened. False when it could not: the
    // lines stay queued and the caller goes on with its other work.
    bool PescaStampa();
    // The 80-character printed line of one event string.
    QString GetPrintEvento(QByteArrayView s) const;

private:
    Stampa& stampa_;
    const OpzioniStampa& opzioni_;
    const NomiEventi& nomi_;
    const TabellaChiavi& chiavi_;
    const DescrizioniEventi& descrizioni_;
    const Orologio& orologio_;
};

} // namespace korb
