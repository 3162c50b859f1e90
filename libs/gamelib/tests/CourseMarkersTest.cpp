// The course's markers: the checkpoint gates of a lane, where they fall on the racing line,
// and the set-up step's start callbacks that place the gates' posts (or a challenge's signs)
// built as world resources, on the test stage's ground, grid, finish and racing line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/WorldResource.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/SampledSplineBuilder.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/ChallengeRules.h"
#include "libs/gamelib/CheckpointConfiguration.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/GateSplineMapper.h"
#include "libs/gamelib/LoadingStep.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/SetupStep.h"
#include "libs/gamelib/tests/DrivingWorldSetup.h"
#include "libs/gamelib/tests/RaceTestSupport.h"
#include "libs/gamelib/tests/SampleInstallation.h"
#include "libs/genericlib/Memory.h"
#include "libs/zunutils/SceneFile.h"
#include "platform/render/Object3d.h"
#include "platform/render/World.h"

using namespace ResourceManagement;
using RaceTest::ReadStageSource;

namespace {

using Entry = CheckpointConfiguration::Entry;
using SegmentCheckpoint = CheckpointConfiguration::SegmentCheckpoint;

TEST(CheckpointConfiguration, ALanesGatesAreItsFromSegmentThenItsToSegmentBackwardsWithTheirSidesSwapped)
{
    const SegmentCheckpoint from[2] = {{36.0f, 5.0f, 6.0f}, {72.0f, 4.0f, 3.0f}};
    const SegmentCheckpoint to[2] = {{30.0f, 2.0f, 7.0f}, {0.0f, 6.0f, 6.0f}};
    CheckpointConfiguration gates;
    gates.BuildLane(from, to);
    ASSERT_EQ(gates.GetGateCount(), 4);
    struct Case {
        int gate;
        bool present;
        float value;
        bool fromEnd;
        float left, right;
    };
    const Case cases[] = {
        {0, true, 36.0f, false, 6.0f, 5.0f},
        {1, true, 72.0f, false, 3.0f, 4.0f},
        {2, false, 0.0f, false, 0.0f, 0.0f}, // the to segment's second checkpoint has no value
        {3, true, 30.0f, true, 2.0f, 7.0f},  // met the other way: its right post on our left
    };
    for (const Case& c : cases) {
        const Entry* e = gates.GetEntry(c.gate);
        ASSERT_EQ(e != nullptr, c.present) << "gate " << c.gate;
        if (!e) continue;
        EXPECT_EQ(e->fValue, c.value) << "gate " << c.gate;
        EXPECT_EQ(e->bFromEnd, c.fromEnd) << "gate " << c.gate;
        EXPECT_EQ(e->fGfxDeltaLeft, c.left) << "gate " << c.gate;
        EXPECT_EQ(e->fGfxDeltaRight, c.right) << "gate " << c.gate;
    }
    EXPECT_EQ(gates.GetEntry(4), nullptr) << "past the count";
    EXPECT_EQ(gates.GetEntry(-1), nullptr);
    // Twelve gates: only the first ten can have entries.
    gates.SetGateCount(12);
    EXPECT_TRUE(gates.SetEntry(9, Entry{}));
    EXPECT_FALSE(gates.SetEntry(10, Entry{}));
    EXPECT_NE(gates.GetEntry(9), nullptr);
    EXPECT_EQ(gates.GetEntry(10), nullptr);
    gates.Clear();
    EXPECT_EQ(gates.GetGateCount(), 0);
    EXPECT_EQ(gates.GetEntry(0), nullptr);
}

// The test stage: its ground, its grid at z 14 and finish at z 190 along a racing line that
// climbs 2 m per 100 m up +z, its checkpoints file naming one lane.
class CourseMarkers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.Open());
        RaceTest::SetUpDrivingWorld(ReadStageSource("TestStage.adj.mesh"), ground);
        if (HasFatalFailure()) return;
        ZUN::TString lineError;
        CollisionLib::SampledSplineBuilder line;
        ASSERT_TRUE(line.ParseCsv(ReadStageSource("TestStage.buf.csv"), lineError)) << lineError;
        QEL_LoadingStep::DeclareTrackKeys(scene);
        ASSERT_TRUE(scene.Load("Data\\Tracks\\TestStage\\TestStage.scn")) << scene.GetLastError();
        graphics.Initialize("Data\\ResourceDescriptors.xml", nullptr);
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
        RaceTest::FillSettings(settings, 1);
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        race.SetTrackSurface(&ground);
        race.SetSceneFile(&scene);
        ASSERT_TRUE(race.LoadMarkers()) << race.GetLoadReport();
        ASSERT_TRUE(race.LoadCheckpoints()) << race.GetLoadReport();
        ASSERT_TRUE(line.Build(race.GetVehicleManager()->GetPlayManager()->EditTrackSpline(0), false, &ground,
                               lineError))
            << lineError;
        world = static_cast<ZUN::CGameWorld*>(
            ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
        ASSERT_NE(world, nullptr);
        race.SetGameWorld(world);
        CurrentRace = &race;
    }
    void TearDown() override
    {
        if (CurrentRace.Get() == &race) CurrentRace = nullptr;
        race.Release();
        m_files.Close();
    }
    // A built course marker: a world resource of the type and index holding one post.
    ZUN::CObject3d* Build(const ZUN::CObjectId& type, unsigned index)
    {
        const ZUN::CObjectId id = graphics.MakeResourceId(type, nullptr, index);
        WorldResource r({id, -1}, &graphics.GetResourcesManager());
        graphics.BeginWorld(r, id, type, nullptr);
        auto* post = MemNew<ZUN::CWorld>();
        auto* root = new ZUN::CObject3d();
        root->AddChild(new ZUN::CObject3d());
        post->GetObjectManager().Add(root);
        post->GetObjectManager().Add(root->GetChild(0));
        r.SetObject(post);
        if (!graphics.RegisterWorld(r)) r.ReleaseContents();
        return QEL_SetupStep::FindMarkerRoot(graphics, type, index);
    }
    // The step as the set-up leaves it: its callback in the race's start list.
    void SetUpStep(bool challenge)
    {
        if (challenge) settings.RaceType = EChallenge;
        RaceConstruction::RaceData data;
        data.m_pRace = &race;
        data.m_pSettings = &settings;
        data.m_pGraphics = &graphics;
        step.BuildRaceGraphics(data);
        data.m_pRace = nullptr;
        data.m_pSettings = nullptr;
        data.m_pGraphics = nullptr;
    }
    static ZUN::GVector3 At(const ZUN::CObject3d* o)
    {
        const ZUN::GMatrix& m = o->GetLocalMatrix();
        return {m.m[3][0], m.m[3][1], m.m[3][2]};
    }

    // Owners first: the graphics hold the markers the step and race point at.
    QEL_GraphicResourceManager graphics;
    CXR_AdjMap ground;
    SceneFile scene;
    CAbsRaceSettings settings;
    CRace& race = *MemNew<CRace>();
    ZUN::CGameWorld* world = nullptr; // the race holds it
    QEL_SetupStep step;

