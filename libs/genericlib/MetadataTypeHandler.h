// Value classes: how members of the basic kinds compare and read and write their text.
// The XML loader reads values through FromString, the menus print them through ToString,
// and query conditions compare them; the text forms are those of the game's data files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataType.h"

namespace ZUN::Metadata {

// A value class over values of type T, with typed comparison, parsing and formatting.
template <typename T>
class MetadataTypeHandler : public Class {
public:
    explicit MetadataTypeHandler(const char* name) : Class(MakeRecord(name)) { SetInstancer(&m_instancer); }

    virtual int CompareValues(const T& a, const T& b) const = 0;
    virtual void ParseValue(T& target, const char* text) const = 0;
    // Writes as Type::ToString does and returns the whole text's length.
    virtual size_t FormatValue(const T& value, char* buffer, size_t size) const = 0;

    int Compare(const void* a, const void* b) const override
    {
        if (!a || !b) return kCompareNone;
        return CompareValues(*static_cast<const T*>(a), *static_cast<const T*>(b));
    }
    void* FromString(void* target, const char* text, const Property*) const override
    {
        if (!target) target = m_instancer.Create();
        if (!target) return nullptr;
        ParseValue(*static_cast<T*>(target), text ? text : "");
        return target;
    }
    size_t ToString(const void* value, char* buffer, size_t size, const Property*) const override
    {
        if (!value) return CopyTextToBuffer("", 0, buffer, size);
        return FormatValue(*static_cast<const T*>(value), buffer, size);
    }
    void ConstructValue(void* at) const override
    {
        if (at) new (at) T();
    }
    void DestroyValue(void* at) const override
    {
        if (at) static_cast<T*>(at)->~T();
    }
    void CopyValue(void* to, const void* from) const override
    {
        if (to && from && to != from) *static_cast<T*>(to) = *static_cast<const T*>(from);
    }

private:
    static ClassInitRecord MakeRecord(const char* name)
    {
        ClassInitRecord r;
        r.byteSize = uint32_t(sizeof(T));
        r.name = name;
        return r;
    }
    InstancerImpl<T> m_instancer;
};


// The value classes. Each is built on first use, registered by name, never freed.
Class* GetIntTypeHandler();      // "GInt": 32-bit signed, decimal text
Class* GetRealTypeHandler();     // "GReal": float, trimmed text
Class* GetBoolTypeHandler();     // "GBool": true only for "true" in any case
Class* GetInt16TypeHandler();    // "GInt16"
Class* GetUInt8TypeHandler();    // "GUInt8"
Class* GetUInt64TypeHandler();   // "GUInt64": "0x" hexadecimal, any other text is hashed
Class* GetObjectIdTypeHandler(); // "CObjectId": the hash of the text; prints as ""
inline Class* GetObjectIdClass() { return GetObjectIdTypeHandler(); }
Class* GetStringTypeHandler();   // "GString": a ZUN::TString
Type* GetCharPointerTypeHandler();     // "GChar*": narrow text, in place or by pointer
Type* GetWideCharPointerTypeHandler(); // "GWChar*": wide text, in place or by pointer
Class* GetHashTypeHandler();     // "Hash": 32-bit, "0x" hexadecimal or hashed
Class* GetTimeTypeHandler();     // "Time": "h:m:s" text, float seconds stored
Class* GetDateTypeHandler();     // "Date": neither read nor written as text
Class* GetSpeedTypeHandler();    // "Speed": km/h text, m/s stored
Class* GetAngleTypeHandler();    // "Angle": degrees text, radians stored
Class* GetColorTypeHandler();    // "GColor": "r,g,b,a" text, bytes b,g,r,a stored
Class* GetVector2TypeHandler();  // "GVector2": "x,y"
Class* GetVector3TypeHandler();  // "GVector3": "x,y,z"
Class* GetVector4TypeHandler();  // "GVector4": "x,y,z,w"

} // namespace ZUN::Metadata
