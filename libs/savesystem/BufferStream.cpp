// The save format's stream: fields, object bodies, pointer references and check words.
#include "libs/savesystem/BufferStream.h"

#include <bit>
#include <cstring>

#include "libs/genericlib/LittleEndian.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataMarks.h"
#include "libs/genericlib/MetadataTypeHandler.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/savesystem/Serializable.h"
#include "libs/savesystem/SerializerTable.h"
#include "platform/engine/Hash.h"

// Values are copied between objects and the buffer as they lie in memory: the stored
// form is little-endian, as this machine's.
static_assert(std::endian::native == std::endian::little);

namespace SaveSystem {

using ZUN::Metadata::Class;
using ZUN::Metadata::Property;

namespace {

// Rotation makes the check word depend on order: with a plain XOR, two swapped fields would give
// the same word.
constexpr uint32_t Ror1(uint32_t x) { return (x >> 1) | (x << 31); }
constexpr size_t kCheckWordDepth = 64;

bool IsTextInPlace(const Property& p)
{
    return (p.eType == ZUN::Metadata::kTypeString || p.eType == ZUN::Metadata::kTypeWString) && !p.bPointer;
}

} // namespace

// The buffer pointers are set only when there is a buffer to touch. In count mode Advance still
// adds up the bytes but hands out no address, so the same field code measures an object without
// copying anything.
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

// Bytes one element takes in the stored form, which can differ from its size in the object. A wide
// text of cardinality 16 takes 32 bytes. Structs give 0 because their bodies go through
// SerializeElementObject, and text behind a pointer gives 0 as well.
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

// The total grows even when the bytes do not fit, which is how count mode obtains its result. The
// size is compared with the space left, so no pointer past the end is formed. With 3 bytes left
// and n = 4, the position stays, the overflow flag is set and the caller gets null.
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

// Mixes a field's name and byte count, never its value, into the word of the innermost open
// object, so the word describes layout alone. Starting from 0 with a name hash of 1 and n = 4: 1
// rotates to 0x80000000, XOR 4 gives 0x80000004, and the second rotation gives 0x40000002.
void BufferStream::Fold(const char* name, size_t n)
{
    uint32_t h = name ? ZUN::Hash32(name) : 0u;
    uint32_t& w = m_aCheckWords.Back();
    w = Ror1(Ror1(w ^ h) ^ uint32_t(n));
}

// Ids follow the order of first sight: the first object gets 1, the next 2, and a repeated address
// gets its earlier id back. 0 is kept for null. The address alone is the key, so a member at the
// very start of an object shares that object's id.
uint32_t BufferStream::IdOf(const void* object)
{
    if (!object) return 0;
    return m_writeIds.Insert(reinterpret_cast<uintptr_t>(object), 0, uint32_t(m_writeIds.Count() + 1));
}

void BufferStream::FailAt(size_t offset, const char* what)
{
    // Must be taken before Fail, which sets the state it tests. For an id read at offset 40, Fail
    // would note 44, the position after it; the earlier offset replaces that only if this is the
    // first failure.
    const bool first = m_uiErrorBits == 0 && !m_szFailWhat;
    Fail(kErrorFormat, what);
    if (first) m_uiFailOffset = offset;
}

// Error bits add up, but the text and offset stay those of the first failure, since later ones may
// just follow from it. The text is kept as a pointer, so it must outlive the stream, as a literal
// does.
void BufferStream::Fail(uint32_t code, const char* what)
{
    if (code == 0) return;
    if (m_uiErrorBits == 0 && !m_szFailWhat) {
        m_szFailWhat = what ? what : "inconsistent data";
        m_uiFailOffset = GetPosition();
    }
    m_uiErrorBits |= code;
}

std::string BufferStream::DescribeFailure() const
{
    if (!m_szFailWhat) return {};
    return std::string(m_szFailWhat) + " at offset " + std::to_string(m_uiFailOffset);
}

void BufferStream::Field(const char* name, ZUN::Metadata::PropertyTypeCode type, void* value, bool transient)
{
    Property p(name ? name : "Unnamed", type);
    // SerializeMember passes over a property that is not marked saved, so the temporary one has to
    // be marked.
    p.bSaved = true;
    SerializeMember(p, value, 1, transient);
}

// For values of the stream itself, such as ids and counts. Unlike SerializeValues it fills `value`
// in check mode too, because the check needs them to follow the data; do not pass a member of the
// loaded object here.
void BufferStream::SerializeStored(const char* name, void* value, size_t n)
{
    Fold(name ? name : "Unnamed", n);
    uint8_t* at = Advance(n);
    if (!at || m_bSkipData) return;
    if (IsParsing()) std::memcpy(value, at, n);
    else if (m_eMode == kModeWrite) std::memcpy(at, value, n);
}

void BufferStream::SerializeObjectId(const char* name, ZUN::CObjectId* value, bool transient)
{
    Property p(name ? name : "Unnamed", ZUN::Metadata::kTypeStruct);
    p.psStruct = const_cast<Class*>(ZUN::Metadata::GetObjectIdClass());
    p.bSaved = true;
    SerializeMember(p, value, 1, transient);
}

void BufferStream::SerializeSerializable(const char* name, Serializable* value, bool transient)
{
    Property p(name ? name : "Unnamed", ZUN::Metadata::kTypeStruct);
    p.psStruct = Serializable::GetMetaClass();
    p.bSaved = true;
    SerializeMember(p, value, 1, transient);
}

// The name is folded and the bytes are passed before any early return, so skipped data or a null
// address leaves the check word and the position as they would be otherwise.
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
            // The strides differ: three shorts take 12 bytes in the buffer and 6 in the object.
            // The value 0x1234 is stored as 34 12 00 00.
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
        if (IsTextInPlace(p)) {
            // What lies past the terminator is left over from earlier texts: stored as 0.
            const size_t unit = p.eType == ZUN::Metadata::kTypeString ? 1 : 2;
            // For "AB" in an array of 8 chars the scan stops at 2 and bytes 2 to 7 become 0. A
            // text that fills its array has no terminator to find, and nothing is cleared.
            size_t end = 0;
            while (end + unit <= n && (at[end] != 0 || (unit == 2 && at[end + 1] != 0))) end += unit;
            if (end < n) std::memset(at + end, 0, n - end);
        }
        return;
    }
    // Check mode ends here, with the bytes passed and the object untouched.
    if (m_eMode != kModeRead) return;
    if (p.eType == ZUN::Metadata::kTypeBoolean) {
        // Any other byte than 0 reads as true: a bool never holds another value.
        bool* flags = static_cast<bool*>(address);
        for (size_t i = 0; i < count; ++i) flags[i] = at[i] != 0;
        return;
    }
    // An empty n has already returned and wide text has an even size, so the terminator written
    // below at n - 1, or at n - 2 and n - 1, lies inside the array.
    std::memcpy(object, at, n);
    if (IsTextInPlace(p)) {
        // Stored texts keep their whole array; a damaged one still ends inside it.
        if (p.eType == ZUN::Metadata::kTypeString) object[n - 1] = 0;
        else object[n - 1] = object[n - 2] = 0;
    }
}

