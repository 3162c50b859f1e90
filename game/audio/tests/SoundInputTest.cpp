/*
 * Checks the input block that feeds one car's sounds by setting values and reading them straight
 * back, with no device or manager involved. Event flags start true and are lowered one at a time,
 * while engine and wheel state is stored by copying whole blocks. The wheel count given at
 * construction bounds wheel access.
 */
#include "game/audio/SoundInput.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundInput, EventKindsWriteTheirFlagsWithFlagFiveNeverWritten)
{
    struct Case {
        int kind;
        int flag; // -1: no flag changes
    };
    // Kinds 0 to 4 lower the flag of the same number, 5 to 7 land one higher (kind 5 lowers flag
    // 6), and 8, -1 and 100 change nothing.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}, {6, 7}, {7, 8}, {8, -1}, {-1, -1}, {100, -1}};
    for (const Case& c : cases) {
        // A new input per case, since a flag lowered for one kind would still be down for the
        // next.
        SoundInput input(4);
        input.SetEventFlag(c.kind, false);
        const bool* flags = input.GetEventFlags();
        for (int i = 0; i < VehicleSound::kEventFlagCount; ++i)
            EXPECT_EQ(flags[i], i != c.flag) << "kind " << c.kind << " flag " << i;
        EXPECT_TRUE(flags[5]) << "flag 5 stays true";
    }
}

TEST(SoundInput, StartsWithTheValuesTheReadersSeeBeforeTheFirstRaceFrame)
{
    SoundInput input(4);
    EXPECT_EQ(input.GetCameraMode(), -1);
    EXPECT_EQ(input.GetCollisionCount(), 0);
    EXPECT_FLOAT_EQ(input.GetTransform()->forward[2], -1.0f);
    EXPECT_FLOAT_EQ(input.GetTransform()->up[1], 1.0f);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(input.GetWheel(i), nullptr);
        EXPECT_TRUE(input.GetWheel(i)->material.id.IsEmpty());
        EXPECT_EQ(input.GetWheel(i)->material.groupIndex, 64);
        EXPECT_FALSE(input.GetWheel(i)->splash);
    }
    EXPECT_EQ(input.GetWheel(4), nullptr) << "past the wheel count";
    EXPECT_EQ(input.GetWheel(-1), nullptr);
    EXPECT_EQ(input.GetCollision(1), nullptr);
    EXPECT_EQ(input.GetDamageEvent(2), nullptr);
}

TEST(SoundInput, SettersCopyWholeBlocksUnclampedAndANeverAcknowledgedEventKeepsItsData)
{
    SoundInput input(2);
    VehicleSound::EngineState engine;
    engine.torque = -350.0f; // the engine brake
    engine.gearEvent = 1;
    engine.exhaustPop = true;
    input.SetEngineState(engine);
    input.SetEventFlag(VehicleSound::kEventGearBlocked, false);
    EXPECT_FLOAT_EQ(input.GetEngineState()->torque, -350.0f);
    // The race copies back what waits while the flag is down.
    VehicleSound::EngineState next = *input.GetEngineState();
    next.rpm = 4000.0f;
    // The setter replaces the whole block, so gearEvent and exhaustPop survive because next began
    // as a copy of the stored state.
    input.SetEngineState(next);
    EXPECT_EQ(input.GetEngineState()->gearEvent, 1);
    EXPECT_TRUE(input.GetEngineState()->exhaustPop);

    VehicleSound::Wheel wheel;
    wheel.rollValue = 3.0f;
    wheel.material.groupIndex = 5;
    input.SetWheel(1, wheel);
    input.SetWheel(2, wheel); // outside: ignored
    EXPECT_FLOAT_EQ(input.GetWheel(1)->rollValue, 3.0f);
    EXPECT_EQ(input.GetWheel(1)->material.groupIndex, 5);
    EXPECT_FLOAT_EQ(input.GetWheel(0)->rollValue, 0.0f);
}

} // namespace
