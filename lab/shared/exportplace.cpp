#include "lab/shared/exportplace.h"

#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/audittext.h"
#include "platform/database.h"
#include "platform/reporting.h"
#include "platform/settings.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

// The export's line as its placing records it: the line as the audit trail stores it, and how many
// such lines the trail held since shortly before it was written. A placing stopped part-way is
// later told by the trail alone whether its line was committed: it was when the trail holds more.
struct PlacedExport::Line {
    QString user, department, remark;
    QDateTime since;
    qint64 before = 0;
};

namespace {

const QString kPrefix = QStringLiteral(".laboratory-export-");
const QString kPartial = QStringLiteral(".partial");
const QString kEarlier = QStringLiteral(".earlier");
const QString kRecord = QStringLiteral(".placing");
constexpr int kDigits = 16;

// The most links followed from the name the user gave, as the system follows them.
constexpr int kMostLinks = 40;

// Where the folders with a placing begun and not yet settled are kept, in the user's settings.
const QString kApplication = QStringLiteral("LABORATORY");
const QString kSection = QStringLiteral("Exports");
const QString kPlacings = QStringLiteral("Placings");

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

bool writeAll(int fd, const char* data, qint64 size, int* error) {
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return false;
        }
        done += n;
    }
    return true;
}

// ---- the folders with placings begun, in the user's settings ----

QStringList listedFolders() {
    QJsonArray array;
    try {
        array = QJsonDocument::fromJson(platform::registry().getSetting(kApplication, kSection, kPlacings).toUtf8()).array();
    } catch (const std::exception& e) {
        qDebug() << "The folders of the exports being put in place could not be read:" << e.what();
    }
    QStringList folders;
    for (const QJsonValue& v : array)
        if (!v.toString().isEmpty()) folders << v.toString();
    return folders;
}

// Never raises: a list that cannot be kept leaves the folder to its next export.
void keepListed(const QStringList& folders) {
    try {
        if (folders.isEmpty()) {
            platform::registry().deleteSetting(kApplication, kSection, kPlacings);
            return;
        }
        platform::registry().saveSetting(kApplication, kSection, kPlacings,
                                         QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(folders)).toJson(QJsonDocument::Compact)));
    } catch (const std::exception& e) {
        qDebug() << "The folders of the exports being put in place could not be kept:" << e.what();
    }
}

void listFolder(const QString& folder) {
    QStringList folders = listedFolders();
    if (folders.contains(folder)) return;
    folders << folder;
    keepListed(folders);
}

// The records of this user's placings in `folder`, running or waiting.
int recordsIn(const QString& folder) {
    int records = 0;
    for (const QString& name : namesIn(folder, kRecord)) {
        struct stat st {};
        if (::lstat(native(folder + QLatin1Char('/') + name).constData(), &st) == 0 && st.st_uid == ::geteuid()) ++records;
    }
    return records;
}

void unlistIfSettled(const QString& folder) {
    if (recordsIn(folder) > 0) return;
    QStringList folders = listedFolders();
    if (folders.removeAll(folder) > 0) keepListed(folders);
}

// ---- the audit trail's side ----

// How many lines as `line` the audit trail holds since its time (served by the trail's index on its
// department and date).
qint64 linesLike(platform::Connection& connection, const PlacedExport::Line& line) {
    platform::Recordset rs = connection.query(
        QStringLiteral("SELECT count(*) AS Lines FROM BUILD_FILE..tbBuild_LogUserUpdate WHERE Department = ? AND "
                       "TransDate >= ? AND UserId = ? AND Remarks = ?"),
        {line.department, line.since, line.user, line.remark});
    return rs.eof() ? 0 : rs.value(QStringLiteral("Lines")).toLongLong();
}

PlacedExport::Line lineOf(platform::Connection& connection, const QString& employee, const QString& remark) {
    const QVariantList stored = modGlobal::AuditArguments(employee, remark);
    PlacedExport::Line line;
    line.user = stored.value(0).toString();
    line.department = stored.value(1).toString();
    line.remark = stored.value(2).toString();
    // A minute before the server's time, so that no rounding of the time between the program and
    // the server leaves the line outside; what the trail held since then is counted now.
    line.since = modGlobal::GetServerDate().addSecs(-60);
    line.before = linesLike(connection, line);
    return line;
}

QJsonObject jsonOf(const PlacedExport::Line& line) {
    return QJsonObject{{QStringLiteral("user"), line.user},
                       {QStringLiteral("department"), line.department},
                       {QStringLiteral("remark"), line.remark},
                       {QStringLiteral("since"), line.since.toString(Qt::ISODateWithMs)},
                       {QStringLiteral("before"), QString::number(line.before)}};
}

bool lineFrom(const QJsonObject& o, PlacedExport::Line* line) {
    line->user = o.value(QStringLiteral("user")).toString();
    line->department = o.value(QStringLiteral("department")).toString();
    line->remark = o.value(QStringLiteral("remark")).toString();
    line->since = QDateTime::fromString(o.value(QStringLiteral("since")).toString(), Qt::ISODateWithMs);
    bool number = false;
    line->before = o.value(QStringLiteral("before")).toString().toLongLong(&number);
    return number && line->since.isValid() && !line->department.isEmpty();
}

