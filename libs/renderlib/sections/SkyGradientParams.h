// What the analytic daylight sky is drawn from: the air's turbidity, the direction towards
// the sun, and the exposure and desaturation of the result. The record is published under
// "SkyGradientParams" for as long as it lives, so that tools and data edit it in place.
#pragma once
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Math.h"

namespace RenderLib {

struct SSkyGradientParams {
    ZUN_METADATA_DECLARE(SSkyGradientParams);

    static constexpr const char* kRegistryName = "SkyGradientParams";

    // Publishes the record; a second record takes the name over.
    SSkyGradientParams();
    // Removes the name, whichever record holds it now.
    ~SSkyGradientParams();
    SSkyGradientParams(const SSkyGradientParams&) = delete;
    SSkyGradientParams& operator=(const SSkyGradientParams&) = delete;

    float SkyTurbidity = 2.0f;
    ZUN::GVector3 SunDirection{-0.683209f, 0.698111f, -0.214165f};
    float Exposure = 0.00009f;
    float Desaturation = 0.0f;
};

} // namespace RenderLib
