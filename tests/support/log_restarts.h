// Whether the write-ahead log of a data folder's database starts again: another workstation's
// checkpoint folds every save in it back into the database file and empties it. It cannot while any
// connection still reads the database as it stood before one of those saves (a list that holds its
// read open): the log then grows with every save for as long as that read lasts.
#pragma once

#include "backends/localdb/localdb.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>

namespace support {

// `other` is a second connection to the database of `walFile` (".../Hospital.db-wal") that has just
// saved; its command timeout is 0, so that a checkpoint that would wait on a reader says so at once.
inline ::testing::AssertionResult logStartsAgain(localdb::LocalConnection& other, const QString& walFile) {
    if (QFileInfo(walFile).size() == 0) return ::testing::AssertionFailure() << "nothing was saved into the log";
    const platform::Recordset checkpoint = other.queryNative(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (checkpoint.value(0).toInt() != 0)
        return ::testing::AssertionFailure() << "the checkpoint waited on a reader";
    if (const qint64 left = QFileInfo(walFile).size(); left != 0)
        return ::testing::AssertionFailure() << "the log still holds " << left << " bytes";
    return ::testing::AssertionSuccess();
}

}  // namespace support
