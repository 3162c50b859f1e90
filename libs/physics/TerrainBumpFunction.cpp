// The bump generators' base: key, registry name.
#include "libs/physics/TerrainBumpFunction.h"

#include <cstring>

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"

// Stores a generator's key and manages its entry in the global metadata registry. RegisterName
// publishes the object under a name built from the key, and the destructor builds the name again
// to remove it, so the key must not change in between.
ZUN_METADATA_DEFINE(TerrainBumpFunction, "TerrainBump::BumpGenerator")
{
    c.Member("key", &TerrainBumpFunction::key);
}

TerrainBumpFunction::TerrainBumpFunction(const char* k)
{
    // A longer key is cut, and a shorter one leaves the zeros of the member's initializer behind
    // it.
    if (k) std::memcpy(key, k, strnlen(k, sizeof key));
}

TerrainBumpFunction::~TerrainBumpFunction()
{
    // Without the flag, a generator refused a taken name would remove the other holder's entry.
    if (m_bRegistered) GetGlobalMetadataRegistry()->Unregister(GetRegistryName().c_str());
}

ZUN::Metadata::Class* TerrainBumpFunction::GetClass() const { return GetMetaClass(); }

ZUN::TString TerrainBumpFunction::GetRegistryName() const
{
    // A key of 32 characters fills the buffer without a terminator.
    return "Physics.TerrainBumpSettings." + ZUN::TString(key, strnlen(key, sizeof key));
}

bool TerrainBumpFunction::RegisterName()
{
    if (m_bRegistered) return true;
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    const ZUN::TString name = GetRegistryName();
    if (registry->Find(name.c_str())) return false;
    // GetClass is virtual, so the entry carries the concrete generator's class.
    m_bRegistered = registry->Insert(name.c_str(), this, GetClass(), 0) != nullptr;
    return m_bRegistered;
}
