/*
 * Measures, cuts, compares and converts text in UTF-8, UTF-16 and Latin-1. No function reports an
 * error: conversions put a replacement character in place of what they cannot carry over and go
 * on. The cut functions return a length to keep, not a new string. Views carry their length, so a
 * zero inside one is an ordinary character; only the WideLength functions stop at it.
 */
#include "platform/engine/String.h"

namespace ZUN {

size_t WideLength(const char16_t* text) { return WideLengthN(text, SIZE_MAX); }

size_t WideLengthN(const char16_t* text, size_t capacity)
{
    if (!text) return 0;
    // The capacity is tested before the character is read, so a buffer with no terminator gives
    // `capacity` and is not read beyond it.
    size_t n = 0;
    while (n < capacity && text[n]) ++n;
    return n;
}

size_t Utf8CutPoint(std::string_view text, size_t limit)
{
    if (text.size() <= limit) return text.size();
    // text[cut] is the first byte dropped; while it is a continuation byte, the cut lies inside a
    // character. For 61 E2 82 AC and limit 3 the cut goes back from 3 to 1, keeping just the 61.
    size_t cut = limit;
    while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

size_t Utf16CutPoint(std::u16string_view text, size_t limit)
{
    if (text.size() <= limit) return text.size();
    size_t cut = limit;
    // A high surrogate as the last unit kept would lose its other half, so it is dropped too.
    if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
    return cut;
}

TString ToUpperAscii(std::string_view text)
{
    TString out(text);
    for (char& c : out) c = UpperAscii(c);
    return out;
}

namespace {
template <typename Ch>
bool EqualsNoCaseAsciiOf(std::basic_string_view<Ch> a, std::basic_string_view<Ch> b)
{
    // Equal sizes also make b[i] valid in the loop below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}
} // namespace

bool EqualsNoCaseAscii(std::string_view a, std::string_view b) { return EqualsNoCaseAsciiOf(a, b); }
bool EqualsNoCaseAscii(std::u16string_view a, std::u16string_view b) { return EqualsNoCaseAsciiOf(a, b); }

TWString Utf8ToUtf16(std::string_view s)
{
    TWString out;
    // Enough for any input: a sequence of one to three bytes gives one unit, four bytes give two,
    // and a bad byte gives one.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        uint8_t c = uint8_t(s[i]);
        uint32_t cp;
        size_t len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else { out.push_back(0xFFFD); ++i; continue; }
        // A sequence cut off by the end costs one byte at a time: E2 82 alone becomes two
        // replacement characters.
        if (i + len > s.size()) { out.push_back(0xFFFD); ++i; continue; }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            uint8_t cc = uint8_t(s[i + k]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point each length may hold, indexed by length; it refuses overlong
        // forms such as C0 80, which decodes to 0.
        static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves F600 here, which splits into D83D and DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

TString Utf16ToUtf8(std::u16string_view s)
{
    TString out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // The reverse of the split: D83D and DE00 give 1F600. The extra step of `i` then
            // passes the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form.
            cp = 0xFFFD;
        }
        if (cp < 0x80) out.push_back(char(cp));
        else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+20AC becomes E2 82 AC.
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

TWString Latin1ToUtf16(std::string_view s)
{
    TWString out(s.size(), u'\0');
    // Widened through uint8_t because char may be signed: E9 must become 00E9, not FFE9.
    for (size_t i = 0; i < s.size(); ++i) out[i] = char16_t(uint8_t(s[i]));
    return out;
}

TString Utf16ToLatin1(std::u16string_view s)
{
    TString out(s.size(), '\0');
    // One byte per unit, so a surrogate pair becomes two question marks.
    for (size_t i = 0; i < s.size(); ++i) out[i] = s[i] <= 0xFF ? char(s[i]) : '?';
    return out;
}

} // namespace ZUN
