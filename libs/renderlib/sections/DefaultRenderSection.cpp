#include "libs/renderlib/sections/DefaultRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSectionRegistrar<DefaultRenderSection> s_defaultKind(DefaultRenderSection::kClassId);

int DefaultRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                                 uint32_t firstIndex, float, float)
{
    BeginDrawnRecord();
    if (!(GetEnableFlags() & kEnableRender) || !GetPlugIn()) return 1;
    const uint32_t count = uint32_t(GetObjects().GetSize());
    DrawVisible(device, camera, visibility, count > firstIndex ? count - firstIndex : 0, firstIndex);
    return 1;
}

void DefaultRenderSection::DrawVisible(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                                       uint32_t count, uint32_t firstIndex)
{
    if (!GetPlugIn()) return;
    const bool lowQuality = UsesLowQualityModels();
    if (lowQuality) ApplyLowQualityLods(camera);
    const SectionDrawList& list = GetPlugIn()->GetDrawList(visibility, count, firstIndex, device, camera);
    if (!list.empty()) DrawObjects(list, device, camera, GetLowResMaterial() != nullptr);
    if (lowQuality) RestoreLods();
}

} // namespace RenderLib
