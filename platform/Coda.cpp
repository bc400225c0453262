/*
 * Hands out queued strings, oldest first.
 */
#include "platform/Coda.h"

namespace korb {

QByteArray Coda::Pesca() {
    // A queued empty string returns the same; Conta() beforehand distinguishes them.
    if (voci_.empty()) return {};
    QByteArray s = std::move(voci_.front());
    voci_.pop_front();
    return s;
}

} // namespace korb