private:
    RaceTest::SampleInstallation m_files;
};

TEST_F(CourseMarkers, TheSampleStagesGatesFallAlongItsRacingLineBetweenGridAndFinish)
{
    const CheckpointConfiguration& gates = race.GetCheckpointConfiguration();
    ASSERT_EQ(gates.GetGateCount(), 4) << "the lane's two segments of two checkpoints";
    const GateSplineMapper mapper = race.MakeGateSplineMapper();
    EXPECT_NEAR(mapper.GetLaneLength(), 176.0f, 0.5f) << "from the grid's first place (z 14) to the finish (z 190)";
    float distances[4];
    uint32_t values[4];
    mapper.Map(gates, distances, values, 4);
    const CXR_SampledSpline* line = race.GetVehicleManager()->GetPlayManager()->GetTrackSpline(0);
    const float expected[4] = {36.0f, 72.0f, 176.0f - 72.0f, 176.0f - 36.0f};
    for (int g = 0; g < 4; ++g) {
        EXPECT_NEAR(distances[g], expected[g], 0.5f) << "gate " << g;
        ASSERT_NE(values[g], GateSplineMapper::kNoSample) << "gate " << g;
        EXPECT_NEAR(line->GetSample(int(values[g])).m_vPosition.z, 14.0f + expected[g], 1.01f) << "gate " << g;
    }
    // The posts stand either side of the line, 6 m out, upright on the line's height.
    ZUN::GMatrix left, right;
    ASSERT_TRUE(mapper.ComputeTransforms(*gates.GetEntry(0), distances[0], values[0], left, right));
    const CXR_SplineInfo& at = line->GetSample(int(values[0]));
    EXPECT_NEAR(left.m[3][0] - at.m_vPosition.x, 6.0f, 1e-3f);
    EXPECT_NEAR(right.m[3][0] - at.m_vPosition.x, -6.0f, 1e-3f);
    EXPECT_NEAR(left.m[3][1], at.m_vPosition.y, 1e-4f);
    EXPECT_NEAR(left.m[1][1], 1.0f, 1e-4f) << "upright";
    EXPECT_NEAR(left.m[2][2], 1.0f, 1e-4f) << "facing up the stage";
    // A gate past the lane's end, or at a sample the line lacks, is not placed.
    CheckpointConfiguration far;
    far.SetGateCount(1);
    far.SetEntry(0, Entry{400.0f, false, 6.0f, 6.0f});
    mapper.Map(far, distances, values, 1);
    EXPECT_EQ(values[0], GateSplineMapper::kNoSample);
    EXPECT_FALSE(mapper.ComputeTransforms(*far.GetEntry(0), distances[0], values[0], left, right));
    EXPECT_FALSE(mapper.ComputeTransforms(*far.GetEntry(0), 0.0f, uint32_t(line->GetSampleCount()), left, right));
}

