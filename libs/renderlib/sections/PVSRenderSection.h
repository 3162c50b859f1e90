// The static scenery of a world loaded from a scene file: the block of source-world
// objects sharing one category, culled each frame against the scene's visibility set on
// the world's schedulers and drawn by the default section's render. Instancing models
// that stay visible are prepared one slice of them per frame.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/DefaultRenderSection.h"
#include "platform/render/Manager.h"
#include "platform/render/World.h"

namespace RenderLib {

class PVSRenderSection : public DefaultRenderSection {
public:
    static constexpr uint32_t kClassId = kSectionPVS;
    // Continuously visible instancing models are prepared once in this many frames.
    static constexpr uint32_t kSliceCount = 5;

    PVSRenderSection();
    ~PVSRenderSection() override;
    uint32_t GetClassId() const override { return kClassId; }

    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override;
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    int Update(ZUN::CCamera* camera, float time, float elapsed) override;
    void SyncPhase() override;
    void RenderPhase() override;
    // Stores the world (counted) and takes the block of the category from it (the whole
    // world for an empty text).
    virtual void SetPVSWorld(ZUN::CWorld* world, const char* category);
    // Runs on a scheduler thread: asks the scene's visibility object what of the block the
    // culling camera sees.
    virtual void CullTask();
    static void CullTaskEntry(void* section);
    // The camera the next culling task looks through (counted; released at the next
    // synchronisation). Update sets it; whoever culls for a section without culling of its
    // own (the environment scene, face by face) hands it over here.
    void SetCullingCamera(ZUN::CCamera* camera);
    const ZUN::CGrowableArray<uint32_t>& GetVisibleIndices() const { return m_visibleIndices; }
    ZUN::CCamera* GetCullingCamera() const { return m_pCullingCamera; }

    // The threshold follows the frame-rate recovery level from the lower to the upper one;
    // an upper below the lower is the lower.
    void SetVisibilityThresholds(uint8_t minimum, uint8_t maximum);
    uint8_t GetMinimumThreshold() const { return GetPVSLowerThreshold(); }
    uint8_t GetMaximumThreshold() const { return GetPVSUpperThreshold(); }
    // The threshold at recovery level `level` (0..1).
    static uint8_t ThresholdAt(float level, uint8_t minimum, uint8_t maximum);

    int32_t GetFirstIndex() const { return m_iFirstIndex; }
    int32_t GetLastIndex() const { return m_iLastIndex; }
    bool IsSetUp() const { return m_bSetUp; }
    ZUN::CWorld* GetPVSWorld() const { return m_pPVSWorld; }
    const ZUN::CGrowableArray<uint32_t>& GetVisibilityFlags() const { return m_flags; }
    const ZUN::CGrowableArray<uint32_t>& GetPreviousVisibilityFlags() const { return m_previousFlags; }
    uint32_t GetPreparationSlice() const { return m_preparationSlice; }

    // The section's own copy of the render camera (made by the first Initialize).
    ZUN::CCamera* GetPrivateCamera() const { return m_pPrivateCamera; }

protected:
    bool m_bCullingEnabled = true;
    bool m_bInstancingPreparation = true;
    ZUN::CGrowableArray<uint32_t> m_flags;

private:
    void Rebuild(ZUN::CWorld* source);
    void Reset();
    void PrepareInstancingModels();

    ZUN::CWorld* m_pPVSWorld = nullptr;
    ZUN::CCamera* m_pCullingCamera = nullptr;
    ZUN::CCamera* m_pPrivateCamera = nullptr;
    int32_t m_iFirstIndex = 0;
    int32_t m_iLastIndex = 0;
    bool m_bRegisterPending = true;
    ZUN::CGrowableArray<uint32_t> m_visibleIndices;
    ZUN::CGrowableArray<uint32_t> m_previousFlags;
    uint32_t m_preparationSlice = 0;
    bool m_bSetUp = false;
};

// The first (last) object of the manager whose "ZUN_Category" is the text in any case; -1
// when none is.
int32_t FindFirstObjectOfCategory(const ZUN::TManager<ZUN::CObject3d>& objects, const char* category);
int32_t FindLastObjectOfCategory(const ZUN::TManager<ZUN::CObject3d>& objects, const char* category);
// True for the four sections drawing from a visibility set.
bool IsPVSFamilySection(const CWorldRenderSection* section);

} // namespace RenderLib
