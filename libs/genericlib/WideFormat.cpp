// The wide-text formatter.
#include "libs/genericlib/WideFormat.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace GenericLib {

// Texts and pointers read as 0. A real loses its fraction, so 2.9 gives 2 and -2.9 gives -2.
int64_t WideFormatArg::AsSigned() const
{
    switch (m_kind) {
    case Kind::Signed: return m_signed;
    case Kind::Unsigned: return static_cast<int64_t>(m_unsigned);
    case Kind::Real: return static_cast<int64_t>(m_real);
    default: return 0;
    }
}

uint64_t WideFormatArg::AsUnsigned() const
{
    switch (m_kind) {
    case Kind::Signed: return static_cast<uint64_t>(m_signed);
    case Kind::Unsigned: return m_unsigned;
    // The step through the signed type gives a negative real a defined result: -1.0 becomes the
    // largest 64-bit value, where a direct conversion to unsigned would be undefined.
    case Kind::Real: return static_cast<uint64_t>(static_cast<int64_t>(m_real));
    default: return 0;
    }
}

double WideFormatArg::AsReal() const
{
    switch (m_kind) {
    case Kind::Signed: return static_cast<double>(m_signed);
    case Kind::Unsigned: return static_cast<double>(m_unsigned);
    case Kind::Real: return m_real;
    default: return 0.0;
    }
}

ZUN::TWString WideFormatArg::AsWideText() const
{
    if (m_kind == Kind::WideText) return ZUN::TWString(m_wide);
    if (m_kind == Kind::NarrowText) return ZUN::Latin1ToUtf16(m_narrow);
    return ZUN::TWString();
}

namespace {

// Formats twice: the first call only measures, the second writes into a buffer with one extra
// place for the terminator, which the resize then drops. A formatting error gives an empty text.
// The types of the values must match the format exactly, since nothing checks them here.
template <typename... T>
std::string CFormat(const std::string& format, T... value)
{
    const int n = std::snprintf(nullptr, 0, format.c_str(), value...);
    if (n <= 0) return {};
    std::string s(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), format.c_str(), value...);
    s.resize(static_cast<size_t>(n));
    return s;
}

// Field widths and precisions above this are not taken from a format text: each character
// of a width is built in memory, and no label needs more.
constexpr unsigned kMaxFieldSize = 4096;

