/*
 * Stores one value of one kind: a tag in m_type, numbers, ids and vectors in the shared union,
 * texts in two strings. Setters start with Clear, directly or through SetVector4, so nothing of an
 * earlier kind remains beside the new one. Integer reads meet in GetInt64, which the other numeric
 * getters call unless their own kind needs a direct path. FromString parses first and calls a
 * setter only once the text is accepted, so a refused text leaves the old value in place. ToString
 * and operator== choose by the same tag.
 */
#include "platform/engine/Variant.h"

#include "platform/engine/Hash.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ZUN {

size_t FormatTrimmedFloat(float value, char* buffer, size_t size)
{
    // The longest finite float under "%f" has a sign, 39 digits, the point and 6 decimals: 47
    // characters, which fit.
    char text[64];
    int n = std::snprintf(text, sizeof(text), "%f", double(value));
    if (n < 0) n = 0;
    size_t len = size_t(n) < sizeof(text) ? size_t(n) : sizeof(text) - 1;
    // Without a point nothing is trimmed, so "inf" and "nan" pass unchanged. 0.0000001 prints as
    // "0.000000" and is cut to "0".
    if (std::memchr(text, '.', len)) {
        while (len > 0 && text[len - 1] == '0') --len;
        if (len > 0 && text[len - 1] == '.') --len;
    }
    // A size of 0 writes nothing. The return value is the untruncated length, so a result of size
    // or more tells the caller that the text was cut.
    if (size > 0) {
        size_t k = len < size - 1 ? len : size - 1;
        std::memcpy(buffer, text, k);
        buffer[k] = 0;
    }
    return len;
}

TString FormatTrimmedFloat(float value)
{
    char text[64];
    size_t n = FormatTrimmedFloat(value, text, sizeof(text));
    return TString(text, n < sizeof(text) ? n : sizeof(text) - 1);
}

namespace {

// Reads a whole number: optional blanks and sign, then decimal digits, or hexadecimal
// digits after "0x". False when no digit is there.
bool ReadWhole(const char* text, bool isSigned, int64_t* signedOut, uint64_t* unsignedOut)
{
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    // The sign is taken here so that the digits can be read as an unsigned magnitude over the full
    // 64 bits.
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        ++text;
    }
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    // strtoull would itself accept blanks or a second sign; asking for a digit first refuses "-
    // 5", "--5" and a bare "0x".
    if (!std::isxdigit(static_cast<unsigned char>(*text)) || (base == 10 && !std::isdigit(static_cast<unsigned char>(*text))))
        return false;
    char* end = nullptr;
    errno = 0;
    uint64_t magnitude = std::strtoull(text, &end, base);
    if (end == text) return false;
    // Only the output chosen by isSigned is written. An unsigned read wraps a negative number:
    // "-1" gives 18446744073709551615.
    if (isSigned) *signedOut = negative ? -int64_t(magnitude) : int64_t(magnitude);
    else *unsignedOut = negative ? uint64_t(0) - magnitude : magnitude;
    return true;
}

struct TypeName {
    const char* name;
    GVariant::Type type;
};
// Several names may lead to one kind. Vectors, object ids and calendar times have no name here, so
// only the overload taking a Type can read them.
constexpr TypeName kTypeNames[] = {
    {"bool", GVariant::kBool},       {"boolean", GVariant::kBool},  {"GBool", GVariant::kBool},
    {"int", GVariant::kInt},         {"int32", GVariant::kInt},     {"integer", GVariant::kInt},
    {"GInt", GVariant::kInt},        {"int64", GVariant::kInt64},   {"uint", GVariant::kUInt},
    {"uint32", GVariant::kUInt},     {"unsigned", GVariant::kUInt}, {"uint64", GVariant::kUInt64},
    {"GUInt64", GVariant::kUInt64},  {"float", GVariant::kFloat},   {"real", GVariant::kFloat},
    {"GReal", GVariant::kFloat},     {"string", GVariant::kString}, {"GString", GVariant::kString},
    {"wstring", GVariant::kWString}, {"empty", GVariant::kEmpty},
};

} // namespace

