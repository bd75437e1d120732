// A second copy of the program in miniature: holds an account's lock until its standard input
// closes, so that tests can see a lock held by another live process, and one left behind by a
// process that was killed.
#include "model/account_lock.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    corvane::AccountLock lock;
    if (lock.acquire(argv[1]) != corvane::AccountLock::Result::Acquired)
        return 1;
    std::puts("locked");
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}
