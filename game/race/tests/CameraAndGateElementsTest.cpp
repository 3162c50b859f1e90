// The race flow's camera setter over a camera manager's history, the start gates through the
// world's sequences, and the hook elements read from a configuration.
#include <gtest/gtest.h>

#include <vector>

#include "game/race/CameraSetterRaceElement.h"
#include "game/race/FallCameraRaceElement.h"
#include "game/race/GatesAnimatorRaceElement.h"
#include "game/race/PerformanceFeedbackRaceElement.h"
#include "game/race/SaveFeedbackRaceElement.h"
#include "game/race/SaveScreenshotsRaceElement.h"
#include "game/race/tests/RaceFlowTestSupport.h"
#include "libs/cameralib/tests/CameraTestKinds.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/physics/MXRider.h"

namespace {

// A camera manager over a flat list of placed cameras that counts the vehicle switches and
// can be put in replay mode.
class RaceCameras : public cameralib::CXR_CameraMng {
public:
    // The test sets the flag directly, so one manager can go in and out of replay mode within a
    // test.
    bool IsInReplayMode() const override { return replay; }
    // Keeps the reset argument of each call in order, so a test can check both how often the
    // vehicle was switched and with what value.
    void FollowPlayerVehicle(bool reset) override { follows.push_back(reset); }
    bool replay = false;
    std::vector<bool> follows;
};

// A race with three cameras, of which cam0 is current at the start. The members are destroyed in
// reverse order, so the race goes before the settings and the cameras it was given.
struct CameraRace {
    camtest::InstallFactories factories;
    cameralib::CXR_CameraMng::SXR_Params params;
    RaceCameras cameras;
    CAbsRaceSettings settings;
    RaceFlowTest::FlowRace race;

