// The race's graphics manager: gives every race vehicle's car body, crew and cockpit their
// behaviour inputs when the race graphics are built, and fills them each frame from the
// vehicle, its physics and its damage before the components update. It runs the race-wide
// modules, the race drawables, the rear-view mirrors' reflections, the track emitters by
// distance and the race's timed-effect slots, and gives everything back at a reset.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/components/ControlZonesSettings.h"
#include "game3d/graphic_component/vehicle/AttachablePartLinks.h"
#include "game3d/graphic_component/vehicle/EmitterGroupSetup.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/graphics/ClassIdList.h"
#include "libs/gamelib/graphics/GfxClothGroup.h"
#include "libs/gamelib/graphics/ParticleManager.h"
#include "libs/gamelib/graphics/ParticleSystemRecords.h"
#include "libs/gamelib/graphics/VehicleSkidTrails.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

class CXR_BaseVehicle;
class DirtProperties;
class CXR_XmlElement;
class CXR_DrawableLine;
class CXR_DrawableSpline;
class CXR_SampledSpline;
class RaceDrawable;
namespace CollisionLib {
class Terrain;
}
namespace ZUN {
class CCamera;
class CGameWorld;
class CObject3d;
class CPointEmitter;
class Object;
class ZUN_SyncSkidManager;
} // namespace ZUN
namespace Physics {
class Wheel;
}
namespace cameralib {
class CXR_Camera;
class CXR_CameraMng;
} // namespace cameralib
namespace GCLib {
class BehaviourInput;
class BehaviourInputVehicle;
class CockpitBehaviourInput;
class GraphicComponentInterface;
class GraphicComponentVehicle;
class ParticlesBehaviour;
} // namespace GCLib
namespace RenderLib {
class CThreadReflectionMatrix;
class RenderTargetInterface;
class SceneEnvSettings;
} // namespace RenderLib

class CXR_GraphicsManager : public RaceConstruction::RaceGraphics {
public:
    static constexpr int kMaxWheels = 4;

    // One physics wheel in one frame.
    struct SWheelFrame {
        ZUN::GVector3 m_vCentre;
        ZUN::GVector3 m_vDir{0.0f, 0.0f, 1.0f};
        ZUN::GVector3 m_vUp{0.0f, 1.0f, 0.0f};
        ZUN::GVector3 m_vContactPosition; // without the bump
        ZUN::GVector3 m_vContactNormal{0.0f, 1.0f, 0.0f};
        float m_fRadius = 0.5f;
        float m_fWidth = 0.0f;
        float m_fSpinSpeed = 0.0f;
        ZUN::GVector3 m_vContactBump; // the contact point with the bump
        float m_fWaterHeight = 0.0f;  // water height at the contact
        float m_fSpinAngle = 0.0f;    // the wheel's accumulated turn about its axle, radians
        float m_fBrakeHeat = 0.0f;    // the disc's temperature over its upper one, 0 to 1
    };

    // What the fills take from a vehicle's physics in one frame.
    struct SVehicleFrame {
        bool m_bHasPhysics = false;
        // The body's world matrix, its translation the body position minus the rotated
        // centre-of-mass offset.
        ZUN::GMatrix m_mBody = ZUN::GMatrix::IDENTITY;
        float m_fSpeed = 0.0f;
        float m_fSteeringAngle = 0.0f; // maximum steering angle x steering ratio in -1..1
        float m_fMaxSteeringAngle = 0.0f;
        float m_fEngineRpm = 0.0f;
        int32_t m_iGear = 0; // physics gear number minus one (-1 reverse, 0 neutral)
        float m_fHandbrake = 0.0f;
        float m_fBrake = 0.0f;
        float m_fThrottle = 0.0f;
        // The watched value of each wheel (the driver's is wheel 0, the co-driver's wheel 2).
        float m_afWheelValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float m_fLateralVelocity = 0.0f;
        float m_fShiftLight = 0.0f;
        int m_iWheelCount = 0;
        SWheelFrame m_aWheels[kMaxWheels];
    };

    static const ZUN::CObjectId kVehicleKey;
    static const ZUN::CObjectId kDriverKey;
    static const ZUN::CObjectId kCodriverKey;
    static const ZUN::CObjectId kCockpitKey;
    static const ZUN::CObjectId kHandsKey;

