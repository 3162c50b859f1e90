/*
 * Converts text through a temporary string of full length, then copies what fits into the fixed
 * target. The buffer writers keep room for a terminator, while FixedWideString2048 counts its
 * terminator as part of the length and gives it up when the text fills the buffer. Append
 * therefore has to undo the terminator that Assign or an earlier Append wrote.
 */
#include "libs/genericlib/StringRoutines.h"

#include <cstring>

namespace ZUN {

bool WideToNarrowN(const char16_t* text, char* buffer, size_t size)
{
    if (!buffer || size == 0) return false;
    const TString narrow = ConstructNarrowFromWide(text);
    // One byte is kept for the terminator, so a 16-byte buffer holds at most 15 bytes of text.
    const size_t n = Utf8CutPoint(narrow, size - 1);
    const bool fits = n == narrow.size();
    std::memcpy(buffer, narrow.data(), n);
    buffer[n] = 0;
    return fits;
}

bool NarrowToWideN(const char* text, char16_t* buffer, size_t size)
{
    if (!buffer || size == 0) return false;
    const TWString wide = ConstructWideFromNarrow(text);
    const size_t n = Utf16CutPoint(wide, size - 1);
    const bool fits = n == wide.size();
    std::memcpy(buffer, wide.data(), n * sizeof(char16_t));
    buffer[n] = 0;
    return fits;
}

bool WideStringLess(const TFixedStringW<16>& a, const TFixedStringW<16>& b)
{
    return a.view() < b.view();
}

TFixedStringW<16> ConstructWide16FromNarrow(const char* text)
{
    // The view points into a temporary string, which lives until the constructor has copied from
    // it.
    return TFixedStringW<16>(std::u16string_view(ConstructWideFromNarrow(text)));
}

TFixedStringW<64>& AssignWide64FromNarrow(TFixedStringW<64>& target, const char* text)
{
    target.Assign(ConstructWideFromNarrow(text));
    return target;
}

void FixedWideString2048::Assign(const char16_t* text)
{
    // Null becomes an empty view, which leaves the length at 1 for the terminator alone.
    Assign(text ? std::u16string_view(text, WideLength(text)) : std::u16string_view());
}

void FixedWideString2048::Assign(std::u16string_view text)
{
    m_length = 0;
    for (char16_t c : text) {
        if (m_length >= kCapacity) break;
        m_text[m_length++] = c;
    }
    if (m_length < kCapacity) m_text[m_length++] = 0;
}

void FixedWideString2048::Append(std::u16string_view text)
{
    // Without this the old terminator would stay inside the joined text. "ab" has length 3; it
    // drops to 2, and appending "c" makes it 4 with the new terminator.
    if (m_length > 0 && m_length <= kCapacity && m_text[m_length - 1] == 0) --m_length;
    for (char16_t c : text) {
        if (m_length >= kCapacity) break;
        m_text[m_length++] = c;
    }
    if (m_length < kCapacity) m_text[m_length++] = 0;
}

} // namespace ZUN
