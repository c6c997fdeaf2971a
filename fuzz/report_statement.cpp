// The check of a report's data command: any text is accepted or refused with a DatabaseError,
// never a crash or a hang. Whatever an accepted text ends with (a comment, a name, a string), a
// second statement written after it on a new line is seen and refused.
#include "fuzz_support.h"
#include "platform/database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString sql = fuzz::text(data, size);
    try {
        platform::requireReadingStatement(sql);
    } catch (const platform::DatabaseError&) {
        return 0;
    }
    try {
        platform::requireReadingStatement(sql + QStringLiteral("\nDELETE FROM tbX"));
    } catch (const platform::DatabaseError&) {
        return 0;
    }
    __builtin_trap();
}
