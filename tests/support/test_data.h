/*
 * Builds and moves test data. It makes entries from field texts, the sample register, random
 * entries for randomized cases, and source rows that turn a failing case back into a table case.
 * It also copies between DLL lists and vectors, reads and writes whole files, and makes temporary
 * folders that are removed on destruction. The random helpers take the caller's generator, so a
 * generator seeded the same way gives the same sequence of draws.
 */
#pragma once

#include "model/dll.h"
#include "model/entry.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace corvane::test {

inline Entry MakeEntry(std::int32_t type, std::string_view checkNumber, std::string_view month,
                       std::string_view day, std::string_view year, std::string_view comment,
                       std::string_view amount, int cleared = 0) {
    // Every field except type and cleared is given as text; cleared defaults to 0.
    Entry e;
    e.type = type;
    e.checkNumber = checkNumber;
    e.month = month;
    e.day = day;
    e.year = year;
    e.comment = comment;
    e.amount = amount;
    e.cleared = cleared;
    return e;
}

// The entries of the golden files accounts/plain.cor and accounts/protected.cor.
inline std::vector<Entry> SampleEntries() {
    return {
        MakeEntry(Check, "1043", "6", "3", "1996", "Rent June", "1234", 1),
        MakeEntry(Deposit, "", "6", "5", "1996", "", "50000"),
        MakeEntry(ATMWithdrawal, "", "7", "1", "1996", "ATM on Main St", "2000"),
        MakeEntry(Unknown, "1044", "12", "31", "1999", "Mixed", "700", 1),
    };
}

// An entry of any type (a code outside the types too) with fields a damaged or hand-edited
// file may hold: amounts with signs, letters or leading zeros, comments with a tab or wide
// letters, a one-digit year.
inline Entry RandomRegisterEntry(std::mt19937& rng) {
    const std::int32_t types[] = {Check,    ATMWithdrawal, AutomaticWithdrawal, OtherDebit, Deposit,
                                  Interest, OtherIncrease, DebitCard,           Unknown,    3};
    const char* amounts[] = {"0", "5", "50", "500", "-7", "-", "00012", "99999999", "1x2"};
    const char* comments[] = {"", "Rent", "rent", "Groceries and more", "W", "iiii", "a\tb"};
    // Each pick is rng() modulo the list's size, so every listed value can come up. Month 0..12
    // and day 0..31 include 0, which is no calendar month or day.
    Entry e = MakeEntry(types[rng() % std::size(types)], std::to_string(rng() % 100000),
                        std::to_string(rng() % 13), std::to_string(rng() % 32),
                        rng() % 5 ? std::to_string(1990 + rng() % 40) : "7",
                        comments[rng() % std::size(comments)], amounts[rng() % std::size(amounts)],
                        static_cast<int>(rng() % 2));
    // One entry in three gets a plain amount of 0..1999999 in place of the picked text.
    if (rng() % 3 == 0)
        e.amount = std::to_string(rng() % 2000000);
    return e;
}

// The entries of a failing randomized case as MakeEntry rows, ready to become a case of a
// table (control characters, quotes and backslashes as octal escapes).
inline std::string AsMakeEntryRows(const std::vector<Entry>& entries) {
    auto quoted = [](std::string_view text) {
        std::string q = "\"";
        for (char c : text) {
            // The cast to unsigned char lets bytes of wide letters (0x80 and up) pass unchanged.
            // As plain signed chars they would be negative and get escaped.
            if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') {
                char escape[8];
                // The escape always has three octal digits: a tab (9) becomes \011 and a quote
                // \042. That way a digit after the escape can't be read as part of it.
                std::snprintf(escape, sizeof escape, "\\%03o",
                              static_cast<unsigned>(static_cast<unsigned char>(c)));
                q += escape;
            } else {
                q += c;
            }
        }
        return q + "\"";
    };
    std::string rows;
    // Each row is indented four spaces and ends with "),\n", ready to paste between braces. The
    // type prints as its number.
    for (const Entry& e : entries)
        rows += "    MakeEntry(" + std::to_string(e.type) + ", " + quoted(e.checkNumber.view()) +
                ", " + quoted(e.month.view()) + ", " + quoted(e.day.view()) + ", " +
                quoted(e.year.view()) + ", " + quoted(e.comment.view()) + ", " +
                quoted(e.amount.view()) + ", " + std::to_string(e.cleared) + "),\n";
    return rows;
}
inline std::string AsMakeEntryRows(const DLL<Entry>& entries) {
    std::vector<Entry> all;
    // Copies in forEach's order, then formats through the vector overload.
    entries.forEach([&all](const Entry& e) { all.push_back(e); });
    return AsMakeEntryRows(all);
}

template <typename T> std::vector<T> ToVector(DLL<T>& list) {
    std::vector<T> out;
    // Positions are 1-based and run up to count() inclusive.
    for (std::int32_t p = 1; p <= list.count(); ++p)
        out.push_back(list.Get(p));
    return out;
}

template <typename T> void Fill(DLL<T>& list, const std::vector<T>& items) {
    list.clear();
    for (const T& item : items)
        list.Insert(list.count(), item);
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened gives an empty string, because the iterators meet at once.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // trunc drops any earlier contents; binary writes the bytes exactly as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::filesystem::path DataFile(const std::string& name) {
    return std::filesystem::path(CORVANE_TEST_DATA) / name;
}

// A fresh, empty folder under the system's temporary folder, removed when it goes.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // Two random_device numbers in the name make it unlikely that two runs share a folder.
        m_path = std::filesystem::temp_directory_path() /
                 ("corvane-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        // Owner permissions are added back first, so remove_all can still delete a folder a test
        // made read-only. Errors go to ec, so the destructor never throws.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    // Copying is deleted so that only one object removes the folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace corvane::test