TEST_F(CourseMarkers, TheStartPlacesTheStagesGatePostsAndShowsThem)
{
    ZUN::CObject3d* posts[8];
    for (unsigned i = 0; i < 8; ++i) {
        posts[i] = Build(Names::kCheckpoint, i + 1);
        ASSERT_NE(posts[i], nullptr);
        posts[i]->SetHidden(true);
    }
    SetUpStep(false);
    race.Start(1);
    ASSERT_EQ(step.GetGateDistances().size(), 4u);
    EXPECT_NEAR(step.GetGateDistances()[1], 72.0f, 0.5f);
    // The world was never readied: the posts moved at once.
    for (int g = 0; g < 4; ++g) {
        ZUN::CObject3d* left = posts[2 * g];
        ZUN::CObject3d* right = posts[2 * g + 1];
        EXPECT_FALSE(left->IsHidden()) << "gate " << g;
        EXPECT_FALSE(right->IsHidden()) << "gate " << g;
        EXPECT_NEAR(At(left).z, 14.0f + step.GetGateDistances()[size_t(g)], 1.01f) << "gate " << g;
        EXPECT_NEAR(At(left).x - At(right).x, 12.0f, 0.01f) << "gate " << g;
    }
    // Every start places them again.
    posts[0]->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
    race.Start(1);
    EXPECT_NEAR(At(posts[0]).z, 50.0f, 1.01f);
}

TEST_F(CourseMarkers, WithoutGatesTheFirstFourAreHiddenAndTwelveGatesShowTenOfThem)
{
    std::vector<ZUN::CObject3d*> posts;
    for (unsigned i = 1; i <= 24; ++i) posts.push_back(Build(Names::kCheckpoint, i));
    for (ZUN::CObject3d* p : posts) ASSERT_NE(p, nullptr);
    SetUpStep(false);

    race.EditCheckpointConfiguration().Clear();
    race.Start(1);
    EXPECT_TRUE(step.GetGateDistances().empty()) << "nothing resized";
    // The first four gates, and every other built gate the stage does not have.
    for (size_t i = 0; i < 24; ++i) EXPECT_TRUE(posts[i]->IsHidden()) << "post " << i;

    for (ZUN::CObject3d* p : posts) p->SetHidden(true);
    CheckpointConfiguration& gates = race.EditCheckpointConfiguration();
    gates.SetGateCount(12);
    for (int g = 0; g < CheckpointConfiguration::kMaxEntries; ++g)
        gates.SetEntry(g, Entry{10.0f + 15.0f * float(g), false, 5.0f, 5.0f});
    race.Start(1);
    EXPECT_EQ(step.GetGateDistances().size(), 12u);
    for (size_t i = 0; i < 20; ++i) EXPECT_FALSE(posts[i]->IsHidden()) << "post " << i << " of gates 0 to 9";
    for (size_t i = 20; i < 24; ++i) EXPECT_TRUE(posts[i]->IsHidden()) << "post " << i << " of gates 10 and 11";
    EXPECT_NEAR(At(posts[18]).z, 14.0f + 145.0f, 1.01f) << "gate 9";
}

