// The race-end statistics write: the local player's values with their limits, the game
// status, and the game table's match values and length keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/db/ExperienceGain.h"
#include "libs/network/service/GS_Stats.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/onlinelib/RankWriteStatsHelper.h"
#include "libs/onlinelib/tests/ShippedRulesetFixture.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace rank_write_stats_test {

using ONLINE::RaceResultEntry;
using ONLINE::RankWriteStatsHelper;

// Adds a lookup by key name to the ruleset the base fixture loads, so the tests can name values as
// the description does.
class RankWriteTest : public ShippedRulesetFixture {
protected:
    // The value written under a key name for a player; nullptr when none.
    const NET::CWriteStatField* Find(const NET::StatsWriteRequest& request, const char* key, uint64_t player) const
    {
        // A key the ruleset does not know has id 0. That is reported here, since a misspelled name
        // would otherwise pass wherever a test expects no value.
        const int32_t id = m_ruleset.GetKeyId(key);
        EXPECT_NE(id, 0) << key;
        for (const NET::CWriteStatField& v : request.GetValues())
            if (v.GetFieldId() == id && v.GetPlayerId() == player) return &v;
        return nullptr;
    }
};

// Three participants: 11 finishes ahead, the local player 22 finishes second, and 33 has no
// finish. The flag only decides whether 33 counts as disconnected.
std::vector<RaceResultEntry> Results(bool disconnectedOther)
{
    std::vector<RaceResultEntry> rows(3);
    rows[0].m_uiPlayerId = 11;
    rows[0].m_bFinished = rows[0].m_bHasTime = true;
    rows[1].m_uiPlayerId = 22;
    rows[1].m_sName = u"Local";
    rows[1].m_bLocal = rows[1].m_bFinished = rows[1].m_bHasTime = true;
    rows[2].m_uiPlayerId = 33;
    rows[2].m_bDisconnected = disconnectedOther;
    return rows;
}

// Values above their limits are treated in two ways. The race time is cut from 4000 to 3600 and
// the respawns from 25 to 20, while 30001 of distance and 11 green sectors are left out
// altogether.
TEST_F(RankWriteTest, TheLocalPlayersValuesAreWrittenWithinTheirLimits)
{
    ONLINE::RaceStatistics stats;
    stats.m_fRaceTime = 4000.0f;
    stats.m_fDistance = 30001.0f;
    stats.m_uiRespawns = 25;
    stats.m_uiGreenSectors = 11;
    stats.m_fHighestJump = 12.345f;
    DB::ExperienceGainList gains;
    DB::ExperienceGain gain;
    gain.m_iPoints = 40;
    gains.Add(gain);
    RankWriteStatsHelper writer("SAFARI", "RALLY_SAMPLE_SS_SAMPLE", false, 101);
    // Gathering comes before building: the request is made from what this call stored in the
    // writer.
    writer.GatherRaceResults(Results(false), stats, gains, true, false);
    NET::StatsWriteRequest request;
    writer.BuildWriteRequest(request);
    ASSERT_EQ(request.GetPlayers().size(), 1u);
    EXPECT_EQ(request.GetPlayers()[0].m_uiPlayerId, 22u);
    EXPECT_EQ(request.GetPlayers()[0].m_iKind, 2) << "a finisher behind the winner";
    EXPECT_EQ(writer.GetGameStatus(), 0);
    struct Case {
        const char* key;
        int32_t value; // 0: not written
    } cases[] = {
        {"KEY_POINTS_ALL", 40},        {"KEY_RACING_TIME_ALL", 3600}, {"KEY_RACING_TIME_SAFARI", 3600},
        {"KEY_DISTANCE_ALL", 0},       {"KEY_USED_RESPAWNS_ALL", 20}, {"KEY_GREEN_SECTORS_ALL", 0},
        {"KEY_HIGHEST_JUMP_ALL", 1234}, {"KEY_STAGES_RACED_ALL", 1},  {"KEY_STAGES_WON_ALL", 0},
        {"KEY_MODE_ONLINE_SINGLE_STAGE", 1}, {"KEY_TRACK_RALLY_SAMPLE_SS_SAMPLE", 1}, {"KEY_SSS_POINTS_ALL", 0},
    };
    for (const Case& c : cases) {
        const NET::CWriteStatField* v = Find(request, c.key, 22);
        // A zero statistic is not written as 0 but left out, so the field has to be missing.
        if (c.value == 0) {
            EXPECT_EQ(v, nullptr) << c.key;
        } else {
            ASSERT_NE(v, nullptr) << c.key;
            EXPECT_EQ(v->GetInt32(), c.value) << c.key;
            EXPECT_EQ(v->GetWriteFieldId(), m_ruleset.GetPlayerTableId()) << c.key;
        }
    }
    // Nobody else's values are written.
    for (const NET::CWriteStatField& v : request.GetValues()) EXPECT_TRUE(v.GetPlayerId() == 22 || v.GetPlayerId() == 0);
    // The game table counts the match.
    const NET::CWriteStatField* games = Find(request, "KEY_G_GAMES_PLAYED", 0);
    // Values of the match itself are stored under player 0 and in the game table, not the player
    // table.
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(games->GetWriteFieldId(), m_ruleset.GetGameTableId());
    EXPECT_NE(Find(request, "KEY_G_CATEGORY_SAFARI", 0), nullptr);
    // RALLY stands twice because the key is the prefix KEY_G_RALLY_ followed by the stage's name,
    // which begins with RALLY itself.
    EXPECT_NE(Find(request, "KEY_G_RALLY_RALLY_SAMPLE_SS_SAMPLE", 0), nullptr);
}

