/*
 * Writes a synthetic account of ENTRIES entries, made from SEED (1 by default) and sorted by date,
 * to PATH with a starting balance of 125000; it exits 2 on bad arguments and 1 when the file
 * cannot be written.
 */
#include "model/account_file.h"
#include "model/sort.h"
#include "synthetic_account.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_account ENTRIES PATH [SEED]\n");
        return 2;
    }
    // strtol gives 0 for text that is no number, so such an argument makes an empty account.
    long count = std::strtol(argv[1], nullptr, 10);
    if (count < 0 || count > 50'000'000) {
        std::fprintf(stderr, "make_account: ENTRIES must be 0 to 50000000\n");
        return 2;
    }
    unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1;
    corvane::DLL<corvane::Entry> entries;
    corvane::bench::MakeSyntheticAccount(entries, static_cast<std::int32_t>(count), seed);
    corvane::SortTheEntries(entries, corvane::SortChronological);
    if (!corvane::WriteAccountFile(argv[2], entries, 125000, "", 0)) {
        std::fprintf(stderr, "make_account: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
