// Texts of the input data files into fixed fields: cut at a character boundary, never past
// the field.
#pragma once
#include <string>
#include <string_view>

#include "platform/engine/String.h"

namespace Input {

inline std::string_view CutUtf8(std::string_view text, size_t limit)
{
    return text.substr(0, ZUN::Utf8CutPoint(text, limit));
}

inline std::u16string_view CutUtf16(std::u16string_view text, size_t limit)
{
    return text.substr(0, ZUN::Utf16CutPoint(text, limit));
}

} // namespace Input
