// What the fuzz targets share: the input as text.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The input read as UTF-8 (invalid sequences become replacement characters, as Qt reads any text).
inline QString text(const std::uint8_t* data, std::size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace fuzz
