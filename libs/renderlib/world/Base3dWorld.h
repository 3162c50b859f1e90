// The render library's world: the scenes it updates and renders each frame in list order,
// the sections that own its objects (keyed by object flag), two task schedulers for the
// culling work of its scenes, and three command managers through which every change
// reaches it at the synchronisation point. Environment, configuration, resource transfer
// and skinning join it with their own work.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/renderlib/afx/AfterEffectsConfig.h"
#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/scene/SceneEntry.h"
#include "libs/renderlib/sections/ShadowFrame.h"
#include "libs/renderlib/settings/MaterialColorKeepAlphaSetter.h"
#include "libs/renderlib/settings/MaterialColorSetter.h"
#include "libs/renderlib/settings/MaterialMultiplierAlphaSetter.h"
#include "libs/renderlib/settings/MaterialParameterSetter.h"
#include "libs/renderlib/settings/MaterialResourceSetter.h"
#include "libs/renderlib/settings/MaterialSettings.h"
#include "libs/renderlib/settings/MaterialValueMultiplier.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "libs/zunutils/DeformableCollidableObj3dManager.h"
#include "libs/renderlib/world/NamedTextureTable.h"
#include "libs/renderlib/world/WorldResourceTransfer.h"
#include "libs/renderlib/world/WorldFreeCamera.h"
#include "libs/renderlib/world/WorldSkinning.h"
#include "libs/renderlib/world/WorldXmlConfig.h"
#include "libs/zunutils/ThreadCommandManager.h"
#include "platform/engine/Hash.h"
#include "platform/engine/String.h"
#include "platform/render/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/Manager.h"
#include "platform/render/PVSWorld.h"
#include "platform/render/SHLighting.h"
#include "platform/render/Scheduler.h"
#include "platform/render/World.h"

class SHAlongTrack;
class SceneFile;

namespace RenderLib {

class RenderTargetManager;
class CXR_AfterEffectsConfig;
class CWorldScene;
class CWorldRenderSection;
class SpecialRenderSection;

// The semantics of the shader parameters the world keeps in step with its environment.
enum eWorldParamSemantic : uint32_t {
    kParamReflectionPerturbation = 0x729320CCu, // (perturbation reduction, perturbation scale)
    kParamReflectionAmount = 0x5018EAB8u,
    kParamFresnelReflection = 0x482E9E8Fu,
    kParamPerturbationRange = 0x148ACCF4u,
    kParamPerturbationWater = 0x6A76627Du,
    kParamShadowIntensity = 0x6B0FCF91u,
    kParamShadowExpBias = 0x06C86816u,
    kParamShadowExpStrength = 0x483A33A9u,
    kParamAmbientColor = 0x6352236Bu,
    kParamDiffuseColor = 0x7B73FD5Eu,
    kParamDiffuseContrast = 0x2952626Fu,
    kParamEnvironmentMap = 0x40815291u,
    kParamShadowFade = 0x219CBFCBu,
    kParamAmbientHorizon = 0x0824060Du,
    kParamSkyLight = 0x535329EBu,
    kParamDiffuseMinLevel = 0x25B0F35Cu,
    kParamDiffuseFalloff = 0x593630C8u,
    kParamVertexPaint = 0x210395A3u,
    kParamGlobalIllumination = 0x012E0385u,
};

class Base3dWorld : public ZUN::CWorld {
public:
    class Base3dWorldMainCmd;
    class AddSceneToWorld;
    class RemoveSceneFromWorld;
    class AddRenderSection;
    class SetEnabledAllCmd;
    class ClearWorldCmd;
    class TerminateWorldCmd;
    class AddDynamicReflectionCmd;
    class RemoveDynamicReflectionCmd;

    // Which post effects the world allows (1 each by default; the seventh, the launcher's
    // "Particles", lets the particle section draw), the camera's aspect ratio and two settings
    // the world only carries.
    struct EffectSwitches {
        uint8_t fog = 1, depthOfField = 1, waterDrops = 1, bloom = 1, shadows = 1, effectMixer = 1, particles = 1,
                motionBlur = 1, rain = 1;
        float aspectRatio = 16.0f / 9.0f;
        int32_t settingA = 1;
        int32_t settingB = 0;
    };

    static constexpr uint32_t kClassId = 0x81468C7Eu;
    // The section that draws what no property places elsewhere.
    static constexpr uint64_t kNoFlagSectionId = ZUN::Hash64("RenderSectionNoFlag", 19);
    // Synchronisation orders of the world's, the scenes' and the sections' command managers.
    static constexpr uint32_t kWorldCommandOrder = 3;
    static constexpr uint32_t kSceneCommandOrder = 4;
    static constexpr uint32_t kSectionCommandOrder = 5;

