// The in-race results: the chain the game mode's calculator builds, the queries per stage,
// the runs shown only up to the committed one, the commit of the staged state and the
// current standings in the plain and the alternative view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/results/ParticipantId.h"

namespace {

ParticipantId ResultsDriver(int i) { return ParticipantId(ZUN::CObjectId(("D" + std::to_string(i)).c_str())); }

// Fills a result with the drivers in that order.
void Fill(GameData::EventResult& r, std::initializer_list<int> order)
{
    ASSERT_TRUE(r.CreateSingleStageItems(8));
    // Places follow the order of adding and count from 0: {2, 1, 3} puts driver 2 at index 0 and
    // driver 3 at index 2.
    for (int d : order) ASSERT_TRUE(r.AddResult(ResultsDriver(d), ResultsDriver(d).GetId()));
}

// Two stages: S1 with two runs (staged index 1), S2 without runs.
class TwoStages : public IInRaceResultsCalculator {
public:
    // Points at the counter in Results, because the module takes the calculator over and a test
    // can no longer ask it directly.
    int* builds;
    explicit TwoStages(int* b) : builds(b) {}
    bool Build(InRaceResultsModule& module, GameData::EventContainer*) override
    {
        ++*builds;
        InRaceResultsModule::StageNode* s1 = module.AppendStage(ZUN::CObjectId("S1"));
        InRaceResultsModule::StageNode* s2 = module.AppendStage(ZUN::CObjectId("S2"));
        if (!s1 || !s2) return false;
        // The total and the two runs each have another order, so a position tells which of them
        // was read: driver 1 is at index 0 in the total, 1 in the first run and 2 in the second.
        Fill(s1->total, {1, 2, 3});
        Fill(InRaceResultsModule::AppendEntry(*s1)->result, {2, 1, 3});
        Fill(InRaceResultsModule::AppendEntry(*s1)->result, {3, 2, 1});
        s1->counter = 2;
        s1->committedIndex = 0;
        s1->stagedIndex = 1;
        s1->staged = true;
        Fill(s2->total, {3, 1, 2});
        // S2 has a staged index but no runs, so a commit has to move the index without looking up
        // an entry.
        s2->stagedIndex = 4;
        s2->staged = true;
        return true;
    }
};

struct Results {
    // Declared ahead of the module, so that the counter exists before the calculator gets its
    // address and is still there when the module is destroyed.
    int builds = 0;
    InRaceResultsModule module;
    Results()
    {
        module.SetCalculator(std::make_unique<TwoStages>(&builds));
        // EXPECT, since a constructor cannot use ASSERT, which returns from the function.
        EXPECT_TRUE(module.BuildResults());
    }
};

TEST(InRaceResults, AStageTheChainLacksAnswersZeroFalseOrNull)
{
    Results r;
    const ZUN::CObjectId missing("S9");
    GameData::EventResult out;
    ASSERT_TRUE(out.CreateSingleStageItems(8));
    EXPECT_FALSE(r.module.HasStage(missing));
    EXPECT_FALSE(r.module.IsStageCommitted(missing));
    EXPECT_EQ(r.module.GetStageCounter(missing), 0);
    EXPECT_EQ(r.module.GetCommittedIndex(missing), 0);
    EXPECT_EQ(r.module.GetStagedIndex(missing), 0);
    // Zero is also the index of the first place, so it does not tell a missing stage from a
    // leader; HasStage does. In a stage that exists, a driver who is not in the result gives -1.
    EXPECT_EQ(r.module.GetParticipantPosition(missing, ResultsDriver(1)), 0);
    EXPECT_EQ(r.module.GetParticipantPositionAt(missing, ResultsDriver(1), 0), 0);
    EXPECT_EQ(r.module.GetEntry(missing, 0, true), nullptr);
    EXPECT_FALSE(r.module.CopyEntry(missing, out, 0, true));
    EXPECT_FALSE(r.module.CopyStageTotal(missing, out));
    EXPECT_EQ(out.GetCount(), 0u);
    // The stage that is there answers.
    EXPECT_TRUE(r.module.HasStage(ZUN::CObjectId("S1")));
    EXPECT_EQ(r.module.GetStageCounter(ZUN::CObjectId("S1")), 2);
    EXPECT_EQ(r.module.GetParticipantPosition(ZUN::CObjectId("S1"), ResultsDriver(2)), 1);
    EXPECT_EQ(r.module.GetParticipantPosition(ZUN::CObjectId("S1"), ResultsDriver(7)), -1);
}

TEST(InRaceResults, ARunBeyondTheCommittedOneIsShownOnlyWhenForced)
{
    Results r;
    const ZUN::CObjectId s1("S1");
    EXPECT_NE(r.module.GetEntry(s1, 0, false), nullptr);
    EXPECT_EQ(r.module.GetEntry(s1, 1, false), nullptr);
    EXPECT_NE(r.module.GetEntry(s1, 1, true), nullptr);
    // S1 has runs 0 and 1. Forcing lifts the limit of the committed index but not the end of the
    // runs.
    EXPECT_EQ(r.module.GetEntry(s1, 2, true), nullptr);
    EXPECT_EQ(r.module.GetParticipantPositionAt(s1, ResultsDriver(2), 0), 0);
    EXPECT_EQ(r.module.GetParticipantPositionAt(s1, ResultsDriver(3), 1), 0); // not committed: 0
    GameData::EventResult out;
    ASSERT_TRUE(out.CreateSingleStageItems(8));
    EXPECT_FALSE(r.module.CopyEntry(s1, out, 1, false));
    ASSERT_TRUE(r.module.CopyEntry(s1, out, 1, true));
    EXPECT_EQ(out.FindResultIndex(ResultsDriver(3)), 0);
}

TEST(InRaceResults, CommittingMovesTheStagedStateAndTellsTheReplacedRun)
{
    Results r;
    const ZUN::CObjectId s1("S1"), s2("S2");
    // Taken before the commit, to have the run at the old committed index 0: it is told that it is
    // replaced, while run 1, which takes over, is not.
    InRaceResultsModule::StageEntry* first = r.module.GetFirstStage()->entries[0];
    r.module.CommitStagedResults();
    // A node with runs: the run at the committed index is told, then the index moves.
    EXPECT_EQ(first->GetReplacedCount(), 1);
    EXPECT_EQ(r.module.GetCommittedIndex(s1), 1);
    EXPECT_TRUE(r.module.IsStageCommitted(s1));
    EXPECT_EQ(r.module.GetParticipantPositionAt(s1, ResultsDriver(3), 1), 0);
    // Run 1 can be read without forcing now that it is committed. Its order is {3, 2, 1}, so
    // driver 1 is at index 2.
    EXPECT_EQ(r.module.GetParticipantPositionAt(s1, ResultsDriver(1), 1), 2);
    // A node without runs only takes the index and the flag.
    EXPECT_EQ(r.module.GetCommittedIndex(s2), 4);
    EXPECT_TRUE(r.module.IsStageCommitted(s2));
    EXPECT_EQ(r.module.GetFirstStage()->entries[1]->GetReplacedCount(), 0);
}

TEST(InRaceResults, TheCurrentResultsAreTheLastStagesOrTheSelectedOnes)
{
    Results r;
    GameData::EventResult target;
    ASSERT_TRUE(target.CreateSingleStageItems(8));
    EXPECT_FALSE(r.module.GetCurrentResults()); // no target bound
    r.module.SetResultsTarget(&target);
    ASSERT_TRUE(r.module.GetCurrentResults());
    // S2 was appended last and its total is {3, 1, 2}; in S1's total driver 3 would be at index 2.
    EXPECT_EQ(target.FindResultIndex(ResultsDriver(3)), 0); // S2's order
    r.module.SetSelectedStage(ZUN::CObjectId("S1"));
    r.module.UseAlternativeView();
    ASSERT_TRUE(r.module.GetCurrentResults());
    EXPECT_EQ(target.FindResultIndex(ResultsDriver(1)), 0); // S1's order
    // Building again goes back to the plain view.
    ASSERT_TRUE(r.module.BuildResults());
    // One build from the Results constructor and one from this test: the module keeps its
    // calculator between builds.
    EXPECT_EQ(r.builds, 2);
    EXPECT_FALSE(r.module.IsAlternativeView());
    r.module.ReleaseResults();
    EXPECT_FALSE(r.module.HasStage(ZUN::CObjectId("S1")));
    // The target is still bound, so the refusal comes from the chain being gone.
    EXPECT_FALSE(r.module.GetCurrentResults());
    // Found through its interface.
    CMacroController mode;
    ASSERT_TRUE(mode.RegisterModule(&r.module));
    EXPECT_EQ(mode.GetModule<IInRaceResults>(), &r.module);
}

} // namespace

TEST(InRaceResults, TheResultContainersAreTheChainsNodesWithTheirCompletedRacesAndStandings)
{
    InRaceResultsModule module;
    const ZUN::CObjectId power("PowerStageContainer"), rally("RallyContainer");
    EXPECT_FALSE(module.HasContainer(power)) << "no chain";
    EXPECT_EQ(module.GetCompletedRaceCount(rally), 0);
    InRaceResultsModule::StageNode* node = module.AppendStage(rally);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->total.CreateRallyItems(2));
    EXPECT_TRUE(module.HasContainer(rally));
    EXPECT_FALSE(module.HasContainer(power));
    EXPECT_EQ(module.GetCompletedRaceCount(rally), 0) << "nothing committed";
    // The index counts from 0, so a committed index of 1 means two completed races. The node has
    // no runs here, so the count comes from the index alone.
    node->committedIndex = 1;
    EXPECT_EQ(module.GetCompletedRaceCount(rally), 2);
    GameData::EventResult standings;
    ASSERT_TRUE(standings.CreateRallyItems(2));
    EXPECT_TRUE(module.GetStandings(rally, standings));
    EXPECT_FALSE(module.GetStandings(power, standings));
}
