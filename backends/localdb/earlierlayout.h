// Moving a data folder of the earlier layout (one file per database: Laboratory.db, Build_File.db ...)
// into the one file that holds every database. Internal.
#pragma once

#include <QString>

namespace localdb::detail {

// When `folder` holds no `oneFile` but files of the earlier layout, copies every row of every table
// of them into a new `oneFile`, checking first that each of them is whole and afterwards that every
// table holds as many rows as before. The earlier files then go into the sub-folder
// "Earlier layout" (kept as they were, as a backup). A damaged file, or a failure on the way, raises
// DatabaseError naming the file and leaves the folder as it was. Does nothing otherwise.
void moveEarlierLayout(const QString& folder, const QString& oneFile);

// The sub-folder the earlier files are kept in after the move.
QString earlierLayoutFolderName();

}  // namespace localdb::detail
