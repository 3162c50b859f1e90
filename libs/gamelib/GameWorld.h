// The 3D world of a race: the render library's world with the race's own frame. It is
// activated when the race's world is ready, clears its shared targets over the first
// frames, follows the cockpit view, hides what sits right in front of the race camera
// behind the capsule occluder, switches its stage's water to the planar environment map
// while an in-car camera asks for it, and hands its data across the engine's sides through
// its thread syncs.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "libs/gamelib/SeqMng.h"
#include "libs/gamelib/ThreadCamera.h"
#include "libs/gamelib/ThreadWorldData.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/afx/Wiper.h"
#include "libs/renderlib/settings/MaterialManager.h"
#include "libs/renderlib/settings/ShadowHandOver.h"
#include "libs/renderlib/settings/ShadowMapSettings.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/renderlib/world/WorldResourceTransfer.h"
#include "platform/render/Manager.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"

class Overprint3DContainer;

namespace ZUN {

class CObject3d;
class CParticleSystem;
class ITexture;

class CGameWorld : public RenderLib::Base3dWorld {
public:
    static constexpr uint32_t kClassId = 0xF388812Bu;
    // Frames after activation that start from cleared targets.
    static constexpr int kWarmUpFrames = 3;
    // The race camera this close to the near object (squared: 1.2 m) hides it.
    static constexpr float kNearObjectDistanceSq = 1.44f;
    // What a depth sort gives particles that are not to be drawn.
    static constexpr float kHiddenDepth = -1.7014117e38f;
    // The race's scene, through the race camera (the pipeline's scene of type "Race").
    static constexpr uint64_t kRaceSceneId = ZUN::Hash64("Race");

    CGameWorld();
    ~CGameWorld() override;
    uint32_t GetClassId() const override { return kClassId; }

    // The main side's frame: nothing while inactive.
    int Update(float time, float elapsed) override;
    // The render side's frame: nothing while its copy of the active flag is clear; else the
    // target it starts in cleared to the sky's colour (and its depth), then its scenes.
    int Render(CRenderDevice* device, float time, float elapsed) override;
    // The frame synchronisation: the render side's copies, the pending cockpit view, the
    // occluders to the device, then the render library's synchronisation.
    void SyncPhase() override;

    // The race's scenes: its thread world data made (once), its four targets taken, and its
    // shadow-map settings handed to the program's shadow hand-over.
    void SetupRaceScenes();
    // --- Shadow hand-over
    // The program's hand-over for a thread manager (made on first use), or null. The game
    // sets it at start-up; without it the world keeps its shadow settings to itself.
    using ShadowHandOverSource = RenderLib::ShadowHandOver* (*)(CThreadManager* threads);
    static void SetShadowHandOverSource(ShadowHandOverSource source);
    static ShadowHandOverSource GetShadowHandOverSource();
    // The world's shadow-map settings, handed over at the set-up.
    RenderLib::ShadowMapSettings& GetShadowMapSettings() { return m_shadowSettings; }
    // The materials the render side's fade values reach every drawn frame.
    const RenderLib::MaterialManager& GetMaterialManager() const { return m_materials; }
    // The race's world-ready step: pending thread syncs go to the engine, the warm-up
    // starts. Nothing is drawn before it.
    void ActivateForRace();
    void Deactivate();
    // The world's thread syncs leave the engine's thread manager.
    void RemoveThreadSyncs();
    // To the engine at once while active, else when the world is activated.
    void AddThreadSync(ThreadSync* sync);
    // Takes a sync object added here back: a waiting one is freed, a running one leaves the
    // thread manager (which frees it).
    void RemoveThreadSync(ThreadSync* sync);

    // 1 inside (cockpit), 0 outside; a request equal to the current one changes nothing.
    void SetCockpitView(bool inside);
    void ApplyCockpitView();
    int GetCockpitRequest() const { return m_iCockpitRequest; }
    bool IsCockpitPending() const { return m_bCockpitPending; }
    uint32_t GetCockpitApplications() const { return m_uiCockpitApplications; }

