// The member walk of the default serializer.
#include "libs/savesystem/MetadataSerializer.h"

#include "libs/genericlib/MetadataClass.h"
#include "libs/savesystem/BufferStream.h"

namespace SaveSystem {

using ZUN::Metadata::Property;

void MetadataSerializer::Serialize(SerializeContext& context)
{
    BufferStream& stream = *context.pStream;
    const ZUN::Metadata::Class* cls = context.pClass;
    void* object = context.pObject;
    if (!cls || !object) return;
    const Property* props = cls->GetOwnProperties();
    for (int32_t k = 0; k < cls->GetOwnPropertyCount(); ++k) {
        const Property& p = props[k];
        if (!p.bSaved || p.IsComputed()) continue;
        const bool textInPlace =
            (p.eType == ZUN::Metadata::kTypeString || p.eType == ZUN::Metadata::kTypeWString) && !p.bPointer;
        // A text held in place is one element: its whole character array.
        size_t count = textInPlace ? 1 : p.GetElementCount(object);
        uint32_t stored = uint32_t(count);
        stream.SerializeInt("Count", &stored);
        if (stream.IsReading() && stored != count) {
            // A growable member takes the stored length; no more elements than bytes
            // left, so a damaged count cannot make a huge array.
            size_t left = stream.GetBufferRemaining();
            if (stored <= left && p.Resize(object, stored)) count = p.GetElementCount(object);
            if (stored != count) stream.Fail(BufferStream::kErrorFormat);
        }
        for (size_t i = 0; i < count; ++i) {
            void* address = p.bPointer ? p.GetSlotAddress(object, i) : p.GetElementAddress(object, i);
            if (!address) continue;
            stream.SerializeMember(p, address, 1);
        }
    }
}

} // namespace SaveSystem
