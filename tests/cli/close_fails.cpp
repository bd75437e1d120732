// Preloaded into corvane-cli by a test: every close() of a save's temporary file fails with
// EIO after closing it, as a network file system may report a lost write only there.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" int close(int fd) {
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    const long result = syscall(SYS_close, fd);
    if (n > 0) {
        target[n] = '\0';
        if (strstr(target, "/.corvane-save-")) {
            errno = EIO;
            return -1;
        }
    }
    return static_cast<int>(result);
}
