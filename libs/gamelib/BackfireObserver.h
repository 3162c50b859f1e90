// Hears a car's exhaust bangs for its sound input: the flag is raised on a backfire and
// read (and lowered) by the owner that feeds the engine sound.
#pragma once
#include <cstdint>

#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/Publisher.h"

namespace Physics {
class Vehicle;
}

class BackfireObserver : public Physics::ExhaustEventObserver {
public:
    BackfireObserver() = default;
    BackfireObserver(const BackfireObserver&) = delete;
    BackfireObserver& operator=(const BackfireObserver&) = delete;
    // Leaves the vehicle's publisher (the subscription detaches itself).
    ~BackfireObserver() override = default;

    // Leaves any vehicle heard before and listens to this one's exhaust; null only leaves.
    void Subscribe(Physics::Vehicle* vehicle);
    bool IsSubscribed() const { return m_subscriber.GetPublisher() != nullptr; }

    void OnBackfire() override { m_iBackfire = 1; }
    // Anti-lag flames are the particle effects' business, not the sound's.
    void OnAntiLagFlame() override {}

    int32_t GetBackfire() const { return m_iBackfire; }
    void SetBackfire(int32_t value) { m_iBackfire = value; }

private:
    int32_t m_iBackfire = 0;
    SubscriberHelper<Physics::ExhaustEventObserver> m_subscriber{this};
};
