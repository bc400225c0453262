/*
 * Builds the printed lines of operator events and of link events. Both start with inizioRiga, add
 * the optional columns through the same helpers, and end by fitting the whole text to
 * LarghezzaRigaStampa. SorgenteCollegamento supplies the description that MostraEventoCollegamento
 * expects as its source.
 */
#include "operators/RigheOperatore.h"

#include "base/Configurazione.h"
#include "base/NomiEventi.h"
#include "base/RigheStampa.h"
#include "events/StampaEventi.h"
#include "lines/ConfigurazioneLinee.h"
#include "operators/Operatore.h"

#include <algorithm>

namespace korb {

namespace {

void separa(QString& riga, const OpzioniStampa& o) { AddSeparatore(riga, o.UsaSeparatore != 0, o.SeparatoreCampi); }

// Only the value 1 prints a column; any other value, even a nonzero one, leaves it out.
bool stampata(const OpzioniStampa& o, int colonna) { return o.ColonneStampa[size_t(colonna)] == 1; }

// Time and date, each followed by a separator.
QString inizioRiga(const QDateTime& quando, const OpzioniStampa& o) {
    QString riga = OraStampa(quando.time(), o.FormatoOra);
    separa(riga, o);
    riga += DataStampa(quando.date(), o.FormatoData);
    separa(riga, o);
    return riga;
}

// A text over the panel and place columns, followed by a separator; nothing when neither is
// printed.
void colonneDescrizione(QString& riga, const QString& testo, const OpzioniStampa& o) {
    const bool c0 = stampata(o, 0), c1 = stampata(o, 1);
    if (!c0 && !c1) return;
    // Widths 20 and 15 give 36 when both columns are printed, the extra one being the blank
    // between them.
    const int larghezza = c0 && c1 ? o.LarghezzeStampa[0] + o.LarghezzeStampa[1] + 1
                                   : o.LarghezzeStampa[c0 ? 0 : 1];
    riga += FormattaColonna(testo, larghezza);
    separa(riga, o);
}

} // namespace

QString GetRigaStampaOperatore(const QDateTime& quando, const QString& nome, const QString& testo, const QString& codice,
                               const OpzioniStampa& o, const QString& etichetta) {
    QString riga = inizioRiga(quando, o);
    colonneDescrizione(riga, nome, o);
    if (stampata(o, 2)) {
        riga += FormattaColonna(testo, o.LarghezzeStampa[2]);
        separa(riga, o);
    }
    // With a width of 20 the label gets 15 characters; the blank and a four-character code take
    // the remaining 5.
    if (stampata(o, 3)) {
        separa(riga, o);
        // The label leaves five characters of the column to the code; a narrower column
        // leaves no room for the label at all.
        riga += FormattaColonna(etichetta, std::max(0, o.LarghezzeStampa[3] - 5)) + QLatin1Char(' ') + codice;
    }
    return FormattaColonna(riga, LarghezzaRigaStampa);
}

QString SorgenteCollegamento(const ConfigurazioneLinee& linee, int16_t primo, int16_t secondo, int16_t tipo) {
    if (tipo < 43 || tipo > 49) return {};
    return secondo != 0 ? linee.GetDescrTerminale(primo, secondo) : linee.GetDescrServer(primo);
}

QString MostraEventoCollegamento(const QDateTime& quando, const QString& sorgente, int16_t tipo, const QString& codice,
                                 const OpzioniStampa& o, const NomiEventi& nomi) {
    QString riga = inizioRiga(quando, o);
    // For other types the columns are left out entirely, not printed blank, so what follows moves
    // to the left.
    if (tipo >= 43 && tipo <= 49) colonneDescrizione(riga, sorgente, o);
    AggiungiStatoRiga(riga, o, nomi, 1, tipo, 0, QString());
    // Nobody's code drops the separator as well. An empty code is not nobody's, and still adds the
    // separator and a blank.
    if (stampata(o, 3) && !IsNessuno(codice)) {
        separa(riga, o);
        riga += QLatin1Char(' ') + codice;
    }
    return FormattaColonna(riga, LarghezzaRigaStampa);
}

} // namespace korb
