// The physics rider: a sphere in the physics world joined to the bike's chassis body by a
// six-axis spring that lets it move only up and down the chassis; the world does the rest.
#pragma once
#include <cstdint>

#include "libs/physics/Rider.h"
#include "platform/engine/Hash.h"

namespace Physics {

class CollisionShape;
class Constraint;
class Object;
class PhysicsRider;

// Reached as PhysicsRider::Properties; its class name in the data is "Rider::Properties".
// The constructor gives no defaults: a key the data leaves out is zero.
struct PhysicsRiderProperties : VehicleElementPropertiesOf<PhysicsRiderProperties, PhysicsRider> {
    static constexpr uint64_t kClassId = ZUN::Hash64("Rider::Properties");

    float Mass = 0.0f; // kg
    ZUN::GVector3 Stiffness;
    ZUN::GVector3 AngularStiffness;
    ZUN::GVector3 Damp;
    ZUN::GVector3 AngularDamp;
    ZUN::GVector3 Offset; // attachment on the chassis body, in its frame
    ZUN_METADATA_DECLARE(PhysicsRiderProperties);
};

class PhysicsRider : public Rider {
public:
    using Properties = PhysicsRiderProperties;

    // The rider's sphere.
    static constexpr float kBodyRadius = 0.3f;
    // Farther than this from its seat (metres) the body was left behind by a bike put back
    // elsewhere: the control step places it on its seat again.
    static constexpr float kLeftBehind = 3.0f;

    PhysicsRider() = default;
    ~PhysicsRider() override;

    uint64_t GetClassId() const override;
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    // Puts the body one metre above the chassis frame's origin, turned as the chassis.
    void Reset() override;
    void UpdateControls(float dt) override;
    bool IsLeftBehind() const;

    // Builds the sphere and its spring joint to the chassis body in the vehicle's world (once;
    // nothing without a world or when the world cannot make them). True when the rider has
    // its body. The control step attaches to the vehicle's chassis body once it has one.
    bool AttachTo(Object& chassisBody);

    Object* GetBody() const { return m_pBody; }
    Constraint* GetConstraint() const { return m_pConstraint; }
    const Properties& GetProperties() const { return Properties1; }

    Properties Properties1;
    ZUN_METADATA_DECLARE(PhysicsRider);

private:
    void PlaceBody();
    void Release();

    Object* m_pBody = nullptr;
    Constraint* m_pConstraint = nullptr;
    CollisionShape* m_pShape = nullptr;
};

} // namespace Physics
