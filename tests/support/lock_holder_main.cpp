// A second copy of the program in miniature: holds an account's lock until its standard input
// closes, so that tests can see a lock held by another live process, and one left behind by a
// process that was killed. A line "save FILE" on its standard input saves the account as that
// copy would, with the bytes of FILE, and is answered "saved" (or "failed").
#include "model/account_lock.h"
#include "model/atomic_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    corvane::AccountLock lock;
    if (lock.acquire(argv[1]) != corvane::AccountLock::Result::Acquired)
        return 1;
    std::puts("locked");
    std::fflush(stdout);
    std::string line;
    char c;
    while (::read(0, &c, 1) > 0) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.starts_with("save ")) {
            std::ifstream in(line.substr(5), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            const bool ok = corvane::WriteFileAtomically(argv[1], bytes, {}).written;
            lock.saved(argv[1]);
            std::puts(ok ? "saved" : "failed");
            std::fflush(stdout);
        }
        line.clear();
    }
    return 0;
}