    // How the world lowers the cost of its sections while frames come too slowly.
    struct RecoveryParams {
        float targetFrameTime = 1.0f / 30.0f;
        float rise = 0.8f;
        float fall = 0.01f;
        float threshold = 0.95f;
        int32_t stableFrames = 50;
    };

    struct TimeRecord {
        bool paused = false;
        bool recoveryHold = false;
        float totalTime = 0.0f;
        float frameTime = 0.0f;
    };

    // Switched off, with its schedulers running; the kinds announced for the first world
    // are registered.
    Base3dWorld();
    // Releases whatever the world still holds.
    ~Base3dWorld() override;
    uint32_t GetClassId() const override { return kClassId; }

    int Update(float time, float elapsed) override;
    int Render(ZUN::CRenderDevice* device, float time, float elapsed) override;
    virtual void SyncPhase();
    // Advances the source world's animators and queues the software skinning (not while
    // paused).
    virtual void UpdatePhase();
    // Compiles the palettes of the render-pass skinned controllers.
    virtual void RenderPhase();
    // Takes the live lights back into the environment (unless it pins them), applies it
    // again and restarts every scene's motion blur; run at the synchronisation when asked
    // for and when rendering comes back on.
    virtual void Reset();
    uint32_t GetResetCount() const { return m_resets; }
    // Queries the engine world declares; this world answers none.
    virtual bool EngineQueryA(void*) { return false; }
    virtual bool EngineQueryB(void*) { return false; }
    // Points where a derived world joins in; empty here.
    virtual void ExtensionHook1() {}
    virtual void ExtensionHook2() {}
    virtual void ExtensionHook3() {}
    virtual void ExtensionHook4() {}
    virtual void ExtensionHook5() {}
    virtual void ExtensionHook6() {}
    virtual void ExtensionHook7() {}

    // Takes the engine's thread manager and makes the command managers that do not exist
    // yet (orders 3, 4, 5), posting the world's main command with the first. Attaching
    // again makes nothing new. False without an engine.
    // `targets` is the render-target manager's interface (RenderTargetManager::GetInterface).
    bool AttachToEngine(ZUN::CEngine* engine, RenderTargetInterface* targets);
    ThreadCommandManager* GetWorldCommandManager() const { return m_pWorldCommands; }
    ThreadCommandManager* GetSceneCommandManager() const { return m_pSceneCommands; }
    ThreadCommandManager* GetSectionCommandManager() const { return m_pSectionCommands; }
    ZUN::CThreadManager* GetThreadManager() const { return m_pThreadManager; }
    // The engine's thread manager alone, for a world built before it meets its engine (a
    // race's construction knows no more): the world's thread syncs go to it. A world
    // attached to an engine keeps that engine's.
    void AttachToThreadManager(ZUN::CThreadManager* threads)
    {
        if (!m_pEngine) m_pThreadManager = threads;
    }
    RenderTargetInterface* GetRenderTargets() const { return m_pTargets; }
    ZUN::CEngine* GetEngine() const { return m_pEngine; }

    // --- Changes, applied at the next synchronisation ---
    // Initialises the scene for this world and adds it with its entries and camera.
    bool AddScene(CWorldScene* scene, const ZUN::CGrowableArray<SceneEntryDesc>& entries, ZUN::CCamera* camera);
    // 0 when no scene has the id.
    bool RemoveScene(uint64_t sceneId);
    // Initialises the section for this world and enters it under the object flag.
    bool AttachRenderSection(const char* objectFlag, CWorldRenderSection* section);
    bool SetEnabledAll(uint32_t flags);
    // Switches everything off and empties the world.
    bool Clear();
    // Clear, then the command managers stop taking commands and are forgotten; the owner
    // destroys the world after the next synchronisation.
    bool Shutdown();

    // Registers the world-level shader parameters (once per call: a second call starts
    // them anew), then the engine world's own initialisation, whose result it returns.
    int Initialize() override;

