// Fires once for each hard collision of the local human's car since the element last ended
// a step: a contact whose impulse is above "ImpulseThreshold".
#pragma once
#include "game/race/replay/RecordingPolicy.h"
#include "libs/collisionlib/VehicleObservers.h"

namespace Replay {

class OnImpulsePolicy : public RecordingPolicy, public Physics::VehicleCollisionsObserver {
public:
    OnImpulsePolicy() : m_subscription(this) {}

    uint64_t GetClassId() const override;
    void Observe(const RecordingContext&) override {}
    bool ShouldRecord() const override { return m_bTriggered; }
    void EndStep() override { m_bTriggered = false; }
    // Subscribes to the collisions of the race's local human vehicle; without one the policy
    // never fires.
    void Bind(CAbsRace* race) override;
    void OnCollision(const Physics::CollisionReport& report) override;

    bool IsSubscribed() const { return m_subscription.GetPublisher() != nullptr; }

    float m_fImpulseThreshold = 0.0f;
    bool m_bTriggered = false;
    ZUN_METADATA_DECLARE(OnImpulsePolicy);

private:
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_subscription;
};

} // namespace Replay
