#pragma once
// Text operations of the 80-column print and list lines, and the gauge of long jobs.
#include <QChar>
#include <QString>

namespace korb {

// Appends the field separator when separators are in use, else one blank.
void AddSeparatore(QString& riga, bool UsaSeparatore, QChar SeparatoreCampi);

// The text in a column of exactly n characters: padded with blanks or cut; "" for n <= 0.
QString FormattaColonna(const QString& testo, int n);

// The value of the status window's gauge, 0..100.
class Avanzamento {
public:
    void AvanzaStato(int n) { valore_ = qBound(0, valore_ + n, 100); }
    void azzera() { valore_ = 0; }
    int valore() const { return valore_; }

private:
    int valore_ = 0;
};

} // namespace korb
