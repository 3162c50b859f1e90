/*
 * Exercises two behaviours that edit the after-effects block of a camera context: one corrects
 * named reals of the block by a signed multiplier, the other blends in a whole block looked up in
 * a camera library. A test that runs one fills an SXR_Params record, passes its address to Init,
 * activates the behaviour, calls Apply on a context and reads the block back. The record stays
 * linked after Init: Apply sees later edits to it, and the correction writes its current
 * multiplier there. That is why the record is declared first and outlives the behaviour. The last
 * test covers the factory and the reflected names.
 */
#include <gtest/gtest.h>

#include "PosedTarget.h"
#include "XmlFilesOnDisk.h"

#include <cmath>
#include <string>

#include "libs/cameralib/behaviours/AfxCorrectionBehaviour.h"
#include "libs/cameralib/behaviours/AfxModifier.h"
#include "libs/cameralib/core/BehaviourFactory.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VirtualCameraLibrary.h"

using namespace cameralib;
using Block = RenderLib::CXR_AfterEffectsConfig;
using Parameter = CXR_AfxCorrectionBehaviour::SXR_Params::Parameter;

namespace {

// All but the name stays at its default: scaling mode, a factor of 1.1 at multiplier 1 and 0.9 at
// -1, and limits too wide to touch the values used here.
Parameter Correcting(const char* name)
{
    Parameter p;
    p.m_szParameterName = name;
    return p;
}

ptrdiff_t OffsetInBlock(const Block& block, const void* member)
{
    // Both pointers are turned into char pointers, so the difference counts bytes. The member has
    // to lie inside the given block, or the subtraction has no meaning.
    return static_cast<const char*>(member) - reinterpret_cast<const char*>(&block);
}

} // namespace

