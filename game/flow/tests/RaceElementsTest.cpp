// The slow-down and wreck race elements: the shared speed curve, the slow-down's phases on
// the physics step, the wreck sequence's rewind, time factor, input block and end, and their
// configurations as the race configurations give them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/components/PhysicsSimulation.h"
#include "game/flow/race/RaceController.h"
#include "game/race/SlowDownRaceElement.h"
#include "game/flow/race/VCR.h"
#include "game/race/WreckEffectRaceElement.h"
#include "game/flow/tests/RaceStepTestSupport.h"
#include "game/race/RaceConfSet.h"
#include "game/race/RaceConfigManager.h"
#include "game/race/replay/ReplayController.h"
#include "game/race/replay/ReplayModeBits.h"
#include "game/race/replay/RewindModeLogic.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace RaceElementsTest {

using RaceStepTest::ScriptedRace;

// The curve is a ramp down, a still part and a ramp up, and past the end the speed stays at full.
// With durations 1, 2 and 1 the bounds fall at 1, 3 and 4 seconds.
TEST(SpeedCurve, DefaultDurationsSlowToAStandstillAndBack)
{
    struct Case {
        float first, t, s;
        int step;
    };
    // The ramps raise the distance from the still part to the exponent: at 0.5 the result is (1 -
    // 0.5)^2 = 0.25, and at 3.5, half a second into the return, it is 0.5^2 = 0.25. At exactly 4.0
    // the step is already 4, so the end bound belongs to the finished phase.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, 1},  {1.0f, 0.5f, 0.25f, 1}, {1.0f, 2.0f, 0.0f, 2},
        {1.0f, 3.5f, 0.25f, 3}, {1.0f, 4.0f, 1.0f, 4},  {1.0f, 9.0f, 1.0f, 4},
        {0.0f, 0.0f, 0.0f, 2}, // no slowing ramp: it starts frozen
    };
    for (const Case& c : cases) {
        const auto p = SlowDownRaceElement::SpeedCurve(c.first, 2.0f, 1.0f, 2.0f, 2.0f, c.t);
        EXPECT_FLOAT_EQ(p.s, c.s) << "first " << c.first << ", t " << c.t;
        EXPECT_EQ(p.step, c.step) << "first " << c.first << ", t " << c.t;
    }
    // With exponent 1 the ramp is linear: 1 - 0.25 = 0.75, where exponent 2 would give 0.5625.
    EXPECT_FLOAT_EQ(SlowDownRaceElement::SpeedCurve(1.0f, 2.0f, 1.0f, 1.0f, 1.0f, 0.25f).s, 0.75f) << "exponent 1";
}

// Keeps the event numbers in the order they arrive, so a test can check that no phase is skipped
// or announced twice.
class PhaseLog : public IObject {
public:
    void OnNotify(IObject*, int32_t event, uintptr_t) override { phases.push_back(event); }
    std::vector<int> phases;
};

// Counts the end calls and keeps the element from the parameters, so both a repeated end and a
// wrong sender show up.
class EndCounter : public WreckEffectRaceElement::EndHandler {
public:
    void OnWreckSequenceEnd(const WreckEffectRaceElement::EndSequenceParams& p) override
    {
        ++ends;
        last = p.element;
    }
    int ends = 0;
    const WreckEffectRaceElement* last = nullptr;
};

// A race with its vehicle manager's physics simulation, current, with a race controller.
struct RaceRig : ::testing::Test {
    // CurrentRace is set before the controller is built. A failed assertion here skips the test
    // body but still runs TearDown, where deleting the null controller does nothing.
    void SetUp() override
    {
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        CurrentRace = &race;
        controller = new RaceController();
        ASSERT_NE(controller->GetStepController(), nullptr);
    }
    void TearDown() override
    {
        delete controller;
        CurrentRace = nullptr;
    }
    PhysicsSimulation* Simulation() { return race.GetVehicleManager()->GetPhysicsSimulation(); }

    // Declared before the race, which is given its address in Init, so the settings are destroyed
    // after the race.
    CAbsRaceSettings settings;
    ScriptedRace race;
    RaceController* controller = nullptr;
};

