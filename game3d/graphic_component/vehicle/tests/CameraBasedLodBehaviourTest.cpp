// Levels of detail chosen by the active race camera: the listed cameras force their level,
// others give it back to the input; the followed vehicle's graphics are found through its
// camera target.
#include <gtest/gtest.h>

#include "game3d/graphic_component/cameras/QelCameraTarget.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/CameraBasedLodBehaviour.h"
#include "libs/gamelib/BaseVehicle.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/LODModel3d.h"

using namespace GCLib;
using cameralib::CXR_Camera;
using cameralib::CXR_CameraMng;
using ZUN::CObjectId;

namespace {

// A camera with the name its parameters give; without a name, a camera without parameters
// (as blends between two cameras are), or with an emptied name.
struct NamedCamera {
    // Declared before the camera, which is given a pointer to it, so the parameters are destroyed
    // after the camera.
    CXR_Camera::SXR_Params params;
    CXR_Camera camera;
    explicit NamedCamera(const char* name = nullptr, bool emptyName = false)
    {
        if (name) params.SetName(name);
        if (emptyName) params.m_szCameraName[0] = '\0';
        if (name || emptyName) camera.SetParams(&params);
    }
};

// Counts the hook's calls and keeps the last camera id. The hook also runs for a named camera that
// is not in the list, so the count shows how many cameras were applied, not how many forced a
// level.
class CountingLod : public CameraBasedLodBehaviour {
public:
    void OnCameraLodApplied(const CObjectId& id) override
    {
        ++applied;
        last = id;
    }
    int applied = 0;
    CObjectId last;
};

class CameraLevels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Levels go through the buffer controllers, which are started on this fixture's thread
        // manager; TakeLevel runs its frames, and TearDown stops the controllers while the thread
        // manager still exists.
        BufferControllersManager::Instance().Start(&threads, 64);
        model->SetId(1);
        item.AddObject(model.Get(), "");
        lod.AddItem(&item);
        // The forced levels in these tests are 0, 1 and 3, so a result of 2 can only have come
        // from the input.
        input.m_iLodLevel = 2;
        camera = new ZUN::CCamera();
        input.SetCamera(camera.Get());
    }
    void TearDown() override { BufferControllersManager::Instance().Stop(); }
    // The level waiting for the next synchronisation point, -100 for none; the wait ends.
    int32_t TakeLevel()
    {
        const BufferController* c = BufferController::Get(model.Get());
        const int32_t* v = c ? c->GetBufferedValue(BufferController::kValueLod) : nullptr;
        // Copied before the frame runs, because the pointer refers to the controller's buffered
        // value and the frame ends that value's wait.
        const int32_t level = v ? *v : -100;
        threads.RunFrame();
        return level;
    }

    ZUN::CThreadManager threads;
    ZUN::TRef<ZUN::CLODModel3d> model{new ZUN::CLODModel3d()};
    ZUN::TRef<ZUN::CCamera> camera;
    GraphicItem item;
    CountingLod lod;
    BehaviourInput input;
    CXR_CameraMng manager;
};

TEST_F(CameraLevels, TheMenuAndPhotoCamerasForceTheBestLevelAndAnUnlistedCameraClears)
{
    EXPECT_EQ(lod.GetCameraLod(CObjectId("Menu")), 0);
    EXPECT_EQ(lod.GetCameraLod(CObjectId("PhotoModeCamera")), 0);
    EXPECT_EQ(lod.GetCameraLod(CObjectId("Bumper")), CameraBasedLodBehaviour::kNoLevel);
    lod.SetCameraManager(&manager);
    EXPECT_EQ(manager.GetListenerCount(), 1u);

    NamedCamera photo("PhotoModeCamera"), bumper("Bumper"), menu("Menu");
    struct Step {
        NamedCamera* to;
        int32_t level;
    };
    // The unlisted camera follows a listed one both times, so a forced 0 that was not cleared
    // would show up as 0 where the input's 2 is expected.
    const Step steps[] = {{&photo, 0}, {&bumper, 2}, {&menu, 0}, {&bumper, 2}};
    int applied = 0;
    for (const Step& s : steps) {
        manager.NotifyCameraChange(nullptr, &s.to->camera);
        // One call for each camera change, the unlisted camera included: the expected count runs
        // from 1 to 4.
        EXPECT_EQ(lod.applied, ++applied);
        EXPECT_EQ(lod.last, CObjectId(s.to->params.m_szCameraName));
        lod.Update(&input);
        EXPECT_EQ(TakeLevel(), s.level) << s.to->params.m_szCameraName;
    }
}

