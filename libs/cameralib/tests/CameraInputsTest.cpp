/*
 * Feeds made-up stick and button values through the camera input classes and checks the numbers
 * they give. PlayerPad supplies the raw values and is attached to a CameraContext, which also
 * carries the time steps, the input switch and the idle time. An input is bound to that context
 * first and then read once per simulated frame, so in the stateful modes (cumulative, toggle,
 * filter) the number of reads matters. The noise functions take their time from the same context,
 * and the remaining tests cover copying records and setting their members from text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerPad.h"
#include "libs/cameralib/targets/NoiseFunction.h"
#include "libs/cameralib/targets/ToogleInput.h"
#include "libs/genericlib/Metadata.h"

using namespace camtest;
using namespace cameralib;

TEST(CameraInput, TwoActionsMakeOneAxisOfFullScale128)
{
    struct Case {
        const char* name;
        int positive, negative;
        float expected;
    };
    // The value is (positive - negative) / 128, so 0 and 64 give -0.5. A device stops at 127, and
    // 127 / 128 = 0.9921875, so a real stick falls just short of 1 while a pinned 128 reaches it.
    const Case cases[] = {
        {"both at full scale cancel", 128, 128, 0.0f},
        {"negative alone at 64", 0, 64, -0.5f},
        {"positive alone at full scale", 128, 0, 1.0f},
        {"full deflection of a device", 127, 0, 0.9921875f},
    };
    for (const Case& c : cases) {
        PlayerPad pad;
        CameraContext context;
        pad.Attach(context);
        pad.Pin("MoveRight", c.positive);
        pad.Pin("MoveLeft", c.negative);
        CXR_Input axis;
        axis.Init(context, PadAxis("MoveRight", "MoveLeft"));
        EXPECT_TRUE(axis.IsBound()) << c.name;
        EXPECT_FLOAT_EQ(axis.ReadValue(context), c.expected) << c.name;
    }
}

TEST(CameraInput, TheStickReadsAsThePlayerPushesIt)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    CXR_Input axis;
    axis.Init(context, PadAxis("MoveRight", "MoveLeft"));
    pad.StickRaw("LX", -64);
    EXPECT_FLOAT_EQ(axis.ReadValue(context), -0.5f);
    context.inputIdleTime = 3.0f;
    // A full push arrives as raw 127, not 128.
    pad.Stick("LX", 1.0f);
    EXPECT_FLOAT_EQ(axis.ReadValue(context), 127.0f / 128.0f);
    EXPECT_EQ(context.inputIdleTime, 0.0f) << "a moved axis restarts the idle time";
    context.inputIdleTime = 3.0f;
    // A stick at rest leaves the idle time as it was; a reading of zero must not count as player
    // activity.
    pad.Stick("LX", 0.0f);
    EXPECT_EQ(axis.ReadValue(context), 0.0f);
    EXPECT_EQ(context.inputIdleTime, 3.0f);
    // Input switched off by the game: nothing reads.
    pad.Stick("LX", 1.0f);
    context.inputEnabled = false;
    EXPECT_EQ(axis.ReadValue(context), 0.0f);
}

TEST(CameraInput, UnknownMapsAndCommandsAreUnboundAndReadZero)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    // The stick is held over so that a zero reading below can only come from the missing binding,
    // not from an axis at rest.
    pad.Stick("LX", 1.0f);
    struct Case {
        const char *map, *positive;
    } cases[] = {{"Cam", "NoSuchCommand"}, {"NoSuchMap", "MoveRight"}, {"", "MoveRight"}};
    for (const Case& c : cases) {
        CXR_Input axis;
        axis.Bind(context, c.map, c.positive, nullptr);
        EXPECT_FALSE(axis.IsBound()) << c.map << " " << c.positive;
        EXPECT_EQ(axis.ReadValue(context), 0.0f) << c.map << " " << c.positive;
    }
    // No pad is attached to this context, so even a valid map and command cannot bind.
    CameraContext noInput;
    CXR_Input axis;
    axis.Init(noInput, PadAxis("MoveRight", nullptr));
    EXPECT_FALSE(axis.IsBound());
}

TEST(CameraExtendedInput, DeadZoneShiftsTheRangeAndKeepsValuesBelowIt)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    CXR_ExtendedInput::SXR_Params p = PadAxis("MoveRight", "MoveLeft");
    p.m_fDeathZone = 0.2f;
    CXR_ExtendedInput axis;
    axis.Init(context, p);
    // The reading becomes (value - zone) / (1 - zone): at rest (0 - 0.2) / 0.8 = -0.25, at full
    // scale (1 - 0.2) / 0.8 = 1. Values below the zone are not clamped to zero.
    EXPECT_FLOAT_EQ(axis.Evaluate(context), -0.25f) << "raw 0 lies below the dead zone";
    pad.Pin("MoveRight", 128);
    EXPECT_FLOAT_EQ(axis.Evaluate(context), 1.0f);
    // A dead zone of 1 leaves no travel: the axis reads as at rest.
    p.m_fDeathZone = 1.0f;
    // The divisor 1 - zone would be 0 here, so this setting cannot go through the same formula.
    // Init is called again because the changed record has to be handed over anew.
    axis.Init(context, p);
    EXPECT_FLOAT_EQ(axis.Evaluate(context), 0.0f);
}

TEST(CameraExtendedInput, SensitivityExponentKeepsTheSign)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    CXR_ExtendedInput::SXR_Params p = PadAxis("MoveRight", "MoveLeft");
    p.m_fSensibility = 2.0f;
    p.m_fMinValue = -10.0f;
    p.m_fMaxValue = 10.0f;
    CXR_ExtendedInput axis;
    axis.Init(context, p);
    // Raw -64 / 128 = -0.5. The exponent is applied to the size and the sign put back: 0.5 squared
    // is 0.25, so -0.25, which the range of -10 to 10 turns into -2.5. A plain square would lose
    // the direction.
    pad.Pin("MoveLeft", 64);
    EXPECT_FLOAT_EQ(axis.Evaluate(context), -2.5f);
    // Zero to the power of zero counts as 1, so an exponent of 0 gives full output even at rest.
    EXPECT_FLOAT_EQ(SignedPow(0.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(SignedPow(-0.5f, 3.0f), -0.125f);
}

TEST(CameraExtendedInput, CumulativeAxisRisesAtItsSpeedAndStopsAtOne)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context, 0.1f);
    context.realTimeStep = 0.5f; // game time is asked for; the real step must not count
    CXR_ExtendedInput::SXR_Params p = PadAxis("ZoomIn", nullptr);
    p.m_bCumulative = true;
    p.m_bUseGameTime = true;
    p.m_fMinValue = 0.0f;
    p.m_fMaxValue = 60.0f;
    CXR_ExtendedInput axis;
    axis.Init(context, p);
    pad.Pin("ZoomIn", 128);
    // Ten steps of 0.1 s make one second of game time. Had the real step of 0.5 s been used, the
    // loop would have covered five seconds.
    for (int frame = 0; frame < 10; ++frame) axis.Evaluate(context);
    EXPECT_NEAR(axis.GetNormalisedValue(), 1.0f / 3.0f, 1e-5f) << "a third a second";
    float out = 0.0f;
    // Ten more seconds are far longer than the rise needs, so an exact 1 shows that the value is
    // held at its limit. A normalised 1 maps to m_fMaxValue, here 60.
    for (int frame = 0; frame < 100; ++frame) out = axis.Evaluate(context);
    EXPECT_FLOAT_EQ(axis.GetNormalisedValue(), 1.0f);
    EXPECT_FLOAT_EQ(out, 60.0f);
    // Released, the accumulated value stays.
    pad.Pin("ZoomIn", 0);
    EXPECT_FLOAT_EQ(axis.Evaluate(context), 60.0f);
}

TEST(CameraExtendedInput, HeldToggleFlipsOncePerPress)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    CXR_ExtendedInput::SXR_Params p = PadAxis("ZoomIn", nullptr);
    p.m_bToggle = true;
    p.m_fDeathZone = 0.5f;
    // The minimum is larger than the maximum on purpose: the range may run backwards, with 65 for
    // the toggle's off state and 30 for on.
    p.m_fMinValue = 65.0f;
    p.m_fMaxValue = 30.0f;
    CXR_ExtendedInput axis;
    axis.Init(context, p);
    EXPECT_FLOAT_EQ(axis.Evaluate(context), 65.0f);
    pad.Stick("RT", 1.0f);
    // Only the first of these frames crosses the threshold; the other four see the axis still
    // held. Letting go does not flip it back, it only makes the next press count, which returns
    // the output to 65.
    for (int frame = 0; frame < 5; ++frame) EXPECT_FLOAT_EQ(axis.Evaluate(context), 30.0f) << frame;
    pad.Stick("RT", 0.0f);
    EXPECT_FLOAT_EQ(axis.Evaluate(context), 30.0f);
    pad.Stick("RT", 1.0f);
    EXPECT_FLOAT_EQ(axis.Evaluate(context), 65.0f);
}

TEST(CameraExtendedInput, FilterSmoothsByHalvingTime)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context, 0.5f);
    CXR_ExtendedInput::SXR_Params p = PadAxis("MoveRight", nullptr);
    // The halving time equals the frame step, so each read halves the distance left to 1: from 0
    // to 0.5, then to 0.75.
    p.m_fFilterHalvingTime = 0.5f;
    CXR_ExtendedInput axis;
    axis.Init(context, p);
    pad.Pin("MoveRight", 128);
    EXPECT_FLOAT_EQ(axis.Evaluate(context), 0.5f) << "half of the way in one halving time";
    EXPECT_FLOAT_EQ(axis.Evaluate(context), 0.75f);
}

TEST(CameraExtendedInput, InitialValuesNormaliseIntoTheOutputRange)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    // The output range is mapped to -1 to 1 by 2 * (default - min) / (max - min) - 1. For 30 in 10
    // to 90 that is 2 * 20 / 80 - 1 = -0.5. With equal bounds the offset 0.25 takes the place of
    // the ratio, which gives -0.5 too and avoids a division by zero.
    struct Case {
        float minValue, maxValue, defaultValue, expected;
    } cases[] = {
        {-1.0f, 1.0f, 0.0f, 0.0f},
        {10.0f, 90.0f, 30.0f, -0.5f},
        // Equal bounds: the offset from the minimum stands in for the ratio.
        {2.0f, 2.0f, 2.25f, -0.5f},
    };
    for (const Case& c : cases) {
        CXR_ExtendedInput::SXR_Params p = PadAxis("MoveRight", nullptr);
        p.m_fMinValue = c.minValue;
        p.m_fMaxValue = c.maxValue;
        p.m_fDefaultValue = c.defaultValue;
        CXR_ExtendedInput axis;
        axis.Init(context, p);
        EXPECT_FLOAT_EQ(axis.GetNormalisedValue(), c.expected) << c.minValue << " " << c.maxValue;
    }
    CXR_ExtendedInput::SXR_Params p = PadAxis("ZoomIn", nullptr);
    p.m_fMinValue = 10.0f;
    p.m_fMaxValue = 90.0f;
    p.m_fFilterHalvingTime = 100.0f;
    CXR_ExtendedInput axis;
    // The third argument is a start value in output units. The long halving time lets the filter
    // move very little in one frame, so a start from anywhere else would show in the result.
    axis.Init(context, p, 70.0f);
    EXPECT_NEAR(axis.Evaluate(context), 70.0f, 0.1f) << "starts from the given output";
}

TEST(CameraToogleInput, TriggersOncePerPressAtItsThreshold)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    CXR_ToogleInput button;
    button.Bind(context, "Cam", "ZoomIn", 0.5f);
    struct Step {
        int raw;
        bool triggered;
    } steps[] = {{0, false}, {63, false}, {64, true}, {64, false}, {127, false}, {10, false}, {70, true}};
    // The threshold of 0.5 lies at raw 64: 63 / 128 stays below it and 64 / 128 meets it, so
    // equality triggers. Holding at 64 or rising to 127 gives nothing more; the drop to 10 arms
    // the button again and 70 fires it.
    for (const Step& s : steps) {
        pad.StickRaw("RT", s.raw);
        EXPECT_EQ(button.IsTriggered(context), s.triggered) << s.raw;
    }
    context.inputEnabled = false;
    pad.StickRaw("RT", 0);
    EXPECT_FALSE(button.IsTriggered(context));
}

TEST(CameraToogleInput, RecordCopiesOwnTheirTexts)
{
    CXR_ToogleInput::SXR_Params a;
    const ZUN::Metadata::Class* cls = CXR_ToogleInput::SXR_Params::GetMetaClass();
    ASSERT_NE(cls, nullptr);
    ASSERT_TRUE(cls->FindProperty("m_szActionMap")->SetFromText(&a, 0, "Cam"));
    ASSERT_TRUE(cls->FindProperty("m_szCommandName")->SetFromText(&a, 0, "Quarter"));
    ASSERT_TRUE(cls->FindProperty("m_fThereshold")->SetFromText(&a, 0, "0.25"));
    CXR_ToogleInput::SXR_Params b(a);
    CXR_ToogleInput::SXR_Params c;
    c = a;
    // Compares addresses, not texts: two records sharing one buffer would both have to answer for
    // freeing it.
    ASSERT_NE(b.m_szActionMap, a.m_szActionMap);
    EXPECT_STREQ(b.m_szActionMap, "Cam");
    EXPECT_STREQ(c.m_szCommandName, "Quarter");
    EXPECT_FLOAT_EQ(c.m_fThereshold, 0.25f);
}

TEST(CameraNoiseFunction, ShapesOfTheSignal)
{
    CameraContext context;
    // One evaluation at frequency 3 puts the signal at 0.25 * 3 = 0.75. The saw tooth and the
    // triangle return that directly, and the wave takes its cosine in radians, with no factor of
    // two pi.
    context.gameTimeStep = 0.25f;
    context.realTimeStep = 0.0f;
    struct Case {
        EXR_VibrationType kind;
        float expected; // at time 0.25 s and frequency 3
    } cases[] = {
        {eSawTooth, 0.75f},
        {eTriangular, 0.75f},
        {eWave, std::cos(0.75f)},
        {ePerlinNoise, 0.0f},
        {EXR_VibrationType(9), 0.0f},
    };
    for (const Case& c : cases) {
        CXR_NoiseFunction noise;
        CXR_NoiseFunction::SXR_Params p;
        p.m_eVibrationType = c.kind;
        noise.Init(p);
        EXPECT_FLOAT_EQ(noise.Evaluate(context, 3.0f), c.expected) << int(c.kind);
    }
    CXR_NoiseFunction ramp;
    CXR_NoiseFunction::SXR_Params p;
    p.m_eVibrationType = eSawTooth;
    // The ramp now advances by the real step, which is 0, so it stays at its start whatever the
    // scale.
    p.m_bUseGameTime = false;
    ramp.Init(p);
    EXPECT_EQ(ramp.EvaluateScaled(context, 3.0f, 2.0f), 0.0f) << "real time did not move";
}

TEST(CameraNoiseFunction, WhiteNoiseHoldsEachValueForOnePeriodAndRestartsOnInit)
{
    CameraContext context;
    // Each frame advances the signal by 0.025 * 10 = 0.25, so the noise moves to a new value every
    // fourth frame, first in the fourth.
    context.gameTimeStep = 0.025f;
    CXR_NoiseFunction noise;
    CXR_NoiseFunction::SXR_Params p;
    p.m_eVibrationType = eWhiteNoise;
    noise.Init(p);
    std::vector<float> values;
    for (int frame = 0; frame < 16; ++frame) values.push_back(noise.Evaluate(context, 10.0f));
    // Frames 1-3 stay at 0 (step 0), each later group of four shares one value.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(values[size_t(frame)], 0.0f);
    // The last round compares values[11] with values[15], which is why sixteen frames are
    // recorded.
    for (int group = 0; group < 3; ++group) {
        const size_t first = size_t(3 + 4 * group);
        for (size_t i = first; i < first + 4; ++i) EXPECT_EQ(values[i], values[first]) << i;
        EXPECT_NE(values[first], values[first + 4]);
        EXPECT_GE(values[first], -1.0f);
        EXPECT_LT(values[first], 1.0f);
    }
    noise.Init(p);
    for (int frame = 0; frame < 4; ++frame) noise.Evaluate(context, 10.0f);
    EXPECT_EQ(noise.Evaluate(context, 10.0f), values[4]) << "the same sequence again";
    // This is the sixth evaluation since Init, so it matches values[5], multiplied by the
    // amplitude of 3.
    EXPECT_FLOAT_EQ(noise.EvaluateShaped(context, 10.0f, 3.0f, 1.0f), values[5] * 3.0f);
}

TEST(CameraInputRecords, NestedRecordsAreKeysOfTheBehaviourEntry)
{
    using ZUN::Metadata::FindClass;
    const ZUN::Metadata::Class* ext = FindClass("cameralib::CXR_ExtendedInput::SXR_Params");
    ASSERT_NE(ext, nullptr);
    EXPECT_NE(ext->FindProperty("m_szPositiveCmdName"), nullptr) << "inherited from the plain input";
    CXR_ExtendedInput::SXR_Params p;
    ASSERT_TRUE(ext->FindProperty("m_fDeathZone")->SetFromText(&p, 0, "0.3"));
    ASSERT_TRUE(ext->FindProperty("m_szActionMap")->SetFromText(&p, 0, "Cam"));
    EXPECT_FLOAT_EQ(p.m_fDeathZone, 0.3f);
    EXPECT_EQ(p.m_szActionMap, "Cam");
    CXR_NoiseFunction::SXR_Params n;
    // Found without the cameralib prefix, unlike the extended input above; the lookup needs the
    // name exactly as it was registered.
    const ZUN::Metadata::Class* noise = FindClass("CXR_NoiseFunction::SXR_Params");
    ASSERT_NE(noise, nullptr);
    // An enum member is set from the name of its enumerator.
    ASSERT_TRUE(noise->FindProperty("m_eVibrationType")->SetFromText(&n, 0, "eWhiteNoise"));
    EXPECT_EQ(n.m_eVibrationType, eWhiteNoise);
}
