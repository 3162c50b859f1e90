// The member walk of the default serializer.
#include "libs/savesystem/MetadataSerializer.h"

#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataType.h"
#include "libs/savesystem/BufferStream.h"

namespace SaveSystem {

using ZUN::Metadata::Property;

namespace {

// Checking a growable member that stored more elements than the object holds: the extra
// elements are walked over a scratch element, so the object itself is never changed.
void CheckExtraElements(BufferStream& stream, const Property& p, size_t from, size_t to)
{
    if (p.eType != ZUN::Metadata::kTypeStruct || !p.psStruct) {
        for (size_t i = from; i < to && !stream.HasOverflowed(); ++i) stream.SerializeMember(p, nullptr, 1);
        return;
    }
    const ZUN::Metadata::Instancer* instancer = p.psStruct->GetInstancer();
    void* scratch = instancer ? instancer->Create() : nullptr;
    if (!scratch) {
        stream.Fail(BufferStream::kErrorFormat, "stored elements beyond what can be checked");
        return;
    }
    // One scratch element serves every stored one: it must not count as already seen.
    const bool tracking = stream.IsTracking();
    stream.SetTracking(false);
    void* pointer = scratch;
    for (size_t i = from; i < to && !stream.HasOverflowed() && !stream.GetErrorBits(); ++i)
        stream.SerializeMember(p, p.bPointer ? static_cast<void*>(&pointer) : scratch, 1);
    stream.SetTracking(tracking);
    instancer->Destroy(scratch);
}

} // namespace

void MetadataSerializer::Serialize(SerializeContext& context)
{
    BufferStream& stream = *context.pStream;
    const ZUN::Metadata::Class* cls = context.pClass;
    void* object = context.pObject;
    if (!cls || !object) return;
    const bool reading = stream.IsReading();
    const bool checking = stream.GetMode() == BufferStream::kModeCheck;
    const Property* props = cls->GetOwnProperties();
    // A record without a base may have gained members at its end: an older save ends the
    // object (its closing check word, matching what was read) where they would start, and
    // they keep their values.
    const bool mayEndEarly = (reading || checking) && !cls->GetParent();
    bool readAny = false;
    for (int32_t k = 0; k < cls->GetOwnPropertyCount(); ++k) {
        const Property& p = props[k];
        if (!p.bSaved || p.IsComputed()) continue;
        if (mayEndEarly && readAny && stream.ObjectEndsHere()) break;
        readAny = true;
        const bool textInPlace =
            (p.eType == ZUN::Metadata::kTypeString || p.eType == ZUN::Metadata::kTypeWString) && !p.bPointer;
        // A text held in place is one element: its whole character array.
        size_t count = textInPlace ? 1 : p.GetElementCount(object);
        uint32_t stored = uint32_t(count);
        stream.SerializeStoredInt("Count", &stored);
        size_t extra = 0;
        if ((reading || checking) && !stream.HasOverflowed() && stored != count) {
            // A growable member takes the stored length; no more elements than bytes
            // left, so a damaged count cannot make a huge array.
            const size_t left = stream.GetBufferRemaining();
            if (reading) {
                if (stored <= left && p.Resize(object, stored)) count = p.GetElementCount(object);
            } else if (p.bDynamicArray && !textInPlace && stored <= left) {
                if (stored < count) count = stored;
                else extra = stored - count;
            }
            if (stored != count + extra) stream.Fail(BufferStream::kErrorFormat, "an element count of another length");
        }
        for (size_t i = 0; i < count; ++i) {
            void* address = p.bPointer ? p.GetSlotAddress(object, i) : p.GetElementAddress(object, i);
            if (!address) continue;
            stream.SerializeMember(p, address, 1);
        }
        if (extra) CheckExtraElements(stream, p, count, count + extra);
    }
}

} // namespace SaveSystem
