// The photo mode's camera over a race camera manager built from its records: a race camera,
// and the photo set with its moving photo cameras (a free one and the cockpit), its still
// camera and two after-effect corrections.
#include <gtest/gtest.h>

#include "game/flow/modules/FreeCameraModule.h"
#include "game/flow/race/RaceController.h"
#include "game/flow/race/RaceMacroController.h"
#include "libs/gamelib/AbsRace.h"
#include "game3d/graphic_component/cameras/GameCameraBehavFactory.h"
#include "game3d/graphic_component/cameras/PhotoModeExtraEffectBehaviour.h"
#include "libs/cameralib/behaviours/AfxCorrectionBehaviour.h"
#include "libs/cameralib/behaviours/BehavMover.h"
#include "libs/cameralib/behaviours/BehavPhotoModeCollision.h"
#include "libs/cameralib/behaviours/BehavRotation.h"
#include "libs/cameralib/cameras/PhysicCockpitCamera.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/cameralib/cameras/TimedCameraSet.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"
#include "platform/render/Texture.h"

namespace free_camera_test {

using namespace cameralib;

// Makes a named camera record and returns the bare pointer. The callers here hand it to AddEntry
// and do not delete it themselves.
template <typename Record>
Record* Named(const char* name)
{
    Record* r = MemNew<Record>();
    r->SetName(name);
    return r;
}

// The counterpart of Named for behaviours, which carry their name in m_szName as an id instead of
// taking it through SetName.
template <typename Record>
Record* Behaviour(const char* name = "")
{
    Record* r = MemNew<Record>();
    r->m_szName = ZUN::CObjectId(name);
    return r;
}

// Returns the first behaviour of the class, or null when the camera has none. GetClassId gives a
// pointer, so the ids are compared by value. The tests use the result unchecked, so ask only for a
// class that the camera's record was given.
CXR_Behaviour* Find(const CXR_Camera& camera, uint64_t classId)
{
    for (size_t i = 0; i < camera.GetBehaviourCount(); ++i)
        if (*camera.GetBehaviour(i)->GetParams()->GetClassId() == classId) return camera.GetBehaviour(i);
    return nullptr;
}

// The game's behaviour factory, which makes the photo mode's extra effect, while the
// cameras are built.
struct GameBehaviours {
    GameBehaviours() { CXR_BehaviourFactory::SetCurrent(&CXR_GameCameraBehavFactory::Instance()); }
    ~GameBehaviours() { CXR_BehaviourFactory::SetCurrent(previous); }
    // Default member initialisers run before the constructor's body, so this holds the factory
    // that was current before the swap. Assigned in the body after SetCurrent, it would hold the
    // game's own and the destructor would restore nothing.
    CXR_BehaviourFactory* previous = CXR_BehaviourFactory::GetCurrent();
};

// The tests count on the order of the entries. In the manager, 0 is the race camera and 1 the
// photo set; in the photo set, 0 is the moving set and 1 the still camera; in the moving set, 0 is
// the free camera and 1 the cockpit.
struct RaceCameras {
    RaceCameras()
    {
        // Stays alive to the end of the constructor, so the game's factory is current through
        // Initialise and AttachBehaviours, and the previous one is back before a test runs.
        GameBehaviours game;
        params.AddEntry(Named<CXR_StillCamera::SXR_Params>("Bumper"));
        auto* photo = Named<CXR_CameraSet::SXR_Params>("PhotoModeSet");
        // Two corrections of one class, told apart by name alone, let a test see that setting one
        // leaves the other as it was.
        photo->AddBehaviour(Behaviour<CXR_AfxCorrectionBehaviour::SXR_Params>("Contrast"));
        photo->AddBehaviour(Behaviour<CXR_AfxCorrectionBehaviour::SXR_Params>());
        photo->AddBehaviour(Behaviour<PhotoModeExtraEffectBehaviour::SXR_Params>());
        auto* moving = Named<CXR_TimedCameraSet::SXR_Params>("PhotoModeCameras");
        auto* free = Named<CXR_StillCamera::SXR_Params>("Free");
        free->AddBehaviour(Behaviour<CXR_BehavRotation::SXR_Params>());
        free->AddBehaviour(Behaviour<CXR_BehavMover::SXR_Params>());
        free->AddBehaviour(Behaviour<CXR_BehavPhotoModeCollision::SXR_Params>());
        moving->AddEntry(free);
        auto* cockpit = Named<CXR_PhysicCockpitCamera::SXR_Params>("Cockpit");
        // The cockpit has a rotation but neither mover nor collision, so do not look those two up
        // on it.
        cockpit->AddBehaviour(Behaviour<CXR_BehavRotation::SXR_Params>());
        moving->AddEntry(cockpit);
        photo->AddEntry(moving);
        photo->AddEntry(Named<CXR_StillCamera::SXR_Params>("NoMovement"));
        params.AddEntry(photo);
        // The record tree has to be complete by now, as the cameras are built from it. Behaviours
        // are attached last, once the cameras exist.
        manager.SetParams(&params);
        manager.Initialise();
        manager.AttachBehaviours(&manager);
    }
    // Declared before the manager and so destroyed after it: the manager was given the address of
    // these records.
    CXR_CameraMng::SXR_Params params;
    CXR_CameraMng manager;
};

class FreeCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests may use these
        // pointers without checking them again.
        module.SetCameraManager(&cameras.manager);
        ASSERT_NE(module.GetPhotoSet(), nullptr);
        ASSERT_NE(module.GetPhotoCameras(), nullptr);
        ASSERT_NE(module.GetStillCamera(), nullptr);
        free = module.GetPhotoCameras()->GetEntry(0);
        ASSERT_NE(free, nullptr);
    }
    // The moving photo set shows its camera `index`.
    void Show(int index) { module.GetPhotoCameras()->SwitchTo(index); }

    // Declared before the module, so the module is destroyed first, while the manager it was given
    // still exists.
    RaceCameras cameras;
    FreeCameraModule module;
    CXR_Camera* free = nullptr;
};

