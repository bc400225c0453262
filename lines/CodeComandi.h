#pragma once
// The command queues of the lines (`codaComandi` of each line's StatoSeriale) as the event
// engine fills and empties them: it queues the strings of a command and takes them back, one
// at a time, for the line's sender. The queues grow past their capacity, so a command that was
// queued is never cut. The line service keeps the queues; this is the only way in.
#include "base/TabellaUno.h"
#include "lines/StatoSeriale.h"

#include <QByteArray>
#include <vector>

namespace korb {

class CodeComandi {
public:
    explicit CodeComandi(TabellaUno<StatoSeriale>& stati) : stati_(stati) {}

    bool esiste(int linea) const { return stati_.valido(linea); }
    // Queues the strings in order; false, with nothing queued, when the line does not exist.
    bool Accoda(int linea, const std::vector<QByteArray>& stringhe);
    // The oldest string of the line, nullptr when there is none.
    const QByteArray* Testa(int linea) const;
    // Takes the oldest string of the line; "" when there is none.
    QByteArray Pesca(int linea);
    int Num(int linea) const { return esiste(linea) ? stati_[linea].codaComandi.NumVoci : 0; }

private:
    TabellaUno<StatoSeriale>& stati_;
};

} // namespace korb
