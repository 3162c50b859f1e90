/*
 * Turns the settings' per-effect zone weights into per-zone lists of scratch channels, then uses
 * them to spread a hit on one zone over the channels it feeds. Zone damage adds up from call to
 * call until ClearZoneDamage zeroes it, while scratch levels persist. Zone indices past the table
 * are ignored.
 */
#include "game/components/DamageDataManagement.h"

#include <algorithm>

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(DamageDataManagement::GraphicsData, "GraphicsData")
{
    c.Member("Level(0-100)", &DamageDataManagement::GraphicsData::Level);
}

ZUN_METADATA_DEFINE(DamageDataManagement, "DamageDataManagement")
{
    c.Member("ScratchEffects", &DamageDataManagement::ScratchEffects);
    c.NestedMember("Zones", &DamageDataManagement::ZoneTable, &DamageZoneTable::Entries);
}

void DamageDataManagement::Build(const DamageComponentSettings& settings)
{
    const size_t zones = settings.GetZoneCount();
    const size_t effects = settings.ScratchEffect.Count();
    ZoneTable.Reset(zones);
    ScratchEffects.Resize(effects);
    for (size_t i = 0; i < zones; ++i) {
        ZoneData& z = ZoneTable.Entries[i];
        for (size_t j = 0; j < effects; ++j) {
            // The settings take the effect first and the zone second, the reverse of the loop
            // order here.
            const float w = settings.GetZoneWeight(j, i);
            if (w > 0.0f) {
                // The two lists run in parallel: entry k of one belongs to entry k of the other,
                // so both must be pushed together.
                z.ScratchEffects.PushBack(uint32_t(j));
                z.ScratchWeights.PushBack(w);
            }
        }
    }
}

void DamageDataManagement::AddZoneDamage(size_t zone, float amount)
{
    if (zone < ZoneTable.Damage.Count()) ZoneTable.Damage[zone] += amount * 0.05f;
}

void DamageDataManagement::AddScratch(size_t zone, float amount, float upperBound)
{
    if (zone >= ZoneTable.Count()) return;
    const ZoneData& z = ZoneTable.Entries[zone];
    for (size_t k = 0; k < z.ScratchEffects.Count() && k < z.ScratchWeights.Count(); ++k) {
        const uint32_t j = z.ScratchEffects[k];
        if (j >= ScratchEffects.Count()) continue;
        // A negative amount lowers the level, down to 0 at the least. With level 90, weight 0.5,
        // amount 40 and an upper bound of 100, the sum of 110 is stored as 100.
        float level = ScratchEffects[j].Level + z.ScratchWeights[k] * amount;
        level = level < 0.0f ? 0.0f : std::min(level, upperBound);
        ScratchEffects[j].Level = level;
    }
}

bool DamageDataManagement::IsInZone(size_t zone, const float p[3]) const
{
    if (zone >= ZoneTable.Count()) return false;
    const ZoneBox& b = ZoneTable.Entries[zone].Box;
    // Points on a face count as inside, so a point on a shared face lies in both zones.
    for (int a = 0; a < 3; ++a)
        if (p[a] < b.Min[a] || p[a] > b.Max[a]) return false;
    return true;
}

void DamageDataManagement::ClearZoneDamage()
{
    for (size_t i = 0; i < ZoneTable.Damage.Count(); ++i) ZoneTable.Damage[i] = 0.0f;
}
