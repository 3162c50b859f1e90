#include "libs/renderlib/sections/WaterInteractionRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSectionRegistrar<WaterInteractionRenderSection> s_waterKind(WaterInteractionRenderSection::kClassId);

int WaterInteractionRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads,
                                              Base3dWorld* world)
{
    m_bSimulationStarted = false;
    return CWorldRenderSection::Initialize(device, threads, world);
}

int WaterInteractionRenderSection::Update(ZUN::CCamera* camera, float time, float elapsed)
{
    if (!(GetEnableFlags() & kEnableUpdate)) return 1;
    return CWorldRenderSection::Update(camera, time, elapsed);
}

int WaterInteractionRenderSection::UpdateWaterInteraction(ZUN::CCamera* camera, float elapsed)
{
    (void)elapsed;
    if (!(GetEnableFlags() & kEnableUpdate) || !m_pWheelPositions || !camera) return 1;
    m_bChoicePending = true;
    m_active[m_choiceSlot] = nullptr;
    // The nearest visible water object is chosen among the registered ones; with no
    // simulation none is registered, so nothing is chosen and nothing is simulated.
    ++m_steps;
    m_pWheelPositions = nullptr;
    return 1;
}

void WaterInteractionRenderSection::SyncPhase()
{
    CWorldRenderSection::SyncPhase();
    if (!m_bChoicePending) return;
    m_drawSlot = m_choiceSlot;
    m_choiceSlot ^= 1;
    m_bChoicePending = false;
}

int WaterInteractionRenderSection::Render(ZUN::CRenderDevice*, ZUN::CCamera*, const uint32_t*, uint32_t, float, float)
{
    // The chosen object is drawn with the section's others by the default section's drawing,
    // which this section takes on once that exists.
    return 1;
}

} // namespace RenderLib
