// Where vehicles are put before a start: grid poses (backed off when the game configuration
// asks), the grid markers, the line from a start sample, and one car's rolling restart in a
// time attack.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayTestSupport.h"
#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/CarAIComponent.h"
#include "libs/gamelib/GridPlacer.h"
#include "libs/gamelib/Markers.h"
#include "libs/genericlib/Memory.h"

namespace GridPlacerTest {

TEST(GridPlacer, AGridPoseFacesItsUnitDirectionAndBacksOffThreeMetresWhenAsked)
{
    struct Case {
        ZUN::GVector3 position, direction;
        bool back;
        ZUN::GVector3 wantPosition, wantDirection;
    } cases[] = {
        {{1.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 2.0f}, false, {1.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 1.0f}},
        {{1.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 2.0f}, true, {1.0f, 0.0f, 7.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 1.0f, 0.0f}, {3.0f, 0.0f, 4.0f}, true, {-1.8f, 1.0f, -2.4f}, {0.6f, 0.0f, 0.8f}},
        {{5.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, true, {5.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        Marker entry;
        entry.Position = c.position;
        entry.Direction = c.direction;
        ZUN::GVector3 at, dir;
        GridPlacer::GridPose(entry, c.back, at, dir);
        EXPECT_NEAR((at - c.wantPosition).Length(), 0.0f, 1e-5f) << c.wantPosition.x << "," << c.wantPosition.z;
        EXPECT_NEAR((dir - c.wantDirection).Length(), 0.0f, 1e-5f);
    }
    // The game configuration's choice.
    CXR_GameConfig* config = CXR_GameFileMng::GetInstance()->GetGameConfig();
    const bool before = config->m_bOffsetStartingGrid;
    config->m_bOffsetStartingGrid = true;
    EXPECT_TRUE(GridPlacer::OffsetStartingGrid());
    config->m_bOffsetStartingGrid = false;
    EXPECT_FALSE(GridPlacer::OffsetStartingGrid());
    config->m_bOffsetStartingGrid = before;
}

TEST(GridPlacer, ASampleIsFoundByDistanceAlongTheLineAndNotPastAnOpenLinesEnds)
{
    CXR_SampledSpline stage;
    RaceTest::DrawStage(stage, 300.0f); // a sample every 2 m
    const CXR_SplineInfo& start = stage.GetSample(50);
    struct Case {
        float distance;
        int index; // -1: none
    } cases[] = {{0.0f, 50}, {20.0f, 60}, {21.0f, 61}, {-100.0f, 0}, {-101.0f, -1}, {200.0f, 150}, {201.0f, -1}};
    for (const Case& c : cases) {
        const CXR_SplineInfo* at = GridPlacer::SampleAlong(stage, start, c.distance);
        EXPECT_EQ(at ? stage.GetSampleIndex(at) : -1, c.index) << c.distance;
    }
    // Round a circuit's seam (its chords a little under 2 m).
    CXR_SampledSpline circuit;
    RaceTest::Circuit{}.Draw(circuit);
    const CXR_SplineInfo* back = GridPlacer::SampleAlong(circuit, circuit.GetSample(0), -9.9f);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(circuit.GetSampleIndex(back), circuit.GetSampleCount() - 5);
}

TEST(GridPlacer, VehiclesGoOnTheirGridEntriesOrAlongTheLine)
{
    RaceTest::PlayRig rig(3);
    RaceTest::DrawStage(rig.play->EditTrackSpline(0), 400.0f);
    rig.play->UpdateSplineRecords();
    MarkerSection grid;
    for (int i = 0; i < 2; ++i) {
        Marker m;
        m.Position = {i ? -2.0f : 2.0f, 0.0f, 40.0f - 10.0f * float(i)};
        m.Direction = {0.0f, 0.0f, 1.0f};
        grid.Point.PushBack(m);
    }
    // Two entries for three cars: the third stands behind the last entry, the grid's 10 m on.
    ASSERT_TRUE(GridPlacer::PlaceOnGrid(*rig.manager, grid));
    EXPECT_NEAR(rig.Physics(2).m_oReference.m_vPos.x, -2.0f, 1e-3f);
    EXPECT_NEAR(rig.Physics(2).m_oReference.m_vPos.z, 20.0f, 1e-3f);
    EXPECT_NEAR(rig.Physics(2).m_oReference.m_mRotation.m[2][2], 1.0f, 1e-4f) << "facing the last entry's way";
    Marker third;
    third.Position = {2.0f, 0.0f, 20.0f};
    third.Direction = {0.0f, 0.0f, 1.0f};
    grid.Point.PushBack(third);
    ASSERT_TRUE(GridPlacer::PlaceOnGrid(*rig.manager, grid));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(rig.Physics(i).m_oReference.m_vPos.z, grid.Point[size_t(i)].Position.z, 1e-3f) << i;
        EXPECT_NEAR(rig.Physics(i).m_oReference.m_vPos.x, grid.Point[size_t(i)].Position.x, 1e-3f) << i;
        EXPECT_NEAR(rig.plays[i].m_vGridPosition.z, 40.0f, 1e-6f) << "every car knows the grid's first point";
    }
    // Along the line from sample 100 (200 m up): the player at 20 m, the others 10 m and
    // 30 m behind that; in a time attack only the player moves.
    const CXR_SampledSpline& line = *rig.play->GetTrackSpline(0);
    GridPlacer::PlaceAlongSpline(*rig.manager, line, line.GetSample(100), false, 20.0f, 10.0f);
    const float want[] = {220.0f, 210.0f, 190.0f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rig.Physics(i).m_oReference.m_vPos.z, want[i], 1e-3f) << i;
    GridPlacer::PlaceAlongSpline(*rig.manager, line, line.GetSample(100), true, -100.0f, 10.0f);
    EXPECT_NEAR(rig.Physics(0).m_oReference.m_vPos.z, 100.0f, 1e-3f);
    EXPECT_NEAR(rig.Physics(1).m_oReference.m_vPos.z, 210.0f, 1e-3f) << "the others stay";
    // Without a spacing, half the line shared among the two others.
    GridPlacer::PlaceAlongSpline(*rig.manager, line, line.GetSample(180), false, 0.0f, -1.0f);
    EXPECT_NEAR(rig.Physics(1).m_oReference.m_vPos.z, 360.0f - 100.0f, 1e-3f);
    GridPlacer::PlaceAtPosition(*rig.manager, {7.0f, 0.0f, 7.0f});
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rig.Physics(i).m_oReference.m_vPos.x, 7.0f, 1e-6f) << i;
}

// Where the line turns, the places beyond the grid's markers follow it back from the last
// entry, the grid's spacing apart, in that entry's lane and facing along the line: on a
// circuit of 64 m radius, cars lined up straight behind would stand off the road.
TEST(GridPlacer, ThePlacesBeyondTheMarkersFollowTheTurningLineInTheLastEntrysLane)
{
    RaceTest::PlayRig rig(6);
    RaceTest::Circuit circuit;
    circuit.n = 200; // 400 m round
    circuit.Draw(rig.play->EditTrackSpline(0));
    rig.play->UpdateSplineRecords();
    // Two entries 10 m apart on the circuit, the last 2 m inside the line (towards its centre).
    MarkerSection grid;
    for (float along : {60.0f, 50.0f}) {
        Marker m;
        const ZUN::GVector3 inward = circuit.At(along) * (-1.0f / circuit.Radius());
        m.Position = circuit.At(along) + inward * (along == 50.0f ? 2.0f : -2.0f);
        m.Direction = circuit.Heading(along);
        grid.Point.PushBack(m);
    }
    ASSERT_TRUE(GridPlacer::PlaceOnGrid(*rig.manager, grid));
    const float spacing = GridPlacer::GridSpacing(grid);
    EXPECT_NEAR(spacing, 10.0f, 0.5f);
    for (int i = 2; i < 6; ++i) {
        const float along = 50.0f - spacing * float(i - 1);
        const ZUN::GVector3 inward = circuit.At(along) * (-1.0f / circuit.Radius());
        const ZUN::GVector3 want = circuit.At(along) + inward * 2.0f;
        const ZUN::GVector3 at = rig.Physics(i).m_oReference.m_vPos;
        EXPECT_NEAR(at.x, want.x, 0.3f) << "car " << i << " at " << along << " m";
        EXPECT_NEAR(at.z, want.z, 0.3f) << "car " << i << " at " << along << " m";
        const ZUN::GVector3 heading = circuit.Heading(along);
        const ZUN::GMatrix& r = rig.Physics(i).m_oReference.m_mRotation;
        EXPECT_GT(r.m[2][0] * heading.x + r.m[2][2] * heading.z, 0.995f) << "car " << i << " faces along the line";
    }
}

// A race of computer-driven cars on a 400 m circuit, 20 m apart from 40 m on; the first
// the player's.
struct RestartRig {
    static constexpr int kMax = 3;
    explicit RestartRig(ERaceType type, int n = 2) : count(n)
    {
        AIConfig::GetInstance()->Clear();
        RaceTest::FillSettings(settings, n);
        settings.RaceType = type;
        race.SetComponentsFile(nullptr);
        EXPECT_TRUE(race.Init(&settings));
        manager = race.GetVehicleManager();
        CXR_PlayManager* play = manager->GetPlayManager();
        circuit.n = 200; // 400 m round
        circuit.Draw(play->EditTrackSpline(0));
        play->UpdateSplineRecords();
        for (int i = 0; i < n; ++i) {
            CXR_BaseVehicle* v = manager->GetVehicle(i);
            plays[i].m_iVehicleIndex = i;
            v->SetPlayComponent(&plays[i]);
            ai[i].Owner = v;
            v->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &ai[i]);
            v->GetPhysicsComponent()->PlaceOnGround(circuit.At(40.0f + 20.0f * float(i)), circuit.Heading(40.0f));
        }
        race.Start(1);
    }
    ~RestartRig()
    {
        for (int i = 0; i < count; ++i) {
            manager->GetVehicle(i)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, nullptr);
            manager->GetVehicle(i)->SetPlayComponent(nullptr);
        }
        race.Release();
        AIConfig::GetInstance()->Clear();
    }
    int count;
    CAbsRaceSettings settings;
    CRace& race = *MemNew<CRace>(); // Release frees it
    CXR_BaseVehicleManager* manager = nullptr;
    RaceTest::Circuit circuit;
    CXR_QelPlayComponent plays[kMax];
    CXR_CarAIComponent ai[kMax];
};