    // The object right in front of the race camera (the car's bonnet or cockpit), counted.
    void SetNearObject(CObject3d* object, const GMatrix& matrix);
    CObject3d* GetNearObject() const { return m_pNearObject; }
    const GMatrix& GetNearMatrix() const { return m_nearMatrix; }
    const SOccluderCapsule& GetCapsule() const { return m_capsule; }
    // The object the world's focus volume follows (the followed car's body), counted; null:
    // none. The volume (the object's local box where its world matrix places it) is built at
    // each frame synchronisation, for the render side to draw with; it is cleared when there
    // is no focus object or the object has no box.
    void SetFocusObject(CObject3d* object);
    CObject3d* GetFocusObject() const { return m_pFocusObject; }
    struct SFocusVolume {
        bool set = false;
        GBox box;
        GMatrix matrix = GMatrix::IDENTITY;
        // The focus object the volume was built from.
        const CObject3d* object = nullptr;
    };
    const SFocusVolume& GetFocusVolume() const { return m_focusVolume; }
    // The lens drops' hand-over: the glass the drops lie on seen from the cockpit (the
    // windscreen, and a second surface or null; counted) and two values of the cockpit's, the
    // share of the drops shown (0..1) and the strength of a splash throwing new ones (0..1).
    // Each raises the hand-over, which the next drawn frame gives the race scene's lens drops.
    void SetLensDropCockpit(CObject3d* object, CObject3d* second);
    void SetLensDropParameters(float fade, float splash);
    // The wipers that sweep the lens drops this frame (the right one, then the left; null:
    // none), copied: the world keeps its own two records, which it brings up to date and
    // gives the race scene's drops at each synchronisation.
    void SetLensDropWipers(const RenderLib::CXR_Wiper* right, const RenderLib::CXR_Wiper* left);
    // The world's records as the last synchronisation left them (null: no such wiper).
    const RenderLib::CXR_Wiper* GetLensDropWiper(int index) const
    {
        return index >= 0 && index < 2 && m_lensWiperSet[index] ? &m_lensWipers[index] : nullptr;
    }
    bool IsLensDropPending() const
    {
        const std::lock_guard<std::mutex> lock(m_lensDropsLock);
        return m_lensDrops.pending;
    }
    // How many hand-overs reached a scene's lens drops.
    uint32_t GetLensDropHandOvers() const
    {
        const std::lock_guard<std::mutex> lock(m_lensDropsLock);
        return m_lensDrops.handedOver;
    }
    void SetBenderVolume(const SBenderVolume& volume) { m_bender = volume; }
    const SBenderVolume& GetBenderVolume() const { return m_bender; }
    // The world's interactive water section, by its name.
    static constexpr uint64_t kInteractiveWaterSectionId = ZUN::Hash64("InteractiveWaterSection");
    // The object that disturbs the stage's water is the one in the slot of the
    // "InteractiveWaterSection" section, the world's special section (the race's per-frame
    // pass puts the followed car there): before each update the world gives that section the
    // object's four wheels' contacts (the bottom corners of its local box where its world
    // matrix places it), which the water's simulation presses in.
    // Every other car the race draws presses the water too: the race graphics hand the world,
    // each frame, each such car's body box and the matrix placing it (the car in the slot never
    // among them), whose four wheels follow the slot car's in the same hand-over. Copied.
    struct SWaterCar {
        GBox box;
        GMatrix place = GMatrix::IDENTITY;
    };
    void SetWaterCars(const SWaterCar* cars, size_t count);
    size_t GetWaterCarCount() const { return m_waterCars.size(); }
    // The wheels' contacts handed over last (x, y, z, 0 each): the slot car's four, then each
    // other car's.
    const CGrowableArray<GVector4>& GetWaterWheels() const { return m_waterWheels; }
    // Updates that handed the water section its wheels.
    uint32_t GetWaterWheelHandOvers() const { return m_waterWheelHandOvers; }