bool IsFlag(char16_t c)
{
    return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0';
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Copies a run of digits from seg[i] on into `conversion`; false when its value passes
// kMaxFieldSize.
bool TakeFieldSize(std::u16string_view seg, size_t& i, std::string& conversion)
{
    unsigned value = 0;
    for (; i < seg.size() && IsDigit(seg[i]); ++i) {
        value = value * 10 + unsigned(seg[i] - u'0');
        // Testing after each digit keeps the sum from overflowing: it can reach at most 4096 * 10
        // + 9 before the function gives up. No digits at all is a success, as in "%d".
        if (value > kMaxFieldSize) return false;
        conversion.push_back(static_cast<char>(seg[i]));
    }
    return true;
}

// These letters are skipped, not passed on: integer arguments are held in 64 bits whatever their
// type was, so the formatter supplies its own length and "%hd" prints the same as "%ld".
bool IsLengthModifier(char16_t c)
{
    return c == u'h' || c == u'l' || c == u'L' || c == u'q' || c == u'j' || c == u'z' || c == u't' ||
           c == u'I';
}

// Formats one conversion segment (starting with '%'); returns false when the segment is to
// be written as it stands without consuming an argument.
bool FormatConversion(ZUN::TWString& out, std::u16string_view seg, const WideFormatArg* arg)
{
    if (seg.size() >= 2 && seg[1] == u'%') { // "%%"
        out.push_back(u'%');
        out.append(seg.substr(2));
        return true;
    }
    if (!arg) return false;
    if (seg.size() >= 2 && seg[1] == u's') {
        out += arg->AsWideText();
        out.append(seg.substr(2));
        return true;
    }
    // '%', flags, width and precision, length modifiers, the conversion letter, the rest.
    size_t i = 1;
    std::string flags;
    while (i < seg.size() && IsFlag(seg[i])) flags.push_back(static_cast<char>(seg[i++]));
    if (!TakeFieldSize(seg, i, flags)) return false;
    if (i < seg.size() && seg[i] == u'.') {
        flags.push_back('.');
        // The index moves past the point first. A point without digits stays in the format, and
        // the C library reads it as precision 0.
        if (!TakeFieldSize(seg, ++i, flags)) return false;
    }
    while (i < seg.size() && IsLengthModifier(seg[i])) ++i;
    // The segment ended before a conversion letter, as the last sign of "100%" does.
    if (i >= seg.size()) return false;
    const char16_t conv = seg[i];
    const std::u16string_view rest = seg.substr(i + 1);
    std::string text;
    switch (conv) {
    case u'd':
    // The "ll" has to agree with the cast to long long. For "%05d," and 42 the flags are "05", the
    // C format is "%05lld", the text is "00042" and the rest "," follows it.
    case u'i': text = CFormat("%" + flags + "lld", static_cast<long long>(arg->AsSigned())); break;
    case u'u':
    case u'o':
    case u'x':
    case u'X':
        text = CFormat("%" + flags + "ll" + static_cast<char>(conv), static_cast<unsigned long long>(arg->AsUnsigned()));
        break;
    case u'e':
    case u'E':
    case u'f':
    case u'F':
    case u'g':
    case u'G':
    case u'a':
    case u'A': text = CFormat("%" + flags + static_cast<char>(conv), arg->AsReal()); break;
    // Only the low byte is printed: 0x141 comes out as 0x41, 'A'.
    case u'c': text = CFormat("%" + flags + "c", static_cast<int>(static_cast<unsigned char>(arg->AsSigned()))); break;
    case u'S': // a wide text under its other name
        out += arg->AsWideText();
        out.append(rest);
        return true;
    case u'p':
        text = CFormat("%" + flags + "p", arg->GetKind() == WideFormatArg::Kind::Pointer
                                               ? arg->AsPointer()
                                               : reinterpret_cast<const void*>(static_cast<uintptr_t>(arg->AsUnsigned())));
        break;
    default: return false; // '*' widths, "%n" and unknown letters
    }
    out += ZUN::Latin1ToUtf16(text);
    out.append(rest);
    return true;
}

} // namespace

// Walks the format once, alternating literal runs and segments. With "%d, %s", 7 and "ab", the
// segment "%d," gives "7,", the space is a literal run and "%s" gives "ab", so 5 characters are
// returned. No argument may view the text of out, which is emptied before the arguments are read.
size_t WideFormatArgs(ZUN::TWString& out, std::u16string_view format, const WideFormatArg* args, size_t count)
{
    out.clear();
    size_t next = 0;
    size_t pos = 0;
    while (pos < format.size()) {
        if (format[pos] != u'%') {
            // Without a further '%' the search returns npos, which the minimum turns into the end
            // of the format.
            const size_t end = std::min(format.find(u'%', pos), format.size());
            out.append(format.substr(pos, end - pos));
            pos = end;
            continue;
        }
        // A conversion segment: to the next '%' or space. "%%" is kept together.
        size_t end = pos + 1;
        // Stepping over the second '%' keeps the pair in one segment; the loop below would
        // otherwise stop on it at once.
        if (end < format.size() && format[end] == u'%') ++end;
        while (end < format.size() && format[end] != u'%' && format[end] != u' ') ++end;
        const std::u16string_view seg = format.substr(pos, end - pos);
        const bool isEscape = seg.size() >= 2 && seg[1] == u'%';
        const WideFormatArg* arg = !isEscape && next < count ? &args[next] : nullptr;
        if (FormatConversion(out, seg, arg)) {
            // A refused segment leaves the argument for the next conversion: "%n %d" with 5 gives
            // "%n 5". An escape has no argument and also leaves the count alone.
            if (arg) ++next;
        } else {
            out.append(seg);
        }
        pos = end;
    }
    return out.size();
}

} // namespace GenericLib
