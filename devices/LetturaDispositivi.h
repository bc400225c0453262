#pragma once
// Reading one row of a device store's table (Relay.MDB, ...): the common row reading, its
// faults logged with the device file's name.
#include "base/LetturaRiga.h"

namespace korb {

class LetturaDispositivi : public LetturaRiga {
public:
    using LetturaRiga::LetturaRiga;
};

} // namespace korb
