// The tests hash passwords at libsodium's minimum cost, so that hundreds of log-ins take no time;
// the program always hashes at the interactive cost (nothing outside the tests lowers it).
#pragma once

#include "backends/components/passwords.h"

namespace support {

inline void useCheapPasswordHashes() { components::setHashCost(components::HashCost::Minimum); }

}  // namespace support
