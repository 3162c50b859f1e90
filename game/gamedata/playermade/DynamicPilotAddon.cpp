// The reflected holder of the player's drivers.
#include "game/gamedata/playermade/DynamicPilotAddon.h"

namespace GameData {

ZUN_METADATA_DEFINE(DynamicPilotAddon, "GameData::DynamicPilotAddon")
{
    c.Member("DynamicsPilot", &DynamicPilotAddon::m_aDynamicsPilot);
}

} // namespace GameData
