// The cloth between the track's poles: tapes, nets and wires hung whenever two matching
// poles come into the track objects' window close enough to each other, settled once,
// then simulated only after the followed car or a moving pole disturbed them, torn by the
// car and freed when a pole leaves the window. Its listener hears the poles come and go.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/components/ClothAnimator.h"
#include "game/race/animators/ClothInstance.h"
#include "game/race/animators/ClothProperties.h"
#include "game/race/trackobjects/ProcessorObserver.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Publisher.h"

class CollidableObjectManager;
namespace Physics {
class World;
}

namespace PhysicsAnimators {

class ClothListener;

class ClothManager : public ClothAnimator {
public:
    static constexpr size_t kInstanceCount = 64;
    // Behaviour bits of the poles of each kind.
    static constexpr int kTapePole = 0x80;
    static constexpr int kNetPole = 0x100;
    static constexpr int kWirePole = 0x200;
    // Steps a cloth rebuilt from a replay frame settles before it moves on.
    static constexpr int32_t kRebuildSettleSteps = 16;

    // Copies the kinds of the loaded dictionary (none without one) and reserves every
    // instance's room for the largest of them.
    ClothManager();
    ~ClothManager() override;
    ClothManager(const ClothManager&) = delete;
    ClothManager& operator=(const ClothManager&) = delete;

    // The listener hears the objects' processors (poles coming and going) and the world
    // (objects set in motion); either may be null.
    void Attach(CollidableObjectManager* objects, Physics::World* world);

    void Update(float dt, const ZUN::GVector3& point, const ZUN::GVector3& forward, const ZUN::GVector3& up,
                const Physics::Wind* wind) override;
    void WriteTornBits(NET::BitStream& stream) const override;
    bool ReadTornBits(NET::BitStream& stream) override;

    // Hangs a cloth of the kind between the poles on the first free instance (nothing when
    // all are in use or the kind cannot be built). It settles 10 to 35 steps, fixed by the
    // first pole's position.
    void CreateCloth(int32_t kind, const PoolSlot* poleA, const PoolSlot* poleB);
    // The cloth kind of a pole's behaviour bits; -1 for an object that is no pole.
    static int32_t KindOfBehaviour(int behaviour);
    // The kind's record, null for a kind this manager cannot build.
    const ClothProperties* GetKind(int32_t kind) const;
    // The kinds copied from the dictionary, buildable or not.
    size_t GetKindCount() const { return m_kinds.Count(); }

    bool IsIdle() const { return m_bIdle; }
    size_t GetInstanceCount() const { return m_instances.Count(); }
    ClothInstance& GetInstance(size_t i) { return m_instances[i]; }
    const ClothInstance& GetInstance(size_t i) const { return m_instances[i]; }
    ClothListener& GetListener() { return *m_pListener; }

private:
    ZUN::CGrowableArray<ClothProperties> m_kinds;
    ZUN::CGrowableArray<uint8_t> m_usable;
    ZUN::CGrowableArray<ClothInstance> m_instances;
    bool m_bIdle = true;
    std::unique_ptr<ClothListener> m_pListener;
    SubscriberHelper<Physics::WorldObserver> m_oWorldLink;
    SubscriberHelper<ProcessorObserver> m_oProcessorLink;
};

} // namespace PhysicsAnimators
