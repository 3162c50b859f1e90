// Marking an online player's car.
#include "game/gamedata/containers/OLVehicleCustomInfo.h"

#include <algorithm>
#include <iterator>

#include "libs/gamelib/VehicleCfg.h"

namespace GameData {

// Copies an online player's identity, colour, cup decal, labels and stage side into a car
// configuration. It writes straight into the configuration it is given and does nothing for null.
void OLVehicleCustomInfo::Apply(CVehicleCfg* vehicleConfig)
{
    if (!vehicleConfig) return;
    OnlinePlayerBlock& block = vehicleConfig->m_OnlinePlayer;
    std::copy(std::begin(m_Player.m_szName), std::end(m_Player.m_szName), block.m_szName);
    block.m_uiPlayerId = m_Player.m_uiPlayerId;
    block.m_uiParticipantType = m_Player.m_uiParticipantType;
    block.m_bIsLocal = m_Player.m_bIsLocal;
    block.m_bFlag2 = m_Player.m_bFlag2;
    block.m_iListIndex = m_Player.m_iListIndex;
    block.m_bFlag3 = m_Player.m_bFlag3;
    m_Player.WriteColour(block);

    // The cup decal the player has earned; none for other counts.
    static const char16_t* const kCups[] = {u"1cup", u"2cups", u"3cups"};
    // Two cups pick kCups[1], "2cups"; zero or four add no text and stay clear of the table's
    // ends.
    if (m_Player.m_iCups >= 1 && m_Player.m_iCups <= 3)
        vehicleConfig->AddCustomText(ZUN::CObjectId("mprank"), kCups[m_Player.m_iCups - 1]);

    vehicleConfig->m_wsSecondDisplayText = std::u16string(m_Player.GetName());
    const std::string rank = std::to_string(m_Player.m_iRank);
    // With the prefix "Level" and rank 7 this gives "Level 7"; without a prefix the space stays,
    // giving " 7". Digits are ASCII, so widening them one by one is enough.
    vehicleConfig->m_wsLevelLabel =
        (m_pLevelPrefix ? *m_pLevelPrefix : std::u16string()) + u" " + std::u16string(rank.begin(), rank.end());
    vehicleConfig->m_iSide = m_iSide1;
    vehicleConfig->m_iDisplaySide = m_iSide2;
}

} // namespace GameData
