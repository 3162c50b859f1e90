// The race's physics driver: owns the physics world, keeps the simulated vehicles and runs
// one fixed step over them in a fixed order.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "game/components/ClothAnimator.h"
#include "libs/genericlib/GrowableArray.h"

namespace NET {
class BitStream;
}
class CollidableObjectManager;
class CDeformableCollidableObj3d;
class CXR_SampledSpline;
struct CollidableObjectScene;
namespace Physics {
class Vehicle;
class World;
} // namespace Physics

class PhysicsSimulation {
public:
    // What the simulation steps: a vehicle's physics, and the race's own work on it before
    // and after the vehicles' stepper advances every active vehicle's physics.
    class SimulatedVehicle {
    public:
        virtual ~SimulatedVehicle() = default;
        virtual Physics::Vehicle* GetSimulatedPhysics() = 0;
        // False while the vehicle's owner is inactive: its state then stays as it is.
        virtual bool IsSimulationActive() const = 0;
        virtual void PhysicsPreStep(float dt) = 0;
        virtual void PhysicsPostStep(float dt) = 0;
    };

    // The world comes from the world factory when none is given; null when the factory
    // cannot build one (the vehicles are then stepped without a world).
    explicit PhysicsSimulation(size_t capacity, Physics::World* world = nullptr);
    virtual ~PhysicsSimulation();
    PhysicsSimulation(const PhysicsSimulation&) = delete;
    PhysicsSimulation& operator=(const PhysicsSimulation&) = delete;

    // Sets the step length for the race about to start.
    void Init(void* race, float stepLength, int collidableFlag);
    // True, changing nothing, when the vehicle is simulated already; otherwise it is bound
    // to the world (with its wheels) and appended.
    bool AddVehicle(SimulatedVehicle* vehicle);
    // Forgets every vehicle (the focus too).
    void ClearVehicles()
    {
        m_vehicles.Clear();
        m_pFocus = nullptr;
    }
    void SetFocusVehicle(SimulatedVehicle* vehicle) { m_pFocus = vehicle; }
    SimulatedVehicle* GetFocusVehicle() const { return m_pFocus; }

    float GetTimeStep() const;
    void SetTimeStep(float seconds);
    // Pre-steps of every active vehicle; the vehicles' stepper over the active vehicles'
    // physics and the world (controls once, then in each substep forces, the world's step,
    // the vehicles' steps); the post-steps, the wind and the animators, each with the step
    // length read once at the start.
    void Step();
    // The cloth between the track's poles around the focus vehicle (its body's position and
    // axes; far away without one), in the world's wind.
    void UpdateAnimators(float time);
    // The race hands over its cloth (owned from now; null removes it).
    void SetClothAnimator(std::unique_ptr<ClothAnimator> cloth) { m_pCloth = std::move(cloth); }
    ClothAnimator* GetClothAnimator() const { return m_pCloth.get(); }
    // Before a replay applies a run of frames again: the animators forget what they were
    // shown (with restart, also where they started): the track objects' replay state.
    void ResetAnimators(bool restart);

    // The track objects' manager over the race's track spline, made once when the world
    // simulates; `online` selects the processors' online pools. Null without a world.
    CollidableObjectManager* CreateCollidableObjects(const CXR_SampledSpline* spline, void* splineData, bool online);
    // The manager follows the vehicle and takes the scene's objects (with staticOnly only
    // massless ones get bodies), then places its first windows. The simulation keeps its
    // own list of the objects, each referenced, for as long as the manager reads it (the
    // sections stay the caller's). Once per race: false, changing nothing, for a second
    // scene or without a manager.
    bool SetUpCollidableObjects(Physics::Vehicle* followed, const CollidableObjectScene& scene, bool staticOnly);
    CollidableObjectManager* GetCollidableObjectManager() const { return m_pCollidableObjects; }
    // The track objects' part of the replay frames (nothing without a manager): dynamics,
    // graphics (with a blend of two frames) and objects.
    bool CaptureCollidableDynamics(NET::BitStream& stream);
    bool RestoreCollidableDynamics(NET::BitStream& stream);
    void CaptureCollidableGraphics(NET::BitStream& stream);
    void RestoreCollidableGraphics(NET::BitStream& stream);
    void InterpolateCollidableGraphics(NET::BitStream& a, NET::BitStream& b, float t, bool forward, bool rewindEffect);
    void CaptureCollidableObjects(NET::BitStream& stream);
    bool RestoreCollidableObjects(NET::BitStream& stream, bool skip);
    // The cloth instances' part of a replay frame: their count (16 bits), then one bit per
    // instance, set when it is torn; a count of 0 without cloth.
    void WriteClothInstances(NET::BitStream& stream) const;
    // False, changing nothing, when the record runs short or names another count of
    // instances than the race has.
    bool ReadClothInstances(NET::BitStream& stream);
    // The world's bodies are reset for a new run.
    void ResetWorld();

    Physics::World* GetWorld() const { return m_pWorld; }
    size_t GetVehicleCount() const { return m_vehicles.Count(); }
    SimulatedVehicle* GetVehicle(size_t i) const { return i < m_vehicles.Count() ? m_vehicles[i] : nullptr; }

private:
    Physics::World* m_pWorld = nullptr; // owned
    CollidableObjectManager* m_pCollidableObjects = nullptr; // owned; goes before the world
    // Listens to the track objects and the world: goes before both.
    std::unique_ptr<ClothAnimator> m_pCloth;
    // The scene's objects the manager was given (a reference each); released after it.
    std::vector<CDeformableCollidableObj3d*> m_sceneObjects;
    bool m_bSceneGiven = false;
    ZUN::CGrowableArray<SimulatedVehicle*> m_vehicles;
    // The active vehicles' physics of the step under way; room kept for every vehicle.
    ZUN::CGrowableArray<Physics::Vehicle*> m_stepping;
    SimulatedVehicle* m_pFocus = nullptr;
    void* m_pRace = nullptr;
    float m_fStepWithoutWorld = 0.04f;
};
