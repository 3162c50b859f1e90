#include "libs/renderlib/settings/SceneEnvSettings.h"

namespace RenderLib {

ZUN_METADATA_DEFINE(SceneEnvSettings::SCamera, "RenderLib::SceneEnvSettings::SCamera")
{
    c.Member("fNearPlane", &SceneEnvSettings::SCamera::fNearPlane);
    c.Member("fFarPlane", &SceneEnvSettings::SCamera::fFarPlane);
    c.Member("fVerticalFOVDeg", &SceneEnvSettings::SCamera::fVerticalFOVDeg);
}

ZUN_METADATA_DEFINE(SceneEnvSettings::SFramerateRecovery, "RenderLib::SceneEnvSettings::SFramerateRecovery")
{
    c.Member("Enabled", &SceneEnvSettings::SFramerateRecovery::Enabled);
    c.Member("EnvLowRateEnabled", &SceneEnvSettings::SFramerateRecovery::EnvLowRateEnabled);
    c.Member("LODSwitchEnabled", &SceneEnvSettings::SFramerateRecovery::LODSwitchEnabled);
    c.Member("LODReductionFactor", &SceneEnvSettings::SFramerateRecovery::LODReductionFactor);
    c.Member("PVSMinThreshold", &SceneEnvSettings::SFramerateRecovery::PVSMinThreshold);
    c.Member("PVSMaxThreshold", &SceneEnvSettings::SFramerateRecovery::PVSMaxThreshold);
}

ZUN_METADATA_DEFINE(SceneEnvSettings, "RenderLib::SceneEnvSettings")
{
    c.Member("m_sCamera", &SceneEnvSettings::m_sCamera);
    c.Member("FramerateRecovery", &SceneEnvSettings::FramerateRecovery);
}

} // namespace RenderLib
