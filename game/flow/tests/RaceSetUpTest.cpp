// The race macro controller setting a race up: what its preparation hands the race's
// cameras and the flow before the count-down, and the race's participant entries filled at
// the start from the mode's rally and championship standings and refreshed as split times
// come.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modes/SingleStageMacroController.h"
#include "game/flow/modules/CamSettingsModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/GameStatsModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/flow/tests/SampleModeTestSupport.h"
#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/overprints/OverprintVisibility.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/db/Queries.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/gamelib/tests/RaceTestSupport.h"
#include "libs/genericlib/Memory.h"

namespace race_set_up_test {

using namespace GameData;

// A container of a chosen class standing at a chosen child event of a chosen count, with
// standings of its own, nested under its parent.
class Level : public EventContainer {
public:
    // Item storage is created only for the kind of standings the type calls for, before Add can
    // run, so the casts made on Add's result hold. A plain stage or time attack level gets no
    // items here and serves only as a link in the chain.
    Level(const ZUN::TypeDescriptor& type, int32_t current, uint32_t count) : m_type(type), m_count(count)
    {
        m_iCurrentEvent = current;
        if (type.IsA(kRallyContainerType)) m_standings.CreateRallyItems(21);
        if (type.IsA(kChampionshipContainerType)) m_standings.CreateChampItems(21);
        SetResults(&m_standings);
    }
    // The tests declare a nested child after its parent, so the child is already destroyed when
    // this runs. The pointer is cleared without being followed, which keeps the base destructor
    // from meeting a stale one.
    ~Level() override { m_pEventInProgress = nullptr; }
    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return m_type; }
    bool ResetRaceSetup() override { return true; }
    bool IsLastEvent() override { return false; }
    uint32_t GetEventCount() const override { return m_count; }
    void Nest(Level* child) { m_pEventInProgress = child; }
    // Enters a participant once and returns the item stored for him, still owned by m_standings.
    // The caller casts it to RallyItemResults or ChampItemResults, so the level must have been
    // built with the matching type.
    ItemResults* Add(const ParticipantId& who)
    {
        EXPECT_TRUE(m_standings.AddResult(who, ZUN::CObjectId()));
        return m_standings.FindResult(who);
    }

private:
    // Held by reference, so the descriptor must outlive the level; the tests pass the kinds'
    // global descriptors.
    const ZUN::TypeDescriptor& m_type;
    uint32_t m_count;
    // SetResults is given this member's address, so a level has to stay where it was built: a copy
    // would point at the standings of the one it came from.
    EventResult m_standings;
};

// The same number gives an equal id each time, so the tests can enter a driver in the standings
// and look for him among the race entries without keeping the id.
ParticipantId Driver(int i) { return ParticipantId(ZUN::CObjectId(("SET_UP_DRIVER_" + std::to_string(i)).c_str())); }

// A race of three participants with known ids, current while it lives.
struct CurrentTestRace {
    // The ids are written before Init receives the settings, and CurrentRace is set last, when the
    // race is ready to be found through it.
    CurrentTestRace()
    {
        RaceTest::FillSettings(settings, 3);
        for (size_t i = 0; i < settings.Partecipant.Count(); ++i) settings.Partecipant[i]->SetParticipantId(Driver(int(i)));
        race.SetComponentsFile(nullptr);
        EXPECT_TRUE(race.Init(&settings));
        CurrentRace = &race;
    }
    // The global goes back to null rather than to an earlier race, so two of these must not
    // overlap. It is cleared before the members are destroyed, so it does not point at a race
    // being torn down.
    ~CurrentTestRace() { CurrentRace = nullptr; }
    // Declared before the race, and so destroyed after it, because the race is initialised with
    // this object's address. Tests also change participants here after Init and expect the next
    // fill to see it.
    CAbsRaceSettings settings;
    RaceTest::TestRace race;
};