bool GVariant::IsNumeric() const
{
    switch (m_type) {
    case kBool: case kInt: case kInt64: case kUInt: case kUInt64: case kFloat: return true;
    default: return false;
    }
}

void GVariant::Clear()
{
    m_type = kEmpty;
    // All 16 bytes are zeroed, not just the active member, so a narrow kind leaves no remains of a
    // vector behind it.
    std::memset(&m_value, 0, sizeof(m_value));
    m_text.clear();
    m_wtext.clear();
}

void GVariant::SetBool(bool v) { Clear(); m_type = kBool; m_value.b = v; }
void GVariant::SetInt(int32_t v) { Clear(); m_type = kInt; m_value.i = v; }
void GVariant::SetInt64(int64_t v) { Clear(); m_type = kInt64; m_value.l = v; }
void GVariant::SetCalendarTime(int64_t v) { Clear(); m_type = kCalendarTime; m_value.l = v; }
void GVariant::SetUInt(uint32_t v) { Clear(); m_type = kUInt; m_value.u = v; }
void GVariant::SetUInt64(uint64_t v) { Clear(); m_type = kUInt64; m_value.ul = v; }
void GVariant::SetFloat(float v) { Clear(); m_type = kFloat; m_value.f = v; }

void GVariant::SetString(std::string_view text)
{
    // The text must not point into this variant's own string, because Clear empties that before
    // the copy is made.
    Clear();
    m_type = kString;
    m_text.assign(text);
}

void GVariant::SetWString(std::u16string_view text)
{
    Clear();
    m_type = kWString;
    m_wtext.assign(text);
}

bool GVariant::GetBool() const
{
    switch (m_type) {
    case kBool: return m_value.b;
    // Compared as a float, since going through GetInt64 would truncate 0.5 to 0 and answer false.
    case kFloat: return m_value.f != 0.0f;
    default: return GetInt64() != 0;
    }
}

// Common path of the integer reads. Texts, vectors, object ids and calendar times fall to the
// default and read as 0, although the last two keep a 64-bit number.
int64_t GVariant::GetInt64() const
{
    switch (m_type) {
    case kBool: return m_value.b ? 1 : 0;
    case kInt: return m_value.i;
    case kInt64: return m_value.l;
    case kUInt: return m_value.u;
    // Values above the signed range come out negative, which is why GetUInt64 and GetFloat handle
    // this kind themselves.
    case kUInt64: return int64_t(m_value.ul);
    case kFloat: return int64_t(m_value.f);
    default: return 0;
    }
}

// Keeps the low 32 bits: a stored 4294967297 reads as 1.
int32_t GVariant::GetInt() const { return int32_t(GetInt64()); }
// The tag is set after SetVector4, which would otherwise overwrite it with kVector4. The unused
// components are stored as 0, and both GetVector4 and operator== count on that.
void GVariant::SetVector2(const GVector2& v) { SetVector4(GVector4{v.x, v.y, 0.0f, 0.0f}); m_type = kVector2; }
void GVariant::SetVector3(const GVector3& v) { SetVector4(GVector4{v.x, v.y, v.z, 0.0f}); m_type = kVector3; }
void GVariant::SetVector4(const GVector4& v)
{
    Clear();
    m_type = kVector4;
    m_value.v[0] = v.x;
    m_value.v[1] = v.y;
    m_value.v[2] = v.z;
    m_value.v[3] = v.w;
}
void GVariant::SetObjectId(uint64_t id) { Clear(); m_type = kObjectId; m_value.ul = id; }

