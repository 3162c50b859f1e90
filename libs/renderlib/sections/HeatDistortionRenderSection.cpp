#include "libs/renderlib/sections/HeatDistortionRenderSection.h"

#include <utility>

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, HeatDistortionRenderSection, unsigned int>
    s_heatDistortionKind(HeatDistortionRenderSection::kClassId);

int HeatDistortionRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads,
                                            Base3dWorld* world)
{
    const int result = CWorldRenderSection::Initialize(device, threads, world);
    if (result != 1) return result;
    m_fDistortionTime = 0.0f;
    m_fTimeSpeed = 0.8f;
    m_paused[0] = m_paused[1] = false;
    m_writeIndex = 0;
    m_readIndex = 1;
    return 1;
}

void HeatDistortionRenderSection::AddSource(const HeatDistortionSource& source)
{
    m_sources[m_writeIndex].PushBack(source);
}

bool HeatDistortionRenderSection::IsReady() const
{
    return m_pMaterial && m_pQuad && !m_bTexturesMissing && !m_sources[m_readIndex].Empty();
}

void HeatDistortionRenderSection::SyncPhase()
{
    std::swap(m_writeIndex, m_readIndex);
    m_sources[m_writeIndex].Clear();
    if (GetEnableFlags() & kEnableUpdate) SetEnableFlags(IsReady() ? kEnableUpdate | kEnableRender : kEnableUpdate);
    else SetEnableFlags(0);
}

int HeatDistortionRenderSection::Render(ZUN::CRenderDevice*, ZUN::CCamera*, const uint32_t*,
                                        uint32_t, float, float elapsed)
{
    if (!(GetEnableFlags() & kEnableRender) || !IsReady()) return 1;
    if (!m_paused[m_readIndex]) m_fDistortionTime += m_fTimeSpeed * elapsed;
    return 1;
}

} // namespace RenderLib
