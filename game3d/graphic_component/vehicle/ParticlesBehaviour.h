// The car body's behaviour that drives its particle effects and tyre marks: each frame it
// decides from what the camera sees, the level of detail and the effects-off mask which
// categories run, and feeds the vehicle's particle set with the car's frame.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/vehicle/VehicleParticleSet.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/Publisher.h"
#include "platform/engine/Object.h"
#include "platform/render/Object3d.h"

class CXR_BaseVehicle;
class DamageComponent;
class ParticleEmitterSource;
namespace Physics {
class Vehicle;
struct CollisionReport;
} // namespace Physics

namespace GCLib {

class ParticlesBehaviour : public GraphicBehaviourInterface,
                           public Physics::ExhaustEventObserver,
                           public Physics::VehicleCollisionsObserver {
public:
    static constexpr uint32_t kClassId = 0xEFD26124u;
    // Off screen this long, a car runs no effects.
    static constexpr float kOutOfViewLimit = 1.0f;
    // Coarser levels of detail than this run none (other than the local player's car).
    static constexpr int32_t kCoarsestLevel = 3;
    // Physics status bits that suppress a backfire.
    static constexpr uint32_t kNoBackfireStatus = (1u << 6) | (1u << 13);
    // The catalogue's group of the materials a slipping wheel raises skid smoke from.
    static constexpr const char* kTrackTerrainsGroup = "TrackTerrains";
    // The engine smoke's system, whose first key names the object the smoke rises from.
    static constexpr const char* kEngineSmokeSystem = "EngineSmokeSystem";
    // The damage model's effect whose level makes the engine smoke.
    static constexpr const char* kEngineSmokeEffect = "Cracked Radiator";
    // Fills the car's frame for the particle set (from its physics in the race).
    using FrameReader = void (*)(const CXR_BaseVehicle& vehicle, VehicleParticleSet::Frame* frame);

    uint32_t GetClassId() const override { return kClassId; }
    // Nothing without a particle set or an input.
    void Update(BehaviourInput* input) override;

    // Makes the vehicle's particle set, borrows its emitters (with the terrain and contact
    // effects of the race's set-ups) and (for the local player's car) takes the tyre-mark
    // entries. A special car gets none. False when none was made.
    bool Setup(CXR_BaseVehicle* vehicle, int trackSurfaceMode, ParticleEmitterSource* source,
               std::vector<FurrowEntry> furrows = {}, const std::vector<EmitterGroupSetup>& groups = {});
    // Listens to the physics vehicle's exhaust bangs and collisions, leaving any vehicle heard
    // before; null only leaves.
    void SubscribeVehicleEvents(Physics::Vehicle* physics);
    bool IsSubscribed() const { return m_exhaust.GetPublisher() != nullptr || m_collisions.GetPublisher() != nullptr; }
    void DestroyParticleSet();
    VehicleParticleSet* GetParticleSet() const { return m_pSet.get(); }
    void SetFrameReader(FrameReader reader) { m_reader = reader; }
    // The race shows every car's effects, also of cars not drawn.
    void SetShowAll(bool showAll) { m_bShowAll = showAll; }
    // Half the extent of the box around the car tested against the camera.
    void SetBoundingRadius(float radius) { m_fRadius = radius; }

    // The physics' exhaust event, with its status word.
    void OnExhaustEvent(uint32_t status);
    void OnCollision(const VehicleParticleSet::Collision& collision);
    // The vehicle's events: a backfire and an anti-lag flame both light the exhausts (with the
    // physics' state word); a collision is kept when it is the frame's strongest.
    void OnBackfire() override;
    void OnAntiLagFlame() override { OnBackfire(); }
    void OnCollision(const Physics::CollisionReport& report) override;
    void Reset();

    // The frame's effects-off mask: all ones while the car is not presentable, has been out
    // of view beyond the limit, or (an opponent) is coarser than level 3.
    uint32_t ComputeMask(bool presentable, bool inFrustum, float dt, bool localHuman, int32_t lodLevel,
                         uint32_t effectsOff, bool* inView);
    float GetOutOfViewTime() const { return m_fOutOfView; }
    // The "TrackTerrains" group's members as the catalogue held them at set-up (0: none).
    uint64_t GetTrackTerrains() const { return m_trackTerrains; }

private:
    // The pipes of the behaviour's "EXHAUSTS" item, placed relative to its "ROOT" item's
    // object (the model's origin without one), become the set's exhausts.
    void SetUpExhausts();
    // The engine smoke's object of the owner's model, followed each frame (none: the smoke
    // stands at the model's root).
    void SetUpEngineSmokeDummy(ParticleEmitterSource* source);
    // The level of the car's "Cracked Radiator" effect into the frame, when its damage model
    // has one; the effect's index is looked up once per damage model.
    void ReadEngineDamage(const CXR_BaseVehicle& vehicle, VehicleParticleSet::Frame* frame);

    std::unique_ptr<VehicleParticleSet> m_pSet;
    CXR_BaseVehicle* m_pVehicle = nullptr;
    float m_fOutOfView = 0.0f;
    float m_fRadius = 3.0f;
    bool m_bShowAll = false;
    FrameReader m_reader = nullptr;
    uint64_t m_trackTerrains = 0;
    ZUN::TRef<ZUN::CObject3d> m_smokeDummy;
    ZUN::GMatrix m_smokeDummyWorld = ZUN::GMatrix::IDENTITY;
    Physics::Vehicle* m_pPhysics = nullptr;
    // Compared only: the damage model the effect index was looked up in.
    const DamageComponent* m_pDamage = nullptr;
    int32_t m_iSmokeEffect = -1;
    bool m_bSmokeEffectLookedUp = false;
    SubscriberHelper<Physics::ExhaustEventObserver> m_exhaust{this};
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_collisions{this};
};

} // namespace GCLib
