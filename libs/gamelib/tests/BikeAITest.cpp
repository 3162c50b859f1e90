// A bike's computer driver on a small race placed by hand: its state list, the transitions
// of its racing states, recovering a stopped bike and leaving and rejoining the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlayTestSupport.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/BikeAIComponent.h"

namespace BikeAITest {

using RaceTest::PlayRig;

// A stage of 300 m up +z, 6 m wide each side; vehicle 0 the player, vehicle 1 a bike AI.
struct BikeRig : PlayRig {
    explicit BikeRig(int lines = 1) : PlayRig(2)
    {
        for (int l = 0; l < lines; ++l) RaceTest::DrawStage(play->EditTrackSpline(l), 300.0f);
        play->UpdateSplineRecords();
        for (int i = 0; i < 2; ++i) {
            bikes[i].Owner = manager->GetVehicle(i);
            manager->GetVehicle(i)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &bikes[i]);
        }
        Place(0, {0.0f, 0.0f, 2.0f});
        Place(1, {0.0f, 0.0f, 60.0f});
        play->StartRace();
        manager->StartAI();
    }
    void StepAI(float dt = 0.04f)
    {
        Step(dt);
        manager->GetAIManager().UpdateFollowers();
        manager->GetAIManager().Update(clock, dt);
    }
    float Outside() const
    {
        float left = 0.0f, right = 0.0f;
        plays[1].GetEdgeDistances(left, right);
        return -std::min(left, right);
    }
    CXR_BikeAIComponent bikes[2];
};

class BikeAI : public ::testing::Test {
protected:
    void SetUp() override
    {
        AIConfig::GetInstance()->Clear();
        AIParams& p = AIConfig::GetInstance()->GetParams();
        p.BlockedCheck_Count = 1.0f;
        p.GetTarget_SpeedFactor = 0.3f;
        p.NodesAtSpeedZero = 5;
        p.AngleSteerFactor = 2.0f;
    }
    void TearDown() override { AIConfig::GetInstance()->Clear(); }
};

TEST_F(BikeAI, TheStatesStandInRecordOrderAndTheRacingStatesCarrySixTransitions)
{
    BikeRig rig;
    const char* names[] = {"FollowRacingLine", "RaceFinished", "HumanControlled", "RemoteGhost", "OnStartGrid",
                           "Recover",          "Overtake",     "Avoid",           "OutOfTrack",  "Falled",
                           "BlueFlag",         "Flying",       "Starting",        "WaitToRespawn", "InBox"};
    GameFSM& fsm = rig.bikes[1].GetFSM();
    ASSERT_EQ(fsm.GetCount(), 15u);
    for (size_t i = 0; i < 15; ++i) EXPECT_STREQ(fsm.GetState(i)->GetName(), names[i]) << i;
    const char* driving[] = {"OutOfTrack", "RaceFinished", "Falled", "Recover", "Avoid", "Flying"};
    for (size_t s : {0u, 6u, 10u}) {
        const GameFSMState* state = fsm.GetState(s);
        ASSERT_EQ(state->Transitions.Count(), 6u) << names[s];
        for (size_t t = 0; t < 6; ++t) EXPECT_EQ(state->Transitions[t]->Target, ZUN::CObjectId(driving[t])) << names[s];
    }
    // A computer driver's bike waits on the grid; the player's is its player's.
    EXPECT_STREQ(rig.bikes[1].GetStateName(), "OnStartGrid");
    EXPECT_STREQ(rig.bikes[0].GetStateName(), "HumanControlled");
}

TEST_F(BikeAI, AStoppedBikeIsPutThreeSamplesOnAndRacesFromTheNextStep)
{
    BikeRig rig;
    CXR_BikeAIComponent& bike = rig.bikes[1];
    bike.GetFSM().ChangeStateByName("FollowRacingLine");
    const int limit = 25; // "BlockedCheck_Count" (1 s) of 0.04 s steps
    for (int s = 0; s < limit; ++s) rig.StepAI();
    EXPECT_STREQ(bike.GetStateName(), "FollowRacingLine");
    const int sample = rig.plays[1].GetFollower().GetCurrentSampleIndex();
    rig.StepAI();
    EXPECT_STREQ(bike.GetStateName(), "Recover");
    EXPECT_EQ(rig.Data(CXR_PhysicsComponent::kEventRespawned).size(), 1u);
    EXPECT_NEAR(rig.Physics(1).m_oReference.m_vPos.z, 2.0f * float(sample + 3), 0.01f);
    EXPECT_EQ(bike.StoppedSteps, 0);
    rig.StepAI();
    EXPECT_STREQ(bike.GetStateName(), "FollowRacingLine");
    rig.StepAI();
    EXPECT_EQ(int(rig.Physics(1).GetDriverInput().cThrottle), 127) << "racing on";
}

