// Turns the track's placed objects into physics: derives each object's physics properties
// from its scene keys and the templates of "Data/CollidableObjects.xml", builds one shape
// per property entry and hands every object to the first processor that takes it. The
// processors pool bodies near the followed car, so the manager follows that car along the
// track spline and drives them each physics step, at restart, for replays and per frame for
// the graphics. The race's physics simulation owns it; it is published as
// "Physics.CollidableObjectManager".
#pragma once
#include <cstdint>

#include "game/race/trackobjects/CollidableObjectManagerLifecycleObserver.h"
#include "game/race/trackobjects/CollidableObjectPropertyMap.h"
#include "game/race/trackobjects/CollidableObjectScene.h"
#include "game/race/trackobjects/ProcessorObserver.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/OwnedPtr.h"
#include "libs/genericlib/Publisher.h"

namespace NET {
class BitStream;
}
namespace Physics {
class Vehicle;
class World;
} // namespace Physics
namespace PhysicsAnimators {
class DeformableManager;
}
class CDeformableCollidableObj3d;
class CollidableObjectsProcessor;
class CollidableObjectManagerThreadSync;
struct CollidableObjectPropertyArray;

class CollidableObjectManager {
public:
    static constexpr const char* kPublishedName = "Physics.CollidableObjectManager";
    static constexpr const char* kConfigurationFile = "Data/CollidableObjects.xml";
    // Bits of the world's flag word and of the property records this manager reads.
    static constexpr uint32_t kWorldFlagNoRamp = 0x80;
    static constexpr int kGroupCameraCollides = 0x40;
    static constexpr int kGroupRamp = 0x80;
    static constexpr int kBehaviourSpecial = 0x08;
    static constexpr int kBehaviourDynamic = 0x10;
    static constexpr int kBehaviourNeverDynamic = 0x20;

    // The track spline (and its companion data) come from the race's track data; the world
    // is the race's. `online` selects the processors' online pool sizes.
    CollidableObjectManager(Physics::World* world, void* race, const CXR_SampledSpline* spline, void* splineData,
                            bool online);
    ~CollidableObjectManager();
    CollidableObjectManager(const CollidableObjectManager&) = delete;
    CollidableObjectManager& operator=(const CollidableObjectManager&) = delete;

    // Reads the configuration (once, while the property map is empty): processors,
    // templates and the dent settings. A file that cannot be read leaves no processors and
    // zero dent settings; the reason is kept (GetConfigurationError).
    void LoadConfiguration();
    // Fills a record (a copy of the "default" template with the object's id) from the
    // object's scene keys.
    void DeriveObjectProperties(Physics::ObjectProperties& properties, const CDeformableCollidableObj3d& object);
    // Attaches the observer to the first notifying processor (to none without one).
    void SubscribeObserver(SubscriberHelper<ProcessorObserver>& observer);
    void BindFollowedVehicle(Physics::Vehicle* vehicle);
    // Derives, builds shapes and distributes the scene's objects; with staticOnly objects
    // with mass get no body (their properties and shapes are still made).
    void ProcessScene(const CollidableObjectScene& scene, bool staticOnly);
    void BuildCollisionShape(const CDeformableCollidableObj3d& object);
    // The object's box extents scaled by its matrix rows, all negative for a mirrored object
    // (zero for a degenerate one): the size of its box shape.
    static ZUN::GVector3 ScaledExtents(const CDeformableCollidableObj3d& object);
    void Restart();
    // At the start of every physics step: the follower moves with the car, then the
    // processors update.
    void Step();

    // The replay forwards, every processor in order.
    bool CaptureDynamics(NET::BitStream& stream);
    bool RestoreDynamics(NET::BitStream& stream);
    void CaptureGraphics(NET::BitStream& stream);
    void RestoreGraphics(NET::BitStream& stream);
    void InterpolateGraphics(NET::BitStream& a, NET::BitStream& b, float t, bool forward, bool rewindEffect);
    // The follower's sample index (32 bits), then the processors' records.
    void CaptureObjects(NET::BitStream& stream);
    // False, with nothing moved, when the follower's sample index is not one of the spline's.
    bool RestoreObjects(NET::BitStream& stream, bool skip);
    void ClearReplayState(bool full);
    // Per frame, from the thread sync: moved bodies' poses reach their scene objects.
    void SyncGraphics();
    // The manager's hook for the engine's thread manager (which owns it once added and frees
    // it when it finishes, after the manager is gone); null when memory is short.
    CollidableObjectManagerThreadSync* MakeThreadSync();

    void SubscribeLifecycle(SubscriberHelper<CollidableObjectManagerLifecycleObserver>& observer)
    {
        observer.SetPublisher(&m_oLifecycle);
    }

    bool IsOnline() const { return m_bOnline; }
    CollidableObjectPropertyMap& GetPropertyMap() { return m_collidableObjectPropertyMap; }
    PhysicsAnimators::DeformableManager* GetDeformableManager() const { return m_deformableManager; }
    size_t GetProcessorCount() const { return m_processors.Count(); }
    CollidableObjectsProcessor* GetProcessor(size_t i) const { return m_processors[i]; }
    const CXR_CurveFollower& GetFollower() const { return m_oFollower; }
    Physics::Vehicle* GetFollowedVehicle() const { return m_pVehicle; }
    Physics::World* GetWorld() const { return m_pWorld; }
    const char* GetConfigurationError() const { return m_sConfigurationError.c_str(); }

    PhysicsAnimators::DeformableManager* m_deformableManager = nullptr; // owned
    CollidableObjectPropertyMap m_collidableObjectPropertyMap;
    ZUN_METADATA_DECLARE(CollidableObjectManager);

private:
    // The followed car's position (its chassis body's), zero without one.
    ZUN::GVector3 VehiclePosition() const;
    // Resolves the record's material from the catalogue ("default" when absent) and takes
    // its friction and restitution from the world.
    void ResolveMaterial(Physics::ObjectProperties& properties) const;

    bool m_bOnline;
    ZUN::CGrowableArray<CollidableObjectsProcessor*> m_processors;
    void* m_pRace;
    const CXR_SampledSpline* m_pSpline;
    void* m_pSplineData;
    Physics::Vehicle* m_pVehicle = nullptr;
    CXR_CurveFollower m_oFollower;
    Physics::World* m_pWorld;
    CollidableObjectScene m_oScene;
    PublisherHelper<CollidableObjectManagerLifecycleObserver> m_oLifecycle{8};
    // The loaded configuration: the templates' shape descriptions live in it.
    ZUN::OwnedPtr<CollidableObjectPropertyArray> m_pConfiguration;
    std::string m_sConfigurationError;
};
