// A wheel's recorded feedback as haptic effect records: one table of feedback states and the
// records they must give.
#include "platform/input/HapticEffects.h"

#include <gtest/gtest.h>

#include <cmath>

using ZUN::CPadFeedback;
using ZUN::HapticEffectRecord;
using ZUN::HapticEffectSet;

namespace {

// Builds a feedback with only the spring set; the array order is offset, strength, saturation, and
// the cases below change the result further where they need to.
CPadFeedback Spring(float offset, float strength, float saturation)
{
    CPadFeedback f;
    f.springOn = true;
    f.spring[0] = offset;
    f.spring[1] = strength;
    f.spring[2] = saturation;
    return f;
}

} // namespace

// Signed values run to 32767 and the saturation to 65535, rounded to the nearest: 0.25 gives
// 8191.75, so 8192, and a saturation of 0.5 gives 32767.5, so 32768. An effect that is off must
// have its checked values at zero too.
TEST(HapticEffects, FeedbackBecomesTheEffectRecordsOfTheTable)
{
    struct Expect {
        bool springOn;
        int16_t springOffset, springCoefficient;
        uint16_t springSaturation;
        bool damperOn;
        int16_t damperCoefficient;
        bool constantOn;
        int16_t constantLevel;
    };
    struct Case {
        const char* what;
        CPadFeedback feedback;
        Expect expect;
    };
    // A spring at full strength, so that only the airborne flag can be what turns it off.
    CPadFeedback airborne = Spring(0.0f, 1.0f, 1.0f);
    airborne.airborne = true;
    CPadFeedback damper;
    damper.damperOn = true;
    damper.damper = 0.25f;
    CPadFeedback push;
    push.constantOn = true;
    push.constant = -0.5f;
    // Each value is outside its range: offset -3 is held to -1 (-32767, not -32768), the
    // not-a-number strength becomes 0, saturation 2 is held to 1, the negative damper to 0 and the
    // push of 9 to 1. The effects stay on even where their strength ends at 0.
    CPadFeedback wild = Spring(-3.0f, std::nanf(""), 2.0f);
    wild.damperOn = true;
    wild.damper = -1.0f;
    wild.constantOn = true;
    wild.constant = 9.0f;
    // Keeps its offset, strength and saturation while switched off: the flag decides, not the
    // values.
    CPadFeedback stopped = Spring(0.5f, 0.5f, 0.5f);
    stopped.springOn = false;
    const Case cases[] = {
        {"nothing", CPadFeedback{}, {false, 0, 0, 0, false, 0, false, 0}},
        {"centring spring", Spring(0.0f, 0.5f, 1.0f), {true, 0, 16384, 65535, false, 0, false, 0}},
        {"spring off centre", Spring(0.25f, 1.0f, 0.5f), {true, 8192, 32767, 32768, false, 0, false, 0}},
        {"airborne: spring off", airborne, {false, 0, 0, 0, false, 0, false, 0}},
        {"damper", damper, {false, 0, 0, 0, true, 8192, false, 0}},
        {"constant push", push, {false, 0, 0, 0, false, 0, true, -16384}},
        {"values held to their range", wild, {true, -32767, 0, 65535, true, 0, true, 32767}},
        {"stopped spring", stopped, {false, 0, 0, 0, false, 0, false, 0}},
    };
    for (const Case& c : cases) {
        // None of the cases tells of a collision, so with both seen counts at 0 no kick may come
        // out.
        const HapticEffectSet set = ZUN::MapFeedbackToHaptics(c.feedback, 0, 0);
        const Expect& e = c.expect;
        EXPECT_EQ(set.spring.kind, HapticEffectRecord::kSpring) << c.what;
        EXPECT_EQ(set.spring.on, e.springOn) << c.what;
        EXPECT_EQ(set.spring.offset, e.springOffset) << c.what;
        EXPECT_EQ(set.spring.coefficient, e.springCoefficient) << c.what;
        EXPECT_EQ(set.spring.saturation, e.springSaturation) << c.what;
        EXPECT_EQ(set.spring.lengthMs, 0u) << c.what;
        EXPECT_EQ(set.damper.kind, HapticEffectRecord::kDamper) << c.what;
        EXPECT_EQ(set.damper.on, e.damperOn) << c.what;
        EXPECT_EQ(set.damper.coefficient, e.damperCoefficient) << c.what;
        EXPECT_EQ(set.constant.kind, HapticEffectRecord::kConstant) << c.what;
        EXPECT_EQ(set.constant.on, e.constantOn) << c.what;
        EXPECT_EQ(set.constant.level, e.constantLevel) << c.what;
        EXPECT_EQ(set.kickCount, 0) << c.what;
    }
}

// A kick is due when the feedback's collision count differs from the count last seen. The feedback
// stays the same for every case, with 3 frontal and 1 side collisions told; only the seen counts
// change.
TEST(HapticEffects, EachCollisionToldSinceTheLastLookIsOneKickOf150Milliseconds)
{
    CPadFeedback f;
    f.frontalCollision = 0.5f;
    f.frontalCollisions = 3;
    f.sideCollision = -1.0f;
    f.sideCollisions = 1;
    struct Case {
        uint32_t frontalSeen, sideSeen;
        int kicks;
        HapticEffectRecord::Direction first;
        int16_t firstLevel;
    };
    // In the last row three frontal collisions are unseen, yet they give a single frontal kick, as
    // the feedback holds one frontal strength; the side kick follows it. The direction and level
    // in the first row are not compared.
    const Case cases[] = {
        {3, 1, 0, HapticEffectRecord::kFront, 0},
        {2, 1, 1, HapticEffectRecord::kFront, 16384},
        {3, 0, 1, HapticEffectRecord::kSide, -32767},
        {0, 0, 2, HapticEffectRecord::kFront, 16384},
    };
    for (const Case& c : cases) {
        const HapticEffectSet set = ZUN::MapFeedbackToHaptics(f, c.frontalSeen, c.sideSeen);
        // Stops the test on a wrong count, since the checks below index the kicks by it.
        ASSERT_EQ(set.kickCount, c.kicks) << c.frontalSeen << " " << c.sideSeen;
        for (int k = 0; k < set.kickCount; ++k) {
            EXPECT_EQ(set.kicks[k].kind, HapticEffectRecord::kConstant);
            EXPECT_TRUE(set.kicks[k].on);
            EXPECT_EQ(set.kicks[k].lengthMs, 150u);
        }
        if (c.kicks == 0) continue;
        EXPECT_EQ(set.kicks[0].direction, c.first);
        EXPECT_EQ(set.kicks[0].level, c.firstLevel);
        if (c.kicks == 2) {
            EXPECT_EQ(set.kicks[1].direction, HapticEffectRecord::kSide);
            EXPECT_EQ(set.kicks[1].level, -32767);
        }
    }
}
