// The root of the event containers' configuration records: its "ClassID" names the kind.
#include "game/gamedata/events/EventConfig.h"

namespace GameData {

ZUN_METADATA_DEFINE(EventConfig, "GameData::EventConfig")
{
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &EventConfig::GetClassId);
}

} // namespace GameData
