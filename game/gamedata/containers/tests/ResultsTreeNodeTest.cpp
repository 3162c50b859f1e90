// The live standings tree over a championship of the sample game in the middle of its
// second rally: the edge cases of its queries and steps, a committed stage and rally
// climbing to the championship, a rewind restoring every level, and the real containers
// left byte for byte as they were.
#include "game/gamedata/containers/ResultsTreeNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ContainerTestSupport.h"
#include "TestContainers.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"
#include "platform/engine/Threads.h"

using namespace containerstest;
using GameData::ChampionshipContainer;
using GameData::EventContainer;
using GameData::EventResult;
using GameData::RaceEvent;
using GameData::RallyContainer;
using GameData::ResultsTreeNode;

namespace {

const ZUN::CObjectId kDown("TRACK_TEST_DOWN");
const ZUN::CObjectId kChampLevel = GameData::kChampionshipContainerType.GetId();
const ZUN::CObjectId kRallyLevel = GameData::kRallyContainerType.GetId();
const ZUN::CObjectId kStageLevel = GameData::kSingleStageContainerType.GetId();

bool TreeCounter(int64_t* count)
{
    *count = 777;
    return true;
}

// Aubert (player 0), Laine, Morgan, Virta.
const ParticipantId& Who(int32_t i)
{
    static const ParticipantId who[] = {Player(0), ParticipantId(kLaine), ParticipantId(kMorgan),
                                        ParticipantId(kVirta)};
    return who[i];
}
const ZUN::CObjectId& Driver(int32_t i)
{
    static const ZUN::CObjectId drivers[] = {kAubert, kLaine, kMorgan, kVirta};
    return drivers[i];
}

void FillStage(EventResult& r, const float times[4])
{
    for (int32_t i = 0; i < 4; ++i) {
        CAbsVehicleResults v;
        v.fRaceTime = times[i];
        v.bFinish = true;
        r.AddResult(Who(i), Driver(i));
        r.SetResult(Who(i), Driver(i), v, false);
    }
}

// The race time of a stage result's item.
float StageTime(const EventResult& r, uint32_t i)
{
    CAbsVehicleResults v;
    r.GetResult(i)->WriteVehicleResults(v);
    return v.fRaceTime;
}

// What a stage record's time reads once cleared.
float ClearedTime()
{
    GameData::SingleStageItemResults item;
    item.Clear();
    CAbsVehicleResults v;
    item.WriteVehicleResults(v);
    return v.fRaceTime;
}

// A championship of two rallies of two stages each: the first rally driven, the second
// in its second stage.
class LiveTree : public SampleGame {
protected:
    void SetUp() override
    {
        SampleGame::SetUp();
        GameData::RegisterSaveSerializers(table);
        ZUN::SetPerformanceCounterSource(&TreeCounter);
        pool.AddContainers(GameData::kRallyContainerType.GetId(), 1);
        pool.AddContainers(GameData::kSingleStageContainerType.GetId(), 1);
        pool.AddContainers(GameData::kPowerStageContainerType.GetId(), 1);
        pool.AddContainers(GameData::kSuperSingleStageContainerType.GetId(), 1);
        ASSERT_TRUE(standings.CreateChampItems(21));
        ASSERT_TRUE(live.CreateSingleStageItems(21));
        for (int32_t r = 0; r < 2; ++r) {
            ChampionshipContainer::RallyItem item;
            item.Rally = ZUN::CObjectId("RALLY_SAMPLE");
            item.AddStage(kPointToPoint);
            item.AddStage(kDown);
            config.AddRally(item);
        }
        Wire(champ, &standings);
        champ.SetPool(&pool);
        champ.SetEventConfig(&config);
        const float stage[2][4] = {{100, 90, 110, 120}, {101, 95, 111, 119}};
        champ.StartNextRace(&race); // plans the rallies
        champ.StartNextRace(&race); // the first rally plans its stages
        for (int32_t s = 0; s < 2; ++s) {
            ASSERT_EQ(champ.StartNextRace(&race), EventContainer::kRaceReady);
            FillStage(CurrentStageResult(), stage[s]);
            champ.EndRace();
        }
        champ.EndRace(); // the first rally
        champ.StartNextRace(&race);
        ASSERT_EQ(champ.StartNextRace(&race), EventContainer::kRaceReady);
        const float third[] = {98, 97, 96, 130};
        FillStage(CurrentStageResult(), third);
        champ.EndRace();
        ASSERT_EQ(champ.StartNextRace(&race), EventContainer::kRaceReady) << "the second stage of the second rally";
        ASSERT_EQ(champ.GetCurrentEvent(), 1);
        ASSERT_EQ(CurrentRally()->GetCurrentEvent(), 1);
    }
    void TearDown() override
    {
        champ.Reset();
        ZUN::SetPerformanceCounterSource(nullptr);
        SampleGame::TearDown();
    }
    RallyContainer* CurrentRally() { return static_cast<RallyContainer*>(champ.FindInChain(GameData::kRallyContainerType)); }
    EventResult& CurrentStageResult()
    {
        RallyContainer* rally = CurrentRally();
        return rally->GetHistory().GetSlot(rally->GetCurrentEvent())->GetResults();
    }
    // The live result of the stage in progress.
    const EventResult& Live(const float times[4])
    {
        live.Clear(false);
        FillStage(live, times);
        return live;
    }
    std::vector<uint8_t> Saved(const ZUN::Metadata::Class* type, void* object)
    {
        SaveSystem::BufferStream count(table, SaveSystem::BufferStream::kModeCount, nullptr, 0);
        count.SerializeObject("Root", type, object);
        std::vector<uint8_t> bytes(count.GetTotal());
        SaveSystem::BufferStream write(table, SaveSystem::BufferStream::kModeWrite, bytes.data(), bytes.size());
        write.SerializeObject("Root", type, object);
        EXPECT_FALSE(write.HasFailed());
        return bytes;
    }
    // The saved bytes of every result and history the tree copies.
    std::vector<std::vector<uint8_t>> ContainersBytes()
    {
        RallyContainer* rally = CurrentRally();
        return {Saved(EventResult::GetMetaClass(), &standings),
                Saved(GameData::EventHistory::GetMetaClass(), &champ.GetHistory()),
                Saved(GameData::EventHistory::GetMetaClass(), &rally->GetHistory()),
                Saved(EventResult::GetMetaClass(), &CurrentStageResult())};
    }
    int32_t Points(const ResultsTreeNode& tree, const ParticipantId& p)
    {
        const ResultsTreeNode* level = tree.FindLevel(kChampLevel);
        const auto* item = static_cast<const GameData::ChampItemResults*>(level->GetResult().FindResult(p));
        return item ? item->GetPoints() : -1;
    }
    float RallyTime(const ResultsTreeNode& tree, const ParticipantId& p)
    {
        const ResultsTreeNode* level = tree.FindLevel(kRallyLevel);
        const auto* item = static_cast<const GameData::RallyItemResults*>(level->GetResult().FindResult(p));
        return item ? item->GetTotalTime() : -1.0f;
    }

