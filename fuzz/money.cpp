// The money parser: any text is an amount or nothing, and an amount reads back as itself from its
// own text.
#include "fuzz_support.h"
#include "platform/money.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input = fuzz::text(data, size);
    try {
        const std::optional<platform::Money> amount = platform::Money::parse(input);
        if (amount) {
            const std::optional<platform::Money> again = platform::Money::parse(amount->toString());
            if (!again || *again != *amount) __builtin_trap();
            for (int decimals = 0; decimals <= 4; ++decimals) (void)amount->rounded(decimals);
        }
        (void)platform::Money::fromVariant(QVariant(input));
    } catch (const std::overflow_error&) {
        // "Overflow": an amount beyond the range is refused, never wrapped around.
    }
    return 0;
}