    // --- Configuration from the world XML ---
    // Builds the world from its three files: a camera on the main viewport becomes the
    // current camera, the world parameters are registered, the environment is read, the
    // world XML gives the name and the sections (visibility-set thresholds from the
    // environment), and the camera takes the environment's projection. False when
    // initialisation fails, when no environment could ever be read (the frame reads it) or
    // when the world XML gives nothing.
    bool Configure(const char* configurationFile, const char* environmentFile, const char* worldSettingsFile);
    // Reads the environment file and makes it the world's (the old one is deleted); the file
    // name and its short name are kept for light names. A missing or unreadable file keeps
    // the environment there was; the names stay empty. False then.
    bool LoadSceneEnvSettings(const char* fileName);
    const ZUN::TString& GetEnvironmentFile() const { return m_environmentFile; }
    // "@" and the file's lower-case base name without a trailing "_env" (any case).
    const ZUN::TString& GetEnvironmentShortName() const { return m_environmentShortName; }
    static ZUN::TString MakeEnvironmentShortName(const char* path);
    // Gives the environment its world-setting list when it has none yet: read from the file
    // when one is named, else (or when the file gives nothing) an empty list.
    void LoadWorldSettings(const char* fileName);
    // The material sections draw with when asked for low-resolution drawing: an effect
    // material made through the world's material manager with the device's
    // "LowResMaterial.fx" and its "Generic" technique; none when that effect does not load.
    // Replaces the one there was.
    void CreateLowResMaterial();
    ZUN::Material* GetLowResMaterial() const { return m_pLowResMaterial; }
    // The section for objects that name no flag, created and entered at once (enabled for
    // update and render). Null when its kind has no class.
    CWorldRenderSection* CreateNoFlagRenderSection();
    // Reads the world XML, names the world after its "WorldName" and creates its sections in
    // document order. False (nothing created) when the file gives nothing.
    bool LoadConfiguration(const char* fileName);
    // The same from a record already read (owned by the world from here on).
    bool TakeConfiguration(sWorldXmlConfigXML* record);
    // Creates one configured section and queues its entry under its object flag. Null for
    // "Null" and the kinds standing for it, for "Upscaler" without upscaling, and for a kind
    // no class is registered for (the record is skipped with a message).
    CWorldRenderSection* CreateRenderSection(const sWorldRenderSectionXML& record);
    // Creates the scene of the first configured entry of that type (any case) and queues its
    // addition; its entries are built from the configuration when the addition runs, once the
    // sections created before it are in the world. False when nothing was created.
    bool CreateSceneFromConfig(const char* entryName, const char* sceneName, ZUN::CCamera* camera);
    // Every scene the configuration lists, in list order, each named after its entry and
    // seen through the world's current camera.
    void CreateScenesFromConfig();

    // What a world set up from a scene file (".scn") is given.
    struct SceneDescription {
        ZUN::CEngine* engine = nullptr;
        EffectSwitches switches;
        const char* sceneFilePath = nullptr;
    };
    // Loads the scene file, attaches the world to the engine with the render-target
    // manager's interface, takes the effect switches, configures the world from the file's
    // "RenderPipeFile", "EnvFile" and "WorldSettings" entries and creates the configured
    // scenes. Runs once per world: a world already configured is left as it is.
    void SetupFromSceneFile(const SceneDescription& description);
    // The scene file the set-up reads into (its entries declared); null: the set-up uses
    // one of its own with the menu's entries.
    virtual SceneFile* GetSceneFile() { return nullptr; }
    // The scene's entries from its configured entry: sections by name (missing ones left
    // out), hooks by name, targets (the back buffer read as the scene copy without upscaling).
    // The no-flag section is created when the entry asks for it and it is missing.
    void BuildSceneEntries(const CWorldScene* scene, const sWorldSceneXML& config,
                           ZUN::CGrowableArray<SceneEntryDesc>& out);
    // Drops the configuration, the low-resolution material and the current camera.
    void ReleaseConfiguration();
    // The engine draws at the render size and scales up to the display.
    bool IsUpscaling() const;
    const sWorldXmlConfigXML* GetConfiguration() const { return m_pConfiguration; }
    const ZUN::TString& GetConfigurationFile() const { return m_configurationFile; }
    // Why the last configured record was skipped, and how many were.
    const ZUN::TString& GetConfigurationMessage() const { return m_configurationMessage; }
    uint32_t GetSkippedConfigurationCount() const { return m_skippedConfiguration; }

    // --- Lookups ---
    CWorldScene* FindScene(uint64_t sceneId) const;
    size_t GetSceneCount() const { return m_sceneMap.size(); }
    CWorldScene* GetSceneAt(size_t i) const { return i < m_scenes.Count() ? m_scenes[i] : nullptr; }
    size_t GetSceneListCount() const { return m_scenes.Count(); }
    // Empties `out`, then gives the scenes of the class in id order; none for a class id with
    // a high word.
    void CollectScenesByClass(uint32_t classId, uint32_t highWord, std::vector<CWorldScene*>& out) const;
    void InitSceneVisibilityTest(CWorldScene* scene);
    CWorldRenderSection* FindRenderSection(uint64_t sectionId) const;
    size_t GetRenderSectionCount() const { return m_sections.size(); }
    // In map order: object flags descending without regard to case, equal flags in the
    // order they were added.
    CWorldRenderSection* GetRenderSectionAt(size_t i) const { return i < m_sections.size() ? m_sections[i].second : nullptr; }
    const ZUN::TString& GetRenderSectionKeyAt(size_t i) const { return m_sections[i].first; }
    void CollectRenderSectionsByClass(uint32_t classId, std::vector<CWorldRenderSection*>& out) const;
    // The sections with an object slot (`SpecialRenderSection`), counted and indexed in map
    // order; null past the last.
    size_t GetSpecialRenderSectionCount() const;
    SpecialRenderSection* GetSpecialRenderSection(size_t index) const;
    // The race's per-frame pass: `object` (the top of the followed car's body, or null)
    // goes into the slot of the first special section. False when the world has none.
    bool PlaceInSpecialRenderSection(ZUN::CObject3d* object);
    // The section's own answer whether it takes the object.
    bool AddObjectToSection(ZUN::CObject3d* object, CWorldRenderSection* section);
    void ClearSectionObjects(CWorldRenderSection* section);

