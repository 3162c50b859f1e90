// The engine's tagged value: what named parameters, dialog answers, view events and typed
// settings read from data carry. One value of one kind at a time; texts are owned copies.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace ZUN {

// A float as values print it: "%f", then trailing zeros after the point removed, and the
// point too when nothing follows it (1.5 -> "1.5", 2.0 -> "2", 0.25 -> "0.25"). Writes at
// most size - 1 characters and a terminator; returns the length of the whole text.
size_t FormatTrimmedFloat(float value, char* buffer, size_t size);
TString FormatTrimmedFloat(float value);

class GVariant {
public:
    // Kind codes as the data and the callers number them; 0 is the empty value.
    enum Type : uint32_t {
        kEmpty = 0,
        kBool = 1,
        kInt = 2,     // signed 32-bit
        kInt64 = 3,   // signed 64-bit
        kUInt = 4,    // unsigned 32-bit
        kUInt64 = 5,  // unsigned 64-bit
        kFloat = 6,   // 32-bit float
        kString = 9,   // narrow text
        kVector2 = 11, // "x,y"
        kVector3 = 12, // "x,y,z"
        kVector4 = 13, // "x,y,z,w"
        kWString = 15, // wide (UTF-16) text
        kObjectId = 16, // the 64-bit id of a name (the fixed empty-name id for "")
        kCalendarTime = 17 // a date and time as seconds since 1970, UTC (64-bit)
    };

    GVariant() = default;
    GVariant(const GVariant& other) = default;
    GVariant(GVariant&& other) noexcept = default;
    GVariant& operator=(const GVariant& other) = default;
    GVariant& operator=(GVariant&& other) noexcept = default;

    static GVariant FromBool(bool v) { GVariant r; r.SetBool(v); return r; }
    static GVariant FromInt(int32_t v) { GVariant r; r.SetInt(v); return r; }
    static GVariant FromUInt(uint32_t v) { GVariant r; r.SetUInt(v); return r; }
    static GVariant FromUInt64(uint64_t v) { GVariant r; r.SetUInt64(v); return r; }
    static GVariant FromFloat(float v) { GVariant r; r.SetFloat(v); return r; }
    static GVariant FromText(std::string_view v) { GVariant r; r.SetString(v); return r; }
    static GVariant FromWideText(std::u16string_view v) { GVariant r; r.SetWString(v); return r; }

    Type GetType() const { return m_type; }
    bool IsEmpty() const { return m_type == kEmpty; }
    bool IsNumeric() const;
    bool IsText() const { return m_type == kString || m_type == kWString; }

    // Drops the value (and its text) and becomes empty.
    void Clear();
    void SetBool(bool v);
    void SetInt(int32_t v);
    void SetInt64(int64_t v);
    void SetUInt(uint32_t v);
    void SetUInt64(uint64_t v);
    void SetFloat(float v);
    void SetString(std::string_view text);
    void SetWString(std::u16string_view text);
    void SetVector2(const GVector2& v);
    void SetVector3(const GVector3& v);
    void SetVector4(const GVector4& v);
    // The 64-bit id as an object id keeps it (high word first when compared).
    void SetObjectId(uint64_t id);
    void SetCalendarTime(int64_t secondsUtc);
    static GVariant FromCalendarTime(int64_t secondsUtc) { GVariant r; r.SetCalendarTime(secondsUtc); return r; }
    // The seconds of a calendar time; 0 for any other kind.
    int64_t GetCalendarTime() const { return m_type == kCalendarTime ? m_value.l : 0; }

    // Numeric reads convert between the numeric kinds (C conversions; a bool reads as 0
    // or 1); a text or an empty value reads as 0 / false.
    bool GetBool() const;
    int32_t GetInt() const;
    int64_t GetInt64() const;
    uint32_t GetUInt() const;
    uint64_t GetUInt64() const;
    float GetFloat() const;
    // The narrow text; a wide text is given as UTF-8. Empty for the other kinds.
    TString GetString() const;
    // The wide text; a narrow text is read as UTF-8. Empty for the other kinds.
    TWString GetWString() const;
    // The vector kinds read as vectors of any size (missing components 0, extra ones
    // dropped); `held` tells whether the value was a vector at all (ZERO otherwise).
    GVector2 GetVector2(bool* held = nullptr) const;
    GVector3 GetVector3(bool* held = nullptr) const;
    GVector4 GetVector4(bool* held = nullptr) const;
    // The id of an object-id value; 0 for the other kinds.
    uint64_t GetObjectId() const { return m_type == kObjectId ? m_value.ul : 0; }
    const TString& GetStringRef() const { return m_text; }
    const TWString& GetWStringRef() const { return m_wtext; }

    // Reads a value of the given kind from its text form (see ToString). Vectors are
    // numbers separated by ","; a text that starts with no number holds no vector, missing
    // components after the first are 0. An object id is the hash of the whole text. A text that
    // does not read as that kind leaves the variant unchanged and answers false; kEmpty
    // clears it.
    bool FromString(const char* text, Type type);
    // The same with a kind named in data ("bool", "int", "uint", "int64", "uint64",
    // "float", "string", "wstring" and the value-class names "GBool", "GInt", "GReal",
    // "GUInt64", "GString"; any letter case). An unknown name answers false.
    bool FromString(const char* text, const char* typeName);
    // The kind of a data name, or kEmpty with `known` false.
    static Type TypeFromName(const char* typeName, bool* known = nullptr);

    // Text form: "true"/"false", decimal integers, floats with trailing zeros removed,
    // the texts themselves (wide as UTF-8); an empty value gives "".
    TString ToString() const;

    // Same kind and same value (texts compared exactly).
    bool operator==(const GVariant& o) const;
    bool operator!=(const GVariant& o) const { return !(*this == o); }

private:
    Type m_type = kEmpty;
    union {
        bool b;
        int32_t i;
        int64_t l;
        uint32_t u;
        uint64_t ul;
        float f;
        float v[4];
    } m_value{};
    TString m_text;
    TWString m_wtext;
};

} // namespace ZUN