// "Free" means that the rotation is on, and the mover and collision take the opposite state. The
// first checks come before any switch, so they show that handing over the manager was enough to
// bring the three into line.
TEST_F(FreeCameraTest, TheManagerGivenMakesEachMovingCamerasMoverAndCollisionFollowItsRotation)
{
    // The rotation is on in the records: the free camera neither moves nor collides.
    EXPECT_TRUE(Find(*free, BehavRotationClassId())->IsEnabled());
    EXPECT_FALSE(Find(*free, BehavMoverClassId())->IsEnabled());
    EXPECT_FALSE(Find(*free, BehavPhotoModeCollisionClassId())->IsEnabled());

    // The switch works on the camera shown, so the free camera has to be the one in view before it
    // is asked or changed.
    Show(0);
    EXPECT_TRUE(module.IsCameraFree());
    module.SetCameraFree(false);
    EXPECT_FALSE(module.IsCameraFree());
    EXPECT_FALSE(Find(*free, BehavRotationClassId())->IsEnabled());
    EXPECT_TRUE(Find(*free, BehavMoverClassId())->IsEnabled());
    EXPECT_TRUE(Find(*free, BehavPhotoModeCollisionClassId())->IsEnabled());
}

TEST_F(FreeCameraTest, TheCockpitCameraIsFixedNeverFreeAndIgnoresTheSwitch)
{
    Show(0);
    module.NextCamera();
    EXPECT_EQ(module.GetPhotoCameras()->GetRequestedIndex(), 1);
    // The step counts from the camera shown, which is still 0, not from the one just requested.
    // From 0 back wraps round to the last, 1; counted from the request it would have been 1 - 1 =
    // 0.
    module.PreviousCamera();
    EXPECT_EQ(module.GetPhotoCameras()->GetRequestedIndex(), 1) << "back from the first is the last";
    Show(1);
    ASSERT_TRUE(module.IsFixedCockpitCamera());
    CXR_Camera* cockpit = module.GetPhotoCameras()->GetEntry(1);
    // Checked first, so that the false answer below cannot come from a rotation that was off
    // anyway.
    ASSERT_TRUE(Find(*cockpit, BehavRotationClassId())->IsEnabled());
    EXPECT_FALSE(module.IsCameraFree()) << "its rotation is on, but the cockpit is fixed";
    module.SetCameraFree(false);
    EXPECT_TRUE(Find(*cockpit, BehavRotationClassId())->IsEnabled());
    Show(0);
    EXPECT_FALSE(module.IsFixedCockpitCamera());
}

