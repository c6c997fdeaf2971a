#include "backends/localdb/filelocks.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace localdb {

namespace {

// The whole of /proc/locks, read with plain system calls (a proc file has no size to read up to).
std::optional<QByteArray> readLockList() {
    const int fd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    QByteArray text;
    char buffer[16384];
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

}  // namespace

std::optional<bool> processHoldsLock(const QString& file) {
    struct stat st {};
    // stat() reads the directory entry; it never opens the file (which would itself drop the locks).
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return std::nullopt;
    const std::optional<QByteArray> list = readLockList();
    if (!list) return std::nullopt;
    // "1: POSIX  ADVISORY  READ 11473 fe:00:10952859 1073741826 1073742335" (a blocked request is
    // listed as "1: -> POSIX ..." and is not a lock held).
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    const QByteArray device(wanted);
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    for (const QByteArray& line : list->split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 6 || f.at(1) == "->" || f.at(1) != "POSIX") continue;
        if (f.at(4) == pid && f.at(5) == device) return true;
    }
    return false;
}

}  // namespace localdb
