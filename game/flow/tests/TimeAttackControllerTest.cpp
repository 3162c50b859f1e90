// The time attack mode's controller on the sample game: the flow's choices lead to the
// ghost loads, the race is started when the flow leaves for it, and after the race the
// step saves a new ghost or the game's progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMParameterList.h"
#include "game/flow/modes/ConfigBlocks.h"
#include "game/flow/modes/TimeAttackMacroController.h"
#include "game/flow/tests/SampleModeTestSupport.h"
#include "game/flow/tests/SampleFlowLabels.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/DataPackageClass.h"

using namespace containerstest;
using modetest::Steps;

namespace {

// The sample stage, given the tarmac set-up so a time attack can start on it.
class TimeAttackModeGame : public modetest::SampleModeGame {
protected:
    // The preset is changed in the shared database record and not in a copy, so it would carry
    // over into later tests if TearDown didn't put it back.
    void SetUp() override
    {
        modetest::SampleModeGame::SetUp();
        choice.m_oRallyKey = ZUN::CObjectId("RALLY_SAMPLE");
        auto* track = const_cast<DB::Track*>(DB::FindTrack(kPointToPoint));
        ASSERT_NE(track, nullptr);
        savedPreset = track->m_oIdealPreset;
        track->m_oIdealPreset = ZUN::CObjectId("SETUP_TARMAC");
    }
    void TearDown() override
    {
        // The lookup is checked again because TearDown also runs after a failed assertion in
        // SetUp, when the track may not have been found. The record is restored before the base
        // tears its game down.
        if (auto* track = const_cast<DB::Track*>(DB::FindTrack(kPointToPoint))) track->m_oIdealPreset = savedPreset;
        modetest::SampleModeGame::TearDown();
    }
    void Choose(TimeAttackMacroController& mode, modetest::ModeFlow& flow)
    {
        GiveChoices(mode.GetConfig());
        mode.SetLabelSink(&flow);
    }

    ZUN::CObjectId savedPreset;
};

// A finished run of the sample stage in 95 s stored in the mode's first ghost slot, as the
// race leaves it; whether the slot took it.
bool StoreFinishedRun(TimeAttackMacroController& mode)
{
    // The 95 s matter to the saved ghost test, where the run has to beat a loaded ghost of 120 s.
    // The sixteen bytes merely stand for a recording.
    CAbsVehicleResults run;
    run.fRaceTime = 95.0f;
    run.bFinish = true;
    GameData::PhantomDataSlots::RunDescription about;
    about.track = kPointToPoint;
    return mode.GetConfig().GetPhantomBuffers().StoreRun(0, run, about, std::vector<uint8_t>(16, 1), false);
}

} // namespace

TEST_F(TimeAttackModeGame, TheRallyAndStageChoicesLeadToTheGhostLoads)
{
    modetest::ModeFlow flow;
    TimeAttackMacroController mode;
    Choose(mode, flow);
    EXPECT_TRUE(mode.GetType().IsA(GameModeMacroController::kType));
    // Slot 0 is filled first, so that finding it unused at the end proves the selections emptied
    // it.
    ASSERT_TRUE(StoreFinishedRun(mode));
    for (const char* e : {"RALLY_SELECTED", "STAGE_SELECTED"}) {
        FSMLabel out("untouched");
        // False again means that the mode fired a step itself, yet `out` is still overwritten with
        // the event's name.
        EXPECT_FALSE(mode.OnEvent(FSMLabel(e), out)) << e;
        EXPECT_EQ(out.view(), e) << "the label is the event";
    }
    EXPECT_EQ(flow.fired, (Steps{"SAVE_GoToPhantomLoadHeaders", "SAVE_GoToPhantomLoad"}));
    EXPECT_EQ(sampleflows::Unnamed("TimeAttackGameModeConf", flow.fired), Steps{}) << "the sample's flow names both";
    EXPECT_FALSE(mode.GetConfig().GetPhantomBuffers().GetSlot(0)->header.m_bUsed) << "a new stage starts with no ghost";
    mode.SetLabelSink(nullptr);
}

TEST_F(TimeAttackModeGame, AfterTheRaceANewGhostIsSavedElseTheGamesProgress)
{
    for (bool newGhost : {false, true}) {
        SCOPED_TRACE(newGhost);
        modetest::ModeFlow flow;
        TimeAttackMacroController mode;
        Choose(mode, flow);
        FSMLabel out;
        ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
        EXPECT_EQ(out.view(), "EXIT_TO_RACE_TATTACK");
        // OnEvent returns true even when no race could be set up, so success has to be read from
        // the empty start error and the race event.
        EXPECT_TRUE(mode.GetStartError().empty()) << mode.GetStartError();
        ASSERT_NE(mode.GetConfig().GetRaceEvent(), nullptr);
        EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), mode.GetConfig().GetRaceEvent());
        // The run is stored between the start and the exit, as a race would do it. It is the sole
        // difference between the two passes, so it alone decides between Save_Phantom and
        // Save_GameProg.
        if (newGhost) {
            ASSERT_TRUE(StoreFinishedRun(mode));
        }
        // A forced exit still ends the attack here: the step is chosen and TIME_ATTACK_END is
        // reported with or without a new ghost.
        mode.OnRaceExit(FSMLabel("FromRace_Forced"));
        EXPECT_EQ(mode.GetReturnLabel().view(), newGhost ? "Save_Phantom" : "Save_GameProg");
        EXPECT_EQ(mode.GetReportedEvents(), Steps{"TIME_ATTACK_END"});
        mode.OnLabel(FSMLabel("FromRace"));
        EXPECT_EQ(flow.fired.back(), mode.GetReturnLabel().view());
        EXPECT_EQ(sampleflows::Unnamed("TimeAttackGameModeConf", flow.fired), Steps{}) << "the sample's flow names it";
        EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), nullptr);
        mode.SetLabelSink(nullptr);
    }
}

