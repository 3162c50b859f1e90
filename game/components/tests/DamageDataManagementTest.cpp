/*
 * Checks that Build turns each scratch effect's list of zones into per-zone lists of effects, and
 * that scratch and zone damage are then added through zone indices. Each test builds a fresh
 * object from the same two-zone settings before adding anything.
 */
#include <gtest/gtest.h>

#include "game/components/DamageDataManagement.h"

namespace {

// Front becomes zone 0 and Rear zone 1, by push order. AffectedBy and Weights run in parallel, so
// ScratchB takes Rear at −1 and Front at 2.
DamageComponentSettings TwoEffects()
{
    DamageComponentSettings s;
    DamageComponentSettings::Zone front;
    front.ID = ZUN::CObjectId("Front");
    DamageComponentSettings::Zone rear;
    rear.ID = ZUN::CObjectId("Rear");
    s.Zones.Zones.PushBack(front);
    s.Zones.Zones.PushBack(rear);
    DamageComponentSettings::GraphicsEffect a;
    a.ID = ZUN::CObjectId("ScratchA");
    a.AffectedBy.PushBack(ZUN::CObjectId("Front"));
    a.Weights.PushBack(0.5f);
    DamageComponentSettings::GraphicsEffect b;
    b.ID = ZUN::CObjectId("ScratchB");
    b.AffectedBy.PushBack(ZUN::CObjectId("Rear"));
    b.AffectedBy.PushBack(ZUN::CObjectId("Front"));
    b.Weights.PushBack(-1.0f);
    b.Weights.PushBack(2.0f);
    s.ScratchEffect.PushBack(a);
    s.ScratchEffect.PushBack(b);
    return s;
}

} // namespace

TEST(DamageDataManagement, BuildRoutesZonesToTheirScratchEffects)
{
    const DamageComponentSettings s = TwoEffects();
    DamageDataManagement d;
    d.Build(s);
    ASSERT_EQ(d.GetZoneCount(), 2u);
    ASSERT_EQ(d.GetScratchCount(), 2u);
    // Front feeds ScratchA at 0.5 and then ScratchB at 2; the routes follow effect order, even
    // though ScratchB names Front second.
    ASSERT_EQ(d.ZoneTable.Entries[0].ScratchEffects.Count(), 2u);
    EXPECT_EQ(d.ZoneTable.Entries[0].ScratchEffects[1], 1u);
    EXPECT_FLOAT_EQ(d.ZoneTable.Entries[0].ScratchWeights[0], 0.5f);
    EXPECT_FLOAT_EQ(d.ZoneTable.Entries[0].ScratchWeights[1], 2.0f);
    EXPECT_EQ(d.ZoneTable.Entries[1].ScratchEffects.Count(), 0u) << "a negative weight routes nothing";
}

TEST(DamageDataManagement, ScratchesFollowTheWeightsWithinTheBound)
{
    const DamageComponentSettings s = TwoEffects();
    DamageDataManagement d;
    d.Build(s);
    d.AddScratch(0, 10.0f, 100.0f);
    EXPECT_FLOAT_EQ(d.GetScratchLevel(0), 5.0f);
    EXPECT_FLOAT_EQ(d.GetScratchLevel(1), 20.0f);
    // Adds 45 × 0.5 = 22.5 to the first level and 45 × 2 = 90 to the second, which would reach 110
    // without the bound of 100.
    d.AddScratch(0, 45.0f, 100.0f);
    EXPECT_FLOAT_EQ(d.GetScratchLevel(0), 27.5f);
    EXPECT_FLOAT_EQ(d.GetScratchLevel(1), 100.0f) << "capped";
    d.AddScratch(0, -1000.0f, 100.0f);
    EXPECT_FLOAT_EQ(d.GetScratchLevel(0), 0.0f) << "never below 0";
    // Rear has no routes and zone 7 does not exist, so neither call changes a level.
    d.AddScratch(1, 50.0f, 100.0f);
    d.AddScratch(7, 50.0f, 100.0f);
    EXPECT_FLOAT_EQ(d.GetScratchLevel(1), 0.0f);
}

TEST(DamageDataManagement, ZoneDamageAndBoxes)
{
    const DamageComponentSettings s = TwoEffects();
    DamageDataManagement d;
    d.Build(s);
    // A zone gathers a twentieth of the amount: 100 gives 5. Zone 9 is out of range, so adding is
    // ignored and reading gives 0.
    d.AddZoneDamage(1, 100.0f);
    d.AddZoneDamage(9, 100.0f);
    EXPECT_FLOAT_EQ(d.GetZoneDamage(1), 5.0f);
    EXPECT_FLOAT_EQ(d.GetZoneDamage(9), 0.0f);
    d.ClearZoneDamage();
    EXPECT_FLOAT_EQ(d.GetZoneDamage(1), 0.0f);
    DamageDataManagement::ZoneBox box;
    box.Max[0] = box.Max[1] = box.Max[2] = 1.0f;
    d.SetZoneBox(0, box);
    // The second coordinate equals Max and still counts as inside.
    const float inside[3] = {0.5f, 1.0f, 0.0f};
    const float outside[3] = {0.5f, 1.01f, 0.0f};
    EXPECT_TRUE(d.IsInZone(0, inside));
    EXPECT_FALSE(d.IsInZone(0, outside));
    EXPECT_FALSE(d.IsInZone(5, inside));
}
