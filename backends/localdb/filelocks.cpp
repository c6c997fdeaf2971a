#include "backends/localdb/filelocks.h"

#include <QByteArray>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace localdb {

namespace {

// The whole of a proc file, read with plain system calls (a proc file has no size to read up to).
std::optional<QByteArray> readProcFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    QByteArray text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, qsizetype(n));
    }
    ::close(fd);
    return text;
}

// The process's descriptors of the file `wanted` names, found by their device and inode.
std::optional<std::vector<int>> descriptorsOf(const struct stat& wanted) {
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return std::nullopt;
    const int own = ::dirfd(dir);
    std::vector<int> found;
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == own) continue;
        struct stat st {};
        // fstat() asks about the descriptor already open; nothing is opened.
        if (::fstat(int(fd), &st) != 0) continue;
        if (st.st_dev == wanted.st_dev && st.st_ino == wanted.st_ino) found.push_back(int(fd));
    }
    ::closedir(dir);
    return found;
}

}  // namespace

std::optional<bool> processHoldsLock(const QString& file) {
    struct stat st {};
    // stat() reads the directory entry; it never opens the file (which would itself drop the locks).
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return std::nullopt;
    const std::optional<std::vector<int>> fds = descriptorsOf(st);
    if (!fds) return std::nullopt;
    bool told = fds->empty();  // no descriptor of the file: no lock on it either
    for (int fd : *fds) {
        // "lock:\t1: POSIX  ADVISORY  READ 11473 fe:00:10952859 1073741826 1073742335": a lock this
        // process holds on the file through that descriptor (a request still waiting is not listed).
        const std::optional<QByteArray> info = readProcFile("/proc/self/fdinfo/" + QByteArray::number(fd));
        if (!info) continue;  // closed meanwhile
        told = true;
        if (info->startsWith("lock:") || info->contains("\nlock:")) return true;
    }
    if (!told) return std::nullopt;
    return false;
}

}  // namespace localdb
