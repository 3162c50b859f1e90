// Puts a vehicle back on the road when it has left the track too far or touched an object
// that asks for a respawn; a vehicle standing in the start's forbidden zone is moved on.
// The player's vehicle waits a moment first; computer drivers go back at once. The respawn
// reports one impact to the damage model, scaled by the rule's damage multiplier.
#pragma once
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/gamelib/PlayElement.h"
#include "libs/genericlib/Publisher.h"

class AutoRespawn : public PlayElement, public Physics::VehicleCollisionsObserver {
public:
    struct Params : PlayElement::Params {
        Params();
        uint64_t GetClassId() const override;
        PlayElement* CreateElement() const override;
        // Metres after the main line's first sample where no vehicle may stand (0: none),
        // and the scale of the respawn's impact (speed times this).
        float RespawnForbiddenZone = 0.0f;
        float RespawnDamageMultiplier = 0.0f;
        ZUN_METADATA_DECLARE(Params);
    };
    // The collision group bit of an object whose touch asks for a respawn.
    static constexpr int kRespawnObject = 0x04;
    // Samples a vehicle in the forbidden zone is moved on.
    static constexpr int kForbiddenZoneAdvance = 5;

    AutoRespawn() = default;
    ~AutoRespawn() override;
    uint64_t GetClassId() const override;
    // Also listens to the vehicle body's collisions (leaving any earlier body first).
    void Init(CXR_PlayComponent* play, CXR_PhysicsComponent* physics, GameObjectComponent* ai, const Settings* settings,
              const PlayElement::Params* params) override;
    void Reset() override;
    void Update(float dt, CXR_BaseVehicle* const* vehicles, int count) override;
    void OnCollision(const Physics::CollisionReport& report) override;

    bool m_bRespawnCollision = false;

    ZUN_METADATA_DECLARE(AutoRespawn);

private:
    void Subscribe();
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_collisions{this};
};
