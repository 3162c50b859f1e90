/*
 * Checks the table that holds each zone's box and scratch routes next to the damage gathered per
 * zone. Reset sizes both arrays together, while ReleaseEntries drops only the zones, so afterwards
 * the damage can be longer than the zone count.
 */
#include <gtest/gtest.h>

#include "game/components/DamageDataManagement.h"
#include "game/components/DamageZoneTable.h"

TEST(DamageZoneTable, ReleasingTheEntriesClearsEachZoneAndFreesTheirStorageButKeepsTheStepDamages)
{
    DamageZoneTable table;
    table.Reset(3);
    for (size_t i = 0; i < 3; ++i) {
        table.Entries[i].Box.Max[0] = 1.0f;
        table.Entries[i].ScratchEffects.PushBack(uint32_t(i));
        table.Entries[i].ScratchWeights.PushBack(0.5f);
        table.Damage[i] = float(i + 1);
    }
    // A reference into the entry array, usable only until ReleaseEntries frees that storage.
    DamageZoneTable::ZoneData& kept = table.Entries[1];
    kept.Clear();
    EXPECT_EQ(kept.ScratchEffects.Capacity(), 0u) << "a cleared zone frees its routes";
    EXPECT_EQ(kept.Box.Max[0], 0.0f);

    table.ReleaseEntries();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.Entries.Capacity(), 0u) << "the zone storage goes with the zones";
    // The damage values survive the release, so they can still be read by index when Count is
    // already 0.
    ASSERT_EQ(table.Damage.Count(), 3u);
    EXPECT_EQ(table.Damage[2], 3.0f);

    table.ReleaseEntries();
    EXPECT_EQ(table.Count(), 0u) << "releasing twice is harmless";
}

TEST(DamageZoneTable, ResetGivesFreshZonesWithNoDamage)
{
    DamageZoneTable table;
    table.Reset(2);
    table.Entries[0].ScratchEffects.PushBack(4);
    table.Damage[0] = 7.0f;
    // Growing from 2 to 4 keeps nothing: the old route and the damage of 7 are gone from zone 0.
    table.Reset(4);
    ASSERT_EQ(table.Count(), 4u);
    ASSERT_EQ(table.Damage.Count(), 4u);
    EXPECT_EQ(table.Entries[0].ScratchEffects.Count(), 0u);
    EXPECT_EQ(table.Damage[0], 0.0f);
}

TEST(DamageZoneTable, TheDamageBookkeepingWorksThroughTheTable)
{
    DamageComponentSettings s;
    DamageComponentSettings::Zone front;
    front.ID = ZUN::CObjectId("Front");
    s.Zones.Zones.PushBack(front);
    DamageDataManagement d;
    d.Build(s);
    ASSERT_EQ(d.ZoneTable.Count(), 1u);
    d.AddZoneDamage(0, 20.0f);
    EXPECT_FLOAT_EQ(d.ZoneTable.Damage[0], 1.0f);
    EXPECT_FLOAT_EQ(d.GetZoneDamage(0), 1.0f);

    // The zone entries are what the data reflects as its "Zones".
    const ZUN::Metadata::Property* zones = DamageDataManagement::GetMetaClass()->FindProperty("Zones");
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->GetElementCount(&d), 1u);
    // Same address, so the reflected property reaches the live entry and not a copy.
    EXPECT_EQ(zones->GetElementAddress(&d, 0), static_cast<void*>(&d.ZoneTable.Entries[0]));
}
