// Base of the render sections: a named pass of a world that accepts objects by their
// properties, hands them to its plug-in for ordering, double-buffers its bookkeeping
// between the synchronisation point and the render side, and draws when its scene says so.
// Every membership change arrives as a command run at the synchronisation point.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/scene/SceneEntry.h"
#include "libs/renderlib/scene/TargetSet.h"
#include "libs/renderlib/sections/RenderStateEntry.h"
#include "libs/renderlib/sections/WRSPlugInInterface.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/LODModel3d.h"
#include "libs/renderlib/util/AllocatedObject.h"
#include "libs/zunutils/ThreadCommand.h"
#include "platform/engine/String.h"
#include "platform/render/Camera.h"
#include "platform/render/Manager.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/engine/ThreadManager.h"

class ThreadCommandManager;

namespace RenderLib {

class Base3dWorld;
class CWorldScene;

// The section's enable flags: updated with its scene, drawn by it.
enum eSectionEnableFlags : uint32_t { kEnableUpdate = 1, kEnableRender = 2 };

// Reflection modes of the world XML ("Reflection").
enum eReflectionMode : int32_t { kReflectionNone = 0, kReflectionPrecomputed = 1, kReflectionDynamic = 2 };

class CWorldRenderSection : public CAllocatedObject {
public:
    class AddObjectsCmd;
    class RemoveObjectsCmd;
    class AddRenderStateCmd;
    class ClearRenderStateCmd;
    class ClearWRSCmd;
    class WRSMainCmd;

    CWorldRenderSection() = default;
    ~CWorldRenderSection() override;
    // The id the section's class is registered under.
    uint32_t GetClassId() const override = 0;