    // Without a human the settings hold no participant at all, which is how the tests get a race
    // with no player to follow.
    explicit CameraRace(bool withHuman)
    {
        for (const char* name : {"cam0", "cam1", "cam2"}) params.AddEntry(camtest::Place(name, {0, 0, -5}));
        cameras.SetParams(&params);
        cameras.Initialise();
        cameras.AttachBehaviours(&cameras);
        // A known starting camera: the tests that expect the old camera back look for index 0
        // unless they switch first.
        cameras.SwitchTo(0);
        if (withHuman) {
            CVehicleCfg* player = settings.AddParticipant();
            player->Flags = CVehicleCfg::kFlagHuman;
            settings.NumVehicles = 1;
        }
        EXPECT_TRUE(race.Init(&settings));
        race.SetCameraManager(&cameras);
    }
    cameralib::CXR_Camera* At(int i) { return cameras.GetEntry(size_t(i)); }
    // What a rendered frame does with the wish: the requested camera becomes current.
    void Frame() { cameras.SwitchTo(cameras.GetRequestedIndex()); }
};

// Holds the configuration next to the element because Init is handed its address. It is declared
// first, so it is destroyed after the element.
struct Setter {
    CameraSetterRaceElement::Config config;
    CameraSetterRaceElement element;
    Setter(CAbsRace& race, const char* path, bool stack, CameraSetterRaceElement::Config::TargetType target)
    {
        config.CameraPath = path;
        config.StackMode = stack;
        config.Target = target;
        element.Init(&config, &race);
    }
    // Shuts the element down against the race it was given, so a Setter must be declared after its
    // CameraRace and go out of scope before it.
    ~Setter() { element.Shutdown(element.GetRace()); }
};

const RaceTransitionContext kTransition;

// Walks the cameras 0, 1, 2, 1, 0. Each Exit is followed by a Frame because the elements only ask
// for a camera, and it becomes current when the frame takes the request.
TEST(CameraSetter, TwoStackSettersLeftInReverseGiveTheFirstCameraBack)
{
    CameraRace r(true);
    Setter first(r.race, "cam1", true, CameraSetterRaceElement::Config::Human);
    // Written in capitals on purpose: the path must find cam2 whatever its case.
    Setter second(r.race, "CAM2", true, CameraSetterRaceElement::Config::Human);
    first.element.Enter(kTransition);
    r.Frame();
    EXPECT_EQ(r.cameras.GetCurrentEntry(), r.At(1));
    second.element.Enter(kTransition);
    r.Frame();
    EXPECT_EQ(r.cameras.GetCurrentEntry(), r.At(2));
    second.element.Exit(kTransition);
    r.Frame();
    EXPECT_EQ(r.cameras.GetCurrentEntry(), r.At(1));
    first.element.Exit(kTransition);
    r.Frame();
    EXPECT_EQ(r.cameras.GetCurrentEntry(), r.At(0));
    // Two entries give two follow calls, both with reset set, and the two exits add none.
    EXPECT_EQ(r.cameras.follows, (std::vector<bool>{true, true}));

    // The player chose another camera meanwhile: leaving gives nothing back.
    first.element.Enter(kTransition);
    r.Frame();
    // Camera 2 is now current instead of the setter's camera 1, so the exit must not bring camera
    // 0 back.
    r.cameras.SwitchTo(2);
    first.element.Exit(kTransition);
    r.Frame();
    EXPECT_EQ(r.cameras.GetCurrentEntry(), r.At(2));
}

// The second round enters with cam2 already current, so a repeated entry must neither move the
// camera nor leave something for the exit to undo.
TEST(CameraSetter, WithoutStackModeTheCameraStaysSelected)
{
    CameraRace r(true);
    Setter setter(r.race, "cam2", false, CameraSetterRaceElement::Config::Human);
    for (int entry = 0; entry < 2; ++entry) {
        setter.element.Enter(kTransition);
        r.Frame();
        EXPECT_EQ(r.cameras.GetCurrentEntry(), r.At(2));
        setter.element.Exit(kTransition);
        r.Frame();
        EXPECT_EQ(r.cameras.GetCurrentEntry(), r.At(2));
    }
}

// The camera is found in all four cases, and only the follow count differs. A human target in a
// race without a human follows nothing.
TEST(CameraSetter, OnlyTheHumanTargetMovesTheFollowedVehicle)
{
    struct Case {
        CameraSetterRaceElement::Config::TargetType target;
        bool withHuman;
        size_t follows;
    } cases[] = {
        {CameraSetterRaceElement::Config::Human, true, 1},
        {CameraSetterRaceElement::Config::Human, false, 0},
        {CameraSetterRaceElement::Config::DontChange, true, 0},
        {CameraSetterRaceElement::Config::Random, true, 0},
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message: the last digit tells whether
        // there was a human, the digits before it the target.
        SCOPED_TRACE(int(c.target) * 10 + int(c.withHuman));
        CameraRace r(c.withHuman);
        Setter setter(r.race, "cam1", true, c.target);
        setter.element.Enter(kTransition);
        EXPECT_EQ(r.cameras.follows.size(), c.follows);
        EXPECT_EQ(setter.element.GetCamera(), r.At(1));
    }
}

// Replay mode is checked first, on a setter whose path is valid, so only the mode can hold it
// back. The unknown path is then tried outside replay mode, where only the missing camera can.
TEST(CameraSetter, NothingMovesInReplayModeAndAnUnknownPathDoesNothing)
{
    CameraRace r(true);
    Setter setter(r.race, "cam1", true, CameraSetterRaceElement::Config::Human);
    r.cameras.replay = true;
    setter.element.Enter(kTransition);
    r.Frame();
    EXPECT_EQ(r.cameras.GetCurrentEntry(), r.At(0));
    EXPECT_TRUE(r.cameras.follows.empty());
    r.cameras.replay = false;
    Setter unknown(r.race, "nowhere", true, CameraSetterRaceElement::Config::Human);
    unknown.element.Enter(kTransition);
    r.Frame();
    EXPECT_EQ(unknown.element.GetCamera(), nullptr);
    EXPECT_EQ(r.cameras.GetCurrentEntry(), r.At(0));
    EXPECT_TRUE(r.cameras.follows.empty());
}

// The four calls from Init to Shutdown must start exactly three sequences: two closes, then one
// open.
TEST(Gates, CloseWhenBuiltAndAtTheCountDownAndOpenAtTheStart)
{
    RaceFlowTest::RecordingSequences sequences;
    RaceSequences::SetCurrent(&sequences);
    RaceFlowTest::FlowRace race;
    GatesAnimatorRaceElement::Config config;
    GatesAnimatorRaceElement gates;
    gates.Init(&config, &race);
    gates.Enter(kTransition);
    gates.Exit(kTransition);
    gates.Shutdown(&race);
    // The pointer is global and the recorder is local to this test, so it is taken out before the
    // recorder goes. It also sets up the run without sequences below.
    RaceSequences::SetCurrent(nullptr);
    const uint64_t close = ZUN::Hash64("CloseGates"), open = ZUN::Hash64("OpenGates");
    EXPECT_EQ(sequences.started, (std::vector<uint64_t>{close, close, open}));
    // Headless, without world sequences, nothing happens.
    GatesAnimatorRaceElement headless;
    headless.Init(&config, &race);
    headless.Enter(kTransition);
    headless.Shutdown(&race);
}

// A fall camera over a race whose player rides a bike (or drives a car: no rider).
struct FallRace {
    CXR_PhysicsComponent physics; // the player's vehicle points into it: it outlives the race
    CameraRace r;
    FallCameraRaceElement::Config config;
    FallCameraRaceElement element;
    Physics::Rider* rider = nullptr;