    // --- Animated objects and their sounds
    // An object an animator of the world moves (one with meshes: a helicopter over the stage,
    // a crane turning), and the track environment's mobile sound that follows it (-1: none).
    // The render side stores the object's centre (its world box's, else its place) in its
    // slot, the frame synchronisation hands it to the update side's, and the update side
    // hands the centre of its own slot, once there, to the sound.
    static constexpr int kUpdateSlot = 0, kRenderSlot = 1;
    struct SAnimatedObject {
        TRef<CObject3d> object;
        // The objects it hangs from, held as long as the record: an object does not hold its
        // parent, and the stage's world may let them go before the race gives the records back
        // (its world matrix is its parents' times its own).
        std::vector<TRef<CObject3d>> ancestors;
        int sound = -1;
        GVector3 centre[2] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
        bool valid[2] = {false, false};
    };
    // The records made again: the sounds claimed before given back, then for each animator of
    // the stage's world and of this one, each of its targets with meshes a record with the
    // first unclaimed mobile sound named after it (claimed). Run when the race's scenes are
    // set up and again once the race's sounds exist (the sounds are made after the scenes).
    void FindAnimatedObjectSounds();
    // The records freed, their sounds given back.
    void ClearAnimatedObjects();
    // A copy of the records as they stand.
    std::vector<SAnimatedObject> GetAnimatedObjects() const;
    // Updates that placed a record's sound at its object.
    uint32_t GetAnimatedSoundPlacements() const { return m_animatedSoundPlacements; }

    // The race's 3D overprint, played back after the world's scene in each drawn frame (its
    // pages lie in the scene). Not owned: the race sets it when its world is ready and takes
    // it back, between frames, before it goes.
    void SetOverprint3D(Overprint3DContainer* overprint) { m_pOverprint3D = overprint; }
    Overprint3DContainer* GetOverprint3D() const { return m_pOverprint3D; }

    bool IsActive() const { return m_bActive; }
    int GetWarmUpCount() const { return m_iWarmUp; }
    // Targets 1 to 4 of the render-target set, taken when the race's scenes are set up.
    ITexture* GetRaceTarget(int number) const
    {
        return number >= 1 && number <= 4 ? m_apTargets[number - 1] : nullptr;
    }
    CThreadWorldData* GetThreadWorldData() const { return m_pThreadWorldData; }
    // The sync that keeps the world's camera on its targets' viewport (made with the race's
    // scenes, with the world data).
    CThreadCamera* GetThreadCamera() const { return m_pThreadCamera; }
    size_t GetPendingThreadSyncCount() const { return m_pending.Count(); }
    void SetWeather(const CObjectId& weather) { m_weather = weather; }
    const CObjectId& GetWeather() const { return m_weather; }

    // --- Loading (the race construction's loading step)
    // The track's world files, each skipped when its name is empty. The render pipeline (a
    // world XML) with the environment and the world settings configure the world: its
    // sections, the camera its scenes are seen through and the scenes themselves (built at
    // the world's next synchronisation when it has joined an engine); a pipeline needs an
    // environment. Without a pipeline the environment and world settings are read alone and
    // the world has no scenes. The sequence file is read for the scene script. The world is
    // left inactive. False at the first file refused, with the file and why in `reason`.
    // The lights the pipeline names (for statics, for dynamics, the ambient one) that no
    // loaded content brings are made by the world, lit by the environment.
    bool Load(const char* worldSettings, const char* environment, const char* sequence, const char* renderPipe,
              std::string* reason);
    // The race's world joins the engine that draws it: attached to it with the render
    // targets, and added to its live worlds at the next synchronisation. False without an
    // engine (a race stepped without drawing).
    bool JoinEngine(CEngine* engine, RenderLib::RenderTargetInterface* targets);
    // Leaves the engine's live worlds at its next synchronisation, its scenes and command
    // managers shut down; nothing for a world that joined none.
    void LeaveEngine();
    bool HasJoinedEngine() const { return m_bJoinedEngine; }
    const TString& GetSequenceFile() const { return m_sequenceFile; }
    // The world's scene script: read with the world's files, bound to the world and reset
    // when it is activated for the race, run at the end of each of its frames.
    SeqMng& GetSeqMng() { return m_seqMng; }
    const TString& GetRenderPipeFile() const { return m_renderPipeFile; }