    SaveSystem::SerializerTable table;
    GameData::EventPool pool;
    ChampionshipContainer::Config config;
    ChampionshipContainer champ;
    EventResult standings;
    GameData::RaceResult live;
    RaceEvent* race = nullptr;
};

} // namespace

TEST_F(LiveTree, BuildCopiesEveryLevelOfTheChain)
{
    ResultsTreeNode tree;
    ASSERT_TRUE(tree.Build(&champ));
    const ResultsTreeNode* rally = tree.GetChild();
    ASSERT_NE(rally, nullptr);
    const ResultsTreeNode* stage = rally->GetChild();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GetChild(), nullptr);
    EXPECT_EQ(rally->GetParent(), &tree);
    EXPECT_EQ(stage->GetParent(), rally);
    EXPECT_TRUE(tree.GetLevelClassId().IsEqual(kChampLevel));
    EXPECT_TRUE(rally->GetLevelClassId().IsEqual(kRallyLevel));
    EXPECT_TRUE(stage->GetLevelClassId().IsEqual(kStageLevel));
    EXPECT_EQ(tree.GetBaseIndex(), 1);
    EXPECT_EQ(tree.GetEventCount(), 2);
    EXPECT_EQ(tree.GetHistory().Count(), 2u);
    EXPECT_EQ(rally->GetBaseIndex(), 1);
    EXPECT_EQ(rally->GetHistory().Count(), 2u);
    EXPECT_TRUE(stage->GetHistory().Empty());
    // Copies, not the containers' own objects.
    EXPECT_NE(tree.GetHistory()[0], champ.GetHistory().GetSlot(0));
    EXPECT_EQ(tree.GetResult().GetCount(), standings.GetCount());
    EXPECT_EQ(Points(tree, Who(1)), 25) << "Laine won the first rally";
    EXPECT_FALSE(tree.IsFinished());

    ResultsTreeNode empty;
    EXPECT_TRUE(empty.Build(nullptr));
    EXPECT_TRUE(empty.GetLevelClassId().IsEmpty());
    EXPECT_EQ(empty.GetChild(), nullptr);
    EXPECT_EQ(empty.GetPosition(kChampLevel, Who(0)), 0) << "no level: 0";
}

