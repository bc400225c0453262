#pragma once
// What the simulated devices on a framed serial bus share: they sit on the master side of a
// pseudo-terminal, collect the frames the line writes (start code to end code, stray bytes
// between frames dropped), record each and answer it; an answer can be held back until
// released (a late answer), or raw bytes sent in its place.
#include "lines/CodiciFrame.h"

#include <QByteArray>
#include <QList>

namespace korb::test {

class PseudoTerminale;

class DispositivoBus {
public:
    DispositivoBus(PseudoTerminale& filo, CodiciFrame codici) : filo_(filo), codici_(codici) {}
    virtual ~DispositivoBus() = default;

    // Reads what the line wrote, waiting up to `ms` for a first complete frame, and answers
    // every complete frame. The number of frames read.
    int servi(int ms = 0);
    // Sends the answers held back, oldest first.
    void rilascia();
    bool inviaGrezzo(const QByteArray& byte);

    QList<QByteArray> ricevuti;   // every frame read, in order
    int risposte = 0;             // writes of answers (or of the bytes sent in their place)

protected:
    virtual void rispondi(const QByteArray& frame) = 0;
    // Writes an answer now and counts it.
    void scrivi(const QByteArray& risposta);
    // Holds an answer back until rilascia().
    void trattieni(const QByteArray& risposta) { trattenute_ << risposta; }

    PseudoTerminale& filo_;
    CodiciFrame codici_;

private:
    QByteArray acc_;
    bool inFrame_ = false;
    QList<QByteArray> trattenute_;
};

} // namespace korb::test
