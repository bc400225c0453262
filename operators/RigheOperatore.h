#pragma once
// The printed 80-column lines of operator events (log-in, log-out) and of workstation link
// events, in the layout of the event printer's lines: time and date in the print settings'
// formats, then the optional columns the settings print.
//
// Operator line: the name over the panel and place columns (their two widths and a blank when
// both are printed, else the width of the one printed), the event text in the event column,
// then in the operator column text 362 and the code. Link line: the source (the terminal's or
// the server's description) over the panel and place columns, the event column, then the
// operator's code when it is not nobody's.
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace korb {

class ConfigurazioneLinee;
class NomiEventi;
struct OpzioniStampa;

// `etichetta` is text 362, the operator label.
QString GetRigaStampaOperatore(const QDateTime& quando, const QString& nome, const QString& testo, const QString& codice,
                               const OpzioniStampa& opzioni, const QString& etichetta);

// The source of a link event of type 43..49: the terminal `primo`-`secondo`, or the server
// `primo` when `secondo` is 0; "" for the other types.
QString SorgenteCollegamento(const ConfigurazioneLinee& linee, int16_t primo, int16_t secondo, int16_t tipo);

QString MostraEventoCollegamento(const QDateTime& quando, const QString& sorgente, int16_t tipo, const QString& codice,
                                 const OpzioniStampa& opzioni, const NomiEventi& nomi);

} // namespace korb
