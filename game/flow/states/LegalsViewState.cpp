/*
 * Stamps a tick at entry and compares it at each update until the label has been fired.
 */
#include "game/flow/states/LegalsViewState.h"

#include "game/flow/modules/GameFlowAccess.h"
#include "platform/engine/Threads.h"

void LegalsViewState::Enter()
{
    // Zero means not yet entered, so a re-entry keeps the first start.
    if (m_uiStartTick == 0) m_uiStartTick = ZUN::GetTickCount();
    ViewState::Enter();
}

void LegalsViewState::Update()
{
    // Unsigned: the tick count may wrap between entry and now.
    const uint32_t elapsed = ZUN::GetTickCount() - m_uiStartTick;
    // Strictly greater: 5000 ms still waits, 5001 ms fires.
    if (!m_bFired && double(elapsed) / 1000.0 > double(kMinimumMillis) / 1000.0) {
        GameFlow::FireLabel(*this, "PROCEED");
        m_bFired = true;
    }
    ViewState::Update();
}
