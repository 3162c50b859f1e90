// The damage component's per-zone and per-scratch bookkeeping: the damage each body zone
// took in the current step, the zone boxes that locate collisions, and the level of each
// scratch channel the vehicle graphics read, with the routes from zones to scratches.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/components/DamageComponentSettings.h"
#include "game/components/DamageZoneTable.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

class DamageDataManagement {
public:
    using ZoneBox = DamageZoneTable::ZoneBox;
    using ZoneData = DamageZoneTable::ZoneData;
    struct GraphicsData {
        float Level = 0.0f; // "Level(0-100)": 0 to the settings' "ScratchMaxValue"
        ZUN_METADATA_DECLARE(GraphicsData);
    };

    // One zone per settings zone, one scratch level per scratch effect, and the routes
    // from every zone to the scratch effects that list it with a positive weight.
    void Build(const DamageComponentSettings& settings);
    void AddZoneDamage(size_t zone, float amount);
    // Each scratch effect the zone feeds moves by its weight × amount, kept within
    // [0, upperBound].
    void AddScratch(size_t zone, float amount, float upperBound);
    bool IsInZone(size_t zone, const float point[3]) const;
    // 0 for an index past the zones.
    float GetZoneDamage(size_t zone) const { return zone < ZoneTable.Damage.Count() ? ZoneTable.Damage[zone] : 0.0f; }
    void ClearZoneDamage();
    void SetZoneBox(size_t zone, const ZoneBox& box)
    {
        if (zone < ZoneTable.Count()) ZoneTable.Entries[zone].Box = box;
    }
    size_t GetZoneCount() const { return ZoneTable.Count(); }
    size_t GetScratchCount() const { return ScratchEffects.Count(); }
    float GetScratchLevel(size_t i) const { return i < ScratchEffects.Count() ? ScratchEffects[i].Level : 0.0f; }
    void SetScratchLevel(size_t i, float level)
    {
        if (i < ScratchEffects.Count()) ScratchEffects[i].Level = level;
    }

    // The zones and their step damages; reflected as "Zones" (the zone entries).
    DamageZoneTable ZoneTable;
    ZUN::CGrowableArray<GraphicsData> ScratchEffects;

    ZUN_METADATA_DECLARE(DamageDataManagement);
};

// What the damage component tells the vehicle graphics, the HUD, the game flow, the
// co-driver and the collision sounds.
class DamageObserver {
public:
    virtual ~DamageObserver() = default;
    virtual void OnGlassChanged(const int& glass) = 0;
    virtual void OnLightChanged(const int& light) = 0;
    virtual void OnCollisionDamage() = 0;
    virtual void OnScratch() = 0;
    // The levels were replaced wholesale (set-up, reset, restore, state read).
    virtual void OnDamagesReset() = 0;
    virtual void OnWrecked() = 0;
};