    // --- Tasks ---
    void RunTask(ZUN::CScheduler::TaskFn task, void* argument);
    void WaitForTasks();
    ZUN::CScheduler& GetTaskScheduler() { return m_scheduler; }
    ZUN::CScheduler& GetSecondScheduler() { return m_secondScheduler; }
    bool AreSchedulersRunning() const { return m_bSchedulersRunning; }
    // Processors the schedulers were made for (at least 1).
    uint32_t GetProcessorCount() const { return m_processors; }

    // --- Time and cameras ---
    void SetPaused(bool paused) { m_updateTime.paused = paused; }
    const TimeRecord& GetUpdateTime() const { return m_updateTime; }
    const TimeRecord& GetRenderTime() const { return m_renderTime; }
    ZUN::CCamera* GetRenderCamera() const { return m_pRenderCamera; }
    void SetFovOverride(float degrees) { m_fFovOverride = degrees; }
    // The next synchronisation with rendering on applies the environment again and pushes
    // every world parameter anew; the vehicle and cockpit lighting tell their readers that
    // they changed.
    void RequestReset();
    void SetRecoveryHold(bool hold) { m_updateTime.recoveryHold = hold; }

    // --- Environment and the parts the world drives ---
    // Owned; made by its class's instancer, as the loader makes it (SceneEnvSettings::Create);
    // replaces (and destroys) the previous one.
    void SetSceneEnvSettings(SceneEnvSettings* settings);
    SceneEnvSettings* GetSceneEnvSettings() const { return m_pEnvSettings; }
    MaterialSettings& GetMaterialSettings() { return m_materialSettings; }
    CDeformableCollidableObj3dManager& GetCollidableObjects() { return m_collidables; }
    void ResetCollidableObjects() { m_collidables.ResetObjects(); }
    WorldFreeCamera& GetFreeCamera() { return m_freeCamera; }
    // Stores the light-probe values; the set takes them at the next synchronisation.
    void SetLightProbeParams(float scale, float parameter, bool flag);
    bool IsLightProbeChanged() const { return m_bLightProbeChanged; }
    // Not owned; applied to every scene (the configuration) and to the scene of each entry's
    // id (the array) at the next synchronisation, then forgotten.
    void SetPendingAfterEffects(const CXR_AfterEffectsConfig* config,
                                const ZUN::CGrowableArray<CXR_AfterEffectsConfig>* perScene);
    bool HasPendingAfterEffects() const { return m_pPendingAfx || m_pPendingSceneAfx; }
    // Run by the synchronisation with the view direction: the pending configurations reach
    // their scenes and are forgotten.
    virtual void ApplyPendingAfterEffects(const ZUN::GVector3& cameraDirection);
    // Between 0 and 1: how much the sections are to lower their cost; 0 while recovery is off
    // or the world has no engine.
    float GetRecoveryLevel() const { return m_fRecoveryLevel; }
    const RecoveryParams& GetRecoveryParams() const { return m_recoveryParams; }

