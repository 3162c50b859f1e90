/*
 * Draws the visible objects of a section. Render turns the object range into a count, and
 * DrawVisible lowers the levels of detail if asked, prepares instancing models, gets the draw list
 * from the plug-in, draws it and restores the levels. Preparation comes after the lowering so that
 * it sees the forced levels.
 */
#include "libs/renderlib/sections/DefaultRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"
#include "platform/render/InstancingLODModel3d.h"

namespace RenderLib {

static TWorldSectionRegistrar<DefaultRenderSection> s_defaultKind(DefaultRenderSection::kClassId);

int DefaultRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                                 uint32_t firstIndex, float, float)
{
    BeginDrawnRecord();
    if (!(GetEnableFlags() & kEnableRender) || !GetPlugIn()) return 1;
    const uint32_t count = uint32_t(GetObjects().GetSize());
    // With 10 objects and firstIndex 4 the count is 6; with firstIndex 12 it is 0, where a plain
    // unsigned subtraction would wrap to a huge number.
    DrawVisible(device, camera, visibility, count > firstIndex ? count - firstIndex : 0, firstIndex, true);
    return 1;
}

void DefaultRenderSection::DrawVisible(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                                       uint32_t count, uint32_t firstIndex, bool prepareInstances)
{
    if (!GetPlugIn()) return;
    const bool lowQuality = UsesLowQualityModels();
    if (lowQuality) ApplyLowQualityLods(camera);
    if (prepareInstances && camera) {
        ZUN::TManager<ZUN::CObject3d>& objects = GetObjects();
        // Flags are numbered from firstIndex: with firstIndex 4, visibility[2] belongs to object
        // 6. Without flags, count is not applied and the loop runs to the last object.
        for (uint32_t pos = 0, i = firstIndex; i < objects.GetSize(); ++pos, ++i) {
            if (visibility && pos >= count) break;
            if (visibility && visibility[pos] != 1) continue;
            ZUN::CObject3d* object = objects.GetAt(i);
            if (object && object->GetClassId() == ZUN::CInstancingLODModel3d::kClassInstancingLODModel)
                static_cast<ZUN::CInstancingLODModel3d*>(object)->PrepareForRendering(device, camera);
        }
    }
    const SectionDrawList& list = GetPlugIn()->GetDrawList(visibility, count, firstIndex, device, camera);
    if (!list.empty()) DrawObjects(list, device, camera, GetLowResMaterial() != nullptr);
    // No return may be added between the lowering and this call, or the forced levels would stay
    // on the objects.
    if (lowQuality) RestoreLods();
}

} // namespace RenderLib
