// Online race results: players join under their online id with their driver as game
// object and their data copied into the record; the first dropped-out player is found
// from the leader down.
#include <gtest/gtest.h>

#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/db/Pilot.h"

using GameData::EventResult;
using GameData::OLPlayerData;
using GameData::OLSingleStageItemResult;
using ::ParticipantId;

namespace {

// Builds online players and follows them through an EventResult: the pool is created for online
// records first, then AddParticipantResult lists each player under his id and copies his data.
// Records are then reached by index, through a cast that holds only for pools made by
// CreateOLSingleStageItems. The tests cover refused joins, the search for a disconnected player,
// and what copying, clearing and resetting do to a single record.
OLPlayerData Player(uint64_t id, const char16_t* name, const DB::IPilot* driver = nullptr)
{
    OLPlayerData p;
    p.m_uiPlayerId = id;
    p.SetName(name);
    p.m_pDriver = driver;
    return p;
}

OLSingleStageItemResult* OnlineRecord(const EventResult& r, uint32_t i)
{
    return static_cast<OLSingleStageItemResult*>(r.GetResult(i));
}

} // namespace

TEST(OLPlayerData, StartsWhiteWithoutRecordsAndNamesAreCut)
{
    OLPlayerData p;
    for (uint8_t c : p.m_aColour) EXPECT_EQ(c, 255);
    EXPECT_EQ(p.m_pDriver, nullptr);
    EXPECT_EQ(p.m_pCar, nullptr);
    EXPECT_EQ(p.m_iCups, 0);
    EXPECT_FALSE(p.m_bDisconnected);
    EXPECT_EQ(p.GetDriverId(), ZUN::CObjectId());

    // 40 characters are cut to 31. With the terminator the name fills 32.
    p.SetName(u"0123456789012345678901234567890123456789");
    EXPECT_EQ(p.GetName().size(), 31u) << "the name keeps room for its terminator";
    // A null name is accepted and empties the old one.
    p.SetName(nullptr);
    EXPECT_TRUE(p.GetName().empty());
}

TEST(OnlineResults, PlayersJoinUnderTheirOnlineIdWithTheirDriverAndData)
{
    DB::Pilot driver;
    driver.m_oId = ZUN::CObjectId("OL_DRIVER");
    EventResult r;
    ASSERT_TRUE(r.CreateOLSingleStageItems(16));
    EXPECT_EQ(r.GetItemClassId(), GameData::kOLSingleStageItemResultType.GetId());
    EXPECT_EQ(r.GetCacheCount(), 16u);

    // The id uses more than 32 bits, so finding it again shows that it is not shortened on the
    // way.
    OLPlayerData first = Player(0xAABBCCDD00112233ull, u"Ala", &driver);
    first.m_aColour[1] = 7;
    first.m_iRank = 12;
    ASSERT_TRUE(r.AddParticipantResult(first));
    ASSERT_TRUE(r.AddParticipantResult(Player(42, u"Bo")));
    ASSERT_EQ(r.GetCount(), 2u);

    EXPECT_EQ(r.FindResultIndex(ParticipantId::ConstructFromGuid(0xAABBCCDD00112233ull)), 0);
    EXPECT_EQ(r.GetResult(0)->GetGameObjHash(), ZUN::CObjectId("OL_DRIVER"));
    EXPECT_EQ(r.GetResult(1)->GetGameObjHash(), ZUN::CObjectId()) << "no driver, the empty id";
    const OLPlayerData& copied = OnlineRecord(r, 0)->GetPlayer();
    EXPECT_EQ(copied.GetName(), u"Ala");
    EXPECT_EQ(copied.m_aColour[1], 7);
    EXPECT_EQ(copied.m_iRank, 12);
    // The driver is copied as a pointer, not as a record of its own, so the driver must outlive
    // the results.
    EXPECT_EQ(copied.m_pDriver, &driver);
    EXPECT_EQ(OnlineRecord(r, 1)->GetPlayer().GetName(), u"Bo");
}

