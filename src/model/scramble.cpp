/*
 * Scrambles and unscrambles the lines of protected account files with a compile-time substitution
 * table and a swap between a line's two halves. Both steps are their own inverses, so unscrambling
 * applies the same two steps. The private unscramble does the shared decoding and checking for
 * both public readers.
 */
#include "model/scramble.h"

#include "model/money.h"

#include <array>
#include <utility>

namespace corvane {

namespace {

// Every protected file ever written depends on this pairing: never change it.
constexpr std::string_view kPaired =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789()./";
constexpr std::string_view kFixed = "$*\\"; // their own partners

// Every byte starts as its own partner, then each character in the first half of kPaired is paired
// with the one at the same position in the second half, both ways. Applying the table twice gives
// the byte back.
constexpr std::array<char, 256> buildPairing() {
    std::array<char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<char>(i);
    constexpr std::size_t half = kPaired.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
        auto a = static_cast<unsigned char>(kPaired[i]);
        auto b = static_cast<unsigned char>(kPaired[i + half]);
        table[a] = static_cast<char>(b);
        table[b] = static_cast<char>(a);
    }
    return table;
}

constexpr std::array<char, 256> kPairing = buildPairing();
static_assert(kPaired.size() + kFixed.size() == 69 && kPaired.size() % 2 == 0);

void substitute(std::string& s) {
    for (char& c : s)
        c = SubstituteChar(c);
}

void swapHalves(std::string& s) {
    const std::size_t n = s.size();
    const std::size_t h = n / 2;
    // For 80 characters h is 40, and positions 0, 2, ... 38 swap with 40, 42, ... 78; the pairs
    // never overlap, so a second pass undoes the first.
    for (std::size_t i = 0; n > 0 && h + i < n - 1; i += 2)
        std::swap(s[i], s[h + i]);
}

} // namespace

char SubstituteChar(char c) {
    return kPairing[static_cast<unsigned char>(c)];
}

std::string ScrambleLine(std::string_view text, std::minstd_rand& pad) {
    // For "abc" the line is "3 abc" followed by 75 pad characters, while a text long enough to
    // reach 80 gets no padding.
    std::string s = std::to_string(text.size()) + " " + std::string(text);
    while (s.size() < 80)
        s += static_cast<char>('A' + pad() % 57);
    swapHalves(s);
    substitute(s);
    return s;
}

std::string ScrambleLine(std::string_view text) {
    // Each thread keeps its own generator, seeded once from std::random_device.
    static thread_local std::minstd_rand pad{std::random_device{}()};
    return ScrambleLine(text, pad);
}

namespace {

// The unswapped, unsubstituted line, its text and whether the text is whole.
bool unscramble(std::string_view text, std::string& s, std::string_view& out) {
    s.assign(text);
    substitute(s);
    swapHalves(s);
    out = {};
    std::size_t space = s.find(' ');
    if (space == std::string::npos || space == 0 || space > 10)
        return false;
    std::string_view digits = std::string_view(s).substr(0, space);
    for (char c : digits)
        if (c < '0' || c > '9')
            return false;
    std::int64_t length = ParseLong(digits);
    std::string_view rest = std::string_view(s).substr(space + 1);
    out = rest.substr(0, static_cast<std::size_t>(length));
    // out is set before this test, so a line whose length promises more than it holds still yields
    // the characters present.
    if (static_cast<std::uint64_t>(length) > rest.size())
        return false;
    // An unpadded line may be longer than 80, but a padded one must be exactly 80.
    return static_cast<std::uint64_t>(length) == rest.size() ? s.size() >= 80 : s.size() == 80;
}

} // namespace

std::string UnscrambleLine(std::string_view text) {
    std::string s;
    std::string_view out;
    unscramble(text, s, out);
    return std::string(out);
}

bool UnscrambleWholeLine(std::string_view text, std::string& out) {
    std::string s;
    std::string_view view;
    bool whole = unscramble(text, s, view);
    out.assign(view);
    return whole;
}

} // namespace corvane
