// Type ids of the joint descriptions and the spring's full constructor.
#include "libs/collisionlib/ConstraintProperties.h"

namespace Physics {

const ZUN::CObjectId& GetConstraintTypeId()
{
    static const ZUN::CObjectId id("Constraint");
    return id;
}
const ZUN::CObjectId& GetJointTypeId()
{
    static const ZUN::CObjectId id("Joint");
    return id;
}
const ZUN::CObjectId& GetHingeTypeId()
{
    static const ZUN::CObjectId id("Hinge");
    return id;
}
const ZUN::CObjectId& GetSpringTypeId()
{
    static const ZUN::CObjectId id("Spring");
    return id;
}

SpringConstraintProperties::SpringConstraintProperties(
    const ZUN::GVector3& pivotA, const ZUN::GVector3& pivotB, const ZUN::GVector3& axisA, const ZUN::GVector3& axisB,
    const ZUN::GVector3& linearLower, const ZUN::GVector3& angularLower, const ZUN::GVector3& linearUpper,
    const ZUN::GVector3& angularUpper, const ZUN::GVector3& stiff, const ZUN::GVector3& angularStiff,
    const ZUN::GVector3& dampValues, const ZUN::GVector3& angularDampValues)
    : linearLowerLimit(linearLower), angularLowerLimit(angularLower), linearUpperLimit(linearUpper),
      angularUpperLimit(angularUpper), stiffness(stiff), angularStiffness(angularStiff), damp(dampValues),
      angularDamp(angularDampValues)
{
    pivotInA = pivotA;
    pivotInB = pivotB;
    axisInA = axisA;
    axisInB = axisB;
}

} // namespace Physics
