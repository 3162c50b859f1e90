// What a race vehicle's damage component reads and moves, answered by the vehicle's physics:
// the engine, gearbox, turbo, brakes, suspensions, steering and detachable panels the damage
// effects degrade, the values the damage conditions watch, the mass and body box that place
// collisions in the body zones, and the collisions themselves, handed on to the component.
// Each call goes to the physics component the vehicle holds at that moment; without one
// the vehicle reads as intact and standing, and nothing moves.
#pragma once
#include <cstdint>

#include "game/components/DamageConditions.h"
#include "game/components/DamageEffects.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/Publisher.h"

class CXR_BaseVehicle;
class CXR_PhysicsComponent;
namespace Physics {
class DetachablePart;
}

class VehicleDamageLink : public DamageVehicleValues,
                          public DamageEffectTarget,
                          public Physics::VehicleCollisionsObserver {
public:
    explicit VehicleDamageLink(CXR_BaseVehicle& vehicle);
    VehicleDamageLink(const VehicleDamageLink&) = delete;
    VehicleDamageLink& operator=(const VehicleDamageLink&) = delete;
    ~VehicleDamageLink() override;

    // The merged collisions of the vehicle's physics reach the damage component from now on
    // (any earlier subscription is left first); nothing without physics.
    void SubscribeCollisions();
    void UnsubscribeCollisions();
    bool IsSubscribed() const { return m_collisions.GetPublisher() != nullptr; }

    // --- What the conditions read
    float GetSteeringAngle() const override;
    float GetMaxSteeringAngle() const override;
    float GetEngineAngularSpeed() const override;
    // Damage starts above the limiter and is fastest at the highest speed a downshift can
    // force the engine to (rpm).
    float GetOverRevSpeed() const override;
    float GetRevLimit() const override;
    bool HasTurbo() const override;
    bool IsDamageEnabled() const override;
    float GetMass() const override;
    // The chassis body's box in its own frame (the frame of the collisions' contact points).
    // Not yet while the vehicle's exterior graphics have no "Vehicle" component; a vehicle
    // without graphics (a headless race) is ready as soon as it has a chassis body.
    bool GetBoundingBox(float min[3], float max[3]) const override;
    float GetContactMargin() const override;

    // --- What the effects move
    float GetFactor(Factor factor, int wheel) const override;
    void SetFactor(Factor factor, int wheel, float value) override;
    float GetGearEngage() const override;
    void SetGearEngage(float value) override;
    // A fraction of the steering lock, added to every steered wheel.
    float GetSteeringOffset() const override;
    void SetSteeringOffset(float value) override;
    float GetMaxSteeringOffset() const override { return 1.0f; }
    float GetSteeringInput() const override;
    float RandomUnitFloat() override;
    int GetGearCount() const override;
    int GetTransmissionGearCount() const override;
    void SetTopGearLimit(int gear) override;
    void EnableDetachablePart(uint64_t id) override;
    void DetachPart(uint64_t id, bool restoring) override;
    void ResetDetachablePart(uint64_t id) override;
    void MarkDetachablePartPending(uint64_t id) override;

    // A merged collision of the step, in the chassis body's frame, to the damage component.
    void OnCollision(const Physics::CollisionReport& report) override;

private:
    CXR_PhysicsComponent* GetPhysics() const;
    Physics::DetachablePart* FindPanel(uint64_t id) const;

    CXR_BaseVehicle& m_vehicle;
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_collisions{this};
};
