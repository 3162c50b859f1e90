// The stream of the save format over a caller's memory buffer: one instance per pass,
// reading, writing, counting or checking the bytes of reflected objects. Values are
// little-endian; every object ends in a check word folded from its member names and
// sizes, so a reader can tell data written from another layout before it reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/savesystem/Serializer.h"

namespace ZUN {
class CObjectId;
}

namespace SaveSystem {

class SerializerTable;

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

    // The buffer stays the caller's; count mode takes none.
    BufferStream(SerializerTable& table, Mode mode, void* buffer, size_t size);
    BufferStream(const BufferStream&) = delete;
    BufferStream& operator=(const BufferStream&) = delete;

    Mode GetMode() const { return m_eMode; }
    bool IsReading() const { return m_eMode == kModeRead; }
    bool IsWriting() const { return m_eMode == kModeWrite; }
    SerializerTable& GetTable() { return m_table; }

    void Fail(uint32_t code) { m_uiErrorBits |= code; }
    uint32_t GetErrorBits() const { return m_uiErrorBits; }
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
    void SetSkipData(bool skip) { m_bSkipData = skip; }
    bool IsSkippingData() const { return m_bSkipData; }
    // Bytes accounted so far; after a count pass, the size of the data.
    size_t GetTotal() const { return m_uiTotal; }
    size_t GetPosition() const { return size_t(m_pPos - m_pStart); }
    size_t GetBufferRemaining() const { return size_t(m_pEnd - m_pPos); }

    // Moves one member (its saved elements from `address`, which for a pointer member is
    // the address of its first pointer slot).
    void SerializeMember(const ZUN::Metadata::Property& property, void* address, size_t count);
    // One object under a name, its parts through the table's serializers.
    void SerializeObject(const char* name, const ZUN::Metadata::Class* cls, void* object);
    // The object a pointer slot holds: its reference, then its body. Answers whether an
    // object followed; reading, the slot keeps its object, which the stored body fills.
    bool SerializeObjectPointer(const char* name, const ZUN::Metadata::Class* cls, void** slot);
    // The values of a member that is not a structure; `count` elements from `address`.
    void SerializeValues(const ZUN::Metadata::Property& property, void* address, size_t count);
    // A block of n bytes, never swapped. False when no bytes were moved.
    bool SerializeRaw(const char* name, void* address, size_t n);

    // One field each, under its name ("Unnamed" when null).
    void SerializeInt(const char* name, int32_t* value) { Field(name, ZUN::Metadata::kTypeInteger, value); }
    void SerializeInt(const char* name, uint32_t* value) { Field(name, ZUN::Metadata::kTypeInteger, value); }
    void SerializeFloat(const char* name, float* value) { Field(name, ZUN::Metadata::kTypeFloat, value); }
    void SerializeBool(const char* name, bool* value) { Field(name, ZUN::Metadata::kTypeBoolean, value); }
    void SerializeUInt8(const char* name, uint8_t* value) { Field(name, ZUN::Metadata::kTypeByte, value); }
    void SerializeUInt64(const char* name, uint64_t* value) { Field(name, ZUN::Metadata::kTypeHash64, value); }
    void SerializeObjectId(const char* name, ZUN::CObjectId* value);

    // Bytes one element of a kind takes in the format (0 for unknown kinds).
    static size_t ElementSize(const ZUN::Metadata::Property& property);

private:
    void Field(const char* name, ZUN::Metadata::PropertyTypeCode type, void* value);
    bool SerializeElementObject(const ZUN::Metadata::Property& property, void* slot);
    bool SerializePointer(const char* name, void** slot, bool& present);
    bool BeginObject(const SerializeContext& context);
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
    std::map<uint32_t, void*> m_readIds;          // reading: stored id -> object read under it
    std::map<const void*, uint32_t> m_writeIds;   // other modes: object -> its id in the data
    std::set<std::pair<const void*, const ZUN::Metadata::Class*>> m_visited;
};

} // namespace SaveSystem
