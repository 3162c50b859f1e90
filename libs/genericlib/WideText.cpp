// Operations on zero-terminated UTF-16 texts in plain buffers.
#include "libs/genericlib/WideText.h"

#include <cstdlib>
#include <string>

namespace GenericLib {

// The test on n + 1 keeps one place for the terminator: with capacity 4, "abcdef" is stored as
// "abc" and 3 is returned. A null src gives an empty text.
size_t WideCopy(char16_t* dst, size_t capacity, const char16_t* src)
{
    if (!dst || capacity == 0) return 0;
    size_t n = 0;
    if (src)
        for (; n + 1 < capacity && src[n]; ++n) dst[n] = src[n];
    dst[n] = 0;
    return n;
}

char16_t* WideCopyN(char16_t* dst, const char16_t* src, size_t n)
{
    WideCopyCount(dst, src, n);
    return dst;
}

// Writes exactly n characters, so dst must have room for all of them. "ab" with n = 4 stores 'a',
// 'b', 0, 0 and returns 2; a null src stores zeros only.
size_t WideCopyCount(char16_t* dst, const char16_t* src, size_t n)
{
    size_t i = 0;
    if (src)
        for (; i < n && src[i]; ++i) dst[i] = src[i];
    const size_t copied = i;
    for (; i < n; ++i) dst[i] = 0;
    return copied;
}

char16_t* WideAppend(char16_t* dst, size_t capacity, const char16_t* src)
{
    if (!dst || capacity == 0) return dst;
    const size_t used = ZUN::WideLengthN(dst, capacity);
    if (used == capacity) return dst; // not terminated within its buffer: leave it alone
    // At least one place is left here, enough for the terminator. With capacity 8 and "abcde" in
    // dst, 3 places remain and two more characters fit.
    WideCopy(dst + used, capacity - used, src);
    return dst;
}

const char16_t* WideFindChar(const char16_t* text, char16_t ch)
{
    if (!text) return nullptr;
    for (;; ++text) {
        // The match is tested before the end, which is what lets a search for 0 succeed.
        if (*text == ch) return text;
        if (*text == 0) return nullptr;
    }
}

char16_t* WideFindChar(char16_t* text, char16_t ch)
{
    // The cast to const selects the other overload; without it the function would call itself
    // without end.
    return const_cast<char16_t*>(WideFindChar(static_cast<const char16_t*>(text), ch));
}

namespace {

const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

} // namespace

int WideCompare(const char16_t* a, const char16_t* b)
{
    a = OrEmpty(a);
    b = OrEmpty(b);
    while (*a && *a == *b) ++a, ++b;
    return int(*a) - int(*b);
}

int WideCompareN(const char16_t* a, const char16_t* b, size_t n)
{
    // Must come first, since the loop decrements n before testing it and 0 would wrap around. The
    // loop takes at most n - 1 steps and leaves the last pair to the subtraction: "abcd" and
    // "abcx" with n = 3 stop on 'c' and give 0.
    if (n == 0) return 0;
    a = OrEmpty(a);
    b = OrEmpty(b);
    while (--n && *a && *a == *b) ++a, ++b;
    return int(*a) - int(*b);
}

int WideCompareNoCaseAscii(const char16_t* a, const char16_t* b)
{
    a = OrEmpty(a);
    b = OrEmpty(b);
    while (*a && ZUN::UpperAscii(*a) == ZUN::UpperAscii(*b)) ++a, ++b;
    // The sign does not follow the folded order: "ab" against "AC" stops at 'b' and 'C' and gives
    // 98 - 67 = 31, though B sorts before C.
    return int(*a) - int(*b);
}

char* WideToNarrowCopy(char* narrow, size_t capacity, const char16_t* wide)
{
    if (!narrow || capacity == 0) return narrow;
    size_t n = 0;
    if (wide)
        for (; n + 1 < capacity && wide[n]; ++n) narrow[n] = static_cast<char>(wide[n] & 0xFF);
    narrow[n] = 0;
    return narrow;
}

namespace {

// The first `limit` characters as narrow text for the C number readers, up to the first
// character outside ASCII: it ends the number, where its low byte alone could pass for a
// digit or a sign (U+0135 would read as '5').
std::string AsciiPrefix(const char16_t* text, size_t limit)
{
    std::string s;
    if (!text) return s;
    for (size_t i = 0; i < limit && text[i] && text[i] < 0x80; ++i) s.push_back(static_cast<char>(text[i]));
    return s;
}

} // namespace

int32_t WideToInt(const char16_t* text)
{
    return static_cast<int32_t>(std::strtol(AsciiPrefix(text, 255).c_str(), nullptr, 10));
}

uint32_t WideToUInt(const char16_t* text)
{
    // strtoul accepts a minus sign and wraps, so "-1" gives 4294967295.
    return static_cast<uint32_t>(std::strtoul(AsciiPrefix(text, 255).c_str(), nullptr, 10));
}

float WideToFloat(const char16_t* text) { return static_cast<float>(std::atof(AsciiPrefix(text, 255).c_str())); }

int32_t WideScanInt(const char16_t* text)
{
    // Base 0 lets the prefix choose: "010" gives 8 here but 10 in WideToInt.
    return static_cast<int32_t>(std::strtol(AsciiPrefix(text, 1023).c_str(), nullptr, 0));
}

uint32_t WideScanHex(const char16_t* text)
{
    return static_cast<uint32_t>(std::strtoul(AsciiPrefix(text, 1023).c_str(), nullptr, 16));
}

double WideToDouble(const char16_t* text, const char16_t** end)
{
    const std::string bytes = AsciiPrefix(text, SIZE_MAX);
    char* stop = nullptr;
    const double value = std::strtod(bytes.c_str(), &stop);
    // The prefix holds one byte for each character, so the byte offset is also the character
    // offset: "1.5px" stops after 3 and end points at 'p'. When no number is found, end is the
    // start of the text.
    if (end) *end = text ? text + (stop - bytes.c_str()) : nullptr;
    return value;
}

} // namespace GenericLib
