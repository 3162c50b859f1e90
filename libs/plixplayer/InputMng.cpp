// The frame's pad message queue and the default pads.
#include "libs/plixplayer/InputMng.h"

CXR_ZInputMng::CXR_ZInputMng() { m_oLock.Init(); }

void CXR_ZInputMng::ClearMessages()
{
    ScopedCriticalSection lock(m_oLock);
    m_uiCount = 0;
}

bool CXR_ZInputMng::PostMessage(const SInputMessage& message)
{
    ScopedCriticalSection lock(m_oLock);
    if (m_uiCount >= kMaxMessages) return false;
    m_aMessages[m_uiCount++] = message;
    return true;
}

void CXR_ZInputMng::SetEnabledOnlyDefPad(int pad)
{
    for (int i = 0; i < kPadCount; ++i) m_abDefPad[i] = i == pad;
}
