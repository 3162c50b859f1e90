// Registration of the game data's stored forms.
#include "game/gamedata/reflection/SaveSerializers.h"

#include "game/gamedata/career/PropertyTableDBExtension.h"
#include "game/gamedata/career/PropertyTableNewUpgrade.h"
#include "game/gamedata/career/TPropertyTableDBExtension.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/db/ObjectIdSerializer.h"
#include "libs/genericlib/MetadataTypeHandler.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/savesystem/SerializerTable.h"

namespace GameData {

// Pairs metadata classes with the objects that read and write their stored form, and fills a
// serializer table with those pairs. One function fills whatever table it is given; the other
// applies it once to the save core's table and hands that table back.
void RegisterSaveSerializers(SaveSystem::SerializerTable& table)
{
    // The serializers hold no state, so one of each serves every table.
    static DB::ObjectIdSerializer s_objectIds;
    // The adapter is given a pointer to the class's own Serialize, so the stored layout is decided
    // there and not here.
    static SaveSystem::MethodSerializer<EventResult> s_eventResults(&EventResult::Serialize);
    static SaveSystem::MethodSerializer<PhantomDataSlots> s_ghostSlots(&PhantomDataSlots::Serialize);
    static SaveSystem::MethodSerializer<PropertyTableDBExtension> s_flagTables(&PropertyTableDBExtension::Serialize);
    static SaveSystem::MethodSerializer<PropertyTableNewUpgrade> s_upgradeTables(&PropertyTableNewUpgrade::Serialize);
    static SaveSystem::MethodSerializer<TPropertyTableDBExtension> s_columnTables(&TPropertyTableDBExtension::Serialize);
    // The table receives addresses, which stay valid because the serializers are function statics
    // and not locals of this call.
    table.Register(ZUN::Metadata::GetObjectIdClass(), &s_objectIds);
    table.Register(EventResult::GetMetaClass(), &s_eventResults);
    table.Register(PhantomDataSlots::GetMetaClass(), &s_ghostSlots);
    table.Register(PropertyTableDBExtension::GetMetaClass(), &s_flagTables);
    table.Register(PropertyTableNewUpgrade::GetMetaClass(), &s_upgradeTables);
    table.Register(TPropertyTableDBExtension::GetMetaClass(), &s_columnTables);
}

SaveSystem::SerializerTable& RegisterSaveSerializersInCore()
{
    SaveSystem::SerializerTable& table = SaveSystem::SaveSystemLayer::GetInstance()->GetSerializers();
    // The registration returns nothing, so the comma supplies the true that initialises the
    // static. Later calls skip the initialiser; a direct call to RegisterSaveSerializers does not
    // pass this guard.
    static const bool s_registered = (RegisterSaveSerializers(table), true);
    (void)s_registered;
    return table;
}

} // namespace GameData
