/*
 * Registers the light for dynamic objects as nested records: LightSources holds one
 * LightSourceForDynamic, which in turn holds three ambient probes of the same layout.
 */
#include "libs/renderlib/settings/LightSources.h"

namespace RenderLib {

ZUN_METADATA_DEFINE(AmbientLightProbe, "AmbientLightProbe")
{
    // The scales start at one and the biases at zero, so a value left unset keeps that neutral
    // default.
    c.Member("m_SHLightsIntensityScaleRGB", &AmbientLightProbe::m_SHLightsIntensityScaleRGB);
    c.Member("m_SHLightProbesIntensityScaleRGB", &AmbientLightProbe::m_SHLightProbesIntensityScaleRGB);
    c.Member("PositiveY", &AmbientLightProbe::PositiveY);
    c.Member("NegativeY", &AmbientLightProbe::NegativeY);
    c.Member("Sides", &AmbientLightProbe::Sides);
    c.Member("PositiveYBias", &AmbientLightProbe::PositiveYBias);
    c.Member("NegativeYBias", &AmbientLightProbe::NegativeYBias);
    c.Member("SideBias", &AmbientLightProbe::SideBias);
}

ZUN_METADATA_DEFINE(LightSourceForDynamic, "LightSourceForDynamic")
{
    c.NoInstancer();
    c.Member("ForceAmbientProbe", &LightSourceForDynamic::ForceAmbientProbe);
    // This and the two multipliers share the AmbientLightProbe registration, so a key added there
    // appears in all three.
    c.Member("ForcedProbes", &LightSourceForDynamic::ForcedProbes);
    c.Member("AmbientProbeMultiplier", &LightSourceForDynamic::AmbientProbeMultiplier);
    c.Member("AmbientProbeMultiplier2", &LightSourceForDynamic::AmbientProbeMultiplier2);
    c.Member("AmbientColor", &LightSourceForDynamic::AmbientColor);
    c.Member("DiffuseColor", &LightSourceForDynamic::DiffuseColor);
    c.Member("DiffuseContrast", &LightSourceForDynamic::DiffuseContrast);
}

// The registered name is LightSource, without the final s of the class.
ZUN_METADATA_DEFINE(LightSources, "LightSource")
{
    c.NoInstancer();
    c.Member("Dynamic", &LightSources::Dynamic);
}

} // namespace RenderLib
