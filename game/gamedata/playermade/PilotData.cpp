// The reflected form of a player-made driver's data.
#include "game/gamedata/playermade/PilotData.h"

namespace GameData {

// Binds text names to the fields of a driver's data and of its two nested structures, so generic
// code can reach them without knowing their layout. The outer class takes in each nested structure
// as a single member, and a NotSaved() mark covers just the member it is chained to.
ZUN_METADATA_DEFINE(PilotData::MenuInformation, "PilotData::MenuInformation")
{
    using M = PilotData::MenuInformation;
    c.Member("ShortName", &M::m_ShortName).NotSaved();
    c.Member("CompleteName", &M::m_CompleteName).NotSaved();
    c.Member("TextureSet", &M::m_szTextureSet);
    c.Member("Picture", &M::m_szPicture);
    c.Member("CarIcon", &M::m_szCarIcon);
    c.Member("Trivia", &M::m_Trivia);
    c.Member("Nationality", &M::m_oNationality);
    c.Member("Number", &M::m_iNumber);
}

ZUN_METADATA_DEFINE(PilotData::CoPilotInformation, "PilotData::CoPilotInformation")
{
    using C = PilotData::CoPilotInformation;
    c.Member("ShortName", &C::m_ShortName).NotSaved();
    c.Member("CompleteName", &C::m_CompleteName).NotSaved();
    c.Member("Nationality", &C::m_oNationality);
    c.Member("IsMan", &C::m_bIsMan);
}

ZUN_METADATA_DEFINE(PilotData, "PilotData")
{
    c.Member("MenuInformation", &PilotData::m_MenuInformation);
    // The co-driver's IsMan lies inside this member; the driver's own m_bIsMan gets no entry in
    // this class.
    c.Member("CoPilotInformation", &PilotData::m_CoPilotInformation);
    c.Member("Hash", &PilotData::m_oHash);
    c.Member("Team", &PilotData::m_oTeam);
    c.Member("XLastId", &PilotData::m_iXLastId);
}

} // namespace GameData
