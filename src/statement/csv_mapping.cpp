/*
 * Turns a delimiter character into the name shown to the user. Any character other than the four
 * named ones reads as "Other".
 */
#include "statement/csv_mapping.h"

namespace corvane {

const char* DelimiterName(char delimiter) {
    switch (delimiter) {
    case ',':
        return "Comma";
    case ';':
        return "Semicolon";
    case '\t':
        return "Tab";
    case '|':
        return "Vertical bar";
    default:
        return "Other";
    }
}

} // namespace corvane
