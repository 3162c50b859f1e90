// A scene: one ordered pass list of a world. Each frame it updates its entries' sections
// on the main side, takes the camera over at the synchronisation point, and renders the
// entries in order into the targets they name, resolving what later entries read and
// copying the final picture to the canonical scene colour target.
#pragma once
#include <cstdint>

#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/scene/SceneEntry.h"
#include "libs/renderlib/sections/RenderFunction.h"
#include "libs/renderlib/util/AllocatedObject.h"
#include "platform/engine/String.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Camera.h"
#include "platform/render/PVSVisibility.h"
#include "platform/render/RenderDevice.h"

class ThreadCommandManager;
class CThreadCommand;

namespace RenderLib {

class Base3dWorld;
class CWorldRenderSection;
class CXR_AbstractAfx;
class CXR_DepthOfField;
class CXR_MotionBlur;
class CXR_AfxMixer;
class CXR_Bloom;
class CXR_DepthInverter;
class CXR_DropManager;
class CXR_Flare;
class CXR_Fog;
class CXR_Rain;
class CXR_Ssao;

// Sections a scene looks up by class once and keeps: particle and vignetting today.
struct AfterEffectSectionCache {
    static constexpr uint32_t kSlots = 12;
    CWorldRenderSection* sections[kSlots] = {};

    ~AfterEffectSectionCache();
    static int SlotOf(uint32_t classId);
    // Nothing for null or a class without a slot.
    void Store(uint32_t classId, CWorldRenderSection* section);
    CWorldRenderSection* Get(uint32_t classId) const;
};

class CWorldScene : public CAllocatedObject {
public:
    class SetCameraCmd;
    class AddWRSectionsCmd;
    class SetWRSEnabledCmd;
    class InitObjectVisibilityTestCmd;
    class WorldSceneMainCmd;

    CWorldScene();
    ~CWorldScene() override;
    uint32_t GetClassId() const override = 0;

    virtual bool Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, RenderTargetInterface* targets,
                            Base3dWorld* world, const char* params);
    virtual int Render(ZUN::CRenderDevice* device, float time, float elapsed);
    virtual int Update(float time, float elapsed);
    virtual void SyncPhase();
    virtual void UpdatePhase() {}
    virtual void RenderPhase() {}

    void SetName(const char* name);
    const ZUN::TString& GetName() const { return m_name; }
    uint64_t GetId() const { return m_id; }
    // Deferred to the next synchronisation.
    bool SetCamera(ZUN::CCamera* camera);
    bool AddRenderSections(const ZUN::CGrowableArray<SceneEntryDesc>& descs);
    bool SetEntryFlags(uint32_t index, uint32_t flags);
    void SetFlags(uint32_t flags) { m_flags = flags; }
    uint32_t GetFlags() const { return m_flags; }
    // What the scene draws for its owner (the lens-drop scene: 3 while drops run, 0 idle).
    void SetMode(int mode) { m_iMode = mode; }
    int GetMode() const { return m_iMode; }
    void SetSceneOptions(bool skipBeginScene, bool skipCameraUpdate, bool autoResolve);
    // Hooks created by the hash of their names for the world; an empty name gives none.
    void SetRenderFunctions(Base3dWorld* world, const char* preName, const char* postName);
    void SetFovOverride(float degrees) { m_fFovOverride = degrees; }
    float GetFovOverride() const { return m_fFovOverride; }
    void SetAllSectionFlags(uint32_t flags);
    size_t GetEntryCount() const { return m_entries.Count(); }
    SceneEntry* GetEntry(size_t i) { return i < m_entries.Count() ? &m_entries[i] : nullptr; }
    SceneEntry* FindEntry(uint64_t sectionId);
    CWorldRenderSection* FindSectionByClassId(uint32_t classId) const;
    void RequestReset() { m_bResetRequest = true; }
    bool IsResetRequested() const { return m_bResetRequest; }
    // The scene's own hooks around its draw (null: none).
    IRenderFunction* GetPreRenderFunction() const { return m_pPreRender; }
    IRenderFunction* GetPostRenderFunction() const { return m_pPostRender; }
    void RequestPrecomputedRefresh() { m_bPrecomputedRefreshRequest = true; }
    void ClearVisibilityList();
    void InitObjectVisibilityTest();
    bool IsVisibilityDirty() const { return m_bVisibilityDirty; }
    size_t GetVisibilityRecordCount() const { return m_visibility.Count(); }
    // Where the last Render left the scene's picture: the scene buffer or the display its
    // last entry names (after the final copy into it), else the last scene colour or display
    // the entries drew into; null when no entry drew into one (a shadow or reflection scene).
    ZUN::ITexture* GetFinishedPicture() const { return m_pFinishedPicture; }
    void DetachFromWorld() { m_pCommands = nullptr; }

