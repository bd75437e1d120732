#pragma once

#include <array>

namespace corvane {

// The eight measured columns, in the order their widths are kept.
enum RegisterColumn {
    ColDescription,
    ColDebit,
    ColCredit,
    ColDate,
    ColBalance,
    ColClearedBalance,
    ColComments,
    ColTotals,
    kRegisterColumns
};

using ColumnWidths = std::array<int, kRegisterColumns>;

} // namespace corvane
