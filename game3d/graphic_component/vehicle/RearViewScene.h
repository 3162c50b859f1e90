// The rear-view mirror's scene. Its rear camera stands where the scene's source camera is
// and looks the other way; after its update it lists, on the world's schedulers, the track
// objects the mirror camera sees that are meant to be seen in a mirror, and at the
// synchronisation point turns that list into one flag per object of the track's "Static"
// range, which the mirror's static section draws. It draws its sections into the mirror's
// own targets, which the cockpit's mirror glasses show.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "platform/engine/Hash.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"

class CRearViewScene : public RenderLib::CWorldScene {
public:
    static constexpr uint32_t kClassId = RenderLib::kSceneRearviewMirror;
    // A range start of this value: no range asked, no task.
    static constexpr uint32_t kNoRange = 0xFFFFFFFFu;
    // The section drawn with the mirror's own static visibility flags.
    static constexpr uint64_t kStaticSectionId = ZUN::Hash64("RearViewOpaqueStaticSection");
    // What the mirror's targets are resolved with once drawn.
    static constexpr uint32_t kResolveFlags = 0x30006u;

    ~CRearViewScene() override;
    uint32_t GetClassId() const override { return kClassId; }
    // The base set-up, the mirror's targets (rear colour, depth and second colour, held
    // counted), then the rear camera (90 degrees, square, 1 to 1000, the rear colour
    // target's viewport), which becomes the mirror camera. False without targets.
    bool Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, RenderLib::RenderTargetInterface* targets,
                    RenderLib::Base3dWorld* world, const char* params) override;
    // The scene's update, the rear camera placed behind the source camera (60 degrees,
    // aspect 1.51, 0.5 to 150), then the mirror's visibility task handed to the world.
    int Update(float time, float elapsed) override;
    // The base hand-over, the render camera given the rear camera's state, then the static
    // range looked up once and the visibility flags set from the mirror list; without a
    // visibility database both are emptied.
    void SyncPhase() override;
    // With the render flag: the mirror's targets bound and cleared to white, then each
    // drawn section with its states, light and hooks, the static section seeing only the
    // mirror's flags; the targets resolved. 0 when a section failed (the others still draw).
    int Render(ZUN::CRenderDevice* device, float time, float elapsed) override;

    ZUN::ITexture* GetRearColourTarget() const { return m_pRearColour; }
    ZUN::ITexture* GetRearDepthTarget() const { return m_pRearDepth; }
    ZUN::ITexture* GetRearSecondTarget() const { return m_pRearSecond; }

    // The rear camera's local matrix for a source camera's: turned half a turn about Y.
    static ZUN::GMatrix RearCameraMatrix(const ZUN::GMatrix& source);
    ZUN::CCamera* GetRearCamera() const { return m_pRearCamera; }
    // One flag per index of the static range, 1 for an object the mirror shows.
    const ZUN::CGrowableArray<uint32_t>& GetStaticVisibilityFlags() const { return m_staticFlags; }

    // Counted; null: none (the list is then left as it was).
    void SetMirrorCamera(ZUN::CCamera* camera);
    ZUN::CCamera* GetMirrorCamera() const { return m_pMirrorCamera; }
    // The source-world objects [start, end] the mirror may show.
    void SetPVSRange(uint32_t start, uint32_t end)
    {
        m_pvsRangeStart = start;
        m_pvsRangeEnd = end;
    }
    const ZUN::CGrowableArray<uint32_t>& GetVisibleIndices() const { return m_visibleIndices; }
    const ZUN::CGrowableArray<uint32_t>& GetMirrorIndices() const { return m_mirrorIndices; }

    // The task: what the mirror camera sees of the range, less the instancing models and
    // everything not cast into rear-view mirrors.
    void VisibilityTask();
    static void VisibilityTaskEntry(void* scene);

private:
    // The rear colour target's whole surface, depth 0 to 1.
    void CoverRearTarget(ZUN::CCamera* camera) const;

    ZUN::CCamera* m_pRearCamera = nullptr;
    ZUN::CCamera* m_pMirrorCamera = nullptr;
    ZUN::ITexture* m_pRearColour = nullptr;
    ZUN::ITexture* m_pRearDepth = nullptr;
    ZUN::ITexture* m_pRearSecond = nullptr;
    ZUN::CGrowableArray<uint32_t> m_staticFlags;
    uint32_t m_pvsRangeStart = kNoRange;
    uint32_t m_pvsRangeEnd = kNoRange;
    ZUN::CGrowableArray<uint32_t> m_visibleIndices;
    ZUN::CGrowableArray<uint32_t> m_mirrorIndices;
};

// The object's "RearViewMirrorCast" is present and true.
bool HasRearViewMirrorCast(const ZUN::CObject3d* object);
