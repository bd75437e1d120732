#pragma once

#include "graph/graph_series.h"

#include <string>
#include <vector>

namespace corvane {

// One slice of a pie: the type summed (debits and credits pies), the payee for the payee pie,
// and the sum in cents.
struct PieStruct {
    std::int32_t key = 0;
    FixedText<31> label;
    Cents amount = 0;
};

// Payee slices beyond this many are folded into the last one.
inline constexpr std::size_t kMostSlices = 16;

// The slices of a pie graph (DebitsPie, CreditsPie or PayeePie) over the entries in range.
std::vector<PieStruct> BuildPie(int kind, DLL<Entry>& entries, const DateRange& range);

} // namespace corvane
