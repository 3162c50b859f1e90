// The environment of one world as the world itself reads it each frame; the rest of the
// environment record joins with the code that loads it.
#pragma once
#include <cstdint>

namespace RenderLib {

class SceneEnvSettings {
public:
    struct SFramerateRecovery {
        bool Enabled = false;
        bool EnvLowRateEnabled = false;
        bool LODSwitchEnabled = false;
        float LODReductionFactor = 0.5f;
        int32_t PVSMinThreshold = 0;
        int32_t PVSMaxThreshold = 40;
    };

    SFramerateRecovery FramerateRecovery;
};

} // namespace RenderLib
