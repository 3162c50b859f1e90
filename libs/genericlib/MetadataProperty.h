// One member of a reflected structure: its name (the key of data files, saves and menu
// bindings), its kind, where it lies in the object and how its elements are reached.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/engine/String.h"

namespace ZUN::Metadata {

class Type;
class Class;
class Accessor;
class ComputedValue;
struct XmlEnum;
template <typename T>
class ClassBuilder;

// Member kinds; the names are the items of the "eType" enumeration the data uses.
enum PropertyTypeCode : int32_t {
    kTypeInteger = 0,
    kTypeFloat = 1,
    kTypeBoolean = 2,
    kTypeChar = 3,
    kTypeShort = 4,
    kTypeByte = 5,
    kTypeString = 6,  // narrow text, in place (capacity = cardinality) or by pointer
    kTypeWString = 7, // wide text, in place or by pointer
    kTypeStruct = 8,
    kTypeEnum = 9,
    kTypeHash = 10,
    kTypeHash64 = 11,
    kTypeTime = 12,
    kTypeDate = 13,
    kTypeVector = 14,
    kTypeColor = 15,
    kTypeSpeed = 16,
    kTypeAngle = 17,
    kTypeVector2 = 18,
    kTypeVector4 = 19,
    kTypeBlock16 = 20, // a 16-byte block without value class
};

// The value class that goes with a kind (null for Char, Struct and Block16).
Type* GetValueClassForTypeCode(PropertyTypeCode code);
// The "eType" enumeration table (20 items).
const XmlEnum& GetTypeCodeEnum();
inline const XmlEnum* GetXmlEnum(PropertyTypeCode) { return &GetTypeCodeEnum(); }

// A plain record kept in property tables; copying it copies the accessor pointer (the
// accessor lives as long as the program unless FreeAccessor is called on a temporary).
struct Property {
    const char* szName = nullptr;
    PropertyTypeCode eType = kTypeInteger;
    int32_t iOffset = 0;          // byte offset of the member in its object
    Class* psStruct = nullptr;    // class of a nested structure (kind Struct)
    int32_t iCountOffset = 0;     // dynamic arrays: offset of the count (or of the container)
    const XmlEnum* psEnum = nullptr;
    int32_t iCardinality = 1;     // elements; for texts held in place, the capacity
    bool bIdentifier = false;     // the member is the key of its structure
    bool bPointer = false;        // each element is a pointer to the value
    bool bDynamicArray = false;   // elements live in separately allocated storage
    uint8_t ucMark = 0;           // a subsystem's own mark (the save headers mark dates and times)
    bool bSaved = false;          // the save format writes this member
    Accessor* pAccessor = nullptr;
    Type* pValueClass = nullptr;

    Property() = default;
    Property(const char* name, PropertyTypeCode type) : szName(name), eType(type) {}
    // Resets to (name, kind): cardinality 1, everything else zero.
    Property& Construct(const char* name, PropertyTypeCode type);

    // Bytes of one element held in place (a Struct's class size, a String's capacity).
    size_t GetElementSize() const;
    // The nested class when there is one, else the value class.
    Type* GetValueClass() const;

    // Address of element `index` of the member in the object: for pointer members the
    // pointer stored in the slot (null when none). Null when the storage is missing and
    // for computed members, which have none (see ReadElement).
    void* GetElementAddress(void* object, size_t index) const;
    const void* GetElementAddress(const void* object, size_t index) const
    {
        return GetElementAddress(const_cast<void*>(object), index);
    }
    // Address of the slot of element `index` (for pointer members the pointer slot).
    void* GetSlotAddress(void* object, size_t index) const;
    // Elements the member holds in this object (the cardinality when it has no accessor).
    size_t GetElementCount(const void* object) const;
    // Whether the member's values are computed by a function rather than stored.
    bool IsComputed() const;
    // Element `index` for reading, stored or computed: a computed value is made in
    // `holder` and lives as long as it. Null when the element does not exist.
    const void* ReadElement(const void* object, size_t index, ComputedValue& holder) const;
    // Whether the member's elements may be written in this object: not for computed
    // members, nor for arrays whose storage the object does not own (a static table).
    bool IsWritable(const void* object) const;
    // Asks the accessor to resize a dynamic member; false for fixed members, for storage
    // that is not the member's to replace, and when storage could not be allocated.
    bool Resize(void* object, size_t count) const;
    // Stores one element: pointer members take the source pointer itself, others get a
    // copy of the value it points to (through the value class). Nothing happens, and the
    // answer is false, when the element does not exist or cannot be written.
    bool SetElement(void* object, size_t index, const void* source) const;

    // Reads element `index` from text through the value class. A pointer member whose
    // value class can make new values gets a new value in its slot (what the slot held
    // is not freed: it may be shared). False when the element does not exist or cannot
    // be written, or the value class cannot read text.
    bool SetFromText(void* object, size_t index, const char* text) const;
    // The text of element `index` ("" when it does not exist).
    TString GetText(const void* object, size_t index = 0) const;
    size_t ToString(const void* object, size_t index, char* buffer, size_t size) const;

    // Frees the accessor of a temporary record.
    void FreeAccessor();

    // Chained settings used by registrations.
    Property& Identifier(bool on = true) { bIdentifier = on; return *this; }
    Property& Saved(bool on = true) { bSaved = on; return *this; }
    Property& NotSaved() { bSaved = false; return *this; }
    Property& Mark(uint8_t mark) { ucMark = mark; return *this; }
    // Gives a 4-byte number member one of the kinds Hash, Time, Date, Speed or Angle (or
    // a float triple Vector, etc.) with its value class; the cardinality follows the
    // member's size.
    Property& Kind(PropertyTypeCode code);

    // Member declarations of data packages: name and kind only; the package places them.
    static Property& InitInt(Property& p, const char* name);
    static Property& InitBoolDeclaration(Property& p, const char* name);
    static Property& InitObjectId(Property& p, const char* name);
    static Property& InitStructDeclaration(Property& p, const char* name, Class* structClass);
    // A plain member at a byte offset described only by its kind code (cameras describe
    // their angles so): cardinality = byte size / element size.
    static Property& InitByTypeCode(Property& p, const char* name, size_t offset, size_t byteSize,
                                    PropertyTypeCode code);

    static Class* GetMetaClass();
    static void DescribeMetadata(ClassBuilder<Property>& c);
};

} // namespace ZUN::Metadata
