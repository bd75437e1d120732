#include "export/export_file.h"

#include "model/atomic_file.h"
#include "model/file_identity.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

// Whether the file at the resolved target holds an account: by its name, or by its first line
// (a plain or protected account, or an encrypted one).
bool HoldsAnAccount(const std::string& target) {
    if (target.size() >= 4 && target.compare(target.size() - 4, 4, ".cor") == 0)
        return true;
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char head[32] = {};
    struct stat info {};
    ssize_t n = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        n = ::read(fd, head, sizeof head);
    ::close(fd);
    const std::string_view first(head, n > 0 ? static_cast<std::size_t>(n) : 0);
    for (std::string_view word :
         {"corvane\r", "corvane\n", "corvanep\r", "corvanep\n", "age-encryption.org/v1\n"})
        if (first.starts_with(word))
            return true;
    return false;
}

} // namespace

ExportWrite WriteExportFile(const std::string& path, std::string_view bytes) {
    if (path.empty())
        return ExportWrite::Failed;
    // What the save will write: links followed, a dangling one to its target.
    const std::string target = CanonicalAccountPath(path);
    if (HoldsAnAccount(target))
        return ExportWrite::AccountFile;
    // The atomic save keeps the mode of the file it replaces, so a new file is first made,
    // empty, with the mode it is to keep.
    struct stat made {};
    bool placeholder = false;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        placeholder = ::fstat(fd, &made) == 0;
        ::close(fd);
    }
    if (WriteFileAtomically(target, bytes))
        return ExportWrite::Written;
    // Only the very empty file made above goes again.
    struct stat now {};
    if (placeholder && ::lstat(target.c_str(), &now) == 0 && now.st_ino == made.st_ino &&
        now.st_dev == made.st_dev && now.st_size == 0)
        ::unlink(target.c_str());
    return ExportWrite::Failed;
}

} // namespace corvane