TEST_F(TimeAttackModeGame, AStageTheDatabaseDoesNotKnowHandsNoRaceOverAndSaysWhy)
{
    modetest::ModeFlow flow;
    TimeAttackMacroController mode;
    Choose(mode, flow);
    // Replaces the valid track after Choose, so the stage key is what makes the start fail.
    mode.GetConfig().GetPlayerChoice().m_oTrackKey = ZUN::CObjectId("TRACK_NOWHERE");
    FSMLabel out;
    ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), nullptr);
    EXPECT_NE(mode.GetStartError().find("the chosen track"), std::string::npos) << mode.GetStartError();
    // Nothing was raced: the race's end leaves the step as it was and reports nothing.
    mode.SetReturnLabel("Exit_Race");
    // Exit_Race was set by hand as a marker. After a real race this call would have replaced it
    // with one of the two save steps.
    mode.OnRaceExit(FSMLabel("FromRace"));
    EXPECT_EQ(mode.GetReturnLabel().view(), "Exit_Race");
    EXPECT_TRUE(mode.GetReportedEvents().empty());
    mode.SetLabelSink(nullptr);
}

TEST_F(TimeAttackModeGame, AtTheStartThePlayersCarTakesTheStagesBestRecordAsItsTarget)
{
    auto* records = const_cast<DB::TrackRecord*>(DB::FindTrackRecord(kPointToPoint));
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->m_aItems.Count(), 1u) << "the sample stage keeps one record";
    // Kept because the loop overwrites this entry in the shared database; it is written back after
    // the last case.
    const float shipped = records->m_aItems[0]->m_fRecord;
    DB::TrackRecordEntry faster, none, negative;
    faster.m_fRecord = 55.0f;
    negative.m_fRecord = -3.0f;
    // The target is the lowest positive time in the list, wherever it stands. From 61.25, 55 and
    // the default entry it is 55; from 0, -3 and the default entry nothing counts, and the target
    // stays 0.
    struct Case {
        const char* title;
        float first;                              // the shipped entry's time
        std::vector<DB::TrackRecordEntry*> added; // entries listed after it
        float target;
    } cases[] = {{"the shipped record", shipped, {}, 61.25f},
                 {"a better time listed later", shipped, {&faster, &none}, 55.0f},
                 {"no positive time: no target", 0.0f, {&negative, &none}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        records->m_aItems[0]->m_fRecord = c.first;
        for (DB::TrackRecordEntry* e : c.added) records->m_aItems.PushBack(e);
        modetest::ModeFlow flow;
        TimeAttackMacroController mode;
        Choose(mode, flow);
        FSMLabel out;
        ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
        const GameData::RaceEvent* event = mode.GetConfig().GetRaceEvent();
        ASSERT_NE(event, nullptr);
        ASSERT_FALSE(event->vehicles.Empty());
        CVehicleCfg* car = event->vehicles[0].Config;
        // Setting up the race leaves the target at 0; OnRaceStart is what writes it, and to the
        // first car alone.
        EXPECT_EQ(car->m_fTargetTime, 0.0f) << "not before the race starts";
        mode.OnRaceStart();
        EXPECT_FLOAT_EQ(car->m_fTargetTime, c.target);
        for (size_t i = 1; i < event->vehicles.Count(); ++i) EXPECT_EQ(event->vehicles[i].Config->m_fTargetTime, 0.0f);
        // The added entries are pointers to locals of this test, so they are taken out of the
        // database list before the next case and before they go out of scope.
        records->m_aItems.Resize(1);
        mode.SetLabelSink(nullptr);
        // Removing the sink doesn't withdraw the race. The hand-over lasts until the mode is
        // destroyed at the end of the pass, which the check after the loop relies on.
        EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), event) << "the mode's set-up is handed over";
    }
    EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), nullptr) << "a mode that goes takes its hand-over back";
    records->m_aItems[0]->m_fRecord = shipped;
}

