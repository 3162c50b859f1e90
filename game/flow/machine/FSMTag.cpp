#include "game/flow/machine/FSMTag.h"

#include <cstring>

#include "game/flow/machine/FSMMachine.h"
#include "game/flow/machine/FSMState.h"
#include "platform/engine/Log.h"

bool CXR_FSMTag::SetEvent(const char* name, int32_t priority, bool ready)
{
    if (!name) {
        ZUN::AssertFailed("CXR_FSMTag::SetEvent", "Event is NULL!");
        return false;
    }
    if (std::strlen(name) >= kTextCapacity) {
        ZUN::AssertFailed("CXR_FSMTag::SetEvent", "Event size too long!");
        return false;
    }
    if (HasEvent() && priority >= m_priority) {
        if (m_priority <= 1) ZUN::AssertFailed("CXR_FSMTag::SetEvent", "You try to replace an HIGH priority event!");
        return false;
    }
    m_event.Assign(name);
    m_priority = priority;
    m_bReady = ready;
    return true;
}

void CXR_FSMTag::ClearEvent()
{
    m_event.Assign({});
    m_priority = kNoEventPriority;
    m_bReady = false;
}

void CXR_FSMTag::Reset(CFSMState* current, CFSMState* target)
{
    ClearEvent();
    m_label.Assign({});
    m_pCommonAncestor = nullptr;
    m_pLastExited = nullptr;
    m_pPackage = nullptr;
    m_phase = kEntering;
    m_pCurrent = current;
    m_pTarget = target;
    m_updateChain.Reserve(32);
}

bool CXR_FSMTag::Tick(float dt)
{
    if (m_pLastExited) {
        CFSMState* exited = m_pLastExited;
        m_pLastExited = nullptr;
        exited->OnExitDone();
    }
    switch (m_phase) {
    case kIdle: {
        if (HasEvent() && !m_bReady) {
            // Waits one tick; the machine's own SetEvent always marks events ready.
            m_bReady = true;
        } else if (HasEvent()) {
            ZUN::TFixedStringA<kTextCapacity> event = m_event;
            CFSMState* target = m_pMachine ? m_pMachine->FindTransitionPrepared(event.c_str(), m_label, m_pPackage)
                                           : nullptr;
            // An event no transition takes is dropped.
            ClearEvent();
            if (target) {
                m_pTarget = target;
                m_pCommonAncestor = CFSMState::CommonAncestor(m_pCurrent, target);
                m_phase = kExiting;
                return true;
            }
        }
        if (m_pCurrent) UpdateStates(dt);
        return false;
    }
    case kExiting: {
        if (m_pCurrent == m_pCommonAncestor) {
            m_phase = kEntering;
            return true;
        }
        CFSMState* exiting = m_pCurrent;
        // Exiting a floating state unhooks it: take its parent first.
        CFSMState* parent = exiting->GetParent() == exiting ? nullptr : exiting->GetParent();
        ExitState(exiting);
        m_pLastExited = exiting;
        m_pCurrent = parent;
        return true;
    }
    case kEntering:
    default: {
        if (m_pCurrent == m_pTarget) {
            m_phase = kIdle;
            m_pTarget = nullptr;
            m_label.Assign({});
            return true;
        }
        // An event set while exiting belongs to the states left behind.
        ClearEvent();
        EnterOneLevel();
        return true;
    }
    }
}

void CXR_FSMTag::ExitState(CFSMState* state)
{
    CXR_FSMPropertyMng* properties = m_pMachine ? &m_pMachine->GetPropertyManager() : nullptr;
    if (properties) properties->RunPhase(state, 2);
    state->OnExit();
    if (state->IsFloating()) state->SetParent(nullptr);
    if (properties) properties->RunPhase(state, 3);
}

void CXR_FSMTag::EnterOneLevel()
{
    // The state to enter is the one on the way down to the target whose parent is the
    // current state (the top-most ancestor of the target when nothing is current).
    CFSMState* entering = m_pTarget;
    int depth = 0;
    while (entering && entering->GetParent() != m_pCurrent && depth++ < CFSMState::kMaxDepth) {
        CFSMState* parent = entering->GetParent();
        if (parent == entering) parent = nullptr;
        if (!parent) {
            if (m_pCurrent) entering = nullptr;
            break;
        }
        entering = parent;
    }
    if (!entering || depth >= CFSMState::kMaxDepth) {
        // The tree changed under the transition (a hook moved a state): stay where we are
        // rather than walk into states that are no longer on the way.
        m_phase = kIdle;
        m_pTarget = nullptr;
        m_label.Assign({});
        return;
    }
    CXR_FSMPropertyMng* properties = m_pMachine ? &m_pMachine->GetPropertyManager() : nullptr;
    if (properties) {
        properties->NotifyEntering(m_pTarget);
        properties->RunPhase(entering, 0);
    }
    m_pCurrent = entering;
    entering->OnEnter(m_label.c_str(), m_pPackage);
    if (properties) properties->RunPhase(entering, 1);
}

void CXR_FSMTag::UpdateStates(float dt)
{
    m_updateChain.Clear();
    CFSMState* s = m_pCurrent;
    for (int depth = 0; s && depth < CFSMState::kMaxDepth; ++depth) {
        m_updateChain.PushBack(s);
        if (s->GetParent() == s) break;
        s = s->GetParent();
    }
    for (size_t i = m_updateChain.Count(); i-- > 0;) m_updateChain[i]->Update(dt);
}
