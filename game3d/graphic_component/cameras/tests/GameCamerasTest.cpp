// The race's own camera kinds: the finish-line framing, the count-down camera set, and the
// game factory that makes them and passes every other kind to the camera library.
#include <gtest/gtest.h>

#include <cmath>

#include "RaceCameraSupport.h"
#include "game/race/AbsSemaphoreRaceState.h"
#include "game3d/graphic_component/cameras/FinishlineCamera.h"
#include "game3d/graphic_component/cameras/GameCameraFactory.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "game3d/graphic_component/cameras/SemaphoreCamera.h"
#include "game3d/graphic_component/cameras/StartCameraSet.h"
#include "libs/cameralib/cameras/SplineAttachedCamera.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/cameralib/cameras/TimedCamera.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataClassRegistry.h"

using racecam::ExpectNear;
using ZUN::GVector3;

namespace {

// A count-down under the test's control: At sets the step and the time into it directly, so no
// clock runs and each expected position can be worked out by hand.
class CountDown : public AbsSemaphoreRaceState {
public:
    void GetStepDurations(ZUN::CGrowableArray<float>& out) const override
    {
        // Appends without clearing, so a second activation of the camera would see ten steps if
        // the camera did not empty its own list first.
        for (float d : durations) out.PushBack(d);
    }
    bool IsStartReached() const override { return false; }
    void At(int step, float elapsed)
    {
        m_iStepNumber = step;
        m_fElapsed = elapsed;
    }
    // Five steps are an odd number on purpose for a grouping of 2: two full groups and one step
    // left over.
    std::vector<float> durations{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

// A timed child whose time line lasts ten seconds.
class TenSeconds : public cameralib::CXR_TimedCamera {
public:
    // A round length makes the expected elapsed time the shaped progress times ten.
    float GetDuration() const override { return 10.0f; }
};

} // namespace

TEST(FinishlineCamera, DefaultStatesKeepOneFramingBeyondTheLine)
{
    const FinishlineCamera::SXR_Params params;
    const GVector3 finish{10, 2, 30};
    const GVector3 road{0, 0, 1};
    // Start, middle and end of the blend must agree, since both default states describe the same
    // framing.
    for (float t : {0.0f, 0.5f, 1.0f}) {
        const auto state = params.m_InitialState.BlendedTowards(params.m_FinalState, t);
        const FinishlineCamera::View v = FinishlineCamera::Frame(state, finish, road);
        // Side = up x road = (1, 0, 0).
        ExpectNear(v.eye, finish + road * std::sqrt(399.0f) + GVector3{1, 0, 0} + GVector3{0, 1, 0});
        ExpectNear(v.lookAt, finish);
    }
}

TEST(FinishlineCamera, ADistanceShorterThanTheSideOffsetPutsTheEyeOnTheLine)
{
    FinishlineCamera::SXR_Params::State s;
    s.m_fDistanceFromTarget = 0.5f;
    s.m_fHorizontalOffset = 2.0f;
    s.m_fVerticalOffset = 0.0f;
    const FinishlineCamera::View v = FinishlineCamera::Frame(s, {0, 0, 0}, {0, 0, 1});
    // The distance along the road would be the root of 0.25 - 4, which is NaN; the expected eye
    // has 0 there and keeps its full side offset of 2.
    EXPECT_FALSE(std::isnan(v.eye.z));
    ExpectNear(v.eye, {2, 0, 0});
}

TEST(FinishlineCamera, BlendsToTheFinalFramingOverItsTransition)
{
    racecam::RaceOf field(1);
    CXR_PlayManager* play = field.race.GetVehicleManager()->GetPlayManager();
    ASSERT_NE(play, nullptr);
    play->SetFinishLineCount(1);
    play->RegisterFinishLine(0, {5, 0, 5});
    CXR_RaceViewManger mng;
    mng.LoadRaceCameras(&field.race, nullptr, nullptr, "Sunny");
    FinishlineCamera::SXR_Params params;
    params.m_FinalState.m_fDegFocal = 40.0f;
    params.m_FinalState.m_fVerticalOffset = 3.0f;
    params.m_fTransitionDuration = 2.0f;
    FinishlineCamera camera;
    camera.SetParams(&params);
    cameralib::CameraContext& c = mng.GetContext();
    // With a step of 1 and a transition of 2, each update moves the blend by a half.
    c.gameTimeStep = 1.0f;
    camera.Activate(c);
    // The first update after activation still shows the initial state; the time step counts from
    // the next one.
    camera.Update(c); // t = 0
    // The factor turns degrees into radians. The focal angle runs from 60 to 40 degrees, so the
    // half-way check below expects 50.
    EXPECT_NEAR(c.verticalFov, 60.0f * 0.017453292f, 1e-6f);
    EXPECT_NEAR(c.position.y, 1.0f, 1e-5f);
    camera.Update(c); // t = 0.5
    EXPECT_NEAR(c.verticalFov, 50.0f * 0.017453292f, 1e-6f);
    // Half-way between the initial height of 1 and the final 3.
    EXPECT_NEAR(c.position.y, 2.0f, 1e-5f);
    camera.Update(c); // t = 1, then held
    // A further update past the end must not carry the blend beyond the final state.
    camera.Update(c);
    EXPECT_NEAR(c.verticalFov, 40.0f * 0.017453292f, 1e-6f);
    ExpectNear(c.interest, {5, 0, 5});
    camera.Activate(c); // starts again
    camera.Update(c);
    EXPECT_NEAR(c.position.y, 1.0f, 1e-5f);
}

TEST(FinishlineCamera, ThePlayersSideOfTheStagePicksItsFinishLine)
{
    // lineX tells which line was framed: line i stands at x = 10 * (i + 1), so 20 means index 1.
    const struct {
        int side;
        bool localPlayer;
        float lineX;
    } cases[] = {
        {0, true, 10.0f},  {1, true, 20.0f},  {2, true, 30.0f},
        {3, true, 10.0f},  // past the three a side can pick
        {-1, true, 10.0f}, {1, false, 10.0f}, // no local player: the first
    };
    for (const auto& k : cases) {
        racecam::RaceOf field(2);
        CXR_BaseVehicleManager* vehicles = field.race.GetVehicleManager();
        // Checked first because the case without a local player writes through this pointer.
        ASSERT_NE(vehicles->GetLocalHumanVehicle(), nullptr);
        field.settings.Partecipant[0]->m_iSide = k.side;
        // The vehicle stays in the race and merely stops counting as the local human, so its side
        // no longer matters.
        if (!k.localPlayer) vehicles->GetLocalHumanVehicle()->LocalHuman = false;
        CXR_PlayManager* play = vehicles->GetPlayManager();
        // Four lines on the track; a side picks among the first three only.
        play->SetFinishLineCount(4);
        for (int i = 0; i < 4; ++i) play->RegisterFinishLine(i, {10.0f * float(i + 1), 0, 5});
        CXR_RaceViewManger mng;
        mng.LoadRaceCameras(&field.race, nullptr, nullptr, "Sunny");
        FinishlineCamera::SXR_Params params;
        FinishlineCamera camera;
        camera.SetParams(&params);
        cameralib::CameraContext& c = mng.GetContext();
        // The step does not affect the result, as the one update below shows the start of the
        // blend.
        c.gameTimeStep = 0.1f;
        camera.Activate(c);
        camera.Update(c);
        EXPECT_NEAR(c.interest.x, k.lineX, 1e-5f) << "side " << k.side << (k.localPlayer ? "" : ", no player");
    }

    // A side whose line the track does not have frames the first.
    racecam::RaceOf field(1);
    field.settings.Partecipant[0]->m_iSide = 1;
    CXR_PlayManager* play = field.race.GetVehicleManager()->GetPlayManager();
    play->SetFinishLineCount(1);
    play->RegisterFinishLine(0, {10, 0, 5});
    // Index 1 is past the count of one set above, so the player's side 1 has no line of its own to
    // pick.
    play->RegisterFinishLine(1, {20, 0, 5});
    CXR_RaceViewManger mng;
    mng.LoadRaceCameras(&field.race, nullptr, nullptr, "Sunny");
    FinishlineCamera::SXR_Params params;
    FinishlineCamera camera;
    camera.SetParams(&params);
    cameralib::CameraContext& c = mng.GetContext();
    camera.Activate(c);
    camera.Update(c);
    EXPECT_NEAR(c.interest.x, 10.0f, 1e-5f);
}

TEST(FinishlineCamera, TheFinishPointStandsOnTheTrackSurface)
{
    // A ramp y = 2 + 0.1 x over the square -50..50.
    CollisionLib::AdjMapBuilder builder;
    ZUN::TString error;
    // The corners fit the plane: x = -50 gives -3 and x = 50 gives 7. The two triangles share the
    // diagonal x = z.
    ASSERT_TRUE(builder.ParseText("g TARMAC\nv -50 -3 -50\nv 50 7 -50\nv 50 7 50\nv -50 -3 50\nt 0 1 2\nt 0 2 3\n", error))
        << error.c_str();
    ZUN::CGrowableArray<uint8_t> bytes;
    ASSERT_TRUE(builder.Build(bytes, error)) << error.c_str();
    CXR_AdjMap ramp;
    // A return of 0 means the map was loaded.
    ASSERT_EQ(ramp.LoadFromMemory(bytes.Data(), bytes.Count()), 0);

    // Expected heights follow from the plane: 2 + 0.1 * 5 = 2.5 and 2 + 0.1 * -20 = 0. At x = 80
    // there is no triangle, so markerY comes back.
    const struct {
        float x, z, markerY, groundY;
    } cases[] = {
        {5, 5, 0, 2.5f},     // on the ramp: the marker's height does not count
        {-20, 30, 9, 0.0f},  // the other triangle
        {80, 5, 4, 4.0f},    // off the drivable area: the marker's own height
    };
    for (const auto& k : cases) {
        EXPECT_NEAR(FinishlineCamera::GroundHeightAt(&ramp, k.x, k.z, k.markerY), k.groundY, 1e-4f) << k.x;
        // Without a surface the marker's height is the answer at every one of these points, on the
        // ramp or off it.
        EXPECT_FLOAT_EQ(FinishlineCamera::GroundHeightAt(nullptr, k.x, k.z, k.markerY), k.markerY);
    }

    racecam::RaceOf field(1);
    CXR_PlayManager* play = field.race.GetVehicleManager()->GetPlayManager();
    play->SetFinishLineCount(1);
    // The marker is at height 0 while the ramp is at 2.5 there, so the two sources of height
    // cannot be confused.
    play->RegisterFinishLine(0, {5, 0, 5});
    CXR_RaceViewManger mng;
    mng.LoadRaceCameras(&field.race, nullptr, nullptr, "Sunny");
    mng.SetTrackSurface(&ramp);
    FinishlineCamera::SXR_Params params;
    FinishlineCamera camera;
    camera.SetParams(&params);
    cameralib::CameraContext& c = mng.GetContext();
    c.gameTimeStep = 0.1f;
    camera.Activate(c);
    camera.Update(c);
    // Eye 1 above the ground at the line, looking at the line on the ground.
    EXPECT_NEAR(c.position.y, 3.5f, 1e-4f);
    ExpectNear(c.interest, {5, 2.5f, 5}, 1e-4f);
    // The ground goes: the marker's height holds again.
    mng.SetTrackSurface(nullptr);
    // The camera is not activated again, so the surface has to be looked up during the update and
    // not kept from activation.
    camera.Update(c);
    EXPECT_NEAR(c.position.y, 1.0f, 1e-5f);
}

TEST(SemaphoreCamera, GroupsOfStepsAndTheirLengths)
{
    ZUN::CGrowableArray<float> durations;
    for (float d : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) durations.PushBack(d);
    // Step 3 by 2 is group 1, which begins at step 2. Its time is step 2's whole length of 3 plus
    // 0.5, and its length is 3 + 4.
    const SemaphoreCamera::GroupPlace second = SemaphoreCamera::Place(3, 0.5f, 2, durations);
    EXPECT_EQ(second.group, 1);
    EXPECT_EQ(second.groupCount, 2);
    EXPECT_FLOAT_EQ(second.timeInGroup, 3.5f);
    EXPECT_FLOAT_EQ(second.groupLength, 7.0f);
    const SemaphoreCamera::GroupPlace fifth = SemaphoreCamera::Place(4, 0.0f, 2, durations);
    // The group number may reach groupCount, here 2; Place reports it and leaves the refusal to
    // its caller.
    EXPECT_EQ(fifth.group, 2);
    EXPECT_FLOAT_EQ(fifth.groupLength, 5.0f); // the step beyond the list is skipped
}

TEST(SemaphoreCamera, ProgressShapedByTheThreeSpeeds)
{
    // At 0.25 the first piece is half-way, s = 0.5: 0.125 * 1 from the start slope plus 0.5 * 0.5
    // from the middle point gives 0.375.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.25f, 0.375f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
    for (const auto& [progress, shaped] : cases) EXPECT_FLOAT_EQ(SemaphoreCamera::Shape(progress, 1, 0, 1), shaped);
    // The second piece: 0.5 * 0.5 + 0.5 * 1 - 0.125 * 1 = 0.625, as far above the middle as 0.375
    // is below it.
    EXPECT_FLOAT_EQ(SemaphoreCamera::Shape(0.75f, 1, 0, 1), 0.625f);
}

TEST(SemaphoreCamera, EachGroupShowsItsChildAlongItsTimeLine)
{
    racecam::RaceOf field(3);
    CXR_RaceViewManger mng;
    mng.LoadRaceCameras(&field.race, nullptr, nullptr, "Sunny");
    mng.SetTargetVehicle(&field.Vehicle(0), false);
    cameralib::CameraContext& c = mng.GetContext();
    // The next target is counted from c.target, and the checks below compare the pending one with
    // it, so the target has to be settled first.
    c.CommitTargetSwitch();
    CountDown countDown;
    SemaphoreCamera::SXR_Params params;
    SemaphoreCamera set;
    set.SetParams(&params);
    set.SetSemaphore(&countDown);
    auto* first = MemNew<TenSeconds>();
    auto* second = MemNew<TenSeconds>();
    // A third child exists so that step 4 is turned away by the group count and not by a missing
    // entry.
    auto* plain = MemNew<cameralib::CXR_Camera>();
    set.AddEntry(first);
    set.AddEntry(second);
    set.AddEntry(plain);
    set.SetOwners(&mng, nullptr);
    // Takes the step lengths; without this the group count would be 0 and the updates would do
    // nothing.
    set.Activate(c);
    countDown.At(0, 0.5f); // group 0, a quarter through
    set.Update(c);
    // 0.5 s of a 2 s group is 0.25, shaped to 0.375, times ten seconds.
    EXPECT_FLOAT_EQ(first->GetElapsed(), 3.75f);
    // Activation sets the last group to 0, so entering group 0 is no change and the followed car
    // stays.
    EXPECT_EQ(c.pendingTarget, c.target);
    countDown.At(3, 0.0f); // group 1, half-way: the next car is followed
    set.Update(c);
    EXPECT_EQ(set.GetRequestedIndex(), 1);
    // Step 2 has passed, 1 s of 2, and the shape goes through (0.5, 0.5).
    EXPECT_FLOAT_EQ(second->GetElapsed(), 5.0f);
    EXPECT_EQ(c.pendingTarget, field.Target(1));
    EXPECT_EQ(set.GetLastGroup(), 1);
    // Step 4 lies in a third group that five steps do not fill: nothing changes.
    countDown.At(4, 0.5f);
    set.Update(c);
    EXPECT_EQ(set.GetRequestedIndex(), 1);
    EXPECT_FLOAT_EQ(second->GetElapsed(), 5.0f);
    EXPECT_EQ(set.GetLastGroup(), 1);
    // A group of no length leaves its child where it was.
    countDown.durations = {0.0f, 0.0f, 1.0f, 1.0f};
    // New lengths reach the set only through another activation, which also puts the last group
    // back to 0.
    set.Activate(c);
    // Step 1 still belongs to group 0, whose two steps are now both zero long.
    countDown.At(1, 0.0f);
    set.Update(c);
    EXPECT_FLOAT_EQ(first->GetElapsed(), 3.75f);
}

TEST(StartCameraSet, EachAdvanceShowsTheNextCameraUntilTheLastStays)
{
    // The race's camera tree: a root set holding another camera and the start set.
    cameralib::CXR_CameraSet root;
    auto* other = MemNew<cameralib::CXR_Camera>();
    auto* start = MemNew<StartCameraSet>();
    auto* first = MemNew<cameralib::CXR_Camera>();
    auto* second = MemNew<cameralib::CXR_Camera>();
    start->AddEntry(first);
    start->AddEntry(second);
    root.AddEntry(other);
    root.AddEntry(start);
    root.SetOwners(nullptr, nullptr);
    // The root shows the other camera first, so its later move to index 1 must come from Advance.
    root.RequestIndex(0);
    EXPECT_EQ(StartCameraSet::FindIn(&root), start);
    EXPECT_EQ(StartCameraSet::FindIn(other), nullptr);
    EXPECT_EQ(StartCameraSet::FindIn(nullptr), nullptr);

    EXPECT_EQ(start->GetSequenceIndex(), -1);
    ASSERT_TRUE(start->Advance());
    EXPECT_EQ(start->GetRequestedIndex(), 0) << "the sequence opens on its first camera";
    EXPECT_EQ(root.GetRequestedIndex(), 1) << "and the start set becomes the one shown";
    ASSERT_TRUE(start->Advance());
    EXPECT_EQ(start->GetRequestedIndex(), 1);
    EXPECT_EQ(start->GetSequenceIndex(), 1);
    // The root is turned away again to see that a failed Advance does not bring the start set
    // back.
    root.RequestIndex(0);
    EXPECT_FALSE(start->Advance()) << "past the last camera nothing moves";
    EXPECT_EQ(start->GetRequestedIndex(), 1);
    EXPECT_EQ(root.GetRequestedIndex(), 0) << "and what is shown is left alone";

    StartCameraSet empty;
    EXPECT_FALSE(empty.Advance());
    // A failed first step leaves the index at -1, as if no advance had been asked for.
    EXPECT_EQ(empty.GetSequenceIndex(), -1);
    EXPECT_EQ(StartCameraSet::OfRace(nullptr), nullptr);
}

TEST(GameCameraFactory, MakesTheRaceKindsAndPassesOthersOn)
{
    // The test does not install the factory itself; it expects the game's to be current already.
    ASSERT_EQ(cameralib::CXR_CameraFactory::GetCurrent(), &CXR_GameCameraFactory::Instance());
    CXR_GameCameraFactory& factory = CXR_GameCameraFactory::Instance();
    SemaphoreCamera::SXR_Params semaphore;
    FinishlineCamera::SXR_Params finish;
    cameralib::CXR_StillCamera::SXR_Params still;
    cameralib::CXR_TimedCamera::SXR_Params timed;
    cameralib::CXR_Camera* a = factory.Create(&semaphore);
    cameralib::CXR_Camera* b = factory.Create(&finish);
    cameralib::CXR_Camera* d = factory.Create(&still);
    StartCameraSet::SXR_Params startRecord;
    cameralib::CXR_Camera* e = factory.Create(&startRecord);
    EXPECT_NE(dynamic_cast<StartCameraSet*>(e), nullptr);
    // The record's class must also be found by name in the metadata registry.
    EXPECT_EQ(StartCameraSet::SXR_Params::GetMetaClass(), ZUN::Metadata::FindClass("StartCameraSet"));
    EXPECT_NE(dynamic_cast<SemaphoreCamera*>(a), nullptr);
    EXPECT_NE(dynamic_cast<FinishlineCamera*>(b), nullptr);
    EXPECT_NE(dynamic_cast<cameralib::CXR_StillCamera*>(d), nullptr);
    // The camera holds the very record it was made from, so the record has to live as long as the
    // camera.
    EXPECT_EQ(d->GetParams(), &still);
    // The timed camera is a base for other kinds, and its own record makes no camera.
    EXPECT_EQ(factory.Create(&timed), nullptr);
    EXPECT_EQ(factory.Create(nullptr), nullptr);
    for (cameralib::CXR_Camera* c : {a, b, d, e}) factory.Destroy(c);
}