GVector2 GVariant::GetVector2(bool* held) const
{
    GVector4 v = GetVector4(held);
    return GVector2{v.x, v.y};
}
GVector3 GVariant::GetVector3(bool* held) const
{
    GVector4 v = GetVector4(held);
    return GVector3{v.x, v.y, v.z};
}
GVector4 GVariant::GetVector4(bool* held) const
{
    const bool isVector = m_type == kVector2 || m_type == kVector3 || m_type == kVector4;
    // `held` is written on both paths, so a caller can tell a stored zero vector from a value that
    // is no vector.
    if (held) *held = isVector;
    if (!isVector) return GVector4::ZERO;
    return GVector4{m_value.v[0], m_value.v[1], m_value.v[2], m_value.v[3]};
}

uint32_t GVariant::GetUInt() const { return uint32_t(GetUInt64()); }

uint64_t GVariant::GetUInt64() const
{
    if (m_type == kUInt64) return m_value.ul;
    // Negative values wrap: an int of -1 reads as 18446744073709551615 here and as 4294967295
    // through GetUInt.
    return uint64_t(GetInt64());
}

float GVariant::GetFloat() const
{
    switch (m_type) {
    case kFloat: return m_value.f;
    case kUInt64: return float(m_value.ul);
    default: return float(GetInt64());
    }
}

TString GVariant::GetString() const
{
    if (m_type == kString) return m_text;
    if (m_type == kWString) return Utf16ToUtf8(m_wtext);
    return TString();
}

TWString GVariant::GetWString() const
{
    if (m_type == kWString) return m_wtext;
    if (m_type == kString) return Utf8ToUtf16(m_text);
    return TWString();
}

// kEmpty answers both the name "empty" and an unknown name; only `known` separates the two.
GVariant::Type GVariant::TypeFromName(const char* typeName, bool* known)
{
    if (known) *known = false;
    if (!typeName) return kEmpty;
    for (const TypeName& t : kTypeNames) {
        if (EqualsNoCaseAscii(typeName, t.name)) {
            if (known) *known = true;
            return t.type;
        }
    }
    return kEmpty;
}

bool GVariant::FromString(const char* text, const char* typeName)
{
    bool known = false;
    Type type = TypeFromName(typeName, &known);
    // `known` is tested first, because an unknown name comes back as kEmpty and would clear the
    // variant instead of leaving it alone.
    return known && FromString(text, type);
}

bool GVariant::FromString(const char* text, Type type)
{
    // A null text is read as "": an empty string or a false bool, but a refusal for numbers and
    // vectors.
    if (!text) text = "";
    int64_t s = 0;
    uint64_t u = 0;
    switch (type) {
    case kEmpty: Clear(); return true;
    // This kind refuses no text: everything but "true" in any letter case, "1" included, is stored
    // as false.
    case kBool: SetBool(EqualsNoCaseAscii(text, "true")); return true;
    case kInt:
        if (!ReadWhole(text, true, &s, &u)) return false;
        // The 64-bit result is narrowed to its low half, so "0xFFFFFFFF" is stored as -1.
        SetInt(int32_t(s));
        return true;
    case kInt64:
        if (!ReadWhole(text, true, &s, &u)) return false;
        SetInt64(s);
        return true;
    case kCalendarTime:
        // Written as the seconds since 1970 (UTC), the way ToString gives them.
        if (!ReadWhole(text, true, &s, &u)) return false;
        SetCalendarTime(s);
        return true;
    case kUInt:
        if (!ReadWhole(text, false, &s, &u)) return false;
        SetUInt(uint32_t(u));
        return true;
    case kUInt64:
        if (!ReadWhole(text, false, &s, &u)) return false;
        SetUInt64(u);
        return true;
    case kFloat: {
        char* end = nullptr;
        float f = std::strtof(text, &end);
        // Only a text with no leading number is refused; what follows the number is not looked at,
        // so "1.5x" reads as 1.5.
        if (end == text) return false;
        SetFloat(f);
        return true;
    }
    case kString: SetString(text); return true;
    case kWString: SetWString(Utf8ToUtf16(text)); return true;
    case kVector2:
    case kVector3:
    case kVector4: {
        const int count = type == kVector2 ? 2 : type == kVector3 ? 3 : 4;
        // A list of numbers between commas: missing components are zero, surplus ones
        // dropped. Anything else in the text (another separator, a word) refuses it, so that
        // "0.1;0.5;0.9" is not read as the vector (0.1, 0, 0).
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const char* p = text;
        // The loop runs to the end of the text, not to `count`, so surplus components must be
        // numbers too. As a kVector2, "1, 2,3" gives (1, 2), while "1,2,x" and "1," are refused
        // because strtof finds no number after the last comma.
        for (int i = 0;; ++i) {
            char* end = nullptr;
            const float f = std::strtof(p, &end);
            if (end == p) return false;
            if (i < count) v[i] = f;
            p = end;
            while (std::isspace(static_cast<unsigned char>(*p))) ++p;
            if (*p == '\0') break;
            if (*p != ',') return false;
            ++p;
        }
        // Reached only after the whole text has passed. SetVector4 tags the value kVector4, so the
        // requested kind is put back afterwards.
        SetVector4(GVector4{v[0], v[1], v[2], v[3]});
        m_type = type;
        return true;
    }
    case kObjectId: {
        const size_t length = std::strlen(text);
        // The empty name has a fixed id of its own, never a computed hash.
        SetObjectId(length ? Hash64(text, length) : 0x33FF64F132C2B49Dull);
        return true;
    }
    }
    return false;
}