// Mode 1 opens the moving cameras, 2 the still camera and 0 closes. The value returned is the
// index inside the photo set, 0 or 1, and not the mode.
TEST_F(FreeCameraTest, ThePhotoSetIsPutInFrontOnceAndTheRaceCameraComesBack)
{
    EXPECT_EQ(module.SetPhotoMode(1), 0) << "the moving cameras are the photo set's first entry";
    // The repeat is deliberate: entering an open photo mode must not add a second step for the
    // single leave to undo.
    EXPECT_EQ(module.SetPhotoMode(1), 0);
    EXPECT_EQ(cameras.manager.GetRequestedIndex(), 1) << "the photo set is shown";
    EXPECT_EQ(module.SetPhotoMode(2), 1) << "the still camera";
    EXPECT_TRUE(module.IsPhotoModeOn());
    module.SetPhotoMode(0);
    EXPECT_FALSE(module.IsPhotoModeOn());
    // Put in front twice, one leave would still show the photo set.
    EXPECT_EQ(cameras.manager.GetRequestedIndex(), 0) << "the race camera is back";
}

TEST_F(FreeCameraTest, AfterEffectsAreFoundByNameAndAllResetToZero)
{
    const CXR_AfxCorrectionBehaviour* contrast = nullptr;
    const CXR_AfxCorrectionBehaviour* unnamed = nullptr;
    const CXR_CameraSet& photo = *module.GetPhotoSet();
    for (size_t i = 0; i < photo.GetBehaviourCount(); ++i) {
        // The photo set also carries the extra effect, and the cast below is valid for the
        // correction class alone.
        if (*photo.GetBehaviour(i)->GetParams()->GetClassId() != AfxCorrectionBehaviourClassId()) continue;
        // The conditional on the next line yields a variable, not a value, so the pointer is
        // stored in whichever of the two the name picks.
        auto* b = static_cast<const CXR_AfxCorrectionBehaviour*>(photo.GetBehaviour(i));
        (b->GetParams()->m_szName.IsEqual(ZUN::CObjectId("Contrast")) ? contrast : unnamed) = b;
    }
    ASSERT_TRUE(contrast && unnamed);

    EXPECT_TRUE(module.SetAfterEffect("Contrast", 0.7f));
    EXPECT_FLOAT_EQ(contrast->GetMultiplier(), 0.7f);
    EXPECT_FALSE(unnamed->IsForced());
    // The result tells whether a correction of that name was found; no correction is named
    // Saturation.
    EXPECT_FALSE(module.SetAfterEffect("Saturation", 0.2f));
    // An empty or missing name reaches the correction with the empty name.
    EXPECT_TRUE(module.SetAfterEffect(nullptr, 0.4f));
    EXPECT_FLOAT_EQ(unnamed->GetMultiplier(), 0.4f);
    EXPECT_TRUE(module.SetAfterEffect("", 0.3f));
    EXPECT_FLOAT_EQ(unnamed->GetMultiplier(), 0.3f);

    // The reset goes to zero and not to an earlier value: contrast drops from 0.7 and the other
    // from 0.3.
    module.ResetAfterEffects();
    EXPECT_FLOAT_EQ(contrast->GetMultiplier(), 0.0f);
    EXPECT_FLOAT_EQ(unnamed->GetMultiplier(), 0.0f);
}

// The false result says nothing about success, since the presets are taken all the same; read them
// back to know. Values go in and out as floats but are held as unsigned numbers, so 2.0 becomes 2.
// An unknown name changes nothing and reads as 0.
TEST_F(FreeCameraTest, ThePhotoEffectTakesItsVignettingAndColourTablePresetsAndNeverReportsAChange)
{
    PhotoModeExtraEffectBehaviour* effect = module.GetPhotoEffectBehaviour();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(module.SetPhotoEffect("SETAFX_Vignetting", 2.0f));
    EXPECT_FALSE(module.SetPhotoEffect("SETAFX_Clut", 3.0f));
    EXPECT_EQ(effect->GetVignettingPreset(), 2u);
    EXPECT_EQ(effect->GetClutPreset(), 3u);
    EXPECT_EQ(module.GetPhotoEffect("SETAFX_Vignetting"), 2.0f);
    EXPECT_EQ(module.GetPhotoEffect("SETAFX_Clut"), 3.0f);
    EXPECT_FALSE(module.SetPhotoEffect("SETAFX_Grain", 5.0f));
    EXPECT_EQ(module.GetPhotoEffect("SETAFX_Grain"), 0.0f);
    EXPECT_EQ(effect->GetVignettingPreset(), 2u) << "another name changes neither";
    EXPECT_EQ(effect->GetClutPreset(), 3u);
}

