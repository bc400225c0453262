#pragma once
// One workstation's end of the network links, for tests on loopback: its own settings (port
// offset), its shared link object with a workstation code, listeners bound to 127.0.0.1 only,
// a short time-out unit, and the link objects a test asks for.
#include "platform/Impostazioni.h"
#include "platform/LinkRete.h"

#include <QList>
#include <initializer_list>
#include <memory>
#include <vector>

namespace korb::test {

// An offset at which every given port can be bound on 127.0.0.1 right now (each at least
// 1024 with the offset), so that tests run side by side.
int ScostamentoLibero(const std::vector<int>& porte);

// Runs the event loop until `n` messages were read from `link` or `ms` passed; what came.
QList<QByteArray> RaccogliMessaggi(clsLinkRete& link, int n, int ms);
// Runs the event loop for `ms` and returns whatever was read from `link` meanwhile.
QList<QByteArray> RaccogliPer(clsLinkRete& link, int ms);

class EstremoRete {
public:
    EstremoRete(int codicePostazione, int scostamento, int unitaMs = 100);

    clsLinkRete& LinkRete() { return *condiviso_; }
    // A new link object of this workstation, owned by the end.
    clsLinkRete& nuovoLink();

private:
    Impostazioni impostazioni_;
    std::unique_ptr<clsLinkRete> condiviso_;
    std::vector<std::unique_ptr<clsLinkRete>> link_;
};

} // namespace korb::test
