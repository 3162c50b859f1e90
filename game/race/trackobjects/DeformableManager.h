// Dents track objects where the followed car hits them: each collision of that car with a
// bendable track object becomes a morph point of the object's mesh, deeper the harder the hit.
#pragma once
#include "game/race/trackobjects/DeformableManagerSettings.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/Metadata.h"

namespace Physics {
class Vehicle;
}

namespace PhysicsAnimators {

class DeformableManager : public Physics::VehicleCollisionsObserver {
public:
    explicit DeformableManager(const DeformableManagerSettings& settings);
    ~DeformableManager() override;
    DeformableManager(const DeformableManager&) = delete;
    DeformableManager& operator=(const DeformableManager&) = delete;

    // Listens to the vehicle's collisions from now on (null: to nobody), leaving the
    // previous vehicle.
    void SetVehicle(Physics::Vehicle* vehicle);
    Physics::Vehicle* GetVehicle() const { return m_pVehicle; }
    // A hit on a track object whose morph takes impact points dents it at the contact.
    void OnCollision(const Physics::CollisionReport& report) override;

    const DeformableManagerSettings& GetSettings() const { return Settings; }
    bool IsSubscribed() const { return m_oSubscription.GetPublisher() != nullptr; }

    DeformableManagerSettings Settings;
    ZUN_METADATA_DECLARE(DeformableManager);

private:
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_oSubscription{this};
    Physics::Vehicle* m_pVehicle = nullptr;
};

} // namespace PhysicsAnimators