    // An entry flag: the set-up re-applies the drawable's visibility.
    static constexpr uint32_t kReshowAtSetUp = 1u << 2;
    // The race's timed effects: a race of more than two cars and no ghosts keeps 21 (8
    // online) for 5 s (3 s online); any other keeps 2 for 1,000,000 s.
    static constexpr int kFieldEffects = 21;
    static constexpr int kOnlineFieldEffects = 8;
    static constexpr float kFieldEffectLife = 5.0f;
    static constexpr float kOnlineFieldEffectLife = 3.0f;
    static constexpr int kFewEffects = 2;
    static constexpr float kFewEffectLife = 1000000.0f;

    // A rear-view mirror of a vehicle: a plane in the body's frame, and what the frame
    // update makes of it.
    struct SMirror {
        CXR_BaseVehicle* m_pVehicle = nullptr;
        ZUN::GVector3 m_vLocalPoint;
        ZUN::GVector3 m_vLocalNormal{0.0f, 0.0f, -1.0f};
        ZUN::GMatrix m_mReflection = ZUN::GMatrix::IDENTITY;
        bool m_bActive = false;
    };

    // What the set-up gives a vehicle's behaviours besides the vehicle itself.
    struct SVehicleBinding {
        // The car's name: its attachable-part links are the file's links with this suffix.
        const char* m_szName = "";
        // The track's surface set the wheels take (the set-up's wheel record).
        const int32_t* m_piWheelSurfaces = nullptr;
        // The track's dirt (null: the wheels and body take none from the track).
        const DirtProperties* m_pTrackDirt = nullptr;
        // The race cameras the camera-based level of detail reads.
        cameralib::CXR_CameraMng* m_pCameras = nullptr;
        // The car's graphics control zones (null: none).
        ControlZonesSettings* m_pZones = nullptr;
        // The track surface mode the car's particles are set up for; 0 to 4 also choose the
        // wheels' set ("WheelAsph" to "WheelSnow").
        int m_iSurfaceMode = 0;
    };
    // The file of the cars' attachable parts.
    static constexpr const char* kAttachablePartsFile = "Data\\Cars\\AttachableParts.xml";

    // `parameter` is what the builder was given (the race's participant count).
    explicit CXR_GraphicsManager(int parameter = 0) : m_iParameter(parameter) {}
    CXR_GraphicsManager(const CXR_GraphicsManager&) = delete;
    CXR_GraphicsManager& operator=(const CXR_GraphicsManager&) = delete;
    // Takes every input it made back from its component and deletes it.
    ~CXR_GraphicsManager() override;

    // The world's scene settings whose records the inputs point at; null (the default) for
    // the race world's own, read through it each frame.
    void SetSceneSettings(RenderLib::SceneEnvSettings* settings) { m_pSceneSettings = settings; }
    // The render targets whose rear-view colour target the cockpits' mirrors show; null for
    // none (the mirrors keep their own texture).
    void SetRenderTargets(RenderLib::RenderTargetInterface* targets) { m_pRenderTargets = targets; }

    // Gives the vehicle's car body, crew and cockpit components the inputs they lack (a car
    // placed by the game gets a new body input); the cockpit input takes the vehicle's gauge
    // range from the game file manager when its two ends differ. A cockpit that gets its
    // input here is prepared then, and its mirrors take the rear-view colour target.
    void CreateBehaviourInputs(CXR_BaseVehicle& vehicle);
    // Fills the vehicle's inputs for this frame: the car body, the crew, then the cockpit.
    void FillBehaviourInputs(CXR_BaseVehicle& vehicle, const SVehicleFrame& frame);
    // Reads the frame's values from the vehicle's physics (none without physics).
    static void ReadVehicleFrame(const CXR_BaseVehicle& vehicle, SVehicleFrame* frame);
    // Where a physics wheel's hub is in the world: its radius above its ground contact along
    // its up (the frame's wheel centre, where the wheel is drawn).
    static ZUN::GVector3 WheelHub(const Physics::Wheel& wheel);
    // What reads a vehicle's frame for the race-wide modules (ReadVehicleFrame in the race).
    using FrameReader = void (*)(const CXR_BaseVehicle& vehicle, SVehicleFrame* frame);
    // Takes every input it made back from its component and deletes it.
    void DestroyBehaviourInputs();

