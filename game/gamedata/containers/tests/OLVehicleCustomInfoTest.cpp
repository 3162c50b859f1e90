// An online player's data copied onto his car: the online block and colour, the cup decal,
// the name and level label, and the sides.
#include "game/gamedata/containers/OLVehicleCustomInfo.h"

#include <gtest/gtest.h>

#include "libs/gamelib/VehicleCfg.h"

namespace ol_vehicle_custom_info_test {

GameData::OLPlayerData RankedPlayer()
{
    GameData::OLPlayerData p;
    p.SetName(u"Kaisa");
    // The id fills all eight bytes, so a copy through a 32-bit value would keep only 0x55667788
    // and fail the comparison.
    p.m_uiPlayerId = 0x1122334455667788ull;
    p.m_uiParticipantType = 3;
    p.m_bIsLocal = true;
    p.m_bFlag2 = true;
    p.m_bFlag3 = true;
    p.m_iListIndex = 5;
    p.m_aColour[0] = 10;
    p.m_aColour[1] = 20;
    p.m_aColour[2] = 30;
    p.m_aColour[3] = 40;
    p.m_iRank = 12;
    return p;
}

} // namespace ol_vehicle_custom_info_test

using ol_vehicle_custom_info_test::RankedPlayer;

TEST(OLVehicleCustomInfo, CopiesThePlayerOntoTheCar)
{
    const std::u16string prefix = u"Level";
    // The last two arguments come back from the car as its side, 1, and its display side, -1. They
    // differ so that a swap of the two shows.
    GameData::OLVehicleCustomInfo info(RankedPlayer(), &prefix, 1, -1);
    CVehicleCfg car;
    info.Apply(&car);
    const OnlinePlayerBlock& b = car.m_OnlinePlayer;
    EXPECT_EQ(std::u16string(b.m_szName), u"Kaisa");
    EXPECT_EQ(b.m_uiPlayerId, 0x1122334455667788ull);
    EXPECT_EQ(b.m_uiParticipantType, 3u);
    EXPECT_TRUE(b.m_bIsLocal);
    EXPECT_TRUE(b.m_bFlag2);
    EXPECT_TRUE(b.m_bFlag3);
    EXPECT_EQ(b.m_iListIndex, 5);
    EXPECT_EQ(std::vector<uint8_t>(b.m_aColour, b.m_aColour + 4), (std::vector<uint8_t>{10, 20, 30, 40}));
    EXPECT_EQ(car.m_wsSecondDisplayText, u"Kaisa");
    EXPECT_EQ(car.m_wsLevelLabel, u"Level 12");
    EXPECT_EQ(car.m_iSide, 1);
    EXPECT_EQ(car.m_iDisplaySide, -1);

    // The colour reads back from the car, and the block travels with copies of the car.
    GameData::OLPlayerData other;
    // Here the colour goes the other way, from the car's block into a player record. The fourth
    // byte, 40, shows that the copy reaches the end of the array.
    other.ReadColour(car.m_OnlinePlayer);
    EXPECT_EQ(other.m_aColour[3], 40);
    const CVehicleCfg copy = car;
    EXPECT_EQ(copy.m_OnlinePlayer.m_uiPlayerId, 0x1122334455667788ull);
    EXPECT_EQ(copy.m_wsLevelLabel, u"Level 12");
}

TEST(OLVehicleCustomInfo, CupsOneToThreeChooseTheDecalOthersLeaveItUnset)
{
    // A null decal means that no text may be stored under the key. The counts 0 and 4 sit just
    // outside the range 1 to 3, and -1 covers a negative one.
    struct Case {
        int32_t cups;
        const char16_t* decal;
    } cases[] = {{0, nullptr}, {1, u"1cup"}, {2, u"2cups"}, {3, u"3cups"}, {4, nullptr}, {-1, nullptr}};
    const ZUN::CObjectId key("mprank");
    for (const Case& c : cases) {
        GameData::OLPlayerData p = RankedPlayer();
        p.m_iCups = c.cups;
        GameData::OLVehicleCustomInfo info(p, nullptr, 0, 0);
        // A new car in each pass, so that a decal set by an earlier case cannot be found in a
        // later one.
        CVehicleCfg car;
        info.Apply(&car);
        // The lookup gives a pointer, null when the car has no text under the key, which keeps
        // "unset" apart from an empty text.
        const std::u16string* decal = car.FindCustomText(key);
        if (c.decal) {
            ASSERT_NE(decal, nullptr) << c.cups;
            EXPECT_EQ(*decal, c.decal) << c.cups;
        } else {
            EXPECT_EQ(decal, nullptr) << c.cups;
        }
        EXPECT_EQ(car.m_wsLevelLabel, u" 12") << "no prefix: the blank and the rank";
    }
}
