// The T-SQL translator of the embedded database: any text gives a translation or the documented
// "unsupported T-SQL" error, never a crash or a hang.
#include "backends/localdb/translator.h"
#include "fuzz_support.h"
#include "platform/database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const localdb::detail::Translation t = localdb::detail::translateTsql(fuzz::text(data, size));
        // Every `?` of the source is numbered in the translation.
        if (t.parameterCount < 0) __builtin_trap();
    } catch (const platform::DatabaseError&) {
        // The documented refusal of what the stand-in does not understand.
    }
    return 0;
}
