// The showroom camera the player holds, made of the menus' box camera manager: it circles the
// point the view looked at, only while begun and controlled, reports a view another state
// moved, and gives the view back when it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/flow/modules/BoxShowRoomCamera.h"
#include "game/flow/modules/ShowRoomConfig.h"
#include "game/flow/modules/ShowRoomModule.h"
#include "game3d/graphic_component/cockpit/BoxCameraMng.h"
#include "libs/genericlib/Memory.h"

namespace box_showroom_camera_test {

void ExpectNear(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A view 4 m behind a car whose centre stands 0.5 m up.
void StandBehind(CXR_BoxCameraMng& manager)
{
    manager.GetContext().position = ZUN::GVector3{0.0f, 0.5f, -4.0f};
    manager.GetContext().interest = ZUN::GVector3{0.0f, 0.5f, 0.0f};
}

TEST(BoxShowRoomCamera, TheViewCirclesTheCarOnlyWhileBegunAndControlled)
{
    CXR_BoxCameraMng manager;
    StandBehind(manager);
    BoxShowRoomCamera camera(&manager);
    EXPECT_TRUE(camera.HasChanged()) << "never seen before";
    camera.SetView(1.0f, 50.0f, 0.0f);
    EXPECT_FALSE(manager.HasLookAtOverride()) << "not begun";

    camera.Begin();
    ExpectNear(camera.GetCentre(), {0.0f, 0.5f, 0.0f});
    EXPECT_FLOAT_EQ(camera.GetReach(), 8.0f);
    camera.SetView(1.0f, 50.0f, 0.0f);
    EXPECT_FALSE(manager.HasLookAtOverride()) << "not controlled";

    camera.SetControlled(true);
    struct Case {
        const char* name;
        float rotation, zoom, tilt;
        ZUN::GVector3 eye;
    };
    const float half = 3.14159265f / 2.0f;
    const Case cases[] = {
        {"as it stood", 0.0f, 50.0f, 0.0f, {0.0f, 0.5f, -4.0f}},
        {"a quarter turn", half, 50.0f, 0.0f, {-4.0f, 0.5f, 0.0f}},
        {"twice as far", 0.0f, 100.0f, 0.0f, {0.0f, 0.5f, -8.0f}},
        {"from straight above at most 89 degrees", 0.0f, 50.0f, 120.0f,
         {0.0f, 0.5f + 4.0f * std::sin(89.0f * 3.14159265f / 180.0f), -4.0f * std::cos(89.0f * 3.14159265f / 180.0f)}},
        {"no nearer than a hundredth of the reach", 0.0f, -5.0f, 0.0f, {0.0f, 0.5f, -0.08f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera.SetView(c.rotation, c.zoom, c.tilt);
        ASSERT_TRUE(manager.HasLookAtOverride());
        ExpectNear(manager.GetContext().position, c.eye);
        ExpectNear(manager.GetContext().interest, {0.0f, 0.5f, 0.0f});
    }
    // A broken input moves nothing.
    const ZUN::GVector3 before = manager.GetContext().position;
    camera.SetView(std::numeric_limits<float>::quiet_NaN(), 50.0f, 0.0f);
    ExpectNear(manager.GetContext().position, before);

    camera.End();
    EXPECT_FALSE(manager.HasLookAtOverride()) << "the playlists' view again";
    EXPECT_FALSE(camera.IsControlled());
}

TEST(BoxShowRoomCamera, AViewAnotherStateMovedIsReportedAndRetakenOnTheNextBegin)
{
    CXR_BoxCameraMng manager;
    StandBehind(manager);
    BoxShowRoomCamera camera(&manager);
    camera.Begin();
    camera.SetControlled(true);
    EXPECT_TRUE(camera.HasChanged()) << "the first look";
    EXPECT_FALSE(camera.HasChanged());
    camera.SetView(0.5f, 50.0f, 10.0f);
    EXPECT_FALSE(camera.HasChanged()) << "its own move is not a change";
    camera.End();

    // Back where it left the view: the same centre, reach and start.
    camera.Begin();
    EXPECT_FALSE(camera.HasChanged());
    EXPECT_FLOAT_EQ(camera.GetReach(), 8.0f);
    camera.SetControlled(true);
    camera.SetView(0.0f, 50.0f, 0.0f);
    // The rotation counts from the first start.
    ExpectNear(manager.GetContext().position, {0.0f, 0.5f, -4.0f});
    camera.End();

    // Another state's camera stood elsewhere meanwhile.
    manager.GetContext().position = ZUN::GVector3{3.0f, 1.0f, 0.0f};
    manager.GetContext().interest = ZUN::GVector3{0.0f, 1.0f, 0.0f};
    camera.Begin();
    EXPECT_TRUE(camera.HasChanged());
    ExpectNear(camera.GetCentre(), {0.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(camera.GetReach(), 6.0f);
}

TEST(BoxShowRoomCamera, TheShowRoomModuleDrivesTheBoxView)
{
    CXR_BoxCameraMng manager;
    StandBehind(manager);
    BoxShowRoomCamera camera(&manager);
    // Data without input items: the camera is driven, nothing reads a pad.
    ShowRoomModule module(MemNew<ShowRoomConfig>());
    module.SetCamera(&camera);
    module.Activate();
    EXPECT_TRUE(camera.IsBegun());
    EXPECT_TRUE(camera.IsControlled());
    module.Deactivate();
    EXPECT_FALSE(camera.IsBegun());
    EXPECT_FALSE(manager.HasLookAtOverride());
    // Nothing breaks without a manager.
    BoxShowRoomCamera none(nullptr);
    none.Begin();
    none.SetControlled(true);
    none.SetView(1.0f, 50.0f, 10.0f);
    EXPECT_FALSE(none.HasChanged());
    none.End();
}

} // namespace box_showroom_camera_test