    // Stores the thread manager and world, takes the world's section command manager,
    // posts the section's persistent main command and initialises the plug-in; 1.
    virtual int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world);
    // Draws the section's objects; `visibility` is null when the entry skips visibility.
    virtual int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                       uint32_t firstIndex, float time, float elapsed) = 0;
    virtual int Update(ZUN::CCamera* camera, float time, float elapsed) { return 1; }
    virtual void SyncPhase();
    virtual void UpdatePhase() {}
    virtual void RenderPhase();
    virtual bool HasTrait() const { return false; }
    virtual uint32_t GetEntryFlags(const SceneEntry& entry) const { return entry.flags; }
    virtual bool ContainsObject(const ZUN::CObject3d* object) const { return m_objects.Contains(object); }
    // Posts a command that clears the plug-in and removes every object.
    virtual bool Clear();
    virtual bool TryAddObject(ZUN::CObject3d* object);
    virtual bool RemoveObject(ZUN::CObject3d* object);
    virtual void RemoveAllObjects();
    virtual void OnLightChanged() {}
    // Whether the section, drawn this frame, reads the scene's picture of its depth as colour
    // (the scene's draws then write it); every other reader of the scene's depth takes the
    // depth target itself.
    virtual bool ReadsDepthPicture() const { return false; }

    // --- Configuration ---
    void SetName(const char* name);
    const ZUN::TString& GetName() const { return m_name; }
    uint64_t GetId() const { return m_id; }
    void SetEnableFlags(uint32_t flags) { m_enableFlags = flags; }
    uint32_t GetEnableFlags() const { return m_enableFlags; }
    void SetScene(CWorldScene* scene) { m_pScene = scene; }
    CWorldScene* GetScene() const { return m_pScene; }
    // Holds a reference to the plug-in and tells the plug-in its section.
    void SetPlugIn(CWRSPlugInInterface* plugIn);
    CWRSPlugInInterface* GetPlugIn() const { return m_pPlugIn; }
    void SetReflectionMode(int32_t mode) { m_iReflectionMode = mode; }
    int32_t GetReflectionMode() const { return m_iReflectionMode; }
    // The material drawn instead of the objects' own at low resolution, with the techniques
    // of its effect for unskinned, one-weight and four-weight meshes.
    void SetLowResMaterial(ZUN::Material* material, bool gammaCorrection);
    ZUN::Material* GetLowResMaterial() const { return m_pLowResMaterial; }
    const void* GetLowResTechnique(int i) const { return m_techniques[i]; }
    // The directional light looked up by name at the next synchronisation; empty: none.
    void SetLightName(const char* name, bool autoSet);
    bool IsAutoSetLight() const { return m_bAutoSetLight; }
    bool IsLightPending() const { return m_bLightPending; }
    // Looks the named light up again at the next synchronisation (a light left the world).
    void MarkLightPending() { m_bLightPending = true; }
    ZUN::CObject3d* GetSectionLight() const { return m_pLight; }
    void SetLowQualityModels(bool on);
    void SetLowQualityLodProperty(const char* name);
    uint64_t GetLowQualityLodPropertyHash() const { return m_lodPropertyHash; }
    void SetFovOverride(bool on) { m_bFovOverride = on; }
    bool GetFovOverride() const { return m_bFovOverride; }
    // Switched off by the world's effect switches (post effects the settings disallow).
    void SetDisabledBySettings(bool on) { m_bDisabledBySettings = on; }
    bool IsDisabledBySettings() const { return m_bDisabledBySettings; }
    void SetMipmapBias(float bias) { m_fMipmapBias = bias; }
    float GetMipmapBias() const { return m_fMipmapBias; }
    // Visibility-set thresholds handed out by the world while frame-rate recovery is on;
    // the sections drawing from a visibility set read them.
    void SetPVSThresholds(uint8_t lower, uint8_t upper)
    {
        m_pvsLower = lower;
        m_pvsUpper = upper;
    }
    uint8_t GetPVSLowerThreshold() const { return m_pvsLower; }
    uint8_t GetPVSUpperThreshold() const { return m_pvsUpper; }
    void SetLodMode(int32_t mode);
    int32_t GetLodMode() const { return m_iLodMode; }
    void SetDefaultLowQualityLod(int32_t lod);
    bool IsLodRebuildDue() const { return m_bLodRebuildDue; }
    bool UsesLowQualityModels() const { return m_bLowQualityModels; }

    // --- Low-quality models: levels of detail forced down while the section draws ---
    // Lists every level-of-detail model of the section with the level it is drawn at.
    void RebuildLowQualityLodLists();
    size_t GetLowQualityLodCount() const { return m_lowQualityLods.size(); }
    // Instancing models of the world's static categories, held at one level instead.
    size_t GetLowQualityInstancingCount() const { return m_lowQualityInstancing.size(); }
    // The level the section draws a model of `lodCount` levels at, by the LOD mode.
    int32_t GetLowQualityLod(const ZUN::CObject3d* object, uint32_t lodCount, int32_t fallback) const;
    // Forces the listed models down to their chosen levels (only ever to less detail),
    // choosing by the distance to the camera where the choice is automatic; RestoreLods
    // gives each model its own level back.
    void ApplyLowQualityLods(const ZUN::CObject3d* camera);
    void RestoreLods();

    // --- The shared mesh drawer ---
    // One draw's view bookkeeping: the camera's view at entry and the view set now.
    struct ViewState {
        bool invertedCull = false;
        ZUN::GMatrix saved;
        const ZUN::GMatrix* last = nullptr;
        const ZUN::GMatrix* base = nullptr;
    };
    // Draws the list in order: each visible item's mesh once per pass of its material,
    // beginning a technique only when effect, technique or low-resolution technique change;
    // then the objects that draw themselves. The view transform is as before afterwards. 1.
    int DrawObjects(const SectionDrawList& list, ZUN::CRenderDevice* device, ZUN::CCamera* camera, bool lowRes);
    void BeginViewState(ZUN::CRenderDevice* device, ViewState& state);
    void EndViewState(ZUN::CRenderDevice* device, const ViewState& state);
    // The item's view: its reflection before the camera's view, or the camera's view.
    void SetItemView(ZUN::CRenderDevice* device, ViewState& state, const SectionDrawItem& item);
    // How much of the objects' ambient and diffuse colours the low-resolution material takes.
    void SetLowResParamScales(float ambient, float diffuse)
    {
        m_paramScales[0] = ambient;
        m_paramScales[1] = diffuse;
    }

    // --- What the scene uses ---
    // Takes the entry's targets and gives the device the shadow map and its shading.
    void SetTargets(ZUN::CRenderDevice* device, const TargetSet& set);
    const TargetSet& GetTargets() const { return m_targets; }
    TargetSet& GetTargets() { return m_targets; }
    // Sets every entry's state on the section's state context (which the scene opens on
    // its device around the draw), in list order.
    void ApplyRenderStates();
    ZUN::CRenderDeviceStateContext& GetStateContext() { return m_stateContext; }
    const ZUN::CGrowableArray<RenderStateEntry>& GetRenderStates() const { return m_renderStates; }
    ZUN::CGrowableArray<RenderStateEntry>& GetRenderStates() { return m_renderStates; }
    bool GetInvertedCull() const { return m_bInvertedCull; }
    void SetInvertedCull(bool on) { m_bInvertedCull = on; }
    void SetResetFlag(bool on) { m_bReset = on; }
    bool GetResetFlag() const { return m_bReset; }
    // Only sections in "Precomputed" mode recompute their mirror matrices.
    void RequestReflectionRefresh();
    const ZUN::GMatrix* GetReflectionMatrix(const ZUN::CObject3d* object) const;
    size_t GetReflectionCount() const { return m_reflections.size(); }
    uintptr_t GetDynamicReflection(const ZUN::CObject3d* object) const;

    ZUN::TManager<ZUN::CObject3d>& GetObjects() { return m_objects; }
    // What the section's last render drew, as it drew it: one entry per draw (an object of
    // several meshes stands once per mesh), in drawing order, neither sorted nor merged. It
    // holds until the next render; an object taken out of the world since may still be
    // named here, so a reader compares the entries and never follows them.
    const std::vector<const ZUN::CObject3d*>& GetDrawnRecord() const { return m_drawn; }
    const ZUN::CGrowableArray<uint32_t>& GetWorldIndices() const { return m_worldIndices; }
    bool HaveObjectsChanged() const { return m_bObjectsChanged; }
    ThreadCommandManager* GetCommandManager() const { return m_pCommands; }
    Base3dWorld* GetWorld() const { return m_pWorld; }

    // --- Deferred changes (one-shot commands run at the next synchronisation) ---
    bool PostAddObject(ZUN::CObject3d* object);
    bool PostAddObjects(ZUN::TManager<ZUN::CObject3d>* objects);
    bool PostRemoveObject(ZUN::CObject3d* object);
    bool PostRemoveObjects(ZUN::TManager<ZUN::CObject3d>* objects);
    bool PostRemoveAllObjects();
    bool PostAddRenderState(const RenderStateEntry& entry);
    bool PostAddRenderStates(const ZUN::CGrowableArray<RenderStateEntry>& entries);

    // Drops the low-res material, the light and the plug-in and forgets the command manager
    // (the world lets go of its sections so).
    void ReleaseLinks();

