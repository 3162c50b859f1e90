// The wide-text formatter used for labels and messages built from printf-style formats:
// "%s" takes a wide text, every other conversion goes through the C formatter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/engine/String.h"

namespace GenericLib {

// One argument of WideFormat, typed at the call.
class WideFormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, WideText, NarrowText, Pointer };

    template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    WideFormatArg(T v) : m_kind(Kind::Signed), m_signed(v)
    {
    }
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_signed_v<T>, int> = 0>
    WideFormatArg(T v) : m_kind(Kind::Unsigned), m_unsigned(v)
    {
    }
    WideFormatArg(double v) : m_kind(Kind::Real), m_real(v) {}
    WideFormatArg(const char16_t* text) : m_kind(Kind::WideText), m_wide(text ? text : u"") {}
    WideFormatArg(const ZUN::TWString& text) : m_kind(Kind::WideText), m_wide(text) {}
    WideFormatArg(std::u16string_view text) : m_kind(Kind::WideText), m_wide(text) {}
    WideFormatArg(const char* text) : m_kind(Kind::NarrowText), m_narrow(text ? text : "") {}
    WideFormatArg(const void* p) : m_kind(Kind::Pointer), m_pointer(p) {}

    Kind GetKind() const { return m_kind; }
    int64_t AsSigned() const;
    uint64_t AsUnsigned() const;
    double AsReal() const;
    // The text of a wide or narrow text argument (narrow bytes widen one to one); empty
    // for numbers.
    ZUN::TWString AsWideText() const;
    const void* AsPointer() const { return m_pointer; }

private:
    Kind m_kind;
    int64_t m_signed = 0;
    uint64_t m_unsigned = 0;
    double m_real = 0.0;
    std::u16string_view m_wide;
    std::string_view m_narrow;
    const void* m_pointer = nullptr;
};

// Formats into out (emptied first) and returns the number of characters produced.
//
// The format splits into literal runs and conversion segments; a conversion segment runs
// from '%' to the next '%' or space, so text glued to a conversion ("%d,") follows it.
// Each conversion consumes one argument: "%s" the next wide text, any other conversion
// ("%d", "%5.2f", "%x", "%c", "%p" ...) the next argument formatted by the C library with
// the segment's flags, width and precision. "%%" writes '%'. A conversion without an
// argument left, or one the formatter does not take ('*' widths, "%n", a width or precision
// above 4,096), is written as it stands and consumes nothing.
size_t WideFormatArgs(ZUN::TWString& out, std::u16string_view format, const WideFormatArg* args, size_t count);

template <typename... Args>
size_t WideFormat(ZUN::TWString& out, std::u16string_view format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return WideFormatArgs(out, format, nullptr, 0);
    } else {
        const WideFormatArg list[] = {WideFormatArg(args)...};
        return WideFormatArgs(out, format, list, sizeof...(Args));
    }
}

} // namespace GenericLib