    // What the camera hands over each frame besides its after-effect block: the active
    // camera's own named blocks (read when drawing), the detail factor, the sound listener
    // and the request to restart temporal effects after a cut.
    void SetPendingCameraAfterEffects(const void* cameraBlocks) { m_pPendingCameraAfx = cameraBlocks; }
    const CXR_AfterEffectsConfig* GetPendingAfterEffects() const { return m_pPendingAfx; }
    const void* GetPendingCameraAfterEffects() const { return m_pPendingCameraAfx; }
    void SetDetailFactor(float factor) { m_fDetailFactor = factor; }
    float GetDetailFactor() const { return m_fDetailFactor; }
    // False holds every level-of-detail model of the world at its finest level (photo mode);
    // true returns them to selection by distance.
    void SetAutomaticDetail(bool automatic) { m_bAutomaticDetail = automatic; }
    bool IsAutomaticDetail() const { return m_bAutomaticDetail; }
    // The wheels' water contacts (x, y, z and the vehicle's speed in w) the water-interaction
    // section reads in place each frame; the caller keeps the array.
    void SetWaterInteractionPoints(const ZUN::GVector4* points, size_t count)
    {
        m_pWaterPoints = points;
        m_waterPointCount = count;
    }
    const ZUN::GVector4* GetWaterInteractionPoints() const { return m_pWaterPoints; }
    size_t GetWaterInteractionPointCount() const { return m_waterPointCount; }
    float GetFovOverride() const { return m_fFovOverride; }
    struct ListenerState {
        ZUN::GVector3 point, lookAt, direction, velocity;
        float timeStep = 0.0f;
    };
    void UpdateListener(const ListenerState& listener) { m_listener = listener; }
    const ListenerState& GetListener() const { return m_listener; }
    void ResetTemporalEffects() { ++m_temporalResets; }
    int GetTemporalResetCount() const { return m_temporalResets; }

    // Counted; null releases the source world. Every animator of the world given starts
    // playing; this world advances them while it is not paused.
    void SetSourceWorld(ZUN::CWorld* world);
    // False while the world is paused (rewritten by every Update).
    bool IsAnimating() const { return m_bAnimate; }
    // When the world animates: advances the source world's animators by `time` (-1: the
    // engine's frame time) and queues the software skinning task when a controller needs
    // the update side to skin it.
    void AnimateStep(float time);
    // The race's time for the world's animated objects: from the world's next update on, the
    // source world's animators advance by the simulation time the race gave since the update
    // before (negative while the race plays backwards) in place of the update's frame time;
    // an update without one takes its frame time as before. Given on the update's side.
    void AnimateObjects(float frameTime, float simulationTime);
    float GetAnimatedObjectsFrameTime() const { return m_fAnimatedFrameTime; }
    // What the source world's animators advance by in the current update phase.
    float GetAnimationStep() const { return m_fAnimationStep; }
    // The world's particle systems; the pending buffer swaps happen at the synchronisation.
    ZUN::TManager<ZUN::CObject3d>& GetParticleSystems() { return m_particleSystems; }
    ZUN::CWorld* GetSourceWorld() const { return m_pSourceWorld; }
    // The source world when it carries a visibility database (null: none). Scenes make
    // their visibility object over it; the visibility-set sections cull with that.
    ZUN::CPVSWorld* GetPVSWorld() const { return dynamic_cast<ZUN::CPVSWorld*>(m_pSourceWorld); }
    ZUN::TManager<ZUN::CObject3d>& GetLightManager() { return m_lights; }
    // The configured light for statics or for dynamics when the name is theirs (any case);
    // else the first directional light of the light list named the name followed by the
    // environment's short name, then the first named the bare name.
    ZUN::CObject3d* FindDirectionalLight(const char* name) const;
    // The same for ambient lights and the configured ambient light.
    ZUN::CObject3d* FindAmbientLight(const char* name) const;
    // Enters a light into the light list; while a world XML is loaded, a light matching one
    // of its light names (with the environment suffix, or the bare name for the directional
    // ones) becomes that light unless one was found before. False for null or a light there.
    bool AddLight(ZUN::CObject3d* light);
    // Takes the light out (and out of the configured ones); every section looks its light up
    // again at the next synchronisation.
    bool RemoveLight(ZUN::CObject3d* light);
    // The lights the world XML names, once found: statics, dynamics, ambient (counted).
    void SetConfiguredLights(ZUN::CObject3d* statics, ZUN::CObject3d* dynamics, ZUN::CObject3d* ambient);

    // Dynamic reflections: an object (counted) draws its reflection under a key.
    bool AddDynamicReflection(ZUN::CObject3d* object, uintptr_t key);
    bool RemoveDynamicReflection(uintptr_t key);
    // The key of the object or of its nearest ancestor in the table; 0 when none.
    uintptr_t FindDynamicReflection(const ZUN::CObject3d* object) const;
    size_t GetDynamicReflectionCount() const { return m_reflections.size(); }

    void SetEffectSwitches(const EffectSwitches& switches) { m_switches = switches; }
    const EffectSwitches& GetEffectSwitches() const { return m_switches; }
    // Remembers the kinds the world drives itself and switches off the post effects its
    // switches disallow; called when a section is created for the world.
    virtual void OnSectionCreated(CWorldRenderSection* section);
    CWorldRenderSection* GetFlareSection() const { return m_remembered[0]; }
    CWorldRenderSection* GetShadowSection() const { return m_remembered[1]; }
    CWorldRenderSection* GetLowResShadowSection() const { return m_remembered[2]; }
    CWorldRenderSection* GetHeatDistortionSection() const { return m_remembered[3]; }
    CWorldRenderSection* GetWaterInteractionSection() const { return m_remembered[4]; }

