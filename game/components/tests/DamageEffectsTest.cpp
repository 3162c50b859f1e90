/*
 * Checks how a part's damage level turns into changes on a vehicle, using a fake car and a fake
 * set of breakable lights and glass that keep what they are given. Gradual effects move a shared
 * value only by the difference from what they applied before, so repeated rises and several parts
 * can act on the same value. Threshold effects act or stay silent depending on their intensity.
 * Taking an effect back is done in two steps, Restore and then ResetApplied.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/components/DamageEffects.h"
#include "game/components/DamageablePart.h"
#include "libs/network/base/BitStream.h"

namespace {

// Plain storage behind the target interface, with public fields so that a test can set an input or
// read a result directly. Setters do not clamp, so any bound seen in a test is kept by the effect
// itself. Values that belong to no single wheel are read at wheel 0.
class Car : public DamageEffectTarget {
public:
    float GetFactor(Factor f, int wheel) const override { return factors[f][wheel]; }
    void SetFactor(Factor f, int wheel, float v) override { factors[f][wheel] = v; }
    bool HasTurbo() const override { return turbo; }
    float GetGearEngage() const override { return engage; }
    void SetGearEngage(float v) override { engage = v; }
    float GetSteeringOffset() const override { return offset; }
    void SetSteeringOffset(float v) override { offset = v; }
    float GetMaxSteeringOffset() const override { return 0.1f; }
    float GetSteeringInput() const override { return input; }
    float RandomUnitFloat() override { return random; }
    int GetGearCount() const override { return gears; }
    int GetTransmissionGearCount() const override { return gears; }
    void SetTopGearLimit(int g) override { limit = g; }

    float factors[5][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    bool turbo = true;
    float engage = 0, offset = 0, input = 0, random = 0;
    int gears = 7, limit = 0;
};

// Indices start at −1, which no test passes, so −1 still there afterwards means that the effect
// never called.
class Breaks : public DamageBreakTarget {
public:
    void BreakLight(int i, bool changed) override
    {
        light = i;
        lightChanged = changed;
    }
    void BreakGlass(int i, float level, bool changed) override
    {
        glass = i;
        glassLevel = level;
        glassChanged = changed;
    }
    int light = -1, glass = -1;
    float glassLevel = 0;
    bool lightChanged = false, glassChanged = false;
};

} // namespace

TEST(DamageEffects, EnginePowerInTwoRisesEqualsOneAndRestores)
{
    Car car;
    DamageEffectFactor e(&car, DamageEffectTarget::kEnginePower, 0, 0.3f);
    e.Apply(0.5f, false);
    EXPECT_NEAR(car.factors[0][0], 0.85f, 1e-6f);
    // Only the difference is taken: 0.3 × 0.5 = 0.15 is already off, so the rise to 1 removes
    // another 0.15 and not 0.3.
    e.Apply(1.0f, false);
    EXPECT_NEAR(car.factors[0][0], 0.7f, 1e-6f);
    e.Restore();
    // Clears the remembered share after Restore has given it back. If it stayed at 0.3, the next
    // Apply(1) would find nothing left to take and the factor would stay at 1.
    e.ResetApplied();
    EXPECT_FLOAT_EQ(car.factors[0][0], 1.0f);
    e.Apply(1.0f, true);
    EXPECT_NEAR(car.factors[0][0], 0.7f, 1e-6f);
}

// The engine, the radiator and overheating all take engine power. A rally's carry-over sets
// each part's level and a repair sets one back to 0: each part takes back only its own
// share, so the factor always carries the sum of amount × level over the parts.
TEST(DamageEffects, PartsSharingAFactorKeepTheSumOfTheirLossesThroughACarryOverAndARepair)
{
    Car car;
    struct Part {
        const char* key;
        float amount;
    };
    const Part kinds[] = {{"Engine", 0.3f}, {"Radiator", 0.2f}, {"Overheat", 0.1f}};
    std::vector<std::unique_ptr<DamageablePart>> parts;
    for (const Part& k : kinds) {
        parts.push_back(std::make_unique<DamageablePart>(nullptr, k.key, "Engine"));
        parts.back()->AddEffect(std::make_unique<DamageEffectFactor>(&car, DamageEffectTarget::kEnginePower, 0, k.amount));
    }
    float& power = car.factors[DamageEffectTarget::kEnginePower][0];
    // Works the factor out afresh from the current levels, as a second check beside the fixed
    // numbers in the table.
    const auto expected = [&] {
        float loss = 0.0f;
        for (size_t i = 0; i < parts.size(); ++i) loss += kinds[i].amount * parts[i]->GetLevel();
        return 1.0f - loss;
    };
    struct Step {
        const char* what;
        size_t part;
        float level;
        float power;
    };
    // The steps build on each other, so their order matters. After the first three, 0.3 + 0.2 ×
    // 0.5 + 0.1 = 0.5 is lost; the engine going from 1 to 0.5 later gives back 0.15, which takes
    // power from 0.6 to 0.75.
    const Step steps[] = {
        {"the engine carried over at level 1", 0, 1.0f, 0.7f},
        {"the radiator carried over at half", 1, 0.5f, 0.6f},
        {"overheating carried over at level 1", 2, 1.0f, 0.5f},
        {"the radiator repaired", 1, 0.0f, 0.6f},
        {"the engine carried over again at half", 0, 0.5f, 0.75f},
        {"overheating repaired", 2, 0.0f, 0.85f},
        {"the engine repaired", 0, 0.0f, 1.0f},
    };
    for (const Step& st : steps) {
        parts[st.part]->SetLevel(st.level);
        EXPECT_NEAR(power, st.power, 1e-5f) << st.what;
        EXPECT_NEAR(power, expected(), 1e-5f) << st.what;
    }
    // Damage gathered in the race on top of a carried-over level adds to the others' share.
    parts[1]->SetLevel(0.5f);
    // Radiator at half and engine at full leave 1 − 0.1 − 0.3 = 0.6; resetting the radiator
    // returns its 0.1.
    parts[0]->SetLevel(1.0f);
    parts[1]->Reset(true);
    EXPECT_NEAR(power, 0.7f, 1e-5f) << "a part reset gives back its own share only";
}

TEST(DamageEffects, FactorsStayWithinZeroAndOne)
{
    Car car;
    // An amount of 1.5 would lead to −0.5, and the negative amount further down to 1.5; both stop
    // at the ends of the range. Only wheel 3 is touched.
    DamageEffectFactor e(&car, DamageEffectTarget::kSpringStiffness, 3, 1.5f);
    e.Apply(1.0f, false);
    EXPECT_FLOAT_EQ(car.factors[DamageEffectTarget::kSpringStiffness][3], 0.0f);
    EXPECT_FLOAT_EQ(car.factors[DamageEffectTarget::kSpringStiffness][0], 1.0f);
    DamageEffectFactor up(&car, DamageEffectTarget::kBrakePower, 0, -0.5f);
    up.Apply(1.0f, false);
    EXPECT_FLOAT_EQ(car.factors[DamageEffectTarget::kBrakePower][0], 1.0f);
}

TEST(DamageEffects, TurboOnlyWithATurbo)
{
    Car car;
    car.turbo = false;
    DamageEffectFactor e(&car, DamageEffectTarget::kTurboEfficiency, 0, 0.5f);
    e.Apply(1.0f, false);
    EXPECT_FLOAT_EQ(car.factors[DamageEffectTarget::kTurboEfficiency][0], 1.0f);
}

TEST(DamageEffects, IntensityHalvesAndThresholdKindsActFromHalf)
{
    Car car;
    DamageEffectFactor e(&car, DamageEffectTarget::kEnginePower, 0, 0.4f);
    // Intensity scales the amount of a gradual effect: 0.4 × 0.5 = 0.2 is lost at full level.
    e.SetIntensity(0.5f);
    e.Apply(1.0f, false);
    EXPECT_NEAR(car.factors[0][0], 0.8f, 1e-6f);

    Breaks breaks;
    DamageEffectBreakLight light(&breaks, 2);
    light.SetTunable(true);
    // For a light the intensity is a switch: just under 0.5 nothing is asked, from 0.5 on the
    // light breaks.
    light.SetIntensity(0.49f);
    light.Apply(1.0f, false);
    EXPECT_EQ(breaks.light, -1);
    light.SetIntensity(0.5f);
    light.Apply(1.0f, false);
    EXPECT_EQ(breaks.light, 2);
    EXPECT_TRUE(breaks.lightChanged);

    DamageEffectBreakGlass glass(&breaks, 4);
    glass.SetTunable(true);
    glass.SetIntensity(0.5f);
    // Glass has the switch and also passes on a scaled level, 0.8 × 0.5 = 0.4. Because this apply
    // restores saved state, the glass is not reported as changed.
    glass.Apply(0.8f, true);
    EXPECT_EQ(breaks.glass, 4);
    EXPECT_FLOAT_EQ(breaks.glassLevel, 0.4f);
    EXPECT_FALSE(breaks.glassChanged);
}

TEST(DamageEffects, SteeringBendsToTheSteeredSide)
{
    Car car;
    // A negative steering input makes the first bend negative.
    car.input = -0.2f;
    DamageEffectSteeringAngle follow(&car, 0.05f, true);
    follow.Apply(1.0f, false);
    EXPECT_FLOAT_EQ(car.offset, -0.05f);
    follow.Apply(0.4f, false); // d = −0.03, the bend keeps its side
    EXPECT_FLOAT_EQ(car.offset, -0.08f);

    Car straight;
    DamageEffectSteeringAngle plain(&straight, 0.05f, false);
    plain.Apply(1.0f, false);
    EXPECT_FLOAT_EQ(straight.offset, 0.05f) << "without FollowInput the first bend is positive";
    DamageEffectSteeringAngle big(&straight, 5.0f, false);
    big.Apply(1.0f, false);
    EXPECT_FLOAT_EQ(straight.offset, 0.1f) << "clamped to the largest offset";
    // The offset goes back to 0 altogether, so the 0.05 bent in by the other effect is gone as
    // well, unlike the shared factors and the gear engage.
    big.Restore();
    EXPECT_FLOAT_EQ(straight.offset, 0.0f);
}

TEST(DamageEffects, GearsEngageAndUpGearsBlocked)
{
    Car car;
    DamageEffectGearsEngage engage(&car, 0.2f);
    engage.Apply(0.5f, false);
    EXPECT_FLOAT_EQ(car.engage, 0.1f);
    engage.Restore();
    engage.ResetApplied(); // as its part's reset does
    EXPECT_FLOAT_EQ(car.engage, 0.0f);
    // A second gearbox part's engage stays when the first is restored.
    DamageEffectGearsEngage other(&car, 0.4f);
    // Two shares add up, 0.4 × 0.5 + 0.2 × 0.5 = 0.3, and each restore takes off its own.
    other.Apply(0.5f, false);
    engage.Apply(0.5f, false);
    EXPECT_NEAR(car.engage, 0.3f, 1e-6f);
    engage.Restore();
    engage.ResetApplied();
    EXPECT_NEAR(car.engage, 0.2f, 1e-6f);
    other.Restore();
    EXPECT_NEAR(car.engage, 0.0f, 1e-6f);

    DamageEffectUpGearsBlocked blocked(&car);
    car.random = 0.3f; // b = 5: smallest k with 0.3 ≤ k / 5 is 2, g = 3
    blocked.Apply(1.0f, false);
    // The limit is one more than g = 3; a limit of 0 means that no gear is blocked.
    EXPECT_EQ(car.limit, 4);
    blocked.Restore();
    EXPECT_EQ(car.limit, 0);
    blocked.SetIntensity(0.49f);
    blocked.Apply(1.0f, false);
    EXPECT_EQ(car.limit, 0);
}

TEST(DamageEffects, AppliedAmountRidesInTheStateWithinItsBounds)
{
    Car car;
    DamageEffectFactor e(&car, DamageEffectTarget::kEnginePower, 0, 0.3f);
    e.Apply(0.5f, false);
    NET::BitStream out;
    e.WriteState(out);
    // The state is a single float, the applied amount, with no type or length in front of it.
    EXPECT_EQ(out.GetBitLength(), 32u);
    DamageEffectFactor f(&car, DamageEffectTarget::kEnginePower, 0, 0.3f);
    NET::BitStream in(out.GetWriteData(), 4);
    f.ReadState(in);
    EXPECT_EQ(f.Applied, e.Applied);
    // An applied amount of 7 cannot come from an effect of 0.3, so reading cuts it down to 0.3.
    // Otherwise a later restore would give back far more than was taken.
    NET::BitStream big;
    big.WriteFloat(7.0f);
    NET::BitStream bigIn(big.GetWriteData(), 4);
    f.ReadState(bigIn);
    EXPECT_FLOAT_EQ(f.Applied, 0.3f);
}
