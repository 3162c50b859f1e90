/*
 * Binds the sky record's four fields to metadata names and ties its registration to its lifetime:
 * the constructor registers the record's own address, so an edit through the registry lands in the
 * live fields.
 */
#include "libs/renderlib/sections/SkyGradientParams.h"

#include "libs/genericlib/MetadataRegistryContext.h"

namespace RenderLib {

ZUN_METADATA_DEFINE(SSkyGradientParams, "SkyGradientParams")
{
    c.Member("SkyTurbidity", &SSkyGradientParams::SkyTurbidity);
    c.Member("SunDirection", &SSkyGradientParams::SunDirection);
    c.Member("Exposure", &SSkyGradientParams::Exposure);
    c.Member("Desaturation", &SSkyGradientParams::Desaturation);
}

SSkyGradientParams::SSkyGradientParams() { GetGlobalMetadataRegistry()->InsertObject(kRegistryName, this, 0); }

SSkyGradientParams::~SSkyGradientParams() { GetGlobalMetadataRegistry()->Unregister(kRegistryName); }

} // namespace RenderLib