TEST_F(FreeCameraTest, WhilePhotoModeIsOpenThePhotoCamerasAfterEffectsAreTheRenderedWorldsAndLeavingGivesTheRacesBack)
{
    RenderLib::Base3dWorld* world = MemNew<RenderLib::Base3dWorld>();
    // The test holds its own reference until the Release at the end, so the world can still be
    // asked after the module has let go of it.
    ZUN::ObjectRef::AddRef(world);
    module.SetRenderedWorld(world);
    CameraContext& context = cameras.manager.GetContext();
    // Marks the photo camera's settings with a colour look-up, so that they can be told from the
    // race's, where it is off.
    context.afx.m_Bloom.m_CLUT.m_bCLUTEnable = true;
    context.afx.m_Bloom.m_CLUT.m_CLUTTexture = "PhotoGradeSepia";
    // Closed: the world is given nothing.
    module.UpdateCamera();
    EXPECT_EQ(world->GetPendingAfterEffects(), nullptr);
    // Open: each frame the photo camera's after-effects, grade and all.
    module.SetPhotoMode(1);
    module.UpdateCamera();
    // The world holds the address of the context's settings and not a copy, so what the cameras
    // write there later is what it sees.
    ASSERT_EQ(world->GetPendingAfterEffects(), &context.afx);
    // Left: the race's own, whose colour look-up is off.
    module.SetPhotoMode(0);
    const RenderLib::CXR_AfterEffectsConfig* race = world->GetPendingAfterEffects();
    ASSERT_NE(race, nullptr);
    EXPECT_NE(race, &context.afx);
    EXPECT_FALSE(race->m_Bloom.m_CLUT.m_bCLUTEnable);
    module.UpdateCamera();
    EXPECT_EQ(world->GetPendingAfterEffects(), race) << "closed again: nothing more is handed";
    // A world left keeps no pointer into the module.
    module.SetRenderedWorld(nullptr);
    EXPECT_EQ(world->GetPendingAfterEffects(), nullptr);
    ZUN::ObjectRef::Release(world);
}

