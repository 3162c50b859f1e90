// How a vehicle or cockpit material is lit, as the environment file gives it: transfer
// functions that shape the ambient, diffuse, environment and specular terms, the
// spherical-harmonics controls, the shadow intensity and the wheel-occlusion bias. These
// records live only inside the lighting records that hold them.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace RenderLib {

struct LinearTransferFunction {
    float Fader = 0.0f;
    float Gain = 1.0f;
    ZUN_METADATA_DECLARE(LinearTransferFunction);
};

// The holding lighting record gives the values.
struct GammaTransferFunction {
    float Minimum_Level_percent = 0.0f;
    float Maximum_Level = 0.0f;
    float Falloff = 0.0f;
    ZUN_METADATA_DECLARE(GammaTransferFunction);
};

struct DiffuseTransferFunction {
    float Minimum_Level_percent = 0.0f;
    float Maximum_Level = 0.0f;
    float Falloff = 0.0f;
    float Exponent = 0.0f;
    ZUN_METADATA_DECLARE(DiffuseTransferFunction);
};

struct SpecularTransferFunction {
    float Minimum = 0.0f;
    float Maximum = 0.0f;
    float Falloff = 0.0f;
    float Glossiness1 = 0.0f;
    float Glossiness2 = 0.0f;
    ZUN_METADATA_DECLARE(SpecularTransferFunction);
};

struct ControllerSH {
    float Multiplier = 1.0f;
    float Bias = 0.0f;
    float DiffusePercentage = 0.0f;
    ZUN_METADATA_DECLARE(ControllerSH);
};

// One shaded surface kind (chassis, glasses, dashboard ...).
struct LightingParameter {
    GammaTransferFunction Ambient{0.9f, 0.7f, 2.0f};
    DiffuseTransferFunction Diffuse{0.9f, 0.5f, 2.0f, 2.0f};
    GammaTransferFunction Enviroment{0.25f, 0.6f, 2.0f};
    SpecularTransferFunction Specular{0.25f, 1.5f, 2.0f, 1000.0f, 50.0f};
    LinearTransferFunction EnvToneMapper;
    ControllerSH Controller_SH;
    ZUN_METADATA_DECLARE(LightingParameter);
};

// 0..255; divided by 255 where it is applied.
struct ShadowParameter {
    int32_t Intensity = 255;
    ZUN_METADATA_DECLARE(ShadowParameter);
};

struct WheelOcclusionParameter {
    float DepthBias = 0.0f;
    ZUN_METADATA_DECLARE(WheelOcclusionParameter);
};

} // namespace RenderLib
