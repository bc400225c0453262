#pragma once
// The system's bounded first-in-first-out queue of byte strings: the event queue, the map
// tour, the password requests, and per line the poll, record, receive and command queues.
// It is a plain value embedded in its owner and handled by three free routines.
//
// What a full queue does is chosen at creation:
//  - Sovrascrive: a new string overwrites the oldest (the poll queue of one entry relies on it);
//  - SovrascriveERegistra: the same, with a log entry for each string lost (the map tour);
//  - Cresce: nothing is ever lost; the queue grows past its capacity, logging once when it
//    passes the capacity and once when it is back within it (queues that carry alarms).
#include <QByteArray>
#include <vector>

namespace korb {

enum class CodaPiena { Sovrascrive, SovrascriveERegistra, Cresce };

struct CodaStringhe {
    std::vector<QByteArray> Voci;  // the slots; slot i (1-based) is Voci[i - 1]
    int NumVoci = 0;               // strings held
    int Capacita = 0;              // nominal capacity fixed at creation
    int IndiceLettura = 1;         // slot of the oldest string, 1-based
    CodaPiena politica = CodaPiena::Sovrascrive;
    QByteArray Nome;               // names the queue in log entries
    bool oltreCapacita = false;
};

// Empties the queue and sets its capacity. When n > 0 the slots become n empty strings;
// when n <= 0 the storage is left as it is and the queue accepts nothing.
void InitCodaStringhe(CodaStringhe& c, int n, CodaPiena politica = CodaPiena::Sovrascrive,
                      const QByteArray& nome = {});

// Puts `testo` (the empty string included) at the tail.
void MettiInCoda(CodaStringhe& c, const QByteArray& testo);

// Removes and returns the oldest string; the empty string when the queue is empty.
QByteArray PescaDaCoda(CodaStringhe& c);

// Free slots within the nominal capacity (negative while a growing queue is past it).
inline int PostiLiberi(const CodaStringhe& c) { return c.Capacita - c.NumVoci; }

} // namespace korb
