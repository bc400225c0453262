#include "tests/fuzz/Verifica.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace korb::fuzz {

namespace {
// Every target runs in UTC: no daylight-saving change makes a minute twice or not at all, and
// the C library reads no time-zone file for each time stamp of the log.
const bool Utc = [] {
    setenv("TZ", "UTC", 1);
    tzset();
    return true;
}();
} // namespace

void Violazione(const char* file, int riga, const char* condizione, QByteArrayView dettaglio) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n  %.*s\n", file, riga, condizione, int(dettaglio.size()),
                 dettaglio.data());
    std::fflush(stderr);
    std::abort();
}

QByteArray Esa(QByteArrayView b) { return b.toByteArray().toHex(' '); }

} // namespace korb::fuzz
