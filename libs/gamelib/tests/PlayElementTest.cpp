// Play elements: made by their parameter records for every vehicle, found by the rule's id,
// switched on and off, reset with the component; the player's own respawn rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayTestSupport.h"
#include "libs/gamelib/BlueFlag.h"
#include "libs/gamelib/HoleShot.h"
#include "libs/gamelib/ManualRespawn.h"
#include "libs/gamelib/YellowFlag.h"

namespace RaceTest {
namespace {

struct RespawnRig : PlayRig {
    explicit RespawnRig(float pressing, float speedMax) : PlayRig(2)
    {
        params.PressingTime = pressing;
        params.SpeedMax = speedMax;
        DrawStage(play->EditTrackSpline(0), 400.0f);
        play->UpdateSplineRecords();
        Place(0, {0.0f, 0.0f, 20.0f});
        Place(1, {0.0f, 0.0f, 10.0f});
        play->AddPlayElement(params);
        play->StartRace();
        race.AddObserver(&raceLog);
        clock = 1.0f;
    }
    ~RespawnRig() { race.RemoveObserver(&raceLog); }
    // Steps of 0.1 s with the respawn control held (or not).
    void Hold(int steps, bool held = true)
    {
        for (int i = 0; i < steps; ++i) {
            Physics(0).GetDriverInput().bRespawn = held ? 1 : 0;
            Step(0.1f);
        }
    }
    ManualRespawn::Params params;
    EventLog raceLog;
};

TEST(PlayElement, EveryVehicleGetsTheRuleFoundByItsId)
{
    RespawnRig rig(1.0f, 5.0f);
    const ZUN::CObjectId id("ManualRespawn");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rig.plays[i].GetPlayElementCount(), 1);
        PlayElement* e = rig.plays[i].FindPlayElement(id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetClassId(), ZUN::Hash64("ManualRespawn"));
        EXPECT_EQ(e->GetParams(), &rig.params);
        EXPECT_TRUE(e->Enabled);
    }
    EXPECT_EQ(rig.plays[0].FindPlayElement(ZUN::CObjectId("BlueFlag")), nullptr);
    rig.play->SetPlayElementEnabled("ManualRespawn", false);
    EXPECT_FALSE(rig.plays[1].FindPlayElement(id)->Enabled);
    rig.play->RemovePlayElements();
    EXPECT_EQ(rig.plays[0].GetPlayElementCount(), 0);
}