TEST_F(FreeCameraTest, WhilePhotoModeIsOpenTheFramesColourTableIsLookedUpInTheRenderedWorld)
{
    RenderLib::Base3dWorld* world = MemNew<RenderLib::Base3dWorld>();
    ZUN::ObjectRef::AddRef(world);
    ZUN::ITexture* sepia = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    // A texture is found by the hash of its name. The same hash is used for the context's texture
    // id and for the look-up in the world further down.
    sepia->SetNameId(ZUN::Hash64("PhotoGradeSepia"));
    world->GetTextureManager().Add(sepia);
    // Gives up the test's own reference once the world's manager has the texture. The pointer
    // compared later stays valid only while the world keeps it.
    ZUN::ObjectRef::Release(sepia);
    module.SetRenderedWorld(world);
    // The frame as the photo set's extra effect left it: its colour table named and hooked.
    CameraContext& context = cameras.manager.GetContext();
    context.AddTextureId(ZUN::Hash64("PhotoGradeSepia"));
    context.afx.m_Bloom.m_CLUT.m_CLUTTexture = "PhotoGradeSepia";
    context.afx.m_Vignetting.VignettingActive = true;
    module.SetPhotoEffect("SETAFX_Clut", 3.0f);
    module.SetPhotoEffect("SETAFX_Vignetting", 1.0f);

    module.UpdateCamera();
    // This is a copy taken while photo mode is closed, and it already carries the presets, the
    // table's name and the vignetting. The motion blur set afterwards does not reach it, so those
    // checks ask for a new one.
    IFreeCameraModule::FrameGrade grade = module.GetFrameGrade();
    EXPECT_EQ(grade.clutPreset, 3);
    EXPECT_EQ(grade.vignettingPreset, 1);
    EXPECT_EQ(grade.clutTexture, "PhotoGradeSepia");
    EXPECT_TRUE(grade.vignettingOn);
    EXPECT_EQ(grade.motionBlur, 0.0f);
    // Strength and switch are separate: 0.05 with the blur off is reported as 0, and as 0.05 once
    // it is on.
    context.afx.m_MotionBlur.m_fStrength = 0.05f;
    EXPECT_EQ(module.GetFrameGrade().motionBlur, 0.0f) << "a strength while the motion blur is off";
    context.afx.m_MotionBlur.m_bActive = true;
    EXPECT_FLOAT_EQ(module.GetFrameGrade().motionBlur, 0.05f) << "the frame's strength";
    EXPECT_FALSE(module.GetFrameGrade().motionBlurDrawn) << "the world has no motion-blur section to draw it";
    EXPECT_FALSE(grade.clutTextureInWorld) << "photo mode is not open: the world was given nothing";

    module.SetPhotoMode(1);
    module.UpdateCamera();
    EXPECT_TRUE(module.GetFrameGrade().clutTextureInWorld);
    EXPECT_EQ(world->GetNamedTextures().Find(ZUN::Hash64("PhotoGradeSepia")), sepia);
    // A table the world does not hold is told as such.
    context.afx.m_Bloom.m_CLUT.m_CLUTTexture = "PhotoGradeMono";
    // No update runs after the name is changed, so the answer goes by the name the context holds
    // now. Photo mode is still open, which leaves the missing table as the reason for false.
    EXPECT_FALSE(module.GetFrameGrade().clutTextureInWorld);
    module.SetPhotoMode(0);
    module.SetRenderedWorld(nullptr);
    ZUN::ObjectRef::Release(world);
}

TEST_F(FreeCameraTest, TheLensIsReportedInDegreesAndTheViewIsKeptNormalised)
{
    CameraContext& context = cameras.manager.GetContext();
    // The context keeps the angle in radians, so 1 becomes 180 / pi, about 57.2958 degrees, while
    // the aspect passes through unchanged.
    context.verticalFov = 1.0f;
    context.aspectRatio = 1.5f;
    IFreeCameraModule::CameraInfo info;
    // Set to a value the call must overwrite, so the 0 found below shows that the position was
    // filled in even without a target.
    info.x = 9.0f;
    EXPECT_EQ(module.GetCameraInfo(info), nullptr) << "no target followed";
    // An exact comparison: this float lies one step below the one nearest to 180 / pi, so a
    // different constant or order of multiplying in the conversion can fail here in the last bit.
    EXPECT_EQ(info.fovDegrees, 57.2957763671875f);
    EXPECT_EQ(info.aspect, 1.5f);
    EXPECT_EQ(info.x, 0.0f);

    Show(0);
    context.position = ZUN::GVector3{0.0f, 0.0f, 0.0f};
    // The line of sight has length 4 and the up vector length 2, so neither would pass unless the
    // module brought it to length 1. The squared length is checked, which is 1 exactly when the
    // length is.
    context.interest = ZUN::GVector3{0.0f, 0.0f, 4.0f};
    context.up = ZUN::GVector3{0.0f, 2.0f, 0.0f};
    module.UpdateCamera();
    const ZUN::GVector3& up = module.GetUp();
    const ZUN::GVector3& view = module.GetViewDirection();
    EXPECT_NEAR(up.x * up.x + up.y * up.y + up.z * up.z, 1.0f, 1e-5f);
    EXPECT_NEAR(view.x * view.x + view.y * view.y + view.z * view.z, 1.0f, 1e-5f);
}

