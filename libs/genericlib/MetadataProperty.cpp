/*
 * Turns a member description into addresses, sizes and text, so that reflected objects can be read
 * and written without knowing their C++ types. The Init functions and Kind fill in a record; the
 * access methods then combine it with an object and an element index. An accessor, when present,
 * takes precedence over the plain offset and cardinality for locating and counting elements.
 * Writers check the count, then writability, then the slot before they store anything. Conversion
 * to and from text is left to the value class, which for nested structures is the structure's own
 * class.
 */
#include "libs/genericlib/MetadataProperty.h"

#include <cstring>

#include "libs/genericlib/MetadataAccessors.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataEnum.h"
#include "libs/genericlib/MetadataTypeHandler.h"
#include "platform/engine/String.h"

namespace ZUN::Metadata {

namespace {

// Bytes of one element of each kind (Struct and String are measured per property).
size_t FixedElementSize(PropertyTypeCode code)
{
    // Zero means the kind has no fixed size: InitByTypeCode then takes the member as one element,
    // and GetElementSize measures texts and structures from the property itself.
    switch (code) {
    case kTypeInteger: case kTypeFloat: case kTypeEnum: case kTypeHash: case kTypeTime:
    case kTypeDate: case kTypeColor: case kTypeSpeed: case kTypeAngle:
        return 4;
    case kTypeBoolean: case kTypeChar: case kTypeByte: return 1;
    case kTypeShort: return 2;
    case kTypeHash64: case kTypeVector2: return 8;
    case kTypeVector: return 12;
    case kTypeVector4: case kTypeBlock16: return 16;
    default: return 0;
    }
}

// The item order of the "eType" table: codes 0 to 14, then 18, 19, 15, 16, 17.
const XmlEnumItem kTypeCodeItems[] = {
    {"Integer", kTypeInteger}, {"Float", kTypeFloat},   {"Boolean", kTypeBoolean}, {"Char", kTypeChar},
    {"Short", kTypeShort},     {"Byte", kTypeByte},     {"String", kTypeString},   {"WString", kTypeWString},
    {"Struct", kTypeStruct},   {"Enum", kTypeEnum},     {"Hash", kTypeHash},       {"Hash64", kTypeHash64},
    {"Time", kTypeTime},       {"Date", kTypeDate},     {"Vector", kTypeVector},   {"Vector2", kTypeVector2},
    {"Vector4", kTypeVector4}, {"Color", kTypeColor},   {"Speed", kTypeSpeed},     {"Angle", kTypeAngle},
};
const XmlEnum kTypeCodeEnum(kTypeCodeItems);

} // namespace

const XmlEnum& GetTypeCodeEnum() { return kTypeCodeEnum; }

// A kind that gets null here can still be copied as raw bytes by SetElement, but without a nested
// class SetFromText refuses it and GetText answers an empty text.
Type* GetValueClassForTypeCode(PropertyTypeCode code)
{
    switch (code) {
    case kTypeInteger: return GetIntTypeHandler();
    case kTypeFloat: return GetRealTypeHandler();
    case kTypeBoolean: return GetBoolTypeHandler();
    case kTypeShort: return GetInt16TypeHandler();
    case kTypeByte: return GetUInt8TypeHandler();
    case kTypeString: return GetCharPointerTypeHandler();
    case kTypeWString: return GetWideCharPointerTypeHandler();
    case kTypeEnum: return GetEnumTypeHandler();
    case kTypeHash: return GetHashTypeHandler();
    case kTypeHash64: return GetUInt64TypeHandler();
    case kTypeTime: return GetTimeTypeHandler();
    case kTypeDate: return GetDateTypeHandler();
    case kTypeVector: return GetVector3TypeHandler();
    case kTypeColor: return GetColorTypeHandler();
    case kTypeSpeed: return GetSpeedTypeHandler();
    case kTypeAngle: return GetAngleTypeHandler();
    case kTypeVector2: return GetVector2TypeHandler();
    case kTypeVector4: return GetVector4TypeHandler();
    default: return nullptr;
    }
}

// Replaces the whole record, so the Init functions call it first and set offset, classes and
// accessor afterwards. An accessor set earlier is forgotten, not freed.
Property& Property::Construct(const char* name, PropertyTypeCode type)
{
    *this = Property(name, type);
    return *this;
}

size_t Property::GetElementSize() const
{
    switch (eType) {
    case kTypeStruct: return psStruct ? psStruct->GetByteSize() : 0;
    case kTypeString: return iCardinality > 0 ? size_t(iCardinality) : 0;
    // The capacity counts 2-byte characters: a cardinality of 16 takes 32 bytes.
    case kTypeWString: return iCardinality > 0 ? 2 * size_t(iCardinality) : 0;
    default: return FixedElementSize(eType);
    }
}

Type* Property::GetValueClass() const
{
    return psStruct ? static_cast<Type*>(psStruct) : pValueClass;
}

// Without an accessor the index is not compared with the count here, so callers must do that
// first.
void* Property::GetSlotAddress(void* object, size_t index) const
{
    if (!object) return nullptr;
    if (pAccessor) return pAccessor->ElementAddress(object, index);
    char* at = static_cast<char*>(object) + iOffset;
    if (bDynamicArray) {
        // For a dynamic array the member at the offset is itself a pointer to the elements; it is
        // followed once, and null means nothing is allocated yet.
        at = *reinterpret_cast<char**>(at);
        if (!at) return nullptr;
    }
    // Pointer members step by pointer size, others by value size: element 2 of a Float member at
    // offset 16 lies at 16 + 2 * 4 = 24.
    return at + index * (bPointer ? sizeof(void*) : GetElementSize());
}

void* Property::GetElementAddress(void* object, size_t index) const
{
    void* slot = GetSlotAddress(object, index);
    if (slot && bPointer) return *static_cast<void**>(slot);
    return slot;
}

size_t Property::GetElementCount(const void* object) const
{
    if (pAccessor) return pAccessor->ElementCount(object);
    return iCardinality > 0 ? size_t(iCardinality) : 0;
}

bool Property::IsComputed() const
{
    return pAccessor && pAccessor->IsComputed();
}

// Stored members leave the holder untouched. For computed ones the result may lie inside the
// holder, so the caller must keep it alive while using the pointer.
const void* Property::ReadElement(const void* object, size_t index, ComputedValue& holder) const
{
    if (!IsComputed()) return GetElementAddress(object, index);
    const void* slot = pAccessor->ReadElement(object, index, holder);
    if (slot && bPointer) return *static_cast<void* const*>(slot);
    return slot;
}

bool Property::IsWritable(const void* object) const
{
    return !pAccessor || pAccessor->IsWritable(object);
}

bool Property::Resize(void* object, size_t count) const
{
    return pAccessor && IsWritable(object) && pAccessor->Resize(object, count);
}

// The order of the checks matters: a null source is accepted for a pointer member, where it clears
// the slot, but refused for a value held in place, which would have to be read from it.
bool Property::SetElement(void* object, size_t index, const void* source) const
{
    if (index >= GetElementCount(object) || !IsWritable(object)) return false;
    void* slot = GetSlotAddress(object, index);
    if (!slot) return false;
    if (bPointer) {
        *static_cast<const void**>(slot) = source;
        return true;
    }
    if (!source) return false;
    if (eType == kTypeString || eType == kTypeWString) {
        // Texts held in place are copied up to their capacity, never past the source's end.
        size_t capacity = iCardinality > 0 ? size_t(iCardinality) : 0;
        if (!capacity) return false;
        if (eType == kTypeString) {
            const char* text = static_cast<const char*>(source);
            // One place is kept for the terminator: with a capacity of 8 at most 7 characters are
            // copied, and longer texts are cut. The copy may overlap the slot, hence memmove.
            size_t n = strnlen(text, capacity - 1);
            std::memmove(slot, text, n);
            static_cast<char*>(slot)[n] = 0;
        } else {
            const char16_t* text = static_cast<const char16_t*>(source);
            const size_t n = ZUN::WideLengthN(text, capacity - 1);
            std::memmove(slot, text, n * sizeof(char16_t));
            static_cast<char16_t*>(slot)[n] = 0;
        }
        return true;
    }
    Type* valueClass = GetValueClass();
    // Class values go through the class's own copy; other kinds are moved as plain bytes of the
    // element size.
    if (valueClass && valueClass->IsClass()) valueClass->CopyValue(slot, source);
    else std::memmove(slot, source, GetElementSize());
    return true;
}

bool Property::SetFromText(void* object, size_t index, const char* text) const
{
    Type* valueClass = GetValueClass();
    if (!valueClass || !object || index >= GetElementCount(object) || !IsWritable(object)) return false;
    void* slot = GetSlotAddress(object, index);
    if (!slot) return false;
    if (!bPointer) return valueClass->FromString(slot, text, this) != nullptr;
    // With no target given, the value class has to supply the value itself. The slot is changed
    // after that succeeds, so text that cannot be read leaves the old pointer in place.
    void* value = valueClass->FromString(nullptr, text, this);
    if (!value) return false;
    *static_cast<void**>(slot) = value;
    return true;
}

size_t Property::ToString(const void* object, size_t index, char* buffer, size_t size) const
{
    Type* valueClass = GetValueClass();
    // Declared out here because a computed value must outlive the conversion below.
    ComputedValue computed;
    const void* value = object && index < GetElementCount(object) ? ReadElement(object, index, computed) : nullptr;
    if (!valueClass || !value) return CopyTextToBuffer("", 0, buffer, size);
    return valueClass->ToString(value, buffer, size, this);
}

TString Property::GetText(const void* object, size_t index) const
{
    Type* valueClass = GetValueClass();
    ComputedValue computed;
    const void* value = object && index < GetElementCount(object) ? ReadElement(object, index, computed) : nullptr;
    if (!valueClass || !value) return TString();
    return valueClass->ToText(value, this);
}

// Copies of a record share the accessor pointer, so this suits a record whose copies are no longer
// used. Clearing the pointer sends later access back to the plain offset.
void Property::FreeAccessor()
{
    MemDeleteObject(pAccessor);
    pAccessor = nullptr;
}

Property& Property::Kind(PropertyTypeCode code)
{
    // Measured before the kind changes, since the size depends on it. The bytes covered stay the
    // same: three Floats are 12 bytes, so Kind(kTypeVector) gives 12 / 12 = 1 element. Dynamic and
    // pointer members keep their cardinality.
    size_t before = GetElementSize();
    size_t total = before * size_t(iCardinality > 0 ? iCardinality : 0);
    eType = code;
    pValueClass = GetValueClassForTypeCode(code);
    size_t after = GetElementSize();
    if (after && total && !bDynamicArray && !bPointer) iCardinality = int32_t(total / after);
    return *this;
}

Property& Property::InitInt(Property& p, const char* name)
{
    p.Construct(name, kTypeInteger);
    p.pValueClass = GetIntTypeHandler();
    return p;
}

Property& Property::InitBoolDeclaration(Property& p, const char* name)
{
    p.Construct(name, kTypeBoolean);
    p.pValueClass = GetBoolTypeHandler();
    return p;
}

Property& Property::InitObjectId(Property& p, const char* name)
{
    p.Construct(name, kTypeStruct);
    // The nested class supplies the element size, which kind Struct has no fixed value for.
    p.psStruct = GetObjectIdTypeHandler();
    p.pValueClass = GetObjectIdTypeHandler();
    return p;
}

// The value class stays null, as GetValueClass answers the nested class first.
Property& Property::InitStructDeclaration(Property& p, const char* name, Class* structClass)
{
    p.Construct(name, kTypeStruct);
    p.psStruct = structClass;
    return p;
}

Property& Property::InitByTypeCode(Property& p, const char* name, size_t offset, size_t byteSize,
                                   PropertyTypeCode code)
{
    p.Construct(name, code);
    p.iOffset = int32_t(offset);
    p.pValueClass = GetValueClassForTypeCode(code);
    size_t element = FixedElementSize(code);
    // A Float member of 12 bytes gives 12 / 4 = 3 elements and so the array accessor below; one of
    // 4 bytes gets the single-member accessor. For texts the byte size becomes the capacity
    // instead, and the count stays 1.
    size_t count = element ? byteSize / element : 1;
    if (code == kTypeString) {
        p.iCardinality = int32_t(byteSize);
        count = 1;
    } else if (code == kTypeWString) {
        p.iCardinality = int32_t(byteSize / 2);
        count = 1;
    } else {
        p.iCardinality = int32_t(count);
    }
    if (count > 1) p.pAccessor = MemNew<MemberArrayAccessorBase>(offset, element, count);
    else p.pAccessor = MemNew<MemberAccessor>(offset);
    return p;
}

} // namespace ZUN::Metadata
