// The detachable part record.
#include "libs/physics/DetachablePartProperties.h"

#include "libs/collisionlib/ConstraintProperties.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

namespace Physics {

// Registers the fields of the part record and gives it deep copies. Copy construction runs through
// the assignment, which copies the plain fields and has CloneConstraintProperties duplicate the
// joint record by its type id. Each record thus deletes its own joint record.
ZUN_METADATA_DEFINE(DetachablePartProperties, "Physics::DetachablePartProperties")
{
    using P = DetachablePartProperties;
    c.Member("id", &P::id);
    c.Member("detectCollision", &P::detectCollision);
    c.Member("breakable", &P::breakable);
    c.Member("detachable", &P::detachable);
    c.Member("physics", &P::physics);
    c.Member("constraint", &P::constraint);
    c.Member("dragProperties", &P::dragProperties);
}

ConstraintProperties* CloneConstraintProperties(const ConstraintProperties* p)
{
    if (!p) return nullptr;
    const ZUN::CObjectId& type = p->GetType();
    if (type == GetHingeTypeId()) return MemNew<HingeConstraintProperties>(static_cast<const HingeConstraintProperties&>(*p));
    if (type == GetSpringTypeId())
        return MemNew<SpringConstraintProperties>(static_cast<const SpringConstraintProperties&>(*p));
    if (type == GetJointTypeId()) return MemNew<JointConstraintProperties>(static_cast<const JointConstraintProperties&>(*p));
    // Copies the base fields only, so a further derived kind needs its own branch above.
    return MemNew<ConstraintProperties>(*p);
}

// The member initialisers run first, so constraint is null when the assignment looks for an old
// joint record to free.
DetachablePartProperties::DetachablePartProperties(const DetachablePartProperties& other) { *this = other; }

DetachablePartProperties& DetachablePartProperties::operator=(const DetachablePartProperties& other)
{
    if (this == &other) return *this;
    ConstraintProperties* own = constraint;
    id = other.id;
    detectCollision = other.detectCollision;
    breakable = other.breakable;
    detachable = other.detachable;
    physics = other.physics;
    dragProperties = other.dragProperties;
    constraint = CloneConstraintProperties(other.constraint);
    // The old joint record is freed only after the new one has been cloned.
    if (own) MemDeleteObject(own);
    return *this;
}

DetachablePartProperties::~DetachablePartProperties()
{
    if (constraint) MemDeleteObject(constraint);
}

} // namespace Physics