// Whether the line was committed; raises when the trail cannot be read.
bool lineStood(const PlacedExport::Line& line) {
    const std::shared_ptr<platform::Connection> connection = G().gcnnMain;
    if (!connection) throw platform::DatabaseError(QStringLiteral("Not connected to the database."));
    return linesLike(*connection, line) > line.before;
}

// ---- settling the placings stopped part-way ----

// Settles the placing `id` of `folder` from its record; false when it must wait (the audit trail
// cannot be read now, the earlier file cannot take its name back).
bool settle(const QString& folder, const QString& id, const QByteArray& text) {
    const QString kept = nameIn(folder, id, kEarlier);
    const QJsonObject o = QJsonDocument::fromJson(text).object();
    const QString name = QFile::decodeName(QByteArray::fromBase64(o.value(QStringLiteral("target")).toString().toLatin1()));
    PlacedExport::Line line;
    bool device = false, inode = false;
    struct stat ours {};
    ours.st_dev = dev_t(o.value(QStringLiteral("device")).toString().toULongLong(&device));
    ours.st_ino = ino_t(o.value(QStringLiteral("inode")).toString().toULongLong(&inode));
    // A record cut short was being written when the program stopped: nothing after it was done.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String("..") ||
        !device || !inode || !lineFrom(o.value(QStringLiteral("line")).toObject(), &line))
        return true;
    const QString target = folder + QLatin1Char('/') + name;
    struct stat now {};
    const bool placed = ::lstat(native(target).constData(), &now) == 0 && S_ISREG(now.st_mode) && sameFile(now, ours);
    // Not at the name: stopped before it took the name (its partial file goes with the unfinished
    // ones), or the name was given to another file since. The earlier file is where it was, or was
    // replaced by the user; its second name goes.
    if (!placed) {
        ::unlink(native(kept).constData());
        return true;
    }
    bool stood = false;
    try {
        stood = lineStood(line);
    } catch (const std::exception& e) {
        qDebug() << "An export stopped part-way waits: the audit trail cannot be read:" << e.what();
        return false;
    }
    if (stood) {
        ::unlink(native(kept).constData());
        return true;
    }
    // Its line was never committed: the export is undone.
    if (o.value(QStringLiteral("earlier")).toBool() && QFileInfo::exists(kept)) {
        if (::rename(native(kept).constData(), native(target).constData()) != 0) return false;
        return true;
    }
    ::unlink(native(target).constData());
    return true;
}

