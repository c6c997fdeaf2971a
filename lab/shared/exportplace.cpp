#include "lab/shared/exportplace.h"

#include "platform/audittext.h"
#include "platform/reporting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lab::exportplace {

namespace {

const QString kPrefix = QStringLiteral(".laboratory-export-");
const QString kSuffix = QStringLiteral(".partial");
constexpr int kDigits = 16;

// The most links followed from the name the user gave, as the system follows them.
constexpr int kMostLinks = 40;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

[[noreturn]] void refuse(const QString& named, const QString& why) {
    throw platform::ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(shownPath(named), why));
}

// Why a file cannot be written, for the system's reason `error`, with what the user can do.
QString reasonOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full. Free some space on it (or ask the system administrator to), then export "
                              "the report again.");
    case EACCES:
    case EPERM: return QStringLiteral("this user may not write in its folder. Choose another folder.");
    case EROFS: return QStringLiteral("its folder is on a disk that cannot be written to. Choose another folder.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("its folder does not exist. Choose another folder.");
    case ELOOP: return QStringLiteral("it is a link that leads round in a circle. Choose another name.");
    case ENAMETOOLONG: return QStringLiteral("its name or its path is longer than the system takes. Choose a shorter name.");
    default: return QStringLiteral("%1. Choose another name or folder.").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The file `path` names, its links followed (a link that names no file yet names the file to make).
QString followLinks(const QString& named) {
    QString path = QFileInfo(named).absoluteFilePath();
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(native(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (hops == kMostLinks) refuse(named, reasonOf(ELOOP));
        QByteArray to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(native(path).constData(), to.data(), size_t(to.size()));
        if (n < 0 || n >= to.size()) refuse(named, reasonOf(n < 0 ? errno : ENAMETOOLONG));
        to.truncate(n);
        const QString next = QFile::decodeName(to);
        path = QDir::isAbsolutePath(next) ? next : QFileInfo(path).absolutePath() + QLatin1Char('/') + next;
    }
}

struct Partial {
    QString path;
    int fd = -1;
    struct stat st {};
};

// A name of the partial files' form in `folder`, not yet taken as far as anyone knows.
QString partialNameIn(const QString& folder) {
    return folder + QLatin1Char('/') + kPrefix +
           QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), kDigits, 16, QLatin1Char('0')) + kSuffix;
}

