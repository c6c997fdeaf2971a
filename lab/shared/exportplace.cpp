#include "lab/shared/exportplace.h"

#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/audittext.h"
#include "platform/database.h"
#include "platform/reporting.h"
#include "platform/settings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lab::exportplace {

namespace {

const QString kPrefix = QStringLiteral(".laboratory-export-");
const QString kPartial = QStringLiteral(".partial");
// The second name of an earlier file, and the record of its placing, as an earlier version of the
// program left them (see keepWhatStoppedPlacingsLeft).
const QString kEarlier = QStringLiteral(".earlier");
const QString kRecord = QStringLiteral(".placing");
constexpr int kDigits = 16;

// The most links followed from the name the user gave, as the system follows them.
constexpr int kMostLinks = 40;

PlacingStepHook& stepHook() {
    static PlacingStepHook hook;
    return hook;
}

void stepDone(PlacingStep step) {
    if (stepHook()) stepHook()(step);
}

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

bool isFolder(const QString& path) {
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether the link `st` in the folder `folder` may be followed. In a shared folder (the sticky bit,
// as /tmp) anyone may make a link under any name, so a link there is followed only when this user
// or the folder's owner made it, as the system itself follows links; otherwise another user could
// lead the export onto a file of this user's choosing (his own documents) by a name he expects to
// be new. The program follows the link itself, so the system's own protection does not apply.
bool mayFollow(const QString& folder, const struct stat& link) {
    struct stat dir {};
    if (::stat(native(folder).constData(), &dir) != 0 || !(dir.st_mode & S_ISVTX)) return true;
    return link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

// The file `path` names, its links followed (a link that names no file yet names the file to make).
QString followLinks(const QString& named) {
    QString path = QFileInfo(named).absoluteFilePath();
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(native(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (hops == kMostLinks) refuse(named, reasonOf(ELOOP));
        if (!mayFollow(QFileInfo(path).absolutePath(), st))
            refuse(named, hops == 0 ? QStringLiteral("it is a link that another user made in a shared folder, and such a link "
                                                     "is not followed. Choose another name.")
                                    : QStringLiteral("it leads through %1, a link that another user made in a shared folder, "
                                                     "and such a link is not followed. Choose another name.")
                                          .arg(shownPath(path)));
        QByteArray to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(native(path).constData(), to.data(), size_t(to.size()));
        if (n < 0 || n >= to.size()) refuse(named, reasonOf(n < 0 ? errno : ENAMETOOLONG));
        to.truncate(n);
        const QString next = QFile::decodeName(to);
        path = QDir::isAbsolutePath(next) ? next : QFileInfo(path).absolutePath() + QLatin1Char('/') + next;
    }
}

// The digits of `fileName` when it is of the program's form with `suffix`; empty otherwise.
QString idOf(const QString& fileName, const QString& suffix) {
    if (fileName.size() != kPrefix.size() + kDigits + suffix.size()) return {};
    if (!fileName.startsWith(kPrefix) || !fileName.endsWith(suffix)) return {};
    const QString id = fileName.mid(kPrefix.size(), kDigits);
    for (const QChar c : id)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return {};
    return id;
}

QString nameIn(const QString& folder, const QString& id, const QString& suffix) {
    return folder + QLatin1Char('/') + kPrefix + id + suffix;
}

// The names of the program's form with `suffix` in `folder` (read whole first: settling one changes
// the folder).
QStringList namesIn(const QString& folder, const QString& suffix) {
    QStringList names;
    DIR* dir = ::opendir(native(folder).constData());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!idOf(name, suffix).isEmpty()) names << name;
    }
    ::closedir(dir);
    return names;
}

// Whether `path` is a regular file of this user's, opened (`fd`, not following a link) and locked
// here; false, with nothing held, when it is not or another holds its lock.
bool openOwnLocked(const QString& path, int* fd, struct stat* held) {
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    *fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (*fd < 0) return false;
    if (::flock(*fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(*fd, held) == 0 && sameFile(*held, st)) return true;
    ::close(*fd);
    *fd = -1;
    return false;
}

struct Partial {
    QString path, id;
    int fd = -1;
    struct stat st {};
};

QString newId() { return QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), kDigits, 16, QLatin1Char('0')); }

// A new partial file in `folder`, locked, the user's alone; the system's error when none can be made.
Partial makePartial(const QString& folder, int* error) {
    for (int tries = 0; tries < 64; ++tries) {
        Partial p;
        p.id = newId();
        p.path = nameIn(folder, p.id, kPartial);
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
        // The digits name the placing's record and the earlier file's second name too: none of those
        // may be left from before.
        if (QFileInfo::exists(nameIn(folder, p.id, kRecord)) || QFileInfo::exists(nameIn(folder, p.id, kEarlier))) {
            ::unlink(native(p.path).constData());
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

// ---- what an earlier version's stopped placings left ----

// Where the earlier version listed the folders with a placing begun and not yet settled, in the
// user's settings.
const QString kApplication = QStringLiteral("LABORATORY");
const QString kSection = QStringLiteral("Exports");
const QString kPlacings = QStringLiteral("Placings");

// A record was a line of JSON of a few hundred bytes: a longer file is not read as one.
constexpr qint64 kMostRecord = 64 * 1024;

QStringList listedFolders() {
    QJsonArray array;
    try {
        array = QJsonDocument::fromJson(platform::registry().getSetting(kApplication, kSection, kPlacings).toUtf8()).array();
    } catch (const std::exception& e) {
        qDebug() << "The folders of the exports stopped part-way could not be read:" << e.what();
    }
    QStringList folders;
    for (const QJsonValue& v : array)
        if (!v.toString().isEmpty()) folders << v.toString();
    return folders;
}

void keepListed(const QStringList& folders) {
    try {
        if (folders.isEmpty()) platform::registry().deleteSetting(kApplication, kSection, kPlacings);
        else
            platform::registry().saveSetting(kApplication, kSection, kPlacings,
                                             QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(folders)).toJson(QJsonDocument::Compact)));
    } catch (const std::exception& e) {
        qDebug() << "The folders of the exports stopped part-way could not be kept:" << e.what();
    }
}

// The name of the file a record was for, read from at most kMostRecord bytes of it; empty when the
// record does not say (cut short, not of its form).
QString recordedName(int fd) {
    QByteArray text;
    QByteArray block(4096, '\0');
    while (text.size() <= kMostRecord) {
        const ssize_t n = ::read(fd, block.data(), size_t(block.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(block.constData(), n);
    }
    if (text.size() > kMostRecord) return {};
    const QString name = QFile::decodeName(
        QByteArray::fromBase64(QJsonDocument::fromJson(text).object().value(QStringLiteral("target")).toString().toLatin1()));
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String("..")) return {};
    return name;
}

// A free name beside `target` (its folder, `name`) that says what the file is: "<name> (earlier).pdf",
// "<name> (earlier 2).pdf", …; within the bytes a name may take there. Taken by a rename that
// replaces nothing.
bool renameToReadable(const QString& from, const QString& folder, const QString& name, QString* to) {
    // Where the record did not say whose earlier file it is, the name says what it is.
    const bool known = !name.isEmpty();
    const QFileInfo info(known ? name : QStringLiteral("earlier file of a stopped export"));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const long most = ::pathconf(native(folder).constData(), _PC_NAME_MAX);
    for (int n = 1; n < 100; ++n) {
        const QString mark = known ? (n == 1 ? QStringLiteral(" (earlier)") : QStringLiteral(" (earlier %1)").arg(n))
                                   : (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n));
        while (!base.isEmpty() && native(base + mark + suffix).size() > (most > 0 ? most : NAME_MAX)) base.chop(1);
        *to = folder + QLatin1Char('/') + base + mark + suffix;
        if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(*to).constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST) continue;
        // A file system that cannot refuse to replace: a second name, which fails on a name taken.
        if (errno != EINVAL && errno != ENOSYS) return false;
        if (::link(native(from).constData(), native(*to).constData()) == 0) {
            ::unlink(native(from).constData());
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// Keeps what the stopped placing `id` of `folder` left; the sentence the user is told, or empty.
QString keepLeft(const QString& folder, const QString& id, const QString& name) {
    const QString kept = nameIn(folder, id, kEarlier);
    struct stat earlier {};
    if (::lstat(native(kept).constData(), &earlier) != 0) return {};
    // Only a regular file of this user's: any other is left where it is, as it is.
    if (!S_ISREG(earlier.st_mode) || earlier.st_uid != ::geteuid()) return {};
    struct stat atName {};
    const QString target = name.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
    if (!target.isEmpty() && ::lstat(native(target).constData(), &atName) == 0 && sameFile(atName, earlier)) {
        // A second name of the very file at the name: taking it away loses nothing.
        ::unlink(native(kept).constData());
        return {};
    }
    QString readable;
    if (!renameToReadable(kept, folder, name, &readable)) {
        qDebug() << "The earlier file of a stopped export could not be given a readable name:" << kept << std::strerror(errno);
        return QStringLiteral("%1 is kept under the name %2.").arg(target.isEmpty() ? QStringLiteral("The earlier file") : shownPath(target), shownPath(kept));
    }
    return target.isEmpty() ? QStringLiteral("The earlier file is kept as %1.").arg(shownPath(readable))
                            : QStringLiteral("%1 stands as it is, and the file that stood there before is kept as %2.")
                                  .arg(shownPath(target), shownPath(readable));
}

// Keeps what the stopped placings of `folder` left; false when one still runs (its record is held).
bool keepLeftIn(const QString& folder, QStringList* said) {
    bool running = false;
    QSet<QString> named;
    for (const QString& file : namesIn(folder, kRecord)) {
        const QString path = folder + QLatin1Char('/') + file;
        int fd = -1;
        struct stat held {};
        if (!openOwnLocked(path, &fd, &held)) {
            struct stat st {};
            running = running || (::lstat(native(path).constData(), &st) == 0 && st.st_uid == ::geteuid());
            continue;
        }
        const QString id = idOf(file, kRecord);
        named.insert(id);
        const QString sentence = keepLeft(folder, id, recordedName(fd));
        if (!sentence.isEmpty()) *said << sentence;
        removeIfSame(path, held);
        ::close(fd);
    }
    // An earlier file whose record is gone (or was never written whole).
    for (const QString& file : namesIn(folder, kEarlier)) {
        const QString id = idOf(file, kEarlier);
        if (named.contains(id) || QFileInfo::exists(nameIn(folder, id, kRecord))) continue;
        const QString sentence = keepLeft(folder, id, {});
        if (!sentence.isEmpty()) *said << sentence;
    }
    return !running;
}

}  // namespace

QString keepWhatStoppedPlacingsLeft() {
    QStringList said;
    try {
        const QStringList folders = listedFolders();
        if (folders.isEmpty()) return {};
        QStringList waiting;
        for (const QString& folder : folders)
            if (!keepLeftIn(folder, &said)) waiting << folder;
        keepListed(waiting);
    } catch (const std::exception& e) {
        qDebug() << "What the exports stopped part-way left could not be kept:" << e.what();
    }
    if (said.isEmpty()) return {};
    return QStringLiteral("An earlier run of the program was stopped while it put an export in place, so it cannot be told "
                          "which file is the one to keep, and both are kept: ") +
           said.join(QLatin1Char(' ')) + QStringLiteral(" Remove the one you do not need.");
}

void setPlacingStepHook(PlacingStepHook hook) { stepHook() = std::move(hook); }

bool isPartialName(const QString& fileName) { return !idOf(fileName, kPartial).isEmpty(); }

int removeUnfinished(const QString& folder) {
    int removed = 0;
    for (const QString& name : namesIn(folder, kPartial)) {
        const QString path = folder + QLatin1Char('/') + name;
        // Opened only to take its lock: an export that runs holds it, and keeps its file.
        int fd = -1;
        struct stat held {};
        if (!openOwnLocked(path, &fd, &held)) continue;
        struct stat now {};
        if (::lstat(native(path).constData(), &now) == 0 && sameFile(now, held) && ::unlink(native(path).constData()) == 0)
            ++removed;
        ::close(fd);
    }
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
    // Reached through a link: what is said of its folder is said of the folder of the file it names.
    const bool linked = m_target != QFileInfo(path).absoluteFilePath();
    const QFileInfo target(m_target);
    const QString folder = target.absolutePath();
    const QString name = target.fileName();
    if (name.isEmpty()) refuse(path, QStringLiteral("it names a folder, not a file. Type a name for the file."));
    struct stat dir {};
    if (::stat(native(folder).constData(), &dir) != 0) {
        const int error = errno;
        if (linked && (error == ENOENT || error == ENOTDIR))
            refuse(path, QStringLiteral("it is a link to %1, whose folder does not exist. Choose another name.").arg(shownPath(m_target)));
        refuse(path, reasonOf(error));
    }
    if (!S_ISDIR(dir.st_mode)) {
        if (linked)
            refuse(path, QStringLiteral("it is a link to %1, whose folder does not exist. Choose another name.").arg(shownPath(m_target)));
        refuse(path, reasonOf(ENOTDIR));
    }
    // Every name the folder's file system takes is written; a longer one is said before any work.
    const long nameMax = ::pathconf(native(folder).constData(), _PC_NAME_MAX);
    const qsizetype bytes = native(name).size();
    if (bytes > (nameMax > 0 ? nameMax : NAME_MAX))
        refuse(path, QStringLiteral("its name takes %1 bytes, and a name in its folder may take at most %2 (a letter "
                                    "outside plain English takes two or more). Choose a shorter name.")
                         .arg(bytes)
                         .arg(nameMax > 0 ? nameMax : NAME_MAX));
    if (native(m_target).size() >= PATH_MAX) refuse(path, reasonOf(ENAMETOOLONG));
    removeUnfinished(folder);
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
    int error = 0;
    Partial partial = makePartial(folder, &error);
    if (partial.fd < 0) {
        // A folder that is there but where no file can be made (one of the system's, as /proc): said
        // as such, not as a folder that is missing.
        if ((error == ENOENT || error == ENOTDIR) && isFolder(folder))
            refuse(path, linked ? QStringLiteral("it is a link to %1, whose folder takes no files. Choose another name.").arg(shownPath(m_target))
                                : QStringLiteral("its folder takes no files. Choose another folder."));
        refuse(path, reasonOf(error));
    }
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
    if (m_fd >= 0) ::close(m_fd);
}

void PlacedExport::placeWithLine(const QString& employee, const QString& remark) {
    const std::shared_ptr<platform::Connection> connection = G().gcnnMain;
    if (!connection) throw platform::ReportError(QStringLiteral("There is no database connection."));
    // What was written reaches the disk before its line is written: a full disk that the writes did
    // not show shows here, before anything says the export was done.
    if (::fsync(m_fd) != 0) refuse(m_named, reasonOf(errno));
    stepDone(PlacingStep::Written);
    connection->beginTrans();
    try {
        modGlobal::WriteAuditLine(*connection, employee, remark);
        connection->commitTrans();
    } catch (...) {
        // A commit that failed has ended the transaction itself.
        if (connection->inTransaction()) {
            try {
                connection->rollbackTrans();
            } catch (...) {
                // The connection says what became of it at its next command.
            }
        }
        throw;
    }
    m_lineStands = true;
    stepDone(PlacingStep::LineCommitted);
    // One rename: the name holds the earlier file or the export, never neither and never half of one.
    struct stat st {};
    if (::lstat(native(m_target).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        refuse(m_named, QStringLiteral("a folder has that name now. Choose another name."));
    if (::rename(native(m_partial).constData(), native(m_target).constData()) != 0) refuse(m_named, reasonOf(errno));
    m_placed = true;
    // The rename itself reaches the disk too, so that a machine gone down keeps what the line says.
    const int folder = ::open(native(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    stepDone(PlacingStep::Placed);
}

}  // namespace lab::exportplace
