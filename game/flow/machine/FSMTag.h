// An event cursor of the state machine: it holds the one pending event (the most urgent
// wins) and walks a transition one exit or one entry per tick, so that every state's
// hooks run in a defined order within the frame.
#pragma once
#include <cstdint>

#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

class CFSMMachine;
class CFSMState;

class CXR_FSMTag {
public:
    enum Phase : int32_t { kIdle = 0, kExiting = 1, kEntering = 2 };
    // The priority of "no event"; a smaller number is more urgent, 1 the most urgent in use.
    static constexpr int32_t kNoEventPriority = 4;
    static constexpr size_t kTextCapacity = 32;

    CXR_FSMTag() = default;
    CXR_FSMTag(const CXR_FSMTag&) = delete;
    CXR_FSMTag& operator=(const CXR_FSMTag&) = delete;
    virtual ~CXR_FSMTag() = default;

    void SetMachine(CFSMMachine* machine) { m_pMachine = machine; }

    // Stores the event when none is pending, or replaces a pending one of a strictly
    // larger priority number. False (and the pending event kept) otherwise; false,
    // reported, for a null name or one of 32 characters or more.
    bool SetEvent(const char* name, int32_t priority, bool ready);
    void ClearEvent();
    // Starts a transition from `current` into `target` at the entry phase, with no label,
    // no event and no package.
    void Reset(CFSMState* current, CFSMState* target);
    // One step; true when something changed (the owner ticks again until nothing does).
    bool Tick(float dt);
    // Calls Update on the current state and every state enclosing it, outermost first.
    void UpdateStates(float dt);

    int32_t GetPhase() const { return m_phase; }
    CFSMState* GetCurrentState() const { return m_pCurrent; }
    CFSMState* GetTargetState() const { return m_pTarget; }
    bool HasEvent() const { return !m_event.empty(); }
    const char* GetEventName() const { return m_event.c_str(); }
    int32_t GetEventPriority() const { return m_priority; }
    const char* GetLabel() const { return m_label.c_str(); }

private:
    void ExitState(CFSMState* state);
    void EnterOneLevel();

    CFSMMachine* m_pMachine = nullptr;
    int32_t m_phase = kIdle;
    CFSMState* m_pCurrent = nullptr;
    CFSMState* m_pTarget = nullptr;
    ZUN::TFixedStringA<kTextCapacity> m_label;
    CFSMState* m_pCommonAncestor = nullptr;
    CFSMState* m_pLastExited = nullptr;
    ZUN::TFixedStringA<kTextCapacity> m_event;
    int32_t m_priority = kNoEventPriority;
    bool m_bReady = false;
    ZUN::Metadata::DataPackageClass* m_pPackage = nullptr;
    ZUN::CGrowableArray<CFSMState*> m_updateChain;
};