    // --- Environment application, camera cuts, the eye and the world's own probe ---
    // Where the free camera looks while it flies, for the tools that follow it.
    struct EngrabberData {
        ZUN::GVector3 Position{0.0f, 0.0f, 0.0f};
        ZUN::GVector3 Direction{0.0f, 0.0f, 0.0f};
        ZUN::GVector3 Interest{0.0f, 0.0f, 0.0f};
        float DegFocal = 0.0f;
        float RadFocal = 0.0f;
        ZUN_METADATA_DECLARE(EngrabberData);
    };
    static constexpr size_t kProbeNameSize = 260;
    // Pushes the environment into the configured lights and the device; counted, with or
    // without an environment.
    virtual void ApplyEnvironment();
    // The environment's climate ("szClimateStatus") under which rain falls on the stage.
    static constexpr const char* kRainyClimate = "Rain";
    // Whether the environment's climate is rainy: the world's scenes then draw their rain
    // whatever their camera's after effects say.
    bool HasRainyClimate() const;
    // The environment's climate under which the sun heats the road (its air shimmers).
    static constexpr const char* kSunnyClimate = "Sun";
    bool HasSunnyClimate() const;
    // Wet faces are this much darker than dry ones (wet tarmac loses about two fifths).
    static constexpr float kWetDarkening = 0.4f;
    // How wet the world's surfaces are drawn: under a rainy climate, while the launcher's wet
    // effects are on (the effect switches' "waterDrops"), wet, reflecting the environment's
    // sky colour by its dynamic reflection's amount and Fresnel relevance; else dry. Worked
    // out at each synchronisation, handed to the device when the world draws.
    const ZUN::SWetSurface& GetWetSurface() const { return m_wetSurface; }
    static ZUN::SWetSurface WetSurfaceOf(const SceneEnvSettings* environment, bool rainy, bool allowed);
    // Water mirrors this share of the sky at a grazing look (and a fiftieth of it looking
    // straight down, Schlick's Fresnel term between).
    static constexpr float kWaterReflection = 0.9f;
    // The sky the world's water mirrors: while the world has a water-interaction section
    // drawing, the environment's clear colour at the horizon, deepened by its sky's diffuse
    // multipliers overhead; else nothing (the water shows its own colour). Worked out at each
    // synchronisation, handed to the device when the world draws.
    const ZUN::SWaterSurface& GetWaterSurface() const { return m_waterSurface; }
    static ZUN::SWaterSurface WaterSurfaceOf(const SceneEnvSettings* environment, bool waterDrawn);
    // The water drops the rain lays on the camera's lens, where the camera's after effects
    // draw none of their own: born and drawn, short-lived.
    static CXR_DropManager::WaterParamGroup RainOnTheLens();
    uint32_t GetEnvironmentApplicationCount() const { return m_environmentApplications; }
    // The camera jumped: no frame-rate recovery carries over, and every scene and its
    // temporal effects start afresh.
    virtual void OnCameraCut();
    // The live lights' state back into the environment; with `respectSwitches` the records
    // marked never to change keep theirs.
    void CopyLightsToEnvSettings(bool respectSwitches);
    // Foliage of the source world keeps its set-up; other level-of-detail models follow the
    // distance (high) or hold their nearest level.
    void SetFoliageDetail(bool high);
    // The third axis of the light for statics' local matrix; zero without that light.
    ZUN::GVector3 GetStaticsLightDirection() const;
    const EngrabberData& GetEngrabberData() const { return m_eye; }
    float GetReflectionPerturbationScale() const { return m_fReflectionPerturbationScale; }
    void SetSkyboxFactor(float factor) { m_fSkyboxFactor = factor; }
    float GetSkyboxFactor() const { return m_fSkyboxFactor; }
    // The race sets it while the view is in the cockpit: the cockpit lighting records serve.
    void SetCockpitLighting(bool cockpit) { m_bCockpitLighting = cockpit; }
    bool IsCockpitLighting() const { return m_bCockpitLighting; }
    void SetEnvMapBinding(bool bind) { m_bEnvMapBinding = bind; }
    bool IsEnvMapBinding() const { return m_bEnvMapBinding; }
    const char* GetProbeName() const { return m_probeName; }
    // The world's own spherical-harmonics probe; order 0 while it has none.
    ZUN::SHLightProbe& GetSHProbe() { return m_shProbe; }

