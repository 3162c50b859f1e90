// The stored form of object ids.
#include "libs/db/ObjectIdSerializer.h"

#include "libs/genericlib/ObjectId.h"
#include "libs/savesystem/BufferStream.h"

namespace DB {

void ObjectIdSerializer::Serialize(SaveSystem::SerializeContext& context)
{
    auto* id = static_cast<ZUN::CObjectId*>(context.pObject);
    if (!id) return;
    uint64_t value = id->Get64();
    context.pStream->SerializeUInt64("ObjectIdHash", &value);
    // Reading sets both words and clears the third.
    if (context.pStream->IsReading()) *id = ZUN::CObjectId::FromHash(value);
}

} // namespace DB
