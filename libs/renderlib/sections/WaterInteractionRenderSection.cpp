#include "libs/renderlib/sections/WaterInteractionRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSectionRegistrar<WaterInteractionRenderSection> s_waterKind(WaterInteractionRenderSection::kClassId);

int WaterInteractionRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads,
                                              Base3dWorld* world)
{
    m_bSimulationStarted = false;
    return DefaultRenderSection::Initialize(device, threads, world);
}

int WaterInteractionRenderSection::Update(ZUN::CCamera* camera, float time, float elapsed)
{
    if (!(GetEnableFlags() & kEnableUpdate)) return 1;
    return DefaultRenderSection::Update(camera, time, elapsed);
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
    DefaultRenderSection::SyncPhase();
    if (!m_bChoicePending) return;
    m_drawSlot = m_choiceSlot;
    m_choiceSlot ^= 1;
    m_bChoicePending = false;
}

int WaterInteractionRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                                          uint32_t firstIndex, float time, float elapsed)
{
    if (!(GetEnableFlags() & kEnableRender)) return 1;
    // The simulated water object would draw itself here first and be kept from the
    // plug-in's list; without the engine's simulation none is chosen, and the section's
    // objects are drawn as a default section draws them.
    return DefaultRenderSection::Render(device, camera, visibility, firstIndex, time, elapsed);
}

} // namespace RenderLib