// Tells whether the bytes were within reach, which is also true in check mode although nothing is
// copied then. A null name folds as 0 here, whereas SerializeStored folds "Unnamed".
bool BufferStream::SerializeRaw(const char* name, void* address, size_t n)
{
    Fold(name, n);
    uint8_t* at = Advance(n);
    if (!at || m_bSkipData) return false;
    if (m_eMode == kModeRead) std::memcpy(address, at, n);
    else if (m_eMode == kModeWrite) std::memcpy(at, address, n);
    return true;
}

// True only when a stored body comes next and is to be read into the object the slot already
// holds. Null, a known id and a transient reference settle the slot here and return false. The
// slot changes only in read mode; check mode follows the same path and leaves it alone.
bool BufferStream::ParsePointer(const char* name, void** slot, uint32_t& expected, bool transient)
{
    uint32_t id = 0;
    const size_t at = GetPosition();
    SerializeStored(name, &id, 4);
    expected = id;
    if (m_bOverflow || m_bSkipData) return false;
    if (id == 0) {
        if (m_eMode == kModeRead) *slot = nullptr;
        return false;
    }
    // This lookup comes before the tests for a body, since an id read earlier has its body behind
    // it and only the reference is stored.
    if (void** known = m_readIds.Find(id, 0)) {
        // Written once and referenced again: the slot shares the object read before.
        if (*slot && *slot != *known) {
            FailAt(at, "a shared reference whose slot holds another object");
        } else if (m_eMode == kModeRead) {
            *slot = *known;
        }
        return false;
    }
    if (transient) {
        // No body is stored behind a transient reference: nothing to point at.
        if (m_eMode == kModeRead) *slot = nullptr;
        return false;
    }
    if (!*slot) {
        // The format names no class, so there is nothing to read the stored body into.
        Fail(kErrorFormat, "a stored object without an object to read it into");
        return false;
    }
    if (m_readObjects.Contains(reinterpret_cast<uintptr_t>(*slot), 0)) {
        // Two stored objects would land in one: the second would overwrite the first.
        Fail(kErrorFormat, "two stored objects for one shared object");
        return false;
    }
    return true;
}

