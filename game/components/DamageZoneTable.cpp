/*
 * Empties, resizes and releases the damage model's zones and the damage array that runs parallel
 * to them by index.
 */
#include "game/components/DamageZoneTable.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(DamageZoneTable::ZoneData, "ZoneData")
{
    c.Member("ScratchEffectN.", &DamageZoneTable::ZoneData::ScratchEffects);
    c.Member("ScratchWeights", &DamageZoneTable::ZoneData::ScratchWeights);
}

void DamageZoneTable::ZoneData::Clear()
{
    Box = ZoneBox();
    ScratchEffects.Destroy();
    ScratchWeights.Destroy();
}

DamageZoneTable::~DamageZoneTable()
{
    Damage.Destroy();
    ReleaseEntries();
}

void DamageZoneTable::Reset(size_t zones)
{
    // A zone that outlasts the resize could otherwise keep its old box and routes.
    for (size_t i = 0; i < Entries.Count(); ++i) Entries[i].Clear();
    Entries.Resize(zones);
    Damage.Clear();
    Damage.Resize(zones);
}

void DamageZoneTable::ReleaseEntries()
{
    for (size_t i = 0; i < Entries.Count(); ++i) Entries[i].Clear();
    Entries.Destroy();
}