// The cases of the tree's steps and queries, each on a tree freshly built from the same
// championship.
TEST_F(LiveTree, StepsAndQueries)
{
    const float stageTimes[] = {60, 50, 70, 80}; // Laine, Aubert, Morgan, Virta
    struct Case {
        const char* name;
        std::function<void(ResultsTreeNode&)> check;
    };
    const std::vector<Case> cases = {
        {"the live result is ranked at the deepest level only",
         [&](ResultsTreeNode& tree) {
             const float times[] = {70, 60, 50, 80};
             tree.SetLiveResult(Live(times));
             EXPECT_EQ(tree.GetPosition(kStageLevel, Who(2)), 0) << "Morgan leads the stage";
             EXPECT_EQ(tree.GetPosition(kStageLevel, Who(0)), 2);
             EXPECT_EQ(tree.FindLevel(kRallyLevel)->GetIndex(), 1) << "nothing above moved";
             EXPECT_FLOAT_EQ(RallyTime(tree, Who(2)), 96.0f) << "the rally as the container left it";
         }},
        {"an update before the stage is committed ranks the rally on its finished stages",
         [&](ResultsTreeNode& tree) {
             tree.UpdateLiveResult(Live(stageTimes));
             const ResultsTreeNode* rally = tree.FindLevel(kRallyLevel);
             EXPECT_EQ(rally->GetIndex(), 0);
             EXPECT_FLOAT_EQ(RallyTime(tree, Who(2)), 96.0f) << "the first stage only";
             EXPECT_EQ(tree.GetPosition(kRallyLevel, Who(2)), 0);
             EXPECT_EQ(tree.GetPosition(kChampLevel, Who(1)), 0) << "the championship keeps its first rally";
             EXPECT_EQ(Points(tree, Who(1)), 25);
         }},
        {"a level is addressed by its class; a missing one answers 0",
         [&](ResultsTreeNode& tree) {
             tree.SetLiveResult(Live(stageTimes));
             EXPECT_EQ(tree.GetPosition(GameData::kTournamentContainerType.GetId(), Who(3)), 0);
             EXPECT_EQ(tree.GetPosition(kStageLevel, Who(3)), 3);
             EXPECT_EQ(tree.GetPosition(kStageLevel, ParticipantId(ZUN::CObjectId("NOBODY"))), -1);
             EXPECT_EQ(tree.GetChild()->GetPosition(kChampLevel, Who(0)), 0) << "only levels below are searched";
         }},
        {"an event beyond the tree's index has no position",
         [&](ResultsTreeNode& tree) {
             tree.UpdateLiveResult(Live(stageTimes));
             EXPECT_EQ(tree.GetEventPosition(kRallyLevel, Who(3), 0), 3) << "the first stage: Virta last";
             EXPECT_EQ(tree.GetEventPosition(kRallyLevel, Who(3), 1), 0) << "beyond the index";
             EXPECT_EQ(tree.GetEventPosition(kChampLevel, Who(3), 0), 3);
             EXPECT_EQ(tree.GetEventPosition(kChampLevel, Who(3), 1), 0);
         }},
        {"a history item beyond the level's index only with the any-index flag",
         [&](ResultsTreeNode& tree) {
             const ResultsTreeNode* rally = tree.FindLevel(kRallyLevel);
             tree.UpdateLiveResult(Live(stageTimes)); // the rally's index falls back to 0
             EXPECT_EQ(tree.GetHistoryItem(kRallyLevel, 1, false), nullptr);
             EXPECT_EQ(tree.GetHistoryItem(kRallyLevel, 1, true), rally->GetHistory()[1]);
             EXPECT_EQ(tree.GetHistoryItem(kRallyLevel, 0, false), rally->GetHistory()[0]);
             EXPECT_EQ(tree.GetHistoryItem(kRallyLevel, 2, true), nullptr) << "past the history";
             EXPECT_EQ(tree.GetHistoryItem(kRallyLevel, -1, true), nullptr);
         }},
        {"advancing without commit from base index 0 resets event 0 and ranks with -1",
         [&](ResultsTreeNode& tree) {
             // A rally in its first stage, its time already in event 0.
             GameData::EventPool freshPool;
             freshPool.AddContainers(GameData::kSingleStageContainerType.GetId(), 1);
             freshPool.AddContainers(GameData::kPowerStageContainerType.GetId(), 1);
             freshPool.AddContainers(GameData::kSuperSingleStageContainerType.GetId(), 1);
             RallyContainer fresh;
             GameData::EventResult freshResults;
             freshResults.CreateRallyItems(21);
             Wire(fresh, &freshResults);
             fresh.SetPool(&freshPool);
             GameData::RallyContainer::Config rc;
             rc.AddStage(kPointToPoint);
             rc.AddStage(kDown);
             fresh.SetEventConfig(&rc);
             RaceEvent* r = nullptr;
             fresh.StartNextRace(&r);
             ASSERT_EQ(fresh.StartNextRace(&r), EventContainer::kRaceReady);
             FillStage(fresh.GetHistory().GetSlot(0)->GetResults(), stageTimes);
             ResultsTreeNode base0;
             ASSERT_TRUE(base0.Build(&fresh));
             ASSERT_EQ(base0.GetBaseIndex(), 0);
             EXPECT_FLOAT_EQ(StageTime(base0.GetHistory()[0]->GetResults(), 0), 60.0f);
             base0.Advance(false, false);
             EXPECT_EQ(base0.GetIndex(), 0);
             const EventResult& item0 = base0.GetHistory()[0]->GetResults();
             for (uint32_t i = 0; i < item0.GetCount(); ++i)
                 EXPECT_FLOAT_EQ(StageTime(item0, i), ClearedTime()) << "event 0 reset";
             for (uint32_t i = 0; i < base0.GetResult().GetCount(); ++i)
                 EXPECT_FLOAT_EQ(static_cast<const GameData::RallyItemResults*>(base0.GetResult().GetResult(i))->GetTotalTime(), 0.0f)
                     << "seeded, nothing summed";
             EXPECT_FLOAT_EQ(StageTime(fresh.GetHistory().GetSlot(0)->GetResults(), 0), 60.0f)
                 << "the container keeps its stage";
             fresh.Reset();
         }},
        {"a level without a standings calculator keeps the live result as given",
         [&](ResultsTreeNode&) {
             GameData::EventPool testPool;
             RegisterTestContainers();
             testPool.AddContainers(kTestLeafType.GetId(), 1);
             TestComposite composite;
             GameData::EventResult compositeResults;
             compositeResults.CreateSingleStageItems(21);
             Wire(composite, &compositeResults);
             composite.SetPool(&testPool);
             RaceEvent* r = nullptr;
             composite.StartNextRace(&r);
             composite.StartNextRace(&r);
             ResultsTreeNode tree;
             ASSERT_TRUE(tree.Build(&composite));
             ASSERT_NE(tree.GetChild(), nullptr);
             ASSERT_TRUE(tree.GetChild()->GetLevelClassId().IsEqual(kTestLeafType.GetId()));
             const float times[] = {90, 80, 70, 60};
             tree.SetLiveResult(Live(times));
             const EventResult& leaf = tree.GetChild()->GetResult();
             ASSERT_EQ(leaf.GetCount(), 4u);
             for (uint32_t i = 0; i < 4; ++i)
                 EXPECT_TRUE(leaf.GetResult(i)->GetParticipant().IsEqual(Who(int32_t(i)))) << "given order " << i;
             composite.Reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsTreeNode tree;
        ASSERT_TRUE(tree.Build(&champ));
        c.check(tree);
    }
}

TEST_F(LiveTree, ACommittedStageClimbsThroughTheRallyToTheChampionship)
{
    ResultsTreeNode tree;
    ASSERT_TRUE(tree.Build(&champ));
    const float stageTimes[] = {60, 50, 70, 80}; // Laine, Aubert, Morgan, Virta
    tree.CommitLevel(kStageLevel, Live(stageTimes));
    const ResultsTreeNode* rally = tree.FindLevel(kRallyLevel);
    EXPECT_EQ(rally->GetIndex(), 1);
    EXPECT_FALSE(rally->IsFinished());
    EXPECT_EQ(rally->GetHistory()[1]->GetResults().FindResultIndex(Who(1)), 0) << "the stage taken into event 1";
    // First stage 98, 97, 96, 130; this one 60, 50, 70, 80.
    EXPECT_FLOAT_EQ(RallyTime(tree, Who(0)), 158.0f);
    EXPECT_FLOAT_EQ(RallyTime(tree, Who(1)), 147.0f);
    EXPECT_EQ(tree.GetPosition(kRallyLevel, Who(1)), 0);
    EXPECT_EQ(Points(tree, Who(1)), 25) << "the rally is not over: the championship waits";

    // The rally ends with that stage: the championship takes the rally's standings.
    tree.CommitLevel(kRallyLevel, Live(stageTimes));
    EXPECT_TRUE(rally->IsFinished());
    EXPECT_EQ(tree.GetIndex(), 1);
    EXPECT_EQ(tree.GetHistory()[1]->GetResults().FindResultIndex(Who(1)), 0);
    EXPECT_EQ(Points(tree, Who(1)), 50) << "Laine wins the second rally too";
    EXPECT_EQ(Points(tree, Who(0)), 36);
    EXPECT_EQ(tree.GetPosition(kChampLevel, Who(1)), 0);
    EXPECT_EQ(tree.GetPosition(kChampLevel, Who(0)), 1);
}

TEST_F(LiveTree, RewindRestoresEveryLevel)
{
    ResultsTreeNode fresh;
    ASSERT_TRUE(fresh.Build(&champ));
    const float stageTimes[] = {60, 50, 70, 80};
    fresh.UpdateLiveResult(Live(stageTimes));

    ResultsTreeNode tree;
    ASSERT_TRUE(tree.Build(&champ));
    tree.CommitLevel(kStageLevel, Live(stageTimes)); // deepest level committed and final
    tree.UpdateLiveResult(Live(stageTimes));
    tree.CommitLevel(kRallyLevel, Live(stageTimes));
    ASSERT_TRUE(tree.FindLevel(kStageLevel)->IsFinished());
    ASSERT_NE(Points(tree, Who(1)), Points(fresh, Who(1)));
    tree.Rewind();
    for (const ZUN::CObjectId& id : {kChampLevel, kRallyLevel, kStageLevel}) {
        const ResultsTreeNode* level = tree.FindLevel(id);
        EXPECT_EQ(level->GetIndex(), level->GetBaseIndex());
        EXPECT_EQ(level->IsFinished(), level->IsStartedFinished());
    }
    const EventResult& undone = tree.FindLevel(kRallyLevel)->GetHistory()[1]->GetResults();
    for (uint32_t i = 0; i < undone.GetCount(); ++i) EXPECT_FLOAT_EQ(StageTime(undone, i), ClearedTime()) << "the committed stage undone";
    // The next update sees what a fresh tree sees, the finished rally and stage included.
    tree.UpdateLiveResult(Live(stageTimes));
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Points(tree, Who(i)), Points(fresh, Who(i)));
        EXPECT_FLOAT_EQ(RallyTime(tree, Who(i)), RallyTime(fresh, Who(i)));
        EXPECT_EQ(tree.GetPosition(kRallyLevel, Who(i)), fresh.GetPosition(kRallyLevel, Who(i)));
    }
    EXPECT_EQ(Points(tree, Who(1)), 25) << "the first rally's points survive the rewind";
    EXPECT_FLOAT_EQ(RallyTime(tree, Who(2)), 96.0f) << "the second rally's first stage survives";

    // A rewind after live updates alone, which leave the levels short of their base.
    ResultsTreeNode updated;
    ASSERT_TRUE(updated.Build(&champ));
    updated.UpdateLiveResult(Live(stageTimes));
    ASSERT_EQ(updated.GetIndex(), 0);
    updated.Rewind();
    EXPECT_EQ(updated.GetIndex(), 1);
    EXPECT_EQ(updated.FindLevel(kRallyLevel)->GetIndex(), 1);
    updated.UpdateLiveResult(Live(stageTimes));
    EXPECT_EQ(Points(updated, Who(1)), 25);
    EXPECT_FLOAT_EQ(RallyTime(updated, Who(2)), 96.0f);
}