    // --- Resources handed over by the track's loading
    // The render library's transfer, then the materials whose effect drives the live track
    // (parameter "g_LiveTrackNormalizedTime") and those of the objects marked "Skid" are
    // collected, each once.
    int TransferResources(const RenderLib::WorldResources& resources) override;
    const TManager<Material>& GetLiveTrackMaterials() const { return m_liveTrackMaterials; }
    const TManager<Material>& GetSkidMaterials() const { return m_skidMaterials; }
    // One colour per skid material, white until the race sets it.
    const CGrowableArray<uint32_t>& GetSkidColours() const { return m_skidColours; }
    // The skid materials of the objects with the property "Skid".
    void CollectSkidMaterials(const TManager<CObject3d>& objects);

    // Orders particles far to near by depth (parallel arrays: each particle's position,
    // size and colour move with its depth), without recursion whatever their count.
    static void SortParticlesByDepth(float* depth, GVector3* positions, float* sizes, uint32_t* colours, size_t count);

    // --- The particle systems' depth order
    // A particle system of the race's (its effects') joins or leaves the world's list at the
    // next frame synchronisation, while neither side reads the list; counted by the list.
    void JoinParticleSystem(CParticleSystem* system);
    void LeaveParticleSystem(CParticleSystem* system);
    // Each particle system of the world's list sorted far to near along the active camera's
    // forward axis (so that its blended particles draw back to front), the two values kept
    // with the world's systems; nothing while the world is paused or has no camera. Run on
    // the main side after the systems' update, as the graphics' frame calls it.
    void ScheduleParticleSorting(float first, float second);
    // One system's particles by depth along `forward` from `eye`, every array moving with
    // them; the dead ones last. The number of live particles.
    static uint32_t SortParticles(CParticleSystem& system, const GVector3& eye, const GVector3& forward);
    struct SParticleSorting {
        uint32_t calls = 0;            // the sorts asked with a camera
        uint32_t systems = 0;          // the world's systems at the last one
        uint32_t mostLive = 0;         // the most live particles of one system sorted
        uint32_t sortedWithLive = 0;   // systems sorted holding two live particles or more
        uint32_t outOfOrder = 0;       // of those, left out of order (checked after each sort)
        float values[2] = {0.0f, 0.0f};
    };
    const SParticleSorting& GetParticleSorting() const { return m_particleSorting; }

    // Where the camera's target vehicle stands, written by the race graphics each frame: a
    // position, an upright orientation, the world time it was written at, and how many
    // times the current slot was written this frame.
    struct STargetSlot {
        GVector3 m_vPosition;
        GMatrix m_mOrientation = GMatrix::IDENTITY;
        float m_fStamp = 0.0f;
        uint32_t m_uiCounter = 0;
    };
    struct STargetRecord {
        static constexpr int kSlots = 2;
        STargetSlot m_aSlots[kSlots];
        int m_iCurrent = 0;
        STargetSlot& Current() { return m_aSlots[m_iCurrent]; }
    };
    STargetRecord* GetTargetRecord() { return &m_targetRecord; }

