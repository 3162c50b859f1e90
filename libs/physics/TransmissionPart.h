// The drivetrain between the gearbox and the driven wheels: a binary tree whose leaves are
// wheels and whose inner nodes are differentials. The engine exchanges momentum with the
// root; the root hands torque down by the differentials' balances.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace Physics {

class Vehicle;

// Speeds in rad/s, torques in N·m, inertias in kg·m².
class TransmissionPart {
public:
    // Root of the drivetrain records; "type" names the kind of part.
    struct Properties {
        Properties() = default;
        Properties(const Properties&) = default;
        Properties& operator=(const Properties&) = default;
        virtual ~Properties() = default;

        virtual uint64_t GetClassId() const;
        // The part (and the parts below it) for a vehicle's wheels; null when the record does
        // not fit the vehicle: a wheel it does not have, or a differential missing a part.
        // The record must outlive the part.
        virtual TransmissionPart* CreatePart(Vehicle& vehicle) const = 0;
        // Empty when the record (and the records below it) fits a vehicle of that many
        // wheels; otherwise what does not, naming its key.
        virtual const char* CheckWheels(int wheelCount) const = 0;
        virtual Properties* Clone() const = 0;
        ZUN_METADATA_DECLARE(Properties);
    };

    virtual ~TransmissionPart() = default;
    virtual uint64_t GetClassId() const;
    virtual float GetAngularSpeed() const = 0;
    virtual float GetSlip() const = 0;
    virtual float GetInertia() const = 0;
    virtual float GetReactionTorque() const = 0;
    virtual void AddTorque(float t) = 0;
    virtual void SetMomentum(float L) = 0;
    virtual void Step(float dt) {}
    virtual void AddMomentum(float dL) { SetMomentum(GetMomentum() + dL); }
    float GetMomentum() const { return GetAngularSpeed() * GetInertia(); }

    // The class id as the metadata reads it ("type").
    uint64_t GetClassIdValue() const { return GetClassId(); }
    ZUN_METADATA_DECLARE(TransmissionPart);
};

} // namespace Physics