TEST_F(LiveTree, RepeatedUpdatesKeepTheFinishedEvents)
{
    ResultsTreeNode tree;
    ASSERT_TRUE(tree.Build(&champ));
    const float stageTimes[] = {60, 50, 70, 80};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        tree.UpdateLiveResult(Live(stageTimes));
        EXPECT_FLOAT_EQ(RallyTime(tree, Who(2)), 96.0f);
        EXPECT_EQ(Points(tree, Who(1)), 25);
    }
}

TEST_F(LiveTree, TheContainersStayByteIdentical)
{
    const std::vector<std::vector<uint8_t>> before = ContainersBytes();
    {
        ResultsTreeNode tree;
        ASSERT_TRUE(tree.Build(&champ));
        const float stageTimes[] = {60, 50, 70, 80};
        tree.UpdateLiveResult(Live(stageTimes));
        tree.CommitLevel(kStageLevel, Live(stageTimes));
        tree.CommitLevel(kRallyLevel, Live(stageTimes));
        tree.Rewind();
        tree.UpdateLiveResult(Live(stageTimes));
    }
    const std::vector<std::vector<uint8_t>> after = ContainersBytes();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_FALSE(before[i].empty());
        EXPECT_EQ(after[i], before[i]) << "saved object " << i;
    }
}

