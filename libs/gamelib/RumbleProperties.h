// The pad rumble's tuning ("Data/Physics/Rumble.xml", published as "Physics.Rumble"). The
// defaults hold until a file is read, and stay when it cannot be.
#pragma once
#include "libs/genericlib/Metadata.h"

struct RumbleProperties {
    static constexpr const char* kFile = "Data/Physics/Rumble.xml";
    static constexpr const char* kRegistryName = "Physics.Rumble";

    float terrainVibrationExponent = 1.4f;
    float terrainVibrationIntensity = 6.0f;
    float terrainVibrationIncreaseDamping = 0.5f;
    float terrainVibrationDecreaseDamping = 0.9f;
    float gearChangeDuration = 0.1f; // s
    float gearChangeIntensity = 0.5f;
    ZUN_METADATA_DECLARE(RumbleProperties);

    // The tuning in force: the last file read, or the defaults.
    static const RumbleProperties& Get();
    // Reads the file in place of the tuning in force and publishes it; false (the tuning
    // in force kept) when the file cannot be read.
    static bool Load(const char* file);
    // Back to the defaults, unpublished.
    static void Reset();
};
