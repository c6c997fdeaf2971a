#include "platform/heldfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <sys/stat.h>

namespace platform::heldfiles {
namespace {

struct Held {
    QMutex mutex;
    QHash<QString, int> count;  // canonical path of a database file -> connections holding it
};

Held& held() {
    static Held h;
    return h;
}

QStringList heldNow() {
    Held& h = held();
    QMutexLocker lock(&h.mutex);
    return h.count.keys();
}

// The same file, by device and inode: stat() reads the directory entry and never opens the file.
bool sameFile(const QByteArray& a, const QByteArray& b) {
    struct stat sa {}, sb {};
    if (::stat(a.constData(), &sa) != 0 || ::stat(b.constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

void add(const QString& path) {
    Held& h = held();
    QMutexLocker lock(&h.mutex);
    ++h.count[path];
}

void remove(const QString& path) {
    Held& h = held();
    QMutexLocker lock(&h.mutex);
    if (--h.count[path] <= 0) h.count.remove(path);
}

bool isHeld(const QString& path) {
    Held& h = held();
    QMutexLocker lock(&h.mutex);
    return h.count.value(path) > 0;
}

QStringList companions(const QString& databaseFile) {
    return {databaseFile, databaseFile + QStringLiteral("-wal"), databaseFile + QStringLiteral("-shm"),
            databaseFile + QStringLiteral("-journal")};
}

QString refusalToOpen(const QString& path) {
    if (path.isEmpty()) return {};
    const QStringList files = heldNow();
    if (files.isEmpty()) return {};
    // The folder as the system names it (links resolved without opening anything), so that another
    // spelling of the data folder's path is the same folder.
    const QFileInfo chosen(path);
    const QString folder = QFileInfo(chosen.absolutePath()).canonicalFilePath();
    const QString asNamed = (folder.isEmpty() ? chosen.absolutePath() : folder) + u'/' + chosen.fileName();
    const QByteArray native = QFile::encodeName(path);
    for (const QString& file : files) {
        for (const QString& companion : companions(file)) {
            if (asNamed == companion || sameFile(native, QFile::encodeName(companion)))
                return QStringLiteral("\"%1\" is a file of the laboratory's database, which the program keeps open while it "
                                      "runs. Opening or writing it from here would lose the saves it holds (writing over it "
                                      "would destroy the database). Choose another file.")
                    .arg(QDir::toNativeSeparators(path));
        }
    }
    return {};
}

}  // namespace platform::heldfiles
