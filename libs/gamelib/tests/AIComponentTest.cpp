// The computer driver's computations and car states on a small race whose vehicles are
// placed by hand: speed profiles, pedal ramps, the steering law, the stuck and respawn
// rules, the finish, the delayed hand-over, the rubber band and the state records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/CarAIComponent.h"
#include "libs/gamelib/ManualRespawn.h"
#include "libs/network/base/BitStream.h"

namespace AIComponentTest {

using RaceTest::Circuit;
using RaceTest::PlayRig;

// A reader of what the stream holds, less the last `cut` bytes.
NET::BitStream ReadBack(NET::BitStream& written, uint32_t cut = 0)
{
    written.UpdateLength();
    return NET::BitStream(written.GetWriteData(), written.GetByteLength() - cut);
}

// A race of n vehicles (the first a local human unless told otherwise) on a straight stage
// up +z, each with a car AI, stepped by hand: the play rules, then the computer drivers.
struct AIRig : PlayRig {
    explicit AIRig(int n, float stage = 300.0f) : PlayRig(n)
    {
        RaceTest::DrawStage(play->EditTrackSpline(0), stage);
        play->UpdateSplineRecords();
        for (int i = 0; i < n; ++i) {
            ai[i].Owner = manager->GetVehicle(i);
            manager->GetVehicle(i)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &ai[i]);
        }
    }
    // Standing at the point, facing the heading (the frame's rows: side, up, forward).
    void Pose(int i, const ZUN::GVector3& at, const ZUN::GVector3& heading = {0.0f, 0.0f, 1.0f})
    {
        Place(i, at, heading);
        ZUN::GMatrix& m = Physics(i).m_oReference.m_mRotation;
        m = ZUN::GMatrix::IDENTITY;
        const ZUN::GVector3 side{heading.z, 0.0f, -heading.x};
        for (int c = 0; c < 3; ++c) {
            m.m[0][c] = (&side.x)[c];
            m.m[2][c] = (&heading.x)[c];
        }
    }
    void Start()
    {
        play->StartRace();
        manager->StartAI();
    }
    void StepAI(float dt = 0.04f)
    {
        Step(dt);
        manager->GetAIManager().UpdateFollowers();
        manager->GetAIManager().Update(clock, dt);
    }
    CXR_CarAIComponent ai[kMax];
};

class AIComputations : public ::testing::Test {
protected:
    void SetUp() override
    {
        AIConfig::GetInstance()->Clear();
        AIParams& p = params();
        p.GetTarget_SpeedFactor = 0.3f;
        p.NodesAtSpeedZero = 5;
        p.AngleSteerFactor = 2.0f;
        p.FollowSplineTarget_Treshold = 0.05f;
        p.LeaveAccAngle = 1.0f;
        p.SplineBrake_MultTreshold = 0.1f;
        p.SplineThrottle_MultTreshold = 0.1f;
        p.RallyCurveSteerMult = 1.0f;
        p.NormalLimit = 0.9f;
        p.RaceFinishedBrakeDelay = 1.0f;
        p.FollowerNOfNodes = 2;
    }
    void TearDown() override { AIConfig::GetInstance()->Clear(); }
    static AIParams& params() { return AIConfig::GetInstance()->GetParams(); }
};

TEST_F(AIComputations, AFlatStraightGets150AndABendOfRadius50WithGripOneGets22)
{
    {
        AIRig rig(2, 400.0f);
        rig.Pose(0, {0.0f, 0.0f, 2.0f});
        rig.Pose(1, {0.0f, 0.0f, 10.0f});
        rig.Start();
        ASSERT_TRUE(rig.ai[1].IsProfileValid(0));
        for (int i : {0, 50, 150, 200}) EXPECT_EQ(rig.ai[1].GetProfileSpeed(0, i), 150.0f) << i;
    }
    AIRig rig(2);
    Circuit c;
    c.n = 157; // 2 m apart: a radius of 49.97 m
    c.Draw(rig.play->EditTrackSpline(0));
    rig.play->UpdateSplineRecords();
    rig.Pose(0, c.At(0.0f), c.Heading(0.0f));
    rig.Pose(1, c.At(20.0f), c.Heading(20.0f));
    rig.Start();
    const float expected = std::sqrt(9.81f * c.Radius());
    EXPECT_NEAR(expected, 22.14f, 0.01f);
    for (int i : {0, 40, 100, 156}) {
        EXPECT_NEAR(rig.ai[1].GetProfileSpeed(0, i), expected, 0.05f) << i;
        EXPECT_NEAR(std::fabs(rig.ai[1].GetCurvature(0, i)), 1.0f / c.Radius(), 1e-4f) << i;
    }
    // From +x towards +z round the origin the bend turns to the right (away from the side
    // vectors, which point left): negative.
    EXPECT_LT(rig.ai[1].GetCurvature(0, 10), 0.0f);
}

TEST_F(AIComputations, NoSampleIsFasterThanBrakingToTheNextAllows)
{
    AIRig rig(2);
    // 150 m straight into a 20 m hairpin.
    std::vector<ZUN::GVector3> points;
    for (int i = 0; i < 75; ++i) points.push_back({0.0f, 0.0f, 2.0f * float(i)});
    for (int i = 1; i <= 31; ++i) {
        const float a = float(i) * 2.0f / 20.0f;
        points.push_back({20.0f - 20.0f * std::cos(a), 0.0f, 148.0f + 20.0f * std::sin(a)});
    }
    RaceTest::DrawLine(rig.play->EditTrackSpline(0), points, false);
    rig.play->UpdateSplineRecords();
    rig.Pose(0, {0.0f, 0.0f, 0.0f});
    rig.Pose(1, {0.0f, 0.0f, 4.0f});
    rig.Start();
    const CXR_SampledSpline& line = *rig.ai[1].GetLine(0);
    int lowered = 0;
    for (int i = 0; i + 1 < line.GetSampleCount(); ++i) {
        const ZUN::GVector3 d = line.GetSample(i + 1).m_vPosition - line.GetSample(i).m_vPosition;
        const float next = rig.ai[1].GetProfileSpeed(0, i + 1);
        const float limit = std::sqrt(d.Length() * 9.81f * 1.32f + next * next);
        EXPECT_LE(rig.ai[1].GetProfileSpeed(0, i), limit + 1e-3f) << i;
        lowered += std::fabs(rig.ai[1].GetProfileSpeed(0, i) - limit) < 1e-3f && rig.ai[1].GetProfileSpeed(0, i) < 150.0f;
    }
    EXPECT_GT(lowered, 10) << "the straight brakes into the hairpin";
    EXPECT_NEAR(rig.ai[1].GetProfileSpeed(0, 90), std::sqrt(9.81f * 20.0f), 0.3f) << "in the hairpin";
}

