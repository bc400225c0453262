#pragma once
// The device at the far end of a direct-link or panel-family line: it sits on the master
// side of a pseudo-terminal, sends records in the line framing and collects the commands the
// component writes.
#include "platform/TramaSeriale.h"

#include <QByteArray>
#include <QList>

namespace korb::test {

class PseudoTerminale;

class DispositivoLinkSeriale {
public:
    explicit DispositivoLinkSeriale(PseudoTerminale& filo) : filo_(filo) {}

    bool inviaRecord(const QByteArray& record);
    bool inviaGrezzo(const QByteArray& byte);
    // The data of the next `n` command frames, waiting up to `ms` for them; fewer when they
    // do not come. Frames handed out are not handed out again.
    QList<QByteArray> comandi(int n, int ms = 1000);

private:
    PseudoTerminale& filo_;
    LettoreTrameSeriali lettore_;
    QList<QByteArray> pronti_;
};

} // namespace korb::test