    // The race is always built with a human, so vehicle 0 is the player's. Without a rider the
    // vehicle still gets the physics component, only with no rider among its elements.
    FallRace(const char* path, bool withRider) : r(true)
    {
        if (CXR_BaseVehicle* player = r.race.GetVehicleManager()->GetVehicle(0)) {
            player->SetPhysicsComponent(&physics);
            if (withRider) {
                // Static, so the properties outlive each rider made from them; all the tests share
                // this one object.
                static Physics::MXRider::Properties riderProps;
                riderProps.ID = ZUN::CObjectId("Rider");
                rider = static_cast<Physics::Rider*>(riderProps.CreateElement(physics));
                physics.GetElements().PushBack(rider);
            }
        }
        config.CameraPath = path;
        element.Init(&config, &r.race);
    }
    // The body runs before any member is destroyed, so the element, the race and the physics
    // component all still stand while they are taken apart.
    ~FallRace()
    {
        element.Shutdown(element.GetRace());
        if (CXR_BaseVehicle* player = r.race.GetVehicleManager()->GetVehicle(0)) player->SetPhysicsComponent(nullptr);
    }
    // One frame of the race: the element's update, then the render takes the wished camera.
    void Frame()
    {
        element.Update(0.02f);
        r.Frame();
    }
};

// Follows one fall from start to end, then a second one that is cut short by leaving the element
// with the rider still down.
TEST(FallCamera, ShowsItsCameraWhileTheRiderIsDownAndGivesTheOldOneBack)
{
    FallRace f("cam2", true);
    ASSERT_NE(f.rider, nullptr);
    // Starts from camera 1 rather than the default 0, so giving the old camera back can be told
    // apart from falling back to the first one.
    f.r.cameras.SwitchTo(1);
    f.element.Enter(kTransition);
    EXPECT_EQ(f.element.GetRider(), f.rider);
    f.Frame();
    EXPECT_EQ(f.r.cameras.GetCurrentEntry(), f.r.At(1)) << "the rider is up";
    f.rider->SetFallen(true);
    // Several frames in a row, because a fall that lasts must keep one push. If each frame pushed
    // again, the fall camera itself would be remembered as the old one.
    for (int frame = 0; frame < 3; ++frame) {
        f.Frame();
        EXPECT_EQ(f.r.cameras.GetCurrentEntry(), f.r.At(2)) << frame;
        EXPECT_TRUE(f.element.IsPushed());
    }
    f.rider->SetFallen(false);
    f.Frame();
    EXPECT_EQ(f.r.cameras.GetCurrentEntry(), f.r.At(1));
    EXPECT_FALSE(f.element.IsPushed());
    // Down again, then the element is left while the rider still lies there.
    f.rider->SetFallen(true);
    f.Frame();
    EXPECT_EQ(f.r.cameras.GetCurrentEntry(), f.r.At(2));
    f.element.Exit(kTransition);
    f.r.Frame();
    EXPECT_EQ(f.r.cameras.GetCurrentEntry(), f.r.At(1)) << "leaving ends the fall camera";
    EXPECT_FALSE(f.element.IsPushed());
}

// A replay freezes the element's state in both directions: a camera pushed before it stays pushed,
// and a fall during it pushes none.
TEST(FallCamera, AReplayHoldsTheCameraAndTheFirstUpdateAfterItPopsIt)
{
    FallRace f("cam2", true);
    f.element.Enter(kTransition);
    f.rider->SetFallen(true);
    f.Frame();
    ASSERT_TRUE(f.element.IsPushed());
    f.r.cameras.replay = true;
    f.rider->SetFallen(false);
    f.Frame();
    EXPECT_TRUE(f.element.IsPushed()) << "nothing moves in replay mode";
    // The exit comes while the replay still runs, so the push is left standing. The update after
    // the replay has to undo it.
    f.element.Exit(kTransition);
    EXPECT_TRUE(f.element.IsPushed()) << "not even on exit";
    // Makes the fall camera the current one again before the replay ends, so the pop finds its own
    // camera showing and can give camera 0 back.
    f.r.cameras.SwitchTo(2);
    f.r.cameras.replay = false;
    f.Frame();
    EXPECT_FALSE(f.element.IsPushed());
    EXPECT_EQ(f.r.cameras.GetCurrentEntry(), f.r.At(0)) << "the camera before the fall is back";
    // Falling during a replay pushes nothing.
    f.r.cameras.replay = true;
    f.rider->SetFallen(true);
    f.Frame();
    EXPECT_FALSE(f.element.IsPushed());
    EXPECT_EQ(f.r.cameras.GetCurrentEntry(), f.r.At(0));
}

// The first row finds its camera but has no rider; the others have a fallen rider but no camera.
// Either lack alone must keep the push from happening.
TEST(FallCamera, NoRiderOrNoCameraNeverSwitches)
{
    struct Case {
        const char* path;
        bool withRider;
        bool cameraFound;
    } cases[] = {{"cam2", false, true}, {"nowhere", true, false}, {"", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FallRace f(c.path, c.withRider);
        f.element.Enter(kTransition);
        EXPECT_EQ(f.element.GetCamera() != nullptr, c.cameraFound);
        // The first case has no rider, so there is nobody to put down there.
        if (f.rider) f.rider->SetFallen(true);
        f.Frame();
        EXPECT_FALSE(f.element.IsPushed());
        EXPECT_EQ(f.r.cameras.GetCurrentEntry(), f.r.At(0));
    }
}

// The reflected name and the name hashed into the class id are checked apart because they are not
// the same text: in four of the six rows the reflected one has a lower-case r in "raceElement".
// Configurations find classes by the one and ids come from the other, so neither spelling may be
// tidied to match.
TEST(RaceElementConfigs, TheElementsKeepTheirReflectedNamesAndClassIds)
{
    struct Case {
        const ZUN::Metadata::Class* cls;
        const char* reflected;
        uint64_t classId;
        const char* classIdName;
    } cases[] = {
        {CameraSetterRaceElement::Config::GetMetaClass(), "CameraSetterraceElementConfig",
         CameraSetterRaceElement::Config().GetClassId(), "CameraSetterRaceElementConfig"},
        {FallCameraRaceElement::Config::GetMetaClass(), "FallCameraRaceElementConfig",
         FallCameraRaceElement::Config().GetClassId(), "FallCameraRaceElementConfig"},
        {GatesAnimatorRaceElement::Config::GetMetaClass(), "GatesAnimatorraceElementConfig",
         GatesAnimatorRaceElement::Config().GetClassId(), "GatesAnimatorRaceElementConfig"},
        {PerformanceFeedbackRaceElement::Config::GetMetaClass(), "PerformanceFeedbackraceElementConfig",
         PerformanceFeedbackRaceElement::Config().GetClassId(), "PerformanceFeedbackRaceElementConfig"},
        {SaveFeedbackRaceElement::Config::GetMetaClass(), "SaveFeedbackraceElementConfig",
         SaveFeedbackRaceElement::Config().GetClassId(), "SaveFeedbackRaceElementConfig"},
        {SaveScreenshotsRaceElement::Config::GetMetaClass(), "SaveScreenshotsRaceElementConfig",
         SaveScreenshotsRaceElement::Config().GetClassId(), "SaveScreenshotsRaceElementConfig"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reflected);
        // Needed before the comparison below: a class missing on both sides would otherwise
        // compare null with null and pass.
        ASSERT_NE(c.cls, nullptr);
        EXPECT_EQ(c.cls, ZUN::Metadata::FindClass(c.reflected));
        EXPECT_EQ(c.classId, ZUN::Hash64(c.classIdName));
    }
    // The defaults the configuration starts from.
    const CameraSetterRaceElement::Config setter;
    // A change to one of these defaults alters how an element behaves wherever a configuration
    // leaves the property out.
    EXPECT_TRUE(setter.StackMode);
    EXPECT_EQ(setter.Target, CameraSetterRaceElement::Config::Human);
    EXPECT_EQ(GatesAnimatorRaceElement::Config().DummyProperty, 1.0f);
    EXPECT_EQ(SaveScreenshotsRaceElement::Config().Dummy, 1.0f);
}

} // namespace
