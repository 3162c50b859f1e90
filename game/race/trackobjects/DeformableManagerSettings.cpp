/*
 * Binds the four dent settings to the names used in the configuration data; the strings must match
 * that data, while the members behind them may be renamed.
 */
#include "game/race/trackobjects/DeformableManagerSettings.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace PhysicsAnimators {

ZUN_METADATA_DEFINE(DeformableManagerSettings, "DeformableManagerSettings")
{
    c.Member("minCollisionThreshold", &DeformableManagerSettings::minCollisionThreshold);
    c.Member("maxCollisionThreshold", &DeformableManagerSettings::maxCollisionThreshold);
    c.Member("maxDeformationValue", &DeformableManagerSettings::maxDeformationValue);
    c.Member("deformationRadius", &DeformableManagerSettings::deformationRadius);
}

} // namespace PhysicsAnimators
