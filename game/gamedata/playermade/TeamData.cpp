// The reflected form of a player-made team's data.
#include "game/gamedata/playermade/TeamData.h"

namespace GameData {

// Binds text names to the fields of a player team, its menu data and the separate livery
// structure. Marks sit on the innermost members, so MenuData is itself unmarked although both
// fields inside it are left out of saves.
ZUN_METADATA_DEFINE(TeamData::TeamMenu, "TeamData::TeamMenu")
{
    c.Member("Texts", &TeamData::TeamMenu::m_Texts).NotSaved();
    c.Member("TextureSet", &TeamData::TeamMenu::m_szTextureSet).NotSaved();
}

ZUN_METADATA_DEFINE(TeamData::Livery, "TeamData::Livery")
{
    c.Member("GFXLivery", &TeamData::Livery::m_oGFXLivery).NotSaved();
    c.Member("Icon", &TeamData::Livery::m_szIcon).NotSaved();
}

ZUN_METADATA_DEFINE(TeamData, "TeamData")
{
    c.Member("MenuData", &TeamData::m_MenuData);
    c.Member("Hash", &TeamData::m_oHash);
    c.Member("XLastId", &TeamData::m_iXLastId);
    c.Member("TeamId", &TeamData::m_iTeamId);
}

} // namespace GameData
