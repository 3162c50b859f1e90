// The listener interfaces through which a vehicle and the physics world tell the rest of
// the game what happened: contacts, exhaust bangs, property changes and steps, respawns,
// blocked gear requests, and objects released or touched in the world.
#pragma once
#include "libs/collisionlib/CollisionReport.h"
#include "libs/genericlib/Publisher.h"

namespace Physics {

class Object;

class VehicleCollisionsObserver {
public:
    virtual ~VehicleCollisionsObserver() = default;
    virtual void OnCollision(const CollisionReport& report) = 0;
};

class ExhaustEventObserver {
public:
    virtual ~ExhaustEventObserver() = default;
    virtual void OnBackfire() = 0;
    virtual void OnAntiLagFlame() = 0;
};

class VehicleLifecycleObserver {
public:
    virtual ~VehicleLifecycleObserver() = default;
    virtual void OnPropertiesApplied() {}
    virtual void OnStepped() {}
};

class VehicleRespawnObserver {
public:
    virtual ~VehicleRespawnObserver() = default;
    virtual void OnRespawn() = 0;
};

class GearboxEventsObserver {
public:
    virtual ~GearboxEventsObserver() = default;
    virtual void OnGearboxEvent() = 0;
};

// Told when a resting object is released by a hit or a trigger object is touched.
class WorldObserver {
public:
    virtual ~WorldObserver() = default;
    virtual void OnObjectActivated(Object* object) = 0;
};

using CollisionPublisher = PublisherHelper<VehicleCollisionsObserver>;

} // namespace Physics
