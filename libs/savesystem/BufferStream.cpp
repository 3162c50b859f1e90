// The save format's stream: fields, object bodies, pointer references and check words.
#include "libs/savesystem/BufferStream.h"

#include <bit>
#include <cstring>

#include "libs/genericlib/LittleEndian.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataTypeHandler.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/savesystem/SerializerTable.h"
#include "platform/engine/Hash.h"

// Values are copied between objects and the buffer as they lie in memory: the stored
// form is little-endian, as this machine's.
static_assert(std::endian::native == std::endian::little);

namespace SaveSystem {

using ZUN::Metadata::Class;
using ZUN::Metadata::Property;

namespace {

constexpr uint32_t Ror1(uint32_t x) { return (x >> 1) | (x << 31); }
constexpr size_t kCheckWordDepth = 64;

bool IsTextInPlace(const Property& p)
{
    return (p.eType == ZUN::Metadata::kTypeString || p.eType == ZUN::Metadata::kTypeWString) && !p.bPointer;
}

} // namespace

BufferStream::BufferStream(SerializerTable& table, Mode mode, void* buffer, size_t size)
    : m_table(table), m_eMode(mode)
{
    if (mode != kModeCount && buffer) {
        m_pStart = static_cast<uint8_t*>(buffer);
        m_pPos = m_pStart;
        m_pEnd = m_pStart + size;
    }
    m_aCheckWords.Reserve(kCheckWordDepth);
    // The frame's own word collects the fields outside any object and is never stored.
    m_aCheckWords.PushBack(0u);
}

size_t BufferStream::ElementSize(const Property& p)
{
    using namespace ZUN::Metadata;
    switch (p.eType) {
    case kTypeBoolean:
    case kTypeChar:
    case kTypeByte:
        return 1;
    case kTypeString:
        return p.bPointer || p.iCardinality <= 0 ? 0 : size_t(p.iCardinality);
    case kTypeWString:
        return p.bPointer || p.iCardinality <= 0 ? 0 : 2 * size_t(p.iCardinality);
    case kTypeHash64:
    case kTypeVector2:
        return 8;
    case kTypeVector:
        return 12;
    case kTypeVector4:
    case kTypeBlock16:
        return 16;
    case kTypeStruct:
        return 0;
    default:
        // Plain 4-byte values; a 16-bit member also takes 4 in the format.
        return p.eType >= kTypeInteger && p.eType <= kTypeBlock16 && !p.bPointer ? 4 : 0;
    }
}

uint8_t* BufferStream::Advance(size_t n)
{
    m_uiTotal += n;
    if (!m_pStart || n > size_t(m_pEnd - m_pPos)) {
        m_bOverflow = true;
        return nullptr;
    }
    uint8_t* at = m_pPos;
    m_pPos += n;
    return at;
}

void BufferStream::Fold(const char* name, size_t n)
{
    uint32_t h = name ? ZUN::Hash32(name) : 0u;
    uint32_t& w = m_aCheckWords.Back();
    w = Ror1(Ror1(w ^ h) ^ uint32_t(n));
}

uint32_t BufferStream::IdOf(const void* object)
{
    if (!object) return 0;
    auto [it, added] = m_writeIds.emplace(object, uint32_t(m_writeIds.size() + 1));
    return it->second;
}

void BufferStream::Field(const char* name, ZUN::Metadata::PropertyTypeCode type, void* value)
{
    Property p(name ? name : "Unnamed", type);
    p.bSaved = true;
    SerializeMember(p, value, 1);
}

void BufferStream::SerializeObjectId(const char* name, ZUN::CObjectId* value)
{
    SerializeObject(name ? name : "Unnamed", ZUN::Metadata::GetObjectIdClass(), value);
}

void BufferStream::SerializeValues(const Property& p, void* address, size_t count)
{
    const size_t size = ElementSize(p);
    const size_t n = size * count;
    Fold(p.szName, n);
    uint8_t* at = Advance(n);
    if (!at || m_bSkipData || !address || n == 0) return;
    auto* object = static_cast<uint8_t*>(address);
    if (p.eType == ZUN::Metadata::kTypeShort) {
        // Two bytes of the member and two of padding; the object holds only its two.
        for (size_t i = 0; i < count; ++i) {
            if (m_eMode == kModeRead) std::memcpy(object + 2 * i, at + 4 * i, 2);
            else if (m_eMode == kModeWrite) {
                std::memcpy(at + 4 * i, object + 2 * i, 2);
                at[4 * i + 2] = at[4 * i + 3] = 0;
            }
        }
        return;
    }
    if (m_eMode == kModeWrite) {
        std::memcpy(at, object, n);
        return;
    }
    if (m_eMode != kModeRead) return;
    if (p.eType == ZUN::Metadata::kTypeBoolean) {
        // Any other byte than 0 reads as true: a bool never holds another value.
        bool* flags = static_cast<bool*>(address);
        for (size_t i = 0; i < count; ++i) flags[i] = at[i] != 0;
        return;
    }
    std::memcpy(object, at, n);
    if (IsTextInPlace(p)) {
        // Stored texts keep their whole array; a damaged one still ends inside it.
        if (p.eType == ZUN::Metadata::kTypeString) object[n - 1] = 0;
        else object[n - 1] = object[n - 2] = 0;
    }
}

bool BufferStream::SerializeRaw(const char* name, void* address, size_t n)
{
    Fold(name, n);
    uint8_t* at = Advance(n);
    if (!at || m_bSkipData) return false;
    if (m_eMode == kModeRead) std::memcpy(address, at, n);
    else if (m_eMode == kModeWrite) std::memcpy(at, address, n);
    return true;
}

bool BufferStream::SerializePointer(const char* name, void** slot, bool& present)
{
    // Stored references are the per-stream ids of the objects, 0 for none.
    uint32_t id = m_eMode == kModeRead ? 0u : IdOf(*slot);
    bool moved = SerializeRaw(name, &id, 4);
    if (m_eMode != kModeRead) {
        present = *slot != nullptr;
        return moved;
    }
    present = moved && id != 0;
    if (present && !*slot) {
        // The format names no class, so there is nothing to read the stored body into.
        Fail(kErrorFormat);
        present = false;
    }
    return moved;
}

bool BufferStream::BeginObject(const SerializeContext& context)
{
    if (context.bTransient) return false;
    auto key = std::make_pair(static_cast<const void*>(context.pObject), context.pClass);
    if (m_bTracking && context.iLevel == 0 && m_visited.count(key)) return false;
    if (m_eMode == kModeRead) {
        uint32_t id = 0;
        SerializeInt("Unnamed", &id);
        m_readIds[id] = context.pObject;
        if (m_bTracking) m_visited.insert(key);
    } else {
        if (m_bTracking) m_visited.insert(key);
        uint32_t id = IdOf(context.pObject);
        SerializeInt("Unnamed", &id);
    }
    // The id above folds into the enclosing object's word; this object's starts here.
    m_aCheckWords.PushBack(context.szMemberName ? ZUN::Hash32(context.szMemberName) : 0u);
    return true;
}

void BufferStream::EndObject()
{
    uint32_t word = m_aCheckWords.Back();
    if (m_aCheckWords.Count() > 1) m_aCheckWords.PopBack();
    if (m_bCheckGuard) return;
    m_bCheckGuard = true;
    uint8_t* at = Advance(4);
    if (m_eMode == kModeWrite) {
        if (at && !m_bSkipData) ZUN::StoreLittleEndian<uint32_t>(at, word);
    } else if (m_eMode == kModeCheck) {
        if (!at || ZUN::LoadLittleEndian<uint32_t>(at) != word) {
            m_bVerifyOk = false;
            Fail(kErrorFormat);
        }
    }
    m_bCheckGuard = false;
}

bool BufferStream::ObjectEndsIntact() const
{
    if (m_eMode != kModeRead || HasFailed() || m_aCheckWords.Count() < 2) return false;
    if (!m_pStart || size_t(m_pEnd - m_pPos) < 4) return false;
    return ZUN::LoadLittleEndian<uint32_t>(m_pPos) == m_aCheckWords[m_aCheckWords.Count() - 1];
}

void BufferStream::SerializeParts(SerializeContext& context, const Class* cls)
{
    m_table.Find(cls).Serialize(context);
    int32_t level = 1;
    for (const Class* base = cls->GetParent(); base; base = base->GetParent(), ++level) {
        SerializeContext part = context;
        part.pClass = base;
        part.szMemberName = nullptr;
        part.iLevel = level;
        m_table.Find(base).Serialize(part);
    }
}

void BufferStream::SerializeMember(const Property& p, void* address, size_t count)
{
    if (!p.bSaved) return;
    if (count != 1) {
        uint32_t stored = uint32_t(count);
        SerializeInt("Count", &stored);
        if (m_eMode == kModeRead && stored != count) Fail(kErrorFormat);
    }
    if (p.eType != ZUN::Metadata::kTypeStruct || !p.psStruct) {
        SerializeValues(p, address, count);
        return;
    }
    const size_t stride = p.bPointer ? sizeof(void*) : p.psStruct->GetByteSize();
    for (size_t i = 0; i < count && address; ++i)
        SerializeElementObject(p, static_cast<uint8_t*>(address) + i * stride);
}

bool BufferStream::SerializeElementObject(const Property& p, void* slot)
{
    void* object = p.bPointer ? *static_cast<void**>(slot) : slot;
    const Class* cls = p.psStruct;
    if (object) cls = cls->ResolveDynamicClass(object);
    if (p.bPointer) {
        bool present = false;
        SerializePointer(p.szName, static_cast<void**>(slot), present);
        if (!present) return false;
    }
    if (!object) return false;
    SerializeContext context{this, cls, p.szName, object, 0, false};
    if (BeginObject(context)) {
        SerializeParts(context, cls);
        EndObject();
    }
    return true;
}

void BufferStream::SerializeObject(const char* name, const Class* cls, void* object)
{
    Property p(name, ZUN::Metadata::kTypeStruct);
    p.psStruct = const_cast<Class*>(cls);
    p.bSaved = true;
    SerializeMember(p, object, 1);
}

bool BufferStream::SerializeObjectPointer(const char* name, const Class* cls, void** slot)
{
    if (!slot) return false;
    Property p(name, ZUN::Metadata::kTypeStruct);
    p.psStruct = const_cast<Class*>(cls);
    p.bPointer = true;
    p.bSaved = true;
    return SerializeElementObject(p, slot);
}

} // namespace SaveSystem