namespace {

// A championship of two rallies of three stages each, its first rally about to run its
// stages.
struct ThreeStageChampionship {
    // `wire` gives the championship the game's choices and options, as the game mode does.
    explicit ThreeStageChampionship(const std::function<void(EventContainer&, EventResult*)>& wire)
    {
        pool.AddContainers(GameData::kRallyContainerType.GetId(), 1);
        pool.AddContainers(GameData::kSingleStageContainerType.GetId(), 1);
        pool.AddContainers(GameData::kPowerStageContainerType.GetId(), 1);
        pool.AddContainers(GameData::kSuperSingleStageContainerType.GetId(), 1);
        EXPECT_TRUE(standings.CreateChampItems(21));
        for (int32_t r = 0; r < 2; ++r) {
            ChampionshipContainer::RallyItem item;
            item.Rally = ZUN::CObjectId("RALLY_SAMPLE");
            item.AddStage(kPointToPoint);
            item.AddStage(kDown);
            item.AddStage(kPointToPoint);
            config.AddRally(item);
        }
        wire(champ, &standings);
        champ.SetPool(&pool);
        champ.SetEventConfig(&config);
        champ.StartNextRace(&race); // plans the rallies
        champ.StartNextRace(&race); // the first rally plans its stages
    }
    ~ThreeStageChampionship() { champ.Reset(); }
    RallyContainer* CurrentRally() { return static_cast<RallyContainer*>(champ.FindInChain(GameData::kRallyContainerType)); }
    // The next stage run: the computer drivers' times, the player's (retired without one).
    void RunStage(bool retired)
    {
        ASSERT_EQ(champ.StartNextRace(&race), EventContainer::kRaceReady);
        RallyContainer* rally = CurrentRally();
        EventResult& stage = rally->GetHistory().GetSlot(rally->GetCurrentEvent())->GetResults();
        const float times[4] = {95, 90, 110, 120};
        FillStage(stage, times);
        if (retired) {
            CAbsVehicleResults out;
            out.bFinish = false;
            stage.SetResult(Who(0), Driver(0), out, false);
        }
    }