TEST(OnlineResults, PlayerIsRefusedTwiceWhenThePoolIsFullOrTheResultIsNotOnline)
{
    EventResult r;
    ASSERT_TRUE(r.CreateOLSingleStageItems(1));
    ASSERT_TRUE(r.AddParticipantResult(Player(1, u"A")));
    // Same id with another name: a join that updated the listed record instead of refusing would
    // leave "Changed" behind.
    OLPlayerData again = Player(1, u"Changed");
    EXPECT_FALSE(r.AddParticipantResult(again)) << "already listed";
    EXPECT_EQ(OnlineRecord(r, 0)->GetPlayer().GetName(), u"A") << "his data stays";
    EXPECT_FALSE(r.AddParticipantResult(Player(2, u"B"))) << "the pool is full";

    // This pool has room for two but holds championship records, which have no player data. So the
    // join is refused, and the search returns null instead of reading them as online records.
    EventResult champ;
    ASSERT_TRUE(champ.CreateChampItems(2));
    EXPECT_FALSE(champ.AddParticipantResult(Player(3, u"C")));
    EXPECT_EQ(champ.GetCount(), 0u);
    EXPECT_EQ(champ.FindFirstDisconnected(), nullptr);
}

TEST(OnlineResults, FirstDisconnectedIsFoundFromTheLeaderDown)
{
    EventResult r;
    ASSERT_TRUE(r.CreateOLSingleStageItems(4));
    for (uint64_t id = 1; id <= 4; ++id) ASSERT_TRUE(r.AddParticipantResult(Player(id, u"P")));
    EXPECT_EQ(r.FindFirstDisconnected(), nullptr);

    // The lower place is marked first, so finding index 1 shows that place decides and not the
    // order in which players dropped out.
    OnlineRecord(r, 3)->GetPlayer().m_bDisconnected = true;
    OnlineRecord(r, 1)->GetPlayer().m_bDisconnected = true;
    EXPECT_EQ(r.FindFirstDisconnected(), OnlineRecord(r, 1));
    // The last to join moves to the front. Places 0 and 1 are now both disconnected, and the
    // search must stop at 0.
    r.SwapResults(0, 3);
    EXPECT_EQ(r.FindFirstDisconnected(), OnlineRecord(r, 0)) << "the ranking decides, not the joining order";
}

TEST(OLSingleStageItemResult, CopiesOnlyItsOwnClassAndKeepsItsValuesOnClear)
{
    EventResult r;
    ASSERT_TRUE(r.CreateOLSingleStageItems(2));
    ASSERT_TRUE(r.AddParticipantResult(Player(5, u"E")));
    OLSingleStageItemResult* item = OnlineRecord(r, 0);
    item->GetLapResults().SetTotalLapTime(80.0f);
    item->SetDistanceRun(1234.0f);
    item->SetFinished(true);
    EXPECT_TRUE(item->HasFinished());
    // HasFinished needs the finished flag and no distance left, so 3 m are enough to turn it false
    // while the flag stays set.
    item->GetLapResults().SetDistanceToEnd(3.0f);
    EXPECT_FALSE(item->HasFinished()) << "still short of the end";

    OLSingleStageItemResult copy;
    ASSERT_TRUE(copy.CopyFrom(*item));
    EXPECT_EQ(copy.GetDistanceRun(), 1234.0f);
    EXPECT_EQ(copy.GetPlayer().GetName(), u"E");
    EXPECT_TRUE(copy.GetParticipant().IsEqual(ParticipantId::ConstructFromGuid(5)));

    GameData::ChampItemResults champ;
    // A record of another class is refused before anything is copied, so the earlier distance
    // remains.
    EXPECT_FALSE(copy.CopyFrom(champ));
    EXPECT_EQ(copy.GetDistanceRun(), 1234.0f);

    // Clear leaves the lap time in place. Reset is the call that also gives up the participant, so
    // a record to be used for someone else needs Reset.
    copy.Clear();
    EXPECT_EQ(copy.GetLapResults().GetTotalLapTime(), 80.0f);
    copy.Reset();
    EXPECT_TRUE(copy.GetParticipant().IsEqual(ParticipantId()));
}
