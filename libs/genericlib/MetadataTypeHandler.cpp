/*
 * Converts values of the built-in kinds to text and back, compares them, and checks text before it
 * is read. The value handlers work on typed values through CompareValues, ParseValue and
 * FormatValue, while the two zero-terminated text handlers override the untyped calls of Type
 * directly. Parsing reports no errors, so an unsuitable text is noticed through CheckText, where a
 * handler overrides it. Each handler is one shared object, built by its getter on the first call
 * and holding no state about the values it serves. The getters of value handlers also enter them
 * in the class table.
 */
#include "libs/genericlib/MetadataTypeHandler.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "libs/genericlib/MathUtils.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/StringRoutines.h"
#include "platform/engine/Hash.h"
#include "platform/engine/String.h"
#include "platform/engine/Variant.h"

namespace ZUN::Metadata {

namespace {

// km/h in the text, m/s stored: the single-precision 3.6 in double arithmetic.
constexpr double kSpeedFactor = 3.5999999046325684;
// The single-precision pi, for degrees in the text and radians stored.
constexpr double kSinglePi = 3.1415927410125732;

// Formats into a local buffer first, so the length is known even when the caller's buffer is small
// or null. Text past 95 characters is dropped and not counted in the result, so formats used here
// must stay short.
template <typename... A>
size_t Print(char* buffer, size_t size, const char* format, A... args)
{
    char local[96];
    int n = std::snprintf(local, sizeof(local), format, args...);
    if (n < 0) n = 0;
    size_t len = size_t(n) < sizeof(local) ? size_t(n) : sizeof(local) - 1;
    return CopyTextToBuffer(local, len, buffer, size);
}

size_t CopyText(const char* text, char* buffer, size_t size)
{
    return CopyTextToBuffer(text, std::strlen(text), buffer, size);
}

// Reads leading digits and ignores what follows: "12abc" gives 12, and a text with no number gives
// 0. The Check functions are what tell such texts apart.
int32_t ReadInt(const char* text) { return int32_t(std::strtol(text, nullptr, 10)); }

// True for an empty text as well. The cast matters because isspace is undefined for negative
// values, which a plain char from 0x80 up can be.
bool IsBlank(const char* text)
{
    while (*text && std::isspace(static_cast<unsigned char>(*text))) ++text;
    return *text == '\0';
}

// A decimal whole number from lowest to highest, with spaces around it at most.
const char* CheckWholeNumber(const char* text, long long lowest, long long highest, const char* expected)
{
    if (IsBlank(text)) return nullptr;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a range error.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    // In order: no digits were read, something other than spaces follows the number, the value
    // does not fit a long long, or it lies outside the caller's range. "12 " passes, while "12a"
    // and "1.5" fail because reading stops before the end.
    if (end == text || !IsBlank(end) || errno == ERANGE || v < lowest || v > highest) return expected;
    return nullptr;
}

// A decimal number (as atof reads it), with spaces around it at most. Overflow is left to
// the records' own range checks, which name the key that holds it.
const char* CheckNumber(const char* text)
{
    if (IsBlank(text)) return nullptr;
    char* end = nullptr;
    std::strtod(text, &end);
    // The end pointer shows how far the number reached: "1e3 " leaves only a space and passes,
    // "1.5m" leaves the "m" and is refused.
    return end == text || !IsBlank(end) ? "a number" : nullptr;
}

// The second character is looked at only after a leading '0', so an empty text is not read past
// its terminator.
bool HasHexPrefix(const char* text) { return text[0] == '0' && (text[1] == 'x' || text[1] == 'X'); }

// Builds the handler once and enters it in the class table.
template <typename H>
H* Registered(H* handler)
{
    // The getters call this inside the initialiser of a static, which is what limits registration
    // to once per handler.
    RegisterClass(handler);
    return handler;
}

class IntHandler : public MetadataTypeHandler<int32_t> {
public:
    IntHandler() : MetadataTypeHandler("GInt") {}
    int CompareValues(const int32_t& a, const int32_t& b) const override
    {
        return CompareOrdered(a, b);
    }
    void ParseValue(int32_t& t, const char* text) const override { t = ReadInt(text); }
    size_t FormatValue(const int32_t& v, char* b, size_t s) const override { return Print(b, s, "%d", v); }
    const char* CheckText(const char* text, const Property*) const override
    {
        return CheckWholeNumber(text, INT32_MIN, INT32_MAX, "a whole number");
    }
};

class RealHandler : public MetadataTypeHandler<float> {
public:
    RealHandler() : MetadataTypeHandler("GReal") {}
    int CompareValues(const float& a, const float& b) const override { return CompareOrdered(a, b); }
    // atof gives 0 for a text with no number, and the double is then narrowed to float.
    void ParseValue(float& t, const char* text) const override { t = float(std::atof(text)); }
    size_t FormatValue(const float& v, char* b, size_t s) const override { return FormatTrimmedFloat(v, b, s); }
    const char* CheckText(const char* text, const Property*) const override { return CheckNumber(text); }
};

class BoolHandler : public MetadataTypeHandler<bool> {
public:
    BoolHandler() : MetadataTypeHandler("GBool") {}
    int CompareValues(const bool& a, const bool& b) const override
    {
        uint8_t x, y;
        // The bytes are copied out rather than read as bool, since reading a bool whose byte is
        // neither 0 nor 1 is undefined. Such values still get a definite order: a byte of 2 is
        // greater than true.
        std::memcpy(&x, &a, 1);
        std::memcpy(&y, &b, 1);
        return CompareOrdered(x, y);
    }
    // Any text other than "true" stores false, including an empty one; the target does not keep
    // its old value.
    void ParseValue(bool& t, const char* text) const override { t = EqualsNoCaseAscii(text, "true"); }
    const char* CheckText(const char* text, const Property*) const override
    {
        if (IsBlank(text) || EqualsNoCaseAscii(text, "true") || EqualsNoCaseAscii(text, "false")) return nullptr;
        return "\"true\" or \"false\"";
    }
    size_t FormatValue(const bool& v, char* b, size_t s) const override { return CopyText(v ? "true" : "false", b, s); }
};

class Int16Handler : public MetadataTypeHandler<int16_t> {
public:
    Int16Handler() : MetadataTypeHandler("GInt16") {}
    int CompareValues(const int16_t& a, const int16_t& b) const override
    {
        return CompareOrdered(a, b);
    }
    // The cast keeps the low 16 bits, so 40000 would be stored as -25536. CheckText refuses such a
    // number.
    void ParseValue(int16_t& t, const char* text) const override { t = int16_t(ReadInt(text)); }
    const char* CheckText(const char* text, const Property*) const override
    {
        return CheckWholeNumber(text, INT16_MIN, INT16_MAX, "a whole number from -32768 to 32767");
    }
    size_t FormatValue(const int16_t& v, char* b, size_t s) const override { return Print(b, s, "%d", int(v)); }
};

class UInt8Handler : public MetadataTypeHandler<uint8_t> {
public:
    UInt8Handler() : MetadataTypeHandler("GUInt8") {}
    int CompareValues(const uint8_t& a, const uint8_t& b) const override
    {
        return CompareOrdered(a, b);
    }
    // The low byte is kept, so "-127" is stored as 129, the same bits that a signed reader sees as
    // -127.
    void ParseValue(uint8_t& t, const char* text) const override { t = uint8_t(ReadInt(text)); }
    const char* CheckText(const char* text, const Property*) const override
    {
        // A byte read as signed (steering, -127 to 127) or unsigned (throttle, 0 to 255).
        return CheckWholeNumber(text, INT8_MIN, UINT8_MAX, "a whole number from -128 to 255");
    }
    // Printed as unsigned whatever sign the text had: a member read from "-127" prints as "129",
    // which reads back to the same byte.
    size_t FormatValue(const uint8_t& v, char* b, size_t s) const override { return Print(b, s, "%d", int(v)); }
};

class UInt64Handler : public MetadataTypeHandler<uint64_t> {
public:
    UInt64Handler() : MetadataTypeHandler("GUInt64") {}
    int CompareValues(const uint64_t& a, const uint64_t& b) const override
    {
        return CompareOrdered(a, b);
    }
    // Decimal digits are hashed like any other name, not read as a number.
    void ParseValue(uint64_t& t, const char* text) const override
    {
        if (HasHexPrefix(text)) {
            unsigned long long v;
            // "0x1F" stores 31, while "31" goes to the hash below. When no hex digit follows the
            // prefix, the target keeps its value.
            if (std::sscanf(text + 2, "%llx", &v) == 1) t = v;
            return;
        }
        t = Hash64(text);
    }
    size_t FormatValue(const uint64_t& v, char* b, size_t s) const override
    {
        // The prefix is needed for reading back: without it ParseValue would hash the digits as a
        // name.
        return Print(b, s, "0x%llx", static_cast<unsigned long long>(v));
    }
};

class ObjectIdHandler : public MetadataTypeHandler<CObjectId> {
public:
    // The instancer is a member of the handler, so the pointer stays good as long as the handler
    // lives. Members are constructed before this body runs.
    ObjectIdHandler() : MetadataTypeHandler("CObjectId") { SetInstancer(&m_arrays); }
    int CompareValues(const CObjectId& a, const CObjectId& b) const override
    {
        // The order is that of the 64-bit numbers and says nothing about the alphabetical order of
        // the names behind them.
        uint64_t x = a.Get64(), y = b.Get64();
        return CompareOrdered(x, y);
    }
    // "0x" and sixteen hex digits is an id given as its number (a class id from before our
    // hash); any other text is a name.
    void ParseValue(CObjectId& t, const char* text) const override
    {
        std::string_view s(text);
        uint64_t value = 0;
        // Eighteen characters are the prefix and exactly sixteen digits. A shorter "0x1F" is
        // therefore taken as a name here, unlike in UInt64Handler.
        bool number = s.size() == 18 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
        for (size_t i = 2; number && i < s.size(); ++i) {
            const char c = s[i];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) number = false;
            // Each digit adds four bits, so sixteen fill the 64 bits without losing one. After a
            // bad digit the sum is meaningless, but number is false by then and the value is not
            // used.
            value = (value << 4) | uint64_t(digit & 0xF);
        }
        t = number ? CObjectId::FromHash(value) : CObjectId(text);
    }
    // An id cannot be printed back as its name.
    size_t FormatValue(const CObjectId&, char* b, size_t s) const override { return CopyText("", b, s); }

private:
    // Arrays of ids carry their count and element size in front of them.
    CountedInstancer<CObjectId> m_arrays;
};

class StringHandler : public MetadataTypeHandler<TString> {
public:
    StringHandler() : MetadataTypeHandler("GString") {}
    int CompareValues(const TString& a, const TString& b) const override
    {
        // compare answers with a sign only, so it is ordered against 0 to get the shared codes: a
        // negative answer becomes kCompareLess, which is 2, and a positive one kCompareGreater,
        // which is 1.
        return CompareOrdered(a.compare(b), 0);
    }
    void ParseValue(TString& t, const char* text) const override { t.assign(text); }
    size_t FormatValue(const TString& v, char* b, size_t s) const override
    {
        // The length comes from the string and not from a search for the terminator, so characters
        // after an embedded zero are kept and counted.
        return CopyTextToBuffer(v.data(), v.size(), b, s);
    }
};

class HashHandler : public MetadataTypeHandler<uint32_t> {
public:
    HashHandler() : MetadataTypeHandler("Hash") {}
    int CompareValues(const uint32_t& a, const uint32_t& b) const override
    {
        return CompareOrdered(a, b);
    }
    void ParseValue(uint32_t& t, const char* text) const override
    {
        if (HasHexPrefix(text)) {
            unsigned v;
            // As in UInt64Handler, the target changes only if a digit was read.
            if (std::sscanf(text + 2, "%x", &v) == 1) t = v;
            return;
        }
        t = Hash32(text);
    }
    // Printed with the prefix, so that ParseValue takes it back as the number and does not hash it
    // again.
    size_t FormatValue(const uint32_t& v, char* b, size_t s) const override { return Print(b, s, "0x%x", v); }
};

// Float kinds share their order; they differ in their texts.
class FloatKindHandler : public MetadataTypeHandler<float> {
public:
    using MetadataTypeHandler::MetadataTypeHandler;
    int CompareValues(const float& a, const float& b) const override { return CompareOrdered(a, b); }
};

class TimeHandler : public FloatKindHandler {
public:
    TimeHandler() : FloatKindHandler("Time") {}
    // "h:m:s", "m:s" or "s"; stored as seconds.
    void ParseValue(float& t, const char* text) const override
    {
        float a = 0, b = 0, c = 0;
        // The count of fields read decides what the first one means: "1:02:03" is 3600 + 120 + 3 =
        // 3723 seconds, and "1:30" is 90. Fractions are accepted, so "1:30.5" gives 90.5.
        int n = std::sscanf(text, "%f:%f:%f", &a, &b, &c);
        if (n == 3) t = a * 3600.0f + b * 60.0f + c;
        else if (n == 2) t = a * 60.0f + b;
        else if (n == 1) t = a;
        else t = 0.0f;
    }
    // Hours wrap at 24.
    size_t FormatValue(const float& v, char* b, size_t s) const override
    {
        // For 3723 seconds the three lines give 1, 62 % 60 = 2 and 3, printed as "01:02:03".
        // Fractions of a second are dropped, and 90000 seconds, 25 hours, print as "01:00:00".
        int hours = TruncateToInt32(v / 3600.0f) % 24;
        int minutes = TruncateToInt32(v / 60.0f) % 60;
        int seconds = TruncateToInt32(v) % 60;
        return Print(b, s, "%02d:%02d:%02d", hours, minutes, seconds);
    }
};

class DateHandler : public FloatKindHandler {
public:
    DateHandler() : FloatKindHandler("Date") {}
    // Leaves the target as it was, whatever the text says.
    void ParseValue(float&, const char*) const override {}
    size_t FormatValue(const float&, char* b, size_t s) const override { return CopyText("", b, s); }
};

class SpeedHandler : public FloatKindHandler {
public:
    SpeedHandler() : FloatKindHandler("Speed") {}
    // The division is done in double and narrowed once at the end: "36" becomes about 10 m/s.
    void ParseValue(float& t, const char* text) const override { t = float(std::atof(text) / kSpeedFactor); }
    const char* CheckText(const char* text, const Property*) const override { return CheckNumber(text); }
    size_t FormatValue(const float& v, char* b, size_t s) const override
    {
        // Prints whole km/h with the fraction cut off, not rounded: 12 m/s is about 43.2 and
        // prints as "43".
        return Print(b, s, "%d", TruncateToInt32(double(v) * kSpeedFactor));
    }
};

class AngleHandler : public FloatKindHandler {
public:
    AngleHandler() : FloatKindHandler("Angle") {}
    const char* CheckText(const char* text, const Property*) const override { return CheckNumber(text); }
    void ParseValue(float& t, const char* text) const override
    {
        float degrees = float(std::atof(text));
        // "180" gives the single-precision pi itself. FormatValue uses the same constant, so the
        // two conversions undo each other up to rounding.
        t = float(double(degrees) * kSinglePi / 180.0);
    }
    size_t FormatValue(const float& v, char* b, size_t s) const override
    {
        return FormatTrimmedFloat(float(double(v) * 180.0 / kSinglePi), b, s);
    }
};

// Colour bytes as stored: blue, green, red, alpha (a little-endian 0xAARRGGBB word).
struct ColorBytes {
    // The field order is the memory layout and must not be changed to match the text order, which
    // ParseValue and FormatValue handle by name.
    uint8_t b = 0, g = 0, r = 0, a = 0;
};

class ColorHandler : public MetadataTypeHandler<ColorBytes> {
public:
    ColorHandler() : MetadataTypeHandler("GColor") {}
    int CompareValues(const ColorBytes& x, const ColorBytes& y) const override
    {
        // Compared in stored order, so blue decides first and alpha last: blue 1 with red 0 is
        // greater than blue 0 with red 255. This is not the order of the whole word, where alpha
        // would weigh most.
        const uint8_t p[4] = {x.b, x.g, x.r, x.a};
        const uint8_t q[4] = {y.b, y.g, y.r, y.a};
        for (int i = 0; i < 4; ++i)
            if (p[i] != q[i]) return p[i] < q[i] ? kCompareLess : kCompareGreater;
        return kCompareEqual;
    }
    // Text order red, green, blue, alpha; components the text lacks keep their value.
    void ParseValue(ColorBytes& t, const char* text) const override
    {
        // Starting from the present components is what keeps those the text lacks: "255,128"
        // changes red and green only.
        int r = t.r, g = t.g, b = t.b, a = t.a;
        std::sscanf(text, "%d,%d,%d,%d", &r, &g, &b, &a);
        // Only the low byte is kept, so 256 is stored as 0 and -1 as 255.
        t.r = uint8_t(r);
        t.g = uint8_t(g);
        t.b = uint8_t(b);
        t.a = uint8_t(a);
    }
    size_t FormatValue(const ColorBytes& v, char* b, size_t s) const override
    {
        return Print(b, s, "%d,%d,%d,%d", int(v.r), int(v.g), int(v.b), int(v.a));
    }
};

// Plain storage for N floats, giving VectorHandler one value type per size.
template <int N>
struct Floats {
    float v[N] = {};
};

template <int N>
class VectorHandler : public MetadataTypeHandler<Floats<N>> {
public:
    explicit VectorHandler(const char* name) : MetadataTypeHandler<Floats<N>>(name) {}
    int CompareValues(const Floats<N>& a, const Floats<N>& b) const override
    {
        // The first component that differs decides, so (1, 9) is less than (2, 0). A NaN differs
        // even from itself and therefore ends the search as greater.
        for (int i = 0; i < N; ++i)
            if (a.v[i] != b.v[i]) return CompareOrdered(a.v[i], b.v[i]);
        return kCompareEqual;
    }
    // Components the text lacks keep their value.
    void ParseValue(Floats<N>& t, const char* text) const override
    {
        // Each size needs its own format, and any N other than 2 or 3 takes the four-component
        // branch. Reading stops at the first mismatch: "1,2" read into three components leaves the
        // third alone.
        if constexpr (N == 2) std::sscanf(text, "%f,%f", &t.v[0], &t.v[1]);
        else if constexpr (N == 3) std::sscanf(text, "%f,%f,%f", &t.v[0], &t.v[1], &t.v[2]);
        else std::sscanf(text, "%f,%f,%f,%f", &t.v[0], &t.v[1], &t.v[2], &t.v[3]);
    }
    // Numbers between commas, as a variant reads a vector (or nothing at all, which keeps the
    // value): "0.1;0.5;0.9" would otherwise be read as its first number alone.
    const char* CheckText(const char* text, const Property*) const override
    {
        if (IsBlank(text)) return nullptr;
        ZUN::GVariant read;
        constexpr auto kind = N == 2 ? ZUN::GVariant::kVector2 : N == 3 ? ZUN::GVariant::kVector3 : ZUN::GVariant::kVector4;
        // The variant serves only as a test of the text and its value is dropped; ParseValue reads
        // the text again.
        return read.FromString(text, kind) ? nullptr : "numbers separated by commas";
    }
    size_t FormatValue(const Floats<N>& value, char* b, size_t s) const override
    {
        char text[256];
        size_t len = 0;
        for (int i = 0; i < N; ++i) {
            if (i) text[len++] = ',';
            len += FormatTrimmedFloat(value.v[i], text + len, sizeof(text) - len);
            // The formatter's answer may exceed what fitted, and an unclamped len would make the
            // next remaining size wrap around. At 254 there is still room for the next comma at
            // index 254 and one byte for a terminator.
            if (len > sizeof(text) - 2) len = sizeof(text) - 2;
        }
        return CopyTextToBuffer(text, len, b, s);
    }
};

// Zero-terminated texts of either width: the value is the text itself (a member held in
// place or the pointer a pointer member stores).
template <typename Ch>
class TextHandler : public Type {
public:
    using Type::Type;
    // By code unit; narrow texts compare their bytes as signed characters.
    int Compare(const void* a, const void* b) const override
    {
        // Only missing texts are incomparable; two empty ones are equal.
        if (!a || !b) return kCompareNone;
        using Unit = std::conditional_t<std::is_same_v<Ch, char>, signed char, Ch>;
        const Unit* x = static_cast<const Unit*>(a);
        const Unit* y = static_cast<const Unit*>(b);
        for (;; ++x, ++y) {
            // Testing for a difference before testing for the end also handles unequal lengths,
            // since a terminator differs from any other unit: "ab" is less than "abc". As signed
            // bytes, 0xE9 is -23 and sorts below 'A' and even below the terminator.
            if (*x != *y) return *x < *y ? kCompareLess : kCompareGreater;
            if (!*x) return kCompareEqual;
        }
    }

protected:
    // Without a target a new text is allocated (MemAlloc; the caller frees it with
    // MemFree). A target held in place takes at most its capacity less the terminator;
    // a target whose capacity is unknown is not written.
    static void* Store(void* target, std::basic_string_view<Ch> text, const Property* property)
    {
        if (!target) {
            // The extra unit is for the terminator, so three wide characters take 8 bytes. A
            // failed allocation is returned as null.
            auto* copy = static_cast<Ch*>(MemAlloc((text.size() + 1) * sizeof(Ch)));
            if (copy) {
                std::memcpy(copy, text.data(), text.size() * sizeof(Ch));
                copy[text.size()] = 0;
            }
            return copy;
        }
        // A pointer member does not say how much room lies behind it. Refusing a cardinality of
        // zero or less also keeps capacity - 1 below from wrapping.
        if (!property || property->bPointer || property->iCardinality <= 0) return nullptr;
        const size_t capacity = size_t(property->iCardinality);
        // A capacity of 8 takes at most 7 units of text; a capacity of 1 leaves room for the
        // terminator alone.
        const size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
        Ch* out = static_cast<Ch*>(target);
        // memmove allows the text to overlap the target, as when a member is set from part of its
        // own text.
        std::memmove(out, text.data(), n * sizeof(Ch));
        out[n] = 0;
        return target;
    }
};

class CharPointerHandler : public TextHandler<char> {
public:
    // The size is that of the pointer and not of any text, so the inherited byte-wise construct
    // and copy treat such a value as a pointer.
    CharPointerHandler() : TextHandler("GChar*", uint32_t(sizeof(char*))) {}
    void* FromString(void* target, const char* text, const Property* property) const override
    {
        return Store(target, text ? text : "", property);
    }
    size_t ToString(const void* value, char* buffer, size_t size, const Property*) const override
    {
        // value points at the characters themselves, not at a pointer to them.
        const char* text = value ? static_cast<const char*>(value) : "";
        return CopyText(text, buffer, size);
    }
};

class WideCharPointerHandler : public TextHandler<char16_t> {
public:
    // Bounds the UTF-8 text in bytes, not characters, and without the terminator.
    static constexpr size_t kMaxNarrowBytes = 255;