protected:
    // Appends the object with its source-world index as it stands, without the membership
    // rules (the visibility-set sections rebuild their lists so).
    bool AppendObject(ZUN::CObject3d* object, uint32_t worldIndex);
    void ReserveObjects(size_t count) { m_objects.Reserve(count); m_worldIndices.Reserve(count); }
    void MarkObjectsChanged() { m_bObjectsChanged = true; }
    // The change is taken care of by the section itself (the plug-in gets nothing).
    void ClearObjectsChanged() { m_bObjectsChanged = false; }

    // Rebuilds the level-of-detail lists the drawer keeps.
    virtual void RebuildLodLists() { RebuildLowQualityLodLists(); }

    // A render begins the record of what it draws, and notes each object as it draws it
    // (the shared drawer does so for its items); the record keeps its room from frame to
    // frame, so a warm section allocates nothing for it.
    void BeginDrawnRecord() { m_drawn.clear(); }
    void RecordDrawn(const ZUN::CObject3d* object) { m_drawn.push_back(object); }

private:
    bool Post(CThreadCommand* command);
    void StoreReflection(ZUN::CObject3d* object);
    void EraseReflection(const ZUN::CObject3d* object);

    ZUN::TString m_name;
    uint64_t m_id = 0;
    uint32_t m_enableFlags = 0;
    CWorldScene* m_pScene = nullptr;
    ZUN::TManager<ZUN::CObject3d> m_objects;
    ZUN::CGrowableArray<uint32_t> m_worldIndices;
    bool m_bObjectsChanged = false;
    ZUN::CRenderDeviceStateContext m_stateContext;
    TargetSet m_targets;
    ZUN::CGrowableArray<RenderStateEntry> m_renderStates;
    CWRSPlugInInterface* m_pPlugIn = nullptr;
    ThreadCommandManager* m_pCommands = nullptr;
    Base3dWorld* m_pWorld = nullptr;
    ZUN::CThreadManager* m_pThreads = nullptr;
    // Sorted by object address.
    std::vector<std::pair<const ZUN::CObject3d*, ZUN::GMatrix>> m_reflections;
    int32_t m_iReflectionMode = kReflectionNone;
    bool m_bRefreshReflections = false;
    bool m_bInvertedCull = false;
    ZUN::Material* m_pLowResMaterial = nullptr;
    const void* m_techniques[3] = {nullptr, nullptr, nullptr};
    float m_paramScales[2] = {1.0f, 1.0f};
    ZUN::CObject3d* m_pLight = nullptr;
    ZUN::TString m_lightName;
    bool m_bAutoSetLight = false;
    bool m_bLightPending = false;
    int32_t m_iLodMode = 4;
    bool m_bLowQualityModels = false;
    bool m_bLodChangedTaken = false;
    bool m_bLodChangedPending = false;
    bool m_bLodRebuildDue = false;
    int32_t m_iDefaultLowQualityLod = 2;
    bool m_bLodPropertyGiven = false;
    uint64_t m_lodPropertyHash = 0;
    struct LowQualityLod {
        ZUN::CLODModel3d* model;
        int32_t savedLOD;
        int32_t chosenLOD;
    };
    std::vector<LowQualityLod> m_lowQualityLods;
    struct LowQualityInstancing {
        ZUN::CInstancingLODModel3d* model;
        int32_t savedFixedLOD;
        uint8_t savedSwitch;
        int32_t chosenLOD;
    };
    std::vector<LowQualityInstancing> m_lowQualityInstancing;
    bool m_bReset = false;
    bool m_bFovOverride = false;
    float m_fMipmapBias = 0.0f;
    uint8_t m_pvsLower = 0;
    uint8_t m_pvsUpper = 0;
    bool m_bDisabledBySettings = false;
    std::vector<const ZUN::CObject3d*> m_drawn;
};

} // namespace RenderLib