// The race's camera frame steps the photo camera with the rest of the tree: the photo mode's
// own step only takes the view that frame left, and moves nothing.
TEST_F(FreeCameraTest, TheFramesViewIsTakenAsItIsNotSteppedAgain)
{
    Show(0);
    CameraContext& context = cameras.manager.GetContext();
    context.position = ZUN::GVector3{3.0f, 2.0f, -7.0f};
    // Interest minus position is (0, 0, 8), which scaled to length 1 gives the view direction's z
    // of 1 checked at the end.
    context.interest = ZUN::GVector3{3.0f, 2.0f, 1.0f};
    context.up = ZUN::GVector3{0.0f, 1.0f, 0.0f};
    module.UpdateCamera();
    EXPECT_FLOAT_EQ(context.position.x, 3.0f) << "the still camera would have put its own place back";
    EXPECT_FLOAT_EQ(context.position.y, 2.0f);
    EXPECT_FLOAT_EQ(context.position.z, -7.0f);
    EXPECT_NEAR(module.GetViewDirection().z, 1.0f, 1e-6f);
}

// The race's manager holds the camera files' roots: the photo set sits two levels down, in a
// root the manager may not show. Photo mode puts every set on the way in front and leaving
// puts each back to what it showed.
TEST(FreeCameraModule, APhotoSetInsideACameraFileIsFoundAndItsWayShownAndPutBack)
{
    // Entry 0 of the manager is the track's set and entry 1 the camera file; in the file, 0 is the
    // game cameras and 1 the photo set. Opening photo mode must therefore move two selections from
    // 0 to 1. No record has a behaviour, so the game's factory is not needed.
    CXR_CameraMng::SXR_Params params;
    auto* tv = Named<CXR_CameraSet::SXR_Params>("Tv Cameras");
    tv->AddEntry(Named<CXR_StillCamera::SXR_Params>("Bend"));
    params.AddEntry(tv);
    auto* file = Named<CXR_CameraSet::SXR_Params>("Cameras");
    auto* game = Named<CXR_CameraSet::SXR_Params>("Game Cameras");
    game->AddEntry(Named<CXR_StillCamera::SXR_Params>("Rear"));
    file->AddEntry(game);
    auto* photo = Named<CXR_CameraSet::SXR_Params>("PhotoModeSet");
    auto* moving = Named<CXR_TimedCameraSet::SXR_Params>("PhotoModeCameras");
    moving->AddEntry(Named<CXR_StillCamera::SXR_Params>("Free"));
    photo->AddEntry(moving);
    photo->AddEntry(Named<CXR_StillCamera::SXR_Params>("NoMovement"));
    file->AddEntry(photo);
    params.AddEntry(file);
    CXR_CameraMng manager;
    manager.SetParams(&params);
    manager.Initialise();
    manager.AttachBehaviours(&manager);
    FreeCameraModule module;
    module.SetCameraManager(&manager);
    ASSERT_NE(module.GetPhotoSet(), nullptr) << "found below the file's root";
    ASSERT_NE(module.GetPhotoCameras(), nullptr);
    ASSERT_NE(module.GetStillCamera(), nullptr);
    // The cast holds because entry 1 was built from a camera set's record.
    auto* files = static_cast<CXR_CameraSet*>(manager.GetEntry(1));
    ASSERT_EQ(manager.GetRequestedIndex(), 0) << "the manager shows the track's cameras";
    ASSERT_EQ(files->GetRequestedIndex(), 0);

    // The result is still the index inside the photo set, however deep that set lies.
    EXPECT_EQ(module.SetPhotoMode(1), 0);
    EXPECT_EQ(manager.GetRequestedIndex(), 1) << "the file's root is shown";
    EXPECT_EQ(files->GetRequestedIndex(), 1) << "and in it the photo set";
    // The requested indices are readable straight after the call, but the active leaf is read
    // after an update has carried the requests out.
    manager.Update(manager.GetContext());
    EXPECT_EQ(manager.GetActiveLeafCamera(), module.GetPhotoCameras()->GetEntry(0));
    // Going from the moving cameras to the still one stays within the photo set, so the single
    // leave below still has to restore both levels.
    EXPECT_EQ(module.SetPhotoMode(2), 1);
    module.SetPhotoMode(0);
    EXPECT_EQ(files->GetRequestedIndex(), 0) << "the game cameras are back in the file";
    EXPECT_EQ(manager.GetRequestedIndex(), 0) << "and the track's cameras in the manager";

    // Shown already, the file's root is left as it is, with nothing to go back to.
    manager.SelectCamera(files);
    module.SetPhotoMode(1);
    EXPECT_EQ(manager.GetHistory(0), nullptr) << "the manager was not asked to show it again";
    EXPECT_EQ(files->GetHistory(0), files->GetEntry(0));
    module.SetPhotoMode(0);
    EXPECT_EQ(manager.GetRequestedIndex(), 1);
    EXPECT_EQ(files->GetRequestedIndex(), 0);
}