TEST_F(TimeAttackModeGame, TheRunIsRacedWithThePlayersRaceOptionsFromTheMainMenusPackage)
{
    // The package the main menu leaves: its race options among its blocks.
    ZUN::Metadata::DataPackageClass package("InformationsPackage");
    package.AppendMember(ZUN::Metadata::Declare<GameData::RaceOptions*>("RaceOptions"));
    // The package's member is pointed at the fixture's options before the mode is built from the
    // package.
    PointConfigBlocks(&package, {{"RaceOptions", &raceOptions}});
    modetest::ModeFlow flow;
    TimeAttackMacroController mode(&package);
    // Choices and options are given directly and race options are not, so the pointer found in the
    // container must have come through the package.
    mode.GetConfig().GetPlayerChoice() = choice;
    mode.GetConfig().SetOptions(&options);
    mode.SetLabelSink(&flow);
    FSMLabel out;
    ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out)) << mode.GetStartError();
    EXPECT_EQ(mode.GetConfig().GetContainer().GetRaceOptions(), &raceOptions);
    mode.SetLabelSink(nullptr);
}

TEST_F(TimeAttackModeGame, TheStagesSavedGhostIsRacedFromTheFirstSlotAndABetterRunBecomesTheSavedOne)
{
    // `kept` and `raced` differ in the second case: hiding a ghost takes it out of the race but
    // leaves its data in the slot. A ghost of another stage doesn't reach the slot at all.
    struct Case {
        const char* title;
        ZUN::CObjectId savedTrack; // the stage the saved ghost was run on
        bool noneChosen;           // the ghost page's pick is no ghost
        bool kept;                 // the slot holds the saved ghost at the start
        bool raced;
    } cases[] = {{"the chosen stage's ghost", kPointToPoint, false, true, true},
                 {"the chosen stage's ghost, none picked", kPointToPoint, true, true, false},
                 {"another stage's ghost", ZUN::CObjectId("TRACK_ELSEWHERE"), false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        modetest::ModeFlow flow;
        TimeAttackMacroController mode;
        Choose(mode, flow);
        // The save helper must point at the mode's one-slot ghost and not at the race's buffers,
        // since that object is what gets written.
        EXPECT_EQ(mode.GetPhantomSaveHelper().GetGhostSlot(0), &mode.GetSavedGhost()) << "the one-slot form is saved";
        EXPECT_EQ(mode.GetSavedGhost().GetSlotCount(), 1);
        // What the load before the race read.
        GameData::PhantomDataSlots::Header loaded;
        loaded.m_bUsed = true;
        loaded.TrackHash = c.savedTrack;
        loaded.VehicleResults.fRaceTime = 120.0f;
        ASSERT_TRUE(mode.GetSavedGhost().StoreLoaded(0, loaded, std::vector<uint8_t>(16, 2)));
        FSMLabel out;
        // Loaded, the ghost is put in the slot and the ghost page comes next.
        EXPECT_FALSE(mode.OnEvent(FSMLabel("GHOST_LOADED"), out));
        EXPECT_EQ(flow.fired, (Steps{"GoToGhostSel"}));
        EXPECT_EQ(mode.GetStageGhost().GetModule().GetSlotRecord(0).visible, c.kept) << "the page focuses the own ghost";
        // Hiding comes after GHOST_LOADED, which makes a matching ghost visible, and before
        // EXIT_TO_RACE, which must respect the pick.
        if (c.noneChosen) mode.GetStageGhost().GetModule().HideGhosts();
        ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out)) << mode.GetStartError();
        const GameData::PhantomDataSlots::Slot* first = mode.GetConfig().GetPhantomBuffers().GetSlot(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->header.m_bUsed, c.kept);
        EXPECT_EQ(mode.GetStageGhost().GetModule().GetSlotRecord(0).visible, c.raced) << "the page's pick is raced";
        if (c.kept) EXPECT_FLOAT_EQ(first->header.VehicleResults.fRaceTime, 120.0f);
        // Putting the loaded ghost in the slot must not count as a change, or a race without a
        // better run would look as if it had a new ghost to save.
        EXPECT_FALSE(mode.GetConfig().GetPhantomBuffers().IsChanged()) << "a loaded ghost is nothing new to save";

        // The player's run beats it: the run is what the ghost save writes.
        ASSERT_TRUE(StoreFinishedRun(mode));
        // The exit carries the run from the race's buffers into the saved ghost: 95 s replaces the
        // loaded 120 s, and in the third case the other stage's track key gives way to this one.
        mode.OnRaceExit(FSMLabel("FromRace_Forced"));
        EXPECT_EQ(mode.GetReturnLabel().view(), "Save_Phantom");
        const GameData::PhantomDataSlots::Slot* saved = mode.GetSavedGhost().GetSlot(0);
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(saved->header.m_bUsed);
        EXPECT_TRUE(saved->header.TrackHash.IsEqual(kPointToPoint));
        EXPECT_FLOAT_EQ(saved->header.VehicleResults.fRaceTime, 95.0f);
        EXPECT_FALSE(mode.GetStageGhost().GetModule().GetSlotRecord(0).visible) << "nothing raced after the stage";
        mode.SetLabelSink(nullptr);
    }
}