// The controller with the mode's in-race results following a chain.
struct EntriesRig {
    // A null chain is accepted and stands for a mode with no current event. The chain is not owned
    // and has to outlive the rig.
    explicit EntriesRig(EventContainer* chain)
    {
        results.SetCurrentEvent(chain);
        controller.RegisterModule(&results);
    }
    // Declared before the controller so that it is destroyed after it: the controller is handed
    // this module's address.
    InRaceResultsModule results;
    RaceMacroController controller{nullptr, 0};
};

TEST(RaceEntries, TheRallyTimeAndTheLastStageComeFromTheRallysFinishedStages)
{
    CurrentTestRace current;
    // Set once before the loop, as the participants' results are the same in each case.
    // Participant 1 gets partial times of 10, 20, 30 and 40, so SplitTimes[3] must be 40.
    current.settings.Partecipant[2]->Results.bOut = true;
    for (int k = 0; k < 4; ++k) current.settings.Partecipant[1]->Results.fPartialRaceTime[k] = 10.0f * float(k + 1);
    struct Case {
        const char* what;
        // The zero-based index of the stage under way, which is also the number of stages
        // finished. With three stages, index 2 means two are finished and the last one is being
        // driven.
        int32_t currentStage;
        uint32_t stages;
        bool lastStage;
        float driver1Total;
    } cases[] = {
        {"first stage: nobody has a rally time", 0, 3, false, 0.0f},
        {"second of three", 1, 3, false, 250.0f},
        {"two finished of three: the last stage", 2, 3, true, 250.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level rally(kRallyContainerType, c.currentStage, c.stages);
        Level stage(kSingleStageContainerType, -1, 0);
        rally.Nest(&stage);
        // Driver 1 is entered before driver 0, so the standings are in another order than the
        // participants. A fill that matched by position would give driver 1 the 240 of driver 0;
        // only matching by id gives him 250.
        static_cast<RallyItemResults*>(rally.Add(Driver(1)))->SetTotalTime(250.0f);
        static_cast<RallyItemResults*>(rally.Add(Driver(0)))->SetTotalTime(240.0f);
        EntriesRig rig(&rally);
        // Set to the opposite of the expected value, so the check passes only if the fill writes
        // the flag.
        current.race.GetStandings().LastStageOfRally = !c.lastStage;
        rig.controller.FillRaceEntries();
        const RaceStandings& standings = current.race.GetStandings();
        // The same race is filled again in each case, so a count of three also shows that a fill
        // replaces the earlier entries instead of adding to them.
        ASSERT_EQ(standings.Entries.size(), 3u) << "one entry per participant";
        EXPECT_EQ(standings.LastStageOfRally, c.lastStage);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(standings.Entries[size_t(i)].Participant, Driver(i)) << i;
        EXPECT_FLOAT_EQ(standings.Entries[1].TimeBeforeStage, c.driver1Total);
        // The standings hold 240 even in the first case, yet 0 is expected there: totals count
        // only once a stage of the rally is finished.
        EXPECT_FLOAT_EQ(standings.Entries[0].TimeBeforeStage, c.currentStage > 0 ? 240.0f : 0.0f);
        EXPECT_FLOAT_EQ(standings.Entries[2].TimeBeforeStage, 0.0f) << "no standings item";
        EXPECT_FLOAT_EQ(standings.Entries[1].SplitTimes[3], 40.0f);
        EXPECT_TRUE(standings.Entries[2].OutOfRace);
        EXPECT_FALSE(standings.Entries[1].OutOfRace);
        EXPECT_EQ(standings.Entries[1].ChampionshipPoints, 0) << "no championship";
    }
}

TEST(RaceEntries, PointsComeFromTheChampionshipOnceARallyIsFinishedAndALoneStageOutsideARallyIsNoLastStage)
{
    CurrentTestRace current;
    // The value is the championship's current event, so it also counts the finished rallies. At 0
    // the first rally is still open; at 1 one has been completed.
    for (int32_t finished : {0, 1}) {
        SCOPED_TRACE(finished);
        Level championship(kChampionshipContainerType, finished, 4);
        // The stage hangs directly under the championship with no rally between them. The entries
        // are still filled, so a power stage counts as a lone stage here.
        Level stage(kPowerStageContainerType, -1, 0);
        championship.Nest(&stage);
        static_cast<ChampItemResults*>(championship.Add(Driver(2)))->SetPoints(18);
        EntriesRig rig(&championship);
        // Starts as true so that the fill has to clear it; a flag merely left alone would fail the
        // check below.
        current.race.GetStandings().LastStageOfRally = true;
        rig.controller.FillRaceEntries();
        const RaceStandings& standings = current.race.GetStandings();
        ASSERT_EQ(standings.Entries.size(), 3u);
        // The 18 points are in the standings on both passes. They must be held back as 0 while no
        // rally is finished and appear once one is.
        EXPECT_EQ(standings.Entries[2].ChampionshipPoints, finished ? 18 : 0);
        EXPECT_EQ(standings.Entries[0].ChampionshipPoints, 0);
        EXPECT_FALSE(standings.LastStageOfRally) << "no rally";
    }
}

TEST(RaceEntries, NothingIsFilledWithoutALoneStageContainerAChainOrARace)
{
    CurrentTestRace current;
    RaceStandings& standings = current.race.GetStandings();
    Level timeAttack(kTimeAttackContainerType, 0, 1);
    {
        EntriesRig rig(&timeAttack);
        rig.controller.FillRaceEntries();
        // The copy is also called on its own, since it too must leave the entries empty when the
        // chain has no lone stage.
        rig.controller.CopySingleStageEntries();
        EXPECT_TRUE(standings.Entries.empty()) << "no lone-stage container in the chain";
    }
    {
        EntriesRig rig(nullptr);
        rig.controller.FillRaceEntries();
        EXPECT_TRUE(standings.Entries.empty()) << "no chain";
    }
    Level stage(kSuperSingleStageContainerType, -1, 0);
    EntriesRig rig(&stage);
    // Only the global is cleared. The race itself lives on, so the standings reference stays valid
    // and can show that nothing was written to it.
    CurrentRace = nullptr;
    rig.controller.FillRaceEntries();
    EXPECT_TRUE(standings.Entries.empty()) << "no current race";
    // With the race current again the same rig fills three entries, which shows that the missing
    // race alone stopped the fill before. It also shows that a stage with no parent is enough.
    CurrentRace = &current.race;
    rig.controller.FillRaceEntries();
    EXPECT_EQ(standings.Entries.size(), 3u);
}

TEST(RaceEntries, ASplitTimeOfAnOfflineLoneStageRefreshesTheEntriesSplitTimes)
{
    CurrentTestRace current;
    Level stage(kSingleStageContainerType, -1, 0);
    EntriesRig rig(&stage);
    rig.controller.FillRaceEntries();
    RaceStandings& standings = current.race.GetStandings();
    ASSERT_EQ(standings.Entries.size(), 3u);
    EXPECT_FLOAT_EQ(standings.Entries[0].SplitTimes[0], 0.0f);
    // Changed after the fill, so the entry keeps its old 0 until the split event makes the
    // controller read the participants again.
    current.settings.Partecipant[0]->Results.fPartialRaceTime[0] = 31.5f;
    // Leaves two entries for three participants, so the refresh must bring the count back to three
    // as well as copy the times.
    standings.Entries.pop_back();
    rig.controller.AttachToRace();
    VData* first = current.race.GetVData(0);
    ASSERT_NE(first, nullptr);
    // The event travels as an address in an integer argument. It can live on the stack because the
    // refresh is complete when Notify returns, as the checks right after it need.
    RacePartialEvent split{};
    split.vdata = first;
    split.index = 0;
    current.race.Notify(RaceEvent_PartialTime, reinterpret_cast<uintptr_t>(&split));
    ASSERT_EQ(standings.Entries.size(), 3u) << "the count follows the participants";
    EXPECT_FLOAT_EQ(standings.Entries[0].SplitTimes[0], 31.5f);
    EXPECT_EQ(standings.Entries[0].Participant, Driver(0)) << "the rest of the entry stays";
    // The rig is destroyed before the race, so the controller has to let go of the race while both
    // still exist.
    rig.controller.DetachFromRace();
}

// The preparation on the sample game, whose "TRACK_TEST_SSS" is a super special stage.
class RacePreparation : public modetest::SampleModeGame {};

TEST_F(RacePreparation, TheRaceCamerasTheirSettingsAndTheSuperSpecialSwitchAreSetUp)
{
    // The rest of the test relies on the database telling these two tracks apart: one must turn
    // the switch on and the other off.
    ASSERT_TRUE(DB::IsTrackSuperSpecialStage(containerstest::kLapTrack));
    ASSERT_FALSE(DB::IsTrackSuperSpecialStage(containerstest::kPointToPoint));
    modetest::ModeFlow flow;
    CamSettingsModule cameraSettings;
    cameraSettings.SetLookToApex(false);
    DefaultPlayerChoicesModule choices;
    choices.GetCurrent().m_oTrackKey = containerstest::kLapTrack;
    // The race cameras: a set of chase cameras, then the photo mode's.
    cameralib::CXR_CameraSet::SXR_Params chaseParams, photoParams;
    chaseParams.SetName("ChaseCameras");
    photoParams.SetName(RaceMacroController::kPhotoModeCameraSet);
    cameralib::CXR_CameraMng cameras;
    // The sets are added in this order, which puts the photo mode's set at index 1, the value
    // expected from the controller later. Both parameter objects are declared before the manager
    // and so outlive it.
    for (const cameralib::CXR_CameraSet::SXR_Params* params : {&chaseParams, &photoParams}) {
        auto* set = MemNew<cameralib::CXR_CameraSet>();
        set->SetParams(params);
        cameras.AddEntry(set);
    }
    {
        RaceMacroController controller(nullptr, 0);
        controller.RegisterModule(&cameraSettings);
        controller.RegisterModule(&choices);
        controller.SetFsmParams(&flow);
        flow.SetParameter("IsSuperSS", true);
        controller.PrepareRace();
        EXPECT_TRUE(flow.Param("IsSuperSS")) << "no race: the switch keeps its value";
        // Without a race there are no cameras to search, and -1 stands for no photo mode set.
        EXPECT_EQ(controller.GetPhotoModeCameraSet(), -1);

        CurrentTestRace current;
        current.race.SetCameraManager(&cameras);
        // The same controller prepares again, now with a current race and its cameras, so the set
        // index must move from -1 to 1.
        controller.PrepareRace();
        EXPECT_EQ(controller.GetPhotoModeCameraSet(), 1);
        EXPECT_EQ(cameras.GetGlobalSettings().m_LookToApex, cameralib::CXR_GlobalSettings::False)
            << "the free look the settings hold";
        EXPECT_TRUE(flow.Param("IsSuperSS"));
        // Only the track changes before the third preparation. The switch was true until now, so
        // false can come only from looking up the newly chosen track.
        choices.GetCurrent().m_oTrackKey = containerstest::kPointToPoint;
        controller.PrepareRace();
        EXPECT_FALSE(flow.Param("IsSuperSS"));
        // The race is destroyed before the controller, so the ties are undone here while race,
        // cameras, controller and flow all still exist.
        current.race.SetCameraManager(nullptr);
        controller.DetachFromRace();
        controller.SetFsmParams(nullptr);
    }
    // Overprint visibility is shared state, so it is put back for the tests that follow.
    Overprints::ResetVisibility();
}

} // namespace race_set_up_test