    // --- The planar environment map
    // Set each frame while the race is seen through an in-car camera whose own settings ask
    // for it: the environment-mapped materials then take their planar variant, the world
    // seen in the mirror of their object's level plane.
    void SetPlanarEnvMap(bool on) { m_bPlanarEnvMap = on; }
    bool IsPlanarEnvMap() const { return m_bPlanarEnvMap; }
    // The object whose materials take the planar map (counted; null: none): of its meshes'
    // effect materials those whose effect has the technique "PlanarEnvMapTechnique", each
    // once, with that technique and their main one ("MainTechnique", else the one they were
    // given). The mirror's plane is level through the middle of the object's box. The world
    // hands it the stage's water (the first object of its interactive water section) once the
    // section holds one. The number of materials recorded.
    size_t SetEnvironmentMaterials(CObject3d* object);
    static constexpr const char* kPlanarTechnique = "PlanarEnvMapTechnique";
    static constexpr const char* kMainTechnique = "MainTechnique";
    // The texture parameter the planar techniques read the map from.
    static constexpr Graphics::ParamSemantic kPlanarTextureParam{"EnvMapPlanarTexture"};
    CObject3d* GetEnvironmentObject() const { return m_envObject.Get(); }
    struct SEnvironmentMaterial {
        Material* material = nullptr;  // counted
        const void* mainTechnique = nullptr;
        const void* planarTechnique = nullptr;
    };
    const std::vector<SEnvironmentMaterial>& GetEnvironmentMaterials() const { return m_envMaterials; }
    // The mirror's height (world units) while an object is set.
    float GetPlanarPlaneHeight() const { return m_fPlanarHeight; }
    // Drawn frames whose environment materials took the planar map (and those that took their
    // main technique).
    uint32_t GetPlanarFrames() const { return m_uiPlanarFrames; }
    uint32_t GetMainTechniqueFrames() const { return m_uiMainFrames; }
    // Where the followed car is on its stage, told each frame: the distance it still has to
    // drive, the stage's length and whether the stage closes on itself.
    struct SStageProgress {
        float m_fRemaining = 0.0f;
        float m_fLength = 0.0f;
        bool m_bClosed = false;
    };
    void SetStageProgress(const SStageProgress& progress) { m_stageProgress = progress; }
    const SStageProgress& GetStageProgress() const { return m_stageProgress; }

    // Set when the race's world reports ready; cleared when its construction is released.
    bool m_bWorldReady = false;
    // Whether the track's surfaces reflect (the track graphics' "Reflection"), set at loading.
    void SetReflection(int32_t reflection) { m_iReflection = reflection; }
    int32_t GetReflection() const { return m_iReflection; }

    // The collidable objects the track's physics description ("PhyFile") names: each
    // entry's object of the object table, a plain level-of-detail object with its spline
    // sample, an instanced model's instance as an object of its own; then every other
    // object marked collidable the default way (CollectCollidableObjects). False when the
    // description cannot be read or names an object or instance the world does not have
    // (the reason in `error`); the default registration then stands for all of them.
    bool LoadDeformableObjects(const char* fileName, std::string* error);

private:
    // Makes each light the configuration names that the world does not hold yet (our stages'
    // archives carry meshes and objects, no lights), then lights them from the environment.
    void MakeConfiguredLights();
    // Clears the bound target (colour, depth, stencil) to the stage's sky colour, and asks the
    // world's own targets to clear at their next bind.
    void ClearForFrame(CRenderDevice* device);
    // The race's picture, finished by its scene in the world's scene buffer (graded and
    // vignetted while photo mode asks), copied into the target the world started in (the
    // display), fitted into it at its own shape; what the frame draws afterwards (the 3D
    // overprints, the interface) lies over it.
    void ShowFinishedPicture(CRenderDevice* device);

    // Asked again at each use: the thread manager owns the hand-over and may free it.
    RenderLib::ShadowHandOver* FindShadowHandOver() const;
    void ReleaseTargets();
    void UpdateNearObjectOccluder();
    // The interactive water target's wheels to the water section (main side, before the update).
    void HandWaterItsWheels();
    // The pending lens-drop hand-over to the race scene's lens drops (render side).
    void HandOverLensDrops();
    // The stage's water to SetEnvironmentMaterials, once its section holds it; the planar
    // scene asked for this frame's map (main side, at the synchronisation).
    void RequestPlanarEnvMap();
    // Each environment material to its planar technique reading the map, or to its main one
    // (render side, before the scenes draw).
    void ApplyEnvironmentMaterials();
    void ReleaseEnvironmentMaterials();
    void BuildFocusVolume();
    // The render side's centres become the update side's (at the frame synchronisation).
    void HandOverAnimatedObjectCentres();
    // Each record's sound placed at its object's centre (update side).
    void PlaceAnimatedObjectSounds();
    // Each record's object centre stored in the render side's slot.
    void StoreAnimatedObjectCentres();

