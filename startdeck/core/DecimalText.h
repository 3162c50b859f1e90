// Plain decimal numbers in the launcher's texts (window sizes on the command line, language
// ids in the string tables): digits only, no sign and no blanks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Startdeck {

// The number, or nothing when the text is empty, has more than `maxDigits` digits (at most
// 19) or holds anything but the digits 0-9.
inline std::optional<uint64_t> ParseDecimalDigits(std::string_view text, size_t maxDigits)
{
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    return value;
}

} // namespace Startdeck
