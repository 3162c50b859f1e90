// The damage model's data: body zones, scratch effects, collision thresholds and
// multipliers, speed ranges and the wreck settings. Read from "data\DamageComponentSettings.xml".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

class CXR_XmlElement;

struct WreckControllerSettings {
    // Health lost per km/h of speed change.
    float DamageAmount = 0.0f;
    // Least damage of a single hit that can wreck.
    float DamageThreshold = 0.0f;
    ZUN_METADATA_DECLARE(WreckControllerSettings);
};

class DamageComponentSettings {
public:
    struct Zone {
        ZUN::CObjectId ID;
        // Corners as fractions of the vehicle's bounding box on each axis.
        float Min[3] = {0, 0, 0};
        float Max[3] = {0, 0, 0};
        // Share of scratches the zone resists.
        float Resistance = 0.0f;
        bool DrawDebugInfo = false;
        ZUN_METADATA_DECLARE(Zone);
    };
    struct DamageZones {
        ZUN::CGrowableArray<DamageComponentSettings::Zone> Zones; // "Zone"
        ZUN_METADATA_DECLARE(DamageZones);
    };
    // A graphic damage channel fed by the scratches of some zones.
    struct GraphicsEffect {
        ZUN::CObjectId ID;
        ZUN::CGrowableArray<ZUN::CObjectId> AffectedBy;
        // By position in AffectedBy; a zone without a weight weighs 1.
        ZUN::CGrowableArray<float> Weights;
        ZUN_METADATA_DECLARE(GraphicsEffect);
    };
    struct Range {
        int32_t MaxDeltaSpeed = 0; // km/h
        float DamageMultiplier = 0.0f;
        ZUN_METADATA_DECLARE(Range);
    };
    static constexpr size_t kRangeCount = 6;
    struct SpeedRange {
        DamageComponentSettings::Range Ranges[kRangeCount]; // "Range"
        ZUN_METADATA_DECLARE(SpeedRange);
    };

    // The multiplier of the first of the first five ranges whose top is above the speed
    // change (m/s, compared in km/h); the last range's otherwise.
    float GetSpeedRangeMultiplier(float speedChange) const;
    // The weight of a zone in a scratch effect; 0 when the effect does not list the zone.
    float GetZoneWeight(size_t effect, size_t zone) const;
    // The index of the first zone with the id; the zone count when none.
    size_t FindZone(const ZUN::CObjectId& id) const;
    size_t GetZoneCount() const { return Zones.Zones.Count(); }
    // The members without a default that the settings element leaves out (neither an
    // attribute nor a child of that name), nested ones as "Record.Member"; each then stays 0.
    static std::vector<std::string> FindMissingMembers(const CXR_XmlElement* root);

    // Members without a value in the file start at 0 (so a missing one is seen, not random).
    DamageComponentSettings::DamageZones Zones; // "DamageZones"
    ZUN::CGrowableArray<GraphicsEffect> ScratchEffect;
    float ScratchMultiplier = 0.0f;
    float VehicleImpulseMultiplier = 0.0f;
    SpeedRange SpeedRanges;
    float ScratchMaxValue = 100.0f;
    float DamageMaxValue = 100.0f;
    float MinImpulseThreshold = 0.0f;
    float MinRelSpeedThreshold = 0.0f;
    bool ForceUpdate = false;
    ::WreckControllerSettings Wreck; // "WreckControllerSettings"

    ZUN_METADATA_DECLARE(DamageComponentSettings);
};
