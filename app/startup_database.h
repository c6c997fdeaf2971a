// Opening the program's database: the hospital's SQL Server when one is configured, otherwise the
// embedded stand-in in the user's data folder, created and filled with the demo hospital on first
// start.
#pragma once

#include "platform/database.h"

#include <QString>
#include <memory>

namespace app {

struct OpenedDatabase {
    std::shared_ptr<platform::Connection> connection;
    QString serverName;  // as users see it (status bar, log-on details)
};

// Raises platform::DatabaseError (or sqlserver::SettingsError) with a message that says what failed.
// Returns an empty connection when the user declined to set the administrator's password on first
// start (nothing else is changed then, and the next start asks again).
OpenedDatabase openDatabase();

// The folder of the embedded databases: LAB_DATA_FOLDER, else the user's data folder.
QString dataFolder();

}  // namespace app