TEST_F(BikeAI, OffTheRoadPastOneMetreTheBikeRecoversAndComesBackUnderHalfAMetre)
{
    BikeRig rig;
    CXR_BikeAIComponent& bike = rig.bikes[1];
    bike.GetFSM().ChangeStateByName("FollowRacingLine");
    rig.Physics(1).m_fSpeed = 10.0f; // rolling: not stopped
    struct Case {
        float outside; // beyond the road's edge, metres
        const char* state;
    } cases[] = {{0.0f, "FollowRacingLine"}, {0.9f, "FollowRacingLine"}, {1.1f, "OutOfTrack"},
                 {0.7f, "OutOfTrack"},       {0.4f, "FollowRacingLine"}};
    rig.StepAI();
    const float atCentre = rig.Outside(); // negative: inside by that much
    ASSERT_LT(atCentre, -5.0f);
    float z = 60.0f;
    for (const Case& c : cases) {
        // The road is as wide on each side: the place `outside` beyond the left edge.
        rig.Place(1, {c.outside - atCentre, 0.0f, z});
        rig.StepAI();
        ASSERT_NEAR(rig.Outside(), c.outside, 0.01f);
        EXPECT_STREQ(bike.GetStateName(), c.state) << c.outside;
        z += 0.5f;
    }
}

// Rolling on off the road (never stopped, so the blocked check never trips), the bike is put
// back once it has been out five times the blocked check's time, and races on.
TEST_F(BikeAI, ABikeThatKeepsRollingOffTheRoadIsPutBackInTime)
{
    BikeRig rig;
    CXR_BikeAIComponent& bike = rig.bikes[1];
    bike.GetFSM().ChangeStateByName("FollowRacingLine");
    rig.Physics(1).m_fSpeed = 10.0f;
    rig.StepAI();
    const float atCentre = rig.Outside();
    rig.Place(1, {3.0f - atCentre, 0.0f, 60.0f});
    rig.StepAI();
    ASSERT_STREQ(bike.GetStateName(), "OutOfTrack");
    const int limit = 5 * 25; // five times "BlockedCheck_Count" (1 s) of 0.04 s steps
    for (int s = 1; s < limit; ++s) rig.StepAI();
    EXPECT_STREQ(bike.GetStateName(), "OutOfTrack") << "not before its time";
    EXPECT_TRUE(rig.Data(CXR_PhysicsComponent::kEventRespawned).empty());
    rig.StepAI();
    rig.StepAI();
    EXPECT_STREQ(bike.GetStateName(), "Recover");
    EXPECT_EQ(rig.Data(CXR_PhysicsComponent::kEventRespawned).size(), 1u);
}

TEST_F(BikeAI, InAChangeZoneTheOvertakerTakesTheLineTheRivalLeavesFree)
{
    BikeRig rig(4);
    CXR_BikeAIComponent& bike = rig.bikes[1];
    CXR_BikeAIComponent& rival = rig.bikes[0];
    ASSERT_TRUE(bike.UseAlternativeLines);
    rig.StepAI();
    // The bike's place on the racing line: 60 m up a 300 m stage.
    ASSERT_EQ(rig.plays[1].GetCurrentSample()->m_fDistanceToEnd, 240.0f);
    struct Case {
        float from, to; // the zone's two points, metres up the stage
        bool inside;
    } cases[] = {{40.0f, 80.0f, true}, {80.0f, 40.0f, true}, {60.0f, 80.0f, false}, {100.0f, 140.0f, false}};
    for (const Case& c : cases) {
        const ZUN::GVector3 points[] = {{0.0f, 0.0f, c.from}, {0.0f, 0.0f, c.to}};
        rig.play->SetChangeZones(points, 2);
        EXPECT_EQ(bike.InOvertakeZone(), c.inside) << c.from << " " << c.to;
        const int side = bike.ChooseSide(*rig.manager->GetVehicle(0));
        // The rival holds the line on the side the overtaker picks, so the free one is taken.
        rival.SelectLine(side == 0 ? 3 : 2);
        bike.SelectLine(0);
        bike.Opponent = rig.manager->GetVehicle(0);
        bike.GetFSM().ChangeStateByName("FollowRacingLine");
        bike.GetFSM().ChangeStateByName("Overtake");
        EXPECT_EQ(bike.GetCurrentLine(), c.inside ? (side == 0 ? 2 : 3) : 0) << c.from << " " << c.to;
    }
    // On the start line the bike never changes line.
    const ZUN::GVector3 zone[] = {{0.0f, 0.0f, 40.0f}, {0.0f, 0.0f, 80.0f}};
    rig.play->SetChangeZones(zone, 2);
    bike.SelectLine(1);
    bike.GetFSM().ChangeStateByName("FollowRacingLine");
    bike.GetFSM().ChangeStateByName("Overtake");
    EXPECT_EQ(bike.GetCurrentLine(), 1);
}

