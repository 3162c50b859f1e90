// What the race construction's last step asks of the race's graphics: the race-wide
// graphic modules by class id, and the word that construction is complete. The race
// graphics manager answers it; a race without one is built all the same.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class CRace;
class CXR_BaseVehicle;
class CXR_SampledSpline;
namespace CollisionLib {
class Terrain;
}
namespace GraphicModule {
class IGraphicModule;
}
class PhysicsSimulation;
namespace ZUN {
class CGameWorld;
class Object;
struct GMatrix;
} // namespace ZUN

namespace RaceConstruction {

class RaceGraphics {
public:
    // The race's module file.
    static constexpr const char* kGraphicModulesFile = "Data/GraphicManager.xml";

    virtual ~RaceGraphics() = default;
    // The first module of that class id in the module list, or null.
    virtual GraphicModule::IGraphicModule* FindModule(uint64_t classId) = 0;
    // Takes the first module of the id out of the list and deletes it; false when none.
    virtual bool DeleteModule(uint64_t classId) = 0;
    // Every element is told that the race's construction has finished, in list order.
    virtual void CompleteConstruction() = 0;
    // The race's vehicles, told again whenever the vehicle manager's list changes (none:
    // the vehicles are going). The pointers stay the manager's.
    virtual void TakeVehicles(CXR_BaseVehicle* const* vehicles, size_t count) {}

    // --- The race's life, in the order the race calls them
    // The race's world once it exists; the graphics keep it only when it is a game world.
    virtual ZUN::CGameWorld* SetWorld(ZUN::Object* object) { return nullptr; }
    // The race-wide modules from the module file (kGraphicModulesFile in the race); false,
    // with the file and why in `reason`, when it cannot be read.
    virtual bool LoadModules(const char* path, std::string* reason) { return true; }
    // The race's particle systems once its world is set: the vehicles' and the track's
    // configurations and the race's own effects, `budget` emitters for each wheel effect.
    // What could not load is told in `report`, one line each.
    virtual void LoadParticles(const CRace& race, uint32_t budget, std::string* report) {}
    // At the race's transfer: the skid-mark hand-over goes to the race's world (emptied
    // when it is there already).
    virtual void InstallSkidManager() {}
    // At the race's transfer, after the skid-mark hand-over: one drawn group for each kind
    // of the physics' cloth (none without cloth).
    virtual void BuildClothGroups(PhysicsSimulation* physics) {}
    // The first start of the race: the vehicles' inputs and the scene.
    virtual void SetUp() {}
    // Once the race's markers and racing line are loaded: the finish lines, bands across the
    // road at the distances from the start (ascending) along the line, clipped to the
    // drivable ground (`terrain`, null: not clipped).
    virtual void CreateFinishLines(const float* distances, size_t count, CollisionLib::Terrain* terrain,
                                   const CXR_SampledSpline& spline)
    {
    }
    // Once the racing line is loaded, when the player asked for the trajectory help: the
    // drive path along the line, as wide and as high above it as the game's configuration
    // says.
    virtual void CreateRaceDrivePath(const CXR_SampledSpline& spline) {}
    // After the race's first start in its construction: each racing car's graphics (its
    // body, crew and cockpit) prepared for the track's surface and bound to the car, its
    // physics, damage, dirt and co-driver, and to the race's cameras and particles.
    // `setUpValue` is the race request's set-up byte.
    virtual void SetupVehicleGraphics(CRace& race, int32_t setUpValue) {}
    // The race lets its graphics go: every car's graphics let go of the car (its behaviours
    // back to their start and unbound), the drawables reset, the skid-mark and mirror
    // hand-overs taken back from the world.
    virtual void ResetGraphics() {}
    // Every race frame, with the frame's time and the simulated time it stepped.
    virtual void Update(float frameTime, float steppedTime) {}
    // The scene components' display modes: the behaviour group "Race" takes the race value,
    // then "Pause" the pause value (1 off, 2 that group alone).
    virtual void SetGraphicsMode(int32_t raceMode, int32_t pauseMode) {}
    // The placement a car driven from another machine is drawn at (its smoothed one, not its
    // body's): stored in its exterior body's input, which such a car takes its world matrix
    // from. False when the car has no such input.
    virtual bool StoreVehicleMatrix(CXR_BaseVehicle& vehicle, const ZUN::GMatrix& matrix) { return false; }
};

} // namespace RaceConstruction
