// How the cars are lit in one environment: the chassis, glasses and tyre shading, the
// shadow under them and the dirt layers. Vehicle graphics hold pointers into the record and
// watch its change counter to pick up new values.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/renderlib/settings/LightingParameter.h"
#include "platform/engine/Math.h"

namespace RenderLib {

// One dirt layer (mud, dust or scratches).
struct DirtTransferFunction {
    float DiffuseLevel = 0.0f;
    float EnvLevel = 0.0f;
    float SpecularLevel = 0.0f;
    float GlossinessLevel = 0.0f;
    float Alpha = 0.0f;
    float Hardness = 0.0f;
    ZUN::GColor Color{255, 255, 255, 255};
    ZUN_METADATA_DECLARE(DirtTransferFunction);
};

struct DirtParameters {
    DirtTransferFunction Mud{1.0f, 0.2f, 0.3f, 60.0f, 1.0f, 1.0f};
    DirtTransferFunction Dust{1.0f, 0.1f, 0.5f, 50.0f, 1.0f, 1.0f};
    DirtTransferFunction Scratch{1.0f, 0.2f, 1.2f, 15.0f, 1.0f, 1.0f};
    ZUN_METADATA_DECLARE(DirtParameters);
};

struct VehicleLightingParameter {
    LightingParameter Chassis;
    LightingParameter Glasses;
    LightingParameter Tyre;
    ShadowParameter Shadow;
    DirtParameters Dirt;
    // Raised each time the world's lighting changes; not part of the file.
    uint32_t ChangeCounter = 0;
    ZUN_METADATA_DECLARE(VehicleLightingParameter);
};

} // namespace RenderLib
