/*
 * Opens the folder's database, either empty or with demo data, and checks or drops this process's
 * file lock on it.
 */
#include "tests/support/lost_locks.h"

#include "backends/localdb/filelocks.h"
#include "tests/support/localdb_fixture.h"

#include <QDir>
#include <QFile>

namespace support {

std::shared_ptr<localdb::LocalConnection> DataFolder::openEmpty() const {
    return localdb::LocalConnection::open({folder.path()});
}

std::shared_ptr<localdb::LocalConnection> DataFolder::open() const {
    auto c = openEmpty();
    c->setClock(fixedNow());
    c->loadDemoData();
    // Logging starts after the demo load, so the load's commands stay out of the log.
    c->setCommandLogging(true);
    return c;
}

QString DataFolder::file() const {
    return QDir(QDir(folder.path()).canonicalPath()).filePath(QStringLiteral("Hospital.db"));
}

// Any answer other than true, including no answer, counts as not held.
bool DataFolder::locksHeld() const { return localdb::processHoldsLock(file()) == true; }

void DataFolder::loseLocks() const {
    QFile behind(file());
    if (behind.open(QIODevice::ReadOnly)) behind.read(16);
}

}  // namespace support