TEST(PlayElement, ManualRespawnAsksTheRaceOnceHeldLongEnoughAndSlowEnough)
{
    struct Case {
        const char* what;
        float pressing, speedMax, speed;
        bool enabled;
        uint16_t stateBits;
        int requests; // after 2 s held, released, then 2 s held again
    } cases[] = {
        {"the default parameters never accept", 0.0f, 0.0f, 0.0f, true, 0, 0},
        {"held 1 s while slow", 1.0f, 5.0f, 2.0f, true, 0, 2},
        {"too fast", 1.0f, 5.0f, 6.0f, true, 0, 0},
        {"switched off", 1.0f, 5.0f, 2.0f, false, 0, 0},
        {"a remote vehicle's control", 1.0f, 5.0f, 2.0f, true, CXR_PhysicsComponent::kStateRemote, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RespawnRig rig(k.pressing, k.speedMax);
        rig.Physics(0).m_fSpeed = k.speed;
        rig.Physics(0).SetStateBits(k.stateBits);
        rig.play->SetPlayElementEnabled("ManualRespawn", k.enabled);
        rig.Hold(20);
        rig.Hold(3, false);
        rig.Hold(20);
        EXPECT_EQ(rig.raceLog.Count(ManualRespawn::kEventRespawnRequest), k.requests);
    }
}

TEST(PlayElement, ManualRespawnWaitsForThePressingTime)
{
    RespawnRig rig(1.0f, 5.0f);
    rig.Hold(10); // 0.9 s after the press
    EXPECT_EQ(rig.raceLog.Count(ManualRespawn::kEventRespawnRequest), 0);
    rig.Hold(2);
    EXPECT_EQ(rig.raceLog.Count(ManualRespawn::kEventRespawnRequest), 1);
    auto* rule = static_cast<ManualRespawn*>(rig.plays[0].FindPlayElement(ZUN::CObjectId("ManualRespawn")));
    EXPECT_EQ(rule->RespawnPressedTime, -1.0f) << "one request a press";
    // A race restart resets the rule.
    rule->RespawnPressed_PrevFrame = true;
    rig.play->Reset();
    EXPECT_FALSE(rule->RespawnPressed_PrevFrame);
}

TEST(PlayManager, ChangeZonesArePairsOfRacingLineDistancesAndAnOddLastPointIsIgnored)
{
    PlayRig rig(1);
    const ZUN::GVector3 points[] = {{0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 40.0f}, {0.0f, 0.0f, 100.0f}};
    // No line yet: nothing is kept.
    rig.play->SetChangeZones(points, 2);
    EXPECT_EQ(rig.play->GetChangeZoneCount(), 0);
    DrawStage(rig.play->EditTrackSpline(0), 400.0f);
    rig.play->UpdateSplineRecords();
    rig.play->SetChangeZones(points, 3);
    EXPECT_EQ(rig.play->GetChangeZoneCount(), 1);
    struct Case {
        float distance;
        bool inside;
    } cases[] = {{370.0f, true}, {380.0f, false}, {360.0f, false}, {381.0f, false}, {300.0f, false}};
    for (const Case& c : cases) EXPECT_EQ(rig.play->InChangeZone(c.distance), c.inside) << c.distance;
    // A new list replaces the old one; fewer than two points give none.
    rig.play->SetChangeZones(points + 2, 1);
    EXPECT_EQ(rig.play->GetChangeZoneCount(), 0);
    EXPECT_FALSE(rig.play->InChangeZone(370.0f));
}

} // namespace
} // namespace RaceTest

namespace RaceTest {
namespace {

TEST(PlayElement, FlagsEdgeCases)
{
    // Two cars on a 200 m circuit, vehicle 1 starting before the line, vehicle 0 after it;
    // both drive on to the given points (1 m a step). The blue flag is vehicle 0's.
    struct Case {
        const char* what;
        float to0, to1;
        bool blue;
    } cases[] = {
        {"not yet started its laps (lap -1)", 10.0f, 202.0f, false},
        {"lapped, the lapper 8 m behind", 210.0f, 402.0f, true},
        {"lapped, the lapper 30 m behind", 210.0f, 380.0f, false},
        {"the same lap, 12 m behind", 210.0f, 198.0f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PlayRig rig(2);
        Circuit c;
        c.Draw(rig.play->EditTrackSpline(0));
        rig.play->UpdateSplineRecords();
        BlueFlag::Params blue;
        blue.BlueFlagDistance = 20.0f;
        YellowFlag::Params yellow;
        rig.play->AddPlayElement(blue);
        rig.play->AddPlayElement(yellow);
        float at[2] = {10.0f, 190.0f};
        const float to[2] = {k.to0, k.to1};
        for (int i = 0; i < 2; ++i) rig.Place(i, c.At(at[i]), c.Heading(at[i]));
        rig.play->StartRace();
        while (at[0] < to[0] || at[1] < to[1]) {
            for (int i = 0; i < 2; ++i) {
                at[i] = std::fmin(at[i] + 1.0f, to[i]);
                rig.Place(i, c.At(at[i]), c.Heading(at[i]));
            }
            rig.Step();
        }
        rig.Step();
        auto* flag = static_cast<BlueFlag*>(rig.plays[0].FindPlayElement(ZUN::CObjectId("BlueFlag")));
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->Raised, k.blue) << "laps " << rig.plays[0].GetHighestLapCount() << " and "
                                        << rig.plays[1].GetHighestLapCount();
        auto* warn = static_cast<YellowFlag*>(rig.plays[0].FindPlayElement(ZUN::CObjectId("YellowFlag")));
        ASSERT_NE(warn, nullptr);
        EXPECT_FALSE(warn->Raised) << "no incidents are recorded: the yellow flag stays down";
    }
}

} // namespace
} // namespace RaceTest

