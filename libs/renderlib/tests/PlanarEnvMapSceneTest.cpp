// The planar environment map's scene: the camera turned over about the plane, the near plane
// of its projection laid along the plane (what stands over it kept, what lies under it
// clipped), and a frame that asks nothing (or a height that is no number) drawing nothing.
#include "libs/renderlib/scene/PlanarEnvMapScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"

using namespace RenderLib;

namespace {

// A camera at `eye` looking along +z, tilted down by `pitch` radians.
ZUN::GMatrix CameraAt(const ZUN::GVector3& eye, float pitch)
{
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.m[1][1] = std::cos(pitch);
    m.m[1][2] = std::sin(pitch);
    m.m[2][1] = -std::sin(pitch);
    m.m[2][2] = std::cos(pitch);
    m.m[3][0] = eye.x;
    m.m[3][1] = eye.y;
    m.m[3][2] = eye.z;
    return m;
}

// A world point through the camera's view and the projection: depth over w.
float DepthOf(const ZUN::GMatrix& world, const ZUN::GMatrix& projection, const ZUN::GVector3& p)
{
    ZUN::GMatrix view;
    D3DXMatrixInverse(&view, nullptr, &world);
    const ZUN::GMatrix all = view * projection;
    const float v[4] = {p.x, p.y, p.z, 1.0f};
    float clip[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) clip[j] += v[i] * all.m[i][j];
    return clip[2] / clip[3];
}

} // namespace

TEST(PlanarEnvMapScene, TheMirroredCameraKeepsWhatStandsOverThePlaneAndClipsWhatLiesUnder)
{
    ZUN::GMatrix projection;
    D3DXMatrixPerspectiveFovLH(&projection, 0.9f, 16.0f / 9.0f, 0.1f, 1000.0f);
    const float water = 0.75f;
    const ZUN::GMatrix world = CameraAt({2.0f, 1.9f, 13.0f}, 0.1f);
    const ZUN::GMatrix mirrored = CPlanarEnvMapScene::MirrorAbout(world, water);
    // The eye as far under the water as it stood over it; its axes' heights turned over.
    EXPECT_FLOAT_EQ(mirrored.m[3][0], 2.0f);
    EXPECT_FLOAT_EQ(mirrored.m[3][1], -0.4f);
    EXPECT_FLOAT_EQ(mirrored.m[3][2], 13.0f);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_FLOAT_EQ(mirrored.m[row][column], column == 1 ? -world.m[row][column] : world.m[row][column]);
    ZUN::GMatrix clipped;
    ASSERT_TRUE(CPlanarEnvMapScene::ClipNearAlong(mirrored, projection, water, &clipped));
    // Points in the mirror's view, just over and just under the plane, near and far.
    const struct {
        ZUN::GVector3 point;
        bool kept;
    } points[] = {{{-9.0f, 0.8f, 40.0f}, true},   {{-9.0f, 4.0f, 40.0f}, true}, {{0.0f, 0.76f, 20.0f}, true},
                  {{0.0f, 0.74f, 20.0f}, false},  {{-9.0f, 0.0f, 40.0f}, false}, {{3.0f, -1.0f, 15.0f}, false}};
    for (const auto& p : points) {
        const float depth = DepthOf(mirrored, clipped, p.point);
        EXPECT_EQ(depth >= 0.0f, p.kept) << "point at height " << p.point.y << ", depth " << depth;
        if (p.kept) EXPECT_LE(depth, 1.0f) << "within the far plane at height " << p.point.y;
    }
    // A camera under the water: its mirror stands over it, nothing to clip.
    EXPECT_FALSE(CPlanarEnvMapScene::ClipNearAlong(CPlanarEnvMapScene::MirrorAbout(CameraAt({0, 0.2f, 0}, 0), water),
                                                   projection, water, &clipped));
}

TEST(PlanarEnvMapScene, AFrameThatAsksNothingDrawsNothing)
{
    RegisterWorldConstructionKinds();
    ZUN::CEngine engine{ZUN::SEngineParams()};
    PrivateRenderTargetManager targets;
    ASSERT_TRUE(targets.Initialize(&engine, RenderTargetSettings()));
    auto* world = MemNew<Base3dWorld>();
    ZUN::ObjectRef::AddRef(world);
    ASSERT_TRUE(world->AttachToEngine(&engine, &targets));
    auto* scene = MemNew<CPlanarEnvMapScene>();
    ZUN::ObjectRef::AddRef(scene);
    ZUN::CRenderDevice device;
    ASSERT_TRUE(scene->Initialize(&device, engine.GetThreadManager(), &targets, world, nullptr));
    EXPECT_EQ(scene->GetTexture(), targets.GetTarget(kTargetReflection));
    auto* camera = new ZUN::CCamera();
    ZUN::ObjectRef::AddRef(camera);
    camera->SetLocalMatrix(CameraAt({0.0f, 2.0f, 0.0f}, 0.1f));
    scene->TakeCamera(camera);
    const struct {
        bool draw;
        float height;
        bool drawn;
    } cases[] = {{true, 0.5f, true}, {false, 0.5f, false}, {true, std::numeric_limits<float>::quiet_NaN(), false},
                 {true, 3.0f, false}, {true, -1.0f, true}};
    for (const auto& c : cases) {
        const size_t n = &c - cases;
        scene->Request(c.draw, c.height);
        scene->SyncPhase();
        device.BeginFrame();
        const uint32_t before = scene->GetDrawnFrames();
        scene->Render(&device, 0.0f, 0.02f);
        EXPECT_EQ(scene->GetDrawnFrames() - before, c.drawn ? 1u : 0u) << "case " << n;
        size_t clears = 0;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kClear && e.targets[0] == scene->GetTexture()->GetSerial()) ++clears;
        EXPECT_EQ(clears, c.drawn ? 1u : 0u) << "case " << n;
        // The scene's camera is the world camera's mirror while drawn, else as it was.
        EXPECT_FLOAT_EQ(scene->GetRenderCamera()->GetWorldMatrix().m[3][1],
                        c.drawn ? 2.0f * c.height - 2.0f : 2.0f) << "case " << n;
    }
    scene->DetachFromWorld();
    ZUN::ObjectRef::Release(scene);
    ZUN::ObjectRef::Release(camera);
    ZUN::ObjectRef::Release(world);
}