namespace {

// The game statistics as the race's end hands them over.
struct FinishStats : GameStatsModule {
    FinishStats() : GameStatsModule(nullptr, nullptr, nullptr) {}
    // Replaces the base's handling with a log, so a test can check how often the race's end was
    // reported as well as with what values.
    void EndRaceStats(int32_t position, bool record) override { ends.push_back({position, record}); }
    std::vector<std::pair<int32_t, bool>> ends;
};
struct ControllerEvents : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
    std::vector<int32_t> events;
};

} // namespace

TEST(RaceFinalClassification, TheFinishIsShownAndTheStatisticsToldOnlyWithBothModules)
{
    race_set_up_test::CurrentTestRace current;
    FinishStats stats;
    DefaultPlayerChoicesModule choices;
    // The statistics object is shared by both passes. A single logged finish after the second pass
    // therefore also shows that the first one told it nothing.
    for (bool withStats : {false, true}) {
        SCOPED_TRACE(withStats ? "both modules" : "no statistics");
        RaceMacroController controller(nullptr, 0);
        ControllerEvents heard;
        controller.AddObserver(&heard);
        controller.RegisterModule(&choices);
        if (withStats) controller.RegisterModule(&stats);
        controller.AttachToRace();
        current.race.Notify(RaceEvent_RaceEnded3, 0);
        // Just the finish event is counted, so other events the controller may send do not disturb
        // the check.
        const size_t shown = size_t(std::count(heard.events.begin(), heard.events.end(),
                                               int32_t(RaceMacroController::kEventShowFinish)));
        EXPECT_EQ(shown, withStats ? 1u : 0u);
        if (withStats) {
            // An offline race outside a lone stage: place 0, and the finish counts.
            EXPECT_EQ(stats.ends, (std::vector<std::pair<int32_t, bool>>{{0, true}}));
        } else {
            EXPECT_TRUE(stats.ends.empty());
        }
        // The observer is declared after the controller and so is destroyed first at the end of
        // the pass; it must be removed before that.
        controller.DetachFromRace();
        controller.RemoveObserver(&heard);
    }
}

