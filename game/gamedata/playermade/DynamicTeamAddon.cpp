// The reflected holder of the player's teams.
#include "game/gamedata/playermade/DynamicTeamAddon.h"

namespace GameData {

ZUN_METADATA_DEFINE(DynamicTeamAddon, "GameData::DynamicTeamAddon")
{
    c.Member("DynamicsTeam", &DynamicTeamAddon::m_aDynamicsTeam);
}

} // namespace GameData
