// A body panel of a vehicle model that can hang loose and come off (bonnet, bumper, door):
// its rigid body, the joint that holds it on the chassis and its air drag. Entries of the
// vehicle properties catalogue.
#pragma once
#include "libs/collisionlib/ObjectProperties.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/physics/DragProperties.h"

namespace Physics {

struct ConstraintProperties;

struct DetachablePartProperties {
    DetachablePartProperties() = default;
    // Copies own a copy of the other's joint record.
    DetachablePartProperties(const DetachablePartProperties& other);
    DetachablePartProperties& operator=(const DetachablePartProperties& other);
    ~DetachablePartProperties();

    ZUN::CObjectId id;
    bool detectCollision = false; // takes part in the swing report
    bool breakable = false;
    bool detachable = false;
    ObjectProperties physics; // its "id" keys the part in its vehicle
    ConstraintProperties* constraint = nullptr; // owned
    DragProperties dragProperties;
    ZUN_METADATA_DECLARE(DetachablePartProperties);
};

// A copy of a joint record of any of the known kinds; null for none.
ConstraintProperties* CloneConstraintProperties(const ConstraintProperties* properties);

} // namespace Physics
