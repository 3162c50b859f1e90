// The offline modes' results over their chain of events: one node per container from the
// root down the events in progress, named by the container's class, with the races' stored
// results, how many are completed, whether the event is over and the standings the
// container's own calculator computes after any race.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

#include "game/flow/modules/EventChainResultsCalculator.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/RallyStandings.h"
#include "game/gamedata/containers/TournamentContainer.h"
#include "game/gamedata/history/EventHistoryItems.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/gamedata/results/ParticipantId.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "game/gamedata/results/RallyItemResults.h"

namespace {

using namespace GameData;

ParticipantId Driver(int i) { return ParticipantId(ZUN::CObjectId(("D" + std::to_string(i)).c_str())); }

// A stage: its own results, no races of its own.
class ChainStage : public EventContainer {
public:
    ChainStage() { m_results.CreateSingleStageItems(4); SetResults(&m_results); }
    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kSingleStageContainerType; }
    bool ResetRaceSetup() override { return true; }
    bool IsLastEvent() override { return true; }
    EventResult m_results;
};

// A rally of three stages whose history holds each stage's results, the stage in progress
// nested under it; the test moves its counters.
class Rally : public EventContainer {
public:
    static constexpr int kStages = 3;
    Rally() : EventContainer(kStages)
    {
        GetHistory().AddSingleStageRow(kSingleStageContainerType.GetId(), kStages);
        for (int i = 0; i < kStages; ++i) SetEvent(i, kSingleStageContainerType);
        // The rally's field, as its start lists it.
        m_standings.CreateRallyItems(4);
        for (int d = 0; d < 3; ++d) m_standings.AddResult(Driver(d), Driver(d).GetId());
        SetResults(&m_standings);
    }
    ~Rally() override { m_pEventInProgress = nullptr; }
    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kRallyContainerType; }
    StandingsCalculator GetStandingsFunctor() const override { return &RallyStandings; }
    bool ResetRaceSetup() override { return true; }
    bool IsLastEvent() override { return false; }
    // Stage `stage`'s times, driver i in `seconds[i]`, ranked fastest first.
    void Time(int stage, std::initializer_list<float> seconds)
    {
        EventResult& r = GetHistory().GetSlot(stage)->GetResults();
        std::vector<std::pair<float, int>> order;
        int i = 0;
        for (float s : seconds) order.push_back({s, i++});
        std::sort(order.begin(), order.end());
        for (auto [s, d] : order) {
            ASSERT_TRUE(r.AddResult(Driver(d), Driver(d).GetId()));
            auto* item = static_cast<SingleStageItemResults*>(r.FindResult(Driver(d)));
            item->GetLapResults().SetTotalLapTime(s);
        }
    }
    void Running(int stage, ChainStage* child)
    {
        m_iCurrentEvent = stage;
        m_pEventInProgress = child;
    }
    void End()
    {
        m_bIsEnded = true;
        m_pEventInProgress = nullptr;
    }
    EventResult m_standings;
};

} // namespace

TEST(EventChainResults, EachContainerOfTheChainIsANodeNamedByItsClassWithItsRacesAndCompletedCount)
{
    const ZUN::CObjectId rallyId("RallyContainer"), stageId("SingleStageContainer");
    Rally rally;
    ChainStage stage;
    rally.Time(0, {60.0f, 61.0f, 62.0f});
    rally.Running(1, &stage);
    InRaceResultsModule module;
    module.SetCalculator(std::make_unique<EventChainResultsCalculator>());
    module.SetCurrentEvent(&rally);
    ASSERT_TRUE(module.BuildResults());
    EXPECT_EQ(module.GetCompletedRaceCount(rallyId), 0) << "staged, not yet committed";
    module.CommitStagedResults();
    EXPECT_TRUE(module.HasContainer(rallyId));
    EXPECT_TRUE(module.HasContainer(stageId));
    EXPECT_EQ(module.GetRaceCount(rallyId), 3);
    EXPECT_EQ(module.GetCompletedRaceCount(rallyId), 1) << "the second stage runs";
    EXPECT_EQ(module.GetPendingRaceCount(rallyId), 1);
    EXPECT_FALSE(module.IsFinished(rallyId));
    EXPECT_EQ(module.GetRaceCount(stageId), 1) << "a lone stage is its one race";
    // Each node's standings are a copy of its container's, with items of their class.
    EventResult field;
    ASSERT_TRUE(field.CreateRallyItems(4));
    ASSERT_TRUE(module.GetStandings(rallyId, field));
    EXPECT_EQ(field.GetCount(), 3u);
    EXPECT_EQ(field.FindResultIndex(Driver(2)), 2);
    // The races up to the one being run are read; beyond only when asked to ignore the range.
    EXPECT_NE(module.GetRaceResultObject(rallyId, 1, false), nullptr);
    EXPECT_EQ(module.GetRaceResultObject(rallyId, 2, false), nullptr);
    EXPECT_NE(module.GetRaceResultObject(rallyId, 2, true), nullptr);
    EXPECT_EQ(module.GetRaceResultObject(rallyId, 3, true), nullptr);
    EXPECT_EQ(module.GetRaceResultObject(rallyId, -1, true), nullptr);
    EventResult stageOne;
    ASSERT_TRUE(stageOne.CreateSingleStageItems(4));
    ASSERT_TRUE(module.GetRaceResults(rallyId, stageOne, 0, false));
    EXPECT_EQ(stageOne.FindResultIndex(Driver(0)), 0);
    EXPECT_FALSE(module.GetRaceResults(ZUN::CObjectId("ChampionshipContainer"), stageOne, 0, true));

    // Over: every race completed and the event finished, once committed.
    rally.Time(1, {70.0f, 65.0f, 64.0f});
    rally.Time(2, {70.0f, 65.0f, 64.0f});
    rally.End();
    ASSERT_TRUE(module.BuildResults());
    module.CommitStagedResults();
    EXPECT_FALSE(module.HasContainer(stageId)) << "no stage in progress";
    EXPECT_EQ(module.GetCompletedRaceCount(rallyId), 3);
    EXPECT_TRUE(module.IsFinished(rallyId));
}

