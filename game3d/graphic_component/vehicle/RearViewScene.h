// The rear-view mirror's scene. After its update it lists, on the world's schedulers, the
// track objects the mirror camera sees that are meant to be seen in a mirror; the mirror
// draws that list. Drawing into the mirror's targets is not built yet.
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
    // The scene's update, then the mirror's visibility task handed to the world.
    int Update(float time, float elapsed) override;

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
    ZUN::CCamera* m_pMirrorCamera = nullptr;
    uint32_t m_pvsRangeStart = kNoRange;
    uint32_t m_pvsRangeEnd = kNoRange;
    ZUN::CGrowableArray<uint32_t> m_visibleIndices;
    ZUN::CGrowableArray<uint32_t> m_mirrorIndices;
};

// The object's "RearViewMirrorCast" is present and true.
bool HasRearViewMirrorCast(const ZUN::CObject3d* object);
