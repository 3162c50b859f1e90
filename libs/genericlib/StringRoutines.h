// Text conversions the game calls everywhere: wide (UTF-16) texts into fixed narrow
// buffers and back, fixed engine strings, and the 2048-character wide buffer that long
// composed texts are built in. Narrow text is UTF-8; every buffer write is bounded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

#include "platform/engine/String.h"

namespace ZUN {

// Converts a wide text into a buffer of N bytes, always terminated; a text that does
// not fit is cut on a character boundary and the answer is false.
bool WideToNarrowN(const char16_t* text, char* buffer, size_t size);
bool NarrowToWideN(const char* text, char16_t* buffer, size_t size);
inline bool WideToNarrow16(const char16_t* text, char (&buffer)[16]) { return WideToNarrowN(text, buffer, 16); }
inline bool WideToNarrow32(const char16_t* text, char (&buffer)[32]) { return WideToNarrowN(text, buffer, 32); }
inline bool WideToNarrow64(const char16_t* text, char (&buffer)[64]) { return WideToNarrowN(text, buffer, 64); }

// The order of fixed 16-character wide strings (by code unit).
bool WideStringLess(const TFixedStringW<16>& a, const TFixedStringW<16>& b);

// Fixed engine strings from narrow text (cut to their capacity).
TFixedStringW<16> ConstructWide16FromNarrow(const char* text);
TFixedStringW<64>& AssignWide64FromNarrow(TFixedStringW<64>& target, const char* text);
inline TString ConstructFromFixed64(const TFixedStringA<64>& text) { return TString(text.view()); }
// Whole texts between UTF-16 and UTF-8; null gives the empty text.
inline TString ConstructNarrowFromWide(const char16_t* text)
{
    return text ? Utf16ToUtf8(std::u16string_view(text, WideLength(text))) : TString();
}
inline TWString ConstructWideFromNarrow(const char* text) { return text ? Utf8ToUtf16(text) : TWString(); }

// Assigns only when the text pointer is not null.
inline void AssignWideTextIfNotNull(TWString& target, const char16_t* text)
{
    if (text) target.assign(text);
}

// Constructs a copy at an address only when the address is not null; answers the new
// object (or null).
template <typename T>
T* ConstructCopyAt(void* at, const T& source)
{
    return at ? new (at) T(source) : nullptr;
}

// A wide buffer of 2048 characters and its used length (the terminator counted when it
// fits). A text of 2048 characters or more is cut to 2048 and left without terminator.
class FixedWideString2048 {
public:
    static constexpr size_t kCapacity = 2048;

    FixedWideString2048() { m_text[0] = 0; }
    void Assign(const char16_t* text);
    void Assign(std::u16string_view text);
    // The text goes after what is held (its terminator dropped), cut at the capacity, and
    // is terminated again when room remains.
    void Append(std::u16string_view text);
    // Characters used, the terminator included when there was room for it.
    size_t GetLength() const { return m_length; }
    // The text without terminator.
    std::u16string_view View() const
    {
        return {m_text, m_length > 0 && m_length <= kCapacity && m_text[m_length - 1] == 0 ? m_length - 1 : m_length};
    }
    const char16_t* Data() const { return m_text; }

private:
    char16_t m_text[kCapacity];
    size_t m_length = 0;
};

} // namespace ZUN
