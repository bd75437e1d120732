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
    // Written out rather than a defaulted operator<=>, which needs <compare>: clang requires the
    // header and Qt's moc cannot read it.
    bool operator==(const Date&) const = default;
    bool operator<(const Date& o) const {
        if (year != o.year)
            return year < o.year;
        return month != o.month ? month < o.month : day < o.day;
    }
    bool operator>(const Date& o) const { return o < *this; }
    bool operator<=(const Date& o) const { return !(o < *this); }
    bool operator>=(const Date& o) const { return !(*this < o); }
};

} // namespace corvane