TEST_F(BikeAI, InAQualificationRidersStartHiddenInTheirBoxAndComeOutAtRandomAfterHalfASecond)
{
    BikeRig rig;
    CXR_BikeAIComponent& bike = rig.bikes[1];
    EXPECT_STREQ(bike.GetStateName(), "OnStartGrid") << "no boxes outside a qualification";
    rig.settings.RaceType = EQualifications;
    // Started at 60 m, then moved: the box is where the race started the rider.
    rig.Place(1, {0.0f, 0.0f, 100.0f});
    rig.manager->StartAI();
    ASSERT_STREQ(bike.GetStateName(), "InBox");
    CXR_BaseVehicle& owner = *rig.manager->GetVehicle(1);
    EXPECT_FALSE(owner.Visible);
    EXPECT_TRUE(rig.plays[1].BoxDone);
    EXPECT_NEAR(rig.Physics(1).m_oReference.m_vPos.z, 60.0f, 1e-4f);
    EXPECT_STREQ(rig.bikes[0].GetStateName(), "HumanControlled") << "the player's bike is its player's";
    int steps = 0;
    while (steps < 200000 && std::string(bike.GetStateName()) == "InBox") {
        rig.StepAI();
        ++steps;
        if (steps <= 12) ASSERT_FALSE(owner.Visible) << "out only after 0.5 s";
    }
    EXPECT_STREQ(bike.GetStateName(), "OnStartGrid");
    EXPECT_TRUE(owner.Visible);
    EXPECT_GT(steps, 12);
}

TEST_F(BikeAI, ARiderTurnsIntoThePitLaneAtAJunctionOnceWithMoreThanTwoLapsToGo)
{
    BikeRig rig(2);
    CXR_BikeAIComponent& bike = rig.bikes[1];
    rig.settings.RaceType = EQualifications;
    rig.settings.NumLaps = 3;
    rig.StepAI();
    const int at = rig.plays[1].GetFollower().GetCurrentSampleIndex();
    ASSERT_EQ(rig.plays[1].GetLapCount(), 0);
    struct Case {
        int type, laps, link; // link: the junction's sample on the racing line
        bool boxDone, enter;
    } cases[] = {{EQualifications, 3, at, false, true},     {ETimeAttack, 3, at, false, false},
                 {EQualifications, 3, at + 1, false, false}, {EQualifications, 3, at, true, false},
                 {EQualifications, 2, at, false, false}};
    for (const Case& c : cases) {
        rig.settings.RaceType = ERaceType(c.type);
        rig.settings.NumLaps = c.laps;
        rig.play->ClearLinks();
        rig.play->AddLink({&rig.play->EditTrackSpline(1), &rig.play->EditTrackSpline(0), 3, c.link});
        rig.plays[1].BoxDone = c.boxDone;
        EXPECT_EQ(bike.ShouldEnterBox(), c.enter) << c.type << " " << c.laps << " " << c.link << " " << c.boxDone;
    }
    // Racing along the line it turns in, sits in the box and is put where it started.
    rig.settings.RaceType = EQualifications;
    rig.settings.NumLaps = 3;
    rig.plays[1].BoxDone = false;
    rig.Physics(1).m_fSpeed = 10.0f;
    bike.GetFSM().ChangeStateByName("FollowRacingLine");
    rig.StepAI();
    EXPECT_STREQ(bike.GetStateName(), "InBox");
    EXPECT_TRUE(rig.plays[1].BoxDone);
    EXPECT_FALSE(rig.manager->GetVehicle(1)->Visible);
    EXPECT_FALSE(bike.ShouldEnterBox()) << "once a race";
}

TEST_F(BikeAI, WhileThePlayerPicksAStartGateThePlayersBikeHasNoInput)
{
    BikeRig rig;
    for (const char* state : {"Countdown", "GateSelection"}) {
        rig.race.SetStateName(state);
        rig.Physics(0).GetDriverInput().cThrottle = 100;
        rig.StepAI();
        EXPECT_EQ(rig.bikes[0].InGateSelection(), std::string(state) == "GateSelection");
        EXPECT_EQ(int(rig.Physics(0).GetDriverInput().cThrottle), std::string(state) == "GateSelection" ? 0 : 100)
            << state;
    }
}

} // namespace BikeAITest
