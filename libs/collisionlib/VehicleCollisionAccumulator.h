// Turns the many raw contacts a chassis gets in one physics step into at most two merged
// contacts (impulse-weighted centres of the contacts within 1 m), published once at the end
// of the step to the vehicle's collision listeners.
#pragma once
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/GrowableArray.h"

namespace Physics {

class VehicleCollisionAccumulator : public VehicleCollisionsObserver {
public:
    static constexpr size_t kSlotCount = 2;

    struct Slot {
        CollisionReport report;
        float mergeRadiusSquared = 1.0f;
        bool active = false;
    };

    VehicleCollisionAccumulator();
    ~VehicleCollisionAccumulator() override;

    // Merges one raw report of the step.
    void OnCollision(const CollisionReport& report) override;
    // Listens to a body's raw reports (the chassis body's publisher).
    void SubscribeTo(Publisher<VehicleCollisionsObserver>* publisher);
    // Publishes the active slots to the subscribers and empties them.
    void Flush();

    Publisher<VehicleCollisionsObserver>& GetPublisher() { return m_oPublisher; }
    const Slot& GetSlot(size_t i) const { return m_oSlots[i]; }

private:
    ZUN::CGrowableArray<Slot> m_oSlots;
    CollisionPublisher m_oPublisher{8};
    SubscriberHelper<VehicleCollisionsObserver> m_oBodyLink{this};
};

} // namespace Physics