TEST_F(RankWriteTest, ADisconnectedParticipantMakesTheGameStatusOne)
{
    RankWriteStatsHelper writer(nullptr, "RALLY_SAMPLE_SS_SAMPLE", false, 101);
    DB::ExperienceGainList gains;
    writer.GatherRaceResults(Results(true), {}, gains, true, false);
    EXPECT_EQ(writer.GetGameStatus(), 1);
    std::vector<RaceResultEntry> rows = Results(true);
    rows[2].m_bExcluded = true;
    // The same writer goes from status 1 to 0, so each gathering works the status out afresh and
    // nothing sticks from the one before.
    writer.GatherRaceResults(rows, {}, gains, true, false);
    EXPECT_EQ(writer.GetGameStatus(), 0) << "an excluded participant is not looked at";
}

TEST_F(RankWriteTest, RalliesAndChampionshipsWriteTheirLengthKeys)
{
    struct Case {
        int32_t mode, count;
        const char* key;
    } cases[] = {{102, 7, "KEY_G_RALLY_LENGTH_1"},         {102, 2, "KEY_G_RALLY_LENGTH_2"},
                 {102, 6, "KEY_G_RALLY_LENGTH_6"},         {103, 12, "KEY_G_CHAMPIONSHIP_LENGTH_13"},
                 {103, 3, "KEY_G_CHAMPIONSHIP_LENGTH_3"},  {103, 1, "KEY_G_CHAMPIONSHIP_LENGTH_1"},
                 {103, 14, "KEY_G_CHAMPIONSHIP_LENGTH_1"}, {101, 5, ""}};
    for (const Case& c : cases) EXPECT_STREQ(RankWriteStatsHelper::GetLengthKeyName(c.mode, c.count), c.key) << c.mode << "/" << c.count;

    ONLINE::MatchAttributes attributes;
    // Seven stages give KEY_G_RALLY_LENGTH_1. The check at the end shows that the count is not cut
    // down to 6 instead.
    attributes.m_iStageCount = 7;
    attributes.m_iPolicy = 1;
    RankWriteStatsHelper writer(nullptr, "RALLY_SAMPLE_SS_SAMPLE", false, 102);
    // The writer is given a pointer, so the attributes are declared before it and outlive it.
    writer.SetMatchAttributes(&attributes);
    DB::ExperienceGainList gains;
    writer.GatherRaceResults(Results(false), {}, gains, true, false);
    NET::StatsWriteRequest request;
    writer.BuildWriteRequest(request);
    EXPECT_NE(Find(request, "KEY_G_RALLY_LENGTH_1", 0), nullptr);
    EXPECT_NE(Find(request, "KEY_G_SINGLE_RALLY", 0), nullptr);
    // Policy 1 is written as voting. The attributes set no password, and that is written as a key
    // of its own instead of being left out.
    EXPECT_NE(Find(request, "KEY_G_SEL_POLICY_VOTING", 0), nullptr);
    EXPECT_NE(Find(request, "KEY_G_PASSWORD_NO", 0), nullptr);
    EXPECT_EQ(Find(request, "KEY_G_RALLY_LENGTH_6", 0), nullptr);
}

TEST_F(RankWriteTest, EachStatisticGoesUnderItsCategoryAndUnderAllAndAKeyNobodyKnowsNamesNoField)
{
    // Each entry is a name, a value and a flag; the flag keeps the statistic to the ALL field even
    // when a category is given.
    const std::vector<RankWriteStatsHelper::Statistic> statistics = {
        {"RACING_TIME", 100, false},
        {"GREEN_SECTORS", 3, true}, // global only
        {"NO_SUCH_STAT", 9, false}, // the tables know no key of that name
        {"DISTANCE", 0, false},     // nothing to write
    };
    NET::StatsWriteRequest request;
    RankWriteStatsHelper::WriteStatFields(request, statistics, 22, "SAFARI");
    struct Case {
        const char* key;
        int32_t value; // 0: not written
    } cases[] = {
        {"KEY_RACING_TIME_SAFARI", 100}, {"KEY_RACING_TIME_ALL", 100}, {"KEY_GREEN_SECTORS_ALL", 3},
        {"KEY_GREEN_SECTORS_SAFARI", 0}, {"KEY_DISTANCE_SAFARI", 0},   {"KEY_DISTANCE_ALL", 0},
    };
    for (const Case& c : cases) {
        const NET::CWriteStatField* v = Find(request, c.key, 22);
        if (c.value == 0) {
            EXPECT_EQ(v, nullptr) << c.key;
        } else {
            ASSERT_NE(v, nullptr) << c.key;
            EXPECT_EQ(v->GetInt32(), c.value) << c.key;
        }
    }
    // Two fields for the racing time and one for the green sectors. The unknown name and the zero
    // distance add nothing.
    EXPECT_EQ(request.GetValues().size(), 3u);
    for (const NET::CWriteStatField& v : request.GetValues()) EXPECT_NE(v.GetFieldId(), 0) << "no field under key 0";

    // Without a category only the all-categories fields are named.
    NET::StatsWriteRequest global;
    RankWriteStatsHelper::WriteStatFields(global, {{"RACING_TIME", 5, false}}, 22, nullptr);
    // Two values are still written without a category, both under the ALL key, because the
    // category's field resolves to that key as well.
    ASSERT_EQ(global.GetValues().size(), 2u) << "the key of no category is the all-categories one";
    for (const NET::CWriteStatField& v : global.GetValues()) EXPECT_EQ(v.GetFieldId(), m_ruleset.GetKeyId("KEY_RACING_TIME_ALL"));
}

} // namespace rank_write_stats_test
