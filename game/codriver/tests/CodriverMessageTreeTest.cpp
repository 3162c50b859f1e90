// The split-time and rally-standing calls: how a message tree chooses its group, the facts
// its conditions read by name, when the checks run and what they post.
#include <gtest/gtest.h>

#include <string>

#include "CodriverTestSupport.h"
#include "game/codriver/CodriverMessageNode.h"
#include "game/codriver/CodriverRaceController.h"
#include "game/codriver/CodriverSplitTimeController.h"
#include "libs/gamelib/RaceStandings.h"

namespace {

using Split = CodriverSplitTimeController;
using Rally = CodriverRaceController;

// Builds one condition that compares a fact of the split controller with a fixed value. The first
// part of the query is the name the controller registers itself under, so the condition works only
// while a controller is alive.
std::string Query(const char* member, const char* operand, const char* comparison = "equals")
{
    return std::string("<QueryCondition Query=\"CodriverSplitTimeController/Info/") + member + "\" Operand=\"" +
           operand + "\" Comparaison=\"" + comparison + "\"/>";
}

// Three cars; the player (entry 0) at the given times at the first two splits.
void Fill(RaceStandings& s, float first, float second)
{
    // Split times count from the start of the stage, so the rivals' gaps can be read off directly:
    // 50 and 60 s at the first split, 100 and 120 s at the second. A test places the player by
    // choosing a time between them.
    s.Entries.resize(3);
    s.Entries[0].SplitTimes[0] = first;
    s.Entries[0].SplitTimes[1] = second;
    s.Entries[1].SplitTimes[0] = 50.0f;
    s.Entries[1].SplitTimes[1] = 100.0f;
    s.Entries[2].SplitTimes[0] = 60.0f;
    s.Entries[2].SplitTimes[1] = 120.0f;
}

// Gives the shared installation fixture this suite's name; the trees are written into it and then
// opened by relative path.
class MessageTree : public CodriverTest::Installation {};

TEST_F(MessageTree, TheFirstChildWhoseConditionHoldsGivesTheIdAndAnOuterIdWins)
{
    // The root element is in lower case here and in mixed case in the next file, and both must
    // load. The unknown condition in the second child must be passed over: if it counted as false,
    // SECOND could never be chosen.
    Write("Data/SplitTimes.xml",
          "<splittimelist><SplitTime>"
          "<SplitTime messageGroupId=\"AHEAD\">" + Query("CurrentPosition", "1") + "</SplitTime>"
          "<SplitTime messageGroupId=\"SECOND\"><NoSuchCondition/>" + Query("CurrentPosition", "2") + "</SplitTime>"
          "</SplitTime></splittimelist>");
    Write("Data/Outer.xml", "<SplitTimeList><SplitTime messageGroupId=\"IGNORED\"/>"
                            "<SplitTime messageGroupId=\"OUTER\"><SplitTime messageGroupId=\"INNER\"/></SplitTime>"
                            "</SplitTimeList>");
    Write("Data/Other.xml", "<Other><SplitTime messageGroupId=\"X\"/></Other>");
    RaceStandings standings;
    {
        // The root has no id: the first child whose condition holds gives its own.
        Split split(nullptr, nullptr, "Data/SplitTimes.xml");
        ASSERT_NE(split.GetTree(), nullptr);
        ASSERT_EQ(split.GetTree()->Children.size(), 2u);
        const struct {
            float first;
            const char* id; // null: no child holds, nothing posted
        } cases[] = {{40.0f, "AHEAD"}, {55.0f, "SECOND"}, {70.0f, nullptr}};
        // Against 50 and 60 s, a time of 40 is first, 55 is second and 70 is third. No child asks
        // for third place, so the last case posts nothing.
        for (const auto& c : cases) {
            Fill(standings, c.first, 0.0f);
            // Each case looks at split 1 again, and a split count already handled is skipped, so
            // the controller has to forget it first.
            split.Reset();
            split.CheckSplit(1);
            ASSERT_EQ(split.HasNotification(), c.id != nullptr) << c.first;
            if (c.id) {
                EXPECT_EQ(static_cast<CodriverSplitTimeNotification*>(split.TakeNotification())->MessageGroupId,
                          ZUN::CObjectId(c.id));
            }
        }
    }
    {
        // The last top-level node is the tree; the outer id wins over the inner one.
        auto tree = CodriverMessageNode::ReadFile("Data/Outer.xml", "SplitTimeList", "SplitTime");
        ASSERT_NE(tree, nullptr);
        CodriverMessageNode::Result result;
        EXPECT_TRUE(tree->Evaluate(result));
        EXPECT_EQ(result.Id, ZUN::CObjectId("OUTER"));
    }
    std::string error;
    EXPECT_EQ(CodriverMessageNode::ReadFile("Data/Other.xml", "SplitTimeList", "SplitTime", &error), nullptr);
    // The message has to name the root element that was expected, which tells whoever edits the
    // data what is wrong with the file.
    EXPECT_NE(error.find("SplitTimeList"), std::string::npos) << error;
    EXPECT_EQ(CodriverMessageNode::ReadFile("Data/Missing.xml", "SplitTimeList", "SplitTime", &error), nullptr);
    EXPECT_EQ(CodriverMessageNode::ReadFile("", "SplitTimeList", "SplitTime", &error), nullptr);
}

TEST_F(MessageTree, SplitFactsComparePositionsAndGapsWithThePreviousSplit)
{
    RaceStandings s;
    Split::Info info;
    Fill(s, 55.0f, 0.0f);
    // At the first split there is nothing earlier to compare with: the previous position is set to
    // the current one, the difference is 0, and time counts as neither gained nor lost.
    ASSERT_TRUE(Split::ComputeFacts(info, 1, s, 0, false));
    EXPECT_EQ(info.CurrentPosition, 2);
    EXPECT_EQ(info.PreviousPosition, 2);
    EXPECT_TRUE(info.FirstSectorEnd);
    EXPECT_FALSE(info.GainedTime);
    EXPECT_FALSE(info.LostTime);
    EXPECT_EQ(info.DifferenceWithPreviousSector, 0);

    const struct {
        float first, second;
        int current, previous;
        bool gained, lost;
        bool onlineCall;
    } cases[] = {
        {55.0f, 103.0f, 2, 2, true, false, true},  // 5 s behind, then 3
        {55.0f, 110.0f, 2, 2, false, true, true},  // 5 s behind, then 10
        {55.0f, 98.0f, 1, 2, false, true, false},  // leads by 2; the car behind was 5 back before
        {45.0f, 90.0f, 1, 1, true, false, false},  // the lead grew from 5 to 10
        {45.0f, 130.0f, 3, 1, false, true, true},
    };
    for (const auto& c : cases) {
        Fill(s, c.first, c.second);
        // The last argument changes only the returned answer. With true, the two rows where the
        // player leads give false; with false, every row gives true. The facts checked below come
        // from the second call, which reuses the same info, so each fact must be written afresh
        // every time.
        EXPECT_EQ(Split::ComputeFacts(info, 2, s, 0, true), c.onlineCall) << c.second;
        EXPECT_EQ(Split::ComputeFacts(info, 2, s, 0, false), true);
        EXPECT_EQ(info.CurrentPosition, c.current) << c.second;
        EXPECT_EQ(info.PreviousPosition, c.previous) << c.second;
        // A positive difference means places lost: falling from first to third gives 3 - 1 = 2,
        // and moving from second to first gives 1 - 2 = -1.
        EXPECT_EQ(info.DifferenceWithPreviousSector, c.current - c.previous);
        EXPECT_FALSE(info.FirstSectorEnd);
        EXPECT_EQ(info.GainedTime, c.gained) << c.second;
        EXPECT_EQ(info.LostTime, c.lost) << c.second;
    }
}

TEST_F(MessageTree, TheSplitCheckRunsOncePerNewSplitAndPostsEvenAnEmptyResult)
{
    // The second child has neither condition nor id. It holds whenever the first does not, so the
    // tree always finds a path, though that path may carry no id.
    Write("Data/SplitTimes.xml", "<SplitTimeList><SplitTime>"
                                 "<SplitTime messageGroupId=\"LEADING\">" + Query("CurrentPosition", "1") +
                                 "</SplitTime><SplitTime/></SplitTime></SplitTimeList>");
    RaceStandings s;
    Fill(s, 40.0f, 80.0f);
    Split split(nullptr, nullptr, "Data/SplitTimes.xml");
    split.CheckSplit(1);
    ASSERT_TRUE(split.HasNotification());
    auto* n = static_cast<CodriverSplitTimeNotification*>(split.TakeNotification());
    EXPECT_EQ(n->MessageGroupId, ZUN::CObjectId("LEADING"));
    EXPECT_EQ(n->Valid, 1);
    split.CheckSplit(1);
    EXPECT_FALSE(split.HasNotification()) << "the same split count again";

    // 130 s is behind both 100 and 120, so the player is third, the first child fails and the bare
    // second one is taken.
    Fill(s, 40.0f, 130.0f);
    split.CheckSplit(2);
    ASSERT_TRUE(split.HasNotification()) << "no id on the chosen path: posted all the same";
    n = static_cast<CodriverSplitTimeNotification*>(split.TakeNotification());
    EXPECT_TRUE(n->MessageGroupId.IsEmpty());
    VoiceEventRequest block;
    n->FillRequest(block);
    // The block is active but its id is empty, so whoever reads it must be ready for a request
    // that names no message group.
    EXPECT_EQ(block.Active, 1);
    EXPECT_TRUE(block.Id.IsEmpty());

    // Puts the last handled split back to 0, so that split 1 counts as new again.
    split.Reset();
    EXPECT_EQ(split.GetLastSplit(), 0);
    split.CheckSplit(1);
    EXPECT_TRUE(split.HasNotification()) << "a restart begins the stage's splits again";

    // Without a tree the check must do nothing, even though the standings hold valid times.
    Split noTree(nullptr, nullptr, "Data/Missing.xml");
    noTree.CheckSplit(1);
    EXPECT_FALSE(noTree.HasNotification());
}

// A race whose mode fills no entries (a race outside a lone stage keeps its table empty)
// has no split comment; once the entries are there the same split is commented.
TEST_F(MessageTree, AnEmptyStandingsTableGivesNoSplitComment)
{
    Write("Data/SplitTimes.xml", "<SplitTimeList><SplitTime>"
                                 "<SplitTime messageGroupId=\"LEADING\">" + Query("CurrentPosition", "1") +
                                 "</SplitTime></SplitTime></SplitTimeList>");
    RaceStandings s;
    Split split(nullptr, nullptr, "Data/SplitTimes.xml");
    split.CheckSplit(1);
    EXPECT_FALSE(split.HasNotification());
    Fill(s, 40.0f, 80.0f);
    // Begins the splits again, so the second check of split 1 is not taken for a repeat of the
    // first.
    split.Reset();
    split.CheckSplit(1);
    EXPECT_TRUE(split.HasNotification());
}

TEST_F(MessageTree, TheRallyCheckRunsOnceWhenArmedAndPostsNoEmptyResult)
{
    // The bare second node catches every position other than first and gives an empty result.
    // Unlike the split check, the rally check must not post that.
    Write("Data/CodriverRallyChampionship.xml",
          "<CodriverRallyChampionship><Node>"
          "<Node messageGroupId=\"RALLY_LEAD\"><QueryCondition Query=\"CodriverRaceController/Info/PlayerPositionInRally\" "
          "Operand=\"1\" Comparaison=\"equals\"/></Node><Node/></Node></CodriverRallyChampionship>");
    RaceStandings s;
    s.Entries.resize(3);
    s.PointsPerPosition = {10, 6, 4};
    const float before[3] = {100.0f, 103.0f, 110.0f};
    // Rally order comes from the time before the stage plus the split time. At the first split
    // that makes 100 + 50 = 150, 103 + 48 = 151 and 110 + 52 = 162, so the player leads although
    // entry 1 is faster on this stage.
    for (int i = 0; i < 3; ++i) s.Entries[size_t(i)].TimeBeforeStage = before[i];
    s.Entries[0].SplitTimes[0] = 50.0f;
    s.Entries[1].SplitTimes[0] = 48.0f;
    s.Entries[2].SplitTimes[0] = 52.0f;
    Rally rally(nullptr, nullptr, "Data/CodriverRallyChampionship.xml");
    rally.RallyCheck(1);
    EXPECT_FALSE(rally.HasNotification()) << "not armed";
    rally.m_bEnableUpdate = true;
    rally.RallyCheck(1);
    ASSERT_TRUE(rally.HasNotification());
    // The check disarms itself when it has run, so each further check has to be armed anew.
    EXPECT_FALSE(rally.m_bEnableUpdate);
    EXPECT_EQ(static_cast<CodriverRaceNotification*>(rally.TakeNotification())->MessageGroupId,
              ZUN::CObjectId("RALLY_LEAD"));
    EXPECT_EQ(rally.GetInfo().PlayerPositionInRally, 1);
    // 150 against 151: the lead of 3 s before the stage is down to 1.
    EXPECT_FALSE(rally.GetInfo().GainedTime);
    EXPECT_TRUE(rally.GetInfo().LostTime);
    EXPECT_FALSE(rally.GetInfo().GainedPositions);
    EXPECT_FALSE(rally.GetInfo().LostPositions);
    EXPECT_EQ(rally.GetInfo().PlayerPositionInChampionship, 2) << "no points yet: participants - 1";

    // Lost the lead at the second split: the tree's path has no id, nothing is posted.
    s.Entries[0].SplitTimes[1] = 100.0f;
    s.Entries[1].SplitTimes[1] = 90.0f;
    s.Entries[2].SplitTimes[1] = 104.0f;
    rally.m_bEnableUpdate = true;
    rally.RallyCheck(2);
    EXPECT_FALSE(rally.HasNotification());
    EXPECT_EQ(rally.GetInfo().PlayerPositionInRally, 2);
    EXPECT_TRUE(rally.GetInfo().LostPositions);
    rally.Reset();
    // The second check had already disarmed itself and Reset does not arm it again. Together with
    // the lines below this shows that Reset leaves the flag as it finds it, either way.
    EXPECT_FALSE(rally.m_bEnableUpdate);
    rally.m_bEnableUpdate = true;
    rally.Reset();
    EXPECT_TRUE(rally.m_bEnableUpdate) << "a restart keeps an armed check";
}

TEST_F(MessageTree, ChampionshipPositionCountsPointsWithThoseOfTheRallyPositionAtTheSplit)
{
    RaceStandings s;
    s.Entries.resize(3);
    s.PointsPerPosition = {10, 6, 4};
    s.Entries[0].ChampionshipPoints = 20;
    s.Entries[1].ChampionshipPoints = 12;
    s.Entries[2].ChampionshipPoints = 18;
    s.Entries[0].SplitTimes[0] = 60.0f;
    s.Entries[1].SplitTimes[0] = 50.0f;
    s.Entries[2].SplitTimes[0] = 55.0f;
    Rally::Info info;
    Rally::ComputeFacts(info, 1, s, 0);
    // Entry 1 first: 12 + 10 = 22 > 20; entry 2 second: 18 + 6 = 24 > 20.
    EXPECT_EQ(info.PlayerPositionInChampionship, 3);
    s.LastStageOfRally = true;
    s.Entries[0].SplitTimes[0] = 40.0f;
    Rally::ComputeFacts(info, 1, s, 0);
    // Now the player is first at the split, entry 1 second and entry 2 third. Entry 1 comes to 12
    // + 6 = 18, below the player's 20, and entry 2 to 18 + 4 = 22, above it. One rival ahead means
    // second place.
    EXPECT_EQ(info.PlayerPositionInChampionship, 2);
    EXPECT_TRUE(info.LastStageOfRally);
}

TEST_F(MessageTree, ATreeNestedTooDeepIsCutAndSaysSo)
{
    std::string body;
    // All 200 elements are properly closed, so the depth is the only thing the reader can object
    // to.
    for (int i = 0; i < 200; ++i) body += "<SplitTime messageGroupId=\"N" + std::to_string(i) + "\">";
    for (int i = 0; i < 200; ++i) body += "</SplitTime>";
    Write("Data/Deep.xml", "<SplitTimeList>" + body + "</SplitTimeList>");
    std::string error;
    auto tree = CodriverMessageNode::ReadFile("Data/Deep.xml", "SplitTimeList", "SplitTime", &error);
    // A tree that was cut is still returned, with the error text set beside it, so a result other
    // than null does not mean that the whole file was read.
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(error.find("too deep"), std::string::npos) << error;
    int depth = 1;
    for (const CodriverMessageNode* n = tree.get(); !n->Children.empty(); n = n->Children[0].get()) ++depth;
    // Counts the nodes along the single chain, starting with the root as 1. An uncut tree would
    // give 200.
    EXPECT_LE(depth, 65);
    CodriverMessageNode::Result result;
    EXPECT_TRUE(tree->Evaluate(result));
    // The outermost id wins, so cutting the deep end does not change the result here.
    EXPECT_EQ(result.Id, ZUN::CObjectId("N0"));
}

} // namespace

