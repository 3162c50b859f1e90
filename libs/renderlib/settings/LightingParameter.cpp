/*
 * Registers the lighting records from the inside out: the small transfer functions and
 * spherical-harmonics controls first, then LightingParameter, which combines them for one surface.
 * Shadow and wheel occlusion are separate records beside it.
 */
#include "libs/renderlib/settings/LightingParameter.h"

namespace RenderLib {

ZUN_METADATA_DEFINE(LinearTransferFunction, "LinearTransferFunction")
{
    c.NoInstancer();
    // Each key is tied to a member pointer, so listing Gain before Fader is harmless although the
    // struct declares them the other way round.
    c.Member("Gain", &LinearTransferFunction::Gain);
    c.Member("Fader", &LinearTransferFunction::Fader);
}

ZUN_METADATA_DEFINE(GammaTransferFunction, "GammaTransferFunction")
{
    c.NoInstancer();
    // Brace initialisers follow the struct's order, not this one: Ambient{0.9f, 0.7f, 2.0f} gives
    // a minimum of 0.9, a maximum of 0.7 and a falloff of 2.
    c.Member("Maximum_Level", &GammaTransferFunction::Maximum_Level);
    c.Member("Minimum_Level_percent", &GammaTransferFunction::Minimum_Level_percent);
    c.Member("Falloff", &GammaTransferFunction::Falloff);
}

ZUN_METADATA_DEFINE(DiffuseTransferFunction, "DiffuseTransferFunction")
{
    c.NoInstancer();
    c.Member("Maximum_Level", &DiffuseTransferFunction::Maximum_Level);
    c.Member("Minimum_Level_percent", &DiffuseTransferFunction::Minimum_Level_percent);
    c.Member("Falloff", &DiffuseTransferFunction::Falloff);
    c.Member("Exponent", &DiffuseTransferFunction::Exponent);
}

ZUN_METADATA_DEFINE(SpecularTransferFunction, "SpecularTransferFunction")
{
    c.NoInstancer();
    c.Member("Maximum", &SpecularTransferFunction::Maximum);
    c.Member("Minimum", &SpecularTransferFunction::Minimum);
    c.Member("Falloff", &SpecularTransferFunction::Falloff);
    c.Member("Glossiness1", &SpecularTransferFunction::Glossiness1);
    c.Member("Glossiness2", &SpecularTransferFunction::Glossiness2);
}

ZUN_METADATA_DEFINE(ControllerSH, "ControllerSH")
{
    c.NoInstancer();
    c.Member("Multiplier", &ControllerSH::Multiplier);
    c.Member("Bias", &ControllerSH::Bias);
    c.Member("DiffusePercentage", &ControllerSH::DiffusePercentage);
}

// Its members carry their own defaults, which replace the zeros the transfer functions start with.
ZUN_METADATA_DEFINE(LightingParameter, "LightingParameter")
{
    c.NoInstancer();
    c.Member("Ambient", &LightingParameter::Ambient);
    c.Member("Diffuse", &LightingParameter::Diffuse);
    // The key is spelled like the member; another spelling would be a different key.
    c.Member("Enviroment", &LightingParameter::Enviroment);
    c.Member("Specular", &LightingParameter::Specular);
    c.Member("Controller_SH", &LightingParameter::Controller_SH);
    c.Member("EnvToneMapper", &LightingParameter::EnvToneMapper);
}

ZUN_METADATA_DEFINE(ShadowParameter, "ShadowParameter")
{
    c.NoInstancer();
    // Registered as the raw integer; this entry neither scales it nor enforces the range.
    c.Member("Intensity", &ShadowParameter::Intensity);
}

ZUN_METADATA_DEFINE(WheelOcclusionParameter, "WheelOcclusionParameter")
{
    c.NoInstancer();
    c.Member("DepthBias", &WheelOcclusionParameter::DepthBias);
}

} // namespace RenderLib