TEST_F(CourseMarkers, AGateWithoutBothPostsEndsThePlacingAndAChallengePlacesItsSignsInstead)
{
    // Gate 1 has only its left post: gates 0 placed, 2 and 3 not reached.
    ZUN::CObject3d* posts[8] = {};
    for (unsigned i = 0; i < 8; ++i)
        if (i != 3) posts[i] = Build(Names::kCheckpoint, i + 1);
    for (ZUN::CObject3d* p : posts)
        if (p) p->SetHidden(true);
    SetUpStep(false);
    race.Start(1);
    EXPECT_FALSE(posts[0]->IsHidden());
    EXPECT_TRUE(posts[2]->IsHidden());
    EXPECT_TRUE(posts[4]->IsHidden()) << "the placing ended at gate 1";

    // A challenge: the step's sign callback replaces the gates'.
    ZUN::CObject3d* signs[4];
    for (unsigned i = 0; i < 4; ++i) signs[i] = Build(Names::kChallengeSign, i + 1);
    SetUpStep(true);
    ASSERT_TRUE(race.SetChallengeSignPlace(0, 60.0f));
    EXPECT_FALSE(race.SetChallengeSignPlace(2, 60.0f));
    posts[4]->SetHidden(true);
    race.Start(1);
    EXPECT_TRUE(posts[4]->IsHidden()) << "no gates in a challenge";
    EXPECT_NEAR(At(signs[0]).z, 74.0f, 1.01f);
    EXPECT_NEAR(At(signs[0]).x - At(signs[1]).x, 12.0f, 0.01f) << "at the road's edges";
    EXPECT_EQ(At(signs[2]).z, 0.0f) << "the second pair has no place and stays";
}

TEST_F(CourseMarkers, AChallengesSignsStandAtTheStartAndEndItsRulesSet)
{
    ZUN::CObject3d* signs[4];
    for (unsigned i = 0; i < 4; ++i) signs[i] = Build(Names::kChallengeSign, i + 1);
    ChallengeRules rules;
    rules.m_StartPoint.m_fPosition = 60.0f;
    rules.m_StartPoint.m_bSet = true;
    rules.m_EndPoint.m_fPosition = 150.0f; // not set: no place
    settings.m_pChallengeConfig = &rules;
    ASSERT_TRUE(race.SetChallengeSignPlace(1, 120.0f));
    SetUpStep(true);
    float place = 0.0f;
    ASSERT_TRUE(race.GetChallengeSignPlace(0, place));
    EXPECT_EQ(place, 60.0f);
    EXPECT_FALSE(race.GetChallengeSignPlace(1, place)) << "an end point that is not set leaves the pair without a place";
    race.Start(1);
    EXPECT_NEAR(At(signs[0]).z, 74.0f, 1.01f) << "60 m along the line from the grid";
    EXPECT_NEAR(At(signs[0]).x - At(signs[1]).x, 12.0f, 0.01f);
    EXPECT_EQ(At(signs[2]).z, 0.0f);

    // The end point set: the second pair has its place too.
    rules.m_EndPoint.m_bSet = true;
    SetUpStep(true);
    ASSERT_TRUE(race.GetChallengeSignPlace(1, place));
    EXPECT_EQ(place, 150.0f);
    settings.m_pChallengeConfig = nullptr;
}