namespace {

class RaceFinalPlace : public modetest::SampleModeGame {};

} // namespace

// The place told to the statistics as the race ends is the player's place in the stage as
// it ranks, by his time: the stage's own list stays in the order its drivers were entered
// until the stage ends, after the race.
TEST_F(RaceFinalPlace, ThePlayersPlaceIsTheRankOfHisTimeNotTheOrderOfTheEntries)
{
    // The other drivers have 101, 102 and 103, so the place is one more than the number of times
    // below the player's: 102.5 is behind 101 and 102 and gives place 3.
    struct Case {
        float playerTime;
        int32_t place;
    } cases[] = {{100.0f, 1}, {101.5f, 2}, {102.5f, 3}, {104.0f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        modetest::ModeFlow flow;
        SingleStageMacroController mode;
        Connect(mode, flow);
        SetPlayers(1);
        GiveChoices(mode.GetConfig());
        FSMLabel out;
        // The two labels take the mode from its start to the race in this order; the stage
        // container and its results are read only after that.
        mode.OnEvent(FSMLabel("START_GAME"), out);
        mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out);
        GameData::BaseStageContainer* stage = mode.GetConfig().GetRootContainer();
        ASSERT_NE(stage, nullptr);
        // The computer drivers' times stay between the player's cases.
        SetStageTimes(*stage->GetResults(), 1, {c.playerTime, 101.0f, 102.0f, 103.0f});
        IInRaceResults* results = mode.GetModule<IInRaceResults>();
        ASSERT_NE(results, nullptr);
        // The ranking is built from the times set just above, so it has to come after them and
        // before the race's end asks for the place.
        ASSERT_TRUE(results->BuildResults());

        race_set_up_test::CurrentTestRace current;
        FinishStats stats;
        RaceMacroController controller(nullptr, 0);
        // The results and choices are the mode's own modules, so the race controller reads the
        // stage the times were written to. Only the statistics are replaced by the logging ones.
        controller.RegisterModule(results);
        controller.RegisterModule(mode.GetModule<IPlayerChoices>());
        controller.RegisterModule(&stats);
        controller.AttachToRace();
        current.race.Notify(RaceEvent_RaceEnded3, 0);
        EXPECT_EQ(stats.ends, (std::vector<std::pair<int32_t, bool>>{{c.place, true}}));
        // The controller leaves the race before the mode, whose modules it was given, is released.
        controller.DetachFromRace();
        Release(mode);
    }
}
