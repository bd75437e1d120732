#include "export/export_file.h"

#include "model/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

bool WriteExportFile(const std::string& path, std::string_view bytes) {
    if (path.empty())
        return false;
    // The atomic save keeps the mode of the file it replaces, so a new file is first made,
    // empty, with the mode it is to keep. A link is followed, as the save follows it.
    char resolved[PATH_MAX];
    const std::string target = ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    struct stat made {};
    bool placeholder = false;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        placeholder = ::fstat(fd, &made) == 0;
        ::close(fd);
    }
    if (WriteFileAtomically(target, bytes))
        return true;
    // Only the very empty file made above goes again.
    struct stat now {};
    if (placeholder && ::lstat(target.c_str(), &now) == 0 && now.st_ino == made.st_ino &&
        now.st_dev == made.st_dev && now.st_size == 0)
        ::unlink(target.c_str());
    return false;
}

} // namespace corvane