// True means the body must be serialized and then closed with EndObject, because a check word has
// been pushed for it. False leaves the stream where it was.
bool BufferStream::BeginObject(const SerializeContext& context, bool bodyFollows, uint32_t expectedId)
{
    if (context.bTransient) return false;
    // Visited objects are keyed by address and class together, so an object and a first member at
    // the same address, but of another class, count as two and both get a body.
    const uintptr_t object = reinterpret_cast<uintptr_t>(context.pObject);
    const uintptr_t cls = reinterpret_cast<uintptr_t>(context.pClass);
    // A pointer's body is announced by its stored reference; a member in place can only
    // be judged by this side's objects, as the writer judged by its own.
    if (!bodyFollows && m_bTracking && context.iLevel == 0 && m_visited.Contains(object, cls)) return false;
    if (IsParsing()) {
        uint32_t id = 0;
        const size_t at = GetPosition();
        SerializeStoredInt("Unnamed", &id);
        if (bodyFollows && id != expectedId && !m_bOverflow) FailAt(at, "an object whose id differs from its reference");
        // A later object stored under an id already read takes the id over.
        void*& known = m_readIds.Insert(id, 0, nullptr);
        if (m_eMode == kModeRead && id != 0) {
            // A member that starts its object shares the object's address and id: links
            // name the outer object, read first. Another object under the id replaces it.
            bool added = false;
            const ZUN::Metadata::Class*& knownClass = m_readClasses.Insert(id, 0, context.pClass, &added);
            if (!added && known != context.pObject) knownClass = context.pClass;
            // References met before their object are filled as soon as its id is read, ahead of
            // its fields.
            if (!m_aPendingReferences.Empty()) ResolvePendingReferences(id, context.pObject, context.pClass);
        }
        // Set last, because the class test above compares the object previously under this id with
        // the new one.
        known = context.pObject;
        m_readObjects.Insert(object, 0, 0);
        if (m_bTracking) m_visited.Insert(object, cls, 0);
    } else {
        // Marked before the body is written, so with tracking on, a pointer leading back to this
        // object stores its id alone and a cycle ends.
        if (m_bTracking) m_visited.Insert(object, cls, 0);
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
    // The bottom word belongs to the frame and stays. The popped word is not folded into the
    // enclosing object, so each check word covers only its own object's fields.
    if (m_aCheckWords.Count() > 1) m_aCheckWords.PopBack();
    if (m_bCheckGuard) return;
    m_bCheckGuard = true;
    // Taken directly from Advance, without Fold, so the check word does not count itself.
    uint8_t* at = Advance(4);
    // Read mode steps over the word without comparing it; BinaryObjectCodec::Read runs a pass in
    // check mode beforehand.
    if (m_eMode == kModeWrite) {
        if (at && !m_bSkipData) ZUN::StoreLittleEndian<uint32_t>(at, word);
    } else if (m_eMode == kModeCheck) {
        if (!at || ZUN::LoadLittleEndian<uint32_t>(at) != word) {
            m_bVerifyOk = false;
            Fail(kErrorFormat, at ? "a check word of another layout" : "a missing check word");
        }
    }
    m_bCheckGuard = false;
}

// Looks at the next four bytes without moving, and is true when they equal the word folded so far,
// as they do when the stored object has no further fields. EndObject still has to pass them. With
// fewer than two words no object is open.
bool BufferStream::ObjectEndsIntact() const
{
    if (m_eMode != kModeRead || HasFailed() || m_aCheckWords.Count() < 2) return false;
    if (!m_pStart || size_t(m_pEnd - m_pPos) < 4) return false;
    return ZUN::LoadLittleEndian<uint32_t>(m_pPos) == m_aCheckWords[m_aCheckWords.Count() - 1];
}

// The same look ahead as ObjectEndsIntact, but it answers in check mode too, so a decision based
// on it can be the same in both passes of a load.
bool BufferStream::ObjectEndsHere() const
{
    if (!IsParsing() || HasFailed() || m_aCheckWords.Count() < 2) return false;
    if (!m_pStart || size_t(m_pEnd - m_pPos) < 4) return false;
    return ZUN::LoadLittleEndian<uint32_t>(m_pPos) == m_aCheckWords[m_aCheckWords.Count() - 1];
}

// Writes the object's own class first, then its bases from the nearest upward, all within the one
// body its caller opened. For C derived from B derived from A the levels are C 0, B 1, A 2. This
// order is part of the stored form. Bases get no member name, as they are not members.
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

void BufferStream::SerializeMember(const Property& p, void* address, size_t count, bool transient)
{
    if (!p.bSaved) return;
    // A count is stored for anything but a single element, 0 included. A different stored count is
    // an error and does not resize the member: the loops below keep to this side's count.
    if (count != 1) {
        uint32_t stored = uint32_t(count);
        SerializeStoredInt("Count", &stored);
        if (IsParsing() && !m_bOverflow && stored != count) Fail(kErrorFormat, "an element count of another length");
    }
    if (p.eType != ZUN::Metadata::kTypeStruct || !p.psStruct) {
        SerializeValues(p, address, count);
        return;
    }
    // Pointer arrays step by pointer size and arrays in place by the size of the declared class.
    // Each element then has its own id, body and check word.
    const size_t stride = p.bPointer ? sizeof(void*) : p.psStruct->GetByteSize();
    for (size_t i = 0; i < count && address; ++i)
        SerializeElementObject(p, static_cast<uint8_t*>(address) + i * stride, transient);
}

// Stores an id and no body, for a link to an object that is written elsewhere by its owner. On
// reading, the link may come before its object, and then waits in the pending list.
void BufferStream::SerializeReference(const char* name, const Class* cls, void** slot)
{
    if (!slot) return;
    uint32_t id = 0;
    const size_t at = GetPosition();
    // Asking for the id also assigns one if the object is not yet written, and its body later gets
    // the same number.
    if (!IsParsing()) {
        // The id is the one the object's body gets wherever its owner writes it.
        id = IdOf(*slot);
        SerializeStored(name, &id, 4);
        return;
    }
    SerializeStored(name, &id, 4);
    // Check mode stops after passing the id; links are resolved only while reading.
    if (m_bOverflow || m_bSkipData || m_eMode != kModeRead) return;
    *slot = nullptr;
    // The slot is already null at this point, and remains so if the id is 0, the class does not
    // fit or the object never arrives.
    if (id == 0) return;
    if (void** known = m_readIds.Find(id, 0)) {
        const Class* const* knownClass = m_readClasses.Find(id, 0);
        if (cls && (!knownClass || !*knownClass || !(*knownClass)->IsA(cls))) {
            FailAt(at, "a reference to an object of another class");
            return;
        }
        *slot = *known;
        return;
    }
    // The slot's address is kept until the object is read, so the memory holding the slot must not
    // move in between. The offset lets a later class error point at this reference.
    if (!m_aPendingReferences.PushBack(PendingReference{slot, cls, id, at}))
        Fail(kErrorFormat, "more references than memory for them");
}

void BufferStream::ResolvePendingReferences(uint32_t id, void* object, const Class* cls)
{
    // Runs backwards so that removing an entry does not make the loop miss its neighbour. Several
    // links may wait for one id, and one pass fills them all.
    for (size_t i = m_aPendingReferences.Count(); i-- > 0;) {
        // A copy, because the entry is removed before its slot is used.
        const PendingReference pending = m_aPendingReferences[i];
        if (pending.id != id) continue;
        m_aPendingReferences.RemoveAt(i);
        if (pending.cls && (!cls || !cls->IsA(pending.cls))) {
            FailAt(pending.offset, "a reference to an object of another class");
            continue;
        }
        *pending.slot = object;
    }
}

// Handles one struct element: a link, an owned pointer or an object in place. True means an object
// was present and dealt with, even if BeginObject found it already written; null, links and
// references resolved while parsing give false.
bool BufferStream::SerializeElementObject(const Property& p, void* slot, bool transient)
{
    if (p.bPointer && (p.ucMark & ZUN::Metadata::kMarkReference)) {
        SerializeReference(p.szName, p.psStruct, static_cast<void**>(slot));
        return false;
    }
    // Still valid after ParsePointer, which leaves the slot as it is whenever it returns true.
    void* object = p.bPointer ? *static_cast<void**>(slot) : slot;
    bool bodyFollows = false;
    uint32_t expected = 0;
    if (p.bPointer) {
        if (IsParsing()) {
            bodyFollows = ParsePointer(p.szName, static_cast<void**>(slot), expected, transient);
            if (!bodyFollows) return false;
        } else {
            // Null is stored as id 0 with nothing after it. Name and size fold as they do in
            // ParsePointer, so writer and reader reach the same check word.
            uint32_t id = IdOf(object);
            SerializeRaw(p.szName, &id, 4);
            if (!object) return false;
        }
    }
    if (!object) return false;
    // The class found for the object itself may be derived from the declared one; it decides which
    // parts are stored and serves as the key for visited objects.
    const Class* cls = p.psStruct->ResolveDynamicClass(object);
    SerializeContext context{this, cls, p.szName, object, 0, transient};
    if (BeginObject(context, bodyFollows, expected)) {
        SerializeParts(context, cls);
        EndObject();
    }
    return true;
}

// Stores an object in place: its id, its parts and its check word, with no reference or count
// before them. A null object stores nothing.
void BufferStream::SerializeObject(const char* name, const Class* cls, void* object)
{
    Property p(name, ZUN::Metadata::kTypeStruct);
    p.psStruct = const_cast<Class*>(cls);
    p.bSaved = true;
    SerializeMember(p, object, 1);
}

// Stores a reference first and the body only where one is due. While parsing, a second reference
// to an object returns false, although the slot is filled in read mode; while writing, it returns
// true.
bool BufferStream::SerializeObjectPointer(const char* name, const Class* cls, void** slot)
{
    if (!slot) return false;
    Property p(name, ZUN::Metadata::kTypeStruct);
    p.psStruct = const_cast<Class*>(cls);
    p.bPointer = true;
    p.bSaved = true;
    return SerializeElementObject(p, slot, false);
}

} // namespace SaveSystem
