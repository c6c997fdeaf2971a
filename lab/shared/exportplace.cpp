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
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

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
    case ELOOP: return QStringLiteral("it leads through more links than the system follows (%1). Choose another name.").arg(kMostLinks);
    case ENAMETOOLONG: return QStringLiteral("its name or its path is longer than the system takes. Choose a shorter name.");
    default: return QStringLiteral("%1. Choose another name or folder.").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// A name that ends in "/", or in "." or ".." (the folder itself, the folder above), names a folder
// however it goes on: no extension makes a file's name of it.
bool namesAFolder(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..");
}
const QString kNamesAFolder = QStringLiteral("it names a folder, not a file. Type a name for the file.");

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A descriptor held, closed with its holder.
class Held {
public:
    Held() = default;
    explicit Held(int fd) : m_fd(fd) {}
    ~Held() { reset(); }
    Held(Held&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Held& operator=(Held&& other) noexcept {
        if (this != &other) reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// ---- the walk ----

// Whether the link `link`, met in the folder `folder`, may be followed. In a shared folder (the
// sticky bit, as /tmp, whatever else the folder allows) anyone who may write there may make a link
// under any name, so a link there is followed only when this user or the folder's owner made it;
// otherwise another user could lead the export onto a file of this user's choosing (his own
// documents), through a name or a folder he expects to be his. The program follows links itself, so
// the system's own protection does not apply, and that one holds only in folders anyone may write.
bool mayFollow(const struct stat& folder, const struct stat& link) {
    if (!(folder.st_mode & S_ISVTX)) return true;
    return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Whether a link made by `owner` is another user's, and so not followed, wherever it stands and
// whatever it leads to. Another user's folder of his own needs no sticky bit to hold his link, and
// where it leads cannot be judged: past a folder of nobody's (/, a folder of the users' folders) the
// name typed may go on into a folder of this user's, and a file of a third user's that this user may
// write would become his export. A link of this user's or of root's is his system's own.
bool anothersLink(uid_t owner) { return owner != ::geteuid() && owner != 0; }

// Where the system keeps a user from giving a file he does not own a name of his choosing
// (fs.protected_hardlinks).
const QString kSecondNamesSetting = QStringLiteral("/proc/sys/fs/protected_hardlinks");
QString& secondNamesSetting() {
    static QString file = kSecondNamesSetting;
    return file;
}

// Whether the system keeps a user from giving another user's file a second name. Where it does not,
// anyone who may write in a folder may give a file of this user's (a link of his among them) a name
// there, and the name is then the user's by its owner, whoever made it: a file met under more than
// one name in a folder others may write in cannot be told for one the user made. Not known is not
// kept.
bool secondNamesGuarded() {
    const int fd = ::open(native(secondNamesSetting()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char said[16] = {};
    const ssize_t n = ::read(fd, said, sizeof said - 1);
    ::close(fd);
    return n > 0 && std::atoi(said) != 0;
}

// Whether the file `st`, met in the folder `folder`, is a name that another user may have given to a
// file of this user's in a shared folder (see secondNamesGuarded). Replacing such a name takes the
// name only, never the file of its other names, so only the shared folder's rule of names holds.
bool mayBeAnothersSecondName(const struct stat& folder, const struct stat& st) {
    return (folder.st_mode & S_ISVTX) && st.st_nlink > 1 && !secondNamesGuarded();
}

// Whether the link `link`, met in the folder `folder`, may be a name that another user gave to a
// link of this user's (see secondNamesGuarded): one with more than one name in a shared folder, or
// in any folder that is not the user's, since its owner or anyone he lets write there may have given
// it. Followed, it would lead the export where this user's own link leads, under a name he takes for
// another's.
bool mayBeAnothersSecondLinkName(const struct stat& folder, const struct stat& link) {
    return link.st_nlink > 1 && ((folder.st_mode & S_ISVTX) || folder.st_uid != ::geteuid()) && !secondNamesGuarded();
}

// A part of a path still to walk; `named` marks the last part of the path the user typed.
struct Part {
    QByteArray name;
    bool named = false;
};

// The parts of `path` in order; a path that ends in "/" (or ".") names a folder and ends in ".".
QList<Part> partsOf(const QByteArray& path) {
    QList<Part> parts;
    for (const QByteArray& name : path.split('/'))
        if (!name.isEmpty() && name != ".") parts << Part{name, false};
    if (path.endsWith('/') || path == "." || path.endsWith("/.")) parts << Part{QByteArray("."), false};
    return parts;
}

// Where the walk of a path ended: the folder the file stands in, held, and the file's name there.
struct Walked {
    Held folder;            // O_PATH
    QByteArray name;
    QString shown;          // the file's path as the walk found it, for messages
    bool exists = false;    // something had the name when the walk looked
    struct stat st {};      // what it was then; never a link (a link is followed)
    bool nameIsLink = false;  // the last part the user typed is a link
};

const QString kOthersLink = QStringLiteral("it is a link that another user made in a shared folder, and such a link is not "
                                           "followed. Choose another name.");
const QString kOthersLinkOnTheWay = QStringLiteral("it leads through %1, a link that another user made in a shared folder, and "
                                                   "such a link is not followed. Choose another name.");
const QString kAnothersLink = QStringLiteral("it is a link that another user made, and such a link is not followed. Choose "
                                             "another name.");
const QString kAnothersLinkOnTheWay = QStringLiteral("it leads through %1, a link that another user made, and such a link is not "
                                                     "followed. Choose another name.");
const QString kSecondNamedLink = QStringLiteral("it is a link with more than one name in a shared folder, where this system lets "
                                                "anyone give another user's link a name, and such a link is not followed. Choose "
                                                "another name.");
const QString kSecondNamedLinkOnTheWay = QStringLiteral("it leads through %1, a link with more than one name in a shared folder, "
                                                        "where this system lets anyone give another user's link a name, and such a "
                                                        "link is not followed. Choose another name.");
const QString kSecondNamedLinkNotYours = QStringLiteral("it is a link with more than one name in a folder that is not yours, where "
                                                       "this system lets anyone give another user's link a name, and such a link "
                                                       "is not followed. Choose another name.");
const QString kSecondNamedLinkNotYoursOnTheWay = QStringLiteral("it leads through %1, a link with more than one name in a folder "
                                                                "that is not yours, where this system lets anyone give another "
                                                                "user's link a name, and such a link is not followed. Choose "
                                                                "another name.");
const QString kCircle = QStringLiteral("it is a link that leads round in a circle. Choose another name.");

// Walks `named` once, from the root or the current folder, a part at a time, on descriptors opened
// without following anything (O_PATH|O_NOFOLLOW): each link met is judged (mayFollow, anothersLink,
// mayBeAnothersSecondLinkName) on what the descriptor shows, read through it, and its target walked
// on from the folder it stands in, as the system does. Raises platform::ReportError saying why the
// file cannot be written there.
Walked walk(const QString& named) {
    const QByteArray typed = native(named);
    const bool fromRoot = typed.startsWith('/');
    Held folder(::open(fromRoot ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder) refuse(named, reasonOf(errno));
    // The folder's path as the walk reached it ("" for the root): it only ever goes into folders,
    // never through a link, so this is the folder's own path.
    QByteArray where = fromRoot ? QByteArray() : native(QDir::currentPath());
    if (where == "/") where.clear();
    QList<Part> parts = partsOf(typed);
    if (parts.isEmpty()) refuse(named, reasonOf(ENOENT));
    parts.last().named = true;
    bool nameIsLink = false;
    int hops = 0;
    // Each link as it was met: the folder it stands in, the link, and what of the path was left after
    // it. Met so a second time, the walk would go round the same way for ever.
    QSet<QByteArray> met;
    const auto pathAt = [&](qsizetype from) {
        QByteArray path = where;
        for (qsizetype i = from; i < parts.size(); ++i) path += '/' + parts[i].name;
        return QFile::decodeName(path);
    };
    // A folder of the path that is not there (or is not a folder), said of the link the name is when
    // it is one.
    const auto missing = [&](int error, qsizetype at) {
        if (nameIsLink && (error == ENOENT || error == ENOTDIR))
            return QStringLiteral("it is a link to %1, whose folder does not exist. Choose another name.").arg(shownPath(pathAt(at)));
        return reasonOf(error);
    };
    for (qsizetype i = 0; i < parts.size();) {
        const Part part = parts[i];
        const bool last = i + 1 == parts.size();
        if (part.name == "." || part.name == "..") {
            if (part.name == "..") {
                Held up(::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!up) refuse(named, reasonOf(errno));
                folder = std::move(up);
                where.truncate(std::max<qsizetype>(where.lastIndexOf('/'), 0));
            }
            if (last) refuse(named, QStringLiteral("a folder has that name. Choose another name."));
            ++i;
            continue;
        }
        // A folder on the way is opened as one first, so that a folder mounted on demand (a home on
        // the network) is mounted; a link there is not a folder, and is opened as itself.
        Held entry(last ? -1 : ::openat(folder.get(), part.name.constData(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
        if (!entry && (last || errno == ENOTDIR))
            entry.reset(::openat(folder.get(), part.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry) {
            const int error = errno;
            // Nothing is there, under that name or under one longer than a name may be (said by the
            // check of the name's length).
            if (last && (error == ENOENT || error == ENAMETOOLONG)) {
                Walked walked;
                walked.folder = std::move(folder);
                walked.name = part.name;
                walked.shown = pathAt(i);
                walked.nameIsLink = nameIsLink;
                return walked;
            }
            refuse(named, missing(error, i));
        }
        struct stat st {};
        if (::fstat(entry.get(), &st) != 0) refuse(named, reasonOf(errno));
        if (S_ISLNK(st.st_mode)) {
            // Judged on the folder held and the link opened: what is read next is this very link.
            struct stat in {};
            if (::fstat(folder.get(), &in) != 0) refuse(named, reasonOf(errno));
            const bool isTheName = hops == 0 && part.named;
            const QByteArray linkPath = where + '/' + part.name;
            const QString shownLink = shownPath(QFile::decodeName(linkPath));
            if (!mayFollow(in, st)) refuse(named, isTheName ? kOthersLink : kOthersLinkOnTheWay.arg(shownLink));
            if (anothersLink(st.st_uid)) refuse(named, isTheName ? kAnothersLink : kAnothersLinkOnTheWay.arg(shownLink));
            if (mayBeAnothersSecondLinkName(in, st)) {
                if (in.st_mode & S_ISVTX) refuse(named, isTheName ? kSecondNamedLink : kSecondNamedLinkOnTheWay.arg(shownLink));
                refuse(named, isTheName ? kSecondNamedLinkNotYours : kSecondNamedLinkNotYoursOnTheWay.arg(shownLink));
            }
            QByteArray state = QByteArray::number(quint64(in.st_dev)) + ':' + QByteArray::number(quint64(in.st_ino)) + ':' +
                               QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
            for (qsizetype j = i + 1; j < parts.size(); ++j) state += '/' + parts[j].name;
            if (met.contains(state)) refuse(named, kCircle);
            met.insert(state);
            if (hops == kMostLinks) refuse(named, reasonOf(ELOOP));
            ++hops;
            QByteArray to(PATH_MAX, '\0');
            const ssize_t n = ::readlinkat(entry.get(), "", to.data(), size_t(to.size()));
            if (n < 0 || n >= to.size()) refuse(named, reasonOf(n < 0 ? errno : ENAMETOOLONG));
            to.truncate(n);
            if (to.isEmpty()) refuse(named, missing(ENOENT, i));
            if (part.named) nameIsLink = true;
            // What the link stands for takes its place in the path; the walk goes on from the folder
            // the link stands in, or from the root.
            parts.remove(i);
            QList<Part> more = partsOf(to);
            if (more.isEmpty()) more << Part{QByteArray("."), false};
            for (qsizetype j = 0; j < more.size(); ++j) parts.insert(i + j, more[j]);
            if (to.startsWith('/')) {
                folder.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!folder) refuse(named, reasonOf(errno));
                where.clear();
            }
            continue;
        }
        if (last) {
            Walked walked;
            walked.folder = std::move(folder);
            walked.name = part.name;
            walked.shown = pathAt(i);
            walked.exists = true;
            walked.st = st;
            walked.nameIsLink = nameIsLink;
            return walked;
        }
        if (!S_ISDIR(st.st_mode)) refuse(named, missing(ENOTDIR, i));
        folder = std::move(entry);
        where += '/' + part.name;
        ++i;
    }
    refuse(named, reasonOf(ENOENT));
}

// ---- the program's files in a folder held ----

// The digits of `fileName` when it is of the program's form with `suffix`; empty otherwise.
QString idOf(const QString& fileName, const QString& suffix) {
    if (fileName.size() != kPrefix.size() + kDigits + suffix.size()) return {};
    if (!fileName.startsWith(kPrefix) || !fileName.endsWith(suffix)) return {};
    const QString id = fileName.mid(kPrefix.size(), kDigits);
    for (const QChar c : id)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return {};
    return id;
}

QByteArray nameOf(const QString& id, const QString& suffix) { return native(kPrefix + id + suffix); }

bool isThere(int folder, const QByteArray& name) {
    struct stat st {};
    return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The names of the program's form with `suffix` in the folder `folder` (read whole first: keeping
// one changes the folder); false when the folder cannot be read.
bool namesIn(int folder, const QString& suffix, QStringList* names) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!idOf(name, suffix).isEmpty()) *names << name;
    }
    ::closedir(dir);
    return true;
}

// Whether `name` in `folder` is a regular file of this user's, opened (`fd`, not following a link)
// and locked here; false, with nothing held, when it is not or another holds its lock.
bool openOwnLocked(int folder, const QByteArray& name, Held* fd, struct stat* held) {
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    fd->reset(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!*fd) return false;
    if (::flock(fd->get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(fd->get(), held) == 0 && sameFile(*held, st)) return true;
    fd->reset();
    return false;
}

// Removes `name` in `folder` when it still names the file `st` describes.
bool removeIfSame(int folder, const QByteArray& name, const struct stat& st) {
    struct stat now {};
    return ::fstatat(folder, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, st) &&
           ::unlinkat(folder, name.constData(), 0) == 0;
}

int removeUnfinishedIn(int folder) {
    int removed = 0;
    QStringList names;
    namesIn(folder, kPartial, &names);
    for (const QString& name : names) {
        // Opened only to take its lock: an export that runs holds it, and keeps its file.
        Held fd;
        struct stat held {};
        if (openOwnLocked(folder, native(name), &fd, &held) && removeIfSame(folder, native(name), held)) ++removed;
    }
    return removed;
}

struct Partial {
    QByteArray name;
    Held fd;
    struct stat st {};
};

QString newId() { return QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), kDigits, 16, QLatin1Char('0')); }

// A new partial file in `folder`, locked, the user's alone; the system's error when none can be made.
Partial makePartial(int folder, int* error) {
    for (int tries = 0; tries < 64; ++tries) {
        Partial p;
        const QString id = newId();
        p.name = nameOf(id, kPartial);
        p.fd.reset(::openat(folder, p.name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!p.fd) {
            if (errno == EEXIST) continue;
            *error = errno;
            return {};
        }
        // Another program's clean-up may have found it between its making and its lock: it is then
        // that program's to remove, and another name is taken. A file system without such locks
        // holds it unlocked, and no clean-up removes a file it cannot lock there either.
        if (::flock(p.fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) continue;
        struct stat named {};
        if (::fstat(p.fd.get(), &p.st) != 0 || ::fstatat(folder, p.name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFile(p.st, named))
            continue;
        // The digits name an earlier version's record and earlier file too: none of those may be
        // left from before.
        if (isThere(folder, nameOf(id, kRecord)) || isThere(folder, nameOf(id, kEarlier))) {
            ::unlinkat(folder, p.name.constData(), 0);
            continue;
        }
        ::fchmod(p.fd.get(), 0600);
        return p;
    }
    *error = EEXIST;
    return {};
}

// ---- what an earlier version's stopped placings left ----

// Where the earlier version listed the folders with a placing begun and not yet settled, in the
// user's settings.
const QString kApplication = QStringLiteral("LABORATORY");
const QString kSection = QStringLiteral("Exports");
const QString kPlacings = QStringLiteral("Placings");

// A record was a line of JSON of a few hundred bytes: a longer file is not read as one.
constexpr qint64 kMostRecord = 64 * 1024;

// What the user is told in full of at most this many leftovers; of the rest, how many and where.
constexpr int kLeftoversSaid = 3;
// The folders named in the count of the rest; the others are counted.
constexpr int kFoldersSaid = 3;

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

// What a record says: the name of the file the placing was for (empty when the record does not
// say: cut short, not of its form) and the identity of the export it put in place, when it says.
// A record holds no size: the earlier version wrote it before it kept the earlier file.
struct Record {
    QString name;
    bool knowsExport = false;
    struct stat exported {};
};

// The record read from `fd`, no further than kMostRecord bytes.
Record recordOf(int fd) {
    QByteArray text;
    QByteArray block(4096, '\0');
    while (text.size() <= kMostRecord) {
        const ssize_t n = ::read(fd, block.data(), size_t(block.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(block.constData(), n);
    }
    if (text.size() > kMostRecord) return {};
    const QJsonObject o = QJsonDocument::fromJson(text).object();
    Record record;
    record.name = QFile::decodeName(QByteArray::fromBase64(o.value(QStringLiteral("target")).toString().toLatin1()));
    // The earlier version wrote the name of a file of the user's: a record that names a file of the
    // program's own (its own earlier file among them) was not written by it, and says no name.
    if (record.name.contains(QLatin1Char('/')) || record.name == QLatin1String(".") || record.name == QLatin1String("..") ||
        !idOf(record.name, kEarlier).isEmpty() || !idOf(record.name, kRecord).isEmpty() || !idOf(record.name, kPartial).isEmpty())
        record.name.clear();
    bool device = false, inode = false;
    record.exported.st_dev = dev_t(o.value(QStringLiteral("device")).toString().toULongLong(&device));
    record.exported.st_ino = ino_t(o.value(QStringLiteral("inode")).toString().toULongLong(&inode));
    record.knowsExport = device && inode;
    return record;
}

// The readable names of a folder already taken at this log-on, by the name they were made from, and
// the number the next one tries: each leftover takes the next free one without trying all before it.
using Numbers = QHash<QString, int>;

// A free name in `folder` (its path `folderPath`) that says what the file `from` is: "<name>
// (earlier).pdf", "<name> (earlier 2).pdf", …; within the bytes a name may take there. Taken by a
// rename that replaces nothing.
bool renameToReadable(int folder, const QByteArray& from, const QString& folderPath, const QString& name, Numbers* numbers,
                      QString* to) {
    // Where the record did not say whose earlier file it is, the name says what it is.
    const bool known = !name.isEmpty();
    const QFileInfo info(known ? name : QStringLiteral("earlier file of a stopped export"));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const long most = ::fpathconf(folder, _PC_NAME_MAX);
    int& next = (*numbers)[info.fileName()];
    for (int n = std::max(next, 1); n < INT_MAX; ++n) {
        const QString mark = known ? (n == 1 ? QStringLiteral(" (earlier)") : QStringLiteral(" (earlier %1)").arg(n))
                                   : (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n));
        while (!base.isEmpty() && native(base + mark + suffix).size() > (most > 0 ? most : NAME_MAX)) base.chop(1);
        const QByteArray readable = native(base + mark + suffix);
        *to = folderPath + QLatin1Char('/') + base + mark + suffix;
        next = n + 1;
        if (::renameat2(folder, from.constData(), folder, readable.constData(), RENAME_NOREPLACE) == 0) return true;
        if (errno == EEXIST) continue;
        // A file system that cannot refuse to replace: a second name, which fails on a name taken.
        if (errno != EINVAL && errno != ENOSYS) return false;
        if (::linkat(folder, from.constData(), folder, readable.constData(), 0) == 0) {
            ::unlinkat(folder, from.constData(), 0);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// One leftover kept, as the user is told of it.
struct Kept {
    QString sentence;
    bool perhapsIncomplete = false;
    bool alone = false;  // one file, the earlier file of a name not known: no file at a name beside it
};

// Keeps what the stopped placing `id` in `folder` (its path `folderPath`) left; nothing to tell
// when it left nothing of the user's to keep.
std::optional<Kept> keepLeft(int folder, const QString& folderPath, const QString& id, const Record& record, Numbers* numbers) {
    const QByteArray kept = nameOf(id, kEarlier);
    struct stat earlier {};
    if (::fstatat(folder, kept.constData(), &earlier, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    // Only a regular file of this user's: any other is left where it is, as it is.
    if (!S_ISREG(earlier.st_mode) || earlier.st_uid != ::geteuid()) return std::nullopt;
    struct stat atName {};
    const bool named = !record.name.isEmpty() &&
                       ::fstatat(folder, native(record.name).constData(), &atName, AT_SYMLINK_NOFOLLOW) == 0;
    if (named && sameFile(atName, earlier)) {
        // A second name of the very file at the name: taking it away loses nothing.
        ::unlinkat(folder, kept.constData(), 0);
        return std::nullopt;
    }
    const QString target = record.name.isEmpty() ? QString() : folderPath + QLatin1Char('/') + record.name;
    // The earlier version copied the earlier file where it could not give it a second name, and only
    // then put its export at the name. While its export is not at the name, the copy was being made
    // from the file that is still there: a smaller one may have been cut short by the stop, and a
    // larger one is of that file as it was before it changed (a copy cut short is never larger).
    const bool copied = named && S_ISREG(atName.st_mode) && record.knowsExport && !sameFile(atName, record.exported);
    const bool perhapsCut = copied && earlier.st_size < atName.st_size;
    const bool larger = copied && earlier.st_size > atName.st_size;
    QString readable;
    if (!renameToReadable(folder, kept, folderPath, record.name, numbers, &readable)) {
        qDebug() << "The earlier file of a stopped export could not be given a readable name:" << folderPath << kept
                 << std::strerror(errno);
        return Kept{QStringLiteral("%1 is kept under the name %2.")
                        .arg(target.isEmpty() ? QStringLiteral("The earlier file") : shownPath(target),
                             shownPath(folderPath + QLatin1Char('/') + QFile::decodeName(kept))),
                    perhapsCut, target.isEmpty()};
    }
    if (target.isEmpty()) return Kept{QStringLiteral("The earlier file is kept as %1.").arg(shownPath(readable)), false, true};
    if (perhapsCut)
        return Kept{QStringLiteral("%1 stands as it is, and a copy of it that may be incomplete (%2 bytes, where it has %3) is "
                                   "kept as %4.")
                        .arg(shownPath(target))
                        .arg(qint64(earlier.st_size))
                        .arg(qint64(atName.st_size))
                        .arg(shownPath(readable)),
                    true};
    if (larger)
        return Kept{QStringLiteral("%1 stands as it is, and an earlier copy of it, larger than it is now (%2 bytes, where it has "
                                   "%3), is kept as %4.")
                        .arg(shownPath(target))
                        .arg(qint64(earlier.st_size))
                        .arg(qint64(atName.st_size))
                        .arg(shownPath(readable))};
    return Kept{QStringLiteral("%1 stands as it is, and the file that stood there before is kept as %2.")
                    .arg(shownPath(target), shownPath(readable))};
}

// Keeps what the stopped placings of the folder `folderPath` left; false when the folder is to be
// tried again at the next log-on: it cannot be reached now, or a placing there still runs (its
// record is held).
bool keepLeftIn(const QString& folderPath, QList<Kept>* said) {
    const Held folder(::open(native(folderPath).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    QStringList records, earlierFiles;
    if (!folder || !namesIn(folder.get(), kRecord, &records) || !namesIn(folder.get(), kEarlier, &earlierFiles)) return false;
    bool running = false;
    Numbers numbers;
    QSet<QString> recorded;
    for (const QString& file : records) {
        const QByteArray name = native(file);
        Held fd;
        struct stat held {};
        if (!openOwnLocked(folder.get(), name, &fd, &held)) {
            struct stat st {};
            running = running || (::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == ::geteuid());
            continue;
        }
        const QString id = idOf(file, kRecord);
        recorded.insert(id);
        if (const std::optional<Kept> kept = keepLeft(folder.get(), folderPath, id, recordOf(fd.get()), &numbers)) *said << *kept;
        removeIfSame(folder.get(), name, held);
    }
    // An earlier file whose record is gone (or was never written whole).
    for (const QString& file : earlierFiles) {
        const QString id = idOf(file, kEarlier);
        if (recorded.contains(id) || isThere(folder.get(), nameOf(id, kRecord))) continue;
        if (const std::optional<Kept> kept = keepLeft(folder.get(), folderPath, id, {}, &numbers)) *said << *kept;
    }
    return !running;
}

}  // namespace

QString keepWhatStoppedPlacingsLeft() {
    // What was kept, by folder, in the order of the list.
    QList<QPair<QString, QList<Kept>>> found;
    try {
        const QStringList folders = listedFolders();
        if (folders.isEmpty()) return {};
        QStringList waiting;
        for (const QString& folder : folders) {
            QList<Kept> kept;
            if (!keepLeftIn(folder, &kept)) waiting << folder;
            if (!kept.isEmpty()) found << qMakePair(folder, kept);
        }
        keepListed(waiting);
    } catch (const std::exception& e) {
        qDebug() << "What the exports stopped part-way left could not be kept:" << e.what();
    }
    if (found.isEmpty()) return {};
    // One box on the screen however many there are: the first few in full, then how many more and
    // where (their names are of the same form, beside the files they were for).
    QStringList sentences, more;
    int said = 0, rests = 0, otherFolders = 0, inOtherFolders = 0, incomplete = 0;
    bool allAlone = true;
    for (const auto& [folder, kept] : found) {
        int rest = 0;
        for (const Kept& k : kept) {
            allAlone = allAlone && k.alone;
            if (said < kLeftoversSaid) {
                sentences << k.sentence;
                ++said;
                continue;
            }
            ++rest;
            if (k.perhapsIncomplete) ++incomplete;
        }
        if (rest == 0) continue;
        rests += rest;
        if (more.size() < kFoldersSaid) {
            more << QStringLiteral("%1 more in %2").arg(rest).arg(shownPath(folder));
        } else {
            ++otherFolders;
            inOtherFolders += rest;
        }
    }
    if (otherFolders > 0)
        more << (otherFolders == 1 ? QStringLiteral("%1 more in another folder").arg(inOtherFolders)
                                   : QStringLiteral("%1 more in %2 other folders").arg(inOtherFolders).arg(otherFolders));
    // Where no file stands at a name beside what was kept, there is no choice between two to say.
    const bool one = said + rests == 1;
    const QString opening =
        !allAlone ? QStringLiteral("An earlier run of the program was stopped while it put an export in place, so it cannot be told "
                                   "which file is the one to keep, and both are kept: ")
        : one     ? QStringLiteral("An earlier run of the program was stopped while it put an export in place, and what the file it "
                                   "had put aside was for cannot be told, so it is kept: ")
                  : QStringLiteral("An earlier run of the program was stopped while it put exports in place, and what the files it "
                                   "had put aside were for cannot be told, so they are kept: ");
    QString text = opening + sentences.join(QLatin1Char(' '));
    if (!more.isEmpty()) {
        const QString last = more.takeLast();
        text += QStringLiteral(" The same was done for ") + (more.isEmpty() ? last : more.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
        if (incomplete > 0)
            text += incomplete == 1 ? QStringLiteral("; one of them is a copy that may be incomplete")
                                    : QStringLiteral("; %1 of them are copies that may be incomplete").arg(incomplete);
        text += QLatin1Char('.');
    }
    if (one && allAlone) return text + QStringLiteral(" Remove it if you do not need it.");
    return text + (one ? QStringLiteral(" Remove the one you do not need.") : QStringLiteral(" Remove the ones you do not need."));
}

void setPlacingStepHook(PlacingStepHook hook) { stepHook() = std::move(hook); }

void setSecondNamesSettingFile(const QString& file) {
    secondNamesSetting() = file.isEmpty() ? kSecondNamesSetting : file;
}

bool isPartialName(const QString& fileName) { return !idOf(fileName, kPartial).isEmpty(); }

int removeUnfinished(const QString& folder) {
    const Held held(::open(native(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return held ? removeUnfinishedIn(held.get()) : 0;
}

QString shownPath(const QString& path) {
    constexpr qsizetype kMost = 100, kHead = 36;
    const QString shown = QDir::toNativeSeparators(path);
    if (shown.size() <= kMost) return shown;
    const qsizetype head = platform::wholeCharactersWithin(shown, kHead);
    const qsizetype tail = platform::wholeCharactersFrom(shown, shown.size() - (kMost - kHead - 1));
    return shown.left(head) + QChar(0x2026) + shown.mid(tail);
}

QString fileNamed(const QString& typed, const QString& extension) {
    if (namesAFolder(typed)) refuse(typed, kNamesAFolder);
    return QFileInfo(typed).suffix().isEmpty() ? typed + extension : typed;
}

PlacedExport::PlacedExport(const QString& path) : m_named(path) {
    if (namesAFolder(path)) refuse(path, kNamesAFolder);
    Walked walked = walk(path);
    const int folder = walked.folder.get();
    // Reached through a link: what is said of its folder is said of the folder of the file it names.
    const bool linked = walked.nameIsLink;
    struct stat dir {};
    if (::fstat(folder, &dir) != 0) refuse(path, reasonOf(errno));
    // Every name the folder's file system takes is written; a longer one is said before any work.
    const long nameMax = ::fpathconf(folder, _PC_NAME_MAX);
    const qsizetype bytes = walked.name.size();
    if (bytes > (nameMax > 0 ? nameMax : NAME_MAX))
        refuse(path, QStringLiteral("its name takes %1 bytes, and a name in its folder may take at most %2 (a letter "
                                    "outside plain English takes two or more). Choose a shorter name.")
                         .arg(bytes)
                         .arg(nameMax > 0 ? nameMax : NAME_MAX));
    removeUnfinishedIn(folder);
    // What had the name when the walk looked, as it looked: a link there was followed.
    if (walked.exists) {
        const struct stat& st = walked.st;
        if (S_ISDIR(st.st_mode)) refuse(path, QStringLiteral("a folder has that name. Choose another name."));
        if (!S_ISREG(st.st_mode))
            refuse(path, QStringLiteral("that name is a device, a pipe or a socket, not a file. Choose another name."));
        // In a shared folder (the sticky bit, as /tmp) another user's file may not be replaced.
        const uid_t me = ::geteuid();
        if ((dir.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && dir.st_uid != me)
            refuse(path, QStringLiteral("it is another user's file in a shared folder. Choose another name."));
        if (mayBeAnothersSecondName(dir, st))
            refuse(path, QStringLiteral("it is a file with more than one name in a shared folder, where this system lets anyone "
                                        "give another user's file a name, and such a file is not replaced. Choose another name."));
        m_earlier = true;
    }
    int error = 0;
    Partial partial = makePartial(folder, &error);
    if (!partial.fd) {
        // A folder that is there but where no file can be made (one of the system's, as /proc): said
        // as such, not as a folder that is missing; one removed since the walk is missing.
        struct stat now {};
        if ((error == ENOENT || error == ENOTDIR) && ::fstat(folder, &now) == 0 && now.st_nlink > 0)
            refuse(path, linked ? QStringLiteral("it is a link to %1, whose folder takes no files. Choose another name.").arg(shownPath(walked.shown))
                                : QStringLiteral("its folder takes no files. Choose another folder."));
        refuse(path, reasonOf(error));
    }
    m_name = walked.name;
    m_partialName = partial.name;
    m_device = partial.st.st_dev;
    m_inode = partial.st.st_ino;
    m_fd = partial.fd.release();
    m_folder = walked.folder.release();
    m_writeTo = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

PlacedExport::~PlacedExport() {
    struct stat ours {};
    ours.st_dev = m_device;
    ours.st_ino = m_inode;
    if (!m_placed && m_fd >= 0) removeIfSame(m_folder, m_partialName, ours);
    if (m_fd >= 0) ::close(m_fd);
    if (m_folder >= 0) ::close(m_folder);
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
    // One rename, within the folder the walk ended in: the name holds the earlier file or the export,
    // never neither and never half of one.
    struct stat st {};
    if (::fstatat(m_folder, m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
        refuse(m_named, QStringLiteral("a folder has that name now. Choose another name."));
    if (::renameat(m_folder, m_partialName.constData(), m_folder, m_name.constData()) != 0) refuse(m_named, reasonOf(errno));
    m_placed = true;
    // The rename itself reaches the disk too, so that a machine gone down keeps what the line says.
    const Held synced(::openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (synced) ::fsync(synced.get());
    stepDone(PlacingStep::Placed);
}

}  // namespace lab::exportplace
