/*
 * Checks two separate pieces of damage arithmetic with hand-worked numbers. A wreck controller
 * keeps its health between hits, so the order of its calls matters, while the collision functions
 * are given everything they use as arguments and are tested one call at a time.
 */
#include <gtest/gtest.h>

#include "game/components/WreckController.h"

TEST(WreckController, HitCountsHealthDownAndWrecksPastTheThreshold)
{
    WreckControllerSettings settings;
    settings.DamageAmount = 0.01f;
    settings.DamageThreshold = 0.2f;
    WreckController wreck;
    wreck.Settings = &settings;
    // The damage is above the 0.2 threshold, yet this is no wreck because 0.1 of the health
    // remains.
    EXPECT_FALSE(wreck.Hit(25.0f)); // 90 km/h: 0.9 of the health
    EXPECT_NEAR(wreck.Health, 0.1f, 1e-5f);
    EXPECT_FALSE(wreck.Hit(1.0f / 0.036f * 0.1f)); // 0.1 of damage: health 0, below the threshold
    // 10 × 0.036 = 0.36 is above 0.2, and it takes the health from about 0 to about -0.36.
    EXPECT_TRUE(wreck.Hit(10.0f));
    EXPECT_LT(wreck.Health, 0.0f) << "not clamped";
    EXPECT_TRUE(wreck.Hit(10.0f)) << "every later hard hit reports a wreck again";
    // Only 0.036 of damage: a soft hit reports nothing even when the health is already negative.
    EXPECT_FALSE(wreck.Hit(1.0f));

    WreckController soft;
    soft.Settings = &settings;
    soft.Multiplier = 0.0f;
    EXPECT_FALSE(soft.Hit(100.0f));
    EXPECT_FLOAT_EQ(soft.Health, 1.0f);
    WreckController none;
    EXPECT_FALSE(none.Hit(100.0f)) << "without settings a hit costs nothing";
}

TEST(CollisionDamage, ContactsExactlyAtBothThresholdsAreIgnored)
{
    DamageComponentSettings settings;
    settings.MinImpulseThreshold = 100.0f;
    settings.MinRelSpeedThreshold = 2.0f;
    const float atSpeed[3] = {0.0f, 2.0f, 0.0f};
    EXPECT_FALSE(CollisionCounts(settings, 100.0f, atSpeed));
    EXPECT_TRUE(CollisionCounts(settings, 100.5f, atSpeed));
    // Either limit is enough when exceeded: the impulse is 0 here and the speed alone counts.
    const float faster[3] = {0.0f, 2.01f, 0.0f};
    EXPECT_TRUE(CollisionCounts(settings, 0.0f, faster));
}

TEST(CollisionDamage, ATangentialHitOnlyScratches)
{
    const float v[3] = {5.0f, 0.0f, 0.0f};
    const float n[3] = {0.0f, 1.0f, 0.0f};
    const CollisionDamageAmounts a = ComputeCollisionDamage(1.0f, 1000.0f, 2000.0f, v, n);
    EXPECT_FLOAT_EQ(a.Normal, 0.0f);
    EXPECT_FLOAT_EQ(a.Tangential, 5.0f);
    EXPECT_FLOAT_EQ(a.Scratch, 5.0f);
}

TEST(CollisionDamage, AHeadOnHitDentsAndScratchesWithItsNormalShare)
{
    const float v[3] = {0.0f, -10.0f, 0.0f};
    const float n[3] = {0.0f, 1.0f, 0.0f};
    const CollisionDamageAmounts a = ComputeCollisionDamage(0.5f, 1000.0f, 4000.0f, v, n);
    // kv = (0, -5, 0), dv = 2, o = -5, |kv| = 5
    EXPECT_FLOAT_EQ(a.Normal, 50.0f);
    EXPECT_FLOAT_EQ(a.Tangential, 0.0f);
    EXPECT_FLOAT_EQ(a.Scratch, 15.0f);

    // 0.09² = 0.0081, so even an impulse of 1e6 makes no dent.
    const float slow[3] = {0.0f, -0.09f, 0.0f};
    EXPECT_FLOAT_EQ(ComputeCollisionDamage(1.0f, 1000.0f, 1e6f, slow, n).Normal, 0.0f) << "|kv|² at most 0.01";
    EXPECT_FLOAT_EQ(ComputeCollisionDamage(1.0f, 0.0f, 1e6f, v, n).Normal, 0.0f) << "no mass, no speed change";
}