    CWorldRenderSection* GetParticleSection();
    CWorldRenderSection* GetVignettingSection();
    // The effect objects of the scene's post-effect sections; null without such a section.
    CXR_DepthOfField* GetDepthOfField();
    CXR_MotionBlur* GetMotionBlur();
    CXR_AfxMixer* GetAfxMixer();
    CXR_Bloom* GetBloom();
    CXR_DepthInverter* GetDepthInverter();
    CXR_DropManager* GetDropManager();
    CXR_Flare* GetFlare();
    CXR_Fog* GetFog();
    CXR_Rain* GetRain();
    CXR_Ssao* GetSsao();

    ZUN::CCamera* GetSourceCamera() const { return m_pSourceCamera; }
    ZUN::CCamera* GetRenderCamera() const { return m_pCamera; }
    ThreadCommandManager* GetCommandManager() const { return m_pCommands; }
    Base3dWorld* GetWorld() const { return m_pWorld; }
    CriticalSection& GetVisibilityLock() { return m_visibilityLock; }
    // Made by Update once the world has a visibility database; null until then.
    ZUN::CPVSVisibility* GetPvsVisibility() const { return m_pPvsVisibility; }
    bool IsPvsUpdateAllowed() const { return m_bPvsUpdateAllowed; }
    bool IsPvsUpdatedThisFrame() const { return m_bPvsUpdatedThisFrame; }
    void SetPvsUpdatedThisFrame() { m_bPvsUpdatedThisFrame = true; }

    // What the commands do at the synchronisation point.
    void TakeCamera(ZUN::CCamera* camera);
    void AppendEntries(const ZUN::CGrowableArray<SceneEntryDesc>& descs);
    void ApplyEntryFlags(uint32_t index, uint32_t flags);

protected:
    // The section of the class, looked up once found and kept.
    CWorldRenderSection* CachedSection(uint32_t classId);
    CXR_AbstractAfx* CachedAfx(uint32_t classId);
    bool IsDrawn(const SceneEntry& entry) const;
    // Whether an entry drawn this frame reads the scene's picture of its depth as colour.
    bool ReadsDepthPicture() const;
    bool IsUpdated(const SceneEntry& entry) const;
    void ResolveEntryTargets(const SceneEntry& entry, TargetSet& set) const;
    // Draws every drawn entry into the targets the caller bound (each entry's own set only
    // tells its section what it may read), with its light, states and mip bias, the viewport
    // set again before each entry when one is given; 0 when a section's render failed, else 1.
    int DrawEntriesIntoBoundTargets(ZUN::CRenderDevice* device, ZUN::CCamera* camera, float time, float elapsed,
                                    const ZUN::SViewport* viewport);
    void ComputeResolveMasks();
    void TestVisibility(const ZUN::CCamera& camera);
    // Copies `last` into the target the scene's last entry names; answers the target that
    // holds the finished picture.
    ZUN::ITexture* CopyFinalPicture(ZUN::CRenderDevice* device, ZUN::CRenderDeviceTargetContext& context,
                                    ZUN::ITexture* last);
    bool Post(CThreadCommand* command, int list);

private:
    ZUN::CPVSVisibility* m_pPvsVisibility = nullptr;
    bool m_bPvsUpdateAllowed = true;
    bool m_bPvsUpdatedThisFrame = false;
    CriticalSection m_visibilityLock;
    ZUN::TString m_name;
    uint64_t m_id = 0;
    ZUN::CCamera* m_pSourceCamera = nullptr;
    ZUN::CCamera* m_pCamera = nullptr;
    uint32_t m_flags = 3;
    int m_iMode = 0;
    ZUN::CGrowableArray<SceneEntry> m_entries;
    bool m_bVisibilityDirty = true;
    ZUN::CGrowableArray<SceneVisibilityRecord> m_visibility;
    ThreadCommandManager* m_pCommands = nullptr;
    ZUN::CThreadManager* m_pThreads = nullptr;
    RenderTargetInterface* m_pTargets = nullptr;
    Base3dWorld* m_pWorld = nullptr;
    bool m_bSkipBeginScene = false;
    bool m_bSkipCameraUpdate = false;
    bool m_bAutoResolve = false;
    bool m_bResetRequest = false;
    bool m_bPrecomputedRefreshRequest = false;
    IRenderFunction* m_pPreRender = nullptr;
    IRenderFunction* m_pPostRender = nullptr;
    float m_fFovOverride = 90.0f;
    AfterEffectSectionCache m_afterEffects;
    ZUN::ITexture* m_pFinishedPicture = nullptr;
};

} // namespace RenderLib