TString GVariant::ToString() const
{
    // Enough for the longest integer forms: 20 characters for a 64-bit decimal and 18 for "0x"
    // with 16 digits.
    char text[32];
    switch (m_type) {
    case kEmpty: return TString();
    case kBool: return m_value.b ? "true" : "false";
    case kInt: std::snprintf(text, sizeof(text), "%d", m_value.i); return text;
    case kInt64: std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(m_value.l)); return text;
    case kUInt: std::snprintf(text, sizeof(text), "%u", m_value.u); return text;
    case kUInt64: std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(m_value.ul)); return text;
    case kFloat: return FormatTrimmedFloat(m_value.f);
    case kString: return m_text;
    case kWString: return Utf16ToUtf8(m_wtext);
    case kVector2:
    case kVector3:
    case kVector4: {
        const int count = m_type == kVector2 ? 2 : m_type == kVector3 ? 3 : 4;
        TString out;
        for (int i = 0; i < count; ++i) {
            // No blank follows the comma; a kVector3 of (1, 0.5, 0) prints as "1,0.5,0", which
            // FromString accepts.
            if (i) out += ',';
            out += FormatTrimmedFloat(m_value.v[i]);
        }
        return out;
    }
    // Gives the id's number, not the name it came from. FromString would hash this text like any
    // other name, so the two are not inverses for this kind.
    case kObjectId: std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(m_value.ul)); return text;
    case kCalendarTime: std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(m_value.l)); return text;
    }
    return TString();
}

bool GVariant::operator==(const GVariant& o) const
{
    // Kinds are not converted before comparing: an int 1 and an unsigned 1 differ.
    if (m_type != o.m_type) return false;
    switch (m_type) {
    case kEmpty: return true;
    case kBool: return m_value.b == o.m_value.b;
    case kInt: return m_value.i == o.m_value.i;
    case kInt64: return m_value.l == o.m_value.l;
    case kUInt: return m_value.u == o.m_value.u;
    case kUInt64: return m_value.ul == o.m_value.ul;
    case kFloat: return m_value.f == o.m_value.f;
    case kString: return m_text == o.m_text;
    case kWString: return m_wtext == o.m_wtext;
    case kVector2:
    case kVector3:
    // Compares bytes, so 0.0 and -0.0 differ here though they are equal as kFloat. All four
    // components take part, which works for the shorter vectors because their unused ones are 0.
    case kVector4: return std::memcmp(m_value.v, o.m_value.v, sizeof(m_value.v)) == 0;
    case kObjectId: return m_value.ul == o.m_value.ul;
    case kCalendarTime: return m_value.l == o.m_value.l;
    }
    return false;
}

} // namespace ZUN
