// How hard the followed car must hit a bendable track object to dent it, how deep the dent
// gets and how wide it is; read from the collidable-objects configuration.
#pragma once
#include "libs/genericlib/Metadata.h"

namespace PhysicsAnimators {

struct DeformableManagerSettings {
    float minCollisionThreshold = 0.0f; // impulses up to this make no dent
    float maxCollisionThreshold = 0.0f; // impulses are limited to this
    float maxDeformationValue = 0.0f;   // dent amount at the largest impulse
    float deformationRadius = 0.0f;     // radius of every dent, world units
    ZUN_METADATA_DECLARE(DeformableManagerSettings);
};

} // namespace PhysicsAnimators
