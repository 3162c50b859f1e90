// The damage model's body zones: each zone's box and its routes to the scratch channels,
// and the damage each zone took in the current step. The table owns both arrays; the
// damage bookkeeping reads and writes through it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

class DamageZoneTable {
public:
    // In the frame of the vehicle's bounding box.
    struct ZoneBox {
        float Min[3] = {0, 0, 0};
        float Max[3] = {0, 0, 0};
    };
    struct ZoneData {
        ZoneBox Box;
        ZUN::CGrowableArray<uint32_t> ScratchEffects; // "ScratchEffectN."
        ZUN::CGrowableArray<float> ScratchWeights;
        // Forgets the box and the routes, freeing the routes' storage.
        void Clear();
        ZUN_METADATA_DECLARE(ZoneData);
    };

    DamageZoneTable() = default;
    DamageZoneTable(const DamageZoneTable&) = default;
    DamageZoneTable& operator=(const DamageZoneTable&) = default;
    // The step's damages go first, then the zones (ReleaseEntries).
    ~DamageZoneTable();

    // `zones` entries, all cleared, each with a damage of 0.
    void Reset(size_t zones);
    // Clears every zone in order, then lets go of the zones and their storage; the step's
    // damages stay.
    void ReleaseEntries();

    size_t Count() const { return Entries.Count(); }

    ZUN::CGrowableArray<ZoneData> Entries;
    // One per zone: what the zone took in the current step.
    ZUN::CGrowableArray<float> Damage;
};
