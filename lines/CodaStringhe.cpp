#include "lines/CodaStringhe.h"

#include "base/RegErrore.h"

#include <utility>

namespace korb {

void InitCodaStringhe(CodaStringhe& c, int n, CodaPiena politica, const QByteArray& nome) {
    if (n > 0) c.Voci.assign(size_t(n), QByteArray());
    c.NumVoci = 0;
    c.Capacita = n;
    c.IndiceLettura = 1;
    c.politica = politica;
    c.Nome = nome;
    c.oltreCapacita = false;
}

namespace {

int Slot(const CodaStringhe& c) { return int(c.Voci.size()); }

// Moves the strings held, oldest first, into twice as many slots starting at slot 1.
void Raddoppia(CodaStringhe& c) {
    const int vecchi = Slot(c);
    std::vector<QByteArray> nuove(size_t(std::max(2 * vecchi, 1)));
    for (int i = 0; i < c.NumVoci; ++i) nuove[size_t(i)] = std::move(c.Voci[size_t((c.IndiceLettura - 1 + i) % vecchi)]);
    c.Voci = std::move(nuove);
    c.IndiceLettura = 1;
}

} // namespace

void MettiInCoda(CodaStringhe& c, const QByteArray& testo) {
    if (c.Capacita <= 0) return;
    if (c.politica == CodaPiena::Cresce && c.NumVoci >= Slot(c)) Raddoppia(c);

    const int slot = Slot(c);
    c.Voci[size_t((c.IndiceLettura + c.NumVoci - 1) % slot)] = testo;
    if (c.NumVoci < slot) {
        ++c.NumVoci;
    } else {
        // Full: the write replaced the oldest string.
        if (++c.IndiceLettura > slot) c.IndiceLettura -= slot;
        if (c.politica == CodaPiena::SovrascriveERegistra)
            RegErrore(0, 0, 0, QStringLiteral("coda %1 piena: persa la voce piu' vecchia").arg(QString::fromLatin1(c.Nome)));
    }
    if (c.NumVoci > c.Capacita && !c.oltreCapacita) {
        c.oltreCapacita = true;
        RegErrore(0, 0, 0, QStringLiteral("coda %1 oltre la capacita' di %2 voci").arg(QString::fromLatin1(c.Nome)).arg(c.Capacita));
    }
}

QByteArray PescaDaCoda(CodaStringhe& c) {
    QByteArray risultato;
    if (c.Capacita <= 0 || c.NumVoci <= 0) return risultato;
    const int slot = Slot(c);
    // The slot lets go of the string, so that nothing taken stays held by the queue.
    risultato = std::exchange(c.Voci[size_t(c.IndiceLettura - 1)], QByteArray());
    if (++c.IndiceLettura > slot) c.IndiceLettura = 1;
    --c.NumVoci;
    if (c.oltreCapacita && c.NumVoci <= c.Capacita) {
        c.oltreCapacita = false;
        RegErrore(0, 0, 0, QStringLiteral("coda %1 di nuovo entro la capacita' di %2 voci").arg(QString::fromLatin1(c.Nome)).arg(c.Capacita));
    }
    if (c.NumVoci == 0 && slot > c.Capacita) {
        // Back to the nominal size once a burst is over.
        c.Voci.assign(size_t(c.Capacita), QByteArray());
        c.IndiceLettura = 1;
    }
    return risultato;
}

} // namespace korb
