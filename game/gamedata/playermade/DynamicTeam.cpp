// The player's team.
#include "game/gamedata/playermade/DynamicTeam.h"

#include "game/gamedata/playermade/FixedText.h"

namespace GameData {

ZUN_METADATA_DEFINE(DynamicTeam, "GameData::DynamicTeam")
{
    c.Member("TeamInfo", &DynamicTeam::m_TeamInfo);
    c.Member("TeamName", &DynamicTeam::m_szTeamName);
}

DynamicTeam::DynamicTeam()
{
    SetName(u"Custom Team");
    // The career's team logos are not part of the game's data yet: the logo stays empty
    // until the player picks one.
}

void DynamicTeam::SetName(std::u16string_view name)
{
    CopyFixedText(m_szTeamName, name);
    RefreshText();
}

void DynamicTeam::RefreshText() { m_TeamInfo.m_MenuData.m_Texts.SetText(FixedTextView(m_szTeamName)); }

} // namespace GameData