TEST_F(RaceRig, TheSlowDownScalesThePhysicsStepThroughItsPhasesAndRestoresIt)
{
    ASSERT_NE(Simulation(), nullptr);
    Simulation()->SetTimeStep(0.01f);
    SlowDownRaceElement::Config config;
    // A floor above zero tells the scaled step apart from a full stop: the factor is (1 - 0.2) * s
    // + 0.2, which runs from 1 down to 0.2.
    config.MinRaceSpeed = 0.2f;
    SlowDownRaceElement element;
    element.Init(&config, &race);
    PhaseLog log;
    element.AddObserver(&log);
    element.Enter({});
    EXPECT_TRUE(race.IsFrozenDisplay());
    EXPECT_FLOAT_EQ(element.GetSavedTimeStep(), 0.01f);
    element.Update(0.5f);
    // At 0.5 seconds s is 0.25, so the factor is 0.8 * 0.25 + 0.2 = 0.4 and the step becomes
    // 0.004.
    EXPECT_FLOAT_EQ(Simulation()->GetTimeStep(), 0.01f * (0.8f * 0.25f + 0.2f));
    element.Update(1.5f);
    EXPECT_FLOAT_EQ(Simulation()->GetTimeStep(), 0.01f * 0.2f) << "the bottom of the curve";
    // The elapsed time goes from 2.0 to 3.5, inside the return ramp, and then to 4.5, past the end
    // at 4. The stop in between is what lets phase 3 be seen.
    element.Update(1.5f);
    element.Update(1.0f);
    EXPECT_FLOAT_EQ(Simulation()->GetTimeStep(), 0.01f);
    // A factor other than 1 is put in by hand, so the check after Exit proves that leaving resets
    // it.
    controller->GetStepController()->SetTimeFactorUnclamped(0.3f);
    element.Exit({});
    EXPECT_EQ(log.phases, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(Simulation()->GetTimeStep(), 0.01f);
    EXPECT_EQ(controller->GetStepController()->GetTimeFactor(), 1.0f);
    // The log is declared after the element and so is destroyed first; it has to be detached while
    // both still exist.
    element.RemoveObserver(&log);
}

TEST_F(RaceRig, MinRaceSpeedZeroStopsThePhysicsWhileStill)
{
    Simulation()->SetTimeStep(0.01f);
    SlowDownRaceElement element;
    // A null configuration leaves the defaults in force, with a minimum speed of 0. Two seconds is
    // in the middle of the still part, so the step is exactly zero.
    element.Init(nullptr, &race);
    element.Enter({});
    element.Update(2.0f);
    EXPECT_EQ(Simulation()->GetTimeStep(), 0.0f);
    element.Exit({});
}

TEST(SlowDownRaceElement, WithoutAPhysicsSimulationNoStepChanges)
{
    // This race is not initialised as the rig's is, so there is no step to save and the saved
    // value stays 0, while the phase still advances.
    ScriptedRace race;
    CurrentRace = &race;
    auto* controller = new RaceController();
    SlowDownRaceElement element;
    element.Init(nullptr, &race);
    element.Enter({});
    element.Update(0.5f);
    EXPECT_EQ(element.GetSavedTimeStep(), 0.0f);
    EXPECT_EQ(element.GetPhase(), 1);
    element.Exit({});
    delete controller;
    CurrentRace = nullptr;
    // Without a race controller the curve does not move.
    element.Enter({});
    element.Update(0.5f);
    EXPECT_EQ(element.GetElapsed(), 0.0f);
}


// A race controller recording with replay settings of one frame-counting recordable.
struct WreckRig : ::testing::Test {
    void SetUp() override
    {
        CurrentRace = &race;
        controller = new RaceController(RaceStepTest::MakeSettings(&frame, 10));
        // The tests need the recording step controller, so another kind fails the setup here
        // instead of later in a test.
        vcr = dynamic_cast<VCR*>(controller->GetStepController());
        ASSERT_NE(vcr, nullptr);
        ASSERT_NE(vcr->GetRewindLogic(), nullptr) << vcr->GetError();
        element.Init(nullptr, &race);
        element.AddEndHandler(&handler);
        // The same handler is added twice on purpose: the tests expect one end call, so a
        // duplicate must not be called again.
        element.AddEndHandler(&handler);
        element.Enter({});
    }
    void TearDown() override
    {
        delete controller;
        CurrentRace = nullptr;
    }
    ScriptedRace race;
    uint32_t frame = 0;
    RaceController* controller = nullptr;
    VCR* vcr = nullptr;
    WreckEffectRaceElement element;
    EndCounter handler;
};

// The sequence advances by a fixed amount per Update, whatever time is passed in, which is why
// calls with 0.5 and 0.0 can be mixed. Entering alone does not start it.
TEST_F(WreckRig, TheSequenceBlocksInputPlaysTheCurveAndEndsOnThe121stUpdate)
{
    EXPECT_FALSE(element.IsRunning());
    element.Start();
    ASSERT_TRUE(element.IsRunning());
    EXPECT_TRUE(controller->IsWreckEffectActive());
    EXPECT_TRUE(race.IsFrozenDisplay());
    element.Update(0.5f);
    EXPECT_FLOAT_EQ(vcr->GetTimeFactor(), 1.0f) << "the curve starts at full speed";
    for (int i = 1; i < 31; ++i) element.Update(0.5f);
    EXPECT_NEAR(vcr->GetTimeFactor(), 0.1f, 0.01f) << "the crash speed, below the replay floor";
    const float remaining = element.GetRemaining();
    element.Start();
    EXPECT_EQ(element.GetRemaining(), remaining) << "a second start changes nothing";
    // The loop brings the count to 120 updates: 1, then 30, then 89. A tiny positive remainder is
    // left, so the sequence is still running and one more update is needed to end it.
    for (int i = 31; i < 120; ++i) element.Update(0.0f);
    EXPECT_TRUE(element.IsRunning());
    EXPECT_NEAR(element.GetRemaining(), 0.0000024f, 0.000002f);
    EXPECT_EQ(handler.ends, 0);
    element.Update(0.0f);
    EXPECT_FALSE(element.IsRunning());
    EXPECT_EQ(handler.ends, 1) << "each handler once";
    EXPECT_EQ(handler.last, &element);
    EXPECT_FALSE(controller->IsWreckEffectActive());
    EXPECT_EQ(vcr->GetTimeFactor(), 1.0f);
    // An update after the end must neither restart the sequence nor notify again.
    element.Update(0.0f);
    EXPECT_EQ(handler.ends, 1);
}

// Exit takes the place of the last update: it notifies the handler, clears the wreck effect and
// restores the time factor. A second Exit or a new Enter finds nothing running and stays silent.
TEST_F(WreckRig, LeavingTheStateMidSequenceEndsItOnce)
{
    element.Start();
    for (int i = 0; i < 40; ++i) element.Update(0.0f);
    element.Exit({});
    EXPECT_EQ(handler.ends, 1);
    EXPECT_FALSE(element.IsRunning());
    EXPECT_EQ(vcr->GetTimeFactor(), 1.0f);
    EXPECT_FALSE(controller->IsWreckEffectActive());
    element.Exit({});
    element.Enter({});
    EXPECT_EQ(handler.ends, 1);
}

TEST_F(WreckRig, TheStartWindsTheRecordedRaceBack)
{
    race.NotifyCountdownStarted();
    for (int i = 0; i < 120; ++i) {
        // The recordable's value follows the playback frame, so it is set before each update.
        frame = vcr->GetPlaybackFrame();
        vcr->Update(0.0f, 0.04f);
    }
    // The bit is checked as clear first, so finding it set afterwards shows that Start made the
    // request.
    EXPECT_EQ(vcr->GetModeWord() & Replay::kModeRewindRequested, 0u);
    element.Start();
    EXPECT_NE(vcr->GetModeWord() & Replay::kModeRewindRequested, 0u);
    // Start only requests the rewind; these further updates let the controller carry it out.
    for (int i = 0; i < 3; ++i) {
        frame = vcr->GetPlaybackFrame();
        vcr->Update(0.0f, 0.04f);
    }
    EXPECT_TRUE(vcr->GetRewindLogic()->IsRewinding());
    // Two seconds at 0.04 per update are 50 frames, so from about frame 121 the rewind must reach
    // 71 or earlier.
    EXPECT_LE(vcr->GetRewindLogic()->GetCurrentFrame(), 121u - 50u) << "two seconds back";
}

// The configurations as a race configuration file gives them.
TEST(RaceElementConfigs, MembersNotGivenKeepTheirDefaultsAndClassIdsHashTheCapitalisedName)
{
    // The slow-down gives no values, so its members must all come from defaults. The wreck gives
    // two, and its CrashSpeed of 0.25 differs from the roughly 0.1 that the default sequence
    // reaches.
    const std::string text = R"(<?xml version="1.0" encoding="utf-8"?>
<RaceConfSet>
  <RaceConfig Mode="SingleStage">
    <FSM InitialState="Game">
      <State ClassID="GameRaceStateConfig" Name="Game"/>
      <Element ClassID="SlowDownRaceElementConfig" Name="SlowDown"/>
      <Element ClassID="WreckEffectRaceElementConfig" Name="Wreck" CrashSpeed="0.25" CameraName="WreckCam"/>
    </FSM>
  </RaceConfig>
</RaceConfSet>
)";
    // The test's own files, from the disk.
    RaceStepTest::DiskOnly disk("/");
    const std::string base = QelTest::TempFolder() + "elements";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before WriteImage reads it.
    std::ofstream(base + "_source.xml") << text;
    std::string error;
    ASSERT_TRUE(GetXmlManager()->WriteImage((base + "_source.xml").c_str(), (base + ".bml").c_str(), false, &error))
        << error;
    RaceConfigManager* manager = RaceConfigManager::GetInstance();
    // No file of this exact name is written here, only the source and the .bml image, so the load
    // has to find the image from the .xml name.
    ASSERT_TRUE(manager->Load((base + ".xml").c_str()));
    const RaceConfig* config = manager->Find(ZUN::CObjectId("SingleStage"));
    ASSERT_NE(config, nullptr);
    // The State entry is not counted among the elements, and the two elements keep the order of
    // the file, which the indexes below rely on.
    ASSERT_EQ(config->FSM.Element.Count(), 2u);
    auto* slow = dynamic_cast<SlowDownRaceElement::Config*>(config->FSM.Element[0]);
    auto* wreck = dynamic_cast<WreckEffectRaceElement::Config*>(config->FSM.Element[1]);
    ASSERT_NE(slow, nullptr);
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(slow->GetClassId(), ZUN::Hash64("SlowDownRaceElementConfig"));
    // The reflected names keep the lower-case "race".
    EXPECT_EQ(SlowDownRaceElement::Config::GetMetaClass(), ZUN::Metadata::FindClass("SlowDownraceElementConfig"));
    EXPECT_EQ(WreckEffectRaceElement::Config::GetMetaClass(),
              ZUN::Metadata::FindClass("WreckEffectraceElementConfig"));
    EXPECT_EQ(wreck->GetClassId(), ZUN::Hash64("WreckEffectRaceElementConfig"));
    EXPECT_FLOAT_EQ(slow->FirstDuration, 1.0f);
    EXPECT_FLOAT_EQ(slow->StillDuration, 2.0f);
    EXPECT_FLOAT_EQ(slow->SecondDuration, 1.0f);
    EXPECT_FLOAT_EQ(slow->FirstExponent, 2.0f);
    EXPECT_FLOAT_EQ(slow->SecondExponent, 2.0f);
    EXPECT_FLOAT_EQ(slow->MinRaceSpeed, 0.0f);
    EXPECT_FLOAT_EQ(wreck->BackInTimeSeconds, 2.0f);
    EXPECT_FLOAT_EQ(wreck->CrashSpeed, 0.25f);
    EXPECT_EQ(std::string(wreck->CameraName.c_str()), "WreckCam");
    // The configuration makes its own kind of element, and the caller owns the result and must
    // delete it.
    RaceElement* made = slow->CreateElement();
    EXPECT_NE(dynamic_cast<SlowDownRaceElement*>(made), nullptr);
    MemDeleteObject(made);
    RaceConfSet* loaded = const_cast<RaceConfSet*>(manager->GetConfigSet());
    // The manager outlives this test, so the set is detached before it is deleted; otherwise the
    // manager would keep a dangling pointer. The slow and wreck pointers belong to the set's
    // records and must not be used after this.
    manager->SetConfigSet(nullptr);
    loaded->DeleteRecords();
    MemDeleteObject(loaded);
}

} // namespace RaceElementsTest
