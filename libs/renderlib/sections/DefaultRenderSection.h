// The general opaque-geometry pass: the plug-in lists what is visible this frame and the
// shared mesh drawer draws it, with levels of detail forced down when the section asks.
#pragma once
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/WorldRenderSection.h"

namespace RenderLib {

class DefaultRenderSection : public CWorldRenderSection {
public:
    static constexpr uint32_t kClassId = kSectionDefault;

    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;

protected:
    // Draws what the flags show: `count` flags from object `firstIndex` on (null flags: all).
    // With `prepareInstances` each instancing model shown first chooses its copies in the
    // camera's view and their levels (after the section's forced levels, if any), so that
    // its meshes draw those alone, one draw per level; a section that prepares its models on
    // its own schedule leaves it off.
    void DrawVisible(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t count,
                     uint32_t firstIndex, bool prepareInstances = false);
};

} // namespace RenderLib
