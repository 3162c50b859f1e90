/*
 * Keeps one loaded tuning object for the whole program, read from XML through the class's metadata
 * and published in the global metadata registry. Get hands out that object, or built-in defaults
 * while none is loaded. Load swaps it only after a successful read, and Reset withdraws it from
 * the registry before freeing it, so the registry is not left naming a freed object.
 */
#include "libs/gamelib/ForceFeedbackProperties.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

ZUN_METADATA_DEFINE(ForceFeedbackProperties, "ForceFeedbackProperties")
{
    using P = ForceFeedbackProperties;
    c.Member("wheelsGripForcePercentage", &P::wheelsGripForcePercentage);
    c.Member("terrainVibrationForcePercentage", &P::terrainVibrationForcePercentage);
    c.Member("wheelGripFromRealPhysicsPercentage", &P::wheelGripFromRealPhysicsPercentage);
    c.Member("terrainVibrationExponent", &P::terrainVibrationExponent);
    c.Member("terrainVibrationIntensity", &P::terrainVibrationIntensity);
    c.Member("terrainVibrationDamping", &P::terrainVibrationDamping);
    c.Member("wheelAligningTorqueCoefficients", &P::wheelAligningTorqueCoefficients);
    c.Member("aligningTorqueLimit", &P::aligningTorqueLimit);
    c.Member("aligningTorqueExponential", &P::aligningTorqueExponential);
    c.Member("collisionFeedbackEventDuration", &P::collisionFeedbackEventDuration);
    c.Member("maxSpeedForDamping", &P::maxSpeedForDamping);
    c.Member("minSpeedForDamping", &P::minSpeedForDamping);
    c.Member("maxSpeedForDampingReverse", &P::maxSpeedForDampingReverse);
}

namespace {
ForceFeedbackProperties* s_forceFeedback = nullptr;
} // namespace

// The reference is good only until the next Load or Reset frees the loaded object, so fetch it
// again rather than keep it.
const ForceFeedbackProperties& ForceFeedbackProperties::Get()
{
    static const ForceFeedbackProperties defaults;
    return s_forceFeedback ? *s_forceFeedback : defaults;
}

bool ForceFeedbackProperties::Load(const char* file)
{
    auto* loaded = static_cast<ForceFeedbackProperties*>(XmlMetadataSerializer().LoadObject(file, GetMetaClass()));
    if (!loaded) return false;
    // The old object goes only once the new one exists, so a failed read leaves the earlier tuning
    // in force.
    Reset();
    s_forceFeedback = loaded;
    GetGlobalMetadataRegistry()->InsertObject(kRegistryName, s_forceFeedback);
    return true;
}

void ForceFeedbackProperties::Reset()
{
    if (s_forceFeedback) {
        ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
        const ZUN::RegistryBinding* b = registry->Find(kRegistryName);
        // Another object may hold the name by now; its binding is then left in place.
        if (b && b->pObject == s_forceFeedback) registry->Unregister(kRegistryName);
        MemDeleteObject(s_forceFeedback);
    }
    s_forceFeedback = nullptr;
}
