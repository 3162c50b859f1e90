/*
 * Times the step with the performance counter: entry restamps the start, and each update converts
 * the counter difference to microseconds and compares it with the minimum.
 */
#include "game/flow/states/LoadingDuringLegalsState.h"

#include "game/flow/modules/GameFlowAccess.h"
#include "platform/engine/Threads.h"

LoadingDuringLegalsState::LoadingDuringLegalsState(IFSMTransitionHandler* handler, const char* name,
                                                   CMacroController* owner)
    : DefaultState(handler, name, owner)
{
    // OnUpdate divides by the frequency, so a failed query or a non-positive value becomes 1.
    if (!ZUN::QueryPerformanceFrequency(&m_frequency) || m_frequency <= 0) m_frequency = 1;
    ZUN::QueryPerformanceCounter(&m_start);
}

void LoadingDuringLegalsState::OnEnter() { ZUN::QueryPerformanceCounter(&m_start); }

void LoadingDuringLegalsState::OnUpdate()
{
    // Preset to the start, so a query that leaves it untouched gives an elapsed time of 0.
    int64_t now = m_start;
    ZUN::QueryPerformanceCounter(&now);
    const int64_t elapsedMicros = int64_t(double(now - m_start) / double(m_frequency) * 1000000.0);
    // With the default, 5000 * 1000 = 5,000,000 microseconds; reaching it exactly is enough.
    if (m_bFired || elapsedMicros < int64_t(m_uiMinDurationMillis) * 1000) return;
    if (GetTransitionHandler()) GameFlow::FireLabel(*this, "PROCEED");
    m_bFired = true;
}