TEST(EventChainResults, TheStandingsAfterARaceAreTheContainersOwnFromItsStoredRaces)
{
    const ZUN::CObjectId rallyId("RallyContainer");
    Rally rally;
    rally.Time(0, {60.0f, 61.0f, 62.0f});
    rally.Time(1, {70.0f, 66.0f, 64.0f});
    rally.Time(2, {50.0f, 65.0f, 64.0f});
    rally.End();
    InRaceResultsModule module;
    module.SetCalculator(std::make_unique<EventChainResultsCalculator>());
    module.SetCurrentEvent(&rally);
    ASSERT_TRUE(module.BuildResults());
    module.CommitStagedResults();
    const struct Case {
        int after;
        int order[3];
        float leaderTime;
    } cases[] = {{0, {0, 1, 2}, 60.0f}, {1, {2, 1, 0}, 126.0f}, {2, {0, 2, 1}, 180.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        EventResult standings;
        ASSERT_TRUE(standings.CreateRallyItems(4));
        ASSERT_TRUE(module.ComputeStandingsAfter(rallyId, standings, c.after, nullptr));
        ASSERT_EQ(standings.GetCount(), 3u);
        for (int place = 0; place < 3; ++place)
            EXPECT_EQ(standings.FindResultIndex(Driver(c.order[place])), place);
        const auto* leader = static_cast<const RallyItemResults*>(standings.GetResult(0));
        EXPECT_FLOAT_EQ(leader->GetTotalTime(), c.leaderTime);
    }
    // The standings prepared into the node are what the module then answers.
    ASSERT_TRUE(module.PrepareStandings(rallyId, 1, nullptr));
    EventResult now;
    ASSERT_TRUE(now.CreateRallyItems(4));
    ASSERT_TRUE(module.GetStandings(rallyId, now));
    EXPECT_EQ(now.FindResultIndex(Driver(2)), 0);
    // A container without a calculator computes nothing.
    EXPECT_FALSE(module.ComputeStandingsAfter(ZUN::CObjectId("SingleStageContainer"), now, 0, nullptr));
}

TEST(EventChainResults, AnEventsRacesAreThoseItRunsNotItsHistorysRoom)
{
    // A rally that keeps room for seven stages in its history and runs three of them.
    class ThreeOfSeven : public EventContainer {
    public:
        ThreeOfSeven() : EventContainer(7)
        {
            GetHistory().AddSingleStageRow(kSingleStageContainerType.GetId(), 7);
            for (int i = 0; i < 7; ++i) SetEvent(i, kSingleStageContainerType);
        }
        const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kRallyContainerType; }
        uint32_t GetEventCount() const override { return 3; }
        bool ResetRaceSetup() override { return true; }
        bool IsLastEvent() override { return false; }
    } rally;
    InRaceResultsModule module;
    module.SetCalculator(std::make_unique<EventChainResultsCalculator>());
    module.SetCurrentEvent(&rally);
    ASSERT_TRUE(module.BuildResults());
    module.CommitStagedResults();
    EXPECT_EQ(module.GetRaceCount(ZUN::CObjectId("RallyContainer")), 3);
}

// A tournament's node tells its entrants in the order drawn, whatever its matches' results
// say; a container that draws nobody tells none.
TEST(EventChainResults, ATournamentsNodeTellsItsDrawAndOtherNodesNone)
{
    const ZUN::CObjectId tournamentId("TournamentContainer"), rallyId("RallyContainer");
    TournamentContainer tournament;
    TournamentContainer::Config config;
    const int order[] = {3, 0, 2, 1};
    for (int d : order) config.AddParticipant(Driver(d), Driver(d).GetId());
    tournament.SetEventConfig(&config);
    InRaceResultsModule module;
    module.SetCalculator(std::make_unique<EventChainResultsCalculator>());
    module.SetCurrentEvent(&tournament);
    ASSERT_TRUE(module.BuildResults());
    module.CommitStagedResults();
    ZUN::CGrowableArray<ParticipantId> drawn;
    ASSERT_TRUE(module.GetDrawnEntrants(tournamentId, drawn));
    ASSERT_EQ(drawn.Count(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_TRUE(drawn[i].IsEqual(Driver(order[i]))) << i;

    Rally rally;
    InRaceResultsModule other;
    other.SetCalculator(std::make_unique<EventChainResultsCalculator>());
    other.SetCurrentEvent(&rally);
    ASSERT_TRUE(other.BuildResults());
    other.CommitStagedResults();
    EXPECT_FALSE(other.GetDrawnEntrants(rallyId, drawn));
    EXPECT_EQ(drawn.Count(), 0u);
    EXPECT_FALSE(module.GetDrawnEntrants(rallyId, drawn)) << "no such container";
}
