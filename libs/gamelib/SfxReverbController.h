// The race's reverb presets: the reverb kind that applies from each distance along the
// track, read from the small XML file the track names under "SfxReverbPreset". One lives in
// the race's vehicle manager, published in the named-object registry as
// "SfxReverbController" while it exists; the local players' cars are handed it.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

class CXR_BaseVehicle;

class SfxReverbController {
public:
    static constexpr int kMaxChildren = 101;
    static constexpr const char* kRegistryName = "SfxReverbController";

    struct ReverbPreset {
        ZUN::CObjectId Type; // the hash of the "type" text
        float Distance = 0.0f;
    };

    SfxReverbController();
    ~SfxReverbController();
    SfxReverbController(const SfxReverbController&) = delete;
    SfxReverbController& operator=(const SfxReverbController&) = delete;

    // Reads the presets of the file's root ("Reverb" children among its first 101 children,
    // in file order) in place of those held. A null or empty path, a missing file or one
    // that does not load changes nothing; false then, or when the file held no preset.
    bool LoadPresets(const char* path);
    bool IsLoaded() const { return m_presetLoaded; }
    const ZUN::CGrowableArray<ReverbPreset>& GetPresets() const { return Presets; }

    // --- The car's zone, once per sound update of a car handed the controller
    // The probe reaches this far ahead of the car along the stage.
    static constexpr float kProbeAhead = 100.0f;
    // Moves the current zone for a car `stageDistance` metres into the stage: up by one
    // zone at most per update, down at once to the last zone starting at or below the probe.
    // With one zone only nothing is worked out. Null without zones, else the preset id of
    // the current zone (the "NONE" id switches the reverb off).
    const ZUN::CObjectId* UpdateZone(float stageDistance);
    // The same for a car from its play component's stage distance; null without a car
    // or without its play component.
    const ZUN::CObjectId* Update(const CXR_BaseVehicle* vehicle);

    bool m_presetLoaded = false;
    float m_currPosOnSpline = 0.0f;
    int32_t m_currentPoint = 0;
    ZUN_METADATA_DECLARE(SfxReverbController);

private:
    ZUN::CGrowableArray<ReverbPreset> Presets;
    bool m_bPublished = false;
};
