#pragma once
// Equality of 1-based tables, so that the records holding them compare member by member.
#include "base/TabellaUno.h"

#include <algorithm>

namespace korb {

// Two tables are equal when they hold equal entries in the same order.
template <class T>
bool operator==(const TabellaUno<T>& a, const TabellaUno<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace korb