    // --- Race-wide graphic modules (owned, deleted with the manager)
    // The race's module file.
    static constexpr const char* kModulesFile = kGraphicModulesFile;
    // A new module of the class, appended to the list; null when the list has one of that
    // id already or the registry makes none.
    GraphicModule::IGraphicModule* CreateModule(uint64_t id);
    // Every "Module" child of the file's root: the hash of its "ClassId" finds or creates
    // the module, which reads the element. False, with the file and why in `reason`, when
    // the document does not load (no module is made then).
    bool LoadModules(const char* path, std::string* reason) override;
    void LoadModules(const CXR_XmlElement* root);
    ClassIdList& GetModules() { return m_modules; }
    const ClassIdList& GetModules() const { return m_modules; }
    // The frame, in order: the camera-target vehicle's cockpit view to the world, every
    // module's update in list order, each vehicle's inputs filled from its physics, the
    // mirrors, every drawable, the timed effects aged by the stepped time, the camera's
    // matrix and frustum copied, then the track emitters switched by distance and view.
    void Update(float frameTime, float steppedTime) override;
    // Every enabled scene component: its "Race" group takes the race mode, then its "Pause"
    // group the pause mode (through the group activation: 1 off, 2 that group alone).
    void SetGraphicsMode(int32_t raceMode, int32_t pauseMode) override;
    // Into the "Vehicle" body input's StoredMatrix.
    bool StoreVehicleMatrix(CXR_BaseVehicle& vehicle, const ZUN::GMatrix& matrix) override;
    // Binds each behaviour of the vehicle's graphic component to what it reads of the
    // vehicle, by class id; collects the car's attachable parts (refreshed from its physics
    // every frame). Nothing without the component or the vehicle.
    // A composite's children are bound with it, depth first, into the same list of parts.
    void BindVehicleItems(GCLib::GraphicComponentInterface* component, CXR_BaseVehicle* vehicle,
                          const SVehicleBinding& binding);
    // What BindVehicleItems gave the component's behaviours (and its children's) taken back:
    // they keep no pointer into a car, its physics or the race's particles, and the
    // co-driver stops listening. The cars' graphics are resources that outlive the race.
    static void UnbindVehicleItems(GCLib::GraphicComponentInterface* component);
    // The race's set-up of each car's graphics: a car whose body ("Vehicle") is there has
    // its graphics prepared and bound for the track's surface mode, then its cockpit with
    // mode 6. The race's cameras become those whose target car the frame follows, and the
    // timed effects are sized for the race's field (its cars, its ghosts, online or not).
    // The race is kept for the frame until its graphics are reset.
    void SetupVehicleGraphics(CRace& race, int32_t setUpValue) override;
    // Each car's body from its model, once its graphics are bound: its wheel table (each
    // physics wheel in order takes the first "WHEEL" item not yet taken; its model radius is
    // half the height of the item's object's box), each wheel's size measured from that
    // object handed to the physics wheel (refused when not a plausible wheel), and the
    // driver's bones ("BONE_DRIVER", "BONE_NECK") given to the physics. A body that has its
    // wheel table keeps it.
    void SetVehicleBehaviours();
    // A wheel's size from its model object's box: radius half its height, width its breadth
    // across the car. False for a box that gives no plausible wheel (0.05 to 2 m across, 0.02
    // to 1.5 m wide, finite).
    static bool MeasureWheel(const ZUN::CObject3d& object, float* radius, float* width);
    // The surface mode of the track's kind: "ASPHD" 1 and "ASPHW" 2 for a car with the
    // dry-tarmac wheel object (0 without), "GRAV" 3, anything else 4.
    static constexpr const char* kAsphaltWheelObject = "WHEEL_P_ASPHD_FL";
    static constexpr int kCockpitSurfaceMode = 6;
    static int SurfaceModeOf(const char* terrainKind, bool asphaltWheels);
    int32_t GetSetUpValue() const { return m_iSetUpValue; }
    // The race's cameras: each frame the car their current target belongs to is the
    // followed car (kept while the target is no car). Null: the followed car is set alone.
    void SetCameraManager(cameralib::CXR_CameraMng* cameras) { m_pCameras = cameras; }
    // Every car's graphics let go of it (UnbindVehicleItems, then ResetBehaviours), the
    // drawables reset, the skid-mark, mirror and reflection hand-overs taken back.
    void ResetGraphics() override;
    size_t GetAttachablePartsCount() const { return m_attachableParts.size(); }
    const GCLib::AttachablePartLinks* GetAttachableParts(size_t i) const
    {
        return i < m_attachableParts.size() ? m_attachableParts[i].first.get() : nullptr;
    }
    // Components the race updates besides the vehicles', with their kind (4 ghost cars,
    // 12 ghost driver names); a component is listed once.
    void AddUpdatedComponent(GCLib::GraphicComponentInterface* component, int kind);
    bool RemoveUpdatedComponent(GCLib::GraphicComponentInterface* component);
    size_t GetUpdatedComponentCount() const { return m_updated.size(); }
    int FindUpdatedComponentKind(const GCLib::GraphicComponentInterface* component) const;
    // Whether the ghost cars may show, and whether the ghost's path line shows; the ghost
    // module reads both each frame.
    void SetPhantomsVisible(bool enabled) { m_bPhantomsVisible = enabled; }
    bool ArePhantomsVisible() const { return m_bPhantomsVisible; }
    void SetPhantomSplineVisible(bool visible) { m_bPhantomSplineVisible = visible; }
    bool IsPhantomSplineVisible() const { return m_bPhantomSplineVisible; }
    // The ghost module's class id (the race's ghost cars and the ghost's path).
    static constexpr uint64_t kGhostModuleId = ZUN::Hash64("GraphicModule::PhantomModule");
    // The game's ghost toggle: whether the ghost cars may show. Answers the race's ghost
    // module, null when it has none.
    GraphicModule::IGraphicModule* SetGhostModuleFlag(bool value)
    {
        m_bPhantomsVisible = value;
        return FindModule(kGhostModuleId);
    }
    // The game's path toggle: the ghost's path shows only its part around the ghost while
    // focused, all of it otherwise; the ghost module applies it each frame.
    void SetGhostPathFocus(bool focus) { m_bPhantomPathShowAll = !focus; }
    bool IsPhantomPathShowingAll() const { return m_bPhantomPathShowAll; }

