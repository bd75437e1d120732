#pragma once

#include "model/dll.h"
#include "model/entry.h"

#include <cstdint>

namespace corvane::bench {

// Fills the list with a realistic register: monthly pay and rent, numbered checks to a few
// dozen payees, card and ATM spending several times a week, a little interest, mostly
// cleared except the last weeks. Entries run in date order from January 1990.
void MakeSyntheticAccount(DLL<Entry>& entries, std::int32_t count, std::uint32_t seed = 1);

// One synthetic account of count entries in date order, made at the first call for that count
// and shared by every later one (the benchmarks only read it).
DLL<Entry>& SharedAccount(std::int64_t count);

} // namespace corvane::bench
