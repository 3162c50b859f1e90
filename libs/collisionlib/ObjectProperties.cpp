// How a body description describes itself to the metadata loader: the keys of the physics
// data files. The built shape and the resolved material are filled by the owner.
#include "libs/collisionlib/ObjectProperties.h"

#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/genericlib/MetadataRegistration.h"

namespace Physics {

ZUN_METADATA_DEFINE(ObjectProperties, "Physics::ObjectProperties")
{
    c.Member("id", &ObjectProperties::id);
    c.Member("type", &ObjectProperties::type);
    c.Member("collisionShapeType", &ObjectProperties::collisionShapeType);
    c.Member("collisionGroupType", &ObjectProperties::collisionGroupType);
    c.Member("collisionBehaviourType", &ObjectProperties::collisionBehaviourType);
    c.Member("materialId", &ObjectProperties::materialId);
    c.Member("mass", &ObjectProperties::mass);
    c.Member("inertia", &ObjectProperties::inertia);
    c.Member("friction", &ObjectProperties::friction);
    c.Member("restitution", &ObjectProperties::restitution);
    c.Member("linearDamping", &ObjectProperties::linearDamping);
    c.Member("angularDamping", &ObjectProperties::angularDamping);
    c.Member("collisionShapeProperties", &ObjectProperties::collisionShapeProperties);
    c.Member("graphicOriginOffset", &ObjectProperties::graphicOriginOffset);
}

} // namespace Physics