// A new partial file in `folder`, locked, the user's alone; the system's error when none can be made.
Partial makePartial(const QString& folder, int* error) {
    for (int tries = 0; tries < 64; ++tries) {
        Partial p;
        p.path = partialNameIn(folder);
        p.fd = ::open(native(p.path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (p.fd < 0) {
            if (errno == EEXIST) continue;
            *error = errno;
            return {};
        }
        // Another program's clean-up may have found it between its making and its lock: it is then
        // that program's to remove, and another name is taken. A file system without such locks
        // holds it unlocked, and no clean-up removes a file it cannot lock there either.
        if (::flock(p.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(p.fd);
            continue;
        }
        struct stat named {};
        if (::fstat(p.fd, &p.st) != 0 || ::lstat(native(p.path).constData(), &named) != 0 || !sameFile(p.st, named)) {
            ::close(p.fd);
            continue;
        }
        ::fchmod(p.fd, 0600);
        return p;
    }
    *error = EEXIST;
    return {};
}

// Removes `path` when it still names the file `st` describes.
void removeIfSame(const QString& path, const struct stat& st) {
    struct stat now {};
    if (::lstat(native(path).constData(), &now) == 0 && sameFile(now, st)) ::unlink(native(path).constData());
}

}  // namespace

bool isPartialName(const QString& fileName) {
    if (fileName.size() != kPrefix.size() + kDigits + kSuffix.size()) return false;
    if (!fileName.startsWith(kPrefix) || !fileName.endsWith(kSuffix)) return false;
    for (const QChar c : fileName.mid(kPrefix.size(), kDigits))
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

int removeUnfinished(const QString& folder) {
    DIR* dir = ::opendir(native(folder).constData());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!isPartialName(name)) continue;
        const QString path = folder + QLatin1Char('/') + name;
        struct stat st {};
        if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        // Opened only to take its lock: an export that runs holds it, and keeps its file.
        const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && sameFile(held, st)) {
            struct stat now {};
            if (::lstat(native(path).constData(), &now) == 0 && sameFile(now, held) && ::unlink(native(path).constData()) == 0)
                ++removed;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

QString shownPath(const QString& path) {
    constexpr qsizetype kMost = 100, kHead = 36;
    const QString shown = QDir::toNativeSeparators(path);
    if (shown.size() <= kMost) return shown;
    const qsizetype head = platform::wholeCharactersWithin(shown, kHead);
    const qsizetype tail = platform::wholeCharactersFrom(shown, shown.size() - (kMost - kHead - 1));
    return shown.left(head) + QChar(0x2026) + shown.mid(tail);
}

PlacedExport::PlacedExport(const QString& path) : m_named(path) {
    m_target = followLinks(path);
    const QFileInfo target(m_target);
    const QString folder = target.absolutePath();
    const QString name = target.fileName();
    if (name.isEmpty()) refuse(path, QStringLiteral("it names a folder, not a file. Type a name for the file."));
    struct stat dir {};
    if (::stat(native(folder).constData(), &dir) != 0) refuse(path, reasonOf(errno));
    if (!S_ISDIR(dir.st_mode)) refuse(path, reasonOf(ENOTDIR));
    // Every name the folder's file system takes is written; a longer one is said before any work.
    const long nameMax = ::pathconf(native(folder).constData(), _PC_NAME_MAX);
    const qsizetype bytes = native(name).size();
    if (bytes > (nameMax > 0 ? nameMax : NAME_MAX))
        refuse(path, QStringLiteral("its name takes %1 bytes, and a name in its folder may take at most %2 (a letter "
                                    "outside plain English takes two or more). Choose a shorter name.")
                         .arg(bytes)
                         .arg(nameMax > 0 ? nameMax : NAME_MAX));
    if (native(m_target).size() >= PATH_MAX) refuse(path, reasonOf(ENAMETOOLONG));
    struct stat st {};
    if (::lstat(native(m_target).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) refuse(path, QStringLiteral("a folder has that name. Choose another name."));
        if (!S_ISREG(st.st_mode))
            refuse(path, QStringLiteral("that name is a device, a pipe or a socket, not a file. Choose another name."));
        // In a shared folder (the sticky bit, as /tmp) another user's file may not be replaced.
        const uid_t me = ::geteuid();
        if ((dir.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && dir.st_uid != me)
            refuse(path, QStringLiteral("it is another user's file in a shared folder. Choose another name."));
        m_earlier = true;
    }
    removeUnfinished(folder);
    int error = 0;
    Partial partial = makePartial(folder, &error);
    if (partial.fd < 0) refuse(path, reasonOf(error));
    m_partial = partial.path;
    m_fd = partial.fd;
    m_device = partial.st.st_dev;
    m_inode = partial.st.st_ino;
}

PlacedExport::~PlacedExport() {
    struct stat ours {};
    ours.st_dev = m_device;
    ours.st_ino = m_inode;
    if (!m_placed && m_fd >= 0) removeIfSame(m_partial, ours);
    if (m_keptFd >= 0) {
        // Once the export stands the earlier file's second name goes; one that could not be put back
        // stays (until the next export into the folder), rather than be lost at once.
        struct stat kept {};
        if (!m_restoreFailed && ::fstat(m_keptFd, &kept) == 0) removeIfSame(m_kept, kept);
        ::close(m_keptFd);
    }
    if (m_fd >= 0) ::close(m_fd);
}

// A second name of the earlier file, a partial file's (locked, so that no clean-up takes it while
// it is needed), by which it is put back when the export cannot stand; a copy where the file system
// gives no second names.
void PlacedExport::keepEarlier() {
    const QString folder = QFileInfo(m_target).absolutePath();
    struct stat earlier {};
    if (::lstat(native(m_target).constData(), &earlier) != 0) refuse(m_named, reasonOf(errno));
    for (int tries = 0; tries < 64; ++tries) {
        const QString name = partialNameIn(folder);
        if (::link(native(m_target).constData(), native(name).constData()) != 0) {
            if (errno == EEXIST) continue;
            break;
        }
        const int fd = ::open(native(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat held {};
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && sameFile(held, earlier)) {
            m_kept = name;
            m_keptFd = fd;
            return;
        }
        if (fd >= 0) ::close(fd);
        removeIfSame(name, earlier);
    }
    // A copy, then, in a partial file of its own.
    int error = 0;
    Partial copy = makePartial(folder, &error);
    if (copy.fd < 0) refuse(m_named, reasonOf(error));
    m_kept = copy.path;
    m_keptFd = copy.fd;
    const int from = ::open(native(m_target).constData(), O_RDONLY | O_CLOEXEC);
    if (from < 0) refuse(m_named, reasonOf(errno));
    QByteArray block(1 << 16, '\0');
    for (;;) {
        const ssize_t n = ::read(from, block.data(), size_t(block.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; done < n && !error;) {
            const ssize_t w = ::write(m_keptFd, block.constData() + done, size_t(n - done));
            if (w < 0 && errno != EINTR) error = errno;
            if (w > 0) done += w;
        }
        if (error) break;
    }
    ::close(from);
    if (!error && ::fsync(m_keptFd) != 0) error = errno;
    if (error) refuse(m_named, reasonOf(error));
}

void PlacedExport::place(const std::function<void()>& settle) {
    // What was written reaches the disk before it takes the name: a full disk that the writes did
    // not show shows here, and the earlier file stays.
    if (::fsync(m_fd) != 0) refuse(m_named, reasonOf(errno));
    struct stat st {};
    const bool earlier = ::lstat(native(m_target).constData(), &st) == 0;
    if (earlier && S_ISDIR(st.st_mode)) refuse(m_named, QStringLiteral("a folder has that name. Choose another name."));
    if (earlier) keepEarlier();
    if (::rename(native(m_partial).constData(), native(m_target).constData()) != 0) refuse(m_named, reasonOf(errno));
    m_placed = true;
    try {
        settle();
    } catch (...) {
        // The export does not stand: the earlier file takes its name back, or the name goes.
        if (earlier) {
            m_restoreFailed = ::rename(native(m_kept).constData(), native(m_target).constData()) != 0;
            if (!m_restoreFailed) {
                ::close(m_keptFd);
                m_keptFd = -1;
            }
        } else {
            struct stat ours {}, now {};
            ours.st_dev = m_device;
            ours.st_ino = m_inode;
            m_restoreFailed = ::lstat(native(m_target).constData(), &now) != 0 || !sameFile(now, ours) ||
                              ::unlink(native(m_target).constData()) != 0;
        }
        throw;
    }
}

}  // namespace lab::exportplace
