// The ghost manager driven by a real race's life cycle: the race's beginning starts the
// recording, each step of the race clock is a fixed step of the manager (a frame captured
// every sixth at rate 10), and the race's end decides the best ghost.
#include <gtest/gtest.h>

#include "RaceTestSupport.h"
#include "libs/gamelib/PhantomRaceLink.h"
#include "libs/physics/Vehicle.h"

namespace {

using RaceTest::FillSettings;
using RaceTest::TestRace;

TEST(PhantomRaceLink, TheRacesLifeDrivesTheGhostManager)
{
    CAbsRaceSettings settings;
    FillSettings(settings, 2);
    settings.m_fLapTargetTime = 1e6f;
    TestRace race;
    ASSERT_TRUE(race.Init(&settings));
    race.Start(0);

    Physics::Vehicle car(4);
    car.m_oReference.m_qOrientation = ZUN::GQuaternion::IDENTITY;
    PhantomManager manager;
    PhantomRaceLink link(manager);
    link.Attach(&race);
    PhantomManager::Config config;
    config.rate = 10;
    config.race = &link;
    config.playerVehicle = &car;
    config.playerResults = race.GetVData(0)->results;
    manager.Init(config);

    race.BeginRace();
    ASSERT_TRUE(manager.IsRecording());
    // The clock moves before the step is told: after step n the clock stands n steps on.
    for (int n = 1; n <= 25; ++n) {
        car.m_oReference.m_vPos.z = float(n);
        race.StepRaceClock();
    }
    const auto& live = manager.GetLiveRecording();
    ASSERT_EQ(live.GetCount(), 4u) << "clock steps 5, 11, 17 and 23";
    for (uint32_t f = 0; f < 4; ++f) EXPECT_EQ(live.GetBuffer().At(f).position.z, float(6 * f + 5)) << f;

    race.GetVData(0)->results->fRealDistanceFromEnd = 0.0f; // the player reached the finish
    race.GetVData(0)->results->fBestLap = 12.5f;
    race.EndRaceNow();
    EXPECT_FALSE(manager.IsRecording());
    EXPECT_EQ(manager.GetBestGhostsTaken(), 1u);
    EXPECT_EQ(manager.GetBestRecording().GetCount(), 4u);
    EXPECT_EQ(manager.GetRecordingPhantom()->GetResults().fBestLap, 12.5f);

    link.Attach(nullptr);
    race.BeginRace();
    EXPECT_FALSE(manager.IsRecording()) << "a link that left the race hears nothing";
}

} // namespace
