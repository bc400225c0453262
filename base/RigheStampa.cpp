/*
 * Builds the pieces of fixed-column lines.
 */
#include "base/RigheStampa.h"

namespace korb {

void AddSeparatore(QString& riga, bool UsaSeparatore, QChar SeparatoreCampi) {
    riga += UsaSeparatore ? SeparatoreCampi : QLatin1Char(' ');
}

QString FormattaColonna(const QString& testo, int n) {
    if (n <= 0) return {};
    // Eighty blanks are enough to fill any column up to the full line width.
    return (testo + QString(80, QLatin1Char(' '))).left(n);
}

} // namespace korb
