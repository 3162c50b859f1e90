// The parameters of a wheel occlusion, read from its XML file ("WheelOcclusionParams"):
// footprint half-sizes, the texture rows and columns of the wheels' centre lines, the
// opacity on the ground, the lift above it, the initial depth bias and the texture name.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

struct WheelOcclusion_Metadata {
    // x: half-width across the vehicle, y: half-length along it.
    ZUN::GVector2 Sizes;
    ZUN::GVector2 FrontLeftUV;
    ZUN::GVector2 RearRightUV;
    uint8_t Alpha = 0;
    float Height = 0.0f;
    float ZBias = 0.0f;
    ZUN::TString TextureFile;
    ZUN_METADATA_DECLARE(WheelOcclusion_Metadata);
};