TEST_F(AIComputations, TheAutomaticBrakeHelpsAPlayerTooFastForTheBend)
{
    params().AutoBrake_Amount = 1.2f;
    params().AutoBrake_MaxBlend = 0.8f;
    params().AutoBrake_ThrottleReductionFactor = 2.0f;
    params().AutoBrake_HandbrakeSpeed = 0.0f; // no handbrake help here
    AIRig rig(2);
    // Into a bend of 20 m radius at the end of a straight: the player's car in the bend.
    std::vector<ZUN::GVector3> points;
    for (int i = 0; i < 75; ++i) points.push_back({0.0f, 0.0f, 2.0f * float(i)});
    for (int i = 1; i <= 31; ++i) {
        const float a = float(i) * 2.0f / 20.0f;
        points.push_back({20.0f - 20.0f * std::cos(a), 0.0f, 148.0f + 20.0f * std::sin(a)});
    }
    RaceTest::DrawLine(rig.play->EditTrackSpline(0), points, false);
    rig.play->UpdateSplineRecords();
    rig.Pose(0, points[85]);
    rig.Pose(1, {0.0f, 0.0f, 4.0f});
    rig.Physics(0).m_oCurrentSettings.fAutoBrake = 1.0f;
    rig.Start();
    CXR_CarAIComponent& ai = rig.ai[0];
    ASSERT_STREQ(ai.GetStateName(), "HumanControlled");
    Physics::Vehicle::Input& in = rig.Physics(0).m_sInput;
    auto drive = [&](float speed, uint8_t brake) {
        rig.Physics(0).m_fSpeed = speed;
        in.cThrottle = 127;
        in.cFrontBrake = brake;
        rig.StepAI();
    };
    drive(5.0f, 0);
    const float v = ai.GetTargetSpeed();
    ASSERT_NEAR(v, std::sqrt(9.81f * 20.0f), 0.5f);
    // Slower than the bend allows: the player's pedals stand.
    drive(v - 1.0f, 0);
    EXPECT_EQ(in.cThrottle, 127);
    EXPECT_EQ(in.cFrontBrake, 0);
    // Far too fast (above 1.2 v): throttle cut by the blend, the brake at the blend.
    drive(1.5f * v, 0);
    EXPECT_EQ(int(in.cThrottle), int(127.0f * (1.0f - 0.8f)));
    EXPECT_EQ(int(in.cFrontBrake), int(127.0f * 0.8f));
    // Halfway between v and 1.2 v: half the brake.
    drive(1.1f * v, 0);
    EXPECT_NEAR(int(in.cFrontBrake), int(63.0f * 0.8f), 1);
    EXPECT_EQ(int(in.cThrottle), int(127.0f * 0.2f)) << "half the overspeed times 2 cuts the throttle by the blend";
    // A player who brakes is left alone.
    drive(1.5f * v, 40);
    EXPECT_EQ(in.cThrottle, 127);
    EXPECT_EQ(in.cFrontBrake, 40);
    // Without the help nothing changes.
    rig.Physics(0).m_oCurrentSettings.fAutoBrake = 0.0f;
    drive(1.5f * v, 0);
    EXPECT_EQ(in.cThrottle, 127);
    EXPECT_EQ(in.cFrontBrake, 0);
}

TEST_F(AIComputations, ShortOfAJumpTheZoneSlowingIsTakenBackUnlessTheProfileCanBeReached)
{
    AIRig rig(2);
    Circuit c;
    c.n = 157; // a radius of 50 m: 22.1 m/s, halved by a zone's 0.25
    c.Draw(rig.play->EditTrackSpline(0));
    rig.play->UpdateSplineRecords();
    AITrackData& track = rig.manager->GetAITrackData();
    AITrackData::ZoneList zones;
    zones.Zones.push_back({1000.0f, 0.0f, 0.25f, 0.25f, 1.0f, 1.0f});
    track.Zones.push_back(zones);
    rig.Pose(0, c.At(0.0f), c.Heading(0.0f));
    rig.Pose(1, c.At(40.0f), c.Heading(40.0f));
    rig.Start();
    CXR_CarAIComponent& ai = rig.ai[1];
    rig.Physics(1).m_fSpeed = 0.0f;
    const float slowed = std::sqrt(0.25f * 9.81f * c.Radius());
    ASSERT_NEAR(ai.GetTargetSpeed(), slowed, 0.05f);
    EXPECT_EQ(ai.DistanceToNextJump(), -1.0f);
    const float here = ai.GetFollower().GetCurrentSample()->m_fDistanceToEnd;
    struct Case {
        float ahead;    // metres to the jump along the line (negative: behind)
        float speed;    // the car's
        bool reachable; // 11.07 m/s within 4.9 m/s² over the run-up
    } cases[] = {{50.0f, 0.0f, true}, {1.5f, 0.0f, false}, {1.5f, 10.0f, true}, {-10.0f, 0.0f, true}};
    for (const Case& k : cases) {
        rig.play->ClearJumps();
        ASSERT_TRUE(rig.play->AddJump(0, {here - k.ahead, 2.0f, 2.0f}));
        rig.Physics(1).m_fSpeed = k.speed;
        EXPECT_EQ(ai.CanReachProfile(), k.reachable) << k.ahead << " m, " << k.speed << " m/s";
        const int a = ai.GetFollower().GetCurrentSampleIndex() + int(k.speed * 0.25f);
        const float profile = ai.GetProfileSpeed(0, a);
        EXPECT_NEAR(ai.GetTargetSpeed(), k.reachable ? profile : profile / 0.5f, 1e-3f) << k.ahead;
    }
    // Driving on profiles only, the jump changes nothing.
    rig.play->ClearJumps();
    rig.play->AddJump(0, {here - 1.5f, 2.0f, 2.0f});
    rig.Physics(1).m_fSpeed = 0.0f;
    ai.ProfilesOnly = true;
    EXPECT_NEAR(ai.GetTargetSpeed(), slowed, 0.05f);
    EXPECT_FALSE(rig.play->AddJump(CXR_PlayManager::kSplineCount, {}));
}