TEST(AfxCorrection, DottedNamesResolveToRealMembersOnly)
{
    // Only the addresses of its members are used, never their values. The layout is the same for
    // each Block, so an offset taken here fits the block of a context too.
    const Block b;
    struct Case {
        const char* name;
        ptrdiff_t offset;
    };
    // The names are not the C++ member names. The suffix in vRainDistances_4 counts from one and
    // lands on RainDistances[3], an array named without an index means its first element, and
    // BloomParams leads to the m_Bloom nested in m_Bloom.
    const Case cases[] = {
        {"CLUT.Exposure", OffsetInBlock(b, &b.m_Bloom.m_CLUT.m_fExposure)},
        {"Haze.FarDist", OffsetInBlock(b, &b.m_Haze.FarDist)},
        {"Rain.RainIntensity", OffsetInBlock(b, &b.m_Rain.RainIntensity)},
        {"Rain.vRainDistances_4", OffsetInBlock(b, &b.m_Rain.RainDistances[3])},
        {"BloomParams.StrengthNoLight", OffsetInBlock(b, &b.m_Bloom.m_Bloom.StrengthNoLight)},
        {"Flare.Flares.fSize", OffsetInBlock(b, &b.m_Flare.Flares[0].fSize)},
        {"Vignetting.Extent", OffsetInBlock(b, &b.m_Vignetting.Extent)},
        {"MotionBlur.Strength", OffsetInBlock(b, &b.m_MotionBlur.m_fStrength)},
        // A record alone, no such member, not a real, a path through a real.
        {"CLUT", -1},
        {"MotionBlur.Active", -1},
        {"CLUT.Nothing", -1},
        {"Nothing.Exposure", -1},
        {"CLUT.CLUTEnable", -1},
        {"Haze.NearColor", -1},
        {"CLUT.CLUTTexture", -1},
        {"Drops.TextureCount", -1},
        {"CLUT.Exposure.More", -1},
        {"CLUT.", -1},
        {"", -1},
        {".", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CXR_AfxCorrectionBehaviour::ResolveParameter(c.name), c.offset) << c.name;
    // A null name gives the same answer as an empty one. Failure is -1 and not 0, because 0 is a
    // possible offset, that of a member at the very start of the block.
    EXPECT_EQ(CXR_AfxCorrectionBehaviour::ResolveParameter(nullptr), -1);
}

TEST(AfxCorrection, TheMultiplierScalesOrMovesEachMember)
{
    // The two limits change their role with noClamp. When it is false they bound the scaled
    // result; when it is true they are the targets that the value moves towards, maxValue for a
    // positive m and minValue for a negative one.
    struct Case {
        const char* what;
        bool noClamp;
        float maxValue;
        float minValue;
        float m;
        float start;
        float expected;
    };
    // Scaling: m = 0.5 takes half of the way from 1 to 1.1, so 2 * 1.05 = 2.1, while m = 1 would
    // give 2.2 and is held at 2.05. Moving: m = 0.25 from 1 towards 2 gives 1 + 0.25 * (2 - 1) =
    // 1.25, and m = -1 ends on the lower target, 0.5.
    const Case cases[] = {
        {"half of the high factor", false, 999999.0f, -999999.0f, 0.5f, 2.0f, 2.1f},
        {"the low factor", false, 999999.0f, -999999.0f, -1.0f, 2.0f, 1.8f},
        {"nothing at 0", false, 999999.0f, -999999.0f, 0.0f, 2.0f, 2.0f},
        {"kept under the upper limit", false, 2.05f, -999999.0f, 1.0f, 2.0f, 2.05f},
        {"raised to the lower limit", false, 999999.0f, 1.9f, -1.0f, 2.0f, 1.9f},
        {"a quarter towards 2", true, 2.0f, -999999.0f, 0.25f, 1.0f, 1.25f},
        {"all the way down", true, 2.0f, 0.5f, -1.0f, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        CXR_AfxCorrectionBehaviour::SXR_Params p;
        Parameter q = Correcting("CLUT.Exposure");
        q.m_bNoClampMode = c.noClamp;
        q.m_fMaxValue = c.maxValue;
        q.m_fMinValue = c.minValue;
        p.m_aParameters.PushBack(q);
        CXR_AfxCorrectionBehaviour behav;
        behav.Init(&p);
        CameraContext context;
        behav.OnActivate(context);
        behav.ForceMultiplier(c.m);
        context.afx.m_Bloom.m_CLUT.m_fExposure = c.start;
        // Taken after the start value is set and before Apply, so that any difference found later
        // comes from the correction alone.
        const Block before = context.afx;
        behav.Apply(context);
        EXPECT_FLOAT_EQ(context.afx.m_Bloom.m_CLUT.m_fExposure, c.expected) << c.what;
        // The forced multiplier shows up in the caller's own record, which proves that the
        // behaviour works on that record through the pointer given to Init.
        EXPECT_EQ(p.m_fCurrNormalizedMultiplier, c.m) << c.what;
        EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_fContrast, before.m_Bloom.m_CLUT.m_fContrast) << c.what;
    }
}

// A value away from the light that no file set stands unset (+infinity): the player's gamma
// correction leaves it so, in either mode and at any multiplier, where scaled and held to the
// limits it would turn into the upper limit and grade every view away from the light by it.
TEST(AfxCorrection, AnUnsetValueStaysUnset)
{
    for (const bool noClamp : {false, true})
        for (const float m : {0.0f, 0.5f, -1.0f}) {
            SCOPED_TRACE(std::string(noClamp ? "moved" : "scaled") + " by " + std::to_string(m));
            CXR_AfxCorrectionBehaviour::SXR_Params p;
            Parameter q = Correcting("CLUT.GammaNoLight");
            q.m_bNoClampMode = noClamp;
            q.m_fMinValue = 0.5f;
            q.m_fMaxValue = 3.0f;
            p.m_aParameters.PushBack(q);
            // This one keeps the scaling mode in both passes. Moved by -1 it would land exactly on
            // its lower limit of 0.5 and fail the strict comparison below; scaled it gives 1.3 *
            // 1.05 = 1.365 or 1.3 * 0.9 = 1.17.
            Parameter set = Correcting("CLUT.Gamma");
            set.m_fMinValue = 0.5f;
            set.m_fMaxValue = 3.0f;
            p.m_aParameters.PushBack(set);
            CXR_AfxCorrectionBehaviour behav;
            behav.Init(&p);
            CameraContext context;
            behav.OnActivate(context);
            behav.ForceMultiplier(m);
            // The test means nothing unless the value starts out unset, so it stops here if the
            // default block ever changes. Infinity compares equal to itself, which makes a plain
            // equality check enough.
            ASSERT_EQ(RenderLib::CXR_Bloom::kUnset, context.afx.m_Bloom.m_CLUT.m_fGammaNoLight);
            context.afx.m_Bloom.m_CLUT.m_fGamma = 1.3f;
            behav.Apply(context);
            EXPECT_EQ(RenderLib::CXR_Bloom::kUnset, context.afx.m_Bloom.m_CLUT.m_fGammaNoLight);
            // The value set is corrected as ever.
            EXPECT_TRUE(context.afx.m_Bloom.m_CLUT.m_fGamma > 0.5f && context.afx.m_Bloom.m_CLUT.m_fGamma < 3.0f);
            if (m == 0.0f) EXPECT_FLOAT_EQ(1.3f, context.afx.m_Bloom.m_CLUT.m_fGamma);
        }
}

TEST(AfxCorrection, NamesResolveAgainOnlyWhenTheCountChanges)
{
    CXR_AfxCorrectionBehaviour::SXR_Params p;
    p.m_aParameters.PushBack(Correcting("CLUT"));
    p.m_fCurrNormalizedMultiplier = 1.0f;
    CXR_AfxCorrectionBehaviour behav;
    behav.Init(&p);
    CameraContext context;
    behav.OnActivate(context);
    // A name that leads nowhere still takes a slot, holding -1, so the resolved list keeps step
    // with the parameter list and its count can be compared with it.
    ASSERT_EQ(behav.GetResolvedCount(), 1u);
    EXPECT_EQ(behav.GetResolved(0), -1);
    // Serves as the baseline for the whole test. The first two calls of Apply change nothing, so
    // after the third one each member differs from it by a single factor of 1.1.
    const Block before = context.afx;
    behav.Apply(context);
    EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_fExposure, before.m_Bloom.m_CLUT.m_fExposure);

    // Renamed without a change of count: still nothing.
    p.m_aParameters[0].m_szParameterName = "CLUT.Gamma";
    // The count is still 1, so activation keeps the stored -1 although the new name is a valid
    // one. Code that renames a parameter in place has to change the count as well for the name to
    // take effect.
    behav.OnActivate(context);
    behav.Apply(context);
    EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_fGamma, before.m_Bloom.m_CLUT.m_fGamma);

    // One more parameter: every name is resolved again.
    p.m_aParameters.PushBack(Correcting("Rain.RainIntensity"));
    behav.OnActivate(context);
    behav.Apply(context);
    EXPECT_FLOAT_EQ(context.afx.m_Bloom.m_CLUT.m_fGamma, before.m_Bloom.m_CLUT.m_fGamma * 1.1f);
    EXPECT_FLOAT_EQ(context.afx.m_Rain.RainIntensity, before.m_Rain.RainIntensity * 1.1f);
}

