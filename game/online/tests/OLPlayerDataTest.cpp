// An online player's record copied whole between the session and the menus: every member
// from the name on travels, and two entries swap through a temporary copy.
#include "game/gamedata/online/OLPlayerData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ol_player_data_test {

using GameData::OLPlayerData;

// Builds a record whose values derive from the arguments, so two records made from different
// arguments can be told apart: id 0x11 gives participant type 0x1100, and cups 5 gives rank level
// 6 and rank 7.
OLPlayerData Filled(uint64_t id, const char16_t* name, uint8_t shade, int32_t cups)
{
    OLPlayerData p;
    p.SetName(name);
    p.m_uiPlayerId = id;
    p.m_uiParticipantType = id << 8;
    p.m_bIsLocal = true;
    p.m_bFlag2 = true;
    p.m_bFlag3 = false;
    p.m_iListIndex = 3;
    // Made-up addresses, 0x1011 and 0x2011 for id 0x11. They may be compared but must not be
    // dereferenced, since no pilot or vehicle lives there.
    p.m_pDriver = reinterpret_cast<const DB::IPilot*>(uintptr_t(0x1000) + id);
    p.m_pCar = reinterpret_cast<const DB::Vehicle*>(uintptr_t(0x2000) + id);
    p.m_aColour[0] = shade;
    p.m_aColour[3] = uint8_t(shade + 1);
    p.m_iCups = cups;
    p.m_iRankLevel = cups + 1;
    p.m_iRank = cups + 2;
    p.m_bDisconnected = true;
    return p;
}

// Compares member by member with EXPECT, so one mismatch does not hide the others. A member added
// to the record has to be set in Filled and compared here, or its copying goes untested.
void ExpectSame(const OLPlayerData& a, const OLPlayerData& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.m_uiPlayerId, b.m_uiPlayerId);
    EXPECT_EQ(a.m_uiParticipantType, b.m_uiParticipantType);
    EXPECT_EQ(a.m_bIsLocal, b.m_bIsLocal);
    EXPECT_EQ(a.m_bFlag2, b.m_bFlag2);
    EXPECT_EQ(a.m_bFlag3, b.m_bFlag3);
    EXPECT_EQ(a.m_iListIndex, b.m_iListIndex);
    EXPECT_EQ(a.m_pDriver, b.m_pDriver);
    EXPECT_EQ(a.m_pCar, b.m_pCar);
    EXPECT_EQ(0, std::memcmp(a.m_aColour, b.m_aColour, sizeof a.m_aColour));
    EXPECT_EQ(a.m_iCups, b.m_iCups);
    EXPECT_EQ(a.m_iRankLevel, b.m_iRankLevel);
    EXPECT_EQ(a.m_iRank, b.m_iRank);
    EXPECT_EQ(a.m_bDisconnected, b.m_bDisconnected);
}

TEST(OLPlayerData, AnAssignmentCopiesEveryMemberAndTwoEntriesSwapThroughATemporary)
{
    const OLPlayerData first = Filled(0x11, u"Driver One", 40, 5);
    const OLPlayerData second = Filled(0x22, u"Second", 90, 9);
    // This is copy construction, while b below goes through the assignment operator, so both ways
    // of copying are exercised.
    OLPlayerData a = first;
    OLPlayerData b;
    OLPlayerData& result = (b = second);
    EXPECT_EQ(&result, &b);
    ExpectSame(b, second);

    // Has to be taken before a is overwritten, as it then holds the sole copy of a's values for b.
    const OLPlayerData temporary = a;
    a = b;
    b = temporary;
    ExpectSame(a, second);
    ExpectSame(b, first);
    // A shorter name leaves nothing of the longer one behind.
    a = first;
    a = second;
    EXPECT_EQ(a.GetName(), std::u16string_view(u"Second"));
}

} // namespace ol_player_data_test
