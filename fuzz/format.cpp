// The classic conversions and formats: the first line of the input is a Format pattern, the rest a
// value read as text, as a number and as a date. Each gives a result or its documented error.
#include "fuzz_support.h"
#include "platform/vb.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input = fuzz::text(data, size);
    const qsizetype cut = input.indexOf(QLatin1Char('\n'));
    const QString pattern = cut < 0 ? input : input.left(cut);
    const QString value = cut < 0 ? QString() : input.mid(cut + 1);
    const auto guarded = [](auto&& step) {
        try {
            step();
        } catch (const std::overflow_error&) {      // "Overflow"
        } catch (const std::invalid_argument&) {    // "Type mismatch"
        } catch (const std::range_error&) {
        } catch (const std::domain_error&) {
        }
    };
    guarded([&] { (void)vb::Format(QVariant(value), pattern); });
    guarded([&] { (void)vb::Val(value); });
    guarded([&] { (void)vb::IsNumeric(QVariant(value)); });
    guarded([&] { (void)vb::IsDate(QVariant(value)); });
    guarded([&] { (void)vb::Format(QVariant(vb::Val(value)), pattern); });
    guarded([&] {
        if (vb::IsDate(QVariant(value))) (void)vb::Format(QVariant(vb::CDate(QVariant(value))), pattern);
    });
    return 0;
}