TEST(AfxCorrection, ASourceDrivesTheMultiplierUntilItIsForced)
{
    CXR_AfxCorrectionBehaviour::SXR_Params p;
    p.m_aParameters.PushBack(Correcting("Haze.FarDist"));
    // A static can be used in the lambda without a capture, and the test can still change it
    // between two calls of Apply.
    static float s_source = 0.0f;
    p.multiplierSource = [](const CXR_AfxCorrectionBehaviour&) { return s_source; };
    CXR_AfxCorrectionBehaviour behav;
    behav.Init(&p);
    CameraContext context;
    behav.OnActivate(context);
    s_source = 1.0f;
    behav.Apply(context);
    EXPECT_EQ(p.m_fCurrNormalizedMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(context.afx.m_Haze.FarDist, 330.0f);
    // From here on the source is ignored: its 0.5 would give a factor of 1.05, but the forced -1
    // gives 0.9. Apply works on the block as it stands, so 300 * 1.1 = 330 is followed by 330 *
    // 0.9 = 297.
    behav.ForceMultiplier(-1.0f);
    s_source = 0.5f;
    behav.Apply(context);
    EXPECT_TRUE(behav.IsForced());
    EXPECT_EQ(p.m_fCurrNormalizedMultiplier, -1.0f);
    EXPECT_FLOAT_EQ(context.afx.m_Haze.FarDist, 297.0f);
}

TEST(AfxModifier, TheWeightLetsEachSourceReachOne)
{
    struct Case {
        float i, d, e, w;
    };
    // The expected weights follow 1 - (1 - i) * (1 - d) * (1 - e). Three halves give 1 - 0.125 =
    // 0.875, a single source at 1 gives 1 whatever the others are, and inputs from 0 to 1 cannot
    // push the result above 1.
    const Case cases[] = {{0.5f, 0.5f, 0.5f, 0.875f}, {0, 0, 0, 0}, {1, 0, 0, 1}, {0, 1, 0, 1},
                          {0, 0, 1, 1},               {0.5f, 0, 0, 0.5f}, {0, 0, 0.25f, 0.25f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CXR_AfxModifier::Weight(c.i, c.d, c.e), c.w) << c.i << c.d << c.e;
}

TEST(AfxModifier, BlendsTheBlockOfItsCategoryByInputAndTargetVariables)
{
    camtest::XmlFilesOnDisk disk;
    VirtualCameraLibrary lib;
    ASSERT_TRUE(lib.LoadFile("Sections.xml", QEL_TEST_DATA "/afx"));
    lib.ComputeAll();

    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    camtest::PosedTarget car;
    car.speed = 0.5f;
    camtest::Follow(c, car);

    CXR_AfxModifier::SXR_Params p;
    p.m_sAfxCategory = "Every";
    p.m_sDependency.m_sInputName = "Speed";
    p.m_sExtraDependency.m_sInputName = "Speed";
    // An unbound axis reads as at rest: a range of one value makes it that value.
    p.m_sInputConfig.m_fMinValue = 0.5f;
    p.m_sInputConfig.m_fMaxValue = 0.5f;
    CXR_AfxModifier modifier;
    modifier.Init(&p);
    modifier.BindVirtualCameras(lib);
    // The default distance is 300, so 800 shows that the block came from the loaded file and not
    // from the fallback.
    EXPECT_EQ(modifier.GetBlock().m_Haze.FarDist, 800.0f);
    modifier.OnActivate(c);

    modifier.Apply(c);
    EXPECT_FLOAT_EQ(modifier.GetLastWeight(), 0.875f);
    // The motion blur strength blends by the weight.
    Block expected;
    // Starts from a default block because the context's own block has not been touched before
    // Apply. If an earlier step changed c.afx, this would have to start from a copy of it.
    expected.Blend(modifier.GetBlock(), 0.875f);
    EXPECT_FLOAT_EQ(c.afx.m_MotionBlur.m_fStrength, expected.m_MotionBlur.m_fStrength);
    EXPECT_TRUE(c.afx.m_Haze.HazeActive);

    // Switched off: nothing changes, whatever the sources say.
    p.m_bNoirEffectEnabled = false;
    const Block before = c.afx;
    modifier.Apply(c);
    // The last weight is reset to 0 and does not keep the 0.875 of the call before.
    EXPECT_EQ(modifier.GetLastWeight(), 0.0f);
    EXPECT_EQ(c.afx.m_Haze.HazeActive, before.m_Haze.HazeActive);
    EXPECT_EQ(c.afx.m_Bloom.m_Bloom.BloomEnable, before.m_Bloom.m_Bloom.BloomEnable);
}

TEST(AfxModifier, AnUnknownCategoryBlendsTheDefaultBlock)
{
    camtest::XmlFilesOnDisk disk;
    VirtualCameraLibrary lib;
    ASSERT_TRUE(lib.LoadFile("Sections.xml", QEL_TEST_DATA "/afx"));
    lib.ComputeAll();
    CXR_AfxModifier::SXR_Params p;
    p.m_sAfxCategory = "NoSuchCamera";
    p.m_sInputConfig.m_fMinValue = 1.0f;
    p.m_sInputConfig.m_fMaxValue = 1.0f;
    CXR_AfxModifier modifier;
    modifier.Init(&p);
    modifier.BindVirtualCameras(lib);
    CameraContext c;
    modifier.OnActivate(c);
    // Both values are moved off their defaults so that the blend can be seen. At weight 1 the
    // blended block replaces them completely, which allows exact comparison below.
    c.afx.m_MotionBlur.m_fStrength = 0.9f;
    c.afx.m_Bloom.m_CLUT.m_fExposure = 2.5f;
    modifier.Apply(c);
    EXPECT_EQ(modifier.GetLastWeight(), 1.0f);
    const Block defaults;
    EXPECT_EQ(c.afx.m_MotionBlur.m_fStrength, defaults.m_MotionBlur.m_fStrength);
    EXPECT_EQ(c.afx.m_Bloom.m_CLUT.m_fExposure, defaults.m_Bloom.m_CLUT.m_fExposure);
}

TEST(AfxBehaviours, AreMadeByTheFactoryAndReflectedUnderTheirNames)
{
    CXR_AfxCorrectionBehaviour::SXR_Params correction;
    CXR_AfxModifier::SXR_Params modifier;
    // The concrete type follows from the class id of the record, as the casts below confirm. The
    // object goes back to the same factory through Destroy and is not deleted directly.
    CXR_Behaviour* a = CXR_BehaviourFactory::GetCurrent()->Create(&correction);
    CXR_Behaviour* b = CXR_BehaviourFactory::GetCurrent()->Create(&modifier);
    EXPECT_NE(dynamic_cast<CXR_AfxCorrectionBehaviour*>(a), nullptr);
    EXPECT_NE(dynamic_cast<CXR_AfxModifier*>(b), nullptr);
    CXR_BehaviourFactory::GetCurrent()->Destroy(a);
    CXR_BehaviourFactory::GetCurrent()->Destroy(b);

    const ZUN::Metadata::Class* c = CXR_AfxCorrectionBehaviour::SXR_Params::GetMetaClass();
    EXPECT_STREQ(c->GetName(), "cameralib::CXR_AfxCorrectionBehaviourSXR_Params");
    const int own = c->GetOwnPropertyCount();
    // Stops the test before the entries at index 0 and 2 are read from a shorter list.
    ASSERT_EQ(own, 3);
    EXPECT_STREQ(c->GetOwnProperties()[0].szName, "m_fCurrNormalizedMultiplier");
    EXPECT_STREQ(c->GetOwnProperties()[2].szName, "m_aParameters");
    EXPECT_STREQ(c->GetOwnProperties()[2].psStruct->GetName(), "AfxCorrectionBehaviourParameter");
    const ZUN::Metadata::Class* m = CXR_AfxModifier::SXR_Params::GetMetaClass();
    EXPECT_STREQ(m->GetName(), "cameralib::CXR_AfxModifierSXR_Params");
    ASSERT_EQ(m->GetOwnPropertyCount(), 5);
    const char* const order[] = {"m_sDependency", "m_sInputConfig", "m_sAfxCategory", "m_sExtraDependency",
                                 "m_bNoirEffectEnabled"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(m->GetOwnProperties()[i].szName, order[i]);
    // The id is the hash of the class name without its CXR_ prefix, so renaming the class in one
    // place only would part the record from its id.
    EXPECT_EQ(*modifier.GetClassId(), ZUN::Hash64("AfxModifier"));
    EXPECT_EQ(*correction.GetClassId(), ZUN::Hash64("AfxCorrectionBehaviour"));
}
