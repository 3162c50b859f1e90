// The root of "Data/CollidableObjects.xml": the processors in file order, the property
// templates track objects start from, and the dent settings of the track objects.
#pragma once
#include "game/race/trackobjects/CollidableProcessorParameters.h"
#include "game/race/trackobjects/DeformableManagerSettings.h"
#include "libs/collisionlib/ObjectProperties.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

struct CollidableObjectPropertyArray {
    CollidableObjectPropertyArray() = default;
    CollidableObjectPropertyArray(const CollidableObjectPropertyArray&) = delete;
    CollidableObjectPropertyArray& operator=(const CollidableObjectPropertyArray&) = delete;
    // Frees the processor records and the templates' shape descriptions.
    ~CollidableObjectPropertyArray();

    ZUN::CGrowableArray<CollidableProcessorParameters*> processorParameters;
    ZUN::CGrowableArray<Physics::ObjectProperties> collidableObject;
    PhysicsAnimators::DeformableManagerSettings deformableManagerSettings;
    ZUN_METADATA_DECLARE(CollidableObjectPropertyArray);
};