    RenderLib::ShadowMapSettings m_shadowSettings;
    RenderLib::MaterialManager m_materials;
    // The race's loader sets it on its worker while the world, already joined to the engine,
    // is synced by the main thread each frame.
    std::atomic<bool> m_bActive = false;
    bool m_bRenderActive = false;
    Overprint3DContainer* m_pOverprint3D = nullptr;
    int m_iWarmUp = 0;
    int m_iRenderWarmUp = kWarmUpFrames;
    bool m_bUpdatedSinceSync = false;
    int m_iCockpitRequest = -1;
    bool m_bCockpitPending = false;
    bool m_bInside = false;
    uint32_t m_uiCockpitApplications = 0;
    CThreadWorldData* m_pThreadWorldData = nullptr;
    CThreadCamera* m_pThreadCamera = nullptr;
    CGrowableArray<ThreadSync*> m_pending;
    ITexture* m_apTargets[4] = {};
    CObject3d* m_pNearObject = nullptr;
    GMatrix m_nearMatrix;
    SOccluderCapsule m_capsule;
    CObject3d* m_pFocusObject = nullptr;
    SFocusVolume m_focusVolume;
    SBenderVolume m_bender;
    CGrowableArray<GVector4> m_waterWheels;
    uint32_t m_waterWheelHandOvers = 0;
    std::vector<SWaterCar> m_waterCars;
    // A car's four wheels (its box's bottom corners an eighth in, placed) onto m_waterWheels;
    // a wheel placed at no number is left out.
    void PushWaterWheels(const GBox& box, const GMatrix& place);
    // Set by the race's construction (on its loading thread), taken by the render side.
    mutable std::mutex m_lensDropsLock;
    struct SLensDropHandOver {
        bool pending = false;
        TRef<CObject3d> cockpit, second;
        float fade = 1.0f, splash = 0.0f;
        uint32_t handedOver = 0;
    };
    SLensDropHandOver m_lensDrops;
    // The wipers as the game side last gave them (under the lock), and the world's own
    // records the drops read, brought up to date at the synchronisation.
    RenderLib::CXR_Wiper m_stagedWipers[2];
    bool m_stagedWiperSet[2] = {false, false};
    RenderLib::CXR_Wiper m_lensWipers[2];
    bool m_lensWiperSet[2] = {false, false};
    void HandOverLensWipers();
    // Made on the loading side, read by both sides of the frame.
    mutable std::mutex m_animatedLock;
    std::vector<SAnimatedObject> m_animated;
    uint32_t m_animatedSoundPlacements = 0;
    STargetRecord m_targetRecord;
    bool m_bPlanarEnvMap = false;
    // The render side's copy, taken at the synchronisation with the scene's request.
    bool m_bRenderPlanar = false;
    TRef<CObject3d> m_envObject;
    std::vector<SEnvironmentMaterial> m_envMaterials;
    float m_fPlanarHeight = 0.0f;
    uint32_t m_uiPlanarFrames = 0, m_uiMainFrames = 0;
    SStageProgress m_stageProgress;
    SParticleSorting m_particleSorting;
    // Systems waiting for the synchronisation: joining (true) or leaving (false).
    std::vector<std::pair<CParticleSystem*, bool>> m_particleChanges;
    std::mutex m_particleChangesLock;
    int32_t m_iReflection = 0;
    CObjectId m_weather;
    TString m_sequenceFile;
    SeqMng m_seqMng;
    TString m_renderPipeFile;
    bool m_bJoinedEngine = false;
    TManager<Material> m_liveTrackMaterials;
    TManager<Material> m_skidMaterials;
    CGrowableArray<uint32_t> m_skidColours;
};

} // namespace ZUN