namespace RaceTest {
namespace {

TEST(PlayElement, TheHoleShotIsTakenWithinSixMetresOfItsPoint)
{
    // A 400 m stage sampled every `spacing` metres; the hole-shot point 52 m up it lies
    // 4 m from the nearest samples of the 8 m line.
    struct Case {
        float spacing;
        bool taken;
    } cases[] = {{2.0f, true}, {8.0f, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.spacing);
        PlayRig rig(1);
        std::vector<ZUN::GVector3> points;
        for (float z = 0.0f; z <= 400.0f; z += k.spacing) points.push_back({0.0f, 0.0f, z});
        DrawLine(rig.play->EditTrackSpline(0), points, false);
        rig.play->UpdateSplineRecords();
        HoleShot::Params params;
        rig.play->AddPlayElement(params);
        rig.Place(0, {0.0f, 0.0f, 10.0f});
        rig.play->StartRace();
        rig.plays[0].SetHoleShotDistance(400.0f - 52.0f);
        auto* hole = static_cast<HoleShot*>(rig.plays[0].FindPlayElement(ZUN::CObjectId("HoleShot")));
        ASSERT_NE(hole, nullptr);
        for (float z = 10.0f; z <= 120.0f; z += 1.0f) {
            rig.Results(0).fRaceTime = z / 10.0f;
            rig.Place(0, {0.0f, 0.0f, z});
            rig.Step();
        }
        EXPECT_EQ(hole->AlreadyTaken, k.taken);
        // Taken once, on reaching the first sample inside the window (2 m short of the point).
        if (k.taken) EXPECT_NEAR(hole->Time, 5.0f, 0.11f);
    }
}

TEST(PlayManager, TheHoleShotPointIsTheRacingLinesNearestSample)
{
    PlayRig rig(1);
    DrawStage(rig.play->EditTrackSpline(0), 400.0f);
    rig.play->UpdateSplineRecords();
    rig.play->SetHoleShot({1.0f, 0.0f, 53.2f});
    EXPECT_EQ(rig.play->GetHoleShotDistance(), 400.0f - 54.0f);
    rig.Place(0, {0.0f, 0.0f, 10.0f});
    rig.play->StartRace();
    EXPECT_EQ(rig.plays[0].GetHoleShotDistance(), 400.0f - 54.0f);
}

} // namespace
} // namespace RaceTest

namespace RaceTest {
namespace {

TEST(PlayElement, InTheTestersModeAHeldRespawnSkipsAlongTheRoad)
{
    ManualRespawn::SetTestersMode(true);
    RespawnRig rig(1.0f, 5.0f);
    ManualRespawn::SetTestersMode(false);
    auto* rule = static_cast<ManualRespawn*>(rig.plays[0].FindPlayElement(ZUN::CObjectId("ManualRespawn")));
    rig.Physics(0).m_fSpeed = 50.0f; // however fast
    rig.Hold(15);
    EXPECT_FALSE(rule->WasFastForwardUsed());
    EXPECT_EQ(rig.raceLog.Count(ManualRespawn::kEventRespawnRequest), 0) << "no request: the vehicle is put back at once";
    const float before = rig.Physics(0).m_oReference.m_vPos.z;
    rig.Hold(10);
    EXPECT_TRUE(rule->WasFastForwardUsed()) << "held past 2 s";
    // Past 2 s (the last 3 or 4 steps) it is put back on the road 5 samples (10 m) further
    // each step, from where the play component has the car on the track.
    EXPECT_GT(rig.Physics(0).m_oReference.m_vPos.z, before + 25.0f);
}

} // namespace
} // namespace RaceTest