// Settles the placings of `folder` that no program holds; returns how many of this user's are
// left (running, or waiting).
int settleRecords(const QString& folder) {
    for (const QString& name : namesIn(folder, kRecord)) {
        const QString path = folder + QLatin1Char('/') + name;
        int fd = -1;
        struct stat held {};
        if (!openOwnLocked(path, &fd, &held)) continue;
        QByteArray text;
        QByteArray block(4096, '\0');
        for (;;) {
            const ssize_t n = ::read(fd, block.data(), size_t(block.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text.append(block.constData(), n);
        }
        if (settle(folder, idOf(name, kRecord), text)) removeIfSame(path, held);
        ::close(fd);
    }
    return recordsIn(folder);
}

}  // namespace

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

void settleStoppedPlacings() {
    try {
        const QStringList folders = listedFolders();
        if (folders.isEmpty()) return;
        QStringList waiting;
        for (const QString& folder : folders) {
            const int left = settleRecords(folder);
            removeUnfinished(folder);
            if (left > 0) waiting << folder;
        }
        if (waiting != folders) keepListed(waiting);
    } catch (const std::exception& e) {
        qDebug() << "The exports stopped part-way could not be settled:" << e.what();
    }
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
    // What was stopped here before is put right first: its earlier file may take back the very name.
    settleRecords(folder);
    removeUnfinished(folder);
    unlistIfSettled(folder);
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
    m_id = partial.id;
    m_fd = partial.fd;
    m_device = partial.st.st_dev;
    m_inode = partial.st.st_ino;
}

PlacedExport::~PlacedExport() {
    struct stat ours {};
    ours.st_dev = m_device;
    ours.st_ino = m_inode;
    if (!m_placed && m_fd >= 0) removeIfSame(m_partial, ours);
    // A record still held is one whose earlier file could not be put back: it waits, with that
    // file's second name, for the next settling.
    if (m_recordFd >= 0) ::close(m_recordFd);
    if (m_fd >= 0) ::close(m_fd);
}

// The record of the placing, locked while it runs, synced to the disk before anything it speaks of
// is done. The folder goes on the list of those the next start settles.
void PlacedExport::record(const Line& line, bool earlier) {
    const QString folder = QFileInfo(m_target).absolutePath();
    const QJsonObject o{{QStringLiteral("target"), QString::fromLatin1(native(QFileInfo(m_target).fileName()).toBase64())},
                        {QStringLiteral("earlier"), earlier},
                        {QStringLiteral("device"), QString::number(quint64(m_device))},
                        {QStringLiteral("inode"), QString::number(quint64(m_inode))},
                        {QStringLiteral("line"), jsonOf(line)}};
    const QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Compact);
    listFolder(folder);
    const QString path = nameIn(folder, m_id, kRecord);
    for (int tries = 0;; ++tries) {
        const int fd = ::open(native(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) refuse(m_named, reasonOf(errno));
        // Another program's settling may find it before its lock, empty, and remove it: the lock is
        // waited for, and a record gone meanwhile is made again.
        struct stat held {}, named {};
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (::fstat(fd, &held) == 0 && ::lstat(native(path).constData(), &named) == 0 && sameFile(held, named)) {
            m_recordFd = fd;
            break;
        }
        ::close(fd);
        if (tries == 8) refuse(m_named, reasonOf(EEXIST));
    }
    m_record = path;
    int error = 0;
    if (!writeAll(m_recordFd, text.constData(), text.size(), &error) || ::fsync(m_recordFd) != 0) {
        if (!error) error = errno;
        dropRecord();
        refuse(m_named, reasonOf(error));
    }
}

void PlacedExport::dropRecord() {
    if (m_recordFd < 0) return;
    struct stat held {};
    if (::fstat(m_recordFd, &held) == 0) removeIfSame(m_record, held);
    ::close(m_recordFd);
    m_recordFd = -1;
    unlistIfSettled(QFileInfo(m_target).absolutePath());
}

// A second name of the earlier file, of the program's own form, by which it is put back when the
// export cannot stand; a copy where the file system gives no second names. No clean-up of partial
// files takes it: only the settling of its placing's record.
void PlacedExport::keepEarlier() {
    const QString kept = nameIn(QFileInfo(m_target).absolutePath(), m_id, kEarlier);
    if (::link(native(m_target).constData(), native(kept).constData()) == 0) {
        m_kept = kept;
        return;
    }
    const int to = ::open(native(kept).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (to < 0) refuse(m_named, reasonOf(errno));
    m_kept = kept;
    const int from = ::open(native(m_target).constData(), O_RDONLY | O_CLOEXEC);
    int error = from < 0 ? errno : 0;
    QByteArray block(1 << 16, '\0');
    while (!error) {
        const ssize_t n = ::read(from, block.data(), size_t(block.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        writeAll(to, block.constData(), n, &error);
    }
    if (from >= 0) ::close(from);
    if (!error && ::fsync(to) != 0) error = errno;
    ::close(to);
    if (error) refuse(m_named, reasonOf(error));
}

void PlacedExport::place(const Line& line, const std::function<void()>& commit) {
    // What was written reaches the disk before it takes the name: a full disk that the writes did
    // not show shows here, and the earlier file stays.
    if (::fsync(m_fd) != 0) refuse(m_named, reasonOf(errno));
    struct stat st {};
    const bool earlier = ::lstat(native(m_target).constData(), &st) == 0;
    if (earlier && S_ISDIR(st.st_mode)) refuse(m_named, QStringLiteral("a folder has that name. Choose another name."));
    record(line, earlier);
    stepDone(PlacingStep::Recorded);
    try {
        if (earlier) keepEarlier();
        stepDone(PlacingStep::EarlierKept);
        if (::rename(native(m_partial).constData(), native(m_target).constData()) != 0) refuse(m_named, reasonOf(errno));
    } catch (...) {
        if (!m_kept.isEmpty()) ::unlink(native(m_kept).constData());
        m_kept.clear();
        dropRecord();
        throw;
    }
    m_placed = true;
    stepDone(PlacingStep::Placed);
    try {
        commit();
    } catch (...) {
        // The export does not stand: the earlier file takes its name back, or the name goes.
        if (earlier) {
            m_restoreFailed = ::rename(native(m_kept).constData(), native(m_target).constData()) != 0;
        } else {
            struct stat ours {}, now {};
            ours.st_dev = m_device;
            ours.st_ino = m_inode;
            m_restoreFailed = ::lstat(native(m_target).constData(), &now) != 0 || !sameFile(now, ours) ||
                              ::unlink(native(m_target).constData()) != 0;
        }
        if (!m_restoreFailed) dropRecord();
        throw;
    }
    stepDone(PlacingStep::LineCommitted);
    if (earlier) ::unlink(native(m_kept).constData());
    stepDone(PlacingStep::EarlierDropped);
    dropRecord();
    stepDone(PlacingStep::Done);
}

void PlacedExport::placeWithLine(const QString& employee, const QString& remark) {
    const std::shared_ptr<platform::Connection> connection = G().gcnnMain;
    if (!connection) throw platform::ReportError(QStringLiteral("There is no database connection."));
    const Line line = lineOf(*connection, employee, remark);
    connection->beginTrans();
    try {
        modGlobal::WriteAuditLine(*connection, employee, remark);
        place(line, [&connection] { connection->commitTrans(); });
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
}

}  // namespace lab::exportplace