TEST_F(CameraLevels, ListedLevelsAreUpdatedOrAddedAndMinusOneForcesNothing)
{
    // Two cameras are listed from the start. This call adds a third, while the next two overwrite
    // existing entries, so the count ends at 3 and not 5.
    lod.SetCameraLod(CObjectId("SemaphoreCamera"), 1);
    lod.SetCameraLod(CObjectId("Menu"), 3);
    lod.SetCameraLod(CObjectId("PhotoModeCamera"), CameraBasedLodBehaviour::kNoLevel);
    EXPECT_EQ(lod.GetCameraCount(), 3u);
    EXPECT_EQ(lod.GetCameraLod(CObjectId("Menu")), 3);

    NamedCamera semaphore("SemaphoreCamera"), menu("Menu"), photo("PhotoModeCamera");
    lod.ApplyCamera(&semaphore.camera);
    lod.Update(&input);
    EXPECT_EQ(TakeLevel(), 1);
    lod.ApplyCamera(&menu.camera);
    lod.Update(&input);
    EXPECT_EQ(TakeLevel(), 3);
    lod.ApplyCamera(&photo.camera);
    // An entry holding kNoLevel stays in the list but releases the level 3 forced by the menu
    // camera, and the next update takes the input's 2.
    EXPECT_FALSE(lod.IsForced());
    lod.Update(&input);
    EXPECT_EQ(TakeLevel(), 2);
}

TEST_F(CameraLevels, TheFirstNamedCameraOfAChainDecidesAndAChainWithoutNamesChangesNothing)
{
    // The search follows the next cameras: blend has no parameters, wrapper has parameters with an
    // empty name, and photo is the first with a usable name.
    NamedCamera blend, wrapper(nullptr, true), photo("PhotoModeCamera"), loose, looser(nullptr, true);
    blend.camera.SetNextCamera(&wrapper.camera);
    wrapper.camera.SetNextCamera(&photo.camera);
    lod.ApplyCamera(&blend.camera);
    EXPECT_TRUE(lod.IsForced());
    EXPECT_EQ(lod.last, CObjectId("PhotoModeCamera"));

    loose.camera.SetNextCamera(&looser.camera);
    // Neither this chain nor the null camera supplies a name, so the level forced by the photo
    // camera holds and the hook's count stays at 1.
    lod.ApplyCamera(&loose.camera);
    lod.ApplyCamera(nullptr);
    EXPECT_TRUE(lod.IsForced()) << "no named camera: the forcing stays";
    EXPECT_EQ(lod.applied, 1);
}

TEST_F(CameraLevels, AManagerIsListenedToOnceAndItsCurrentCameraApplies)
{
    lod.SetCameraManager(&manager);
    EXPECT_EQ(lod.applied, 0) << "a manager without a current camera applies nothing";
    lod.SetCameraManager(&manager);
    EXPECT_EQ(manager.GetListenerCount(), 1u);

    CXR_CameraMng other;
    // Changing managers has to remove the listener from the old one as well as add it to the new
    // one; the counts of both are checked.
    lod.SetCameraManager(&other);
    EXPECT_EQ(manager.GetListenerCount(), 0u);
    EXPECT_EQ(other.GetListenerCount(), 1u);
    NamedCamera photo("PhotoModeCamera");
    manager.NotifyCameraChange(nullptr, &photo.camera);
    EXPECT_FALSE(lod.IsForced()) << "the old manager is no longer heard";

    // The second manager is local to this test and is destroyed before the fixture's behaviour, so
    // listening to it has to end here.
    lod.SetCameraManager(nullptr);
    EXPECT_EQ(other.GetListenerCount(), 0u);
    EXPECT_EQ(lod.GetCameraManager(), nullptr);
}

TEST_F(CameraLevels, ANewTargetGivesTheGraphicsOfTheVehicleItFollows)
{
    lod.SetCameraManager(&manager);
    GraphicComponent graphics;
    CXR_BaseVehicle vehicle(nullptr);
    vehicle.SetGraphicComponent(&graphics);
    // The graphics are reached in two steps, from the camera target to the vehicle it follows and
    // from there to the vehicle's graphic component.
    CXR_QelCameraTarget target(&vehicle);
    cameralib::CXR_BaseTarget plain;

    // The event carries the context, the old target and the new one. A null new target keeps the
    // component found last, whereas a new target without a race vehicle clears it.
    manager.NotifyTargetChanged({&manager.GetContext(), nullptr, &target});
    EXPECT_EQ(lod.GetTargetComponent(), &graphics);
    manager.NotifyTargetChanged({&manager.GetContext(), &target, nullptr});
    EXPECT_EQ(lod.GetTargetComponent(), &graphics) << "an event without a target keeps the last";
    manager.NotifyTargetChanged({&manager.GetContext(), &target, &plain});
    EXPECT_EQ(lod.GetTargetComponent(), nullptr) << "a target that follows no race vehicle";
}

TEST(CameraLevelsRegistry, TheBehaviourIsMadeByItsClassId)
{
    GraphicBehaviourInterface* made = CreateBehaviour(CameraBasedLodBehaviour::kClassId);
    ASSERT_NE(made, nullptr);
    // Compared with the literal number and not with the constant used for creation, so a changed
    // class id is noticed.
    EXPECT_EQ(made->GetClassId(), 0x7572536Au);
    EXPECT_NE(dynamic_cast<CameraBasedLodBehaviour*>(made), nullptr);
    // The caller owns what CreateBehaviour returns and frees it through the library's own delete
    // function.
    MemDeleteObject(made);
}

} // namespace
