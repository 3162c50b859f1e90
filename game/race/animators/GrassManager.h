// Bends the bushes and tall grass a car drives through: a touch of a "Bender" or "Yelder"
// object tilts its graphics (never its body) away from upright, the more the closer the car's
// centre is; "Bender" objects rise back a fixed angle a frame once the car has left them,
// "Yelder" objects stay bent. Touches that pass the checks go on to the manager's observers
// (the vehicle's sound inputs).
#pragma once
#include <cstddef>

#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/Publisher.h"

namespace Physics {
class Object;
class Vehicle;
} // namespace Physics

namespace PhysicsAnimators {

class GrassManager : public Physics::VehicleCollisionsObserver {
public:
    static constexpr size_t kBushCount = 30;
    // The largest bend, at zero distance, before "MaxBendMultiplier".
    static constexpr float kRightAngle = 1.5707964f;

    struct Bush {
        Physics::Object* object = nullptr; // not owned; null: a free entry
        bool touched = false;
        float rate = 0.0f; // radians a frame
    };

    GrassManager() = default;
    ~GrassManager() override;
    GrassManager(const GrassManager&) = delete;
    GrassManager& operator=(const GrassManager&) = delete;

    void SetVehicle(Physics::Vehicle* vehicle) { m_pVehicle = vehicle; }
    Physics::Vehicle* GetVehicle() const { return m_pVehicle; }
    // At every race start: listens to the contacts of the vehicle's body.
    void Reset();
    // Once a frame: untouched bushes rise one step; the frame time is not used.
    void Update(float frameTime);
    void OnCollision(const Physics::CollisionReport& report) override;

    // Tracks a touched "Bender" object; when the table is full the first untouched entry is
    // set upright and reused; when every entry was touched since the last update the
    // object is not tracked. False when it was not tracked.
    bool TrackBush(Physics::Object* object, float rate);
    // Raises the entry's object one step (at once when forced); true once it is upright.
    bool RaiseBush(Bush& bush, bool forced);
    // The angle between the object's rest up and its graphics up.
    static float BendAngle(const Physics::Object& object);

    Publisher<Physics::VehicleCollisionsObserver>& GetObservers() { return m_oObservers; }
    const Bush& GetBush(size_t i) const { return m_aBushes[i]; }
    bool IsSubscribed() const { return m_oSubscription.GetPublisher() != nullptr; }

    float RaiseRadPerFrame = 0.03f;
    float BushDistanceMultiplier = 1.1f;
    float MaxBendMultiplier = 1.2f;
    float AngleDirectionThreshold = 0.02f;
    ZUN_METADATA_DECLARE(GrassManager);

private:
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_oSubscription{this};
    Physics::Vehicle* m_pVehicle = nullptr;
    Bush m_aBushes[kBushCount];
    PublisherHelper<Physics::VehicleCollisionsObserver> m_oObservers{8};
};

} // namespace PhysicsAnimators
