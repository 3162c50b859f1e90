/*
 * Loads a tuning object through its metadata, owns the current one in s_rumble and publishes that
 * pointer in the global registry. Get falls back to a static default object while nothing is
 * loaded, and Load swaps the object only after the new one has been read.
 */
#include "libs/gamelib/RumbleProperties.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

ZUN_METADATA_DEFINE(RumbleProperties, "RumbleProperties")
{
    c.Member("terrainVibrationExponent", &RumbleProperties::terrainVibrationExponent);
    c.Member("terrainVibrationIntensity", &RumbleProperties::terrainVibrationIntensity);
    c.Member("terrainVibrationIncreaseDamping", &RumbleProperties::terrainVibrationIncreaseDamping);
    c.Member("terrainVibrationDecreaseDamping", &RumbleProperties::terrainVibrationDecreaseDamping);
    c.Member("gearChangeDuration", &RumbleProperties::gearChangeDuration);
    c.Member("gearChangeIntensity", &RumbleProperties::gearChangeIntensity);
}

namespace {
RumbleProperties* s_rumble = nullptr;

void UnpublishRumble()
{
    if (!s_rumble) return;
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    const ZUN::RegistryBinding* b = registry->Find(RumbleProperties::kRegistryName);
    // The name is withdrawn only while it still points at this object, so a binding that something
    // else has put there stays.
    if (b && b->pObject == s_rumble) registry->Unregister(RumbleProperties::kRegistryName);
}
} // namespace

const RumbleProperties& RumbleProperties::Get()
{
    static const RumbleProperties defaults;
    return s_rumble ? *s_rumble : defaults;
}

bool RumbleProperties::Load(const char* file)
{
    auto* loaded = static_cast<RumbleProperties*>(XmlMetadataSerializer().LoadObject(file, GetMetaClass()));
    if (!loaded) return false;
    Reset();
    s_rumble = loaded;
    GetGlobalMetadataRegistry()->InsertObject(kRegistryName, s_rumble);
    return true;
}

void RumbleProperties::Reset()
{
    // The registry entry goes first, since it holds a plain pointer to the object deleted next.
    UnpublishRumble();
    if (s_rumble) MemDeleteObject(s_rumble);
    s_rumble = nullptr;
}
