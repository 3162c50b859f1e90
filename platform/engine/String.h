// Engine texts: narrow text is bytes (UTF-8 or Latin-1 as the data has it), wide text is
// UTF-16 in char16_t, as the file formats and the wire carry it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ZUN {

using TString = std::string;
using TWString = std::u16string;

// Length of a zero-terminated UTF-16 text (0 for null).
size_t WideLength(const char16_t* text);

// UTF-8 <-> UTF-16. Malformed input becomes U+FFFD; nothing is dropped silently.
TWString Utf8ToUtf16(std::string_view text);
TString Utf16ToUtf8(std::u16string_view text);
// Latin-1 bytes to UTF-16 and back (characters above 0xFF become '?').
TWString Latin1ToUtf16(std::string_view text);
TString Utf16ToLatin1(std::u16string_view text);

// Length of a UTF-16 text in a buffer that may lack its terminator: stops at the first 0 or
// after `capacity` characters (0 for null).
size_t WideLengthN(const char16_t* text, size_t capacity);

// Where a text cut to at most `limit` bytes (UTF-8) or code units (UTF-16) must end so that
// no character is split: the whole text when it fits, else the limit moved back off a
// continuation byte or the first half of a surrogate pair.
size_t Utf8CutPoint(std::string_view text, size_t limit);
size_t Utf16CutPoint(std::u16string_view text, size_t limit);

// Names from data (paths, keys, tags, flags) match ignoring the case of the letters a-z
// only; every other character, bytes of UTF-8 sequences included, must be equal.
constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
constexpr char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }
TString ToUpperAscii(std::string_view text);
bool EqualsNoCaseAscii(std::string_view a, std::string_view b);
bool EqualsNoCaseAscii(std::u16string_view a, std::u16string_view b);

// A text with fixed inline storage of N characters including the terminator. Assignment
// truncates to N - 1 characters and always terminates.
template <typename Ch, size_t N>
class TFixedString {
public:
    static_assert(N > 0);
    TFixedString() { m_text[0] = 0; }
    TFixedString(std::basic_string_view<Ch> s) { Assign(s); }
    TFixedString(const Ch* s) { Assign(s ? std::basic_string_view<Ch>(s) : std::basic_string_view<Ch>()); }

    // Returns false when the text had to be cut.
    bool Assign(std::basic_string_view<Ch> s)
    {
        size_t n = s.size() < N - 1 ? s.size() : N - 1;
        for (size_t i = 0; i < n; ++i) m_text[i] = s[i];
        m_text[n] = 0;
        m_length = n;
        return n == s.size();
    }
    TFixedString& operator=(std::basic_string_view<Ch> s)
    {
        Assign(s);
        return *this;
    }
    const Ch* c_str() const { return m_text; }
    size_t size() const { return m_length; }
    bool empty() const { return m_length == 0; }
    static constexpr size_t capacity() { return N - 1; }
    std::basic_string_view<Ch> view() const { return {m_text, m_length}; }
    operator std::basic_string_view<Ch>() const { return view(); }
    bool operator==(const TFixedString& o) const { return view() == o.view(); }

private:
    Ch m_text[N];
    size_t m_length = 0;
};

template <size_t N>
using TFixedStringA = TFixedString<char, N>;
template <size_t N>
using TFixedStringW = TFixedString<char16_t, N>;

} // namespace ZUN
