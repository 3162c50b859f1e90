// The order the session helpers list the players in: by standing value, by the short
// statistics' "OverallPoints", by championship points or total time, shuffled for a super
// special stage event; and the stage drawn for a rally.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "game/gamedata/online/PlayerGameData.h"
#include "game/gamedata/tests/OnlineTestSupport.h"
#include "game/online/session/CHSessionHelper.h"
#include "game/online/session/QRSessionHelper.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"

using namespace ONLINE;
using GameData::OLChampionship;

namespace {

using Order = std::vector<uint64_t>;

// The shipped points tables, and the shipped match description for the sessions.
class PlayerOrder : public onlinetest::ShippedDatabase {
protected:
    // The options are saved before they are changed so that TearDown can put them back. The base
    // set-up runs first and the base tear-down last, so the database stands for the whole test.
    void SetUp() override
    {
        onlinetest::ShippedDatabase::SetUp();
        m_savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        VariantXmlReader::GetInstance().Clear();
    }
    void TearDown() override
    {
        VariantXmlReader::GetInstance().Clear();
        GetXmlManager()->SetOptions(m_savedOptions);
        onlinetest::ShippedDatabase::TearDown();
    }

    // Game data for the player with the standing value and, when given, valid short stats.
    void Data(uint64_t id, int32_t standing, int32_t overallPoints = 0, bool valid = true)
    {
        // The entry is created on the first call for an id, and a second call for that id
        // overwrites it. An id never passed here has no entry at all.
        PlayerGameData& d = gameData[id];
        d.m_uiPlayerId = id;
        d.m_iStandingValue = standing;
        // A negative value goes in through the unsigned cast, so -5 is stored as 4294967291. The
        // single stage test relies on the helper reading it back as signed.
        d.m_ShortStats.SetStatUInt32("OverallPoints", uint32_t(overallPoints));
        d.m_ShortStats.SetValid(valid);
    }
    // Runs the helper over the ids and returns them in the order it gives. The lookup answers null
    // for an id without an entry, which is how a test lists a player who has no data.
    template <class H>
    Order Ordered(H& helper, const Order& players)
    {
        helper.SetGameDataLookup([this](uint64_t id) -> const PlayerGameData* {
            auto it = gameData.find(id);
            return it == gameData.end() ? nullptr : &it->second;
        });
        std::vector<SessionHelperBase::OrderedPlayer> out;
        helper.OrderPlayers(players, out);
        Order ids;
        for (const auto& o : out) {
            EXPECT_EQ(o.m_iFlag, 0);
            ids.push_back(o.m_uiPlayerId);
        }
        return ids;
    }

    std::map<uint64_t, PlayerGameData> gameData;
    SessionTest::ScriptedMatchMaker mm;
    NET::MessageDispatcher dispatcher;
    uint32_t m_savedOptions = 0;
};

// The base order: the standing value, unsigned.
struct BaseHelper : SessionHelperBase {
    using SessionHelperBase::SessionHelperBase;
};

} // namespace

TEST_F(PlayerOrder, TheBaseOrderIsByStandingValueUnsignedAndPlayersWithoutDataFirst)
{
    BaseHelper helper;
    Data(1, 30);
    Data(2, -1); // 0xFFFFFFFF: the largest unsigned
    Data(3, 10);
    Data(4, 30);
    // Read as unsigned, the values are 30, 4294967295, 10 and 30. Player 5 has no data and leads,
    // then 3 with 10, then 1 and 4 in the order passed, and 2 comes last.
    EXPECT_EQ(Ordered(helper, {1, 2, 3, 4, 5}), (Order{5, 3, 1, 4, 2}));
    EXPECT_EQ(Ordered(helper, {4, 2, 3, 1}), (Order{3, 4, 1, 2})) << "equal values keep their order";
}

TEST_F(PlayerOrder, ASingleStageListsByOverallPointsSignedAndKeepsTheOrderOfEqualOnes)
{
    QRSessionHelper helper(dispatcher);
    Data(1, 0, 50);
    Data(2, 0, 50);
    Data(3, 0, -5);
    Data(4, 0, 900, false); // not valid: counts 0
    Data(5, 999, 20);
    // The keys are -5 for 3, 0 for 4 whose 900 is not valid, 20 for 5, and 50 for 1 and 2. The
    // standing value 999 of player 5 has no effect here.
    EXPECT_EQ(Ordered(helper, {1, 2, 3, 4, 5}), (Order{3, 4, 5, 1, 2}));
    EXPECT_EQ(Ordered(helper, {2, 1}), (Order{2, 1}));
}