    // --- The race construction's last step
    GraphicModule::IGraphicModule* FindModule(uint64_t classId) override { return m_modules.Find(classId); }
    bool DeleteModule(uint64_t classId) override;
    // Marks construction complete (the modules need nothing more of it).
    void CompleteConstruction() override { m_bConstructionComplete = true; }
    bool IsConstructionComplete() const { return m_bConstructionComplete; }
    void TakeVehicles(CXR_BaseVehicle* const* vehicles, size_t count) override;
    size_t GetVehicleCount() const { return m_vehicles.size(); }

    // --- The race's life
    // Keeps the object as the race's world when it is a game world, else none; returns it.
    ZUN::CGameWorld* SetWorld(ZUN::Object* object) override;
    ZUN::CGameWorld* GetWorld() const { return m_pWorld; }
    // The race's set-up: the world hears the cockpit view, every vehicle gets its inputs
    // (a remote one a new body input), and the drawables marked for it re-apply their
    // visibility.
    void SetUp() override;
    // Every child component of each vehicle's car, cockpit and extra graphics loses its
    // input.
    void ReleaseInputs();
    // The race goes back to its start: the timed effects are freed, every scene component
    // is released, the drawables reset and go, the mirrors are forgotten.
    void Reset();
    // Every behaviour of the component's "Race" group that keeps race state (deformation,
    // damage, lights, attached parts, camera-chosen detail, dirt, particles, wheel dirt)
    // goes back to its start, then the same for each child component, depth first; the
    // component's input is cleared last. Nothing without a component.
    static void ResetBehaviours(GCLib::GraphicComponentInterface* component);
    // Whether a behaviour of the class keeps race state that ResetBehaviours resets.
    static bool KeepsRaceState(uint32_t behaviourClassId);
    // How a vehicle's frame is read (the physics in the race).
    void SetFrameReader(FrameReader reader) { m_reader = reader ? reader : &CXR_GraphicsManager::ReadVehicleFrame; }
    // The vehicle whose cockpit view the world follows; null for none.
    void SetCameraTarget(CXR_BaseVehicle* vehicle) { m_pCameraTarget = vehicle; }
    CXR_BaseVehicle* GetCameraTarget() const { return m_pCameraTarget; }
    // The world's target record for the camera-target vehicle: the current slot's counter
    // cleared, then, with a target whose car body has its input, the centre of the body's
    // first root object's local box placed by the input's transform, the upright rotation
    // of the body's heading, the world's time, and the counter counted once.
    void UpdateTargetRecord();
    // The rotation about the vertical of the body's heading in the horizontal plane: from
    // its first axis, or from its third when the third stands more upright.
    static ZUN::GMatrix UprightHeading(const ZUN::GMatrix& body);
    // --- What the world takes from the race each frame
    // Whether the camera is the in-car view or the driver's-eye view: its own settings'
    // class (a camera without settings is neither).
    static bool IsInternalCamera(const cameralib::CXR_Camera* camera);
    static bool IsPhysicCockpitCamera(const cameralib::CXR_Camera* camera);
    // The planar environment switch of the race cameras' current camera when it is one of
    // the two in-car kinds (read from its own settings); false for any other camera.
    bool WantsPlanarEnvironment() const;
    // The race's simulation time for a frame's stepped time: scaled by the physics' step over
    // the race's physics sub-step, negative while the race plays backwards.
    float SimulationTime(float steppedTime) const;
    // The world's end of the frame: the planar switch, its animated objects run by the
    // simulation time, and the followed car's progress on its stage.
    void PassFrameToWorld(float frameTime, float steppedTime);
    // Under a rainy climate every car's wipers run (started before the cockpits turn them).
    void RunWipersUnderRain();
    // From the cockpit the followed car's lens wipers sweep the world's lens drops (the right
    // one, then the left); from any other camera none do.
    void HandLensWipersToWorld();
    // Every car the race draws but the followed one (whose body the world's special section
    // holds) to the world, each body's box where its placement stands, so that their wheels
    // press the stage's water too (CGameWorld::SetWaterCars).
    void HandWaterTheOtherCars();
    CRace* GetRace() const { return m_pRace; }

