// The race controller over the sample car in the Bullet world (aids on, analogue input each
// race step) with the installation's replay settings: frames of the race's length step it
// once each, and the replay played after the drive shows the car where it was driven. The
// drive sets up the physics for the whole process, so it runs in a process of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/flow/race/RaceController.h"
#include "game/flow/race/ReplayModule.h"
#include "game/flow/race/VCR.h"
#include "game/race/tests/ReplayRaceSupport.h"

namespace SampleRaceSteppingTest {

// Empty when the replay showed the drive; else what went wrong.
std::string DriveAndReplay()
{
    ReplayRaceTest::SampleRaceSetup s;
    std::string why;
    if (!s.Open(1, why)) return why;
    CurrentRace = s.race;
    auto* controller = new RaceController();
    auto* vcr = dynamic_cast<VCR*>(controller->GetStepController());
    if (!vcr || !vcr->GetReplayLogic()) return vcr ? vcr->GetError() : "no recording controller";
    s.race->NotifyCountdownStarted();

    // The car's position after each frame, by the race's step count.
    std::map<int, ZUN::GVector3> driven;
    driven[0] = s.Car(0)->m_oReference.m_vPos;
    float time = 0.0f;
    for (int i = 0; i < 120; ++i) {
        time += 0.04f;
        controller->UpdateFrame(time, 0.04f);
        driven[s.race->GetStepCount()] = s.Car(0)->m_oReference.m_vPos;
    }
    std::string wrong;
    if (s.race->GetStepCount() != 120) wrong += " not one step a frame;";
    if (vcr->GetLastFrame() != 120u) wrong += " not 120 frames recorded;";
    if (!(s.Car(0)->m_sData.fDistance > 20.0f)) wrong += " the car did not drive;";

    // Each replay frame shows the recorded frame before the step it has just run, exactly.
    controller->GetReplayModule()->StartReplay();
    int previous = 0, differing = 0;
    for (int i = 0; i < 100; ++i) {
        time += 0.04f;
        controller->UpdateFrame(time, 0.04f);
        const int step = s.race->GetStepCount();
        const ZUN::GVector3 at = s.Car(0)->m_oReference.m_vPos;
        if (step != previous + 1) wrong += " step " + std::to_string(step) + " after " + std::to_string(previous) + ";";
        previous = step;
        const auto was = driven.find(step - 1);
        if (was == driven.end() || was->second.x != at.x || was->second.y != at.y || was->second.z != at.z) ++differing;
    }
    if (differing) wrong += " " + std::to_string(differing) + " replay frames not where the car was;";
    if (!(driven[previous - 1].z - driven[0].z > 10.0f)) wrong += " the replay did not move the car;";
    delete controller;
    CurrentRace = nullptr;
    return wrong;
}

TEST(SampleRaceStepping, TheReplayShowsTheCarWhereItWasDriven)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string wrong = DriveAndReplay();
            std::fprintf(stderr, "%s\n", wrong.empty() ? "replayed as driven" : wrong.c_str());
            std::exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "replayed as driven");
}

} // namespace SampleRaceSteppingTest