TEST(GridPlacer, ATimeAttackRestartPutsThePlayer100MetresBackForARollingStart)
{
    RestartRig rig(ETimeAttack);
    CXR_BaseVehicleManager* manager = rig.manager;
    ASSERT_STREQ(rig.ai[0].GetStateName(), "HumanControlled");
    const ZUN::GVector3 other = manager->GetVehicle(1)->GetPhysicsComponent()->m_oReference.m_vPos;
    rig.race.RestartVehicleRun(true, -1);
    // Without a grid the start sample is the line's first: 100 m back round the circuit
    // (the first sample at least that far along the chords).
    const ZUN::GVector3 want = rig.circuit.At(-102.0f);
    const ZUN::GVector3 at = manager->GetVehicle(0)->GetPhysicsComponent()->m_oReference.m_vPos;
    EXPECT_NEAR(at.x, want.x, 0.05f);
    EXPECT_NEAR(at.z, want.z, 0.05f);
    EXPECT_STREQ(rig.ai[0].GetStateName(), "FollowSpline") << "the computer drives the run-up";
    EXPECT_TRUE(rig.ai[0].DelayedHandOver);
    EXPECT_TRUE(manager->GetVehicle(0)->GetPhysicsComponent()->IsAIDriven());
    const ZUN::GVector3 still = manager->GetVehicle(1)->GetPhysicsComponent()->m_oReference.m_vPos;
    EXPECT_EQ(still.x, other.x) << "the other car stays";
    EXPECT_EQ(still.z, other.z);
    EXPECT_TRUE(manager->GetVehicle(1)->Visible) << "a rival stays on the road";
    EXPECT_TRUE(manager->GetVehicle(1)->ActiveFlag);
}

