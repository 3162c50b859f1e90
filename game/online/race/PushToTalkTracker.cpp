/*
 * Turns the talk action and the session's voice state into a talk key on the match maker and a
 * state for the overlay. m_bTalking remembers whether the key is down, so the match maker is told
 * only when that changes. Release is the one way the key goes up, shared by the destructor, a
 * change of match maker and the branches of Update that end the talking.
 */
#include "game/online/race/PushToTalkTracker.h"

#include "libs/network/match/INetMatchMaker.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

PushToTalkTracker::PushToTalkTracker(NET::INetMatchMaker* matchMaker, ZUN::CInputManager* input)
    : m_pMatchMaker(matchMaker), m_pInput(input)
{
    if (m_pInput) m_iActionMap = m_pInput->FindActionMap(kActionMap, 0);
}

PushToTalkTracker::~PushToTalkTracker() { Release(); }

void PushToTalkTracker::Release()
{
    if (!m_bTalking) return;
    m_bTalking = false;
    if (m_pMatchMaker) m_pMatchMaker->SetTalkKeyHeld(false);
}

void PushToTalkTracker::SetMatchMaker(NET::INetMatchMaker* matchMaker)
{
    if (matchMaker == m_pMatchMaker) return;
    // Must come before the pointer changes, because Release sends the key-up to whichever match
    // maker is stored.
    Release();
    m_pMatchMaker = matchMaker;
}

bool PushToTalkTracker::IsTalkPressed() const
{
    if (!m_pInput || m_iActionMap < 0) return false;
    static constexpr uint64_t kTalkHash = ZUN::Hash64(kTalkAction);
    const ZUN::CInputAction* action = m_pInput->GetActionByHash(m_iActionMap, kTalkHash);
    // A value of 63 is still up, 64 is pressed.
    return action && action->m_iValue > kThreshold;
}

int32_t PushToTalkTracker::Update(const ONLINE::OnlineSessionBase* session)
{
    if (!session) return Update(false, 0);
    return Update(true, session->GetVoiceState(session->GetLocalPlayerId()));
}

int32_t PushToTalkTracker::Update(bool sessionExists, int32_t localVoiceState)
{
    if (!m_pMatchMaker || !m_pMatchMaker->HasVoiceSupport()) {
        // Nothing to talk through; a key held on a match maker that lost its voice goes up.
        Release();
        m_iState = kNoVoice;
        return m_iState;
    }
    if (!sessionExists) {
        Release();
        m_iState = kIdle;
        return m_iState;
    }
    if (!IsTalkPressed()) {
        m_iState = kIdle;
        Release();
        return m_iState;
    }
    switch (localVoiceState) {
    case 0: m_iState = kNoDevice; break;
    case 1: m_iState = kVoiceIdle; break;
    case 2: m_iState = kTransmitting; break;
    case 4:
    case 5:
        // Voice is not available to this player here: shown idle, the key stays as it was.
        m_iState = kIdle;
        return m_iState;
    // Another value, 3 for example, keeps the state shown before, and the key still goes down
    // below.
    default: break;
    }
    if (!m_bTalking) {
        m_bTalking = true;
        m_pMatchMaker->SetTalkKeyHeld(true);
    }
    return m_iState;
}