    // The camera whose matrix and frustum the frame copies; null: the world's current camera.
    void SetCamera(const ZUN::CCamera* camera) { m_pCamera = camera; }
    const ZUN::GMatrix& GetCameraMatrix() const { return m_mCamera; }

    // --- Scene components: entries 0 to the enabled count - 1 are the enabled ones.
    void AddComponentEntry(GCLib::GraphicComponentInterface* component, uint32_t flags);
    // Swaps an enabled component's entry out of the enabled part; nothing otherwise.
    void DisableComponentEntry(GCLib::GraphicComponentInterface* component);
    void ReleaseComponents();
    size_t GetComponentEntryCount() const { return m_components.size(); }
    size_t GetEnabledEntryCount() const { return m_enabledEntries; }
    GCLib::GraphicComponentInterface* GetComponentEntry(size_t index) const
    {
        return index < m_components.size() ? m_components[index].second : nullptr;
    }

    // --- Drawables (owned)
    void AddDrawable(RaceDrawable* drawable, uint32_t flags);
    size_t GetDrawableCount() const { return m_drawables.size(); }
    // The finish lines: the race's line drawable (made on first use) gets its bands; the
    // race asks for width 1, height 0.05 and colour kFinishLineColour.
    static constexpr uint32_t kFinishLineColour = 0x78C8C8C8u; // (200, 200, 200, 120) as ARGB
    CXR_DrawableLine* CreateDrawLine(float width, float height, const float* distances, size_t count,
                                     uint32_t colour, CollisionLib::Terrain* terrain, const CXR_SampledSpline& spline);
    // The drive path along the spline (replacing an earlier one), half transparent white.
    static constexpr uint32_t kDrivePathColour = 0x80FFFFFFu;
    CXR_DrawableSpline* CreateDrivePath(const CXR_SampledSpline& spline, float width, float height);
    CXR_DrawableLine* GetFinishLines() const { return m_pFinishLines; }
    // The race's finish lines: width 1, height 0.05, kFinishLineColour.
    void CreateFinishLines(const float* distances, size_t count, CollisionLib::Terrain* terrain,
                           const CXR_SampledSpline& spline) override
    {
        CreateDrawLine(1.0f, 0.05f, distances, count, kFinishLineColour, terrain, spline);
    }
    // The race's drive path: width "SplineWidth" and height "SplineTrackOffset" of the game's
    // configuration (its defaults without one).
    void CreateRaceDrivePath(const CXR_SampledSpline& spline) override;
    CXR_DrawableSpline* GetDrivePath() const { return m_pDrivePath; }