    // --- Loaded content handed over (WorldResourceTransfer) and what comes with it ---
    class TransferResourcesCmd;
    class RemoveResourcesCmd;
    class AsyncTransferResourcesCmd;
    class AsyncRemoveResourcesCmd;
    // At once on the caller's thread; sections take the objects at the next synchronisation.
    // 1 when every list merged (removed), else 0.
    virtual int TransferResources(const WorldResources& resources);
    virtual int RemoveResources(const WorldResources& resources);
    // All seven lists of the world; 0 for null.
    virtual int TransferResourcesFrom(ZUN::CWorld* world);
    virtual int RemoveResourcesOf(ZUN::CWorld* world);
    // The same run by the world's command manager at its next first hook: 1 when posted or
    // when there is nothing to hand over, -1 when the command could not be made or posted.
    int AsyncTransferResources(const WorldResources& resources);
    int AsyncRemoveResources(const WorldResources& resources);
    int TransferResourcesFromAsync(ZUN::CWorld* world);
    int RemoveResourcesOfAsync(ZUN::CWorld* world);
    // One object, as an object and, with the flag, also as an alpha object; 1 for null.
    int TransferObject(ZUN::CObject3d* object, bool alsoAlpha);
    int AsyncTransferObject(ZUN::CObject3d* object, bool alsoAlpha);
    // Empties the named-texture table, then enters every texture of the list that the
    // world's texture list holds, and "NeutralRGBTable" when it is there.
    void RegisterTextures(const uint64_t* textureIds, size_t count);
    const NamedTextureTable& GetNamedTextures() const { return m_namedTextures; }
    // Replaces the light-probe set by the one the file holds; false (no set) when the file
    // cannot be read or is damaged, the reason in GetLightProbeMessage.
    bool LoadLightProbes(const char* fileName);
    SHAlongTrack* GetLightProbeSet() const { return m_pLightProbes; }
    const ZUN::TString& GetLightProbeMessage() const { return m_lightProbeMessage; }

    // --- Skinning ---
    // Resource transfer queues the controllers of the objects it brings in and takes out
    // (WorldSkinning::QueueTransferredObject, QueueRemovedObject); the synchronisation applies
    // the queues, the render phase compiles the palettes.
    WorldSkinning& GetSkinning() { return m_skinning; }
    void SynchronizeSkinning() { m_skinning.Synchronize(); }
    void CompileRenderPassSkinPalettes() { m_skinning.CompileRenderPassPalettes(); }

    // --- What the world hands its post-effect, shadow, heat and water sections ---
    // The focus position and direction become the shadow focus; the distance from the current
    // camera to the focus point goes with the range to every scene's depth of field and
    // effect mixer, the velocity of what the camera follows to its motion blur.
    void SetCameraFocus(const ZUN::GVector3& focusPosition, const ZUN::GVector3& focusPoint,
                        const ZUN::GVector3& focusDirection, const ZUN::GVector3& targetVelocity, float dofRange);
    const ShadowFocus& GetShadowFocus() const { return m_shadowFocus; }
    float GetShadowFocusScale() const { return m_fShadowFocusScale; }
    // Forwarded to the heat-distortion section when there is one.
    void ResetHeatDistortion();
    void AddHeatDistortionSource(const ZUN::GVector3& position, float strength, const ZUN::GVector2& scale);
    // Empties the collidable manager, then gives it every object of the object manager whose
    // "CollidableObject" property names a level of detail.
    void CollectCollidableObjects();

    // What the commands do at the synchronisation point.
    void EnterScene(CWorldScene* scene);
    void DropScene(CWorldScene* scene);
    void EnterSection(const char* objectFlag, CWorldRenderSection* section);
    void ApplyEnabledAll(uint32_t flags);
    void ClearAll();
    void Terminate();
    void EnterDynamicReflection(ZUN::CObject3d* object, uintptr_t key);
    void DropDynamicReflection(uintptr_t key);

private:
    friend class WorldResourceTransfer;
    // The environment's values for the world parameters (the material settings' entries).
    void ApplyWorldParameters();
    // The wind's sway for the grass and tree materials of the source world.
    void ApplyWind();
    // Hands the environment's sun to the world's daylight sky sections.
    void ApplySunToSky();
    void DeleteLightProbes();
    ThreadCommandManager* MakeCommandManager(uint32_t order);
    void DropConfigurationRecord();
    void ApplyPVSThresholds(CWorldRenderSection* section) const;
    ZUN::CObject3d* FindNamedLight(uint32_t classId, const char* name) const;
    bool PostToWorld(CThreadCommand* command, int list);
    void ReleaseContents();
    void UpdateFramerateRecovery();
    // The paused state to the heat distortion, the shadow settings and focus to the shadows.
    void HandSectionsTheirFrame();
    // The free camera's eye while it flies.
    void TakeEyeFromFreeCamera();
    void UpdateAmbientProbes();