// Without a photo set the module answers with neutral values: -1 for a mode that could not be set,
// false, 0 or null.
TEST(FreeCameraModule, WithoutPhotoCamerasEveryOperationDoesNothing)
{
    CXR_CameraMng::SXR_Params params;
    params.AddEntry(Named<CXR_StillCamera::SXR_Params>("Bumper"));
    CXR_CameraMng manager;
    manager.SetParams(&params);
    manager.Initialise();
    FreeCameraModule module;
    module.SetCameraManager(&manager);
    const int shown = manager.GetRequestedIndex();
    EXPECT_EQ(module.GetPhotoSet(), nullptr);
    EXPECT_EQ(module.SetPhotoMode(1), -1);
    EXPECT_FALSE(module.IsPhotoModeOn());
    EXPECT_EQ(manager.GetRequestedIndex(), shown) << "the race cameras stay as they are";
    // These four calls have nothing to compare; they must simply return with no photo camera to
    // work on.
    module.NextCamera();
    module.SetCameraFree(true);
    module.UpdateCamera();
    module.ResetAfterEffects();
    EXPECT_FALSE(module.IsCameraFree());
    EXPECT_FALSE(module.IsFixedCockpitCamera());
    EXPECT_FALSE(module.SetAfterEffect("Contrast", 1.0f));
    EXPECT_FALSE(module.SetPhotoEffect("SETAFX_Vignetting", 0.5f));
    EXPECT_EQ(module.GetPhotoEffect("SETAFX_Vignetting"), 0.0f);
    // Taking the manager away altogether must leave the module just as harmless to ask as a
    // manager without photo cameras.
    module.SetCameraManager(nullptr);
    IFreeCameraModule::CameraInfo info;
    EXPECT_EQ(module.GetCameraInfo(info), nullptr);
}

// A race whose vehicles do nothing when stepped, so the test below needs no more of a race than
// its cameras.
struct StillRace : CAbsRace {
    void StepVehicle(int) override {}
};

// The race controller's photo camera: registered once the built race is attached, over that
// race's cameras, and without them once the race is released.
TEST(FreeCameraModule, TheRaceControllersPhotoCameraTakesTheAttachedRacesCamerasUntilTheRaceGoes)
{
    // Declared first and so destroyed last, after the race and the controllers that use its
    // manager.
    RaceCameras cameras;
    // CurrentRace is shared by the whole program, so a race left by another test is dropped before
    // the controller is made.
    CurrentRace = nullptr;
    RaceController* raceController = RaceController::CreateIfMissing();
    auto* race = MemNew<StillRace>();
    // The race has its cameras and is made current before AttachRace, which takes no argument and
    // has to find both.
    race->SetCameraManager(&cameras.manager);
    CurrentRace = race;
    {
        RaceMacroController controller(nullptr, 0);
        // The module exists from the start, but GetModule finds it only after the race is
        // attached, and then as this same object.
        FreeCameraModule& photo = controller.GetFreeCameraModule();
        EXPECT_EQ(controller.GetModule<IFreeCameraModule>(), nullptr) << "no race attached yet";
        controller.AttachRace();
        EXPECT_EQ(controller.GetModule<IFreeCameraModule>(), &photo);
        ASSERT_NE(photo.GetPhotoSet(), nullptr) << "the race's photo set";
        EXPECT_EQ(photo.SetPhotoMode(1), 0);
        EXPECT_TRUE(photo.IsPhotoModeOn());
        photo.SetPhotoMode(0);
        // The test does not delete the race itself; it is let go here. The reference to the photo
        // module stays usable afterwards because the controller still lives.
        controller.ReleaseCurrentRace();
        EXPECT_EQ(CurrentRace.Get(), nullptr);
        EXPECT_EQ(photo.GetPhotoSet(), nullptr) << "nothing of the released race is kept";
        EXPECT_EQ(photo.SetPhotoMode(1), -1);
    }
    MemDeleteObject(raceController);
    EXPECT_EQ(RaceController::GetInstance(), nullptr);
}

} // namespace free_camera_test