    // --- Mirrors
    void AddMirror(const SMirror& mirror) { m_mirrors.push_back(mirror); }
    const SMirror& GetMirror(size_t index) const { return m_mirrors[index]; }
    size_t GetMirrorCount() const { return m_mirrors.size(); }
    // Each mirror's reflection through its plane placed with the vehicle's body; active
    // while the vehicle's car body shows.
    void UpdateMirrors();
    // The reflection through the plane (normalised here): I - 2nn' with translation -2dn.
    static ZUN::GMatrix ReflectionMatrix(const ZUN::GPlane& plane);
    // One hand-over of the mirror reflection to the drawing per car with mirrors, made at the
    // set-up and added to the world (none without a world); each frame it takes the car's
    // first mirror's reflection.
    void CreateReflectionSyncs();
    // Every hand-over taken back from the world (a reset, a new world, the end).
    void RemoveReflectionSyncs();
    size_t GetReflectionSyncCount() const { return m_reflectionSyncs.size(); }
    // Null for a car without one.
    RenderLib::CThreadReflectionMatrix* FindReflectionSync(const CXR_BaseVehicle* vehicle) const;

    // --- Track emitters and timed effects
    // The emitter at the position is switched on only near enough to the camera (no range:
    // any distance) and inside its view; `range` stays the caller's.
    void AddEmitterEntry(ZUN::CPointEmitter* emitter, const ZUN::GVector3& position, const float* range);
    size_t GetEmitterEntryCount() const { return m_emitters.size(); }
    void ConfigureTimedEffects(size_t entryCount, size_t vehicleCount, bool online);
    int GetParameter() const { return m_iParameter; }

    // --- The race's particle systems, loaded from the particle configuration
    struct ParticleLoadSettings {
        ZUN::CObjectId weather{"Sunny"}; // a set-up's "Condition" is matched against it
        bool wetCondition = false;       // no skid smoke nor fords on a wet race
        std::string trackParticlesFile;  // the track scene's "ParticlesCfg"; empty: none
        size_t entryCount = 1;           // vehicles the race shows
        uint32_t budget = 0;             // the vehicles' particle budget
        std::vector<uint64_t> terrains;  // ids of the race's terrain names
        std::vector<uint64_t> materialGroups; // ids of the catalogue's material groups
    };
    // The name the collection loaded last is published under (taken back when it goes).
    static constexpr const char* kParticleSystemsName = "Particles.ParticleSystems";
    static constexpr const char* kVehicleParticleFile = "gfx\\careffects\\VehicleParticleCfg.xml";
    static constexpr const char* kCarEffectsFolder = "gfx\\careffects\\";
    static constexpr const char* kParticlePictures = "gfx\\careffects\\pictures\\";
    // Every particle system of the race: the vehicles' collection, the track's, then the
    // race's own effects. What could not load is told in `report` (one line each).
    void LoadParticles(const ParticleLoadSettings& settings, std::string* report = nullptr);
    // The same for a race, only with a world: its weather and wet condition, its track
    // scene's "ParticlesCfg", its vehicle count, and the catalogue's materials and groups
    // as the ground and collisions the set-ups may name.
    void LoadParticles(const CRace& race, uint32_t budget, std::string* report) override;
    // Collection 1 (vehicles) or 2 (track) from the file; false, with the reason, when the
    // file does not load. Each set-up that applies makes its system.
    bool LoadParticleCollection(int slot, const ParticleLoadSettings& settings, uint32_t multiplier, const char* path,
                                std::string* reason = nullptr);
    // The same with a collection already read (owned from now on).
    void ApplyParticleCollection(int slot, const ParticleLoadSettings& settings, uint32_t multiplier,
                                 ParticleSystems::ParticleSystemsCollection* collection);
    // The system of a pair of files (and of its numbered variants); its slot, or -1 with
    // the reason. With `emitters` the slot's first emitters are copied into it.
    int CreateParticleSystem(uint32_t emitterCount, const char* systemFile, const char* typeFile,
                             const char* overrideFolder, std::vector<ZUN::CPointEmitter*>* emitters = nullptr,
                             std::string* reason = nullptr);
    // The store's pair for the type the files name (an earlier pair of that type stays);
    // null when neither the files nor their fallbacks load.
    const ParticleManager::Pair* LoadParticlePair(const char* systemFile, const char* typeFile,
                                                  const char* fallbackSystem, const char* fallbackType,
                                                  const ZUN_SLegacyPType* typeOverride = nullptr,
                                                  std::string* reason = nullptr);
    // The affector of the slot's family, configured over the whole system and owned by the
    // particle manager.
    ZUN::ZUN_SmokeAffector* CreateParticleAffector(int slot, ZUN::CParticleSystem* system,
                                                    const ParticleManager::Pair& pair);
    ParticleManager& GetParticleManager() { return m_particleManager; }

