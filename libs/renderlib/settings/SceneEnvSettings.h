// The environment of one world, read from its environment file: the world camera's range
// and field of view and the frame-rate recovery options. The other groups of the file join
// with the code that applies them.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace RenderLib {

class SceneEnvSettings {
public:
    struct SCamera {
        // All zero when made on its own; the settings record gives its defaults.
        float fNearPlane = 0.0f;
        float fFarPlane = 0.0f;
        // 0 stands for 60 degrees.
        float fVerticalFOVDeg = 0.0f;
        ZUN_METADATA_DECLARE(SCamera);
    };

    struct SFramerateRecovery {
        bool Enabled = false;
        bool EnvLowRateEnabled = false;
        bool LODSwitchEnabled = false;
        float LODReductionFactor = 0.5f;
        int32_t PVSMinThreshold = 0;
        int32_t PVSMaxThreshold = 40;
        ZUN_METADATA_DECLARE(SFramerateRecovery);
    };

    // A record with its defaults, from the same allocator the file loader uses.
    static SceneEnvSettings* Create() { return static_cast<SceneEnvSettings*>(GetMetaClass()->GetInstancer()->Create()); }

    SCamera m_sCamera{1.0f, 1000.0f, 60.0f};
    SFramerateRecovery FramerateRecovery;
    ZUN_METADATA_DECLARE(SceneEnvSettings);
};

} // namespace RenderLib
