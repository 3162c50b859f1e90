/*
 * Counts a wait down by one each OnUpdate, or asks the layer manager to close every layer and
 * watches it, then fires PROCEED once per entry through the shared Fire.
 */
#include "fsm/ProceedState.h"

#include <cmath>

#include "fsm/LayerManager.h"

namespace {
int32_t g_waitFrameRate = 60;
}

void ProceedState::SetWaitFrameRate(int32_t framesPerSecond) { g_waitFrameRate = framesPerSecond; }
int32_t ProceedState::GetWaitFrameRate() { return g_waitFrameRate; }

void ProceedState::SetWaitSeconds(float seconds)
{
    const double frames = std::trunc(double(seconds) * double(g_waitFrameRate));
    // Half a second at 60 frames a second gives 30; 50000 seconds would give 3000000 and is held
    // at 2592000.
    if (!(frames > 0.0)) m_uiFrames = 0; // negative and NaN alike
    else if (frames >= double(kMaxWaitFrames)) m_uiFrames = kMaxWaitFrames;
    else m_uiFrames = uint32_t(frames);
}

void ProceedState::Fire()
{
    m_bFired = true;
    if (IFSMTransitionHandler* handler = GetTransitionHandler()) handler->FireLabel("PROCEED");
}

void ProceedState::OnEnter()
{
    m_bFired = false;
    if (m_bCloseAllLayers) {
        if (Layers::LayerManager* layers = Layers::LayerManager::GetInstance()) layers->CloseAllLayers();
        return;
    }
    if (m_uiFrames == 0) Fire();
}

void ProceedState::OnUpdate()
{
    if (m_uiFrames != 0) --m_uiFrames;
    Layers::LayerManager* layers = m_bCloseAllLayers ? Layers::LayerManager::GetInstance() : nullptr;
    // With layers to close, the countdown still runs, and both conditions must hold before firing.
    if (m_bCloseAllLayers && (!layers || !layers->IsWaitingToOpen())) return;
    if (m_uiFrames != 0 || m_bFired) return;
    Fire();
    if (layers) layers->RequestUpdate();
}