    // --- Skid marks
    // Only with a world: the skid manager is made and handed to the world (which runs it
    // once it is active), or emptied when it exists. A new world or the end takes it back.
    void InstallSkidManager() override;
    void BuildClothGroups(PhysicsSimulation* physics) override;
    size_t GetClothGroupCount() const { return m_clothGroups.size(); }
    GfxClothGroup* GetClothGroup(size_t i) const { return m_clothGroups[i].get(); }
    ZUN::ZUN_SyncSkidManager* GetSkidManager() const { return m_pSkidManager; }
    // Which tyre mark each track material takes (a race loads them with its particles).
    static constexpr const char* kFurrowsFile = "data\\Furrows.xml";
    // The records of the file for the materials; false, with the reason, when it does not load
    // (no marks then).
    bool LoadFurrows(const char* path, const std::vector<uint64_t>& materials, std::string* reason = nullptr);
    const std::vector<FurrowEntry>& GetFurrows() const { return m_furrows; }
    // The terrain and contact effects the vehicles' collection gives each car, as the race
    // applied it (its weather, its materials); empty without that collection.
    const std::vector<EmitterGroupSetup>& GetEmitterGroupSetups() const { return m_emitterGroups; }
    // The local player's car, bound with a particle behaviour, lays its marks in trails of its
    // own (one per wheel for each kind of mark), registered with the skid manager; null for
    // another car.
    const VehicleSkidTrails* FindSkidTrails(const CXR_BaseVehicle* vehicle) const;
    const ParticleSetupList& GetParticleSetups(int slot) const { return m_particleSetups[slot == 2 ? 1 : 0]; }
    ParticleSystems::ParticleSystemsCollection* GetParticleCollection(int slot) const
    {
        return m_particleCollections[slot == 2 ? 1 : 0];
    }
    // A "Condition" list applies to the weather: empty, "_All_" or one of its names.
    static bool ConditionApplies(const char* condition, const ZUN::CObjectId& weather);

private:
    void FillVehicleInput(CXR_BaseVehicle& vehicle, GCLib::BehaviourInputVehicle& input, const SVehicleFrame& frame);
    // The crew is hidden with the car alone: seen from its cockpit, the car shows its crew.
    void FillCrewInput(CXR_BaseVehicle& vehicle, const GCLib::BehaviourInputVehicle* body,
                       GCLib::CockpitBehaviourInput& input, const SVehicleFrame& frame, int wheel);
    void FillCockpitInput(CXR_BaseVehicle& vehicle, GCLib::CockpitBehaviourInput& input, const SVehicleFrame& frame,
                          bool withWipers);
    // Entry i of the body input's wheels for each physics wheel i that has a wheel link,
    // its centre, hub and axes in the car's frame (the body matrix's inverse: the wheel
    // objects hang from the car; the ground contact stays in the world), with the wheel's spin
    // angle and brake heat.
    static void FillWheels(const GCLib::GraphicComponentVehicle& body, GCLib::BehaviourInputVehicle& input,
                           const SVehicleFrame& frame);
    void Give(GCLib::GraphicComponentInterface* component, GCLib::BehaviourInput* input);
    // Whether INPUT is one this manager gave COMPONENT (and still holds).
    bool Gave(const GCLib::GraphicComponentInterface* component, const GCLib::BehaviourInput* input) const;
    void UpdateEmitters();
    void FollowCockpitView();
    // The world's near object: the top of the followed car's body, where the body is.
    void FocusWorld();
    // The top object of the followed car's "Vehicle" item; null without one.
    ZUN::CObject3d* FollowedBodyTop();

    struct SEmitterEntry {
        ZUN::CPointEmitter* m_pEmitter;
        ZUN::GVector3 m_vPosition;
        const float* m_pRange;
    };

