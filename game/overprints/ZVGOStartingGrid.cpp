/*
 * Ties the lights clip to its controller and refuses the frame when a configuration has either
 * switch off. Without a configuration, and for objects the clip does not take, OverprintView
 * decides.
 */
#include "game/overprints/ZVGOStartingGrid.h"

#include "game/gamedata/config/OverprintConfig.h"

CXR_ZVGOStartingGrid::CXR_ZVGOStartingGrid(CXR_ZFlashFile* movie) : OverprintView(movie), m_oLights(kLightsClip)
{
    m_oController.SetWidget(&m_oLights);
}

bool CXR_ZVGOStartingGrid::OnBeforeFrame(float dt)
{
    const GameData::OverprintConfig* config = GetConfig();
    if (config && !(config->m_pPlayerVideo && config->ShowSemaphore())) return false;
    return OverprintView::OnBeforeFrame(dt);
}

bool CXR_ZVGOStartingGrid::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (m_oLights.Attach(object) || m_oLights.Offer(object)) return true;
    return OverprintView::OnObjectEvent(object);
}
