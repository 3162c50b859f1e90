// The light that dynamic objects (cars, people) take besides the directional lights: which
// ambient probes they use and how those are scaled, and their own ambient and diffuse
// colours.
#pragma once

#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace RenderLib {

// Scales and biases of the spherical-harmonics ambient, per direction.
struct AmbientLightProbe {
    ZUN::GVector3 m_SHLightsIntensityScaleRGB = ZUN::GVector3::UNIT;
    ZUN::GVector3 m_SHLightProbesIntensityScaleRGB = ZUN::GVector3::UNIT;
    ZUN::GVector3 PositiveY = ZUN::GVector3::UNIT;
    ZUN::GVector3 NegativeY = ZUN::GVector3::UNIT;
    ZUN::GVector3 Sides = ZUN::GVector3::UNIT;
    ZUN::GVector3 PositiveYBias = ZUN::GVector3::ZERO;
    ZUN::GVector3 NegativeYBias = ZUN::GVector3::ZERO;
    ZUN::GVector3 SideBias = ZUN::GVector3::ZERO;
    ZUN_METADATA_DECLARE(AmbientLightProbe);
};

struct LightSourceForDynamic {
    bool ForceAmbientProbe = false;
    AmbientLightProbe ForcedProbes;
    AmbientLightProbe AmbientProbeMultiplier;
    AmbientLightProbe AmbientProbeMultiplier2;
    ZUN::GColor AmbientColor{128, 128, 128, 255};
    ZUN::GColor DiffuseColor{128, 128, 128, 255};
    float DiffuseContrast = 1.0f;
    ZUN_METADATA_DECLARE(LightSourceForDynamic);
};

struct LightSources {
    LightSourceForDynamic Dynamic;
    ZUN_METADATA_DECLARE(LightSources);
};

} // namespace RenderLib
