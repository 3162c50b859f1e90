/*
 * Holds the life of a step: Start refuses or configures it, Tick drives Execute, and TakeResult
 * hands out the outcome once result and direction are both set.
 */
#include "libs/savesystem/BaseBehaviour.h"

namespace SaveSystem {

bool BaseBehaviour::Accepts(EResult incoming)
{
    if (incoming == kResultSuccess) return true;
    m_iDirection = kBack;
    m_eResult = incoming;
    m_eState = kFinished;
    return false;
}

bool BaseBehaviour::Start(EResult incoming, BehaviourContext* context)
{
    m_pContext = context;
    if (m_eState == kRunning) return false;
    if (!Accepts(incoming)) return true;
    const bool configured = Configure(incoming);
    if (configured) m_eState = kRunning;
    return configured;
}

void BaseBehaviour::Tick()
{
    if (m_eState != kRunning) return;
    if (m_eResult == kResultIdle || m_iDirection == kNoDirection) {
        if (!Execute()) return;
    }
    // When IsSucceeded says no, the step stays running, and later ticks skip Execute and only ask
    // again.
    if (m_eResult != kResultIdle && m_iDirection != kNoDirection && IsSucceeded()) m_eState = kFinished;
}

bool BaseBehaviour::TakeResult(EResult& result, int32_t& direction) const
{
    if (m_eResult == kResultIdle || m_iDirection == kNoDirection) return false;
    result = m_eResult;
    direction = m_iDirection;
    return true;
}

} // namespace SaveSystem
