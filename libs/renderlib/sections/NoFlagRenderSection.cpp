/*
 * Steps a grey level on each enabled Render call and uses it as a constant blend factor, so the
 * section's visible objects fade in and out against what is already on screen. What was drawn goes
 * into a record, which GetLastDrawn later checks against the section's present list.
 */
#include "libs/renderlib/sections/NoFlagRenderSection.h"

#include <algorithm>

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSectionRegistrar<NoFlagRenderSection> s_noFlagKind(NoFlagRenderSection::kClassId);

int NoFlagRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t*, uint32_t, float,
                                float)
{
    BeginDrawnRecord();
    if (!(GetEnableFlags() & kEnableRender)) return 1;
    m_pulse = (m_pulse + 5) % 255;
    ZUN::CRenderDeviceStateContext context(device);
    // All four bytes of the blend colour take the grey level.
    const uint32_t colour = uint32_t(uint8_t(m_pulse)) * 0x01010101u;
    // At m_pulse 51 the colour is 0x33333333, so a pixel becomes 20% object and 80% background; at
    // 0 the object does not show at all.
    context.SetRenderState(kRenderStateBlend, kRenderStateBlendColour, colour);
    context.SetRenderState(kRenderStateBlend, kRenderStateBlendEnable, 1);
    context.SetRenderState(kRenderStateBlend, kRenderStateSourceBlend, kBlendFactorColour);
    context.SetRenderState(kRenderStateBlend, kRenderStateDestinationBlend, kBlendFactorInverseColour);
    ZUN::TManager<ZUN::CObject3d>& objects = GetObjects();
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        ZUN::CObject3d* object = objects.GetAt(i);
        if (!object || object->IsHiddenInHierarchy()) continue;
        object->Render(&context, device, camera, 0);
        RecordDrawn(object);
    }
    context.Close();
    return 1;
}

std::vector<const ZUN::CObject3d*> NoFlagRenderSection::GetLastDrawn()
{
    std::vector<const ZUN::CObject3d*> held;
    ZUN::TManager<ZUN::CObject3d>& objects = GetObjects();
    // Only addresses are compared, so a recorded object that is no longer held is never
    // dereferenced here.
    for (const ZUN::CObject3d* drawn : GetDrawnRecord())
        for (size_t i = 0; i < objects.GetSize(); ++i)
            if (objects.GetAt(i) == drawn) {
                held.push_back(drawn);
                break;
            }
    return held;
}

} // namespace RenderLib