    ZUN::CEngine* m_pEngine = nullptr;
    ZUN::CThreadManager* m_pThreadManager = nullptr;
    RenderTargetInterface* m_pTargets = nullptr;
    ThreadCommandManager* m_pWorldCommands = nullptr;
    ThreadCommandManager* m_pSceneCommands = nullptr;
    ThreadCommandManager* m_pSectionCommands = nullptr;
    std::map<uint64_t, CWorldScene*> m_sceneMap;
    ZUN::CGrowableArray<CWorldScene*> m_scenes;
    std::vector<std::pair<ZUN::TString, CWorldRenderSection*>> m_sections;
    ZUN::CWorld* m_pSourceWorld = nullptr;
    ZUN::TManager<ZUN::CObject3d> m_lights;
    ZUN::TManager<ZUN::CObject3d> m_particleSystems;
    bool m_bAnimate = true;
    float m_fAnimatedFrameTime = 0.0f;
    float m_fRaceAnimationTime = 0.0f;
    bool m_bRaceAnimationTime = false;
    float m_fAnimationStep = 0.0f;
    ZUN::CCamera* m_pRenderCamera = nullptr;
    std::map<const ZUN::CObject3d*, uintptr_t> m_reflections;
    EffectSwitches m_switches;
    ZUN::SWetSurface m_wetSurface;
    ZUN::SWaterSurface m_waterSurface;
    // Flare, shadow, low-resolution shadow, heat distortion, water interaction.
    CWorldRenderSection* m_remembered[5] = {};
    TimeRecord m_updateTime;
    TimeRecord m_renderTime;
    uint32_t m_enabledAtLastSync = 0;
    bool m_bResetRequested = false;
    uint32_t m_resets = 0;
    sWorldXmlConfigXML* m_pConfiguration = nullptr;
    // The world XML a world reads unless told otherwise; emptied when the configuration goes.
    ZUN::TString m_configurationFile = "WorldDefaultConfiguration.xml";
    ZUN::TString m_configurationMessage;
    ZUN::TString m_environmentFile;
    ZUN::TString m_environmentShortName;
    ZUN::CObject3d* m_pLightForStatics = nullptr;
    ZUN::CObject3d* m_pLightForDynamics = nullptr;
    ZUN::CObject3d* m_pAmbientLight = nullptr;
    uint32_t m_skippedConfiguration = 0;
    float m_fFovOverride = -1.0f;
    const void* m_pPendingCameraAfx = nullptr;
    float m_fDetailFactor = 1.0f;
    bool m_bAutomaticDetail = true;
    const ZUN::GVector4* m_pWaterPoints = nullptr;
    size_t m_waterPointCount = 0;
    ListenerState m_listener;
    int m_temporalResets = 0;
    uint32_t m_processors = 1;
    bool m_bSchedulersRunning = false;
    ZUN::CScheduler m_scheduler;
    ZUN::CScheduler m_secondScheduler;
    SceneEnvSettings* m_pEnvSettings = nullptr;
    ZUN::Material* m_pLowResMaterial = nullptr;
    MaterialSettings m_materialSettings;
    CDeformableCollidableObj3dManager m_collidables;
    WorldSkinning m_skinning;
    WorldFreeCamera m_freeCamera;
    float m_fLightProbeScale = 0.0f;
    float m_fLightProbeParam = 0.0f;
    bool m_bLightProbeFlag = false;
    bool m_bLightProbeChanged = false;
    const CXR_AfterEffectsConfig* m_pPendingAfx = nullptr;
    const ZUN::CGrowableArray<CXR_AfterEffectsConfig>* m_pPendingSceneAfx = nullptr;
    int32_t m_recoveryCounter = 0;
    float m_fRecoveryLevel = 0.0f;
    RecoveryParams m_recoveryParams;
    NamedTextureTable m_namedTextures;
    SHAlongTrack* m_pLightProbes = nullptr;
    ZUN::TString m_lightProbeMessage;
    ShadowFocus m_shadowFocus{{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false};
    float m_fShadowFocusScale = 1.0f;
    // Environment application, the eye and the world's own probe.
    float m_fReflectionPerturbationScale = 0.1f;
    float m_fSkyboxFactor = 1.0f;
    bool m_bCockpitLighting = false;
    bool m_bEnvMapBinding = true;
    uint32_t m_environmentApplications = 0;
    EngrabberData m_eye;
    ZUN::SHLightProbe m_shProbe;
    char m_probeName[kProbeNameSize] = {};
};

} // namespace RenderLib
