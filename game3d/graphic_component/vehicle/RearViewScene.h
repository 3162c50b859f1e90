// The rear-view mirror's scene. Its rear camera stands where the scene's source camera is
// and looks the other way; after its update it lists, on the world's schedulers, the track
// objects the mirror camera sees that are meant to be seen in a mirror, and at the
// synchronisation point turns that list into one flag per object of the track's "Static"
// range, which the mirror's static section draws. Drawing into the mirror's targets is not
// built yet.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "platform/render/Camera.h"

class CRearViewScene : public RenderLib::CWorldScene {
public:
    static constexpr uint32_t kClassId = RenderLib::kSceneRearviewMirror;
    // A range start of this value: no range asked, no task.
    static constexpr uint32_t kNoRange = 0xFFFFFFFFu;

    ~CRearViewScene() override;
    uint32_t GetClassId() const override { return kClassId; }
    // The base set-up, then the rear camera (90 degrees, square, 1 to 1000), which becomes
    // the mirror camera.
    bool Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, RenderLib::RenderTargetInterface* targets,
                    RenderLib::Base3dWorld* world, const char* params) override;
    // The scene's update, the rear camera placed behind the source camera (60 degrees,
    // aspect 1.51, 0.5 to 150), then the mirror's visibility task handed to the world.
    int Update(float time, float elapsed) override;
    // The base hand-over, then the static range looked up once and the visibility flags
    // set from the mirror list; without a visibility database both are emptied.
    void SyncPhase() override;

    // The rear camera's local matrix for a source camera's: turned half a turn about Y.
    static ZUN::GMatrix RearCameraMatrix(const ZUN::GMatrix& source);
    ZUN::CCamera* GetRearCamera() const { return m_pRearCamera; }
    // One flag per index of the static range, 1 for an object the mirror shows.
    const ZUN::CGrowableArray<uint8_t>& GetStaticVisibilityFlags() const { return m_staticFlags; }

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
    ZUN::CCamera* m_pRearCamera = nullptr;
    ZUN::CCamera* m_pMirrorCamera = nullptr;
    ZUN::CGrowableArray<uint8_t> m_staticFlags;
    uint32_t m_pvsRangeStart = kNoRange;
    uint32_t m_pvsRangeEnd = kNoRange;
    ZUN::CGrowableArray<uint32_t> m_visibleIndices;
    ZUN::CGrowableArray<uint32_t> m_mirrorIndices;
};

// The object's "RearViewMirrorCast" is present and true.
bool HasRearViewMirrorCast(const ZUN::CObject3d* object);