    GameData::EventPool pool;
    ChampionshipContainer::Config config;
    ChampionshipContainer champ;
    EventResult standings;
    RaceEvent* race = nullptr;
};

int32_t ChampPoints(const EventResult& table, const ParticipantId& p)
{
    const auto* item = static_cast<const GameData::ChampItemResults*>(table.FindResult(p));
    return item ? item->GetPoints() : -1;
}

class RallyLeft : public SampleGame {
protected:
    void SetUp() override
    {
        SampleGame::SetUp();
        ZUN::SetPerformanceCounterSource(&TreeCounter);
    }
    void TearDown() override
    {
        ZUN::SetPerformanceCounterSource(nullptr);
        SampleGame::TearDown();
    }
};

} // namespace

// The player retired before the rally's last stage: the tree ends the rally as the
// containers then end it (the rest simulated) and the championship counts it; on the last
// stage, or with the player still in, the tree leaves the rally as it is.
TEST_F(RallyLeft, APlayerOutOfTheRallyBeforeItsLastStageEndsItOnTheTreeAsTheContainersWill)
{
    struct Case {
        const char* what;
        int32_t stagesBefore;
        bool retired;
        bool ends;
    };
    const Case cases[] = {
        {"retired in the first stage", 0, true, true},
        {"retired in the second stage", 1, true, true},
        {"retired in the last stage", 2, true, false},
        {"still in after the first stage", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeStageChampionship event([this](EventContainer& root, EventResult* results) { Wire(root, results); });
        for (int32_t s = 0; s < c.stagesBefore; ++s) {
            event.RunStage(false);
            event.champ.EndRace();
        }
        event.RunStage(c.retired);
        ResultsTreeNode tree;
        ASSERT_TRUE(tree.Build(&event.champ));
        ASSERT_EQ(tree.EndRallyLeftByPlayers(1), c.ends);
        const ResultsTreeNode* projected = tree.FindLevel(kChampLevel);
        ASSERT_NE(projected, nullptr);
        if (!c.ends) {
            // No rally counted yet: nobody has a point (nor a row, before the first rally).
            for (int32_t i = 0; i < 4; ++i) EXPECT_LE(ChampPoints(projected->GetResult(), Who(i)), 0) << i;
            EXPECT_FALSE(tree.FindLevel(kRallyLevel)->IsFinished());
            continue;
        }
        EXPECT_TRUE(tree.FindLevel(kRallyLevel)->IsFinished());
        // The containers end the stage, which ends the rally, which the championship takes.
        event.champ.EndRace();
        event.champ.EndRace();
        int32_t scored = 0;
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(ChampPoints(projected->GetResult(), Who(i)), ChampPoints(event.standings, Who(i))) << i;
            scored += ChampPoints(event.standings, Who(i)) > 0;
        }
        EXPECT_EQ(ChampPoints(event.standings, Who(0)), 0) << "the player out of the rally scores nothing";
        EXPECT_GT(scored, 0) << "the rally was counted";
    }
}
