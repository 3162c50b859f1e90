// The ambient occlusion and the depth inverter, headless: the occlusion records the values its
// setters were given (held to what draws) over the bound target, seen through the render's
// camera, only while enabled with a camera and an inverted depth to read; the inverter records
// its depth's inversion into the bound target while enabled. The term's own arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/AfterFX.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"

namespace {

// Each call hands the caller one reference, which the tests give back with a single Release and no
// AddRef of their own. The 64 by 64 size matches the devices the tests make.
ZUN::ITexture* OcclusionTestTexture(uint32_t format)
{
    auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    t->Create(64, 64, 1, format, 0, 0, ZUN::kUsageRenderTarget, 0, 0);
    return t;
}

// The pointers lead into the device's own event list, in recorded order, so read them before the
// device records again or begins another frame.
std::vector<const ZUN::RenderEvent*> OcclusionTestEvents(const ZUN::CRenderDevice& device, ZUN::RenderEventKind kind)
{
    std::vector<const ZUN::RenderEvent*> found;
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == kind) found.push_back(&e);
    return found;
}

} // namespace

TEST(AmbientOcclusion, TheTermLightsByTheOpenShareNoDarkerThanTheApertureAndFadesWithDistance)
{
    ZUN::SAmbientOcclusion o;
    // The expected terms fit open share times multiplier plus adder, held between 1 - maxAperture
    // and 1. Hidden 0.75 gives 0.25 + 0.5 = 0.75; hidden 0 gives 1.5, cut to 1; hidden 1 gives
    // 0.5, raised to 0.6.
    o.multiplier = 1.0f;
    o.adder = 0.5f;
    o.maxAperture = 0.4f;
    o.distanceFade = 0.0f;
    const struct {
        float hidden, distance, fade, term;
    } cases[] = {
        {0.5f, 10.0f, 0.0f, 1.0f},   // a flat surface: half its points hidden, nothing darker
        {0.0f, 10.0f, 0.0f, 1.0f},   // in the open
        {0.75f, 10.0f, 0.0f, 0.75f}, // a crease
        {1.0f, 10.0f, 0.0f, 0.6f},   // shut in: the aperture's darkest
        {0.75f, 10.0f, 0.1f, 0.875f}, // twice as light 10 m off at a fade of a tenth
        {0.75f, 0.0f, 0.1f, 0.75f},
    };
    // The fade works on the darkness, not on the term: 0.75 is 0.25 dark, and at distance 10 with
    // fade 0.1 that is divided by 1 + 10 * 0.1 = 2, so the term is 1 - 0.125 = 0.875. At distance
    // 0 the same fade changes nothing.
    for (const auto& c : cases) {
        o.distanceFade = c.fade;
        EXPECT_NEAR(o.TermAt(c.hidden, c.distance), c.term, 1e-5f) << c.hidden << " hidden at " << c.distance;
    }
    // The scale runs in a straight line from 1 at distance 0 to farScale at farDistance and stays
    // there beyond it. Halfway, at 10 of 20, it is 1 + 9 * 0.5 = 5.5.
    o.farScale = 10.0f;
    o.farDistance = 20.0f;
    EXPECT_FLOAT_EQ(o.ScaleAt(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(o.ScaleAt(10.0f), 5.5f);
    EXPECT_FLOAT_EQ(o.ScaleAt(20.0f), 10.0f);
    EXPECT_FLOAT_EQ(o.ScaleAt(500.0f), 10.0f);
}

TEST(AmbientOcclusion, TheEffectRecordsItsValuesThroughTheCameraWhileEnabledWithADepthToRead)
{
    ZUN::CRenderDevice device(64, 64);
    ZUN::ITexture* output = OcclusionTestTexture(ZUN::kFormatColor);
    ZUN::ITexture* inverted = OcclusionTestTexture(ZUN::kFormatInvertedDepth);
    ZUN::ITexture* normals = OcclusionTestTexture(ZUN::kFormatColor);
    ZUN::AfterFXBase* fx = ZUN::AfterFXManager::Create(ZUN::AfterFXBase::kAmbientOcclusionEffect);
    // Unlike the textures, an effect gets its reference here, and the Release at the end pairs
    // with it.
    ZUN::ObjectRef::AddRef(fx);
    ZUN::CCamera camera;
    camera.SetProjection(1.0f, 1.5f, 0.5f, 800.0f);
    fx->SetTexture("SetRandomTexture", normals);
    // The three sizes differ, so a swap of axes between setter and record would fail the checks
    // below.
    fx->Set("SetSamplingSphereSize", {0.2f, 0.3f, 0.4f});
    fx->Set("SetDistanceScaling", {8.0f, 30.0f});
    fx->Set("SetMaxAperture", {0.5f});
    fx->Set("SetSphereScaleForIteration", {0.25f});
    fx->Set("SetApertureMultiplier", {1.5f});
    fx->Set("SetApertureAdder", {0.25f});
    fx->Set("SetDepthSoftness", {32.0f});
    // This value arrives in the record as bias, and the distance factor below it as distanceFade.
    fx->Set("SetApertureFactorForOcclusion", {0.02f});
    fx->Set("SetApertureFactorForDistance", {0.05f});
    // Switches travel as floats like every other value: 1 reads back as true and 0 as false.
    fx->Set("SetHighQuality", {1.0f});
    fx->Set("SetShowOnlycontribution", {0.0f});
    fx->Set("SetBlurring", {1.0f});
    // Every ordered comparison with NaN is false, so a check that only rejects values below or
    // above the limits would let it through. That is why it has a case beside the plain
    // out-of-range one.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        bool enabled, withCamera, withDepth;
        // A refused aperture draws as 0.4, the record's own value, and not as the 0.5 that the
        // case before it had set. In rows that do not occlude, drawnAperture is never read.
        float randomUsage, aperture;
        bool occludes;
        bool random;
        float drawnAperture;
    } cases[] = {
        {"on", true, true, true, 0.0f, 0.5f, true, false, 0.5f},
        {"with its random normals", true, true, true, 1.0f, 0.5f, true, true, 0.5f},
        {"an aperture out of range keeps its own", true, true, true, 0.0f, 3.0f, true, false, 0.4f},
        {"an aperture that is no number keeps its own", true, true, true, 0.0f, nan, true, false, 0.4f},
        {"switched off", false, true, true, 0.0f, 0.5f, false, false, 0.0f},
        {"without a camera", true, false, true, 0.0f, 0.5f, false, false, 0.0f},
        {"without a depth", true, true, false, 0.0f, 0.5f, false, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same effect serves every case and keeps what it was given, so everything that varies
        // is set again each time, with a null depth to take away the earlier one.
        fx->SetEnabled(c.enabled);
        fx->SetTexture("SetInputDepthTexture", c.withDepth ? inverted : nullptr);
        fx->Set("SetRandomTextureUsage", {c.randomUsage});
        fx->Set("SetMaxAperture", {c.aperture});
        // A new frame must start with no occlusion events, or the count of one below would grow
        // from case to case.
        device.BeginFrame();
        {
            // The inner block ends the target context before the events are read.
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(output, nullptr);
            fx->Render(&device, c.withCamera ? &camera : nullptr, 0);
        }
        const auto occlusions = OcclusionTestEvents(device, ZUN::RenderEventKind::kAmbientOcclusion);
        // The switched-off case follows one that drew, so this also shows that the flag does not
        // linger from an earlier Render.
        EXPECT_EQ(fx->GetLastDrawn().occluded, c.occludes);
        // This has to be an ASSERT, since occlusions[0] is read next.
        ASSERT_EQ(occlusions.size(), c.occludes ? 1u : 0u);
        if (!c.occludes) continue;
        const ZUN::RenderEvent& e = *occlusions[0];
        EXPECT_EQ(e.targets[0], output->GetSerial());
        // The event carries the depth it reads in value and the random normals in source, where 0
        // means none.
        EXPECT_EQ(e.value, inverted->GetSerial());
        EXPECT_EQ(e.source, c.random ? normals->GetSerial() : 0u);
        const ZUN::SAmbientOcclusion& o = e.GetAmbientOcclusion();
        // The normals stay set on the effect throughout; a usage of 0 alone keeps them out of the
        // record.
        EXPECT_EQ(o.randomNormals, c.random ? normals : nullptr);
        EXPECT_FLOAT_EQ(o.sphere.x, 0.2f);
        EXPECT_FLOAT_EQ(o.sphere.y, 0.3f);
        EXPECT_FLOAT_EQ(o.sphere.z, 0.4f);
        EXPECT_FLOAT_EQ(o.farScale, 8.0f);
        EXPECT_FLOAT_EQ(o.farDistance, 30.0f);
        EXPECT_FLOAT_EQ(o.maxAperture, c.drawnAperture);
        EXPECT_FLOAT_EQ(o.iterationScale, 0.25f);
        EXPECT_FLOAT_EQ(o.multiplier, 1.5f);
        EXPECT_FLOAT_EQ(o.adder, 0.25f);
        EXPECT_FLOAT_EQ(o.depthSoftness, 32.0f);
        EXPECT_FLOAT_EQ(o.bias, 0.02f);
        EXPECT_FLOAT_EQ(o.distanceFade, 0.05f);
        EXPECT_TRUE(o.highQuality);
        EXPECT_TRUE(o.blurring);
        EXPECT_FALSE(o.showAlone);
        // The camera's projection and its inverse: a point 100 m ahead comes back.
        const ZUN::GMatrix& p = camera.GetProjectionMatrix();
        // The projection must be the camera's own, element by element; the inverse is tested only
        // by its effect, in the round trip below.
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(o.projection.m[r][k], p.m[r][k]);
        float clip[4] = {}, back[4] = {};
        const float ahead[4] = {0.0f, 0.0f, 100.0f, 1.0f};
        // Points are row vectors here, so component k sums over the rows of column k. The += needs
        // clip and back to start at zero.
        for (int k = 0; k < 4; ++k)
            for (int r = 0; r < 4; ++r) clip[k] += ahead[r] * o.projection.m[r][k];
        for (int k = 0; k < 4; ++k)
            for (int r = 0; r < 4; ++r) back[k] += clip[r] * o.toView.m[r][k];
        // The division by the fourth component undoes the projective scale. The tolerance leaves
        // room for float rounding in the inverse and the two products.
        EXPECT_NEAR(back[2] / back[3], 100.0f, 0.05f);
    }
    // The values the setters never got stay the record's own; the term alone when asked.
    ZUN::AfterFXBase* plain = ZUN::AfterFXManager::Create(ZUN::AfterFXBase::kAmbientOcclusionEffect);
    ZUN::ObjectRef::AddRef(plain);
    plain->SetEnabled(true);
    plain->SetTexture("SetInputDepthTexture", inverted);
    plain->Set("SetShowOnlycontribution", {1.0f});
    // Each component is judged by itself: NaN and -1 are refused and leave the defaults, while the
    // 0.3 between them is taken.
    plain->Set("SetSamplingSphereSize", {nan, 0.3f, -1.0f});
    device.BeginFrame();
    {
        ZUN::CRenderDeviceTargetContext targets(&device);
        targets.SetRenderTarget(output, nullptr);
        plain->Render(&device, &camera, 0);
    }
    const auto occlusions = OcclusionTestEvents(device, ZUN::RenderEventKind::kAmbientOcclusion);
    ASSERT_EQ(occlusions.size(), 1u);
    const ZUN::SAmbientOcclusion& o = occlusions[0]->GetAmbientOcclusion();
    // A default-constructed record supplies the expected values, so a change of defaults needs no
    // edit here.
    const ZUN::SAmbientOcclusion own;
    EXPECT_FLOAT_EQ(o.sphere.x, own.sphere.x);
    EXPECT_FLOAT_EQ(o.sphere.y, 0.3f);
    EXPECT_FLOAT_EQ(o.sphere.z, own.sphere.z);
    EXPECT_FLOAT_EQ(o.farScale, own.farScale);
    EXPECT_FLOAT_EQ(o.adder, own.adder);
    EXPECT_TRUE(o.showAlone);
    EXPECT_TRUE(plain->GetLastDrawn().occlusionAlone);
    ZUN::ObjectRef::Release(plain);
    ZUN::ObjectRef::Release(fx);
    ZUN::ObjectRef::Release(normals);
    ZUN::ObjectRef::Release(inverted);
    ZUN::ObjectRef::Release(output);
}

TEST(AmbientOcclusion, TheDepthInverterRecordsItsDepthsInversionIntoTheBoundTargetWhileEnabled)
{
    ZUN::CRenderDevice device(64, 64);
    ZUN::ITexture* inverted = OcclusionTestTexture(ZUN::kFormatInvertedDepth);
    ZUN::ITexture* depth = OcclusionTestTexture(ZUN::kFormatDepthAsColor);
    ZUN::AfterFXBase* fx = ZUN::AfterFXManager::Create(ZUN::AfterFXBase::kDepthInverterEffect);
    ZUN::ObjectRef::AddRef(fx);
    ZUN::CCamera camera;
    fx->SetTexture("SetInputDepthTexture", depth);
    // Enabled comes first, so the disabled pass also shows that the last-drawn flag and the
    // frame's events do not carry over.
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        fx->SetEnabled(enabled);
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            // The inverted texture is the output here, and the effect's input is the separate
            // depth texture set above.
            targets.SetRenderTarget(inverted, nullptr);
            fx->Render(&device, &camera, 1);
        }
        const auto inversions = OcclusionTestEvents(device, ZUN::RenderEventKind::kDepthInversion);
        EXPECT_EQ(fx->GetLastDrawn().depthInverted, enabled);
        ASSERT_EQ(inversions.size(), enabled ? 1u : 0u);
        if (!enabled) continue;
        // The target is the texture written and value the one read, so mixing up the two serials
        // would fail.
        EXPECT_EQ(inversions[0]->targets[0], inverted->GetSerial());
        EXPECT_EQ(inversions[0]->value, depth->GetSerial());
    }
    ZUN::ObjectRef::Release(fx);
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(inverted);
}
