// The UI player's named 3D worlds: the set-up files the menu world and the navigator's
// world under their names; a second world for a filed name leaves the first in place; the
// navigator's world borrows its texture and camera from the 2D manager's pool.
#include <gtest/gtest.h>

#include <vector>

#include "game/overprints/UIGPSWorldInterface.h"
#include "game/overprints/UIMenuWorldInterface.h"
#include "libs/plixplayer/I3dWorld.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/Z2dManager.h"
#include "platform/engine/Allocator.h"
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"
#include "platform/render/Texture.h"

namespace {

bool IsIdentity(const ZUN::GMatrix& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
    return true;
}

} // namespace

TEST(PlayerWorlds, TheSetUpFilesTheMenuAndNavigatorWorldsUnderTheirNames)
{
    CXR_ZPlayer player;
    const ZUN::CObjectId menuId("MenuWorld"), gpsId("GPSWorld");
    I3dWorld* menu = player.CreateMenuWorld(menuId);
    I3dWorld* gps = player.CreateGPSWorld(gpsId);
    ASSERT_TRUE(menu && gps);
    EXPECT_EQ(player.GetWorldCount(), 2u);
    EXPECT_EQ(player.FindNamedObject(menuId), menu);
    EXPECT_EQ(player.FindNamedObject(gpsId), gps);
    EXPECT_NE(dynamic_cast<UIMenuWorldInterface*>(menu), nullptr);
    EXPECT_NE(dynamic_cast<UIGPSWorldInterface*>(gps), nullptr);
    EXPECT_EQ(player.FindNamedObject(ZUN::CObjectId("OtherWorld")), nullptr);
    // Without a loaded menu world its camera answers the identity; neither has a texture
    // before the UI's render targets exist.
    EXPECT_TRUE(IsIdentity(menu->GetViewMatrix()));
    EXPECT_TRUE(IsIdentity(menu->GetProjectionMatrix()));
    EXPECT_EQ(menu->GetRenderTarget(), nullptr);
    EXPECT_EQ(gps->GetRenderTarget(), nullptr);
}

// The navigator's world makes its own camera over its 128 x 128 screen: the screen's corners
// land on the corners of the projection, its view is where the camera stands (the origin).
TEST(PlayerWorlds, TheNavigatorsWorldLooksThroughItsOwnCameraOverThe128By128Screen)
{
    UIGPSWorldInterface gps(nullptr);
    ASSERT_NE(gps.GetCamera(), nullptr);
    EXPECT_TRUE(gps.OwnsCamera());
    // An engine camera made by its class id (0x31CE52B8) through the engine's object
    // manager, the world holding its one reference.
    EXPECT_EQ(gps.GetCamera()->GetClassId(), 0x31CE52B8u);
    EXPECT_EQ(gps.GetCamera()->GetRefCount(), 1);
    EXPECT_TRUE(IsIdentity(gps.GetViewMatrix()));
    const ZUN::GMatrix p = gps.GetProjectionMatrix();
    const struct {
        float x, y, px, py;
    } corners[] = {{0.0f, 0.0f, -1.0f, 1.0f}, {128.0f, 128.0f, 1.0f, -1.0f}, {64.0f, 32.0f, 0.0f, 0.5f}};
    for (const auto& c : corners) {
        EXPECT_FLOAT_EQ(c.x * p.m[0][0] + c.y * p.m[1][0] + p.m[3][0], c.px) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(c.x * p.m[0][1] + c.y * p.m[1][1] + p.m[3][1], c.py) << c.x << ", " << c.y;
    }
}

TEST(PlayerWorlds, ASecondWorldForAFiledNameLeavesTheFirstAndIsDestroyed)
{
    ZUN::AllocatorStats& stats = ZUN::GetAllocatorStats();
    const int64_t liveBefore = stats.liveBytes;
    {
        CXR_ZPlayer player;
        const ZUN::CObjectId id("MenuWorld");
        I3dWorld* first = player.CreateMenuWorld(id);
        ASSERT_TRUE(first);
        const int64_t liveWithOne = stats.liveBytes;
        EXPECT_EQ(player.CreateGPSWorld(id), first) << "the filed world answers";
        EXPECT_EQ(player.CreateMenuWorld(id), first);
        EXPECT_EQ(player.GetWorldCount(), 1u);
        EXPECT_EQ(player.FindNamedObject(id), first);
        EXPECT_EQ(stats.liveBytes, liveWithOne) << "the refused worlds went again";
    }
    EXPECT_EQ(stats.liveBytes, liveBefore) << "the player destroys its worlds";
}

// With the UI's render targets the navigator's world draws into their 128 x 128 texture
// "GPS", through the camera the pool keeps over it, and gives the texture back when it goes;
// a pool with nothing left to lend leaves the world without a texture, on a camera of its own.
TEST(PlayerWorlds, TheNavigatorsWorldBorrowsTheGPSTextureFromTheUisRenderTargets)
{
    const struct {
        bool poolFull;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.poolFull ? "pool full" : "pool free");
        ZUN::CEngine engine{ZUN::SEngineParams()};
        CXR_ZPlayer player;
        ASSERT_TRUE(player.InitRendering(&engine)) << player.GetLastError();
        CXR_Z2dManager* pool = player.Get2dManager();
        // Large textures until the pool's budget refuses another.
        std::vector<ZUN::ITexture*> taken;
        while (c.poolFull)
            if (ZUN::ITexture* t = pool->AcquireRenderTexture(1024, 1024, "Taken")) taken.push_back(t);
            else break;
        const ZUN::ITexture* texture = nullptr;
        {
            UIGPSWorldInterface gps(pool);
            texture = gps.GetTexture();
            EXPECT_EQ(gps.GetRenderTarget(), texture);
            ASSERT_NE(gps.GetCamera(), nullptr);
            EXPECT_EQ(gps.OwnsCamera(), c.poolFull);
            if (c.poolFull) {
                EXPECT_EQ(texture, nullptr);
                for (ZUN::ITexture* t : taken) pool->ReleaseRenderTexture(t);
                continue;
            }
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->GetWidth(), 128u);
            EXPECT_EQ(texture->GetHeight(), 128u);
            EXPECT_EQ(texture->GetNameId(), ZUN::CObjectId("GPS").Get64());
            EXPECT_EQ(gps.GetCamera(), pool->GetRenderTextureCamera(texture));
            EXPECT_EQ(texture->GetRefCount(), 2) << "the pool's and the world's";
        }
        EXPECT_EQ(texture->GetRefCount(), 1) << "given back";
        EXPECT_EQ(texture->GetNameId(), ZUN::CObjectId("UNUSED").Get64());
        // The player's own world is made over the player's pool.
        I3dWorld* filed = player.CreateGPSWorld(ZUN::CObjectId("GPSWorld"));
        ASSERT_NE(filed, nullptr);
        EXPECT_EQ(filed->GetRenderTarget(), texture) << "the freed texture of that size is lent again";
    }
}