TEST_F(PlayerOrder, AChampionshipListsTheMostPointsFirstOnceStarted)
{
    OnlineManagerBase manager{&mm};
    OnlineSessionBase session{&manager, dispatcher};
    session.GetMatchData().m_iMatchType = 103;
    CHSessionHelper helper(dispatcher);
    helper.Bind(&session);
    OLChampionship series;
    helper.SetChampionship(&series);
    // Overall points of 10, 20 and 30 give the order 1, 2, 3. The race below gives 2, 1, 3, so the
    // expected order shows which of the two values was used.
    for (uint64_t id : {1, 2, 3}) Data(id, 0, int32_t(10 * id));

    // Setup alone does not start the series. It counts as started after SetCurrentRaceToFirst, so
    // this first order still comes from the overall points.
    series.Setup(3, 666, true, OLChampionship::kRuleChampionship);
    EXPECT_EQ(Ordered(helper, {3, 1, 2}), (Order{1, 2, 3})) << "not started: as a single stage";

    series.SetCurrentRaceToFirst();
    GameData::OLRaceResults result;
    onlinetest::FillRace(result, {onlinetest::Row(2, 90.0f), onlinetest::Row(1, 95.0f), onlinetest::Row(3, 99.0f)});
    series.OnRaceFinished(result);
    series.AdvanceRace();
    const GameData::OLParticipantKey first{2, 0}, second{1, 0};
    ASSERT_GT(series.GetPoints(first, false), series.GetPoints(second, false));
    ASSERT_GT(series.GetPoints(second, false), series.GetPoints({3, 0}, false));
    EXPECT_EQ(Ordered(helper, {3, 1, 2}), (Order{2, 1, 3}));
}

TEST_F(PlayerOrder, ATimedChampionshipListsTheShortestTotalFirstAndNoTimeBeforeAnyTime)
{
    OnlineManagerBase manager{&mm};
    OnlineSessionBase session{&manager, dispatcher};
    session.GetMatchData().m_iMatchType = 102;
    CHSessionHelper helper(dispatcher);
    helper.Bind(&session);
    OLChampionship series;
    helper.SetChampionship(&series);
    // Equal statistics for all three players leave the race times as the one thing that can change
    // the order passed in.
    for (uint64_t id : {1, 2, 3}) Data(id, 0);

    series.Setup(3, 666, true, OLChampionship::kRuleTotalTime);
    series.SetCurrentRaceToFirst();
    GameData::OLRaceResults result;
    // Player 3 is left out of the race on purpose, to see where somebody without a result is
    // listed.
    onlinetest::FillRace(result, {onlinetest::Row(1, 95.2f), onlinetest::Row(2, 97.0f)});
    series.OnRaceFinished(result);
    // The race result is already in, yet the players stay as passed. Its times count for the order
    // once AdvanceRace has moved the series on.
    EXPECT_EQ(Ordered(helper, {2, 1, 3}), (Order{2, 1, 3})) << "nobody has a time in the first race";

    series.AdvanceRace();
    ASSERT_FLOAT_EQ(series.GetTotalTime({1, 0}, false), 95.2f);
    // Player 1 has 95.2 and player 2 has 97.0. Player 3 did not race and still comes last, so the
    // time charged for the missed race must be above 97.0.
    EXPECT_EQ(Ordered(helper, {3, 2, 1}), (Order{1, 2, 3})) << "the absent player is charged the best time and more";
}

TEST_F(PlayerOrder, ASuperSpecialStageEventShufflesTheSamePlayersWithTheRunTimesGenerator)
{
    OnlineManagerBase manager{&mm};
    OnlineSessionBase session{&manager, dispatcher};
    session.GetMatchData().m_iMatchType = 104;
    CHSessionHelper helper(dispatcher);
    helper.Bind(&session);
    const Order players = {1, 2, 3, 4, 5, 6, 7, 8};
    // The shuffle draws from the run time's shared generator, so seeding it again before the
    // second call must repeat the first order.
    std::srand(7);
    const Order first = Ordered(helper, players);
    std::srand(7);
    EXPECT_EQ(Ordered(helper, players), first) << "the same seed, the same order";
    // Sorting a copy and comparing it with the ids passed in proves that the shuffle neither loses
    // nor doubles a player.
    Order sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, players);
    bool anyDifferent = false;
    // One seed might happen to leave the players as they were, so up to five are tried and the
    // loop ends at the first changed order.
    for (uint32_t seed = 1; seed < 6 && !anyDifferent; ++seed) {
        std::srand(seed);
        anyDifferent = Ordered(helper, players) != players;
    }
    EXPECT_TRUE(anyDifferent);
}

TEST(RallyStageDraw, TheIndexIsTheFloorOfTheDrawTimesTheCountAndTheCountItselfIsTheLastStage)
{
    // With four stages, 0.24 gives 0.96 and index 0, while 0.25 gives exactly 1 and index 1. A
    // draw of 1.0 would give 4, one past the end, and is held at 3. A count of zero, a negative
    // draw and a NaN all give 0.
    const struct {
        float u;
        uint32_t count;
        uint32_t index;
    } cases[] = {{0.0f, 4, 0}, {0.24f, 4, 0}, {0.25f, 4, 1}, {0.99f, 4, 3}, {1.0f, 4, 3}, {0.5f, 1, 0},
                 {std::nextafter(1.0f, 0.0f), 7, 6}, {0.7f, 0, 0}, {-0.5f, 4, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CHSessionHelper::DrawStageIndex(c.u, c.count), c.index) << c.u << " x " << c.count;
}
