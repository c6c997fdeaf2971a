#include "tests/support/held_opening.h"

#include <sqlite3.h>

namespace support {

thread_local HeldOpening::Counts* HeldOpening::s_here = nullptr;

int HeldOpening::atSqliteOpen(sqlite3*, const char**, const sqlite3_api_routines*) {
    if (Counts* counts = s_here) counts->waitWhileHeld();
    return SQLITE_OK;
}

void HeldOpening::holdWhereSqliteOpens() {
    static const int registered = sqlite3_auto_extension(reinterpret_cast<void (*)()>(&atSqliteOpen));
    (void)registered;
}

}  // namespace support
