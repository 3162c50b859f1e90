// The stream of the save format over a caller's memory buffer: one instance per pass,
// reading, writing, counting or checking the bytes of reflected objects. Values are
// little-endian; every object ends in a check word folded from its member names and
// sizes, so a reader can tell data written from another layout before it reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/savesystem/AddressTable.h"
#include "libs/savesystem/Serializer.h"

namespace ZUN {
class CObjectId;
}

namespace SaveSystem {

class SerializerTable;
class Serializable;

class BufferStream {
public:
    enum Mode : int32_t {
        kModeRead = 1,
        kModeWrite = 2,
        kModeCount = 3, // no buffer: the total is the size a write takes
        kModeCheck = 4, // the buffer's check words compared with the object's layout
    };
    // Error bit of a format or consistency fault.
    static constexpr uint32_t kErrorFormat = 1;
    // Error bit the codec adds when the buffer ended before the data did.
    static constexpr uint32_t kErrorOverflow = 2;
    // Error bit of data stored by a later version of the format than this program reads.
    static constexpr uint32_t kErrorNewerVersion = 4;

    // The buffer stays the caller's; count mode takes none.
    BufferStream(SerializerTable& table, Mode mode, void* buffer, size_t size);
    BufferStream(const BufferStream&) = delete;
    BufferStream& operator=(const BufferStream&) = delete;

    Mode GetMode() const { return m_eMode; }
    // The version of the stored form being moved: the codec's own when writing, the one the
    // data's frame carries when reading or checking (0: the first form). Objects whose form
    // grew since read what their version holds.
    uint32_t GetVersion() const { return m_uiVersion; }
    void SetVersion(uint32_t version) { m_uiVersion = version; }
    bool IsReading() const { return m_eMode == kModeRead; }
    bool IsWriting() const { return m_eMode == kModeWrite; }
    SerializerTable& GetTable() { return m_table; }

    void Fail(uint32_t code) { Fail(code, nullptr); }
    // The first failure keeps what was wrong and where, for the loader's message.
    void Fail(uint32_t code, const char* what);
    uint32_t GetErrorBits() const { return m_uiErrorBits; }
    // "what at offset N" of the first failure (or of the first overflow); "" when none.
    std::string DescribeFailure() const;
    // Shared objects written once (on unless the codec says otherwise).
    void SetTracking(bool on) { m_bTracking = on; }
    bool IsTracking() const { return m_bTracking; }
    // An access would have passed the buffer's end; nothing was moved by it.
    bool HasOverflowed() const { return m_bOverflow; }
    // Either of the two: what a loader checks before it keeps anything read.
    bool HasFailed() const { return m_uiErrorBits != 0 || (m_bOverflow && m_eMode != kModeCount); }
    // Check mode: every check word matched.
    bool IsVerifyOk() const { return m_bVerifyOk; }
    // Reading, after the last part of an object: nothing has failed, and the check word that
    // ends the object is there and matches what was read of it. An object that keeps what it
    // read only as a whole asks this before it gives up what it held.
    bool ObjectEndsIntact() const;
    // The same while reading or checking: an older, shorter form of the object ends here.
    bool ObjectEndsHere() const;
    void SetSkipData(bool skip) { m_bSkipData = skip; }
    bool IsSkippingData() const { return m_bSkipData; }
    // Bytes accounted so far; after a count pass, the size of the data.
    size_t GetTotal() const { return m_uiTotal; }
    size_t GetPosition() const { return size_t(m_pPos - m_pStart); }
    size_t GetBufferRemaining() const { return size_t(m_pEnd - m_pPos); }

    // Moves one member (its saved elements from `address`, which for a pointer member is
    // the address of its first pointer slot).
    // A transient structure member keeps its place (its count, a pointer's reference) but
    // no object is written behind it.
    void SerializeMember(const ZUN::Metadata::Property& property, void* address, size_t count,
                         bool transient = false);
    // One object under a name, its parts through the table's serializers.
    void SerializeObject(const char* name, const ZUN::Metadata::Class* cls, void* object);
    // The object a pointer slot holds: its reference, then its body. Answers whether an
    // object followed; reading, the slot keeps its object, which the stored body fills.
    bool SerializeObjectPointer(const char* name, const ZUN::Metadata::Class* cls, void** slot);
    // A pointer to an object its owner saves (a link of a tree, a member marked
    // ZUN::Metadata::kMarkReference): only the object's id is
    // stored. Reading, the slot gets the object read under that id, now when it was read
    // before, else as soon as it is; an id no body in the data carries leaves the slot
    // null. An object of another class than the slot's is refused, the slot left null.
    void SerializeReference(const char* name, const ZUN::Metadata::Class* cls, void** slot);
    // References read whose object the data has not carried (yet): their slots are null.
    size_t GetUnresolvedReferenceCount() const { return m_aPendingReferences.Count(); }
    // The values of a member that is not a structure; `count` elements from `address`.
    void SerializeValues(const ZUN::Metadata::Property& property, void* address, size_t count);
    // A block of n bytes, never swapped. False when no bytes were moved.
    bool SerializeRaw(const char* name, void* address, size_t n);

