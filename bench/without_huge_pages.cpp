// Runs a program with transparent huge pages turned off for it and its children, whatever
// the kernel's setting and any advice the program gives:
//   without_huge_pages PROGRAM [ARGUMENTS...]
// so that the same build can be timed with and without them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: without_huge_pages PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    if (::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
        std::fprintf(stderr, "without_huge_pages: %s\n", std::strerror(errno));
        return 1;
    }
    ::execvp(argv[1], argv + 1);
    std::fprintf(stderr, "without_huge_pages: %s: %s\n", argv[1], std::strerror(errno));
    return 127;
}
