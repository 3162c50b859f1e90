// Hears the poles of cloth come into the track objects' window and leave it, and the world
// set objects in motion: a new pole is joined to the latest matching pole in reach, a pole
// that leaves frees its cloths, a moving pole wakes them.
#pragma once
#include "game/race/trackobjects/ProcessorObserver.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/GrowableArray.h"

namespace PhysicsAnimators {

class ClothManager;

class ClothListener : public Physics::WorldObserver, public ProcessorObserver {
public:
    explicit ClothListener(ClothManager& manager);

    // A physics object set in motion: the cloths hanging on it are simulated from now on.
    void OnObjectActivated(Physics::Object* object) override;
    void OnObjectActivated(const PoolSlot& slot) override;
    void OnObjectReleased(const PoolSlot& slot) override;

    size_t GetPoleCount() const { return m_poles.Count(); }

private:
    ClothManager& m_manager;
    ZUN::CGrowableArray<const PoolSlot*> m_poles; // not owned
};

} // namespace PhysicsAnimators