// The installation's marker scenes as their archives hold them (the unit tests read the
// sources, which have no archives): a pole with a flag, a sign's legs with its board.
class MarkerScenes : public ResourcesManager::FileLoader {
public:
    ZUN::CWorld* LoadWorldArchive(const char* path, bool, std::string* error) override
    {
        const std::string name = path;
        if (name != "Data\\Tracks\\Markers\\GatePost.bin" && name != "Data\\Tracks\\Markers\\ChallengeSign.bin") {
            *error = name + ": not a marker scene";
            return nullptr;
        }
        auto* scene = MemNew<ZUN::CWorld>();
        ZUN::ObjectRef::AddRef(scene);
        auto* top = new ZUN::CObject3d();
        auto* part = new ZUN::CObject3d();
        top->AddChild(part);
        // Listed part first: the copy starts from the top of the first object's hierarchy.
        scene->GetObjectManager().Add(part);
        scene->GetObjectManager().Add(top);
        return scene;
    }
};

TEST_F(CourseMarkers, TheInstallationsMarkersAreBuiltFromTheirScenesAndPlacedAtTheStart)
{
    // Built as the stage's resource set builds them: the sample's types, each marker a copy
    // of its type's scene.
    MarkerScenes scenes;
    graphics.GetResourcesManager().Initialize(nullptr, 64);
    graphics.GetResourcesManager().SetFileLoader(&scenes);
    // Six gates' posts for the stage's four gates.
    ZUN::CObject3d* posts[12];
    for (unsigned i = 0; i < 12; ++i) {
        const ZUN::CObjectId id = graphics.MakeResourceId(Names::kCheckpoint, nullptr, i + 1);
        ASSERT_NE(graphics.CreateTrackSign(id, Names::kCheckpoint, ResourceParams()), nullptr)
            << "post " << i + 1 << ": " << graphics.GetLastBuildError();
        posts[i] = QEL_SetupStep::FindMarkerRoot(graphics, Names::kCheckpoint, i + 1);
        ASSERT_NE(posts[i], nullptr);
        EXPECT_EQ(posts[i]->GetChildCount(), 1u) << "the pole carries its flag";
        // The stage's gates hidden, to be shown by the start; the others visible, to be hidden.
        posts[i]->SetHidden(i < 8);
    }
    for (unsigned i = 1; i < 12; ++i) EXPECT_NE(posts[i], posts[0]) << "every post moves on its own";
    ZUN::CObject3d* signs[4];
    for (unsigned i = 0; i < 4; ++i) {
        const ZUN::CObjectId id = graphics.MakeResourceId(Names::kChallengeSign, nullptr, i + 1);
        ASSERT_NE(graphics.CreateTrackSign(id, Names::kChallengeSign, ResourceParams()), nullptr)
            << graphics.GetLastBuildError();
        signs[i] = QEL_SetupStep::FindMarkerRoot(graphics, Names::kChallengeSign, i + 1);
        ASSERT_NE(signs[i], nullptr);
    }
    SetUpStep(false);
    race.Start(1);
    for (int g = 0; g < 4; ++g) {
        EXPECT_FALSE(posts[2 * g]->IsHidden()) << "gate " << g;
        EXPECT_NEAR(At(posts[2 * g]).z, 14.0f + step.GetGateDistances()[size_t(g)], 1.01f) << "gate " << g;
        EXPECT_NEAR(At(posts[2 * g]).x - At(posts[2 * g + 1]).x, 12.0f, 0.01f) << "gate " << g;
    }
    for (unsigned i = 8; i < 12; ++i) EXPECT_TRUE(posts[i]->IsHidden()) << "post " << i << " of a gate the stage lacks";
    SetUpStep(true);
    ASSERT_TRUE(race.SetChallengeSignPlace(0, 60.0f));
    race.Start(1);
    EXPECT_NEAR(At(signs[0]).z, 74.0f, 1.01f);
    EXPECT_NEAR(At(signs[0]).x - At(signs[1]).x, 12.0f, 0.01f);
    graphics.GetResourcesManager().SetFileLoader(nullptr);
}

} // namespace
