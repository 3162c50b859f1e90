// Names typed by the player are kept in fixed fields of wide characters, zero-padded and
// without terminator when every place is used.
#pragma once
#include <cstddef>
#include <string_view>

namespace GameData {

// The text of a field: up to its first zero, or all of it.
template <size_t N>
std::u16string_view FixedTextView(const char16_t (&field)[N])
{
    size_t n = 0;
    while (n < N && field[n]) ++n;
    return std::u16string_view(field, n);
}

// Copies at most N characters (stopping at a zero) and pads the rest with zeros.
template <size_t N>
void CopyFixedText(char16_t (&field)[N], std::u16string_view text)
{
    size_t n = 0;
    for (; n < N && n < text.size() && text[n]; ++n) field[n] = text[n];
    for (; n < N; ++n) field[n] = 0;
}

} // namespace GameData
