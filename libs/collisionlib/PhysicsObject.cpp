// The neutral body of a world without dynamics.
#include "libs/collisionlib/PhysicsObject.h"

#include "libs/collisionlib/ObjectProperties.h"

namespace Physics {

// Gives the base body its neutral answers: a zero position, identity rotation and empty bounds, so
// callers get defined outputs without a simulation.
Object::Object(CIReference* referenceFrame) : m_poReferenceFrame(referenceFrame) {}
Object::~Object() = default;

void Object::GetPose(ZUN::GVector3& o_position, ZUN::GQuaternion& o_rotation) const
{
    o_position = ZUN::GVector3::ZERO;
    o_rotation = ZUN::GQuaternion::IDENTITY;
}

void Object::GetLocalBounds(ZUN::GVector3& o_min, ZUN::GVector3& o_max) const
{
    o_min = o_max = ZUN::GVector3::ZERO;
}

void Object::ApplyPropertiesWithOffset(const ObjectProperties& properties, const ZUN::GVector3&)
{
    // Drops the offset but calls the virtual method, so a subclass overriding only ApplyProperties
    // still receives the settings.
    ApplyProperties(properties);
}

} // namespace Physics
