// The malus of unfinished online races and the records it reads.
#include <gtest/gtest.h>

#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineRanks.h"
#include "libs/onlinelib/OLMalusExperience.h"
#include "libs/onlinelib/UnfinishedRaceRecords.h"

namespace experience_malus_test {

using ONLINE::OLMalusExperience;
using ONLINE::UnfinishedRaceRecords;

// The arguments -50 and -10 are the full and the minimum loss per race, and the last one is the
// player's points. The result is zero or negative and can be added to the points as it is.
TEST(MalusTest, TheLossGrowsWithTheRacesButKeepsThePlayerNearZero)
{
    // Three races at 120 points would cost 150, which the points do not cover, so the loss is 100.
    // With no points at all, two races still cost the minimum of 10 each.
    struct Case {
        int32_t races, points, expected;
    } cases[] = {
        {1, 5, -10},    {1, 35, -30},    {1, 120, -50},  {4, 120, -100}, {4, 1000, -200},
        {7, 1000, -200}, // a count above four costs as four
        {1, -300, -10}, // a player below zero loses the minimum per race
        {2, 0, -20},    {3, 10, -10}, {3, 120, -100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OLMalusExperience::ComputeMalus(c.races, -50, -10, c.points), c.expected)
            << c.races << " races at " << c.points << " points";
    // Values that are not losses give nothing; zero divisors do not fault.
    EXPECT_EQ(OLMalusExperience::ComputeMalus(1, 50, 10, 100), 0);
    EXPECT_EQ(OLMalusExperience::ComputeMalus(2, 0, 0, 100), 0);
}

// One object is carried through all the steps, so the indexes used near the end depend on the
// order in which the records were made.
TEST(UnfinishedRaceRecordsTest, RecordsCountPerCategoryAndKindWithinTheirLimits)
{
    UnfinishedRaceRecords records;
    for (int i = 0; i < 12; ++i) records.CountUp(7, false, false);
    ASSERT_EQ(records.GetRecordCount(), 1u);
    EXPECT_EQ(records.GetRecord(0).m_uiCount, 10) << "a count never goes above 10";
    records.CountUp(7, true, false);
    records.CountUp(7, false, true);
    EXPECT_EQ(records.GetRecordCount(), 3u);
    // Only seven of these ten categories find a place beside the three records already there.
    for (uint64_t category = 100; category < 110; ++category) records.CountUp(category, false, false);
    EXPECT_EQ(records.GetRecordCount(), 10u) << "an eleventh record is not made";
    records.CountDown(7, true, false);
    EXPECT_EQ(records.GetRecordCount(), 9u);
    // Index 1 belonged to the removed record, and the one for the third flag combination has taken
    // its place. An index is therefore not valid across a CountDown.
    EXPECT_EQ(records.GetRecord(1).m_uiSuperSpecialStage, 1) << "the records after it move up";
    records.CountDown(7, false, false);
    EXPECT_EQ(records.GetRecord(0).m_uiCount, 9);
    records.CountDown(55, false, false);
    EXPECT_EQ(records.GetRecordCount(), 9u);
    records.Clear();
    EXPECT_EQ(records.GetRecordCount(), 0u);
}

// Overrides just what the malus needs: ranks, points, records and the category lookup. The
// namespace keeps it apart from the larger class of the same name in ExperienceGainsTest.cpp;
// sharing one namespace would give a program two different definitions of one class.
class Owner : public ONLINE::OLExperienceOwner {
public:
    const DB::OnlineRanks* GetOnlineRanks() const override { return &m_ranks; }
    int32_t GetOverallPoints() const override { return m_iPoints; }
    const UnfinishedRaceRecords* GetUnfinishedRaceRecords() const override { return &m_records; }
    const DB::Category* FindCategory(uint64_t id) const override
    {
        // The pointer is made from the address of an int and is good for comparing only.
        return id == 7 ? reinterpret_cast<const DB::Category*>(&m_categoryTag) : nullptr;
    }
    DB::OnlineRanks m_ranks;
    int32_t m_iPoints = 120;
    UnfinishedRaceRecords m_records;
    int m_categoryTag = 0;
};

TEST(MalusTest, EveryCountedRecordGivesOneEntryWhileTheRecordsAreActive)
{
    Owner owner;
    owner.m_ranks.m_iDisconnectionNegativePoints = -50;
    owner.m_ranks.m_iDisconnectionNegativeMinPoints = -10;
    // Seven races on one record and one race on another category give two entries, one per record
    // and not one per race.
    for (int i = 0; i < 7; ++i) owner.m_records.CountUp(7, false, true);
    owner.m_records.CountUp(8, true, false);
    OLMalusExperience malus;
    malus.SetOwner(&owner);
    DB::ExperienceGainList list;
    malus.Apply(list);
    EXPECT_EQ(list.GetCount(), 0u) << "inactive records cost nothing";
    owner.m_records.SetActive(true);
    malus.Apply(list);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetGain(0).m_iPoints, -100) << "seven races count as four";
    EXPECT_TRUE(list.GetGain(0).m_bSuperSpecialStage);
    EXPECT_EQ(list.GetGain(0).m_pCategory, owner.FindCategory(7));
    EXPECT_TRUE(list.GetGain(0).m_oTitle.HasId(ZUN::CObjectId("OL_EXPERIENCE_NOT_FINISHED")));
    EXPECT_EQ(list.GetGain(0).m_oDetail.GetLiteralText(), u"4");
    EXPECT_EQ(list.GetGain(1).m_iPoints, -50);
    EXPECT_FALSE(list.GetGain(1).m_bSuperSpecialStage);
    EXPECT_EQ(list.GetGain(1).m_pCategory, nullptr);
    // Both entries are worked out from the full 120 points, so their sum may be greater than what
    // the player has.
    EXPECT_EQ(list.GetTotalPoints(false), -150);
}

} // namespace experience_malus_test
