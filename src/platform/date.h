#pragma once

namespace corvane {

// A calendar date as whole numbers, the year with all its digits: what the clock gives, what a
// statement or an entry's fields hold, what the graphs and the audit count and compare. Parts
// are not checked here: an account may hold 31 February. 0 in every part is "no date".
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;

    bool known() const { return year != 0; }
    auto operator<=>(const Date&) const = default;
};

} // namespace corvane