    WideCharPointerHandler() : TextHandler("GWChar*", uint32_t(sizeof(char16_t*))) {}
    // The narrow text is read as UTF-8.
    void* FromString(void* target, const char* text, const Property* property) const override
    {
        // Store copies the characters before it returns, so a temporary made for this argument
        // lives long enough.
        return Store(target, ConstructWideFromNarrow(text), property);
    }
    // As UTF-8, at most 255 bytes (cut on a character boundary).
    size_t ToString(const void* value, char* buffer, size_t size, const Property*) const override
    {
        const TString narrow = ConstructNarrowFromWide(static_cast<const char16_t*>(value));
        // The length given back is that of the cut text, at most 255, so a caller sizing its
        // buffer from the result needs no more than 256 bytes.
        return CopyTextToBuffer(narrow.data(), Utf8CutPoint(narrow, kMaxNarrowBytes), buffer, size);
    }
};

} // namespace

// The pattern of the getters below: the static is initialised once, even with several threads
// calling, and the handler is not freed here. Callers get the same pointer each time and do not
// own it.
Class* GetIntTypeHandler()
{
    static IntHandler* s = Registered(MemNew<IntHandler>());
    return s;
}
Class* GetRealTypeHandler()
{
    static RealHandler* s = Registered(MemNew<RealHandler>());
    return s;
}
Class* GetBoolTypeHandler()
{
    static BoolHandler* s = Registered(MemNew<BoolHandler>());
    return s;
}
Class* GetInt16TypeHandler()
{
    static Int16Handler* s = Registered(MemNew<Int16Handler>());
    return s;
}
Class* GetUInt8TypeHandler()
{
    static UInt8Handler* s = Registered(MemNew<UInt8Handler>());
    return s;
}
Class* GetUInt64TypeHandler()
{
    static UInt64Handler* s = Registered(MemNew<UInt64Handler>());
    return s;
}
Class* GetObjectIdTypeHandler()
{
    // The handler must outlive the users of its instancer, which points into it; the static
    // pointer keeps it for the life of the program.
    static ObjectIdHandler* s = Registered(MemNew<ObjectIdHandler>());
    return s;
}
Class* GetStringTypeHandler()
{
    static StringHandler* s = Registered(MemNew<StringHandler>());
    return s;
}
Type* GetCharPointerTypeHandler()
{
    // This handler is a plain Type and not a Class, so it is built without being entered in the
    // class table. The wide one below is treated alike.
    static CharPointerHandler* s = MemNew<CharPointerHandler>();
    return s;
}
Type* GetWideCharPointerTypeHandler()
{
    static WideCharPointerHandler* s = MemNew<WideCharPointerHandler>();
    return s;
}
Class* GetHashTypeHandler()
{
    static HashHandler* s = Registered(MemNew<HashHandler>());
    return s;
}
Class* GetTimeTypeHandler()
{
    static TimeHandler* s = Registered(MemNew<TimeHandler>());
    return s;
}
Class* GetDateTypeHandler()
{
    // Registered like the other value handlers although it neither reads nor prints text.
    static DateHandler* s = Registered(MemNew<DateHandler>());
    return s;
}
Class* GetSpeedTypeHandler()
{
    static SpeedHandler* s = Registered(MemNew<SpeedHandler>());
    return s;
}
Class* GetAngleTypeHandler()
{
    static AngleHandler* s = Registered(MemNew<AngleHandler>());
    return s;
}
Class* GetColorTypeHandler()
{
    static ColorHandler* s = Registered(MemNew<ColorHandler>());
    return s;
}
Class* GetVector2TypeHandler()
{
    // One template serves three sizes, so the class name is passed in here; each size is a
    // separate type with its own static.
    static VectorHandler<2>* s = Registered(MemNew<VectorHandler<2>>("GVector2"));
    return s;
}
Class* GetVector3TypeHandler()
{
    static VectorHandler<3>* s = Registered(MemNew<VectorHandler<3>>("GVector3"));
    return s;
}
Class* GetVector4TypeHandler()
{
    static VectorHandler<4>* s = Registered(MemNew<VectorHandler<4>>("GVector4"));
    return s;
}

} // namespace ZUN::Metadata