    // One field each, under its name ("Unnamed" when null). The transient mark only matters
    // to nested objects: values are moved whatever it says.
    void SerializeInt(const char* name, int32_t* value, bool transient = false)
    {
        Field(name, ZUN::Metadata::kTypeInteger, value, transient);
    }
    void SerializeInt(const char* name, uint32_t* value, bool transient = false)
    {
        Field(name, ZUN::Metadata::kTypeInteger, value, transient);
    }
    void SerializeFloat(const char* name, float* value, bool transient = false)
    {
        Field(name, ZUN::Metadata::kTypeFloat, value, transient);
    }
    void SerializeBool(const char* name, bool* value, bool transient = false)
    {
        Field(name, ZUN::Metadata::kTypeBoolean, value, transient);
    }
    // Four bytes in the format: the value's two, then two zeros.
    void SerializeInt16(const char* name, int16_t* value, bool transient = false)
    {
        Field(name, ZUN::Metadata::kTypeShort, value, transient);
    }
    void SerializeUInt8(const char* name, uint8_t* value, bool transient = false)
    {
        Field(name, ZUN::Metadata::kTypeByte, value, transient);
    }
    // One character, moved as it is (no terminator forced on it).
    void SerializeChar(const char* name, char* value, bool transient = false)
    {
        Field(name, ZUN::Metadata::kTypeChar, value, transient);
    }
    void SerializeUInt64(const char* name, uint64_t* value, bool transient = false)
    {
        Field(name, ZUN::Metadata::kTypeHash64, value, transient);
    }
    void SerializeObjectId(const char* name, ZUN::CObjectId* value, bool transient = false);
    // An object that moves its own fields (its Serialize), nested under a name.
    void SerializeSerializable(const char* name, Serializable* value, bool transient = false);
    // The space a record keeps for later versions: the format moves one byte of it.
    void SerializeReservedSpace(const char* name, uint8_t (&space)[1024], bool transient = false)
    {
        Field(name, ZUN::Metadata::kTypeByte, space, transient);
    }
    // A value the caller keeps outside any object (a count, a reference, a frame field): it
    // is read in the check mode too, where object members are never touched.
    void SerializeStoredInt(const char* name, uint32_t* value) { SerializeStored(name, value, 4); }
    void SerializeStoredChar(const char* name, char* value) { SerializeStored(name, value, 1); }
    // n bytes of such a value, as they lie (little-endian on every target we build).
    void SerializeStored(const char* name, void* value, size_t n);

    // Bytes one element of a kind takes in the format (0 for unknown kinds).
    static size_t ElementSize(const ZUN::Metadata::Property& property);

private:
    void Field(const char* name, ZUN::Metadata::PropertyTypeCode type, void* value, bool transient);
    bool SerializeElementObject(const ZUN::Metadata::Property& property, void* slot, bool transient);
    // Reading and checking: the stored reference decides. 0 empties the slot; an id read
    // before points the slot at the object read under it (no body follows); a new id's
    // body follows and fills the slot's object. Answers whether a body follows; `expected`
    // is the id that body must carry.
    bool ParsePointer(const char* name, void** slot, uint32_t& expected, bool transient);
    // Reading: the object read under `id` (of class `cls`) fills the references waiting for it.
    void ResolvePendingReferences(uint32_t id, void* object, const ZUN::Metadata::Class* cls);
    // A format fault found at an earlier offset than the current one.
    void FailAt(size_t offset, const char* what);
    bool IsParsing() const { return m_eMode == kModeRead || m_eMode == kModeCheck; }
    bool BeginObject(const SerializeContext& context, bool bodyFollows, uint32_t expectedId);
    void EndObject();
    void SerializeParts(SerializeContext& context, const ZUN::Metadata::Class* cls);
    void Fold(const char* name, size_t n);
    // The next n bytes of the buffer, or null (and the overflow flag) when they are not
    // all there, in skip mode or without a buffer; the total counts them either way.
    uint8_t* Advance(size_t n);
    // Object ids are per stream: the first object written is 1, null stays 0.
    uint32_t IdOf(const void* object);

    SerializerTable& m_table;
    Mode m_eMode;
    uint32_t m_uiErrorBits = 0;
    uint32_t m_uiVersion = 0;
    bool m_bTracking = true;
    uint8_t* m_pStart = nullptr;
    uint8_t* m_pPos = nullptr;
    uint8_t* m_pEnd = nullptr;
    bool m_bOverflow = false;
    bool m_bVerifyOk = true;
    bool m_bCheckGuard = false;
    bool m_bSkipData = false;
    size_t m_uiTotal = 0;
    ZUN::CGrowableArray<uint32_t> m_aCheckWords;
    AddressTable<void*> m_readIds;        // reading: stored id -> object read under it
    AddressTable<uint8_t> m_readObjects;  // reading: objects a stored body filled
    AddressTable<const ZUN::Metadata::Class*> m_readClasses; // reading: stored id -> class read under it
    struct PendingReference {
        void** slot;
        const ZUN::Metadata::Class* cls;
        uint32_t id;
        size_t offset;
    };
    ZUN::CGrowableArray<PendingReference> m_aPendingReferences;
    const char* m_szFailWhat = nullptr;
    size_t m_uiFailOffset = 0;
    AddressTable<uint32_t> m_writeIds;    // other modes: object -> its id in the data
    AddressTable<uint8_t> m_visited;      // (object, class) already moved
};

} // namespace SaveSystem
