// Type ids of the joint descriptions and the spring's full constructor.
#include "libs/collisionlib/ConstraintProperties.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace Physics {

// Registers the joint descriptions with the metadata system and gives each kind its type id. The
// ids come from function-local statics, and the same functions serve both the registrations below
// and the GetType overrides, so the id a kind is registered under is the one its objects report.
// The records chain from the base through the joint to the hinge and the spring, each adding its
// own members to its parent's.
const ZUN::CObjectId& GetConstraintTypeId()
{
    // Built on the first call, so a caller that runs during static initialisation still gets a
    // finished id.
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

// "type" is read through the record, so the loader creates the kind the data names.
ZUN_METADATA_DEFINE(ConstraintProperties, "Physics::ConstraintProperties")
{
    c.StructIdProperty("type").StructId(GetConstraintTypeId().Get64());
    // Goes through the virtual GetType, so a hinge held as a plain ConstraintProperties still
    // reports the hinge's id.
    c.Getter("type", &ConstraintProperties::GetTypeValue);
    c.Member("id", &ConstraintProperties::id);
    c.Member("baseObjId", &ConstraintProperties::baseObjId);
}

ZUN_METADATA_DEFINE(JointConstraintProperties, "Physics::JointConstraintProperties")
{
    c.Parent<ConstraintProperties>().StructId(GetJointTypeId().Get64());
    c.Member("pivotInA", &JointConstraintProperties::pivotInA);
    c.Member("axisInA", &JointConstraintProperties::axisInA);
    c.Member("pivotInB", &JointConstraintProperties::pivotInB);
    c.Member("axisInB", &JointConstraintProperties::axisInB);
}

ZUN_METADATA_DEFINE(HingeConstraintProperties, "Physics::HingeConstraintProperties")
{
    c.Parent<JointConstraintProperties>().StructId(GetHingeTypeId().Get64());
    c.Member("minLimit", &HingeConstraintProperties::minLimit);
    c.Member("maxLimit", &HingeConstraintProperties::maxLimit);
    c.Member("maxMotorImpulse", &HingeConstraintProperties::maxMotorImpulse);
}

// The four limits are not in the data: the owners that build springs set them.
ZUN_METADATA_DEFINE(SpringConstraintProperties, "Physics::SpringConstraintProperties")
{
    c.Parent<JointConstraintProperties>().StructId(GetSpringTypeId().Get64());
    c.Member("stiffness", &SpringConstraintProperties::stiffness);
    c.Member("angularStiffness", &SpringConstraintProperties::angularStiffness);
    c.Member("damp", &SpringConstraintProperties::damp);
    c.Member("angularDamp", &SpringConstraintProperties::angularDamp);
}

// Every parameter has the same type, so the compiler can't catch a swap: both lower limits come
// before both upper ones, linear before angular in each pair.
SpringConstraintProperties::SpringConstraintProperties(
    const ZUN::GVector3& pivotA, const ZUN::GVector3& pivotB, const ZUN::GVector3& axisA, const ZUN::GVector3& axisB,
    const ZUN::GVector3& linearLower, const ZUN::GVector3& angularLower, const ZUN::GVector3& linearUpper,
    const ZUN::GVector3& angularUpper, const ZUN::GVector3& stiff, const ZUN::GVector3& angularStiff,
    const ZUN::GVector3& dampValues, const ZUN::GVector3& angularDampValues)
    : linearLowerLimit(linearLower), angularLowerLimit(angularLower), linearUpperLimit(linearUpper),
      angularUpperLimit(angularUpper), stiffness(stiff), angularStiffness(angularStiff), damp(dampValues),
      angularDamp(angularDampValues)
{
    // These four belong to the joint base, which an initialiser list here cannot name, so they are
    // assigned in the body.
    pivotInA = pivotA;
    pivotInB = pivotB;
    axisInA = axisA;
    axisInB = axisB;
}

} // namespace Physics
