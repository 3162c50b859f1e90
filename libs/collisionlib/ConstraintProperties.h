// The descriptions of joints between two bodies: a hinge, or a spring with six degrees of
// freedom. The rider's ball hangs on the chassis by a spring; detachable parts by either.
#pragma once
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

namespace Physics {

// The type ids: the 64-bit ids of the names "Constraint", "Joint", "Hinge" and "Spring".
const ZUN::CObjectId& GetConstraintTypeId();
const ZUN::CObjectId& GetJointTypeId();
const ZUN::CObjectId& GetHingeTypeId();
const ZUN::CObjectId& GetSpringTypeId();

struct ConstraintProperties {
    virtual ~ConstraintProperties() = default;
    virtual const ZUN::CObjectId& GetType() const { return GetConstraintTypeId(); }

    // The type as the metadata loader reads it ("type").
    uint64_t GetTypeValue() const { return GetType().Get64(); }

    ZUN::CObjectId id;
    ZUN::CObjectId baseObjId; // the body the constraint belongs to
    ZUN_METADATA_DECLARE(ConstraintProperties);
};

struct JointConstraintProperties : ConstraintProperties {
    const ZUN::CObjectId& GetType() const override { return GetJointTypeId(); }

    ZUN::GVector3 pivotInA; // in body A's frame
    ZUN::GVector3 axisInA;
    ZUN::GVector3 pivotInB; // in body B's frame
    ZUN::GVector3 axisInB;
    ZUN_METADATA_DECLARE(JointConstraintProperties);
};

struct HingeConstraintProperties : JointConstraintProperties {
    const ZUN::CObjectId& GetType() const override { return GetHingeTypeId(); }

    float minLimit = 0.0f; // radians
    float maxLimit = 0.0f;
    float maxMotorImpulse = 0.0f; // above 0: the hinge starts with a motor
    ZUN_METADATA_DECLARE(HingeConstraintProperties);
};

struct SpringConstraintProperties : JointConstraintProperties {
    SpringConstraintProperties() = default;
    SpringConstraintProperties(const ZUN::GVector3& pivotA, const ZUN::GVector3& pivotB, const ZUN::GVector3& axisA,
                               const ZUN::GVector3& axisB, const ZUN::GVector3& linearLower,
                               const ZUN::GVector3& angularLower, const ZUN::GVector3& linearUpper,
                               const ZUN::GVector3& angularUpper, const ZUN::GVector3& stiff,
                               const ZUN::GVector3& angularStiff, const ZUN::GVector3& dampValues,
                               const ZUN::GVector3& angularDampValues);
    const ZUN::CObjectId& GetType() const override { return GetSpringTypeId(); }

    ZUN::GVector3 linearLowerLimit;
    ZUN::GVector3 angularLowerLimit;
    ZUN::GVector3 linearUpperLimit;
    ZUN::GVector3 angularUpperLimit;
    // Per axis x, y, z; a stiffness of 0 leaves that axis without a spring.
    ZUN::GVector3 stiffness;
    ZUN::GVector3 angularStiffness;
    ZUN::GVector3 damp;
    ZUN::GVector3 angularDamp;
    ZUN_METADATA_DECLARE(SpringConstraintProperties);
};

} // namespace Physics
