/*
 * Drives the two glance behaviours by hand, without a camera or a manager, and checks how stick
 * input moves the view. A test attaches a pad to a context, lets the context follow a posed car,
 * fills a record and calls Init and OnActivate once. Each frame then pins raw pad values, resets
 * the view, calls Apply and reads the result from the context. The reset matters because Apply
 * works on the view it finds, so without it the offsets of successive frames would add up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "PlayerPad.h"
#include "PosedTarget.h"
#include "libs/cameralib/behaviours/Behav2DQuickWatch.h"
#include "libs/cameralib/behaviours/BehavQuickWatch.h"
#include "libs/genericlib/Memory.h"

using namespace camtest;
using namespace cameralib;

namespace {

// Copies into memory from MemAlloc so that a record field does not point at the caller's text. The
// extra byte holds the terminating zero: "Cam" takes 4.
char* OwnedText(const char* text)
{
    char* copy = static_cast<char*>(MemAlloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

// A glance on the stick's two halves, straight paths, no smoothing of the amount.
void GlanceRecord(CXR_BehavQuickWatch::SXR_Params& p, const char* positive, const char* negative)
{
    // A null negative command leaves that field at its default, for a glance to one side only. The
    // zero halving time lets the amount reach its value within a single Apply, which the exact
    // expectations below rely on.
    p.m_szInputScript = OwnedText("Cam");
    p.m_szPositiveCommand = OwnedText(positive);
    if (negative) p.m_szNegativeCommand = OwnedText(negative);
    p.m_fTransitionHalvingTime = 0.0f;
    p.m_eTransitionType = filters::eLinearInterpolation;
}

void StartGlanceFrame(CameraContext& c)
{
    // Settles which exclusive glance may act, from the requests of the frame before, so it has to
    // run ahead of any Apply. Clearing cut afterwards means that a true value seen later was set
    // by this frame's Apply.
    c.ResolveQuickWatch();
    c.cut = false;
    c.position = {0, 2, -6};
    c.interest = {0, 1, 0};
    c.up = {0, 1, 0};
    c.verticalFov = 1.0f;
}

constexpr float kPi = 3.14159265f;

} // namespace

TEST(CameraQuickWatch, AmountIsShapedAndTheNegativeSideMirrors)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    PosedTarget car;
    Follow(context, car);
    CXR_BehavQuickWatch::SXR_Params p;
    GlanceRecord(p, "MoveRight", "MoveLeft");
    // A glance that is not exclusive needs no grant, so it already acts in the first frame.
    p.m_bExclusive = false;
    CXR_BehavQuickWatch glance;
    glance.Init(&p);
    glance.OnActivate(context);
    // Raw values count against 128 and the default shaping squares them: 64 / 128 = 0.5, and 0.5 *
    // 0.5 = 0.25. The eye then moves 0.25 * 5 = 1.25 sideways. The last case shows that nothing of
    // the earlier glances remains.
    struct Case {
        int right, left;
        float amount, eyeX;
    } cases[] = {{64, 0, 0.25f, 1.25f}, {0, 64, -0.25f, -1.25f}, {0, 0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        pad.Pin("MoveRight", c.right);
        pad.Pin("MoveLeft", c.left);
        StartGlanceFrame(context);
        glance.Apply(context);
        EXPECT_FLOAT_EQ(glance.GetAmount(), c.amount);
        EXPECT_NEAR(context.position.x, c.eyeX, 1e-5f) << "towards the eye offset (5, 0, 0) or its mirror";
    }
}

TEST(CameraQuickWatch, WithoutSmoothingCrossingHalfDeflectionCuts)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    PosedTarget car;
    Follow(context, car);
    CXR_BehavQuickWatch::SXR_Params p;
    GlanceRecord(p, "TurnRight", nullptr);
    p.m_bExclusive = false;
    p.m_bSmooth = false;
    // Exponent 1 leaves the deflection unshaped, so 77 counts as 0.60 and not as its square, 0.36.
    p.m_fInputExponent = 1.0f;
    p.m_fDegFocal = 90.0f;
    CXR_BehavQuickWatch glance;
    glance.Init(&p);
    glance.OnActivate(context);
    // Half deflection is raw 64. The steps 51 to 77 and 90 to 38 cross it, and only those two cut.
    // On either side the eye is fully at 5 or fully at 0, never in between, and moving from 77 to
    // 90 changes nothing.
    struct Step {
        int raw;
        bool cut;
        float eyeX;
    } steps[] = {{51, false, 0.0f}, {77, true, 5.0f}, {90, false, 5.0f}, {38, true, 0.0f}, {20, false, 0.0f}};
    for (const Step& s : steps) {
        pad.Pin("TurnRight", s.raw);
        StartGlanceFrame(context);
        glance.Apply(context);
        EXPECT_EQ(context.cut, s.cut) << s.raw;
        EXPECT_NEAR(context.position.x, s.eyeX, 1e-5f) << s.raw;
        // The glance brings its own 90 degrees, about 1.571 rad; otherwise the 1.0 from
        // StartGlanceFrame stands.
        EXPECT_NEAR(context.verticalFov, s.eyeX > 0.0f ? 90.0f * 0.01745329238474369f : 1.0f, 1e-5f) << s.raw;
    }
}

TEST(CameraQuickWatch, OfTwoExclusiveGlancesTheStrongerOfThePreviousFrameActs)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    PosedTarget car;
    Follow(context, car);
    CXR_BehavQuickWatch::SXR_Params aside, back;
    GlanceRecord(aside, "MoveRight", nullptr);
    GlanceRecord(back, "TiltDown", nullptr);
    back.m_vLocalPosition = {0, 0, -5};
    CXR_BehavQuickWatch a, b;
    a.Init(&aside);
    b.Init(&back);
    a.OnActivate(context);
    b.OnActivate(context);
    // 96 / 128 = 0.75 gives a shaped amount of 0.5625, against 1.0 for the look back, so the look
    // back is the stronger one.
    pad.Pin("MoveRight", 96);
    pad.Pin("TiltDown", 128);
    StartGlanceFrame(context);
    a.Apply(context);
    b.Apply(context);
    EXPECT_NEAR(context.position.x, 0.0f, 1e-6f) << "first frame: nobody was granted yet";
    EXPECT_NEAR(context.position.z, -6.0f, 1e-6f);
    StartGlanceFrame(context);
    a.Apply(context);
    b.Apply(context);
    EXPECT_NEAR(context.position.x, 0.0f, 1e-6f) << "the weaker glance behaves as released";
    // The local position adds to the eye at full amount: -6 - 5 = -11.
    EXPECT_NEAR(context.position.z, -11.0f, 1e-5f) << "the full look back";
    // The look back released: the aside glance takes over one frame later.
    pad.Pin("TiltDown", 0);
    // In this frame the grant still belongs to the look back, whose input is now 0. The aside
    // glance is granted at the next resolve and moves the eye by 5 * 0.5625 = 2.8125.
    StartGlanceFrame(context);
    a.Apply(context);
    b.Apply(context);
    StartGlanceFrame(context);
    a.Apply(context);
    b.Apply(context);
    EXPECT_NEAR(context.position.x, 5.0f * 0.5625f, 1e-5f);
}

TEST(Camera2DQuickWatch, StickDirectionGivesTheTurn)
{
    // A y of -1 gives no turn and +1 a half turn, with x choosing the side; a centred stick gives
    // 0. A plain atan2 would return the same angle for any deflection to the side, whereas here
    // half deflection turns less than full.
    struct Case {
        float x, y, angle;
    } cases[] = {{1, 0, kPi / 2}, {-1, 0, -kPi / 2}, {0, -1, 0}, {0, 1, kPi}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(CXR_Behav2DQuickWatch::StickAngle(c.x, c.y), c.angle, 1e-5f) << c.x << " " << c.y;
    // Half to the side turns less than a quarter.
    EXPECT_LT(CXR_Behav2DQuickWatch::StickAngle(0.5f, 0.0f), kPi / 2);
}

TEST(Camera2DQuickWatch, BigJumpsAreTakenAtOnceSmallMovesFiltered)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context, 0.1f);
    PosedTarget car;
    car.Place(0.0f, {0, 0, 0});
    Follow(context, car);
    CXR_Behav2DQuickWatch::SXR_Params p;
    p.m_Horizontal = PadAxis("MoveRight", "MoveLeft");
    p.m_FrontBack = PadAxis("MoveUp", "MoveDown");
    p.m_vInterestOffset = {0, 0, 0};
    CXR_Behav2DQuickWatch glance;
    glance.Init(&p);
    glance.OnActivate(context);
    // Puts the eye back 5 behind the pivot each time, since Apply turns the view it is given.
    auto frame = [&] {
        context.position = {0, 0, -5};
        context.interest = {0, 0, 0};
        glance.Apply(context);
    };
    pad.Pin("MoveRight", 128);
    frame();
    EXPECT_NEAR(glance.GetAngle(), 0.5f * kPi / 2, 1e-4f) << "a quarter turn asked, filtered over 0.1 s";
    // The first step covered half the way, 0.785 of 1.571 rad; 40 more bring the rest below the
    // tolerance.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_NEAR(glance.GetAngle(), kPi / 2, 1e-4f);
    EXPECT_NEAR(context.position.Length(), 5.0f, 1e-4f) << "turned about the pivot";
    // The absolute value leaves open on which side the eye ends up.
    EXPECT_NEAR(std::fabs(context.position.x), 5.0f, 1e-3f) << "beside the car";
    // From one side to the other: a jump of half a turn, taken at once.
    pad.Pin("MoveRight", 0);
    pad.Pin("MoveLeft", 128);
    // A quarter turn from rest was filtered, but this change from +1.571 to -1.571 rad is twice as
    // large and arrives in one frame.
    frame();
    EXPECT_NEAR(glance.GetAngle(), -kPi / 2, 1e-4f);
    // No target: the view stays.
    context.target = nullptr;
    // MoveLeft is still pinned at 128, so the view stays because there is no target, not because
    // the stick was released.
    frame();
    EXPECT_EQ(context.position.z, -5.0f);
}
