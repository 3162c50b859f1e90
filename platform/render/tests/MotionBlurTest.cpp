// The camera-motion blur: each pixel's step from where the previous view saw its point, and
// the effect that copies its input smeared by it, remembering the camera's last view.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/AfterFX.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"

namespace motion_blur_test {

constexpr float kFov = 1.0f;
constexpr float kAspect = 16.0f / 9.0f;

// A camera's world matrix: turned by `yaw` about the vertical axis, placed at `at`.
ZUN::GMatrix Placed(float yaw, const ZUN::GVector3& at)
{
    ZUN::GMatrix m;
    D3DXMatrixRotationY(&m, yaw);
    m.m[3][0] = at.x;
    m.m[3][1] = at.y;
    m.m[3][2] = at.z;
    return m;
}

ZUN::GMatrix ViewProjection(float yaw, const ZUN::GVector3& at)
{
    const ZUN::GMatrix world = Placed(yaw, at);
    ZUN::GMatrix view, projection, out;
    D3DXMatrixInverse(&view, nullptr, &world);
    D3DXMatrixPerspectiveFovLH(&projection, kFov, kAspect, 0.5f, 1000.0f);
    D3DXMatrixMultiply(&out, &view, &projection);
    return out;
}

// Where a view-projection puts a point of the world: u, v from the top left and the depth.
struct Seen {
    float u, v, depth;
};
Seen Project(const ZUN::GMatrix& vp, const ZUN::GVector3& p)
{
    const float* m = &vp.m[0][0];
    const float x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
    const float y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
    const float z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
    const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
    return Seen{0.5f * (x / w + 1.0f), 0.5f * (1.0f - y / w), z / w};
}

float Length(const ZUN::GVector2& s) { return std::sqrt(s.x * s.x + s.y * s.y); }

ZUN::ITexture* Picture()
{
    auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    t->Create(64, 64, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0);
    return t;
}


// A pixel's step is where its point is now minus where the previous view saw it, whatever the
// camera did: the point projected by both views independently gives the same step as the
// pixel taken back through its depth. Turning moves near and far alike; stepping sideways
// moves the near point more than the far one; a still camera moves nothing.
TEST(MotionBlurStep, APixelStepsFromWhereThePreviousViewSawItsPoint)
{
    const ZUN::GVector3 origin{0.0f, 1.0f, 0.0f};
    const struct {
        const char* what;
        float yaw;
        ZUN::GVector3 at;
    } moves[] = {
        {"still", 0.0f, origin},
        {"turned right", 0.05f, origin},
        {"turned left", -0.08f, origin},
        {"stepped sideways", 0.0f, ZUN::GVector3{0.5f, 1.0f, 0.0f}},
        {"risen and forward", 0.0f, ZUN::GVector3{0.0f, 1.3f, 0.8f}},
    };
    const ZUN::GVector3 points[] = {{0.0f, 1.0f, 10.0f}, {2.0f, 0.0f, 30.0f}, {-40.0f, 5.0f, 400.0f}};
    const ZUN::GMatrix previous = ViewProjection(0.0f, origin);
    for (const auto& move : moves) {
        SCOPED_TRACE(move.what);
        const ZUN::GMatrix current = ViewProjection(move.yaw, move.at);
        ZUN::SMotionBlur blur;
        blur.toPrevious = ZUN::SMotionBlur::Reprojection(current, previous);
        blur.multiplier = 1.0f;
        blur.maxStep = 10.0f;
        float nearStep = 0.0f, farStep = 0.0f;
        for (const ZUN::GVector3& p : points) {
            const Seen now = Project(current, p), then = Project(previous, p);
            const ZUN::GVector2 step = blur.StepAt(now.u, now.v, now.depth);
            EXPECT_NEAR(step.x, now.u - then.u, 1e-4f) << p.z;
            EXPECT_NEAR(step.y, now.v - then.v, 1e-4f) << p.z;
            if (p.z < 20.0f) nearStep = Length(step);
            if (p.z > 100.0f) farStep = Length(step);
        }
        if (move.yaw == 0.0f && move.at.x != origin.x) EXPECT_GT(nearStep, 4.0f * farStep);
        if (move.yaw == 0.0f && move.at.x == origin.x && move.at.y == origin.y) {
            EXPECT_FLOAT_EQ(nearStep, 0.0f);
            EXPECT_FLOAT_EQ(blur.LongestStep(), 0.0f);
        }
        // Turning right moves what the camera sees to the left of the picture.
        if (move.yaw > 0.0f) EXPECT_LT(blur.StepAt(0.5f, 0.5f, 1.0f).x, 0.0f);
        if (move.yaw < 0.0f) EXPECT_GT(blur.StepAt(0.5f, 0.5f, 1.0f).x, 0.0f);
        if (move.yaw != 0.0f) EXPECT_GT(blur.LongestStep(), 0.0f);
    }
}

// The step is scaled by the multiplier and bounded by the longest step, keeping its way; a
// point the previous view had behind it steps nowhere; a view without an inverse reprojects
// nothing.
TEST(MotionBlurStep, TheStepIsScaledAndBoundedAndNothingComesFromBehind)
{
    const ZUN::GVector3 origin{0.0f, 1.0f, 0.0f};
    const ZUN::GMatrix previous = ViewProjection(0.0f, origin);
    const ZUN::GMatrix current = ViewProjection(0.1f, origin);
    ZUN::SMotionBlur blur;
    blur.toPrevious = ZUN::SMotionBlur::Reprojection(current, previous);
    blur.maxStep = 10.0f;
    blur.multiplier = 1.0f;
    const ZUN::GVector2 whole = blur.StepAt(0.3f, 0.6f, 0.99f);
    ASSERT_GT(Length(whole), 0.01f);
    const struct {
        float multiplier, maxStep, length;
    } cases[] = {
        {2.0f, 10.0f, 2.0f * Length(whole)},
        {0.5f, 10.0f, 0.5f * Length(whole)},
        {0.0f, 10.0f, 0.0f},
        {1.0f, 0.01f, 0.01f},
        {3.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multiplier << " bounded by " << c.maxStep);
        blur.multiplier = c.multiplier;
        blur.maxStep = c.maxStep;
        const ZUN::GVector2 step = blur.StepAt(0.3f, 0.6f, 0.99f);
        EXPECT_NEAR(Length(step), c.length, 1e-5f);
        if (c.length > 0.0f) EXPECT_NEAR(step.x * whole.y - step.y * whole.x, 0.0f, 1e-6f) << "its way kept";
    }
    // The camera turned half round: the centre's point was behind the previous view.
    ZUN::SMotionBlur turned;
    turned.toPrevious = ZUN::SMotionBlur::Reprojection(ViewProjection(3.14159f, origin), previous);
    EXPECT_FLOAT_EQ(Length(turned.StepAt(0.5f, 0.5f, 0.5f)), 0.0f);
    ZUN::GMatrix flat = ZUN::GMatrix::IDENTITY;
    flat.m[2][2] = 0.0f;
    const ZUN::GMatrix none = ZUN::SMotionBlur::Reprojection(flat, previous);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ((&none.m[0][0])[i], (&ZUN::GMatrix::IDENTITY.m[0][0])[i]);
}

// The effect copies its input into the bound target smeared by the camera's motion since its
// last render: the first render (and the first after a reset) smears nothing, a turn smears by
// its reprojection, a given previous view wins over the remembered one, smoothing keeps its
// share of the last reprojection, and the setters give the step's scale, bound and samples.
TEST(MotionBlurEffect, ItSmearsItsCopyByTheCamerasMotionSinceItsLastRender)
{
    ZUN::CRenderDevice device(64, 64);
    ZUN::ITexture* input = Picture();
    ZUN::ITexture* depth = Picture();
    ZUN::ITexture* output = Picture();
    ZUN::AfterFXBase* fx = ZUN::AfterFXManager::Create(ZUN::AfterFXBase::kMotionBlurEffect);
    ZUN::ObjectRef::AddRef(fx);
    ZUN::CCamera camera;
    camera.SetProjection(kFov, kAspect, 0.5f, 1000.0f);
    fx->SetEnabled(true);
    fx->SetTexture("SetInputTexture", input);
    fx->SetTexture("SetInputDepthTexture", depth);
    fx->Set("SetVelocityMultiplier", {1.5f});
    fx->Set("SetMaxVelocity", {0.04f});
    fx->Set("SetQuality", {1.0f});
    const ZUN::GVector3 at{0.0f, 1.0f, 0.0f};
    // Renders with the camera at `yaw`; the smear the frame recorded (null: none).
    auto render = [&](float yaw) -> const ZUN::RenderEvent* {
        camera.SetLocalMatrix(Placed(yaw, at));
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(output, nullptr);
            fx->Render(&device, &camera, 0);
        }
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kMotionBlur) return &e;
        return nullptr;
    };
    auto expectReprojection = [](const ZUN::SMotionBlur& b, const ZUN::GMatrix& want) {
        for (int i = 0; i < 16; ++i) EXPECT_NEAR((&b.toPrevious.m[0][0])[i], (&want.m[0][0])[i], 1e-4f) << i;
    };
    const ZUN::RenderEvent* e = render(0.0f);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->source, input->GetSerial());
    EXPECT_EQ(e->value, depth->GetSerial());
    EXPECT_EQ(e->targets[0], output->GetSerial());
    expectReprojection(e->GetMotionBlur(), ZUN::GMatrix::IDENTITY);
    EXPECT_FLOAT_EQ(e->GetMotionBlur().multiplier, 1.5f);
    EXPECT_FLOAT_EQ(e->GetMotionBlur().maxStep, 0.04f);
    EXPECT_EQ(e->GetMotionBlur().samples, 4u) << "quality 1: 2 x 2^1 samples";
    EXPECT_TRUE(fx->GetLastDrawn().motionBlurred);
    EXPECT_FLOAT_EQ(fx->GetLastDrawn().blurLongestStep, 0.0f);

    // Turned since: smeared by the way from the last view to this one.
    e = render(0.05f);
    ASSERT_NE(e, nullptr);
    expectReprojection(e->GetMotionBlur(), ZUN::SMotionBlur::Reprojection(ViewProjection(0.05f, at),
                                                                            ViewProjection(0.0f, at)));
    EXPECT_GT(fx->GetLastDrawn().blurLongestStep, 0.0f);
    EXPECT_FLOAT_EQ(fx->GetLastDrawn().blurMultiplier, 1.5f);
    // Held still: nothing.
    e = render(0.05f);
    expectReprojection(e->GetMotionBlur(), ZUN::GMatrix::IDENTITY);
    // A reset forgets the last view: a turn right after it smears nothing.
    fx->Set("Reset", {});
    e = render(0.2f);
    expectReprojection(e->GetMotionBlur(), ZUN::GMatrix::IDENTITY);
    // A previous view given since the last render is the one; then the remembered again.
    ZUN::GMatrix earlier;
    const ZUN::GMatrix earlierWorld = Placed(0.15f, at);
    D3DXMatrixInverse(&earlier, nullptr, &earlierWorld);
    const float* v = &earlier.m[0][0];
    fx->Set("SetPreviousViewMatrix", {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                                      v[13], v[14], v[15]});
    e = render(0.2f);
    expectReprojection(e->GetMotionBlur(), ZUN::SMotionBlur::Reprojection(ViewProjection(0.2f, at),
                                                                            ViewProjection(0.15f, at)));
    e = render(0.2f);
    expectReprojection(e->GetMotionBlur(), ZUN::GMatrix::IDENTITY);
    // Smoothing keeps a quarter of the last reprojection (here none) and takes the rest of now's.
    fx->Set("SetSmoothing", {1.0f, 0.25f});
    e = render(0.25f);
    const ZUN::GMatrix turn = ZUN::SMotionBlur::Reprojection(ViewProjection(0.25f, at), ViewProjection(0.2f, at));
    ZUN::GMatrix eased;
    for (int i = 0; i < 16; ++i)
        (&eased.m[0][0])[i] = 0.25f * (&ZUN::GMatrix::IDENTITY.m[0][0])[i] + 0.75f * (&turn.m[0][0])[i];
    expectReprojection(e->GetMotionBlur(), eased);

    // Switched off, or asked to copy the bound target onto itself: nothing drawn.
    fx->SetEnabled(false);
    EXPECT_EQ(render(0.3f), nullptr);
    EXPECT_FALSE(fx->GetLastDrawn().motionBlurred);
    fx->SetEnabled(true);
    fx->SetTexture("SetInputTexture", output);
    EXPECT_EQ(render(0.3f), nullptr);
    ZUN::ObjectRef::Release(fx);
    for (ZUN::ITexture* t : {input, depth, output}) ZUN::ObjectRef::Release(t);
}

} // namespace motion_blur_test
