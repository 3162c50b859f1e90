#include "libs/renderlib/sections/NoFlagRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSectionRegistrar<NoFlagRenderSection> s_noFlagKind(NoFlagRenderSection::kClassId);

int NoFlagRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t*, uint32_t, float,
                                float)
{
    if (!(GetEnableFlags() & kEnableRender)) return 1;
    m_pulse = (m_pulse + 5) % 255;
    ZUN::CRenderDeviceStateContext context(device);
    // All four bytes of the blend colour take the grey level.
    const uint32_t colour = uint32_t(uint8_t(m_pulse)) * 0x01010101u;
    context.SetRenderState(kRenderStateBlend, kRenderStateBlendColour, colour);
    context.SetRenderState(kRenderStateBlend, kRenderStateBlendEnable, 1);
    context.SetRenderState(kRenderStateBlend, kRenderStateSourceBlend, kBlendFactorColour);
    context.SetRenderState(kRenderStateBlend, kRenderStateDestinationBlend, kBlendFactorInverseColour);
    ZUN::TManager<ZUN::CObject3d>& objects = GetObjects();
    for (size_t i = 0; i < objects.GetSize(); ++i) objects.GetAt(i)->Render(&context, device, camera, 0);
    context.Close();
    return 1;
}

} // namespace RenderLib
