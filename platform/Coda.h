#pragma once
// The string queue: first in, first out, of byte strings (acknowledgements waiting, analog
// values, received workstation messages, lines to print, events to forward, exclusions).
// Unlike the bounded line queues it never drops an entry: it holds whatever is added until
// it is taken out, so a dead printer or a busy window only makes it longer.
#include <QByteArray>
#include <deque>

namespace korb {

class Coda {
public:
    // Appends `s` after every string already queued (the empty string included).
    void Aggiungi(const QByteArray& s) { voci_.push_back(s); }

    // Removes and returns the oldest string; the empty string when the queue is empty.
    QByteArray Pesca();

    // Number of strings queued. Wider than 16 bits, so a long queue never reads as empty.
    int Conta() const { return int(voci_.size()); }

private:
    std::deque<QByteArray> voci_;
};

} // namespace korb