    // The settings given, else the race world's (null without either).
    RenderLib::SceneEnvSettings* SceneSettingsForInputs() const;
    RenderLib::SceneEnvSettings* m_pSceneSettings = nullptr;
    RenderLib::RenderTargetInterface* m_pRenderTargets = nullptr;
    // Inputs made here and the component each was given to.
    std::vector<std::pair<GCLib::GraphicComponentInterface*, GCLib::BehaviourInput*>> m_inputs;
    ClassIdList m_modules;
    std::vector<std::pair<GCLib::GraphicComponentInterface*, int>> m_updated;
    bool m_bPhantomsVisible = false;
    bool m_bPhantomSplineVisible = true;
    bool m_bPhantomPathShowAll = true;
    bool m_bConstructionComplete = false;
    int m_iParameter = 0;
    std::vector<CXR_BaseVehicle*> m_vehicles;
    ZUN::CGameWorld* m_pWorld = nullptr;
    // One per cloth kind; released before the world they were added to.
    std::vector<std::unique_ptr<GfxClothGroup>> m_clothGroups;
    FrameReader m_reader = &CXR_GraphicsManager::ReadVehicleFrame;
    CXR_BaseVehicle* m_pCameraTarget = nullptr;
    cameralib::CXR_CameraMng* m_pCameras = nullptr;
    // Each bound car's wheel set (its surface mode), read by its wheels' dirt: a deque keeps
    // the addresses handed out.
    std::deque<int32_t> m_wheelSets;
    int32_t m_iSetUpValue = 0;
    // The race whose graphics these are, from its set-up until its graphics are reset.
    CRace* m_pRace = nullptr;
    void FollowCameraTarget();
    // The drive path's window follows the followed car's sample on its line.
    void FollowDrivePath();
    // The camera set with SetCamera, else the world's current one; null for none.
    const ZUN::CCamera* FrameCamera() const;
    void BindItems(GCLib::GraphicComponentInterface* component, CXR_BaseVehicle* vehicle,
                   const SVehicleBinding& binding, GCLib::AttachablePartLinks& parts);
    bool m_bCockpitView = false;
    const ZUN::CCamera* m_pCamera = nullptr;
    ZUN::GMatrix m_mCamera = ZUN::GMatrix::IDENTITY;
    std::vector<std::pair<uint32_t, GCLib::GraphicComponentInterface*>> m_components;
    // The cars' and cockpits' components the set-up bound (not owned), updated every frame.
    std::vector<GCLib::GraphicComponentInterface*> m_raceComponents;
    size_t m_enabledEntries = 0;
    std::vector<std::pair<uint32_t, RaceDrawable*>> m_drawables;
    CXR_DrawableLine* m_pFinishLines = nullptr; // in m_drawables
    CXR_DrawableSpline* m_pDrivePath = nullptr; // in m_drawables
    std::vector<SMirror> m_mirrors;
    std::vector<SEmitterEntry> m_emitters;
    ParticleManager m_particleManager;
    ParticleSetupList m_particleSetups[2];
    ParticleSystems::ParticleSystemsCollection* m_particleCollections[2] = {nullptr, nullptr};
    void FreeParticleCollection(int index);
    std::vector<ZUN::CObject3d*> m_scratchRoots; // reused each frame
    std::vector<std::pair<const CXR_BaseVehicle*, RenderLib::CThreadReflectionMatrix*>> m_reflectionSyncs;
    ZUN::ZUN_SyncSkidManager* m_pSkidManager = nullptr; // the world's thread manager frees it
    void RemoveSkidManager();
    std::vector<FurrowEntry> m_furrows;
    std::vector<EmitterGroupSetup> m_emitterGroups;
    struct SVehicleSkids {
        const CXR_BaseVehicle* m_pVehicle;
        GCLib::ParticlesBehaviour* m_pBehaviour;
        std::unique_ptr<VehicleSkidTrails> m_pTrails;
    };
    // Made when the car's particle behaviour is bound; fed every frame.
    std::vector<SVehicleSkids> m_skids;
    void CreateSkidTrails(const CXR_BaseVehicle& vehicle, GCLib::ParticlesBehaviour& behaviour);
    void FeedSkidTrails();
    // Each bound car's attachable-part links and the physics they follow.
    std::vector<std::pair<std::unique_ptr<GCLib::AttachablePartLinks>, const CXR_BaseVehicle*>> m_attachableParts;
};
