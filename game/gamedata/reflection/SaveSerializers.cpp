// Registration of the game data's stored forms.
#include "game/gamedata/reflection/SaveSerializers.h"

#include "game/gamedata/results/EventResult.h"
#include "libs/db/ObjectIdSerializer.h"
#include "libs/genericlib/MetadataTypeHandler.h"
#include "libs/savesystem/SerializerTable.h"

namespace GameData {

void RegisterSaveSerializers(SaveSystem::SerializerTable& table)
{
    // The serializers hold no state, so one of each serves every table.
    static DB::ObjectIdSerializer s_objectIds;
    static SaveSystem::MethodSerializer<EventResult> s_eventResults(&EventResult::Serialize);
    table.Register(ZUN::Metadata::GetObjectIdClass(), &s_objectIds);
    table.Register(EventResult::GetMetaClass(), &s_eventResults);
}

} // namespace GameData