TEST_F(AIComputations, ThePedalRampsRunFullToNothingOverTheirWidth)
{
    AIRig rig(2);
    rig.Pose(0, {0.0f, 0.0f, 2.0f});
    rig.Pose(1, {0.0f, 0.0f, 10.0f});
    rig.Start();
    CXR_AIComponent& ai = rig.ai[1];
    struct Case {
        float speed;
        int throttle; // ThrottleRamp (0.01, 20)
        int brake;    // BrakeRamp (19)
    } cases[] = {{0.0f, 127, 0},  {19.0f, 127, 0}, {19.8f, 127, 5}, {19.9f, 63, 5},
                 {19.99f, 6, 6}, {20.0f, 0, 6},   {21.2f, 0, 127}};
    for (const Case& c : cases) {
        rig.Physics(1).m_fSpeed = c.speed;
        EXPECT_EQ(int(ai.ThrottleRamp(0.01f, 20.0f)), c.throttle) << c.speed;
        EXPECT_EQ(int(ai.BrakeRamp(19.0f)), c.brake) << c.speed;
    }
}

TEST_F(AIComputations, TheSteerSignFlipsAcrossTheHeadingAndTheDeadZoneGivesNothing)
{
    AIRig rig(2);
    rig.Pose(0, {0.0f, 0.0f, 2.0f});
    rig.Pose(1, {0.0f, 0.0f, 40.0f});
    rig.Start();
    CXR_CarAIComponent& ai = rig.ai[1];
    const CXR_SplineInfo* aim = &ai.GetLine(0)->GetSample(40); // 80 m up the stage
    struct Case {
        float x;  // the car's sideways place; the line runs along x = 0
        int sign; // of the steer
    } cases[] = {{3.0f, +1}, {-3.0f, -1}, {0.0f, 0}, {1.0f, 0} /* 0.025 rad: inside the dead zone */};
    for (const Case& c : cases) {
        rig.Pose(1, {c.x, 0.0f, 40.0f});
        ai.GetFollower().Reset(ai.GetLine(0), {c.x, 0.0f, 40.0f});
        const int steer = ai.ComputeSteer(aim, 0.0f, 0.0f);
        EXPECT_EQ(steer > 0 ? 1 : (steer < 0 ? -1 : 0), c.sign) << c.x;
    }
    // Turned away from the aim, the law asks for full lock.
    rig.Pose(1, {0.0f, 0.0f, 40.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(std::abs(ai.ComputeSteer(aim, 0.0f, 0.0f)), 127);
    // The arc cosine table stays within 0.3 degrees of the exact value.
    for (float x = -1.0f; x <= 1.0f; x += 0.0005f) EXPECT_NEAR(ai.FastAcos(x), std::acos(x), 5e-3f) << x;
}

TEST_F(AIComputations, ACarStoppedForThreeSecondsRespawnsOnItsSampleButNotBeforeTheStart)
{
    AIRig rig(2);
    rig.Pose(0, {0.0f, 0.0f, 2.0f});
    rig.Pose(1, {4.0f, 0.0f, 60.0f});
    rig.Start();
    ASSERT_STREQ(rig.ai[1].GetStateName(), "FollowSpline");
    // Before the start (race states 1 and 2) standing still is not counted.
    rig.race.SetStateType(2);
    for (int s = 0; s < 100; ++s) rig.StepAI();
    EXPECT_EQ(rig.ai[1].StoppedSteps, 0);
    rig.race.SetStateType(3);
    const int limit = int(3.0f / 0.04f); // 75 steps
    for (int s = 0; s < limit; ++s) rig.StepAI();
    EXPECT_TRUE(rig.Data(CXR_PhysicsComponent::kEventRespawned).empty()) << "3 s are not more than 3 s";
    rig.StepAI();
    EXPECT_EQ(rig.Data(CXR_PhysicsComponent::kEventRespawned).size(), 1u);
    EXPECT_NEAR(rig.Physics(1).m_oReference.m_vPos.x, 0.0f, 0.01f) << "back on the line at its sample";
    EXPECT_EQ(rig.ai[1].StoppedSteps, 0);
    EXPECT_STREQ(rig.ai[1].GetStateName(), "FollowSpline");
}

TEST_F(AIComputations, WaitToRespawnHoldsAQuarterSecondAndAMissingSampleLeavesTheCarWhereItIs)
{
    for (bool withSample : {true, false}) {
        SCOPED_TRACE(withSample ? "with a sample" : "without a sample");
        AIRig rig(2);
        rig.Pose(0, {0.0f, 0.0f, 2.0f});
        rig.Pose(1, {3.0f, 0.0f, 60.0f});
        rig.Start();
        rig.StepAI();
        rig.ai[1].EnterWaitToRespawn(5);
        EXPECT_EQ(rig.Data(CXR_AIComponent::kEventWaitToRespawn).size(), 1u);
        if (!withSample) rig.ai[1].RespawnSample = nullptr;
        rig.Physics(1).m_fSpeed = 20.0f;
        for (int s = 0; s < 6; ++s) {
            rig.StepAI();
            EXPECT_EQ(rig.Physics(1).GetDriverInput().cThrottle, 0) << "the input is cleared while waiting";
        }
        EXPECT_STREQ(rig.ai[1].GetStateName(), "WaitToRespawn");
        rig.StepAI(); // the 7th step is past 0.25 s
        EXPECT_STREQ(rig.ai[1].GetStateName(), "FollowSpline");
        EXPECT_EQ(rig.Data(CXR_PhysicsComponent::kEventRespawned).size(), withSample ? 1u : 0u);
        const ZUN::GVector3 at = rig.Physics(1).m_oReference.m_vPos;
        if (withSample) {
            EXPECT_NEAR(at.x, 0.0f, 0.01f);
            EXPECT_NEAR(at.z, 70.0f, 0.01f) << "5 samples (10 m) on from where it waited";
        } else {
            EXPECT_EQ(at.x, 3.0f);
            EXPECT_EQ(at.z, 60.0f);
        }
    }
}

// Waiting to be put back on the road is a race event: the current race's observers (the
// HUD's respawn notice) hear it with the car's index, once per wait; outside a race only the
// car's own observers do.
TEST_F(AIComputations, WaitingToRespawnIsHeardByTheCurrentRacesObserversWithTheCarsIndex)
{
    AIRig rig(3);
    rig.Pose(0, {0.0f, 0.0f, 2.0f});
    rig.Pose(1, {3.0f, 0.0f, 60.0f});
    rig.Pose(2, {-3.0f, 0.0f, 90.0f});
    rig.Start();
    rig.StepAI();
    RaceTest::EventLog heard;
    ASSERT_TRUE(rig.race.AddObserver(&heard));
    // The indices the race heard waiting cars by.
    const auto waiting = [&] {
        std::vector<uintptr_t> out;
        for (const auto& e : heard.events)
            if (e.first == CXR_AIComponent::kEventWaitToRespawn) out.push_back(e.second);
        return out;
    };
    CurrentRace = nullptr;
    rig.ai[2].EnterWaitToRespawn(0);
    EXPECT_TRUE(waiting().empty()) << "no current race";
    EXPECT_EQ(rig.Data(CXR_AIComponent::kEventWaitToRespawn), std::vector<long>{2});
    CurrentRace = &rig.race;
    for (int s = 0; s < 8; ++s) rig.StepAI();
    rig.ai[1].EnterWaitToRespawn(0);
    EXPECT_EQ(waiting(), std::vector<uintptr_t>{1});
    rig.StepAI();
    EXPECT_EQ(waiting(), std::vector<uintptr_t>{1}) << "waiting on is not announced again";
    CurrentRace = nullptr;
    rig.race.RemoveObserver(&heard);
}

// The player's own respawn, held long enough while slow: the race hears the request, and the
// car waits to be put back on the road as an automatic respawn has it wait.
TEST_F(AIComputations, AManualRespawnPutsThePlayersCarIntoTheWaitBeforeItsRespawn)
{
    AIRig rig(2);
    ManualRespawn::Params respawn;
    respawn.PressingTime = 1.0f;
    respawn.SpeedMax = 5.0f;
    rig.play->AddPlayElement(respawn);
    rig.Pose(0, {0.0f, 0.0f, 20.0f});
    rig.Pose(1, {3.0f, 0.0f, 60.0f});
    rig.Start();
    RaceTest::EventLog heard;
    ASSERT_TRUE(rig.race.AddObserver(&heard));
    CurrentRace = &rig.race;
    for (int s = 0; s < 3; ++s) rig.StepAI(0.1f);
    ASSERT_STRNE(rig.ai[0].GetStateName(), "WaitToRespawn");
    for (int s = 0; s < 10; ++s) {
        rig.Physics(0).GetDriverInput().bRespawn = 1;
        rig.StepAI(0.1f);
    }
    EXPECT_EQ(heard.Count(ManualRespawn::kEventRespawnRequest), 0) << "not yet held a second";
    EXPECT_STRNE(rig.ai[0].GetStateName(), "WaitToRespawn");
    for (int s = 0; s < 2; ++s) {
        rig.Physics(0).GetDriverInput().bRespawn = 1;
        rig.StepAI(0.1f);
    }
    EXPECT_EQ(heard.Count(ManualRespawn::kEventRespawnRequest), 1);
    EXPECT_STREQ(rig.ai[0].GetStateName(), "WaitToRespawn");
    EXPECT_EQ(heard.Count(CXR_AIComponent::kEventWaitToRespawn), 1) << "the race hears the car wait";
    EXPECT_STREQ(rig.ai[1].GetStateName(), "FollowSpline") << "the other car drives on";
    CurrentRace = nullptr;
    rig.race.RemoveObserver(&heard);
}

TEST_F(AIComputations, AFinishedPlayerIsTakenOverAndParked)
{
    AIRig rig(2);
    rig.Pose(0, {0.0f, 0.0f, 100.0f});
    rig.Pose(1, {0.0f, 0.0f, 10.0f});
    rig.Start();
    CXR_CarAIComponent& ai = rig.ai[0];
    ASSERT_STREQ(ai.GetStateName(), "HumanControlled");
    rig.Physics(0).m_fSpeed = 30.0f;
    rig.StepAI();
    EXPECT_STREQ(ai.GetStateName(), "HumanControlled");
    rig.Physics(0).SetStateBits(CXR_PhysicsComponent::kStateFinished);
    rig.StepAI();
    EXPECT_STREQ(ai.GetStateName(), "RaceFinished");
    EXPECT_TRUE(rig.Physics(0).IsAIDriven());
    EXPECT_FALSE(rig.Physics(0).IsPlayerDriven());
    for (int s = 0; s < 25; ++s) rig.StepAI(); // 1 s of rolling
    EXPECT_STREQ(ai.GetStateName(), "RaceFinished");
    EXPECT_EQ(rig.Physics(0).GetDriverInput().cFrontBrake, 0);
    rig.StepAI();
    EXPECT_STREQ(ai.GetStateName(), "Park");
    rig.StepAI();
    EXPECT_EQ(rig.Physics(0).GetDriverInput().cFrontBrake, 127);
    rig.Physics(0).m_fSpeed = 9.0f;
    rig.StepAI();
    EXPECT_STREQ(ai.GetStateName(), "EndPark");
    struct Case {
        float speed;
        int brake;
    } cases[] = {{5.0f, 127}, {1.01f, 127}, {1.0f, 0}, {0.2f, 0}};
    for (const Case& c : cases) {
        rig.Physics(0).m_fSpeed = c.speed;
        rig.StepAI();
        EXPECT_EQ(int(rig.Physics(0).GetDriverInput().cFrontBrake), c.brake) << c.speed;
        EXPECT_STREQ(ai.GetStateName(), "EndPark");
    }
}

TEST_F(AIComputations, ARunningStartDrivesThePlayerForFiveSecondsThenHandsBack)
{
    AIRig rig(2);
    rig.settings.eStartType = CAbsRaceSettings::ERunning;
    rig.Pose(0, {0.0f, 0.0f, 20.0f});
    rig.Pose(1, {0.0f, 0.0f, 10.0f});
    rig.Start();
    CXR_CarAIComponent& ai = rig.ai[0];
    EXPECT_STREQ(ai.GetStateName(), "FollowSpline");
    EXPECT_TRUE(rig.Physics(0).IsAIDriven());
    EXPECT_TRUE(ai.DelayedHandOver);
    CXR_AIManager& manager = rig.manager->GetAIManager();
    manager.Update(5.0f, 0.04f);
    EXPECT_STREQ(ai.GetStateName(), "FollowSpline") << "at 5.0 s the AI still drives";
    EXPECT_NEAR(ai.HandOverTimeLeft(), 0.0f, 1e-6f);
    manager.Update(5.04f, 0.04f);
    EXPECT_STREQ(ai.GetStateName(), "HumanControlled");
    EXPECT_TRUE(rig.Physics(0).IsPlayerDriven());
    EXPECT_FALSE(rig.Physics(0).IsAIDriven());
    EXPECT_FALSE(ai.DelayedHandOver);
    EXPECT_STREQ(rig.ai[1].GetStateName(), "FollowSpline");
}

// The test runs' switch: the player's own car driven by its computer driver from the start,
// standing or running, and never handed back; it stays the local human's car.
TEST_F(AIComputations, UnderTheTestSwitchTheComputerDrivesThePlayersCarWithNoHandOver)
{
    for (const CAbsRaceSettings::EStartType start : {CAbsRaceSettings::ETLight, CAbsRaceSettings::ERunning}) {
        CXR_AIComponent::SetComputerDrivesPlayers(true);
        AIRig rig(2);
        rig.settings.eStartType = start;
        rig.Pose(0, {0.0f, 0.0f, 20.0f});
        rig.Pose(1, {0.0f, 0.0f, 10.0f});
        rig.Start();
        CXR_CarAIComponent& ai = rig.ai[0];
        EXPECT_STREQ(ai.GetStateName(), "FollowSpline") << start;
        EXPECT_TRUE(rig.Physics(0).IsAIDriven()) << start;
        EXPECT_FALSE(rig.Physics(0).IsPlayerDriven()) << start;
        EXPECT_FALSE(ai.DelayedHandOver) << start;
        CXR_AIManager& manager = rig.manager->GetAIManager();
        for (float t = 0.04f; t < 8.0f; t += 0.04f) manager.Update(t, 0.04f);
        EXPECT_STREQ(ai.GetStateName(), "FollowSpline") << start;
        EXPECT_TRUE(rig.Physics(0).IsAIDriven()) << start;
        EXPECT_TRUE(rig.manager->GetVehicle(0)->LocalHuman) << start;
        CXR_AIComponent::SetComputerDrivesPlayers(false);
    }
}

TEST_F(AIComputations, AVehicleWithBit3StaysHumanControlledThroughEveryReset)
{
    AIRig rig(2);
    rig.Pose(0, {0.0f, 0.0f, 20.0f});
    rig.Pose(1, {0.0f, 0.0f, 10.0f});
    rig.Physics(1).SetStateBits(CXR_AIComponent::kFlagNoRival);
    rig.Start();
    EXPECT_STREQ(rig.ai[1].GetStateName(), "HumanControlled");
    rig.manager->StartAI();
    EXPECT_STREQ(rig.ai[1].GetStateName(), "HumanControlled");
    EXPECT_STREQ(rig.ai[0].GetStateName(), "HumanControlled");
}

TEST_F(AIComputations, TheRubberBandScalesTheRivalsByTheirGapToThePlayerOnly)
{
    params().RubberBand[2] = {20.0f, 120.0f, 1.0f, 0.8f};
    for (bool player : {true, false}) {
        SCOPED_TRACE(player ? "with a player" : "computer drivers only");
        AIRig rig(3);
        if (!player) rig.manager->GetVehicle(0)->LocalHuman = false;
        rig.settings.DifficultyLevel = 2;
        rig.Pose(0, {0.0f, 0.0f, 20.0f});
        rig.Pose(1, {0.0f, 0.0f, 90.0f}); // 70 m ahead: halfway along the curve
        rig.Pose(2, {0.0f, 0.0f, 150.0f});
        rig.Start();
        for (CXR_CarAIComponent& a : rig.ai) a.SpeedFactor = 0.5f;
        rig.StepAI();
        EXPECT_EQ(rig.ai[0].SpeedFactor, 0.5f) << "the player's own factor is left alone";
        for (int i : {1, 2}) EXPECT_NEAR(rig.ai[i].SpeedFactor, player ? 0.9f : 0.5f, 1e-3f) << i;
    }
}

// A computer driver behind another in its lane: at speed and closer than the least gap it
// lifts off and brakes, the harder the closer, even when the car ahead is no slower (on its
// bumper the leader's first move across the road, or its braking for a bend, is a contact);
// it brakes for a slower car within its following gap, and keeps its throttle further back,
// well apart across the road, or closing up in a queue at walking pace. Overlapping a car
// level with it and less than 1.3 collision widths across, it lifts to drop in behind.
TEST_F(AIComputations, ACarOnAnothersBumperAtSpeedLiftsOffAndBrakesWhateverTheOthersSpeed)
{
    params().CollisionWidth = 2.2f;
    struct Case {
        const char* what;
        float gap, across, speed, aheadSpeed;
        bool lifts, brakes;
    } cases[] = {
        {"on its bumper, as fast", 4.2f, 1.0f, 30.0f, 30.0f, true, true},
        {"on its bumper, the other pulling away", 4.2f, 1.0f, 30.0f, 31.0f, true, true},
        {"just inside the least gap", 7.5f, 0.0f, 30.0f, 30.0f, true, true},
        {"past the least gap, as fast", 15.0f, 0.0f, 30.0f, 30.0f, false, false},
        {"within the following gap, the other slower", 15.0f, 0.0f, 30.0f, 20.0f, true, true},
        {"overlapping it, a collision width across", 4.2f, 2.5f, 30.0f, 30.0f, true, false},
        {"beside it, well apart", 4.2f, 3.5f, 30.0f, 30.0f, false, false},
        {"in a queue at walking pace", 4.2f, 0.0f, 5.0f, 5.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIRig rig(3);
        rig.Pose(0, {0.0f, 0.0f, 2.0f});
        rig.Pose(1, {0.0f, 0.0f, 60.0f});
        rig.Pose(2, {c.across, 0.0f, 60.0f + c.gap});
        rig.Start();
        rig.Physics(1).m_fSpeed = c.speed;
        rig.Physics(2).m_fSpeed = c.aheadSpeed;
        // Past the first steps, when a pedal just released may still be held.
        for (int s = 0; s < 10; ++s) rig.StepAI();
        ASSERT_STREQ(rig.ai[1].GetStateName(), "FollowSpline");
        const auto& input = rig.Physics(1).GetDriverInput();
        EXPECT_EQ(input.cThrottle == 0, c.lifts) << "throttle " << int(input.cThrottle);
        EXPECT_EQ(input.cFrontBrake > 0, c.brakes) << "brake " << int(input.cFrontBrake);
        EXPECT_EQ(input.cRearBrake, 0) << "never the handbrake";
    }
}

// Behind the start of the line (a grid's back rows) the play rules put both cars on its first
// sample, level: the car behind still sees the one ahead of it in its lane by where the two
// stand, and follows it. (Two cars of the test stage's back row ran as a pair beside each
// other, each making for the same side, and rubbed for seconds.)
TEST_F(AIComputations, BehindTheLinesStartACarFollowsTheOneStandingAheadOfIt)
{
    params().CollisionWidth = 2.2f;
    AIRig rig(3);
    rig.Pose(0, {-5.0f, 0.0f, 40.0f});
    rig.Pose(1, {0.0f, 0.0f, -20.0f});
    rig.Pose(2, {0.0f, 0.0f, -14.0f});
    rig.Start();
    rig.Physics(1).m_fSpeed = 10.0f;
    rig.Physics(2).m_fSpeed = 5.0f;
    rig.StepAI();
    const float lap1 = rig.manager->GetVehicle(1)->GetPlayComponent()->ComputeGap(*rig.manager->GetVehicle(2)->GetPlayComponent());
    ASSERT_EQ(lap1, 0.0f) << "both on the line's first sample";
    EXPECT_EQ(rig.ai[1].FindCarToFollow(), rig.manager->GetVehicle(2));
    EXPECT_EQ(rig.ai[1].FindCarAlongside(), nullptr);
    EXPECT_EQ(rig.ai[2].FindCarToFollow(), nullptr) << "the car behind is no car to follow";
}

// Past the finish a car brakes once it could no longer stop 7 m behind the car ahead in its
// lane were that one to brake as hard as it can; a car in the other file, or one far enough
// ahead, leaves it rolling.
TEST_F(AIComputations, APastTheFinishCarBrakesInTimeToStopBehindTheCarAheadInItsFile)
{
    params().CollisionWidth = 2.2f;
    struct Case {
        const char* what;
        float gap, across, speed, aheadSpeed;
        bool brakes;
    } cases[] = {
        {"a parked car far ahead", 150.0f, 0.0f, 30.0f, 0.0f, false},
        {"a parked car within its stopping distance", 40.0f, 0.0f, 30.0f, 0.0f, true},
        {"a car ahead as fast, a few lengths on", 20.0f, 0.0f, 30.0f, 30.0f, false},
        {"a parked car in the other file", 40.0f, 5.0f, 30.0f, 0.0f, false},
        {"stopped just behind a parked car", 5.0f, 0.0f, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIRig rig(3);
        rig.Pose(0, {-5.0f, 0.0f, 2.0f});
        rig.Pose(1, {0.0f, 0.0f, 30.0f});
        rig.Pose(2, {c.across, 0.0f, 30.0f + c.gap});
        rig.Start();
        rig.Physics(1).m_fSpeed = c.speed;
        rig.Physics(2).m_fSpeed = c.aheadSpeed;
        rig.StepAI();
        ASSERT_LE(rig.ai[1].MaxDeceleration, 12.0f);
        EXPECT_EQ(rig.ai[1].MustBrakeForStopping(), c.brakes);
    }
}

// A car that has stood on its own in the lane ahead is gone round on the side nearer the
// driver's own place, 1.3 collision widths across from it, the driver slowing to 10 m/s
// while still in line with it and not braking behind it; one held up a moment (a queue
// that moves off), one rolling, or one beyond 60 m is no car to go round, and the driver
// brakes behind the one it would run into. (The online head-to-head's joiner once stood
// behind the host's copy on the loop's grid, short of its own finish, until the host gave up.)
TEST_F(AIComputations, ACarThatHasStoodInTheLaneAheadIsGoneRoundNotQueuedBehind)
{
    params().CollisionWidth = 2.2f;
    struct Case {
        const char* what;
        float gap, across, aheadSpeed;
        int stoodSteps;
        bool goesRound;
        float offset;
    } cases[] = {
        {"stood 4 s, the driver right of it", 30.0f, -0.5f, 0.0f, 100, true, 2.86f},
        {"stood 4 s, the driver left of it", 30.0f, 0.5f, 0.0f, 100, true, -2.86f},
        {"stood a moment", 30.0f, 0.0f, 0.0f, 10, false, 0.0f},
        {"rolling", 30.0f, 0.0f, 5.0f, 100, false, 0.0f},
        {"beyond the range", 80.0f, 0.0f, 0.0f, 100, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIRig rig(3);
        rig.Pose(0, {-5.0f, 0.0f, 2.0f});
        rig.Pose(1, {0.0f, 0.0f, 30.0f});
        rig.Pose(2, {c.across, 0.0f, 30.0f + c.gap});
        rig.Start();
        rig.Physics(1).m_fSpeed = 15.0f;
        rig.Physics(1).m_oReference.m_vSpeed = {0.0f, 0.0f, 15.0f};
        rig.Physics(2).m_fSpeed = c.aheadSpeed;
        rig.StepAI();
        rig.ai[2].StoppedSteps = c.stoodSteps;
        float offset = 0.0f;
        const CXR_BaseVehicle* round = rig.ai[1].FindCarToGoRound(offset);
        ASSERT_EQ(round != nullptr, c.goesRound);
        if (!c.goesRound) continue;
        EXPECT_EQ(round, rig.manager->GetVehicle(2));
        // The play rules' lateral is measured along the sample's side vector, as the offset.
        const float theirs = rig.manager->GetVehicle(2)->GetPlayComponent()->LateralOffset;
        EXPECT_NEAR(offset - theirs, std::copysign(2.86f, c.offset), 0.01f);
        // Under the speed it goes round at, it drives on, 6 m short of the standing car and
        // still in line with it: no brake behind it.
        rig.Pose(1, {0.0f, 0.0f, 30.0f + c.gap - 6.0f});
        rig.Physics(1).m_fSpeed = 8.0f;
        rig.Physics(1).m_oReference.m_vSpeed = {0.0f, 0.0f, 8.0f};
        rig.StepAI();
        rig.ai[2].StoppedSteps = c.stoodSteps;
        ASSERT_STREQ(rig.ai[1].GetStateName(), "FollowSpline");
        EXPECT_EQ(rig.Physics(1).GetDriverInput().cFrontBrake, 0);
    }
}

// A driver of more pace (a narrower throttle ramp in the bends) passes a slower computer
// driver lifting ahead of it, 1.3 collision widths across from it on the side nearer its own
// place; a driver of the same pace, one on full throttle (out of a bend, from the grid), one
// held up by a car ahead of it, one with a car in the pass line or one beyond 40 m is no car
// to pass. (The super special stage's player once queued behind a slower opponent all the
// way round the loop.)
TEST_F(AIComputations, AFasterDriverPassesASlowerOneWhereThePassLineIsClear)
{
    params().CollisionWidth = 2.2f;
    struct Case {
        const char* what;
        float across, gap, ramp; // the driver's place across the road, the car ahead's gap
        uint8_t throttle;
        float thirdAcross, thirdGap; // the fourth car, placed from the car ahead
        bool passes;
    } cases[] = {
        {"a slower driver lifting ahead", -0.5f, 25.0f, 0.9f, 20, 0.0f, 200.0f, true},
        {"a slower driver, the driver out beside it and just past", -2.9f, -4.0f, 0.9f, 20, 0.0f, 200.0f, true},
        {"a driver of the same pace", -0.5f, 25.0f, 0.1f, 20, 0.0f, 200.0f, false},
        {"a slower driver on full throttle", -0.5f, 25.0f, 0.9f, 127, 0.0f, 200.0f, false},
        {"a slower driver held up by a car ahead of it", -0.5f, 25.0f, 0.9f, 20, 0.0f, 6.0f, false},
        {"a car in the pass line", -0.5f, 25.0f, 0.9f, 20, -2.9f, 10.0f, false},
        {"beyond the range", -0.5f, 60.0f, 0.9f, 20, 0.0f, 200.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIRig rig(4, 400.0f);
        rig.Pose(0, {-5.0f, 0.0f, 2.0f});
        rig.Pose(1, {c.across, 0.0f, 30.0f});
        rig.Pose(2, {0.0f, 0.0f, 30.0f + c.gap});
        rig.Pose(3, {c.thirdAcross, 0.0f, 30.0f + c.gap + c.thirdGap});
        rig.Start();
        const float speeds[] = {0.0f, 20.0f, 15.0f, 10.0f};
        for (int i = 1; i < 4; ++i) {
            rig.Physics(i).m_fSpeed = speeds[i];
            rig.Physics(i).m_oReference.m_vSpeed = {0.0f, 0.0f, speeds[i]};
        }
        rig.StepAI();
        rig.ai[2].OwnThrottleFraction = c.ramp;
        rig.ai[2].LastInput[CXR_AIComponent::kThrottle] = c.throttle;
        float offset = 0.0f;
        const CXR_BaseVehicle* passed = rig.ai[1].FindCarToPass(offset);
        ASSERT_EQ(passed != nullptr, c.passes);
        if (!c.passes) continue;
        EXPECT_EQ(passed, rig.manager->GetVehicle(2));
        const float theirs = rig.manager->GetVehicle(2)->GetPlayComponent()->LateralOffset;
        EXPECT_NEAR(offset - theirs, -2.86f, 0.01f);
    }
}

// The aim moves once a step, 0.1 towards the step's last request: a driver that steers on its
// line and then for a place beside another car goes for that place, where two moves would
// cancel and leave the aim on the line (the grid's pairs steered onto the line together).
TEST_F(AIComputations, TheAimMovesOnceAStepTowardsTheLastRequest)
{
    AIRig rig(2);
    rig.Pose(0, {-5.0f, 0.0f, 2.0f});
    rig.Pose(1, {0.0f, 0.0f, 30.0f});
    rig.Start();
    rig.StepAI();
    CXR_CarAIComponent& ai = rig.ai[1];
    ASSERT_STREQ(ai.GetStateName(), "FollowSpline");
    // Alone on the road its step steers on the line: from 1 m off it, 0.1 back.
    ai.AimOffset = 1.0f;
    rig.StepAI();
    ASSERT_NE(ai.TargetSample, nullptr);
    EXPECT_NEAR(ai.AimOffset, 0.9f, 1e-5f);
    // Asked again in the same step, for a place 3 m across: 0.1 towards it from where the
    // step began.
    ai.ComputeSteer(ai.TargetSample, 0.0f, 3.0f);
    EXPECT_NEAR(ai.AimOffset, 1.1f, 1e-5f) << "the later request replaces the earlier";
    // The next step moves on from there.
    rig.StepAI();
    EXPECT_NEAR(ai.AimOffset, 1.0f, 1e-5f);
}

// The sharpest bend ahead is asked every step, mostly from the same sample: a profile built
// again over a line bent tighter answers the new bend from that same sample.
TEST_F(AIComputations, TheSharpestBendAheadFollowsAProfileBuiltAgain)
{
    AIRig rig(2);
    Circuit c;
    c.n = 157; // 2 m apart: a radius of 49.97 m
    c.Draw(rig.play->EditTrackSpline(0));
    rig.play->UpdateSplineRecords();
    rig.Pose(0, c.At(0.0f), c.Heading(0.0f));
    rig.Pose(1, c.At(20.0f), c.Heading(20.0f));
    rig.Start();
    CXR_AIComponent& ai = rig.ai[1];
    const int sample = ai.GetFollower().GetCurrentSampleIndex();
    EXPECT_NEAR(ai.MaxCurvatureAhead(), 1.0f / c.Radius(), 1e-4f);
    EXPECT_EQ(ai.MaxCurvatureAhead(), ai.MaxCurvatureAhead());
    // The same samples round a circle of half the radius.
    std::vector<ZUN::GVector3> tighter;
    const float radius = 0.5f * c.Radius();
    for (int i = 0; i < c.n; ++i) {
        const float a = RaceTest::kTwoPi * float(i) / float(c.n);
        tighter.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a)});
    }
    RaceTest::DrawLine(rig.play->EditTrackSpline(0), tighter, true);
    rig.play->UpdateSplineRecords();
    ai.BuildSpeedProfiles(1, true);
    ASSERT_EQ(ai.GetFollower().GetCurrentSampleIndex(), sample);
    EXPECT_NEAR(ai.MaxCurvatureAhead(), 1.0f / radius, 1e-3f);
}

TEST_F(AIComputations, AFollowerFarFromItsVehicleIsReseatedNotWalked)
{
    AIRig rig(2);
    rig.Pose(0, {0.0f, 0.0f, 2.0f});
    rig.Pose(1, {0.0f, 0.0f, 10.0f});
    rig.Start();
    CXR_AIComponent& ai = rig.ai[1];
    EXPECT_EQ(ai.GetFollower().GetCurrentSampleIndex(), 5);
    rig.Pose(1, {0.0f, 0.0f, 41.0f}); // 31 m on: walked there
    ai.UpdateFollower(0);
    EXPECT_EQ(ai.GetFollower().GetCurrentSampleIndex(), 20);
    // More than 200 m from the follower's sample: a walk of 2 samples a call would not
    // get there; the follower is seated on the nearest sample.
    rig.Pose(1, {0.0f, 0.0f, 251.0f});
    ai.UpdateFollower(2);
    EXPECT_EQ(ai.GetFollower().GetCurrentSampleIndex(), 125);

}

TEST_F(AIComputations, StateRecordsRoundTripAndRefuseWhatTheyCannotHold)
{
    AIRig rig(2);
    rig.Pose(0, {0.0f, 0.0f, 2.0f});
    rig.Pose(1, {0.0f, 0.0f, 30.0f});
    rig.Start();
    CXR_CarAIComponent& ai = rig.ai[1];
    ai.StoppedSteps = 17;
    ai.SharpTurn = true;
    ai.BrakeOnTime = 3.5f;
    ai.AimOffset = 0.3f;
    ai.m_iCurSteer = -40;
    NET::BitStream written;
    ai.WriteState(written);
    // Read back into a fresh state: every field comes back.
    ai.StoppedSteps = 0;
    ai.SharpTurn = false;
    ai.BrakeOnTime = 0.0f;
    ai.AimOffset = 0.0f;
    ai.m_iCurSteer = 0;
    ai.GetFSM().SetCurrentByIndex(GameFSM::kNoState);
    NET::BitStream reading = ReadBack(written);
    ASSERT_TRUE(ai.ReadState(reading));
    EXPECT_EQ(ai.StoppedSteps, 17);
    EXPECT_TRUE(ai.SharpTurn);
    EXPECT_EQ(ai.BrakeOnTime, 3.5f);
    EXPECT_EQ(ai.AimOffset, 0.3f);
    EXPECT_EQ(ai.m_iCurSteer, -40);
    EXPECT_STREQ(ai.GetStateName(), "FollowSpline");
    EXPECT_EQ(ai.GetFollower().GetCurrentSampleIndex(), 15);

    struct Case {
        const char* what;
        int sample, line, state;
        float time;
        bool taken;
    } cases[] = {
        {"the last sample", 150, 0, 0, 1.0f, true},
        {"no state", 10, 0, 255, 1.0f, true},
        {"a sample past the line", 151, 0, 0, 1.0f, false},
        {"a line past the list", 10, 1, 0, 1.0f, false},
        {"a state past the list", 10, 0, 9, 1.0f, false},
        {"a time that is not finite", 10, 0, 0, NAN, false},
        {"an endless time", 10, 0, 0, INFINITY, false},
    };
    for (const Case& c : cases) {
        NET::BitStream s;
        s.WriteInt32(3);
        s.WriteBool(false);
        s.WriteBool(false);
        s.WriteBool(false);
        s.WriteUInt32Bits(uint32_t(c.sample), 15);
        s.WriteByte(uint8_t(c.line));
        s.WriteByte(uint8_t(c.state));
        s.WriteFloat(c.time);
        s.WriteFloat(0.0f);
        s.WriteFloat(0.0f);
        s.WriteByte(0);
        ai.StoppedSteps = 99;
        NET::BitStream r = ReadBack(s);
        EXPECT_EQ(ai.ReadState(r), c.taken) << c.what;
        EXPECT_EQ(ai.StoppedSteps, c.taken ? 3 : 99) << c.what << ": a refused record changes nothing";
    }
    // A record cut short is refused.
    NET::BitStream cut = ReadBack(written, 2);
    ai.StoppedSteps = 99;
    EXPECT_FALSE(ai.ReadState(cut));
    EXPECT_EQ(ai.StoppedSteps, 99);
}

TEST_F(AIComputations, TheReplayRecordRestoresTheCounterAndFlagsBitExactly)
{
    CXR_CarAIComponent ai;
    ai.StoppedSteps = 1234;
    ai.StraightArmed = true;
    ai.SharpTurn = false;
    ai.FlagByte = true;
    ai.AimOffset = -0.7f;
    ai.m_iCurSteer = 300; // only its low byte is kept
    ai.RaceTime = 12.5f;
    CXR_AIComponent::SavedState saved;
    ai.SaveState(saved);
    EXPECT_EQ(saved.Flags, 0x5);
    CXR_CarAIComponent back;
    back.SharpTurn = true;
    back.RestoreState(saved);
    EXPECT_EQ(back.StoppedSteps, 1234);
    EXPECT_TRUE(back.StraightArmed);
    EXPECT_FALSE(back.SharpTurn);
    EXPECT_TRUE(back.FlagByte);
    EXPECT_EQ(back.AimOffset, -0.7f);
    EXPECT_EQ(back.m_iCurSteer, int(int8_t(300 & 0xFF)));
    EXPECT_EQ(back.RaceTime, 12.5f);
}

// The computer driver of a vehicle is its AI slot's component when that is one, for every
// kind of driver and for another component in the slot.
TEST(AIComponentOfAVehicle, IsTheAISlotsComponentOnlyWhenItIsADriver)
{
    AIRig rig(2);
    EXPECT_EQ(CXR_AIManager::AIOf(rig.manager->GetVehicle(0)), &rig.ai[0]);
    EXPECT_EQ(rig.ai[1].AsAIComponent(), &rig.ai[1]);
    GameObjectComponent other;
    rig.manager->GetVehicle(1)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &other);
    EXPECT_EQ(other.AsAIComponent(), nullptr);
    EXPECT_EQ(CXR_AIManager::AIOf(rig.manager->GetVehicle(1)), nullptr);
    EXPECT_EQ(CXR_AIManager::AIOf(nullptr), nullptr);
    rig.manager->GetVehicle(1)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &rig.ai[1]);
}

} // namespace AIComponentTest