TEST(GridPlacer, AQualificationRestartCountsTheAttemptOnlyWhenItCountsAndMarksTheSlot)
{
    struct Case {
        ERaceType type;
        bool countAttempt, sessionCounts;
        int attempts; // after two restarts
    } cases[] = {{EQualifications, true, true, 2},
                 {EQualifications, false, true, 0},
                 {EQualifications, true, false, 0},
                 {ETimeAttack, true, true, 0}};
    for (const Case& c : cases) {
        RestartRig rig(c.type);
        rig.plays[0].AttemptCounts = c.sessionCounts;
        rig.race.RestartVehicleRun(c.countAttempt, -1);
        rig.race.RestartVehicleRun(c.countAttempt, -1);
        EXPECT_EQ(rig.plays[0].Attempts, c.attempts) << c.type << c.countAttempt << c.sessionCounts;
        EXPECT_EQ(rig.plays[0].MaxAttempts, c.attempts);
        EXPECT_EQ(rig.race.GetVData(0)->restarted, c.type == EQualifications);
        EXPECT_EQ(rig.plays[1].Attempts, 0) << "only the restarted slot";
    }
    // A counter that fell back (a rewound run) rises to the recorded most before counting.
    RestartRig rig(EQualifications);
    rig.plays[0].Attempts = 1;
    rig.plays[0].MaxAttempts = 4;
    rig.race.RestartVehicleRun(true, 0);
    EXPECT_EQ(rig.plays[0].Attempts, 5);
    EXPECT_EQ(rig.plays[0].MaxAttempts, 5);
}

TEST(GridPlacer, ARestartedRunTakesTheCarsKeptOutOfRivalryOffTheRoad)
{
    struct Case {
        int type;
        bool hidden;
    } cases[] = {{ETimeAttack, true}, {EQualifications, true}, {ETimeAttack | EOnlineRace, true},
                 {EQualifications | EOnlineRace, false}};
    for (const Case& c : cases) {
        RestartRig rig(ERaceType(c.type), 3);
        rig.manager->GetVehicle(1)->GetPhysicsComponent()->SetStateBits(CXR_AIComponent::kFlagNoRival);
        rig.manager->GetVehicle(0)->GetPhysicsComponent()->SetStateBits(CXR_AIComponent::kFlagNoRival);
        rig.race.RestartVehicleRun(true, 0);
        EXPECT_EQ(rig.manager->GetVehicle(1)->Visible, !c.hidden) << c.type;
        EXPECT_EQ(rig.manager->GetVehicle(1)->ActiveFlag, !c.hidden) << c.type;
        EXPECT_TRUE(rig.manager->GetVehicle(0)->ActiveFlag) << "never the restarted car";
        EXPECT_TRUE(rig.manager->GetVehicle(2)->ActiveFlag) << "a rival stays";
        EXPECT_TRUE(rig.manager->GetVehicle(2)->Visible);
    }
}

} // namespace GridPlacerTest
